// Loading one project after another keeps what the loads share and adds
// nothing that stays: the shared checkerboard lives on from the old surfaces
// to the new ones, the preset objects are the same ones again, and the heap
// in use is the same after 200 loads as after 100.

#include <gtest/gtest.h>

#include <malloc.h>

#include <cstddef>
#include <filesystem>
#include <memory>
#include <set>

#include "ProjectTestSupport.h"

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's own count (its malloc keeps no mallinfo).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace project_test {
namespace {

/// Bytes the program's allocator has handed out and not yet had back.
std::size_t heapInUse() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

class ProjectReload : public ProjectTest {
protected:
    void SetUp() override {
        ProjectTest::SetUp();
        if (HasFatalFailure()) return;
        std::error_code error;
        std::filesystem::copy_file(goldenPath("every-kind.xml"), data.path() + "five.xml", error);
        ASSERT_FALSE(error) << error.message();
    }

    // Loads the five-kind project, its lines (sources that are not there)
    // kept from the test's output.
    void load() {
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const bool loaded = SettingsLoader::instance()->load(*manager, *server, "five.xml");
        testing::internal::GetCapturedStdout();
        testing::internal::GetCapturedStderr();
        ASSERT_TRUE(loaded);
    }
};

TEST_F(ProjectReload, TheCheckerboardLivesOnFromTheOldSurfacesToTheNew) {
    load();
    ASSERT_EQ(manager->getPresetAt(0)->size(), 5);
    const std::weak_ptr<const void> checkerboard = BaseSurface::holdCheckerboard();
    ASSERT_FALSE(checkerboard.expired()) << "the surfaces hold the checkerboard";
    for (int i = 0; i < 3; ++i) load();
    // Made again, it would be painted and uploaded at every load, and its
    // pixels' memory freed and taken anew each time.
    EXPECT_FALSE(checkerboard.expired());
    manager->clearPresets();
    EXPECT_TRUE(checkerboard.expired()) << "it goes with the last surface";
}

TEST_F(ProjectReload, LoadsGiveOutTheSamePresetObjectsAgain) {
    std::set<const SurfaceStack*> seen;
    for (int i = 0; i < 5; ++i) {
        load();
        for (unsigned int p = 0; p < manager->getNumPresets(); ++p) seen.insert(manager->getPresetAt(p));
    }
    EXPECT_EQ(seen.size(), manager->getNumPresets()) << "a new preset object at every load is kept for good";
}

TEST_F(ProjectReload, TheHeapInUseStaysFlatAcrossLoads) {
    // The first loads fill caches that last (the renderer's, the log's);
    // after them a load gives back all it takes.
    for (int i = 0; i < 100; ++i) load();
    const std::size_t after100 = heapInUse();
    for (int i = 0; i < 100; ++i) load();
    const std::size_t after200 = heapInUse();
    // Room for a word or two of noise; what was kept per load before (the
    // presets and their subscriptions, about 700 bytes) is far above it.
    EXPECT_LT(static_cast<long long>(after200) - static_cast<long long>(after100), 100LL * 16)
        << "heap in use after 100 loads: " << after100 << " bytes, after 200: " << after200;
}

} // namespace
} // namespace project_test
