// Two costs of the media server. Loading an image: the first load of a path
// decodes the file and uploads its texture, against FreeImage loading the same
// file directly (decode, conversion to 32 bits and the same texture upload);
// a second load of the same path only finds the shared source and counts one
// more user. The per-frame update
// with eight registered generated sources, half of them active: it should
// not touch the heap, which a replaced global operator new counts (on the
// main thread only, AllocationCount.h).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <FreeImage.h>

#include "AllocationCount.h"
#include "FrameTiming.h"
#include "TemporaryFolder.h"
#include "media/MediaServer.h"
#include "ofGL.h"
#include "ofAppRunner.h"
#include "ofFilePath.h"
#include "ofLog.h"
#include "sources/BaseSource.h"
#include "sources/FboSource.h"

// --- The benchmark ------------------------------------------------------------

namespace {

using velmora_bench::median;

using Clock = std::chrono::steady_clock;
using velmora_bench::AllocationCount;
using ofx::velmora::BaseSource;
using ofx::velmora::FboSource;
using ofx::velmora::MediaServer;

double microseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::micro>(duration).count();
}

/// A host's generated source that draws nothing, so only the server's own work is timed.
class QuietSource : public FboSource {
public:
    explicit QuietSource(int index) { name = "generated " + std::to_string(index); }
    void update() override { ++updates; }
    void draw() override {}
    unsigned long updates = 0;
};

/// Writes a 1920 x 1080 picture in `format` (PNG or JPEG) with FreeImage.
bool writePicture(const std::string& path, FREE_IMAGE_FORMAT format) {
    constexpr int width = 1920;
    constexpr int height = 1080;
    FIBITMAP* bitmap = FreeImage_Allocate(width, height, 24);
    if (bitmap == nullptr) return false;
    for (int y = 0; y < height; ++y) {
        // FreeImage keeps rows bottom up.
        BYTE* row = FreeImage_GetScanLine(bitmap, height - 1 - y);
        for (int x = 0; x < width; ++x) {
            row[x * 3 + FI_RGBA_RED] = static_cast<BYTE>(x);
            row[x * 3 + FI_RGBA_GREEN] = static_cast<BYTE>(y);
            row[x * 3 + FI_RGBA_BLUE] = static_cast<BYTE>(x ^ y);
        }
    }
    const bool saved = FreeImage_Save(format, bitmap, path.c_str(), format == FIF_JPEG ? 95 : 0) == TRUE;
    FreeImage_Unload(bitmap);
    return saved;
}

/// Milliseconds for FreeImage to load `path` directly, turn it into 32-bit
/// colour and upload it into a GL texture: the work a first load cannot avoid.
double loadDirectly(const std::string& path) {
    const auto start = Clock::now();
    FIBITMAP* decoded = FreeImage_Load(FreeImage_GetFileType(path.c_str(), 0), path.c_str(), 0);
    FIBITMAP* rgba = decoded != nullptr ? FreeImage_ConvertTo32Bits(decoded) : nullptr;
    if (rgba != nullptr) {
        GLuint texture = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, static_cast<GLsizei>(FreeImage_GetWidth(rgba)),
                     static_cast<GLsizei>(FreeImage_GetHeight(rgba)), 0, GL_BGRA, GL_UNSIGNED_BYTE,
                     FreeImage_GetBits(rgba));
        glFinish();
        glBindTexture(GL_TEXTURE_2D, 0);
        glDeleteTextures(1, &texture);
        FreeImage_Unload(rgba);
    }
    if (decoded != nullptr) FreeImage_Unload(decoded);
    return microseconds(Clock::now() - start) / 1000.0;
}

void benchmarkImageLoads(MediaServer& server, const std::string& label, const std::string& path) {
    constexpr int rounds = 5;
    constexpr int repeats = 2000;
    std::vector<double> first;
    std::vector<double> second;
    unsigned long secondAllocations = 0;
    bool shared = true;
    std::vector<double> direct;
    for (int round = 0; round < rounds; ++round) {
        direct.push_back(loadDirectly(path));
        auto start = Clock::now();
        BaseSource* source = server.loadImage(path);
        glFinish();
        first.push_back(microseconds(Clock::now() - start));

        start = Clock::now();
        {
            AllocationCount count;
            for (int i = 0; i < repeats; ++i) shared = server.loadImage(path) == source && shared;
            secondAllocations = count.sinceStart() / repeats;
        }
        second.push_back(microseconds(Clock::now() - start) / repeats);
        // Back to no user at all, so the next round's first load decodes again.
        while (source->referenceCount > 1) server.unloadImage(path);
        server.unloadImage(path);
    }
    std::printf("Image load, %s: first load %.2f ms (decode and texture upload), FreeImage directly %.2f ms, "
                "ratio %.2f; second load %.3f us (lookup), %.0f times faster than the first; same source "
                "returned: %s; heap allocations per second load: %lu (the key copied for the event)\n",
                label.c_str(), median(first) / 1000.0, median(direct), median(first) / 1000.0 / median(direct),
                median(second), median(first) / median(second), shared ? "yes" : "NO", secondAllocations);
    std::fflush(stdout);
}

