// The editor under seeded random input: every bound key with and without
// shift, the harmless typed words, and presses, drags and releases on
// vertices, joints, surfaces, the scale handle, the source lists and empty
// space, with a frame between events, from a composition of two presets that
// holds every surface kind and source type. After each sequence the work must
// be intact (EditorInputRun.h). Failures found this way, shrunk, are kept as
// named rows.
//
// Each sequence runs in a fresh child process. To shrink a failing seed, run
// this program by hand with VELMORA_SHRINK=1 (or the seed's number) and the
// seed's test in --gtest_filter (seed n is in case n / seedsPerCase;
// VELMORA_SEED_OFFSET runs the seeds from that number on instead); it prints
// the shortest sequence it found that fails the same way, ready to become a
// row.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EditorInputRun.h"
#include "InputSequence.h"

namespace {

using velmora_test::InputSequence;

// A program started to run one sequence runs it here, before any test.
class InputChildEnvironment : public ::testing::Environment {
public:
    void SetUp() override { velmora_test::runInputOfEnvironment(); }
};

const ::testing::Environment* const inputChild = ::testing::AddGlobalTestEnvironment(new InputChildEnvironment);

/// The media of the starting composition, made once per test program.
const std::string& mediaFolder() {
    static velmora_test::TemporaryFolder folder;
    static const std::string path = [] {
        if (!folder.ok()) return std::string();
        const std::string made = velmora_test::makeInputMedia(folder.path().string());
        if (!made.empty()) {
            std::cerr << "cannot make the media: " << made << "\n";
            return std::string();
        }
        return folder.path().string();
    }();
    return path;
}

/// The first line of a failure: what went wrong, without where.
std::string kindOf(const std::string& failure) { return failure.substr(0, failure.find('\n')); }

/// Drops events from `events` while the run still fails with the same first
/// line: halves, quarters, ... then single events, until no event can go.
InputSequence shrink(InputSequence events, const std::function<std::string(const InputSequence&)>& run) {
    const std::string kind = kindOf(run(events));
    for (std::size_t chunk = events.size() / 2; chunk >= 1;) {
        bool dropped = false;
        for (std::size_t from = 0; from < events.size();) {
            InputSequence candidate = events;
            const std::size_t to = std::min(events.size(), from + chunk);
            candidate.erase(candidate.begin() + static_cast<std::ptrdiff_t>(from),
                            candidate.begin() + static_cast<std::ptrdiff_t>(to));
            const std::string failure = run(candidate);
            if (!failure.empty() && kindOf(failure) == kind) {
                events = candidate;
                dropped = true;
                std::cerr << "shrinking: " << events.size() << " events\n";
            } else {
                from += chunk;
            }
        }
        if (chunk == 1 && !dropped) break;
        if (chunk > 1) chunk /= 2;
    }
    return events;
}

// --- Seeds ------------------------------------------------------------------------------

// Each case has to stay well inside CTest's time limit while the cases run
// side by side.
/// Whether our programs run under an emulator (tests/CMakeLists.txt).
constexpr bool underEmulation = sizeof(VELMORA_TEST_EMULATOR) > 1;
// Under an emulator (qemu-user) everything runs about twenty times slower:
// one short sequence per case.
constexpr int seedsPerCase = underEmulation ? 1 : 2;
#if defined(__SANITIZE_ADDRESS__)
// The sanitizer build runs about three times slower.
constexpr int seedCases = underEmulation ? 8 : 12;
constexpr int eventsPerSequence = underEmulation ? 60 : 200;
#else
constexpr int seedCases = underEmulation ? 8 : 16;
constexpr int eventsPerSequence = underEmulation ? 60 : 300;
#endif

class EditorRandomInput : public ::testing::TestWithParam<int> {};

TEST_P(EditorRandomInput, KeepsTheWorkIntact) {
    ASSERT_FALSE(mediaFolder().empty());
    // VELMORA_SEED_OFFSET shifts every seed, to run other seeds by hand.
    const char* offsetText = std::getenv("VELMORA_SEED_OFFSET");
    const int offset = offsetText != nullptr ? std::atoi(offsetText) : 0;
    for (int i = 0; i < seedsPerCase; ++i) {
        const std::uint32_t seed = static_cast<std::uint32_t>(offset + GetParam() * seedsPerCase + i);
        const InputSequence events = velmora_test::randomInput(seed, eventsPerSequence);
        const std::string failure = velmora_test::runInputInChild(events, mediaFolder());
        if (failure.empty()) continue;
        ADD_FAILURE() << "seed " << seed << " (" << events.size() << " events): " << failure;
        const char* shrinking = std::getenv("VELMORA_SHRINK");
        if (shrinking == nullptr) {
            std::cerr << "Run again with VELMORA_SHRINK=1 (or =" << seed << ", this seed only) to shrink it.\n";
            continue;
        }
        if (std::string(shrinking) != "1" && std::string(shrinking) != std::to_string(seed)) continue;
        const InputSequence shrunk = shrink(events, [](const InputSequence& candidate) {
            return velmora_test::runInputInChild(candidate, mediaFolder());
        });
        std::cerr << "seed " << seed << " shrunk to " << shrunk.size() << " events:\n    {\"name\", \""
                  << velmora_test::toText(shrunk) << "\"},\n";
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, EditorRandomInput, ::testing::Range(0, seedCases));

// --- Regressions ------------------------------------------------------------------------

struct Regression {
    const char* name;
    const char* input;
};

void PrintTo(const Regression& row, std::ostream* out) { *out << row.name; }

std::string nameOf(const ::testing::TestParamInfo<Regression>& info) { return info.param.name; }

class EditorInputRegressions : public ::testing::TestWithParam<Regression> {};

TEST_P(EditorInputRegressions, KeepTheWorkIntact) {
    ASSERT_FALSE(mediaFolder().empty());
    InputSequence events;
    std::string error;
    ASSERT_TRUE(velmora_test::parseInput(GetParam().input, events, error)) << error;
    const std::string failure = velmora_test::runInputInChild(events, mediaFolder());
    EXPECT_TRUE(failure.empty()) << GetParam().input << "\n" << failure;
}

// Shrunk sequences that once broke the work, named after what they do.
const Regression regressions[] = {
    {"DragASurfaceAndUndo", "3 press:surface/2 drag:30,20 release z z"},
    {"EraseTheBottomSurface", "3 press:surface/0 bksp"},
    {"TabOnAnEmptyPreset", "3 type:new tab"},
    {"NextSourceThenANewSurfaceThenSourceMode", "f 3 press:joint/54 tab c 4"},
    {"NextSourceOnASurfaceSelectedByTabThenAHexagon", "3 tab tab h 3"},
    {"DuplicateThenTextureMode", "press:joint/787/right h tab type:sdn 2"},
    {"AddThenEraseAnOlderSurface", "press:surface/670 h t release press:list/316 bksp"},
    {"ReleaseInTextureModeOfAPressInProjectionMode", "press:surface/549 release press:surface/283 2 >"},
    {"ModeKeyDuringATextureJointDrag",
     "press:joint/396 release press:surface/268 2 release press:joint/650 drag:17,9 3"},
    {"ReleaseInTextureModeOfAPressThatLeftPresentationMode", "press:handle/947 , 2 <"},
    {"ModeKeysAndAnotherSurfaceDuringATextureJointDrag",
     "press:joint/396 release press:surface/268 2 release press:joint/650 3 , 2 tab >"},
    {"ReleaseInTextureModeOfAPressBeforeTabSelectedASurface", "2 press:empty/117 tab >"},
    {"ModeKeyDuringATextureJointDragAfterTabSelectedASurface", "2 tab press:joint/781 drag:1,-16 1"},
    {"ArrowKeyDuringATextureJointDrag",
     "f f press:empty/246/middle press:surface/808/right 2 press:joint/699 drag:-3,53 right"},
    {"SelectingAnotherSurfaceDuringASurfaceDrag", "press:surface/228 release press:surface/634 . drag:-34,-52"},
    {"SelectingAnotherSurfaceDuringAScaleHandleDrag", "press:surface/202 release , press:handle/323 drag:16,-8 ."},
    {"SelectingATextureJointDuringATextureAreaDrag", "3 , 2 press:surface/182/right <"},
    // Keys while a press is held, then a scale step: undoing everything must
    // save the start's bytes.
    {"ErasingAndAModeKeyDuringAVertexPressThenAScaleUp",
     "f press:vertex/919 , bksp 1 release press:empty/905 press:surface/736/middle release bksp press:surface/91 . +"},
    {"LayerAndSelectionKeysDuringASourceListPressThenAScaleDown",
     "press:vertex/171 release press:surface/692 release 9 1 press:list/652 0 . . , -"},
};

INSTANTIATE_TEST_SUITE_P(Sequences, EditorInputRegressions, ::testing::ValuesIn(regressions), nameOf);

// The text form the rows are kept in reads back as the sequence it came from.
TEST(EditorInputText, RandomSequencesReadBackFromTheirText) {
    for (std::uint32_t seed = 0; seed < 20; ++seed) {
        const InputSequence events = velmora_test::randomInput(seed, 200);
        InputSequence read;
        std::string error;
        ASSERT_TRUE(velmora_test::parseInput(velmora_test::toText(events), read, error)) << error;
        EXPECT_EQ(velmora_test::toText(read), velmora_test::toText(events)) << "seed " << seed;
    }
}

} // namespace
