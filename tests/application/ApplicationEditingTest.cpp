// The application's editing operations in a real window: the guard of each
// one (what it does with no selection, the wrong kind of surface, the top or
// bottom layer, the last grid row), which command it executes when it applies,
// and the source operations' choice of a media file by part of its name.

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ApplicationTestSupport.h"
#include "application/PresentationMode.h"
#include "application/ProjectionMappingMode.h"
#include "application/SourceSelectionMode.h"
#include "application/TextureMappingMode.h"
#include "gui/CircleJoint.h"
#include "gui/Gui.h"
#include "sources/BaseSource.h"
#include "sources/SourceType.h"
#include "sources/VideoSource.h"
#include "surfaces/BaseSurface.h"
#include "surfaces/GridWarpSurface.h"
#include "surfaces/SurfaceManager.h"
#include "surfaces/SurfaceType.h"

namespace {

using ofx::velmora::Application;
using ofx::velmora::BaseSurface;
using ofx::velmora::GridWarpSurface;
using ofx::velmora::Gui;
using ofx::velmora::PresentationMode;
using ofx::velmora::ProjectionMappingMode;
using ofx::velmora::SourceSelectionMode;
using ofx::velmora::SourceType;
using ofx::velmora::SurfaceManager;
using ofx::velmora::SurfaceType;
using ofx::velmora::TextureMappingMode;
using ofx::velmora::Vec2;
using ofx::velmora::Vec3;
using velmora_test::quietly;
using ofx::velmora::VideoSource;

/// Everything an editing operation may change, as text.
std::string describe(SurfaceManager& surfaces) { return velmora_test::describeActivePreset(surfaces); }

/// What an action printed on standard output and standard error.
struct Output {
    // Application notices go to standard output, in lines that begin with "[notice ]", and errors
    // go to standard error. Two empty strings therefore mean that an operation logged neither.
    std::string out;
    std::string err;
};

/// An application set up in a real window and switched to projection mapping
/// mode, over local images "alpha.png" and "beta.png" (and, for the video
/// tests, the clip "clip.mp4").
class Editing : public velmora_test::ApplicationInWindow {
protected:
    // The media files are written before the base SetUp and setUpApplication run, so they are on
    // disk by the time the application looks for media. Their names matter: the tests search for
    // parts of them, and imagePath counts on alpha.png at index 0 and beta.png at index 1.
    void SetUp() override {
        ASSERT_TRUE(data.ok());
        const std::string images = data.subfolder("sources/images");
        for (const char* name : {"alpha.png", "beta.png"}) {
            // An empty result from writePng means that the picture was not written, and the ASSERT
            // then leaves SetUp at once. One opaque colour is enough, because these tests compare
            // source paths and not pixels.
            ASSERT_FALSE(velmora_test::writePng(images, name, 8, 4, [](int, int) {
                             return velmora_test::Rgba{40, 160, 220, 255};
                         }).empty());
        }
        if (withVideo()) {
            std::string error;
            ASSERT_FALSE(velmora_test::writeLocalClip(data, "clip.mp4", velmora_test::ClipFormat::H264Mp4, error)
                             .empty())
                << error;
        }
        // The media server's construction logs the folders it cannot list.
        quietly([&] { velmora_test::ApplicationInWindow::SetUp(); });
        // A failed ASSERT in the base SetUp returns from that function only. Without this check
        // the setup would carry on with an application that may not have been made.
        if (HasFatalFailure()) return;
        setUpApplication();
        quietly([&] { app->setProjectionMode(); });
        // Fetched once here, after the setup, because the helpers below and the tests use the
        // manager directly whenever they must change something without leaving an undo step.
        surfaces = app->getSurfaceManager();
    }

    // SetUp asks this through the virtual call. That reaches a derived fixture's answer because
    // GoogleTest calls SetUp after the constructors have finished.
    virtual bool withVideo() const { return false; }

