#pragma once
// Folder listings: the regular files of one folder, filtered by extension and
// sorted by name or in natural order.

#include "ofFile.h"

#include <cstddef>
#include <set>
#include <string>
#include <vector>

/// The listing of one folder's regular files.
///
/// `open` names the folder (a relative path is resolved into the data folder by
/// `ofToDataPath`), `allowExt` restricts the listing to some extensions, and
/// `listDir` reads the folder. A listing holds only regular files (links to
/// regular files included) whose names do not start with "."; a broken link, a
/// FIFO, a socket, a device or a subfolder that passes the extension filter is
/// left out with a warning line, so a folder named "x.png" never poses as an
/// image. A missing or unreadable folder lists nothing, with an error line.
/// Each of these lines is printed once per opened folder: listing the same
/// folder again (`listDir()`, as a polling thread does) repeats no line an
/// earlier listing printed; `open` starts afresh.
/// Listing never throws and never opens an entry, so it never blocks on a FIFO.
/// One object belongs to one thread at a time; different objects may list at
/// once (a polling thread keeps its own).
class ofDirectory {
public:
    /// The orders `sort` knows. The numbers are fixed: Natural is 1.
    enum class SortMode : int {
        ByName = 0,  ///< Byte order of the names.
        Natural = 1, ///< Runs of digits compare as numbers: 2.png before 10.png.
    };

    /// A directory object that names no folder yet.
    ofDirectory();
    /// Names the folder `path` (see `open`); nothing is listed yet.
    explicit ofDirectory(const std::string& path);

    /// Names the folder `path` and drops the previous listing (the extension
    /// filter stays).
    void open(const std::string& path);
    /// Forgets the folder and the listing (the extension filter stays).
    void close();
    /// Adds `extension` ("png" or ".png") to the filter; matching ignores case,
    /// so "png" admits a.PNG. Without any extension every file is listed.
    void allowExt(const std::string& extension);
    /// Re-reads the named folder with the current filter, in the order the
    /// file system gives; returns the number of files listed.
    std::size_t listDir();
    /// Names the folder `path`, then lists it as `listDir()` does.
    std::size_t listDir(const std::string& path);
    /// Sorts the listing.
    void sort(SortMode mode = SortMode::Natural);

    /// Number of files in the listing.
    std::size_t size() const;
    /// The name of file `index` ("a.png"); empty, with an error line, when
    /// `index` is outside the listing.
    std::string getName(std::size_t index) const;
    /// The path of file `index`: the folder path as given to `open`, a "/" when
    /// that does not end in one, and the name ("sources/images/a.png"). Empty,
    /// with an error line, when `index` is outside the listing.
    std::string getPath(std::size_t index) const;
    /// File `index` as an `ofFile` opened in `mode`; an object without a path,
    /// with an error line, when `index` is outside the listing.
    ofFile getFile(std::size_t index, ofFile::Mode mode = ofFile::Reference) const;

    /// The folder path as given to `open`.
    const std::string& path() const;
    /// The folder, resolved, absolute, ending in "/".
    std::string getAbsolutePath() const;
    /// True when something exists at the folder path (links followed).
    bool exists() const;
    /// True when the folder path is a folder (links followed).
    bool isDirectory() const;

    /// The natural order on names, a strict weak order (in fact total): digit
    /// runs compare by value, other characters by their bytes, and names equal
    /// by that rule ("01" and "1") by their bytes. So 1a.png, 2.png, 10.png,
    /// b.jpg, and "B.png" before "a.png" as in plain text order. Any thread.
    static bool naturalLess(const std::string& left, const std::string& right);

private:
    bool allowsName(const std::string& name) const;
    /// Logs `line` as an error or a warning of `module`, unless it was
    /// printed for this folder already.
    void errorOnce(const char* module, const std::string& line);
    void warningOnce(const char* module, const std::string& line);

    std::string givenPath;
    std::string absolutePath;
    std::vector<std::string> extensions;
    std::vector<std::string> names;
    std::set<std::string> printed;
};
