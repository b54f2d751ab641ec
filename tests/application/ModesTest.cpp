// The mode interface and the two small modes: presentation and source selection.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "ofVec3f.h"

#include "ApplicationTestSupport.h"
#include "application/PresentationMode.h"
#include "application/ProjectionMappingMode.h"
#include "application/SourceSelectionMode.h"
#include "application/TextureMappingMode.h"
#include "commands/AddSurfaceCmd.h"
#include "geometry/Vec3.h"
#include "gui/Gui.h"
#include "gui/RadioList.h"
#include "gui/SourcesEditorWidget.h"
#include "surfaces/BaseSurface.h"

namespace {

using ofx::velmora::AddSurfaceCmd;
using ofx::velmora::Application;
using ofx::velmora::ApplicationBaseMode;
using ofx::velmora::Gui;
using ofx::velmora::PresentationMode;
using ofx::velmora::ProjectionMappingMode;
using ofx::velmora::SourceSelectionMode;
using ofx::velmora::SurfaceType;
using ofx::velmora::TextureMappingMode;
using velmora_test::anyLit;
using velmora_test::notice;

/// A mode that overrides only what every mode must.
class BareMode : public ApplicationBaseMode {
public:
    // The empty override is what lets the class be instantiated. Every other call on a BareMode
    // runs the base class's own version, which is what the "base defaults" row below measures.
    void onGuiEvent(Application*, ofx::velmora::GuiEvent&) override {}
};

TEST(Modes, EachModeIsOneObject) {
    EXPECT_EQ(PresentationMode::instance(), PresentationMode::instance());
    EXPECT_EQ(TextureMappingMode::instance(), TextureMappingMode::instance());
    EXPECT_EQ(ProjectionMappingMode::instance(), ProjectionMappingMode::instance());
    EXPECT_EQ(SourceSelectionMode::instance(), SourceSelectionMode::instance());
    // Plain addresses let four different mode types share one array and be compared with each
    // other.
    const void* modes[] = {PresentationMode::instance(), TextureMappingMode::instance(),
                           ProjectionMappingMode::instance(), SourceSelectionMode::instance()};
    // Starting j at i + 1 compares each pair once, six pairs for four modes, and never a mode with
    // itself.
    for (int i = 0; i < 4; ++i) {
        for (int j = i + 1; j < 4; ++j) EXPECT_NE(modes[i], modes[j]);
    }
}

TEST(Modes, ModesWithoutCanvasAlwaysReportTheOrigin) {
    BareMode bare;
    struct Row {
        const char* name;
        ApplicationBaseMode* mode;
    };
    const Row rows[] = {
        {"base defaults", &bare},
        {"presentation", PresentationMode::instance()},
        {"projection mapping", ProjectionMappingMode::instance()},
        {"source selection", SourceSelectionMode::instance()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // All three components are non-zero, so a mode that stored even one of them would fail the
        // comparison with the origin. TextureMappingMode is not among the rows.
        row.mode->setTranslation(ofVec3f(120.0f, 40.0f, 3.0f));
        const ofVec3f t = row.mode->getTranslation();
        EXPECT_EQ(t, ofVec3f(0.0f, 0.0f, 0.0f));
    }
}

/// A set-up application with one triangle in its preset.
class ModesInWindow : public velmora_test::ApplicationInWindow {
protected:
    void SetUp() override {
        ApplicationInWindow::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so it has to be
        // checked here before app is used.
        if (HasFatalFailure()) return;
        setUpApplication();
        // The triangle goes through the command manager and so becomes an undo step, while the
        // deselection after it goes straight to the surface manager and records none.
        app->getCmdManager()->exec(new AddSurfaceCmd(app->getSurfaceManager(), SurfaceType::Triangle));
        // A new surface comes selected; the tests start from no selection.
        app->getSurfaceManager()->deselectSurface();
    }

    // Undoes one step and returns what was printed meanwhile, so that a test can tell from the
    // notice which command was on top of the stack. GoogleTest allows one stdout capture at a
    // time, so this must not be called inside another capture.
    std::string undoPrinted() {
        testing::internal::CaptureStdout();
        app->undo();
        return testing::internal::GetCapturedStdout();
    }
};

using PresentationModeTest = ModesInWindow;

TEST_F(PresentationModeTest, AnyPressSwitchesToProjectionMappingWithoutPassingThePressOn) {
    const struct {
        const char* name;
        float x, y;
        int button;
    } rows[] = {
        {"left button on the surface", 512.0f, 400.0f, OF_MOUSE_BUTTON_LEFT},
        {"right button on the background", 5.0f, 5.0f, OF_MOUSE_BUTTON_RIGHT},
        {"middle button on the surface", 300.0f, 650.0f, OF_MOUSE_BUTTON_MIDDLE},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row needs presentation mode as its start. The first gets it from the set-up and the
        // later ones from the undo at the end of the row before, so a failed undo stops the test
        // here and not in a misleading later check.
        ASSERT_EQ(app->getState(), PresentationMode::instance());
        ofMouseEventArgs press(ofMouseEventArgs::Pressed, row.x, row.y, row.button);
        app->onMousePressed(press);
        EXPECT_EQ(app->getState(), ProjectionMappingMode::instance());
        // Projection mapping mode did not see the press: nothing was selected.
        EXPECT_EQ(app->getSurfaceManager()->getSelectedSurfaceIndex(), -1);
        // This undo does two jobs: its notice shows that the press was recorded as a mode change,
        // and it brings presentation mode back for the next row.
        const std::string out = undoPrinted();
        EXPECT_NE(out.find(notice("SetApplicationModeCmd", "undo")), std::string::npos) << out;
        EXPECT_EQ(app->getState(), PresentationMode::instance());
    }
}

TEST_F(PresentationModeTest, DrawsTheSurfacesOnlyWithoutJointsOrOutlines) {
    // The surface is selected on purpose. Projection mapping mode draws a joint for this same
    // selection at the end of the test, so a missing joint in presentation mode is due to the mode
    // and not to an empty selection.
    app->getSurfaceManager()->selectSurface(0);
    const ofx::velmora::Vec3 top = app->getSurfaceManager()->getSurface(0)->getVertices()[0];
    const int x = static_cast<int>(top.x);
    const int y = static_cast<int>(top.y);

    frame();
    EXPECT_TRUE(anyLit(500, 380, 524, 400)) << "the surface is drawn";
    // Just above the top vertex: outside the triangle, inside its joint's ring.
    EXPECT_FALSE(anyLit(x - 6, y - 9, x + 6, y - 3)) << "presentation draws no joints";

    // This is the counter-check: the same strip, 3 to 9 pixels above the vertex, must light up
    // now. Without it the strip could simply lie in the wrong place and the check above would pass
    // for nothing.
    app->setProjectionMode();
    frame();
    EXPECT_TRUE(anyLit(x - 6, y - 9, x + 6, y - 3)) << "projection mapping mode draws the joint there";
}

/// Images on offer, so that source selection mode has a list to show.
class SourceSelectionModeTest : public ModesInWindow {
protected:
    // This does not call ModesInWindow::SetUp but starts from GlWindowTest and does the rest
    // itself, because the two images have to be in the data folder before the Application is
    // constructed.
    void SetUp() override {
        velmora_test::GlWindowTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(data.ok());
        ofSetElapsedTimeOverride(0.0f);
        const std::string images = data.subfolder("sources/images");
        auto red = [](int, int) { return velmora_test::Rgba{255, 0, 0, 255}; };
        // An empty result from writePng counts as a failed write and ends the set-up before an
        // application is built on a half-filled folder.
        ASSERT_FALSE(velmora_test::writePng(images, "one.png", 8, 8, red).empty());
        ASSERT_FALSE(velmora_test::writePng(images, "two.png", 8, 8, red).empty());
        app = std::make_unique<Application>(velmora_test::noExternalMedia(data));
        setUpApplication();
        // Added as a command, as in ModesInWindow, so that the creation lies below the mode switch
        // on the undo stack, where the press test looks for it.
        app->getCmdManager()->exec(new AddSurfaceCmd(app->getSurfaceManager(), SurfaceType::Triangle));
        app->getSurfaceManager()->deselectSurface();
    }
};

TEST_F(SourceSelectionModeTest, SetupGivesTheListsTheApplicationsObjects) {
    ofx::velmora::SourcesEditorWidget* sources = Gui::instance()->getSourcesEditorWidget();
    EXPECT_EQ(sources->getMediaServer(), app->getMediaServer());
    ASSERT_NE(sources->getImageSelector(), nullptr);
    // The count matches the two files written in SetUp, one.png and two.png.
    EXPECT_EQ(sources->getImageSelector()->size(), 2);
    EXPECT_EQ(sources->getImageSelector()->getTitle(), "Images");
}

TEST_F(SourceSelectionModeTest, DrawsTheListsOnlyWithASelectedSurfaceAndTheOutlines) {
    // The lists stand at (20, 20); the triangle does not reach there.
    app->getSurfaceManager()->selectSurface(0);
    testing::internal::CaptureStdout();
    app->setSourceMode();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("num items after enable: 2"), std::string::npos) << out;
    ASSERT_EQ(app->getState(), SourceSelectionMode::instance());

    frame();
    EXPECT_TRUE(anyLit(20, 20, 200, 40)) << "the image list is drawn";
    EXPECT_TRUE(anyLit(500, 380, 524, 400)) << "the surface is drawn";

    // The outline runs along the triangle's bottom edge, at y 718.
    const bool outlineInSourceMode = anyLit(300, 717, 700, 719);
    // Only the selection changes here, not the mode, so the list must vanish with the next frame
    // while source selection mode is still current.
    app->getSurfaceManager()->deselectSurface();
    frame();
    EXPECT_FALSE(anyLit(20, 20, 200, 40)) << "no list without a selected surface";

    app->setPresentationMode();
    frame();
    EXPECT_TRUE(outlineInSourceMode);
    // The strip starts at y 719, just past the bottom edge at 718, to keep the triangle's own fill
    // out of the check.
    EXPECT_FALSE(anyLit(300, 719, 700, 720)) << "presentation mode draws no outline below the edge";
}

TEST_F(SourceSelectionModeTest, PressesOnThePictureChangeNothing) {
    app->getSurfaceManager()->selectSurface(0);
    testing::internal::CaptureStdout();
    app->setSourceMode();
    // The text is not needed, but the capture has to be ended: undoPrinted starts one of its own
    // further down, and a second capture cannot begin while the first is running.
    testing::internal::GetCapturedStdout();

    ofMouseEventArgs onSurface(ofMouseEventArgs::Pressed, 512.0f, 400.0f);
    ofMouseEventArgs onBackground(ofMouseEventArgs::Pressed, 900.0f, 100.0f);
    app->onMousePressed(onSurface);
    app->onMouseReleased(onSurface);
    app->onMousePressed(onBackground);
    app->onMouseDragged(onBackground);
    // The background press would clear the selection in projection mapping mode; here surface 0
    // has to stay selected through both presses and the drag.
    EXPECT_EQ(app->getSurfaceManager()->getSelectedSurfaceIndex(), 0);
    EXPECT_EQ(app->getState(), SourceSelectionMode::instance());

    // The only undo steps are the mode switch and the surface's creation.
    std::string out = undoPrinted();
    // Undo runs from the newest step back. The mode switch comes first and the surface's creation
    // right after it, so neither the direct selection nor any of the mouse events can have left a
    // step in between.
    EXPECT_NE(out.find(notice("SetApplicationModeCmd", "undo")), std::string::npos) << out;
    out = undoPrinted();
    EXPECT_NE(out.find(notice("AddSurfaceCmd", "undo")), std::string::npos) << out;
}

} // namespace
