// The keyboard front end: typed words, global keys, the shift flag, and what
// reaches the current mode.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ofKeyEventArgs.h"

#include "ApplicationTestSupport.h"
#include "application/PresentationMode.h"
#include "application/ProjectionMappingMode.h"
#include "application/SourceSelectionMode.h"
#include "application/TextureMappingMode.h"
#include "commands/AddSurfaceCmd.h"

namespace {

using ofx::velmora::AddSurfaceCmd;
using ofx::velmora::ApplicationBaseMode;
using ofx::velmora::PresentationMode;
using ofx::velmora::ProjectionMappingMode;
using ofx::velmora::SourceSelectionMode;
using ofx::velmora::SurfaceType;
using ofx::velmora::TextureMappingMode;
using velmora_test::occurrences;
using velmora_test::notice;
using velmora_test::SpyMode;
using velmora_test::typeKeys;
using velmora_test::typeText;

const std::string embeddedOnly = "Supported only on the embedded target";

/// A set-up application whose current mode is a spy.
class KeyBindings : public velmora_test::ApplicationInWindow {
protected:
    void SetUp() override {
        ApplicationInWindow::SetUp();
        if (HasFatalFailure()) return;
        setUpApplication();
        app->setState(&spy);
    }

    void addSurfaces(int count) {
        for (int i = 0; i < count; ++i) {
            app->getCmdManager()->exec(new AddSurfaceCmd(app->getSurfaceManager(), SurfaceType::Triangle));
        }
    }

    /// Runs `type` and returns what it printed on standard output.
    template <typename Typing>
    std::string printed(Typing type) {
        testing::internal::CaptureStdout();
        type();
        return testing::internal::GetCapturedStdout();
    }

