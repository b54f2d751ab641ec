// Whole-file replacement through ofAtomicFileWriter.
#include "ofAtomicFile.h"

#include "ofAtomicFileWriter.h"
#include "ofFilePath.h"
#include "ofLog.h"

#include <sys/stat.h>
#include <system_error>

namespace fs = std::filesystem;

bool ofWriteFileAtomically(const std::string& absolutePath, const std::string& contents) {
    const char* module = "ofWriteFileAtomically";
    fs::path target(ofToDataPath(absolutePath, true));
    std::error_code error;

    // Write through a link to the file it names, so that the link survives.
    if (fs::is_symlink(fs::symlink_status(target, error))) {
        // Resolves a whole chain of links, so the temporary file is created beside the final file
        // and the rename replaces that one.
        const fs::path linked = fs::canonical(target, error);
        if (!error) target = linked;
    }
    const fs::file_status status = fs::status(target, error);
    // A missing target passes this test; a folder or FIFO is refused before anything is created on
    // disk.
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        ofLogError(module) << "cannot write " << target.string() << ": it exists and is not a regular file";
        return false;
    }
    const fs::path folder = target.parent_path();
    if (!folder.empty()) {
        // The result is judged by error, because the call also returns false when the folder
        // already exists.
        fs::create_directories(folder, error);
        if (error) {
            ofLogError(module) << "cannot write " << target.string() << ": cannot create folder "
                               << folder.string() << ": " << error.message();
            return false;
        }
    }

    ofAtomicFileWriter writer(target.string());
    bool written = writer.isOpen();
    // A replaced file keeps its permissions.
    struct stat previous {};
    // st_mode also carries the file type, which the mask drops: 0100644 becomes 0644.
    if (written && fs::exists(status) && ::stat(target.c_str(), &previous) == 0)
        written = writer.setPermissions(previous.st_mode & 07777);
    // The chain stops at the first failing step, since a further call on the spoiled writer would
    // overwrite the reason logged below.
    written = written && writer.write(contents.data(), contents.size()) && writer.commit(true);
    if (!written) {
        ofLogError(module) << "cannot write " << target.string() << ": " << writer.getError();
        return false;
    }
    return true;
}