    /// Runs `action` and returns what it printed; an exception still ends
    /// the capture before it passes on.
    Output capture(const std::function<void()>& action) {
        // GoogleTest allows one capture of a stream at a time, so `action` must not start a
        // capture of its own.
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        Output output;
        try {
            action();
        } catch (...) {
            // Both captures are closed and their text is dropped before the exception moves on. If
            // they stayed open, the next capture would abort the test program and later output
            // would stay hidden.
            testing::internal::GetCapturedStdout();
            testing::internal::GetCapturedStderr();
            throw;
        }
        output.out = testing::internal::GetCapturedStdout();
        output.err = testing::internal::GetCapturedStderr();
        return output;
    }

    /// Adds a surface through the application (so it is selected) and returns it.
    BaseSurface* add(SurfaceType type) {
        // A new surface goes on top of the stack, which is the last index, so size() - 1 finds it.
        // The add goes through the application and leaves an AddSurfaceCmd step, which many tests
        // expect to find again as the newest one at their end.
        quietly([&] { app->createSurface(type); });
        return surfaces->getSurface(surfaces->size() - 1);
    }
    // Corners run from (x, y) along the row, then down and back: addQuad(100, 100, 200, 200) gives
    // (100, 100), (300, 100), (300, 300) and (100, 300). They are set on the surface itself, so
    // the add remains the only undo step, and later checks can rely on vertex 0 being (x, y).
    BaseSurface* addQuad(float x, float y, float width, float height) {
        BaseSurface* quad = add(SurfaceType::Quad);
        quad->setVertices({Vec3(x, y, 0.0f), Vec3(x + width, y, 0.0f), Vec3(x + width, y + height, 0.0f),
                           Vec3(x, y + height, 0.0f)});
        return quad;
    }
    // Selects through the surface manager and not through the application, so no command is
    // executed. Rows can therefore prepare their selection without hiding the undo step that a
    // test looks for.
    void select(BaseSurface* surface) {
        quietly([&] { surfaces->selectSurface(surface); });
    }

    /// Runs each row's operation and checks that it logged nothing and changed
    /// nothing; the caller then checks that no undo step was added.
    struct SilentRow {
        const char* name;
        // May be null when a row needs no preparation. Whatever it changes stays in place for the
        // rows after it.
        std::function<void()> prepare;
        std::function<void()> operation;
    };
    // The description is taken after `prepare`, so only the operation itself can make it differ.
    // Undo is not tried per row, since a successful undo would take away the surfaces that later
    // rows need; one undoneCommand() after the call shows whether the newest step is still the one
    // from before.
    void expectSilent(const std::vector<SilentRow>& rows) {
        for (const SilentRow& row : rows) {
            SCOPED_TRACE(row.name);
            if (row.prepare) row.prepare();
            const std::string before = describe(*surfaces);
            const Output output = capture(row.operation);
            EXPECT_EQ(output.out, "");
            EXPECT_EQ(output.err, "");
            EXPECT_EQ(describe(*surfaces), before);
        }
    }

    // The index is not checked against the list, so it must be 0 or 1 with the two pictures that
    // SetUp writes.
    std::string imagePath(int i) { return app->getMediaServer()->getImagePaths()[static_cast<std::size_t>(i)]; }

