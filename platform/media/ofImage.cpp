// ofImage on FreeImage: files are read into memory by us (so special files
// never reach a decoder) and decoded from there. Saving is left out.

#include "ofImage.h"

#include <FreeImage.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include "ofLog.h"
#include "ofPictureDeclaredSize.h"
#include "ofPictureSizeLimit.h"

namespace {

// FreeImage reports decoder trouble through one process-wide callback; the
// text is kept per thread so that a failed load can quote it in its log line.
thread_local std::string lastDecoderMessage;

void keepDecoderMessage(FREE_IMAGE_FORMAT, const char* message) {
    lastDecoderMessage = message ? message : "";
}

// Initialises FreeImage once per process and de-initialises it at exit.
class FreeImageLibrary {
public:
    FreeImageLibrary() {
        FreeImage_Initialise(FALSE);
        FreeImage_SetOutputMessage(keepDecoderMessage);
    }
    ~FreeImageLibrary() { FreeImage_DeInitialise(); }
    FreeImageLibrary(const FreeImageLibrary&) = delete;
    FreeImageLibrary& operator=(const FreeImageLibrary&) = delete;
};

void ensureFreeImage() {
    static FreeImageLibrary library;
}

struct BitmapUnload {
    void operator()(FIBITMAP* bitmap) const { FreeImage_Unload(bitmap); }
};
using Bitmap = std::unique_ptr<FIBITMAP, BitmapUnload>;

struct MemoryClose {
    void operator()(FIMEMORY* memory) const { FreeImage_CloseMemory(memory); }
};
using Memory = std::unique_ptr<FIMEMORY, MemoryClose>;

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd(fd) {}
    ~FileDescriptor() {
        if (fd >= 0) ::close(fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd; }

private:
    int fd;
};

// No picture file comes near this; anything larger is not worth reading.
constexpr off_t largestFile = off_t(1) << 30;

// Reads a whole regular file. The file is opened non-blocking and checked with
// fstat on the open descriptor, so a FIFO or device swapped in after any
// earlier check still cannot make the read wait.
bool readRegularFile(const std::string& path, std::vector<unsigned char>& bytes, std::string& whyNot) {
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.get() < 0) {
        whyNot = errno == ENOENT ? "no such file" : std::string("cannot open: ") + std::strerror(errno);
        return false;
    }
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) {
        whyNot = std::string("cannot stat: ") + std::strerror(errno);
        return false;
    }
    if (S_ISDIR(status.st_mode)) {
        whyNot = "is a folder";
        return false;
    }
    if (!S_ISREG(status.st_mode)) {
        whyNot = "not a regular file";
        return false;
    }
    if (status.st_size == 0) {
        whyNot = "empty file";
        return false;
    }
    if (status.st_size > largestFile) {
        whyNot = "file too large for a picture";
        return false;
    }
    bytes.resize(static_cast<std::size_t>(status.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::read(file.get(), bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            whyNot = std::string("read failed: ") + std::strerror(errno);
            return false;
        }
        if (n == 0) break; // shrank while reading: decode what is there
        done += static_cast<std::size_t>(n);
    }
    bytes.resize(done);
    return true;
}

// Copies a 16-bit grey bitmap (FreeImage keeps those apart from ordinary
// bitmaps and has no 8-bit conversion that keeps the levels) into RGBA,
// taking the high byte of each sample. FreeImage rows run bottom to top.
void copyGrey16(FIBITMAP* bitmap, ofPixels& pixels) {
    const int width = pixels.getWidth();
    const int height = pixels.getHeight();
    for (int y = 0; y < height; ++y) {
        const auto* source = reinterpret_cast<const unsigned short*>(FreeImage_GetScanLine(bitmap, height - 1 - y));
        unsigned char* target = pixels.getData() + pixels.getPixelIndex(0, y);
        for (int x = 0; x < width; ++x) {
            const auto level = static_cast<unsigned char>(source[x] >> 8);
            target[0] = level;
            target[1] = level;
            target[2] = level;
            target[3] = 255;
            target += 4;
        }
    }
}

