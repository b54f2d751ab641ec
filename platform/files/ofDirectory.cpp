// Folder listing on std::filesystem (error_code forms only). Leaves out hidden
// files and any recursion into subfolders.
#include "ofDirectory.h"

#include "ofFilePath.h"
#include "ofLog.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string lowerAscii(std::string text) {
    for (char& c : text) c = lowerAscii(c);
    return text;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Three-way natural comparison. Each name is read as a sequence of tokens: a
// run of digits (compared by value, longer runs without leading zeros being
// larger) or one other character (compared by its byte, so the order of names
// without numbers is the plain text order the media lists have always had). Every non-digit
// lies below '0' or above '9', so a digit run and a character compare as the
// run's first digit against that character, whichever digit it is: the token
// order is total, and so is this comparison of token sequences.
int naturalCompare(const std::string& left, const std::string& right) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < left.size() && j < right.size()) {
        if (isDigit(left[i]) && isDigit(right[j])) {
            const std::size_t leftStart = i;
            const std::size_t rightStart = j;
            while (i < left.size() && isDigit(left[i])) ++i;
            while (j < right.size() && isDigit(right[j])) ++j;
            std::size_t leftDigits = leftStart;
            std::size_t rightDigits = rightStart;
            while (leftDigits < i && left[leftDigits] == '0') ++leftDigits;
            while (rightDigits < j && right[rightDigits] == '0') ++rightDigits;
            // Compared as text of equal length, so numbers of any size work.
            const std::size_t leftLength = i - leftDigits;
            const std::size_t rightLength = j - rightDigits;
            if (leftLength != rightLength) return leftLength < rightLength ? -1 : 1;
            const int digits = left.compare(leftDigits, leftLength, right, rightDigits, rightLength);
            if (digits != 0) return digits < 0 ? -1 : 1;
            continue;
        }
        const unsigned char a = static_cast<unsigned char>(left[i]);
        const unsigned char b = static_cast<unsigned char>(right[j]);
        if (a != b) return a < b ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < left.size()) return 1;
    if (j < right.size()) return -1;
    return 0;
}

std::string extensionOf(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0) return std::string();
    return name.substr(dot + 1);
}

// The folder without its trailing slash: "file.png/" would report ENOTDIR as
// "not found" where the caller wants "not a folder".
fs::file_status folderStatus(const std::string& folder) {
    std::error_code error;
    std::string path = folder;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return fs::status(path, error);
}

} // namespace

ofDirectory::ofDirectory() = default;

ofDirectory::ofDirectory(const std::string& path) { open(path); }

void ofDirectory::open(const std::string& path) {
    givenPath = path;
    std::string resolved = ofToDataPath(path, true);
    if (resolved.empty() || resolved.back() != '/') resolved += '/';
    absolutePath = resolved;
    names.clear();
    printed.clear();
}

void ofDirectory::close() {
    givenPath.clear();
    absolutePath.clear();
    names.clear();
    printed.clear();
}

void ofDirectory::allowExt(const std::string& extension) {
    std::string normalized = extension;
    if (!normalized.empty() && normalized.front() == '.') normalized.erase(0, 1);
    if (normalized.empty()) return;
    normalized = lowerAscii(normalized);
    if (std::find(extensions.begin(), extensions.end(), normalized) == extensions.end())
        extensions.push_back(normalized);
}

std::size_t ofDirectory::listDir(const std::string& path) {
    open(path);
    return listDir();
}

std::size_t ofDirectory::listDir() {
    const char* module = "ofDirectory::listDir";
    names.clear();
    if (absolutePath.empty()) {
        ofLogError(module) << "no folder to list: open one first";
        return 0;
    }

    const fs::file_status status = folderStatus(absolutePath);
    if (!fs::exists(status)) {
        errorOnce(module, "cannot list " + absolutePath + ": no such folder");
        return 0;
    }
    if (!fs::is_directory(status)) {
        errorOnce(module, "cannot list " + absolutePath + ": not a folder");
        return 0;
    }

    std::error_code error;
    fs::directory_iterator entry(absolutePath, error);
    if (error) {
        errorOnce(module, "cannot list " + absolutePath + ": " + error.message());
        return 0;
    }
    for (const fs::directory_iterator end; entry != end; entry.increment(error)) {
        if (error) break;
        const std::string name = entry->path().filename().string();
        if (name.empty() || name.front() == '.' || !allowsName(name)) continue;

        // Follows links; a broken link reads as not_found. No entry is opened.
        std::error_code entryError;
        const fs::file_status entryStatus = entry->status(entryError);
        if (fs::is_regular_file(entryStatus)) {
            names.push_back(name);
            continue;
        }
        // Without a filter, subfolders are ordinary company; only say so when a
        // name promised a file of a wanted kind.
        if (extensions.empty() && fs::is_directory(entryStatus)) continue;
        warningOnce(module, "skipping " + absolutePath + name + ": " + of::priv::fileKindName(entryStatus.type()));
    }
    if (error) errorOnce(module, "listing " + absolutePath + " stopped early: " + error.message());
    return names.size();
}

void ofDirectory::sort(SortMode mode) {
    if (mode == SortMode::Natural) {
        std::sort(names.begin(), names.end(), &ofDirectory::naturalLess);
    } else {
        std::sort(names.begin(), names.end());
    }
}

std::size_t ofDirectory::size() const { return names.size(); }

std::string ofDirectory::getName(std::size_t index) const {
    if (index >= names.size()) {
        ofLogError("ofDirectory::getName") << "index " << index << " outside a listing of " << names.size();
        return std::string();
    }
    return names[index];
}

std::string ofDirectory::getPath(std::size_t index) const {
    if (index >= names.size()) {
        ofLogError("ofDirectory::getPath") << "index " << index << " outside a listing of " << names.size();
        return std::string();
    }
    if (givenPath.empty() || givenPath.back() == '/') return givenPath + names[index];
    return givenPath + "/" + names[index];
}

ofFile ofDirectory::getFile(std::size_t index, ofFile::Mode mode) const {
    if (index >= names.size()) {
        ofLogError("ofDirectory::getFile") << "index " << index << " outside a listing of " << names.size();
        return ofFile();
    }
    return ofFile(getPath(index), mode);
}

const std::string& ofDirectory::path() const { return givenPath; }

std::string ofDirectory::getAbsolutePath() const { return absolutePath; }

bool ofDirectory::exists() const { return !absolutePath.empty() && fs::exists(folderStatus(absolutePath)); }

bool ofDirectory::isDirectory() const { return !absolutePath.empty() && fs::is_directory(folderStatus(absolutePath)); }

bool ofDirectory::naturalLess(const std::string& left, const std::string& right) {
    const int order = naturalCompare(left, right);
    return order != 0 ? order < 0 : left < right;
}

void ofDirectory::errorOnce(const char* module, const std::string& line) {
    if (printed.insert(line).second) ofLogError(module) << line;
}

void ofDirectory::warningOnce(const char* module, const std::string& line) {
    if (printed.insert(line).second) ofLogWarning(module) << line;
}

bool ofDirectory::allowsName(const std::string& name) const {
    if (extensions.empty()) return true;
    const std::string extension = lowerAscii(extensionOf(name));
    return !extension.empty() && std::find(extensions.begin(), extensions.end(), extension) != extensions.end();
}
