// Whole-file replacement through ofAtomicFileWriter.
#include "ofAtomicFile.h"

#include "ofAtomicFileWriter.h"
#include "ofFilePath.h"
#include "ofLog.h"

#include <sys/stat.h>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

bool ofWriteFileAtomically(const std::string& absolutePath, const std::string& contents) {
    const char* module = "ofWriteFileAtomically";
    fs::path target(ofToDataPath(absolutePath, true));
    std::error_code error;

    // Write through a link to the file it names, so that the link survives.
    if (fs::is_symlink(fs::symlink_status(target, error))) {
        const fs::path linked = fs::canonical(target, error);
        if (!error) target = linked;
    }
    const fs::file_status status = fs::status(target, error);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        ofLogError(module) << "cannot write " << target.string() << ": it exists and is not a regular file";
        return false;
    }
    const fs::path folder = target.parent_path();
    // The folders this save creates, deepest first: each one's entry is in
    // its parent, which must reach the disk too for the file to last.
    std::vector<fs::path> created;
    for (fs::path missing = folder; !missing.empty() && !fs::exists(fs::symlink_status(missing, error));
         missing = missing.parent_path()) {
        created.push_back(missing);
        if (missing == missing.parent_path()) break;
    }
    if (!folder.empty()) {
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
    if (written && fs::exists(status) && ::stat(target.c_str(), &previous) == 0)
        written = writer.setPermissions(previous.st_mode & 07777);
    written = written && writer.write(contents.data(), contents.size()) && writer.commit(true);
    if (!written) {
        ofLogError(module) << "cannot write " << target.string() << ": " << writer.getError();
        return false;
    }
    for (const fs::path& made : created) {
        if (const int folderError = ofAtomicFileWriter::syncFolder(made.parent_path().string())) {
            ofLogError(module) << "cannot write " << target.string() << ": flushing the folder "
                               << made.parent_path().string()
                               << " to disk failed: " << std::generic_category().message(folderError);
            return false;
        }
    }
    return true;
}