// Copies a 32-bit FreeImage bitmap (its byte order is the platform's, BGRA on
// little-endian machines) into RGBA pixels, top row first.
void copyRgba32(FIBITMAP* bitmap, ofPixels& pixels) {
    const int width = pixels.getWidth();
    const int height = pixels.getHeight();
    for (int y = 0; y < height; ++y) {
        const BYTE* source = FreeImage_GetScanLine(bitmap, height - 1 - y);
        unsigned char* target = pixels.getData() + pixels.getPixelIndex(0, y);
        for (int x = 0; x < width; ++x) {
            target[0] = source[FI_RGBA_RED];
            target[1] = source[FI_RGBA_GREEN];
            target[2] = source[FI_RGBA_BLUE];
            target[3] = source[FI_RGBA_ALPHA];
            source += 4;
            target += 4;
        }
    }
}

// Turns any decoded bitmap into 32-bit colour with alpha: palettes, grey
// levels, 1 to 16 bits and 16-bit channels all go through FreeImage's own
// conversions; other sample types (floating point) are scaled to 8 bits first.
Bitmap convertTo32Bits(FIBITMAP* bitmap) {
    const FREE_IMAGE_TYPE type = FreeImage_GetImageType(bitmap);
    if (type == FIT_BITMAP || type == FIT_RGB16 || type == FIT_RGBA16) {
        return Bitmap(FreeImage_ConvertTo32Bits(bitmap));
    }
    Bitmap standard(FreeImage_ConvertToStandardType(bitmap, TRUE));
    if (!standard) return nullptr;
    return Bitmap(FreeImage_ConvertTo32Bits(standard.get()));
}

enum class Decoding { done, failed, tooLarge };

// Empty when a picture of that size can be shown; otherwise why not, as the
// rest of the sentence "Not loading <file>: ...".
std::string whyTooLarge(int width, int height) {
    const std::string reason = ofWhyPictureTooLarge(width, height);
    if (reason.empty()) return reason;
    return "it is " + std::to_string(width) + " x " + std::to_string(height) + " pixels, " + reason;
}

