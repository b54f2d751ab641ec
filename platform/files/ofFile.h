#pragma once
// One file in the file system: its names, its kind, reading and writing, and
// copying it without ever overwriting or truncating anything by accident.

#include <fstream>
#include <string>

/// A path to one file, optionally open as a stream.
///
/// A relative path is resolved into the data folder (`ofToDataPath`); an
/// absolute path is taken as it is. Only regular files are ever opened: a
/// folder, a FIFO, a socket or a device is refused with a log line, so no call
/// blocks on a pipe. Failures are logged once (module "ofFile::<operation>") and
/// reported by the return value; nothing throws. One object belongs to one
/// thread; the static functions may be called from any thread.
class ofFile {
public:
    /// How `open` treats the file.
    enum Mode {
        Reference, ///< Only the path: no stream is opened.
        ReadOnly,  ///< Read; the file must exist.
        WriteOnly, ///< Write from the start, truncating; created when missing.
        ReadWrite, ///< Read and write from the start; created when missing.
        Append     ///< Write at the end; created when missing.
    };

    /// A file object without a path.
    ofFile();
    /// Opens `path` in `mode` (see `open`); check `isOpen()` for the outcome.
    explicit ofFile(const std::string& path, Mode mode = ReadOnly, bool binary = true);
    /// Closes the stream.
    ~ofFile();

    ofFile(ofFile&& other) noexcept;
    ofFile& operator=(ofFile&& other) noexcept;
    ofFile(const ofFile&) = delete;
    ofFile& operator=(const ofFile&) = delete;

    /// Points the object at `path` and opens it in `mode` (any previous stream is
    /// closed first). True when the mode's stream is open (always for Reference);
    /// false, with an error line, when the file is missing (ReadOnly), is not a
    /// regular file, or cannot be opened.
    bool open(const std::string& path, Mode mode = ReadOnly, bool binary = true);
    /// Closes the stream; the path stays.
    void close();
    /// True when a stream is open.
    bool isOpen() const;
    /// The mode of the last `open`.
    Mode getMode() const;
    /// The stream of the open file (a closed stream in Reference mode or after a
    /// failed open). Owned by this object.
    std::fstream& getStream();
    /// The whole file from its start, read through a stream of its own; empty,
    /// with an error line, when it cannot be read.
    std::string readToString() const;

    /// True when something exists at the path (links followed).
    bool exists() const;
    /// True when the path is a regular file (links followed).
    bool isFile() const;
    /// True when the path is a folder (links followed).
    bool isDirectory() const;
    /// The last component of the path ("a.png" for "sources/images/a.png").
    std::string getFileName() const;
    /// The resolved path, absolute and lexically normal.
    std::string getAbsolutePath() const;
    /// The path as given to `open`.
    const std::string& path() const;

    /// Copies this regular file to `destination` (resolved into the data folder
    /// when `bRelativeToData`, else relative to the working directory). A
    /// destination that ends in "/" is a folder and receives the file under its
    /// own name; missing folders are created. A destination that is this very
    /// file (the same path, or a link to it) is no copy: true, nothing logged,
    /// nothing touched. Any other existing destination (a file, a link, or a
    /// folder of that name) is replaced only with `overwrite`, and never when it
    /// is a folder; without it the copy logs a warning that the destination
    /// exists and an error that the copy failed, and leaves it byte for byte as
    /// it was. The bytes go to a
    /// hidden temporary file beside the destination, renamed into place only when
    /// complete, so a failed copy leaves neither a partial file nor the temporary
    /// one. The copy gets the source's permission bits (less the umask).
    bool copyTo(const std::string& destination, bool bRelativeToData = true, bool overwrite = false) const;

    /// True when something exists at `path` (links followed), resolved into the
    /// data folder when `bRelativeToData`, else relative to the working directory.
    static bool doesFileExist(const std::string& path, bool bRelativeToData = true);

private:
    std::string givenPath;
    std::string absolutePath;
    Mode mode = Reference;
    std::fstream stream;
};
