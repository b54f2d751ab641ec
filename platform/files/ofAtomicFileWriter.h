#pragma once
// A new file written under a temporary name and put in place in one step.

#include <cstddef>
#include <string>
#include <vector>

/// Builds a file beside its target and moves it into place only when complete.
///
/// The constructor creates a hidden temporary file in the target's folder (which
/// must exist); `write` appends to it; `commit` flushes it to disk, closes it,
/// renames it to the target and flushes the folder. Until the rename the target
/// is untouched, and a writer destroyed without a successful commit removes its
/// temporary file, so a failure at any step never leaves a partial file under
/// the target's name.
///
/// The writer logs nothing: every failing call returns false and leaves the
/// reason in `getError()`, for the caller's one log line. It never throws.
/// One writer belongs to one thread; different writers may run at once.
class ofAtomicFileWriter {
public:
    /// Creates the temporary file for `targetPath` with permission bits `mode`
    /// (reduced by the process umask). Check `isOpen()` afterwards.
    explicit ofAtomicFileWriter(const std::string& targetPath, unsigned mode = 0666);
    /// Removes the temporary file unless `commit` succeeded.
    ~ofAtomicFileWriter();

    ofAtomicFileWriter(const ofAtomicFileWriter&) = delete;
    ofAtomicFileWriter& operator=(const ofAtomicFileWriter&) = delete;

    /// True while the temporary file is open for writing.
    bool isOpen() const;
    /// Appends `size` bytes; false (and the writer is spoiled) when a write fails.
    bool write(const void* data, std::size_t size);
    /// Sets the temporary file's permission bits exactly (no umask).
    bool setPermissions(unsigned mode);
    /// Flushes and closes the temporary file, renames it to the target and
    /// flushes the target's folder, so that once it returns true both the data
    /// and the folder's entry are on the disk and survive a power cut. With
    /// `replaceExisting` false an existing target (even one that appears while
    /// writing) is kept and the commit fails. False on any failure before the
    /// rename, after which the temporary file is gone and the target is as it
    /// was. False too when only the folder cannot be flushed: the target then
    /// already holds the new contents, but they are not yet sure to be kept.
    bool commit(bool replaceExisting);

    /// Removes the temporary files that writers of `targetPath` left when
    /// their process died before commit or discard (a save killed mid-way):
    /// the regular files beside the target named as this writer names its
    /// temporary files ("." + the target's name + "." + 16 hexadecimal digits
    /// + ".tmp"); nothing else, links and folders of that name included.
    /// Returns the paths removed. Call it when no writer of that target runs,
    /// at a program's start: a running writer's file would be taken too, and
    /// its commit would then fail. Logs nothing, never throws.
    static std::vector<std::string> removeLeftovers(const std::string& targetPath);

    /// Flushes the folder `folderPath` to disk, so that the entries made in it
    /// (a renamed file, a new folder) survive a power cut. Returns 0, or the
    /// error number when the folder cannot be opened or flushed. Any thread.
    static int syncFolder(const std::string& folderPath);

    /// Why the last call failed (empty when nothing failed).
    const std::string& getError() const;
    /// The path the target will have.
    const std::string& getTargetPath() const;
    /// The temporary file's path (empty when it could not be created).
    const std::string& getTemporaryPath() const;

private:
    bool fail(const std::string& what, int errorNumber);
    void discard();

    std::string targetPath;
    std::string temporaryPath;
    std::string error;
    int descriptor = -1;
    bool spoiled = false;
    bool committed = false;
};