/// `sources` receives the host's sources; they must outlive the server.
void benchmarkFrames(MediaServer& server, std::vector<std::unique_ptr<QuietSource>>& sources) {
    constexpr int sourceCount = 8;
    constexpr int frames = 100000;
    for (int i = 0; i < sourceCount; ++i) {
        sources.push_back(std::make_unique<QuietSource>(i));
        sources.back()->allocate(64, 64);
        server.addFboSource(sources.back().get());
        if (i % 2 == 0) server.loadFboSource(sources.back()->getName());
    }
    for (int i = 0; i < 100; ++i) server.update(); // warm up

    unsigned long updateAllocations = 0;
    const auto start = Clock::now();
    {
        AllocationCount count;
        for (int i = 0; i < frames; ++i) server.update();
        updateAllocations = count.sinceStart();
    }
    const double perFrame = microseconds(Clock::now() - start) * 1000.0 / frames;

    unsigned long drawAllocations = 0;
    constexpr int drawFrames = 1000;
    {
        AllocationCount count;
        for (int i = 0; i < drawFrames; ++i) server.draw();
        drawAllocations = count.sinceStart();
    }
    unsigned long activeUpdates = 0;
    unsigned long idleUpdates = 0;
    for (int i = 0; i < sourceCount; ++i) (i % 2 == 0 ? activeUpdates : idleUpdates) += sources[i]->updates;

    std::printf("Per-frame update, %d generated sources registered, %d active: %.1f ns per frame; heap "
                "allocations over %d frames: %lu; updates reached active sources %lu times, idle ones %lu\n",
                sourceCount, sourceCount / 2, perFrame, frames, updateAllocations, activeUpdates, idleUpdates);
    std::printf("Per-frame draw, the same sources (frame buffers bound and unbound by the platform): heap "
                "allocations over %d frames: %lu\n",
                drawFrames, drawAllocations);
    std::fflush(stdout);
}

} // namespace

int main() {
    if (!ofTrySetupOpenGL(1024, 768, OF_WINDOW)) return 1;
    velmora_test::TemporaryDataFolder data;
    if (!data.ok()) {
        std::fprintf(stderr, "cannot make a temporary data folder\n");
        return 1;
    }
    const std::string images = data.subfolder("sources/images");
    data.subfolder("sources/videos");
    FreeImage_Initialise(FALSE);
    const bool havePng = writePicture(images + "picture.png", FIF_PNG);
    const bool haveJpeg = writePicture(images + "picture.jpg", FIF_JPEG);
    if (!havePng || !haveJpeg) std::fprintf(stderr, "cannot write the pictures\n");

    // The boot and USB folders are empty ones of this run, not the machine's.
    MediaServer::ExternalFolders external;
    external.boot = data.subfolder("boot");
    external.usb0 = data.subfolder("usb0");
    external.usb1 = data.subfolder("usb1");
    external.usb2 = data.subfolder("usb2");
    external.usb3 = data.subfolder("usb3");
    std::vector<std::unique_ptr<QuietSource>> sources; // the host's, alive longer than the server
    {
        // The local watcher's refusals to copy the pictures onto themselves are
        // expected; the server's notices would dominate a lookup's time.
        ofSetLogLevel(OF_LOG_FATAL_ERROR);
        MediaServer server(external);
        ofSetLogLevel(OF_LOG_WARNING);
        if (havePng) benchmarkImageLoads(server, "PNG 1920 x 1080", ofToDataPath("sources/images/picture.png"));
        if (haveJpeg) benchmarkImageLoads(server, "JPEG 1920 x 1080", ofToDataPath("sources/images/picture.jpg"));
        benchmarkFrames(server, sources);
    }
    return 0;
}
