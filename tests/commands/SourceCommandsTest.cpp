// The source commands over a real media server: setting a named source or
// none, a video with its loop flag, the walk to the next source, pausing a
// video, and what each undo gives back, with the reference counts.

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "CaptureOutput.h"
#include "GlTestWindow.h"
#include "LogLines.h"
#include "TestMedia.h"
#include "TestSources.h"
#include "UpdateLoop.h"
#include "ofEvents.h"
#include "ofVideoPlayer.h"

#include "commands/CmdManager.h"
#include "commands/SetNextSourceCmd.h"
#include "commands/SetSourceCmd.h"
#include "commands/SetVideoSourceCmd.h"
#include "commands/SourceData.h"
#include "commands/ToggleAnimatedSourceCmd.h"
#include "gui/CircleJoint.h"
#include "gui/Gui.h"
#include "gui/SourcesEditorWidget.h"
#include "gui/TextureEditorWidget.h"
#include "media/MediaServer.h"
#include "sources/BaseSource.h"
#include "sources/FboSource.h"
#include "sources/SourceType.h"
#include "sources/VideoSource.h"
#include "surfaces/QuadSurface.h"
#include "surfaces/SurfaceManager.h"

namespace {

using ofx::velmora::BaseSource;
using ofx::velmora::CmdManager;
using ofx::velmora::FboSource;
using ofx::velmora::MediaServer;
using ofx::velmora::QuadSurface;
using ofx::velmora::SetNextSourceCmd;
using ofx::velmora::SetSourceCmd;
using ofx::velmora::SetVideoSourceCmd;
using ofx::velmora::SourceData;
using ofx::velmora::SourcesEditorWidget;
using ofx::velmora::SourceType;
using ofx::velmora::SurfaceManager;
using ofx::velmora::TextureEditorWidget;
using ofx::velmora::ToggleAnimatedSourceCmd;
using ofx::velmora::Vec2;
using ofx::velmora::VideoSource;
using velmora_test::captureStdout;
using velmora_test::contains;
using velmora_test::InspectedVideoSource;
using velmora_test::NamedFboSource;
using velmora_test::pumpUpdatesUntil;

/// What the media folders offer in a test.
struct Offer {
    std::vector<std::string> images; ///< PNG file names; image k is 16 (k + 1) x 8 (k + 1) pixels
    bool video = false;              ///< "v.mp4"
    bool generated = false;          ///< the generated source "gen", 32 x 16
};

/// A selected quad in a preset, the sources editor and the texture editor
/// over a media server offering what the test asks for.
class SourceCommands : public velmora_test::GlWindowTest {
protected:
    void SetUp() override {
        GlWindowTest::SetUp();
        // A fatal ASSERT in the base SetUp returns from that function alone, so the failure has to
        // be looked up here before anything builds on the window.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(data.ok()) << "cannot make a temporary data folder";
    }

    // Builds the whole scene, so a test calls it first: image(), video() and quad depend on what
    // it makes. The files are written before the server is constructed, because nothing here asks
    // the server to look at its folders again.
    void start(const Offer& offer) {
        const std::string images = data.subfolder("sources/images");
        const std::string videos = data.subfolder("sources/videos");
        for (std::size_t k = 0; k < offer.images.size(); ++k) {
            // The sizes differ so that the joints can tell which image is shown: k = 0 gives 16 x
            // 8, k = 1 gives 32 x 16.
            const int scale = static_cast<int>(k) + 1;
            ASSERT_FALSE(velmora_test::writePng(images, offer.images[k], 16 * scale, 8 * scale, [](int, int) {
                             return velmora_test::Rgba{200, 100, 50, 255};
                         }).empty());
        }
        if (offer.video) {
            std::string error;
            velmora_test::ClipSettings settings;
            settings.frames = 90;
            ASSERT_FALSE(velmora_test::makeClip(videos, "v.mp4", velmora_test::ClipFormat::H264Mp4, settings, error).empty())
                << error;
        }
        // The external folders point to paths that do not exist, so files on a mounted drive
        // cannot join the lists. The tests pick media by position and expect the walk to hold just
        // what was offered.
        MediaServer::ExternalFolders nowhere;
        nowhere.boot = "/nonexistent-velmora-test/boot/";
        nowhere.usb0 = nowhere.usb1 = nowhere.usb2 = nowhere.usb3 = "/nonexistent-velmora-test/usb/";
        captureStdout([&] {
            server = std::make_unique<MediaServer>(nowhere);
            if (offer.generated) {
                gen.allocate(32, 16);
                server->addFboSource(gen);
            }
        });

        // The preset comes first, because the manager refuses to add or select a surface while no
        // preset is active. After addSurface() the preset holds the quad, so the fixture does not
        // delete it.
        manager.createPreset();
        quad = new QuadSurface();
        manager.addSurface(quad);
        manager.selectSurface(quad);
        sources.setSurfaceManager(&manager);
        sources.setMediaServer(server.get());
        sources.setCmdManager(&cmds);
        sources.setup();
        textures.setSurface(quad);
    }

