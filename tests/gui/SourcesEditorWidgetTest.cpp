// The source lists over a real media server: which lists exist and where,
// what entering and leaving source selection shows, a click becoming one
// undoable source command, the source changes with their reference counts,
// the refusals without a selected surface, and the media-server listeners.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CaptureOutput.h"
#include "GlTestWindow.h"
#include "LogLines.h"
#include "MouseEvents.h"
#include "RadioListItems.h"
#include "TestMedia.h"
#include "TestSources.h"
#include "WindowPixelsTest.h"
#include "ofEvents.h"
#include "ofGL.h"
#include "ofxBaseGui.h"
#include "ofxGuiGroup.h"

#include "commands/CmdManager.h"
#include "gui/RadioList.h"
#include "gui/SourcesEditorWidget.h"
#include "media/MediaServer.h"
#include "sources/BaseSource.h"
#include "sources/FboSource.h"
#include "surfaces/QuadSurface.h"
#include "surfaces/SurfaceManager.h"

namespace {

using ofx::velmora::BaseSource;
using ofx::velmora::CmdManager;
using ofx::velmora::FboSource;
using ofx::velmora::MediaServer;
using ofx::velmora::QuadSurface;
using ofx::velmora::RadioList;
using ofx::velmora::SourcesEditorWidget;
using ofx::velmora::SurfaceManager;
using gui_items::onPattern;
using velmora_test::captureStdout;
using velmora_test::contains;
using velmora_test::NamedFboSource;
using velmora_test::occurrences;

// Written out exactly as logged, so that counting its occurrences tells how many source commands a
// click executed.
const std::string execLine = "[notice ] SetSourceCmd: exec\n";
const std::string noSurfaceWarning = "[warning] SourcesEditorWidget: No surface selected\n";

/// A press and its release at the middle of item `index` of `list`, as the
/// window delivers them; returns whether the press was taken before the application.
bool clickItem(const RadioList* list, int index) {
    // The point comes from the list's present layout, so the toggles must exist and have been
    // drawn. The tests call enter() before they click.
    const ofVec3f point = gui_items::itemPoint(*list, index);
    return velmora_test::sendClick(point.x, point.y);
}

/// Media folders with two images (a.png 64 x 32, b.png 16 x 16), no videos
/// and one generated source "gen"; a preset with two quads, the first one
/// selected; and the sources editor set up over them as source selection
/// mode does it.
class SourcesEditor : public velmora_test::GlWindowTest {
protected:
    void SetUp() override {
        GlWindowTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(data.ok()) << "cannot make a temporary data folder";
        const std::string images = data.subfolder("sources/images");
        // Made but left empty, which gives the tests a list without items.
        data.subfolder("sources/videos");
        const auto red = [](int, int) { return velmora_test::Rgba{255, 0, 0, 255}; };
        const auto green = [](int, int) { return velmora_test::Rgba{0, 255, 0, 255}; };
        // writePng() returns an empty string when it fails, and each later check on paths relies
        // on both files being there.
        ASSERT_FALSE(velmora_test::writePng(images, "a.png", 64, 32, red).empty());
        ASSERT_FALSE(velmora_test::writePng(images, "b.png", 16, 16, green).empty());

        // Folders that do not exist keep media on the machine's real boot or USB drives out of the
        // lists, whose sizes the tests check exactly.
        MediaServer::ExternalFolders nowhere;
        nowhere.boot = "/nonexistent-velmora-test/boot/";
        nowhere.usb0 = nowhere.usb1 = nowhere.usb2 = nowhere.usb3 = "/nonexistent-velmora-test/usb/";
        captureStdout([&] {
            server = std::make_unique<MediaServer>(nowhere);
            // The source gets its size before the server is told about it.
            gen.allocate(32, 16);
            server->addFboSource(gen);
        });
        // Stops here if the scan found anything else, because the two paths below are read by
        // index. a.png is expected first.
        ASSERT_EQ(server->getNumImages(), 2);
        pathA = server->getImagePaths()[0];
        pathB = server->getImagePaths()[1];

        manager.createPreset();
        quad = new QuadSurface();
        otherQuad = new QuadSurface();
        manager.addSurface(quad);
        manager.addSurface(otherQuad);
        // The editor's source changes act on the selected surface, so a selection is part of the
        // starting state.
        manager.selectSurface(quad);

        // The editor gets its manager, server and command history before setup(), and the list
        // pointers are read only afterwards. The lists are not deleted by the fixture.
        editor.setSurfaceManager(&manager);
        editor.setMediaServer(server.get());
        editor.setCmdManager(&cmds);
        editor.setup();
        images_ = editor.getImageSelector();
        videos_ = editor.getVideoSelector();
        fbos_ = editor.getFboSelector();
    }