    // Null until SetUp has run to its end. The manager belongs to the application, so this pointer
    // must not be used once `app` is gone.
    SurfaceManager* surfaces = nullptr;
};

// --- Guards --------------------------------------------------------------------------------

using ApplicationEditingGuards = Editing;

// One surface exists but is not selected, so an operation has something it could wrongly act on.
// The deselect made through the application is the newest undo step.
TEST_F(ApplicationEditingGuards, WithNothingSelectedTheSelectionOperationsDoNothing) {
    add(SurfaceType::Quad);
    quietly([&] { app->deselect(); });
    Application& a = *app;
    // With one surface the only valid index is 0, so -1 and 1 lie just outside on either side.
    // "zzz" is in neither picture's name; a text that did match would select a surface instead, as
    // the commands test below shows. No clip is written for this fixture, so even an empty text
    // finds no video.
    expectSilent({
        {"duplicateSurface", nullptr, [&] { a.duplicateSurface(); }},
        {"setFullscreenSurface", nullptr, [&] { a.setFullscreenSurface(); }},
        {"togglePerspective", nullptr, [&] { a.togglePerspective(); }},
        {"moveLayerUp", nullptr, [&] { a.moveLayerUp(); }},
        {"moveLayerDown", nullptr, [&] { a.moveLayerDown(); }},
        {"scaleUp", nullptr, [&] { a.scaleUp(); }},
        {"scaleDown", nullptr, [&] { a.scaleDown(); }},
        {"addGridRow", nullptr, [&] { a.addGridRow(); }},
        {"addGridColumn", nullptr, [&] { a.addGridColumn(); }},
        {"removeGridRow", nullptr, [&] { a.removeGridRow(); }},
        {"removeGridColumn", nullptr, [&] { a.removeGridColumn(); }},
        {"deselect", nullptr, [&] { a.deselect(); }},
        {"selectNextVertex", nullptr, [&] { a.selectNextVertex(); }},
        {"selectPrevVertex", nullptr, [&] { a.selectPrevVertex(); }},
        {"selectNextTexCoord", nullptr, [&] { a.selectNextTexCoord(); }},
        {"selectPrevTexCoord", nullptr, [&] { a.selectPrevTexCoord(); }},
        {"togglePause", nullptr, [&] { a.togglePause(); }},
        {"eraseSurface(-1)", nullptr, [&] { a.eraseSurface(-1); }},
        {"eraseSurface past the end", nullptr, [&] { a.eraseSurface(1); }},
        {"setImageSource with a text no file name holds", nullptr, [&] { a.setImageSource("zzz"); }},
        {"setVideoSource with no videos on offer", nullptr, [&] { a.setVideoSource("", true); }},
    });
    // The step from the deselect above is still on top. Had any row executed a command, that
    // command's name would come back here instead.
    EXPECT_EQ(undoneCommand(), "DeselectSurfaceCmd");
}

// The four surfaces take the indices 0 to 3 in the order they are added, which makes the quad the
// bottom layer and the grid the top one.
TEST_F(ApplicationEditingGuards, OperationsForAnotherKindOrLayerDoNothing) {
    // Bottom to top: quad, triangle, circle, grid warp.
    BaseSurface* quad = add(SurfaceType::Quad);
    BaseSurface* triangle = add(SurfaceType::Triangle);
    BaseSurface* circle = add(SurfaceType::Circle);
    // The cast is valid because the surface was just created with the GridWarp type. It is needed
    // for the grid's own row and column setters.
    auto* grid = static_cast<GridWarpSurface*>(add(SurfaceType::GridWarp));
    Application& a = *app;
    // Returns a closure that holds `s` by value, because the parameter is gone by the time
    // expectSilent runs the row.
    auto selecting = [&](BaseSurface* s) { return [this, s] { select(s); }; };
    // Shrinks the grid directly on the surface, with no command, so the refusal at one row or one
    // column can be tested without adding undo steps. The grid stays at that size for the rows
    // that follow.
    auto oneByOneGrid = [&] {
        select(grid);
        quietly([&] {
            grid->setGridCols(1);
            grid->setGridRows(1);
        });
    };
    // The moveLayer rows select the surface that already lies at the end in question.
    // selectSurface(2) names the circle, which its row has just selected. The last two rows swap
    // the mode with setState, which stores it without logging or leaving a step.
    expectSilent({
        {"togglePerspective on a triangle", selecting(triangle), [&] { a.togglePerspective(); }},
        {"togglePerspective on a circle", selecting(circle), [&] { a.togglePerspective(); }},
        {"togglePerspective on a grid", selecting(grid), [&] { a.togglePerspective(); }},
        {"addGridRow on a quad", selecting(quad), [&] { a.addGridRow(); }},
        {"addGridColumn on a quad", selecting(quad), [&] { a.addGridColumn(); }},
        {"removeGridRow on a quad", selecting(quad), [&] { a.removeGridRow(); }},
        {"removeGridColumn on a quad", selecting(quad), [&] { a.removeGridColumn(); }},
        {"removeGridRow on a grid of one row", oneByOneGrid, [&] { a.removeGridRow(); }},
        {"removeGridColumn on a grid of one column", oneByOneGrid, [&] { a.removeGridColumn(); }},
        {"moveLayerUp on the top layer", selecting(grid), [&] { a.moveLayerUp(); }},
        {"moveLayerDown on the bottom layer", selecting(quad), [&] { a.moveLayerDown(); }},
        {"togglePause on the checkerboard", selecting(quad), [&] { a.togglePause(); }},
        {"selectSurface of the selected one", selecting(circle), [&] { a.selectSurface(2); }},
        {"moveSelection in presentation mode",
         [&] { a.setState(PresentationMode::instance()); }, [&] { a.moveSelection(Vec3(5, 5, 0)); }},
        {"moveSelection in source selection mode",
         [&] { a.setState(SourceSelectionMode::instance()); }, [&] { a.moveSelection(Vec3(5, 5, 0)); }},
    });
    // The last row left the application in source selection mode. This puts back the mode that
    // SetUp chose, again with no undo step.
    a.setState(ProjectionMappingMode::instance());
    EXPECT_EQ(undoneCommand(), "AddSurfaceCmd") << "an operation that did not apply left a step";
}

// The lone surface has index 0 and is also the last one, so both layer guards apply to it. With
// one surface or one preset, the next one is the current one, and no command is executed for that.
TEST_F(ApplicationEditingGuards, WithOneSurfaceItIsBothTopAndBottomAndTheOnlyOneToSelect) {
    add(SurfaceType::Triangle);
    Application& a = *app;
    expectSilent({
        {"moveLayerUp", nullptr, [&] { a.moveLayerUp(); }},
        {"moveLayerDown", nullptr, [&] { a.moveLayerDown(); }},
        {"selectNextSurface of the selected one", nullptr, [&] { a.selectNextSurface(); }},
        {"selectPrevSurface of the selected one", nullptr, [&] { a.selectPrevSurface(); }},
        {"setNextPreset with one preset", nullptr, [&] { a.setNextPreset(); }},
    });
    // Besides proving that no row left a step, this undo removes the triangle, so the surface
    // added next is again the only one.
    EXPECT_EQ(undoneCommand(), "AddSurfaceCmd");

    // Not selected, the one surface is selected by either direction.
    BaseSurface* only = add(SurfaceType::Triangle);
    quietly([&] { app->deselect(); });
    quietly([&] { app->selectNextSurface(); });
    EXPECT_EQ(surfaces->getSelectedSurface(), only);
    // The undo clears the selection again, which gives selectPrevSurface the same start: one
    // surface, none selected.
    EXPECT_EQ(undoneCommand(), "SelNextSurfaceCmd");
    quietly([&] { app->selectPrevSurface(); });
    EXPECT_EQ(surfaces->getSelectedSurface(), only);
    EXPECT_EQ(undoneCommand(), "SelPrevSurfaceCmd");
    EXPECT_EQ(surfaces->getSelectedSurface(), nullptr);
}

// A step is 0.2, so four steps take the scale from 1.0 to 0.2. A fifth would reach 0 and is
// refused.
TEST_F(ApplicationEditingGuards, ScaleDownStopsAboveTheSmallestStepAndScaleUpHasNoLimit) {
    BaseSurface* quad = add(SurfaceType::Quad);
    const float expected[] = {0.8f, 0.6f, 0.4f, 0.2f};
    for (float scale : expected) {
        quietly([&] { app->scaleDown(); });
        // Compared with a tolerance because 0.2 has no exact float value and the steps add up
        // rounding errors.
        EXPECT_NEAR(quad->getScale(), scale, 1e-5f);
    }
    const std::string smallest = describe(*surfaces);
    const Output fifth = capture([&] { app->scaleDown(); });
    EXPECT_EQ(fifth.out, "");
    EXPECT_EQ(describe(*surfaces), smallest);
    // Four undos match the four steps that applied and lead back to 1.0. The next undo must then
    // find the add, which it also takes back, leaving no surface.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(undoneCommand(), "ScaleSurfaceFromToCmd");
    EXPECT_NEAR(quad->getScale(), 1.0f, 1e-5f);
    EXPECT_EQ(undoneCommand(), "AddSurfaceCmd") << "the fifth scale-down left a step";

    quietly([&] { app->createSurface(SurfaceType::Quad); });
    // Index 0 because the first quad was removed by the last undo.
    BaseSurface* big = surfaces->getSurface(0);
    for (int i = 0; i < 30; ++i) quietly([&] { app->scaleUp(); });
    // 30 steps of 0.2 add 6 to the starting 1.0. The tolerance is wider than above because thirty
    // additions gather more rounding error.
    EXPECT_NEAR(big->getScale(), 7.0f, 1e-3f);
}

// Two surfaces make 2 the first index past the end, so that call tests the exact limit, while 5
// lies well beyond it.
TEST_F(ApplicationEditingGuards, SelectingByIndexThrowsForAMissingSurfaceAndExecutesNothing) {
    add(SurfaceType::Quad);
    add(SurfaceType::Quad);
    try {
        quietly([&] { app->selectSurface(2); });
        // Reached only if nothing was thrown. ADD_FAILURE records the failure without leaving the
        // test, so the checks below still run.
        ADD_FAILURE() << "no error for a surface index past the end";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Surface index out of bounds.");
    }
    try {
        quietly([&] { app->selectVertex(5, 0); });
        ADD_FAILURE() << "no error for a surface index past the end";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Surface index out of bounds.");
    }
    // The surface added last is still selected and its add is still the newest step, so both calls
    // threw before they executed anything.
    EXPECT_EQ(surfaces->getSelectedSurfaceIndex(), 1);
    EXPECT_EQ(undoneCommand(), "AddSurfaceCmd");
}

// --- What each operation executes --------------------------------------------------------

using ApplicationEditingCommands = Editing;

// The rows share one application and run in order, which works because each ends with its own
// undo. That undo must bring back the same object and not a copy: after the erase row, later rows
// go on using the pointer `b`.
TEST_F(ApplicationEditingCommands, EachOperationThatAppliesIsOneUndoStepThatRevertsIt) {
    BaseSurface* a = addQuad(100, 100, 200, 200);
    BaseSurface* b = addQuad(500, 100, 200, 200);
    Application& app_ = *app;
    struct Row {
        const char* name;
        // Optional and run first, without leaving an undo step. `effect` is checked between the
        // operation and its undo, and `command` is the name that the undo must report.
        std::function<void()> prepare;
        std::function<void()> operation;
        const char* command;
        std::function<void()> effect;
    };
    const std::vector<Row> rows = {
        {"createSurface", nullptr, [&] { app_.createSurface(SurfaceType::Hexagon); }, "AddSurfaceCmd",
         [&] { EXPECT_EQ(surfaces->getSurface(2)->getType(), SurfaceType::Hexagon); }},
        {"eraseSurface of the top surface", [&] { select(b); }, [&] { app_.eraseSurface(1); }, "RmSurfaceCmd",
         [&] {
             // An ASSERT inside a lambda leaves the lambda only, so the loop still goes on to the
             // undo for this row.
             ASSERT_EQ(surfaces->size(), 1);
             EXPECT_EQ(surfaces->getSurface(0), a);
         }},
        {"setFullscreenSurface on a quad", [&] { select(a); }, [&] { app_.setFullscreenSurface(); },
         "FullscreenSurfaceCmd",
         [&] {
             // The largest x among the corners is the right edge, which must reach the window's
             // width of 1024.
             const std::vector<Vec3> corners = a->getVertices();
             float right = 0.0f;
             for (const Vec3& v : corners) right = std::max(right, v.x);
             EXPECT_FLOAT_EQ(right, 1024.0f);
         }},
        {"selectSurface", [&] { select(a); }, [&] { app_.selectSurface(1); }, "SelSurfaceCmd",
         [&] { EXPECT_EQ(surfaces->getSelectedSurface(), b); }},
        {"deselect", [&] { select(a); }, [&] { app_.deselect(); }, "DeselectSurfaceCmd",
         [&] { EXPECT_EQ(surfaces->getSelectedSurface(), nullptr); }},
        {"moveSelection in projection mapping mode", [&] { select(a); },
         [&] { app_.moveSelection(Vec3(3, -4, 0)); }, "MvSelectionCmd",
         [&] {
             // The first corner was placed at (100, 100), so a move by (3, -4) puts it at (103,
             // 96).
             EXPECT_FLOAT_EQ(a->getVertices()[0].x, 103.0f);
             EXPECT_FLOAT_EQ(a->getVertices()[0].y, 96.0f);
         }},
        {"setNextSource with a surface selected", [&] { select(a); }, [&] { app_.setNextSource(); },
         "SetNextSourceCmd", [&] { EXPECT_EQ(a->getSource()->getPath(), imagePath(0)); }},
        {"setNextSource with nothing selected selects instead",
         [&] { quietly([&] { surfaces->deselectSurface(); }); }, [&] { app_.setNextSource(); },
         "SelNextSurfaceCmd",
         [&] {
             // With nothing selected the operation picks a surface, starting with the bottom one,
             // and stops there. The source stays None; a second call would be needed to set it.
             // The image row below expects the same.
             EXPECT_EQ(surfaces->getSelectedSurface(), a);
             EXPECT_EQ(a->getSource()->getType(), SourceType::None);
         }},
        {"setImageSource with a text only the second name holds", [&] { select(b); },
         [&] { app_.setImageSource("eta"); }, "SetSourceCmd",
         [&] { EXPECT_EQ(b->getSource()->getPath(), imagePath(1)); }},
        {"setImageSource with an empty text takes the first image", [&] { select(b); },
         [&] { app_.setImageSource(""); }, "SetSourceCmd",
         [&] { EXPECT_EQ(b->getSource()->getPath(), imagePath(0)); }},
        {"setImageSource with nothing selected selects instead",
         [&] { quietly([&] { surfaces->deselectSurface(); }); }, [&] { app_.setImageSource("beta"); },
         "SelNextSurfaceCmd",
         [&] {
             EXPECT_EQ(surfaces->getSelectedSurface(), a);
             EXPECT_EQ(a->getSource()->getType(), SourceType::None);
         }},
        {"setFboSource with nothing selected selects instead",
         [&] { quietly([&] { surfaces->deselectSurface(); }); }, [&] { app_.setFboSource("gen"); },
         "SelNextSurfaceCmd", [&] { EXPECT_EQ(surfaces->getSelectedSurface(), a); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.prepare) row.prepare();
        // Taken after `prepare`, so the undo has to bring back the prepared state, not the state
        // before the row.
        const std::string before = describe(*surfaces);
        quietly(row.operation);
        row.effect();
        EXPECT_EQ(undoneCommand(), row.command);
        EXPECT_EQ(describe(*surfaces), before);
    }
    // Each row took back one step, so the newest one left must be the add of `b`. A row that
    // executed two commands would have left its first one here.
    EXPECT_EQ(undoneCommand(), "AddSurfaceCmd") << "an operation left more than one step";
}

// The quad was added last and is already selected, yet selecting one of its vertices still
// executes a surface selection first. selectSurface, in contrast, does nothing for the surface
// that is already selected.
TEST_F(ApplicationEditingCommands, SelectVertexIsTwoStepsEvenForTheSelectedSurface) {
    add(SurfaceType::Triangle);
    BaseSurface* quad = add(SurfaceType::Quad);
    quietly([&] { app->selectVertex(1, 2); });
    EXPECT_EQ(surfaces->getSelectedSurface(), quad);
    EXPECT_EQ(surfaces->getSelectedVertexIndex(), 2);

    EXPECT_EQ(undoneCommand(), "SelVertexCmd");
    // -1 means that no vertex is selected. Undoing the surface step afterwards leaves the quad
    // selected, because it was selected before the call.
    EXPECT_EQ(surfaces->getSelectedVertexIndex(), -1);
    EXPECT_EQ(undoneCommand(), "SelSurfaceCmd");
    EXPECT_EQ(surfaces->getSelectedSurface(), quad);
    EXPECT_EQ(undoneCommand(), "AddSurfaceCmd");
}

TEST_F(ApplicationEditingCommands, NextPresetWrapsFromTheLastToTheFirst) {
    add(SurfaceType::Quad);
    // Done on the manager directly, so that preparing the second preset adds no undo step. The
    // clone becomes the active preset, at index 1.
    quietly([&] {
        surfaces->deselectSurface();
        surfaces->cloneActivePreset();
    });
    ASSERT_EQ(surfaces->getNumPresets(), 2u);
    ASSERT_EQ(surfaces->getActivePresetIndex(), 1);

    // From index 1 of two presets the next one wraps to 0, and the second call moves on to 1. The
    // undos then walk the same path backwards, first to 0 and then to 1.
    quietly([&] { app->setNextPreset(); });
    EXPECT_EQ(surfaces->getActivePresetIndex(), 0);
    quietly([&] { app->setNextPreset(); });
    EXPECT_EQ(surfaces->getActivePresetIndex(), 1);
    EXPECT_EQ(undoneCommand(), "SetPresetCmd");
    EXPECT_EQ(surfaces->getActivePresetIndex(), 0);
    EXPECT_EQ(undoneCommand(), "SetPresetCmd");
    EXPECT_EQ(surfaces->getActivePresetIndex(), 1);

    // No range test of its own: the surface manager refuses the index.
    try {
        quietly([&] { app->setPreset(5); });
        ADD_FAILURE() << "no error for a preset index past the end";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "ofxVelmora: Preset index out of bounds.");
    }
    EXPECT_EQ(surfaces->getActivePresetIndex(), 1);
}

// Moves are checked on the editor's joints when one coordinate is selected, and on the quad's own
// texture coordinates when all of them move.
TEST_F(ApplicationEditingCommands, TextureCoordinatesMoveOnlyInTextureMappingMode) {
    BaseSurface* quad = addQuad(100, 100, 200, 200);
    quietly([&] { app->setTextureMode(); });
    ASSERT_EQ(app->getState(), TextureMappingMode::instance());
    auto* editor = Gui::instance()->getTextureEditorWidget();
    const std::vector<Vec2> before = quad->getTexCoords();
    const std::string composition = describe(*surfaces);

    // No coordinate selected: the arrows' operation does nothing here.
    ASSERT_EQ(editor->getSelectedTexCoord(), -1);
    const Output idle = capture([&] { app->moveSelection(Vec3(10, 0, 0)); });
    EXPECT_EQ(idle.out, "");
    EXPECT_EQ(describe(*surfaces), composition);

    quietly([&] { app->selectNextTexCoord(); });
    ASSERT_EQ(editor->getSelectedTexCoord(), 0);
    // A copy of the position, kept so that the move and its undo can be compared with where the
    // joint began.
    const Vec2 joint = (*editor->getJoints())[0]->position;
    // Only x and y count in this mode. The z of 99 is there to show that it has no effect.
    quietly([&] { app->moveSelection(Vec3(10, 0, 99)); });
    EXPECT_FLOAT_EQ((*editor->getJoints())[0]->position.x, joint.x + 10.0f);
    EXPECT_FLOAT_EQ((*editor->getJoints())[0]->position.y, joint.y);
    EXPECT_EQ(undoneCommand(), "MvTexCoordCmd");
    EXPECT_FLOAT_EQ((*editor->getJoints())[0]->position.x, joint.x);
    EXPECT_EQ(undoneCommand(), "SelNextTexCoordCmd");
    EXPECT_EQ(editor->getSelectedTexCoord(), -1);

    // A negative index moves all of them at once, as one step.
    quietly([&] { app->moveTexCoord(-1, Vec2(8, 4)); });
    const std::vector<Vec2> moved = quad->getTexCoords();
    ASSERT_EQ(moved.size(), before.size());
    // The offset given is (8, 4), but the stored coordinates change on their own scale. The test
    // therefore asks only that both differences are positive and that the other coordinates moved
    // by the same amount as the first.
    const float dx = moved[0].x - before[0].x;
    const float dy = moved[0].y - before[0].y;
    EXPECT_GT(dx, 0.0f);
    EXPECT_GT(dy, 0.0f);
    for (std::size_t i = 1; i < moved.size(); ++i) {
        EXPECT_NEAR(moved[i].x - before[i].x, dx, 1e-5f);
        EXPECT_NEAR(moved[i].y - before[i].y, dy, 1e-5f);
    }
    EXPECT_EQ(undoneCommand(), "MvAllTexCoordsCmd");
    EXPECT_EQ(describe(*surfaces), composition);
    // The mode switch is the next step in the history, so the move without a selected coordinate
    // left nothing behind.
    EXPECT_EQ(undoneCommand(), "SetApplicationModeCmd");
}

// --- Videos ----------------------------------------------------------------------------------

class ApplicationEditingVideo : public Editing {
protected:
    // Makes the base SetUp write clip.mp4 before the application starts, so one video is on offer.
    bool withVideo() const override { return true; }
};

TEST_F(ApplicationEditingVideo, VideoSourceKeepsItsLoopFlagAndOnlyAVideoPauses) {
    BaseSurface* quad = add(SurfaceType::Quad);
    ASSERT_EQ(app->getMediaServer()->getVideoPaths().size(), 1u);

    // "lip" is part of "clip.mp4". The loop argument is false so that the check below can see it
    // arrive at the source.
    quietly([&] { app->setVideoSource("lip", false); });
    ASSERT_EQ(quad->getSource()->getType(), SourceType::Video);
    EXPECT_EQ(quad->getSource()->getPath(), app->getMediaServer()->getVideoPaths()[0]);
    auto* video = dynamic_cast<VideoSource*>(quad->getSource());
    ASSERT_NE(video, nullptr);
    EXPECT_FALSE(video->getLoop());

    quietly([&] { app->togglePause(); });
    EXPECT_EQ(undoneCommand(), "ToggleAnimatedSourceCmd");

    // Leaving the video for an image, and coming back by undo.
    quietly([&] { app->setImageSource("alpha"); });
    EXPECT_EQ(quad->getSource()->getPath(), imagePath(0));
    const Output pausedOnImage = capture([&] { app->togglePause(); });
    EXPECT_EQ(pausedOnImage.out, "") << "togglePause acted on an image";
    // The newest step is the change to the image, which proves that togglePause added none while
    // the image was shown. Undoing it brings the video back, and the next undo returns the quad to
    // having no source.
    EXPECT_EQ(undoneCommand(), "SetSourceCmd");
    EXPECT_EQ(quad->getSource()->getType(), SourceType::Video);
    EXPECT_EQ(undoneCommand(), "SetVideoSourceCmd");
    EXPECT_EQ(quad->getSource()->getType(), SourceType::None);
    EXPECT_EQ(undoneCommand(), "AddSurfaceCmd");
}

} // namespace