    std::string image(std::size_t k) const { return server->getImagePaths().at(k); }
    std::string video() const { return server->getVideoPaths().at(0); }

    /// What the quad shows, as the commands identify sources.
    SourceData shown() const { return SourceData::of(quad->getSource()); }

    std::string exec(ofx::velmora::BaseCmd* command) {
        return captureStdout([&] { cmds.exec(command); });
    }
    std::string undo() {
        return captureStdout([&] { cmds.undo(); });
    }
    SetNextSourceCmd* nextSource() { return new SetNextSourceCmd(quad, &sources, &textures); }

    /// Position of the texture editor's bottom-right joint (the quad's third
    /// texture coordinate, (1, 1) by default): the source texture's size.
    Vec2 bottomRightJoint() {
        // Joint 2 sits at its texture coordinate times the texture size, so (1, 1) on a 16 x 8
        // image gives (16, 8). With a joint count other than four the result is (-1, -1), which
        // matches no texture size, so the comparison fails instead of at() throwing.
        std::vector<ofx::velmora::CircleJoint*>* joints = textures.getJoints();
        return joints->size() == 4 ? joints->at(2)->position : Vec2(-1.0f, -1.0f);
    }

    // Members are destroyed from the bottom up, so their order matters: both editors go before the
    // manager and the server, gen outlives the server that was handed a reference to it, and the
    // data folder goes last.
    velmora_test::TemporaryDataFolder data;
    NamedFboSource gen{"gen"};
    std::unique_ptr<MediaServer> server;
    CmdManager cmds;
    SurfaceManager manager;
    TextureEditorWidget textures;
    SourcesEditorWidget sources;
    QuadSurface* quad = nullptr;
};

TEST_F(SourceCommands, SetSourceShowsTheImageAndUndoGivesTheOldSourceBack) {
    start({{"a.png", "b.png"}});
    std::string output = exec(new SetSourceCmd(SourceType::Image, image(1), quad, &sources));
    // With start position 0, rfind can match at the very beginning alone, so this is a prefix
    // test. What the media server logs after the notice is left open.
    EXPECT_EQ(output.rfind("[notice ] SetSourceCmd: exec\n", 0), 0u) << "the notice comes first: " << output;
    EXPECT_EQ(shown(), SourceData(SourceType::Image, image(1)));
    EXPECT_EQ(quad->getSource()->referenceCount, 1);

    output = undo();
    EXPECT_EQ(output.rfind("[notice ] CmdManager: undo\n[notice ] SetSourceCmd: undo\n", 0), 0u) << output;
    // The quad was the image's one user (count 1), so going back to the default source makes the
    // server drop the image.
    EXPECT_TRUE(contains(output, "Removing image " + image(1)));
    EXPECT_EQ(quad->getSource(), quad->getDefaultSource());
}

TEST_F(SourceCommands, SetSourceOfEachKindAndUndo) {
    start({{"a.png"}, false, true});
    // Set straight through the editor and not by a command, so the undo stack is still empty and
    // the undo of each row comes back to this image.
    captureStdout([&] { sources.setImageSource(image(0)); });

    struct Row {
        const char* name;
        int type;
        std::string id;
        std::function<void()> check;
    };
    const Row rows[] = {
        {"none gives the default source", SourceType::None, "",
         [&] { EXPECT_EQ(quad->getSource(), quad->getDefaultSource()); }},
        {"a generated source by name", SourceType::Fbo, "gen",
         [&] {
             EXPECT_EQ(quad->getSource(), &gen);
             EXPECT_TRUE(gen.isActive());
         }},
        {"an unknown kind changes nothing", 7, image(0),
         [&] { EXPECT_EQ(shown(), SourceData(SourceType::Image, image(0))); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        exec(new SetSourceCmd(row.type, row.id, quad, &sources));
        row.check();
        undo();
        EXPECT_EQ(shown(), SourceData(SourceType::Image, image(0))) << "undo puts the image back";
        // A count of 1 after each row shows that leaving the image and coming back is balanced; a
        // missed release would leave it higher.
        EXPECT_EQ(quad->getSource()->referenceCount, 1);
        EXPECT_FALSE(gen.isActive());
    }
}

TEST_F(SourceCommands, NextSourceWalksImagesThenVideosThenGeneratedSources) {
    start({{"a.png", "b.png"}, true, true});
    // Starting from the last image makes the first step cross over to the videos, and the third
    // step wrap around from the generated source to image 0.
    captureStdout([&] { sources.setImageSource(image(1)); });

    const std::vector<SourceData> walk = {
        SourceData(SourceType::Video, video()), SourceData(SourceType::Fbo, "gen"),
        SourceData(SourceType::Image, image(0)), SourceData(SourceType::Image, image(1))};
    for (const SourceData& expected : walk) {
        SCOPED_TRACE(expected.id);
        EXPECT_TRUE(contains(exec(nextSource()), "[notice ] SetNextSourceCmd: exec\n"));
        EXPECT_EQ(shown(), expected);
    }
    // After four steps the quad shows walk[3], so the first undo must show walk[2]. Starting at
    // rbegin() + 1 checks walk[2], walk[1] and walk[0] with three undos; the fourth, after the
    // loop, returns to the image set before the walk.
    for (auto back = walk.rbegin() + 1; back != walk.rend(); ++back) {
        SCOPED_TRACE("undo to " + back->id);
        EXPECT_TRUE(contains(undo(), "[notice ] SetNextSourceCmd: undo\n"));
        EXPECT_EQ(shown(), *back);
    }
    undo();
    EXPECT_EQ(shown(), SourceData(SourceType::Image, image(1)));
    EXPECT_EQ(quad->getSource()->referenceCount, 1);
    EXPECT_FALSE(gen.isActive()) << "the generated source was released again";
}

TEST_F(SourceCommands, NextSourceFromTheDefaultGoesToTheFirstImageAndRebuildsTheJoints) {
    start({{"a.png", "b.png"}});
    ASSERT_EQ(bottomRightJoint(), Vec2(500.0f, 500.0f)) << "the checkerboard is 500 x 500";

    exec(nextSource());
    EXPECT_EQ(shown(), SourceData(SourceType::Image, image(0)));
    EXPECT_EQ(bottomRightJoint(), Vec2(16.0f, 8.0f)) << "joints follow the new texture's size";

    undo();
    EXPECT_EQ(quad->getSource(), quad->getDefaultSource());
    EXPECT_EQ(bottomRightJoint(), Vec2(500.0f, 500.0f));
}

TEST_F(SourceCommands, NextSourceRebuildsTheHubsTextureEditorUnlessGivenAnother) {
    start({{"a.png"}});
    TextureEditorWidget* hubEditor = ofx::velmora::Gui::instance()->getTextureEditorWidget();
    // The command below is given no texture editor, so it has to find this one through the
    // singleton. Both editors show the same quad, and the one whose joints follow the new size is
    // the one that was rebuilt.
    hubEditor->setSurface(quad);
    exec(new SetNextSourceCmd(quad, &sources));
    ASSERT_EQ(hubEditor->getJoints()->size(), 4u);
    EXPECT_EQ(hubEditor->getJoints()->at(2)->position, Vec2(16.0f, 8.0f));
    EXPECT_EQ(bottomRightJoint(), Vec2(500.0f, 500.0f)) << "the test's own editor was not told";
    hubEditor->clear(); // the hub outlives the quad
}

TEST_F(SourceCommands, NextSourceWithNothingOnOfferChangesNothing) {
    start({});
    BaseSource* before = quad->getSource();
    // The selected texture coordinate serves as a probe: a rebuild of the joints would lose it, so
    // finding 1 after exec and undo means that neither rebuilt them.
    textures.selectTexCoord(1);
    std::string output = exec(nextSource());
    EXPECT_EQ(output, "[notice ] SetNextSourceCmd: exec\n");
    EXPECT_EQ(quad->getSource(), before);
    output = undo();
    EXPECT_EQ(output, "[notice ] CmdManager: undo\n[notice ] SetNextSourceCmd: undo\n");
    EXPECT_EQ(quad->getSource(), before);
    EXPECT_EQ(textures.getSelectedTexCoord(), 1) << "the joints were not rebuilt";
}

TEST_F(SourceCommands, NextSourceOnTheOnlySourceReloadsIt) {
    start({{"a.png"}});
    captureStdout([&] { sources.setImageSource(image(0)); });
    const std::string output = exec(nextSource());
    // The walk wraps from the only image back to itself. The two log lines show that the image was
    // dropped and then counted from 1 again, instead of being kept with a count of 2.
    EXPECT_TRUE(contains(output, "Removing image " + image(0)));
    EXPECT_TRUE(contains(output, "Initialized reference count of " + image(0) + " to 1"));
    EXPECT_EQ(shown(), SourceData(SourceType::Image, image(0)));
    EXPECT_EQ(quad->getSource()->referenceCount, 1);
}

TEST_F(SourceCommands, VideoSourceTakesTheLoopFlagAndUndoRestoresTheImage) {
    start({{"a.png"}, true});
    captureStdout([&] { sources.setImageSource(image(0)); });

    // Both values run against the same file, so a command that ignored the flag would fail one of
    // the passes. The undo that ends a pass unloads the video, and the next pass loads it again.
    for (bool loop : {false, true}) {
        SCOPED_TRACE(loop ? "looping" : "not looping");
        const std::string output = exec(new SetVideoSourceCmd(video(), loop, quad, &sources));
        EXPECT_TRUE(contains(output, "[notice ] SetVideoSourceCmd: exec\n"));
        VideoSource* shownVideo = dynamic_cast<VideoSource*>(quad->getSource());
        ASSERT_NE(shownVideo, nullptr);
        EXPECT_EQ(shownVideo->getPath(), video());
        EXPECT_EQ(shownVideo->getLoop(), loop);

        EXPECT_TRUE(contains(undo(), "Removing video " + video()));
        EXPECT_EQ(shown(), SourceData(SourceType::Image, image(0)));
        EXPECT_EQ(quad->getSource()->referenceCount, 1);
    }
}

TEST_F(SourceCommands, TogglingAPlayingVideoPausesItAndUndoResumesIt) {
    start({{}, true});
    // This video is loaded directly and not through the media server, so no reference count takes
    // part, and player() gives the test the pause state.
    InspectedVideoSource playing;
    playing.loadVideo(video());
    ASSERT_NE(playing.player(), nullptr);
    // A loaded video need not have delivered a frame yet. Updates are pumped until the first new
    // one arrives, so that the toggle meets a video that is playing.
    ASSERT_TRUE(pumpUpdatesUntil([&] { return playing.player()->isFrameNew(); })) << "the video never played";
    quad->setSource(&playing);

    EXPECT_EQ(exec(new ToggleAnimatedSourceCmd(quad)), "[notice ] ToggleAnimatedSourceCmd: exec\n");
    EXPECT_TRUE(playing.player()->isPaused());
    EXPECT_EQ(undo(), "[notice ] CmdManager: undo\n[notice ] ToggleAnimatedSourceCmd: undo\n");
    EXPECT_FALSE(playing.player()->isPaused());

    // The quad belongs to the fixture and outlives this local video, so it has to let go of the
    // pointer before the test returns.
    quad->setSource(quad->getDefaultSource());
    playing.clear();
}

} // namespace