    /// Shows the image at `path` on `surface` through the editor, quietly.
    void show(QuadSurface* surface, const std::string& path) {
        // The editor has no parameter for the target surface, so the selection is moved for the
        // call. It ends on the first quad, whichever surface was passed.
        manager.selectSurface(surface);
        captureStdout([&] { editor.setImageSource(path); });
        manager.selectSurface(quad);
    }

    /// Enters source selection: rebuilds the toggles and puts them on screen.
    std::string enter() {
        const std::string output = captureStdout([&] { editor.enable(); });
        // The draw is outside the capture, so the returned text holds just what enable() printed.
        editor.draw();
        return output;
    }

    // Members are destroyed from the bottom up. The editor therefore goes before the manager,
    // command history and server it points to, the server before its generated source, and the
    // folder last.
    velmora_test::TemporaryDataFolder data;
    NamedFboSource gen{"gen"};
    std::unique_ptr<MediaServer> server;
    CmdManager cmds;
    SurfaceManager manager;
    SourcesEditorWidget editor;
    // Both quads are handed to the manager in SetUp, and these pointers are only for looking at
    // them.
    QuadSurface* quad = nullptr;
    QuadSurface* otherQuad = nullptr;
    RadioList* images_ = nullptr;
    RadioList* videos_ = nullptr;
    RadioList* fbos_ = nullptr;
    std::string pathA;
    std::string pathB;
};

TEST_F(SourcesEditor, ListsWithItemsStandSideBySideFromTheTopLeft) {
    ASSERT_NE(images_, nullptr);
    ASSERT_NE(videos_, nullptr);
    ASSERT_NE(fbos_, nullptr);
    EXPECT_EQ(images_->getTitle(), "Images");
    EXPECT_EQ(images_->size(), 2);
    EXPECT_EQ(images_->getItemName(0), "a.png");
    EXPECT_EQ(images_->getItemName(1), "b.png");
    EXPECT_EQ(images_->getPosition(), ofVec3f(20.0f, 20.0f, 0.0f));
    EXPECT_EQ(videos_->size(), 0) << "no videos, no list";
    EXPECT_EQ(fbos_->getTitle(), "FBOs");
    EXPECT_EQ(fbos_->getItemName(0), "gen");
    // The images list starts at x = 20 and the next place is 250, so the FBOs list stands second
    // and not third.
    EXPECT_EQ(fbos_->getPosition(), ofVec3f(250.0f, 20.0f, 0.0f)) << "the empty videos list takes no place";
}

TEST_F(SourcesEditor, EnteringWithTheDefaultSourceRebuildsTheListsAndShowsNoItemOn) {
    const std::string output = captureStdout([&] { editor.enable(); });
    // One count line comes from the images list and one from the FBOs list, while the empty videos
    // list prints none. The last line is there because the default source has no path to look up.
    EXPECT_EQ(output,
              "num items after enable: 2\n"
              "num items after enable: 1\n"
              "[notice ] SourcesEditorWidget: Path is empty\n");
    // The pattern has one digit per item in list order, with 1 for an item that is on.
    EXPECT_EQ(onPattern(images_), "00");
    EXPECT_EQ(onPattern(fbos_), "0");

    editor.disable();
    // The name lookup stands in for asking whether toggles exist: the same call gave a.png while
    // the list was enabled.
    EXPECT_EQ(images_->getItemName(0), "") << "leaving deletes the toggles";
    EXPECT_EQ(fbos_->getItemName(0), "");
}

TEST_F(SourcesEditor, EnteringShowsTheItemOfTheSourceOnTheSurface) {
    show(quad, pathB);
    std::string output = captureStdout([&] { editor.enable(); });
    EXPECT_EQ(onPattern(images_), "01");
    EXPECT_EQ(onPattern(fbos_), "0");
    // The path is looked up in each list. A list that lacks it only leaves a notice, and the
    // warning about all lists comes when no list has it.
    EXPECT_TRUE(contains(output, "[notice ] RadioList: Item with value " + pathB + " not found\n"))
        << "the FBOs list does not hold it: " << output;
    EXPECT_FALSE(contains(output, "Could not find option")) << "the images list found it";

    // A generated source is looked up by its name.
    captureStdout([&] { editor.setFboSource("gen"); });
    // Entering again without leaving first must rebuild the toggles from the new source and not
    // keep the image's item on.
    output = captureStdout([&] { editor.enable(); });
    EXPECT_EQ(onPattern(images_), "00");
    EXPECT_EQ(onPattern(fbos_), "1");
    EXPECT_TRUE(contains(output, "[notice ] RadioList: Item with value gen not found\n"));

    // A value that no list holds also switches off the item that was on, so the lists do not show
    // a wrong choice.
    output = captureStdout([&] { editor.selectSourceRadioButton("sources/images/elsewhere.png"); });
    EXPECT_TRUE(contains(output, "[warning] SourcesEditorWidget: Could not find option in any of the source lists\n"));
    EXPECT_EQ(onPattern(fbos_), "0");
}

TEST_F(SourcesEditor, ClickingAnItemExecutesOneSourceCommandThatUndoReverts) {
    // Both quads show a.png: one source, counted twice.
    show(otherQuad, pathA);
    show(quad, pathA);
    BaseSource* a = quad->getSource();
    // The same pointer on both quads shows that the server shares one source per path, which is
    // what the count of 2 stands for.
    ASSERT_EQ(otherQuad->getSource(), a);
    ASSERT_EQ(a->referenceCount, 2);
    enter();
    ASSERT_EQ(onPattern(images_), "10");

    std::string output;
    bool taken = false;
    output = captureStdout([&] { taken = clickItem(images_, 1); });
    EXPECT_TRUE(taken) << "the application never sees the press";
    // Switching the other toggles off in response to the click must not be taken for further
    // choices, or more commands would run.
    EXPECT_EQ(occurrences(output, execLine), 1);
    EXPECT_EQ(onPattern(images_), "01");
    EXPECT_EQ(onPattern(fbos_), "0");
    EXPECT_EQ(quad->getSource()->getPath(), pathB);
    EXPECT_EQ(quad->getSource()->referenceCount, 1);
    // The pointer may still be read here because the other quad keeps the count from reaching 0:
    // it goes from 2 to 1 while b.png goes from 0 to 1.
    EXPECT_EQ(a->referenceCount, 1) << "the other quad still shows a.png";
    EXPECT_EQ(otherQuad->getSource(), a);

    output = captureStdout([&] { cmds.undo(); });
    EXPECT_TRUE(contains(output, "[notice ] SetSourceCmd: undo\n"));
    // Undo takes the count of b.png from 1 to 0, which unloads it, and raises a.png back to 2.
    EXPECT_TRUE(contains(output, "Removing image " + pathB)) << "b.png had no other user";
    EXPECT_EQ(quad->getSource(), a);
    EXPECT_EQ(a->referenceCount, 2);
}

TEST_F(SourcesEditor, ClickingTheItemThatIsOnExecutesAgain) {
    enter();
    captureStdout([&] { clickItem(images_, 0); });
    ASSERT_EQ(quad->getSource()->getPath(), pathA);

    // The old source is unloaded and the same path loaded again, so the checks compare paths and
    // the count. The source object need not be the same one.
    const std::string output = captureStdout([&] { clickItem(images_, 0); });
    EXPECT_EQ(occurrences(output, execLine), 1);
    EXPECT_EQ(onPattern(images_), "10");
    EXPECT_EQ(quad->getSource()->getPath(), pathA);
    EXPECT_EQ(quad->getSource()->referenceCount, 1) << "unloaded once, loaded once";

    // Two commands are on the history: default to a.png, then a.png to a.png. The first undo
    // therefore shows no change of path, and the second one reaches the default source.
    captureStdout([&] { cmds.undo(); });
    EXPECT_EQ(quad->getSource()->getPath(), pathA) << "the first click's image comes back";
    captureStdout([&] { cmds.undo(); });
    EXPECT_EQ(quad->getSource(), quad->getDefaultSource());
}

TEST_F(SourcesEditor, ChoosingAGeneratedSourceSwitchesTheImageListOff) {
    show(quad, pathA);
    enter();
    captureStdout([&] { clickItem(fbos_, 0); });
    EXPECT_EQ(onPattern(fbos_), "1");
    EXPECT_EQ(onPattern(images_), "00");
    EXPECT_EQ(quad->getSource(), &gen);
    // Being active is the telling check here, since a generated source has a count of 1 even
    // before it is loaded.
    EXPECT_TRUE(gen.isActive());
    EXPECT_EQ(gen.referenceCount, 1);

    captureStdout([&] { editor.clearSource(); });
    EXPECT_EQ(quad->getSource(), quad->getDefaultSource());
    // Clearing drops the single use, 1 to 0, and that also deactivates the source.
    EXPECT_EQ(gen.referenceCount, 0) << "released by its name";
    EXPECT_FALSE(gen.isActive());
}

TEST_F(SourcesEditor, ReloadingTheShownImageByItsOwnPathIsSafe) {
    show(quad, pathA);
    // The argument is the path inside the source that the unload destroys.
    const std::string output = captureStdout([&] { editor.setImageSource(quad->getSource()->getPath()); });
    // Both log lines are needed: they show that the image was really unloaded and loaded again,
    // and not skipped because the path was unchanged.
    EXPECT_TRUE(contains(output, "Removing image " + pathA));
    EXPECT_TRUE(contains(output, "Initialized reference count of " + pathA + " to 1"));
    EXPECT_EQ(quad->getSource()->getPath(), pathA);
    EXPECT_EQ(quad->getSource()->referenceCount, 1);
}

TEST_F(SourcesEditor, WithoutASelectedSurfaceNothingIsShownChosenOrChanged) {
    show(quad, pathA);
    BaseSource* a = quad->getSource();
    enter();
    // The lists were enabled while a surface was selected, so their toggles are still there and
    // can still report a choice.
    manager.deselectSurface();

    // A choice arriving now issues no command.
    std::string output = captureStdout([&] { images_->selectItem(1); });
    EXPECT_EQ(occurrences(output, execLine), 0);
    EXPECT_TRUE(contains(output, noSurfaceWarning));

    output = captureStdout([&] {
        editor.setImageSource(pathB);
        editor.setVideoSource("sources/videos/none.mp4");
        editor.setFboSource("gen");
        editor.clearSource();
    });
    // One warning for each of the four calls and nothing else, so none of them reached the server.
    EXPECT_EQ(output, noSurfaceWarning + noSurfaceWarning + noSurfaceWarning + noSurfaceWarning);
    EXPECT_EQ(quad->getSource(), a);
    EXPECT_EQ(a->referenceCount, 1);
    EXPECT_EQ(gen.referenceCount, 1) << "a generated source starts at 1 and was never loaded";
    EXPECT_FALSE(gen.isActive());

    editor.disable();
    // The whole output is this one notice: the refusal comes before any list is rebuilt, so no
    // item counts are printed.
    output = captureStdout([&] { editor.enable(); });
    EXPECT_EQ(output, "[notice ] SourcesEditorWidget: No surface selected. Not enabling and not showing source list.\n");
    EXPECT_EQ(images_->getItemName(0), "") << "the lists stay disabled";
}

TEST_F(SourcesEditor, ListsAreDrawnOnlyWhileASurfaceIsSelected) {
    // Enabled while the quad is still selected, because enable() refuses without a selection. That
    // leaves the draw call alone to decide what follows.
    captureStdout([&] { editor.enable(); });
    velmora_test::useWindowPixelMatrices();
    manager.deselectSurface();
    editor.draw();
    // Read before the second draw, because nothing clears the window between the two. The point
    // lies in the header of the images list, which starts at (20, 20).
    const glm::u8vec4 headerWithout = velmora_test::readPixel(120, 25);

    manager.selectSurface(quad);
    editor.draw();
    const glm::u8vec4 headerWith = velmora_test::readPixel(120, 25);
    const glm::u8vec4 fboHeaderWith = velmora_test::readPixel(350, 25);
    EXPECT_EQ(headerWithout, glm::u8vec4(0, 0, 0, 255)) << "nothing is drawn without a selected surface";
    EXPECT_NE(headerWith, glm::u8vec4(0, 0, 0, 255)) << "the images list's header";
    EXPECT_NE(fboHeaderWith, glm::u8vec4(0, 0, 0, 255)) << "the FBOs list's header";
}

TEST_F(SourcesEditor, MediaServerListenersMoveWithTheServer) {
    // The ten events the editor listens to. The server's loaded and unloaded events for videos are
    // left out and checked separately to have no listener.
    ofEvent<std::string>* const subscribed[] = {
        &server->imageAddedEvent,     &server->imageRemovedEvent,     &server->videoAddedEvent,
        &server->videoRemovedEvent,   &server->imageLoadedEvent,      &server->imageUnloadedEvent,
        &server->fboSourceAddedEvent, &server->fboSourceRemovedEvent, &server->fboSourceLoadedEvent,
        &server->fboSourceUnloadedEvent};
    for (ofEvent<std::string>* event : subscribed) EXPECT_EQ(event->size(), 1u);
    EXPECT_EQ(server->videoLoadedEvent.size(), 0u);
    EXPECT_EQ(server->videoUnloadedEvent.size(), 0u);

    std::string added = "sources/images/new.png";
    // The announced file does not exist. The handler is expected to log the path and print nothing
    // more.
    EXPECT_EQ(captureStdout([&] { ofNotifyEvent(server->imageAddedEvent, added, server.get()); }),
              "[notice ] SourcesEditorWidget::handleImageAdded: Image path: sources/images/new.png\n");

    {
        MediaServer::ExternalFolders nowhere;
        nowhere.boot = nowhere.usb0 = nowhere.usb1 = nowhere.usb2 = nowhere.usb3 = "/nonexistent-velmora-test/";
        MediaServer second(nowhere);
        editor.setMediaServer(&second);
        EXPECT_EQ(editor.getMediaServer(), &second);
        // Changing servers must detach from the old one completely, or its events would still
        // reach the editor.
        for (ofEvent<std::string>* event : subscribed) EXPECT_EQ(event->size(), 0u);
        EXPECT_EQ(second.imageLoadedEvent.size(), 1u);
        // The second server ends with this block, so the editor has to let go of it while it still
        // exists, or it would keep a pointer to a destroyed server.
        editor.setMediaServer(server.get()); // before `second` goes
    }
    for (ofEvent<std::string>* event : subscribed) EXPECT_EQ(event->size(), 1u);
}

TEST(SourcesEditorWidget, ListenerOperationsWithoutAMediaServerReportIt) {
    // Built without window, folders or setup(): the missing server must be noticed before anything
    // else is touched.
    SourcesEditorWidget editor;
    EXPECT_EQ(editor.getMediaServer(), nullptr);
    ::testing::internal::CaptureStderr();
    editor.addMediaServerListeners();
    editor.removeMediaServerListeners();
    // Errors go to stderr, unlike the notices and warnings that the other tests capture from
    // stdout. Each call names itself in its message.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "[ error ] SourcesEditorWidget::addMediaServerListeners: Media server not set\n"
              "[ error ] SourcesEditorWidget::removeMediaServerListeners: Media server not set\n");
}

TEST(SourcesEditorWidgetDeathTest, ANullMediaServerEndsTheProcess) {
    // This style runs the test program again for the child process instead of just forking, which
    // matters when the process has other threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The editor is created inside the statement, so it exists only in the child that exits. The
    // pattern is a regular expression, hence the escaped brackets.
    EXPECT_EXIT(
        {
            SourcesEditorWidget editor;
            editor.setMediaServer(nullptr);
        },
        ::testing::ExitedWithCode(1), "\\[ fatal \\] SourcesEditorWidget: New media server is 0");
}

} // namespace