    SpyMode spy;
};

TEST_F(KeyBindings, NewClearsThePresetInOneUndoStepAndEndsTheKey) {
    addSurfaces(3);
    typeText(*app, "new");
    EXPECT_EQ(spy.keys, std::vector<int>({'n', 'e'}));
    EXPECT_EQ(app->getSurfaceManager()->size(), 0);

    const std::string out = printed([&] { typeText(*app, "z"); });
    EXPECT_NE(out.find(notice("ClearSurfacesCmd", "undo")), std::string::npos) << out;
    EXPECT_EQ(app->getSurfaceManager()->size(), 3);
}

TEST_F(KeyBindings, NewOnAnEmptyPresetExecutesNothingAndTheKeyReachesNoMode) {
    typeText(*app, "new");
    EXPECT_EQ(spy.keys, std::vector<int>({'n', 'e'}));
    const std::string out = printed([&] { app->undo(); });
    EXPECT_NE(out.find(notice("CmdManager", "Nothing to undo")), std::string::npos) << out;
}

TEST_F(KeyBindings, RebootAndShutdownWordsOnlyLogTheirNotice) {
    struct Row {
        const char* word;
        const char* module;
        std::vector<int> keysForTheMode;
    };
    const Row rows[] = {
        // The 't' that completes the word creates no triangle: it reaches no mode.
        {"rbt", "Application::reboot()", {'r', 'b'}},
        // 's' is the save key, 'd' goes to the mode, 'n' completes the word.
        {"sdn", "Application::shutdown()", {'d'}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.word);
        spy.keys.clear();
        const std::string out = printed([&] { typeText(*app, row.word); });
        EXPECT_EQ(occurrences(out, notice(row.module, embeddedOnly)), 1) << out;
        EXPECT_EQ(spy.keys, row.keysForTheMode);
        // Other keys push the word out of the buffer before the next row.
        typeText(*app, "aaa");
    }
}

TEST_F(KeyBindings, MatchedWordStaysInTheBufferUntilPushedOut) {
    std::string out = printed([&] { typeText(*app, "rbt"); });
    EXPECT_EQ(occurrences(out, embeddedOnly), 1);

    // The buffer now holds b, t, t: no word, and the 't' goes to the mode.
    spy.keys.clear();
    out = printed([&] { typeText(*app, "t"); });
    EXPECT_EQ(occurrences(out, embeddedOnly), 0);
    EXPECT_EQ(spy.keys, std::vector<int>({'t'}));

    out = printed([&] { typeText(*app, "rbt"); });
    EXPECT_EQ(occurrences(out, embeddedOnly), 1);
}

TEST_F(KeyBindings, ACharacterBetweenTheLettersBreaksTheWord) {
    spy.keys.clear();
    const std::string out = printed([&] { typeKeys(*app, {'r', 'b', 'x', 't'}); });
    EXPECT_EQ(occurrences(out, embeddedOnly), 0) << out;
    EXPECT_EQ(spy.keys, std::vector<int>({'r', 'b', 'x', 't'}));
}

TEST_F(KeyBindings, ModifierAndSpecialKeysNeitherEnterNorBreakAWord) {
    // The codes the window sends: a modifier's generic code, then its side's.
    // Their low bytes alias characters (right alt's 0xE65 is 'e'), so taking
    // them into the word would let a modifier type a letter.
    struct Row {
        const char* name;
        std::vector<int> between;
    };
    const Row rows[] = {
        {"left shift", {OF_KEY_SHIFT, OF_KEY_LEFT_SHIFT}},
        {"right shift", {OF_KEY_SHIFT, OF_KEY_RIGHT_SHIFT}},
        {"left control", {0x2, 0xE62}},
        {"right control", {0x2, 0xE63}},
        {"left alt", {0x4, 0xE64}},
        {"right alt", {0x4, 0xE65}},
        {"left super", {0x10, 0xE66}},
        {"right super", {0x10, 0xE67}},
        {"arrow", {OF_KEY_LEFT}},
        {"function key", {OF_KEY_F5}},
        {"page down", {OF_KEY_PAGE_DOWN}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        spy.keys.clear();
        std::vector<int> keys = {'r', 'b'};
        keys.insert(keys.end(), row.between.begin(), row.between.end());
        keys.push_back('t');
        const std::string out = printed([&] { typeKeys(*app, keys); });
        EXPECT_EQ(occurrences(out, embeddedOnly), 1) << out;
        std::vector<int> forTheMode = {'r', 'b'};
        for (int code : row.between) {
            if (code != OF_KEY_SHIFT) forTheMode.push_back(code); // shift is a global key
        }
        EXPECT_EQ(spy.keys, forTheMode) << "the word took the 't'";
        ofKeyEventArgs shiftUp = velmora_test::keyRecord(OF_KEY_SHIFT);
        app->onKeyReleased(shiftUp);
    }
}

TEST_F(KeyBindings, ACharacterBeyondAsciiBreaksTheWord) {
    // 'é' typed between the letters: a character, though no word holds it.
    ofKeyEventArgs accented = velmora_test::keyRecord(0xE9);
    accented.codepoint = 0xE9;
    spy.keys.clear();
    const std::string out = printed([&] {
        typeKeys(*app, {'r', 'b'});
        app->onKeyPressed(accented);
        typeKeys(*app, {'t'});
    });
    EXPECT_EQ(occurrences(out, embeddedOnly), 0) << out;
}

TEST_F(KeyBindings, GlobalKeysAreNeverSeenByTheMode) {
    const std::vector<int> globalKeys = {'z', 's', 'i', 'f', 'F', '/', OF_KEY_SHIFT};
    printed([&] { typeKeys(*app, globalKeys); });
    EXPECT_TRUE(spy.keys.empty());

    const struct {
        int key;
        ApplicationBaseMode* mode;
    } switches[] = {
        {'1', PresentationMode::instance()},
        {'2', TextureMappingMode::instance()},
        {'3', ProjectionMappingMode::instance()},
        {'4', SourceSelectionMode::instance()},
    };
    for (const auto& row : switches) {
        SCOPED_TRACE(static_cast<char>(row.key));
        app->setState(&spy);
        typeKeys(*app, {row.key});
        EXPECT_EQ(app->getState(), row.mode);
        EXPECT_TRUE(spy.keys.empty());
        // Each switch is one undo step back to where it started.
        typeText(*app, "z");
        EXPECT_EQ(app->getState(), &spy);
    }
}

TEST_F(KeyBindings, ModeKeysAndUndoWorkTheSameInEveryMode) {
    ApplicationBaseMode* const modes[] = {PresentationMode::instance(), TextureMappingMode::instance(),
                                          ProjectionMappingMode::instance(), SourceSelectionMode::instance()};
    const int modeKeys[] = {'1', '2', '3', '4'};
    for (ApplicationBaseMode* from : modes) {
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(testing::Message() << "key " << static_cast<char>(modeKeys[i]));
            app->setState(from);
            typeKeys(*app, {modeKeys[i]});
            EXPECT_EQ(app->getState(), modes[i]);
            typeText(*app, "z");
            EXPECT_EQ(app->getState(), from);
        }
    }
}

TEST_F(KeyBindings, SaveAndPresetKeys) {
    std::string out = printed([&] { typeText(*app, "s"); });
    EXPECT_EQ(occurrences(out, notice("Application::saveProject", "Saving project...")), 1);

    // One preset: 'f' does nothing, and 'F' with nothing selected neither.
    out = printed([&] {
        typeText(*app, "fF");
        app->undo();
    });
    EXPECT_NE(out.find(notice("CmdManager", "Nothing to undo")), std::string::npos) << out;
    EXPECT_EQ(app->getSurfaceManager()->getActivePresetIndex(), 0);

    // Two presets: 'f' goes to the next one and after the last to the first.
    app->getSurfaceManager()->createPreset();
    printed([&] { typeText(*app, "f"); });
    EXPECT_EQ(app->getSurfaceManager()->getActivePresetIndex(), 1);
    printed([&] { typeText(*app, "f"); });
    EXPECT_EQ(app->getSurfaceManager()->getActivePresetIndex(), 0);
}

TEST_F(KeyBindings, ShiftFlagFollowsTheShiftKeyAndTheSlashFlipsIt) {
    auto release = [&](int key) {
        ofKeyEventArgs args = velmora_test::keyRecord(key);
        app->onKeyReleased(args);
    };
    typeKeys(*app, {OF_KEY_SHIFT});
    EXPECT_TRUE(app->isShiftKeyDown());
    release(OF_KEY_SHIFT);
    EXPECT_FALSE(app->isShiftKeyDown());

    typeText(*app, "/");
    EXPECT_TRUE(app->isShiftKeyDown());
    release('a');
    release(OF_KEY_LEFT_SHIFT);
    EXPECT_TRUE(app->isShiftKeyDown()) << "only the release of code 1 clears the flag";
    typeText(*app, "/");
    EXPECT_FALSE(app->isShiftKeyDown());

    typeText(*app, "/");
    release(OF_KEY_SHIFT);
    EXPECT_FALSE(app->isShiftKeyDown());
    EXPECT_TRUE(spy.keys.empty());
}

// Typing "ext" ends the process at once with status 0. The death test runs in
// a fresh process of its own; nothing there needs a window.
TEST(KeyBindingsExit, ExtEndsTheProcessWithStatusZero) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            velmora_test::TemporaryDataFolder data;
            // exit() skips the folder's destructor.
            static std::string folder = data.path();
            std::atexit([] {
                std::error_code ignored;
                std::filesystem::remove_all(folder, ignored);
            });
            ofx::velmora::Application app(velmora_test::noExternalMedia(data));
            SpyMode spy;
            app.setState(&spy);
            typeText(app, "nex");
            // Still running after "nex": the next 't' completes the word.
            std::fprintf(stderr, "typed nex, modes saw %zu keys\n", spy.keys.size());
            std::fflush(stderr);
            typeText(app, "t");
            std::fprintf(stderr, "still running after ext\n");
            std::fflush(stderr);
            std::abort();
        },
        testing::ExitedWithCode(0), "typed nex, modes saw 3 keys");
}

} // namespace