Decoding decode(const std::vector<unsigned char>& bytes, const ofImageLoadSettings& settings, ofPixels& pixels,
                std::string& whyNot) {
    ensureFreeImage();
    lastDecoderMessage.clear();
    // FreeImage's memory stream takes a non-const pointer but only reads.
    Memory memory(FreeImage_OpenMemory(const_cast<BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size())));
    if (!memory) {
        whyNot = "out of memory";
        return Decoding::failed;
    }
    const FREE_IMAGE_FORMAT format = FreeImage_GetFileTypeFromMemory(memory.get(), 0);
    if (format == FIF_UNKNOWN || !FreeImage_FIFSupportsReading(format)) {
        whyNot = "not a picture format that can be read";
        return Decoding::failed;
    }
    int flags = 0;
    if (format == FIF_JPEG) {
        if (settings.accurate) flags |= JPEG_ACCURATE;
        if (settings.exifRotate) flags |= JPEG_EXIFROTATE;
    }
    // A header can promise any size in a few bytes, and decoders allocate for
    // it before they find the data missing (a 214-byte JPEG claiming 65500 x
    // 65500 pixels takes over 10 GB, a 29-byte GIF claiming 16000 x 16000
    // over 250 MB). So the size is known before any pixel is decoded: from
    // FreeImage's header-only read where the format has one, else from the
    // header as we read it; a format neither can size is not decoded. The
    // format is the content's, whatever the file's name says.
    const std::string formatName = FreeImage_GetFormatFromFIF(format);
    if (FreeImage_FIFSupportsNoPixels(format)) {
        Bitmap header(FreeImage_LoadFromMemory(format, memory.get(), flags | FIF_LOAD_NOPIXELS));
        FreeImage_SeekMemory(memory.get(), 0, SEEK_SET);
        if (header) {
            whyNot = whyTooLarge(static_cast<int>(FreeImage_GetWidth(header.get())),
                                 static_cast<int>(FreeImage_GetHeight(header.get())));
            if (!whyNot.empty()) return Decoding::tooLarge;
        }
    } else {
        const ofDeclaredSize declared = ofReadDeclaredSize(formatName, bytes.data(), bytes.size());
        if (!declared.readable) {
            whyNot = "the " + formatName + " format is not read, as its size cannot be known before decoding";
            return Decoding::failed;
        }
        if (!declared.complete) {
            whyNot = "the " + formatName + " header is incomplete";
            return Decoding::failed;
        }
        whyNot = whyTooLarge(declared.width, declared.height);
        if (!whyNot.empty()) return Decoding::tooLarge;
    }
    Bitmap decoded(FreeImage_LoadFromMemory(format, memory.get(), flags));
    if (!decoded || !FreeImage_HasPixels(decoded.get())) {
        whyNot = "cannot decode the " + formatName + " data";
        if (!lastDecoderMessage.empty()) whyNot += " (" + lastDecoderMessage + ")";
        return Decoding::failed;
    }
    const int width = static_cast<int>(FreeImage_GetWidth(decoded.get()));
    const int height = static_cast<int>(FreeImage_GetHeight(decoded.get()));
    if (width < 1 || height < 1) {
        whyNot = "the picture has no pixels";
        return Decoding::failed;
    }
    // A decoder may still make more of a file than its header said: measured
    // again before anything is converted or uploaded.
    whyNot = whyTooLarge(width, height);
    if (!whyNot.empty()) return Decoding::tooLarge;
    if (FreeImage_GetImageType(decoded.get()) == FIT_UINT16) {
        if (!pixels.allocate(width, height, 4)) {
            whyNot = "cannot hold the pixels";
            return Decoding::failed;
        }
        copyGrey16(decoded.get(), pixels);
        return Decoding::done;
    }
    Bitmap rgba = convertTo32Bits(decoded.get());
    if (!rgba) {
        whyNot = "cannot convert the " + formatName + " picture to RGBA";
        return Decoding::failed;
    }
    if (!pixels.allocate(width, height, 4)) {
        whyNot = "cannot hold the pixels";
        return Decoding::failed;
    }
    copyRgba32(rgba.get(), pixels);
    return Decoding::done;
}

} // namespace

ofImage::ofImage() = default;

ofImage::~ofImage() = default;

bool ofImage::load(const of::filesystem::path& path, const ofImageLoadSettings& settings) {
    clear();
    const std::string resolved = ofToDataPath(path.string(), true);
    std::vector<unsigned char> bytes;
    std::string whyNot;
    const Decoding outcome = readRegularFile(resolved, bytes, whyNot) ? decode(bytes, settings, pixels, whyNot)
                                                                      : Decoding::failed;
    if (outcome != Decoding::done) {
        pixels.clear();
        // A picture too large is a sound file this machine cannot show, not a
        // broken one: a warning.
        if (outcome == Decoding::tooLarge) {
            ofLogWarning("ofImage::load") << "Not loading \"" << resolved << "\": " << whyNot;
        } else {
            ofLogError("ofImage::load") << "Cannot load \"" << resolved << "\": " << whyNot;
        }
        return false;
    }
    if (useTexture) uploadTexture();
    return true;
}

void ofImage::clear() {
    pixels.clear();
    texture.clear();
}

void ofImage::update() {
    if (useTexture && pixels.isAllocated()) uploadTexture();
}

void ofImage::setUseTexture(bool use) {
    if (use == useTexture) return;
    useTexture = use;
    if (useTexture) {
        update();
    } else {
        texture.clear();
    }
}

void ofImage::draw(float x, float y) const {
    if (texture.isAllocated()) texture.draw(x, y);
}

void ofImage::draw(float x, float y, float w, float h) const {
    if (texture.isAllocated()) texture.draw(x, y, w, h);
}

void ofImage::uploadTexture() {
    texture.loadData(pixels);
}
