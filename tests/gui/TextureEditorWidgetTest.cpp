// The texture editor: joints placed over the texture in texture pixels, their
// selection, moving them and writing them back into the surface, the
// rectangle kept by four joints, the grid warp's four corners, and drawing.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CaptureOutput.h"
#include "GlTestWindow.h"
#include "MouseEvents.h"
#include "PointMatchers.h"
#include "WindowPixelsTest.h"
#include "ofGL.h"
#include "ofGraphics.h"
#include "ofMouseEventArgs.h"
#include "ofTexture.h"

#include "geometry/Vec2.h"
#include "gui/CircleJoint.h"
#include "gui/TextureEditorWidget.h"
#include "sources/BaseSource.h"
#include "surfaces/BaseSurface.h"
#include "surfaces/CircleSurface.h"
#include "surfaces/GridWarpSurface.h"
#include "surfaces/HexagonSurface.h"
#include "surfaces/QuadSurface.h"
#include "surfaces/TriangleSurface.h"

namespace {

using ofx::velmora::BaseSource;
using ofx::velmora::BaseSurface;
using ofx::velmora::CircleJoint;
using ofx::velmora::CircleSurface;
using ofx::velmora::GridWarpSurface;
using ofx::velmora::HexagonSurface;
using ofx::velmora::QuadSurface;
using ofx::velmora::TextureEditorWidget;
using ofx::velmora::TriangleSurface;
using ofx::velmora::Vec2;
using velmora_test::captureStderr;
using velmora_test::captureStdout;
using velmora_test::mouseEvent;
using velmora_test::near;

// With these sides one texture pixel is 0.005 of a texture coordinate across and 0.01 down, so a
// move by (20, 10) pixels is one by (0.1, 0.1). The sides differ, so a mix-up of width and height
// shows in the results.
constexpr float textureWidth = 200.0f;
constexpr float textureHeight = 100.0f;

// Copies the positions in the order of the editor's joint list. A list taken before a move
// therefore keeps the old places and can be compared with one taken afterwards.
std::vector<Vec2> jointPositions(TextureEditorWidget& editor) {
    std::vector<Vec2> positions;
    for (CircleJoint* joint : *editor.getJoints()) positions.push_back(joint->position);
    return positions;
}

/// Surfaces need the window. Each test gets a 200 x 100 texture and a source
/// over it that its surfaces show, so texture pixels are easy to read.
class TextureEditor : public velmora_test::GlWindowTest {
protected:
    void SetUp() override {
        GlWindowTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone. Without this check
        // the code would go on to allocate a texture although the window may not be there.
        if (HasFatalFailure()) return;
        texture.allocate(static_cast<int>(textureWidth), static_cast<int>(textureHeight), GL_RGBA);
        ASSERT_TRUE(texture.isAllocated());
        source = std::make_unique<BaseSource>(&texture);
    }

    /// `surface` showing the test texture.
    template <typename Surface>
    std::unique_ptr<Surface> showing(std::unique_ptr<Surface> surface) {
        // The surface gets a plain pointer and the fixture keeps owning the source, so one source
        // can serve several surfaces in a test.
        surface->setSource(source.get());
        return surface;
    }

    /// A quad showing the test texture, with texture coordinates that do not
    /// form a rectangle (texture pixels (20, 10), (180, 20), (160, 90), (40, 80)).
    std::unique_ptr<QuadSurface> skewedQuad() {
        auto quad = showing(std::make_unique<QuadSurface>());
        // The corners run clockwise from the top-left: 0 top-left, 1 top-right, 2 bottom-right, 3
        // bottom-left. The tests below rely on this order when they name a corner by its index.
        quad->setTexCoords({Vec2(0.1f, 0.1f), Vec2(0.9f, 0.2f), Vec2(0.8f, 0.9f), Vec2(0.2f, 0.8f)});
        return quad;
    }

    /// A 3-column, 2-row grid warp showing the test texture.
    std::unique_ptr<GridWarpSurface> grid3x2() {
        auto grid = showing(std::make_unique<GridWarpSurface>());
        // Columns and rows count cells, not points: 3 by 2 cells have 4 by 3 = 12 texture
        // coordinates. They are stored row by row, so the one at (row, column) has index row * 4 +
        // column.
        grid->setGridCols(3);
        grid->setGridRows(2);
        return grid;
    }

    // Declared before the source, which holds its address, so that the source is destroyed first.
    // Surfaces and editors are locals of the test bodies and are gone before either of them.
    ofTexture texture;
    std::unique_ptr<BaseSource> source;
};

TEST_F(TextureEditor, JointsSitOnTheTexCoordsInTexturePixels) {
    struct Row {
        const char* name;
        std::function<std::unique_ptr<BaseSurface>()> make;
    };
    const Row rows[] = {
        {"triangle", [] { return std::unique_ptr<BaseSurface>(new TriangleSurface()); }},
        {"quad", [] { return std::unique_ptr<BaseSurface>(new QuadSurface()); }},
        {"hexagon", [] { return std::unique_ptr<BaseSurface>(new HexagonSurface()); }},
        {"circle", [] { return std::unique_ptr<BaseSurface>(new CircleSurface()); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<BaseSurface> surface = row.make();
        surface->setSource(source.get());
        // Declared after the surface so that it is destroyed before it: the editor is handed a
        // plain pointer and does not keep the surface alive.
        TextureEditorWidget editor;
        editor.setSurface(surface.get());

        const std::vector<Vec2> texCoords = surface->getTexCoords();
        const std::vector<Vec2> joints = jointPositions(editor);
        // This has to be fatal, because the loop below uses one index for both lists and would
        // read past the end of the shorter one.
        ASSERT_EQ(joints.size(), texCoords.size());
        for (std::size_t i = 0; i < joints.size(); ++i) {
            EXPECT_TRUE(near(joints[i], texCoords[i] * Vec2(textureWidth, textureHeight))) << "joint " << i;
        }
        // Placing the joints selects none of them; -1 stands for no selection.
        EXPECT_EQ(editor.getSelectedTexCoord(), -1);
    }
}

TEST_F(TextureEditor, GridWarpGetsOneJointPerCornerOfItsTextureArea) {
    auto grid = grid3x2();
    const std::vector<Vec2> texCoords = grid->getTexCoords();
    ASSERT_EQ(texCoords.size(), 12u);
    TextureEditorWidget editor;
    editor.setSurface(grid.get());

    const std::vector<Vec2> joints = jointPositions(editor);
    ASSERT_EQ(joints.size(), 4u);
    const Vec2 size(textureWidth, textureHeight);
    // The joints go clockwise round the area while the coordinates go row by row, four to a row.
    // Top-right is 0 * 4 + 3 = 3, bottom-right 2 * 4 + 3 = 11 and bottom-left 2 * 4 + 0 = 8.
    EXPECT_TRUE(near(joints[0], texCoords[0] * size)) << "top-left";
    EXPECT_TRUE(near(joints[1], texCoords[3] * size)) << "top-right";
    EXPECT_TRUE(near(joints[2], texCoords[11] * size)) << "bottom-right";
    EXPECT_TRUE(near(joints[3], texCoords[8] * size)) << "bottom-left";
}

TEST_F(TextureEditor, JointsWaitUntilTheTextureIsAllocated) {
    ofTexture notYet;
    // The source is built on a texture that has no size yet. Without a size there is no factor to
    // turn texture coordinates into pixels, so the editor has to leave its joints out and try
    // again in update().
    BaseSource pending(&notYet);
    QuadSurface quad;
    quad.setSource(&pending);
    TextureEditorWidget editor;
    editor.setSurface(&quad);
    EXPECT_TRUE(editor.getJoints()->empty());
    editor.update();
    EXPECT_TRUE(editor.getJoints()->empty()) << "still nothing to place the joints on";

    notYet.allocate(64, 32, GL_RGBA);
    editor.update();
    const std::vector<Vec2> joints = jointPositions(editor);
    ASSERT_EQ(joints.size(), 4u) << "the first update after the allocation creates them";
    // The quad's third coordinate is (1, 1) by default, so its joint lands on the far corner of
    // the 64 x 32 texture. This shows that the size is read after the allocation.
    EXPECT_TRUE(near(joints[2], Vec2(64.0f, 32.0f)));
    editor.clear();
}

TEST_F(TextureEditor, SettingNoSurfaceDeletesTheOldJointsAndClearDoesToo) {
    auto quad = showing(std::make_unique<QuadSurface>());
    TextureEditorWidget editor;
    editor.setSurface(quad.get());
    // A joint is selected before the surface is taken away, so that the update below would have
    // something to write if the old selection or surface were still in use.
    editor.selectTexCoord(0);
    editor.setSurface(nullptr);
    EXPECT_TRUE(editor.getJoints()->empty()) << "joints of the old surface would stay pressable";
    // The quad's joint 0 stood exactly at (0, 0), so a joint left behind would be hit here.
    EXPECT_EQ(editor.hitTestJoints(Vec2(0.0f, 0.0f)), nullptr);
    editor.update();
    EXPECT_TRUE(near(quad->getTexCoords()[0], Vec2(0.0f, 0.0f))) << "without a surface nothing is written";
    // The same surface can be set again and gets new joints, which also gives clear() something to
    // remove.
    editor.setSurface(quad.get());
    ASSERT_EQ(editor.getJoints()->size(), 4u);
    editor.clear();
    EXPECT_TRUE(editor.getJoints()->empty());
}

TEST_F(TextureEditor, SelectingACornerOfASkewedQuadSquaresItUpInTheNextUpdate) {
    auto quad = skewedQuad();
    TextureEditorWidget editor;
    editor.setSurface(quad.get());
    // Selecting is enough: nothing is moved here, yet the next update takes the selected corner as
    // the fixed one and fits the other three to it.
    editor.selectTexCoord(0);
    editor.update();

    // Top-left stays; top-right takes its y, bottom-left its x, bottom-right
    // the top-right's x and the bottom-left's y.
    const std::vector<Vec2> joints = jointPositions(editor);
    EXPECT_TRUE(near(joints[0], Vec2(20.0f, 10.0f)));
    EXPECT_TRUE(near(joints[1], Vec2(180.0f, 10.0f)));
    EXPECT_TRUE(near(joints[2], Vec2(180.0f, 80.0f)));
    EXPECT_TRUE(near(joints[3], Vec2(20.0f, 80.0f)));
    // The squared-up joints are also written back to the surface, divided by the texture size:
    // joint 1 at (180, 10) becomes (0.9, 0.1).
    const std::vector<Vec2> texCoords = quad->getTexCoords();
    EXPECT_TRUE(near(texCoords[1], Vec2(0.9f, 0.1f)));
    EXPECT_TRUE(near(texCoords[2], Vec2(0.9f, 0.8f)));
    EXPECT_TRUE(near(texCoords[3], Vec2(0.1f, 0.8f)));
}

TEST_F(TextureEditor, RectangleFollowsWhicheverCornerMoved) {
    // Corners before: (20, 10), (180, 20), (160, 90), (40, 80).
    struct Row {
        const char* name;
        int moved;
        std::vector<Vec2> expected;
    };
    // The moved corner stays, each neighbour takes one value from it, and the opposite corner
    // takes both of its values from the neighbours. With top-right (180, 20) moved, top-left
    // becomes (20, 20), bottom-right (180, 90) and bottom-left (20, 90). An index outside 0 to 3
    // changes nothing.
    const Row rows[] = {
        {"top-left", 0, {Vec2(20, 10), Vec2(180, 10), Vec2(180, 80), Vec2(20, 80)}},
        {"top-right", 1, {Vec2(20, 20), Vec2(180, 20), Vec2(180, 90), Vec2(20, 90)}},
        {"bottom-right", 2, {Vec2(40, 20), Vec2(160, 20), Vec2(160, 90), Vec2(40, 90)}},
        {"bottom-left", 3, {Vec2(40, 10), Vec2(160, 10), Vec2(160, 80), Vec2(40, 80)}},
        {"no such corner", 4, {Vec2(20, 10), Vec2(180, 20), Vec2(160, 90), Vec2(40, 80)}},
        {"negative", -1, {Vec2(20, 10), Vec2(180, 20), Vec2(160, 90), Vec2(40, 80)}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto quad = skewedQuad();
        TextureEditorWidget editor;
        editor.setSurface(quad.get());
        editor.constrainJointsToQuad(row.moved);
        const std::vector<Vec2> joints = jointPositions(editor);
        // The tolerance is in texture pixels. The joints come from float products such as 0.9 *
        // 200, which need not be exact.
        for (int i = 0; i < 4; ++i) EXPECT_TRUE(near(joints[i], row.expected[i], 1e-3f)) << "joint " << i;
    }
}

TEST_F(TextureEditor, JointsOfOtherCountsAreNeverSquaredUp) {
    struct Row {
        const char* name;
        std::function<std::unique_ptr<BaseSurface>()> make;
    };
    const Row rows[] = {
        {"triangle", [] { return std::unique_ptr<BaseSurface>(new TriangleSurface()); }},
        {"hexagon", [] { return std::unique_ptr<BaseSurface>(new HexagonSurface()); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<BaseSurface> surface = row.make();
        surface->setSource(source.get());
        TextureEditorWidget editor;
        editor.setSurface(surface.get());
        const std::vector<Vec2> before = surface->getTexCoords();
        const std::vector<Vec2> jointsBefore = jointPositions(editor);

        editor.selectTexCoord(1);
        // In texture coordinates this is 10 / 200 = 0.05 to the right and 5 / 100 = 0.05 up. The
        // joint moves now, and the update below hands the change to the surface.
        editor.moveSelection(Vec2(10.0f, -5.0f));
        editor.update();

        const std::vector<Vec2> after = surface->getTexCoords();
        const std::vector<Vec2> jointsAfter = jointPositions(editor);
        ASSERT_EQ(after.size(), before.size());
        for (std::size_t i = 0; i < after.size(); ++i) {
            SCOPED_TRACE(i);
            if (i == 1) {
                EXPECT_TRUE(near(after[i], before[i] + Vec2(10.0f / textureWidth, -5.0f / textureHeight)));
            } else {
                EXPECT_TRUE(near(after[i], before[i]));
                EXPECT_TRUE(near(jointsAfter[i], jointsBefore[i]));
            }
        }
    }
}

TEST_F(TextureEditor, SelectionWalksThroughTheJoints) {
    auto hexagon = showing(std::make_unique<HexagonSurface>());
    TextureEditorWidget editor;
    editor.setSurface(hexagon.get());
    const int count = static_cast<int>(editor.getJoints()->size());
    ASSERT_EQ(count, 7);

    // From -1, plain subtraction would give -2, so the step back has to treat "nothing selected"
    // like the first joint and wrap to 6.
    editor.selectPrevTexCoord();
    EXPECT_EQ(editor.getSelectedTexCoord(), count - 1) << "previous with nothing selected is the last";
    editor.selectNextTexCoord();
    EXPECT_EQ(editor.getSelectedTexCoord(), 0) << "next after the last is the first";
    editor.selectPrevTexCoord();
    EXPECT_EQ(editor.getSelectedTexCoord(), count - 1) << "previous before the first is the last";
    editor.selectTexCoord(3);
    editor.selectNextTexCoord();
    EXPECT_EQ(editor.getSelectedTexCoord(), 4);

    // With seven joints the valid indices are 0 to 6, so the count itself is the first bad one. It
    // is reported on stderr, whereas -1 below is a valid way to deselect.
    const std::string error = captureStderr([&] { editor.selectTexCoord(count); });
    EXPECT_EQ(error, "[ error ] TextureEditorWidget::selectTexCoord: Attempt to select non existent tex coord\n");
    EXPECT_EQ(editor.getSelectedTexCoord(), 4) << "a bad index keeps the selection";

    editor.selectTexCoord(-1);
    EXPECT_EQ(editor.getSelectedTexCoord(), -1);
    // The selection is kept twice, as the editor's index and as a flag in each joint. Deselecting
    // has to reset both, or a joint would still count as selected.
    int selected = 0;
    for (CircleJoint* joint : *editor.getJoints()) selected += joint->isSelected() ? 1 : 0;
    EXPECT_EQ(selected, 0);

    editor.selectNextTexCoord();
    EXPECT_EQ(editor.getSelectedTexCoord(), 0) << "next with nothing selected is the first";

    TextureEditorWidget empty;
    empty.selectNextTexCoord();
    empty.selectPrevTexCoord();
    EXPECT_EQ(captureStderr([&] { empty.selectTexCoord(0); }), "") << "without joints there is nothing to report";
    EXPECT_EQ(empty.getSelectedTexCoord(), -1);
}

TEST_F(TextureEditor, MoveSelectionMovesOneJointLaterOrEveryTexCoordAtOnce) {
    auto quad = skewedQuad();
    TextureEditorWidget editor;
    editor.setSurface(quad.get());
    const std::vector<Vec2> before = quad->getTexCoords();

    // Without a selection the move goes straight to the surface, so the coordinates are read back
    // with no update in between.
    editor.moveSelection(Vec2(20.0f, 10.0f));
    std::vector<Vec2> after = quad->getTexCoords();
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(near(after[i], before[i] + Vec2(0.1f, 0.1f))) << "with nothing selected, all move at once: " << i;
    }
    EXPECT_TRUE(near(jointPositions(editor)[2], Vec2(180.0f, 100.0f)));

    // A selected bottom-right joint (at (180, 100)) moves alone; the surface
    // hears of it, squared up, in the next update.
    editor.selectTexCoord(2);
    editor.moveSelection(Vec2(-20.0f, -10.0f));
    EXPECT_TRUE(near(quad->getTexCoords()[2], after[2])) << "not before the update";
    editor.update();
    after = quad->getTexCoords();
    // The joint went from (180, 100) to (160, 90), which is (0.8, 0.9). Before the update
    // top-right was (1.0, 0.3) and bottom-left (0.3, 0.9), so squaring up changes the first one's
    // x and leaves the second where it was.
    EXPECT_TRUE(near(after[2], Vec2(0.8f, 0.9f)));
    EXPECT_TRUE(near(after[1], Vec2(0.8f, 0.3f))) << "top-right takes the moved corner's x";
    EXPECT_TRUE(near(after[3], Vec2(0.3f, 0.9f))) << "bottom-left takes its y";
}

TEST_F(TextureEditor, DraggedJointFollowsThePointerWithItsClickOffset) {
    auto triangle = showing(std::make_unique<TriangleSurface>());
    TextureEditorWidget editor;
    editor.setSurface(triangle.get());
    const std::vector<Vec2> start = jointPositions(editor);

    // Press 3 pixels right of joint 1 and drag by (15, 25).
    const Vec2 pressAt = start[1] + Vec2(3.0f, 0.0f);
    CircleJoint* hit = editor.hitTestJoints(pressAt);
    ASSERT_EQ(hit, editor.getJoints()->at(1));
    // A press 3 pixels from the centre hits but one 10 pixels away does not, so the area that can
    // be pressed is smaller than the ring that is drawn.
    EXPECT_EQ(editor.hitTestJoints(start[1] + Vec2(10.0f, 0.0f)), nullptr) << "the ring's edge is not a hit";

    ofMouseEventArgs pressed = mouseEvent(ofMouseEventArgs::Pressed, pressAt.x, pressAt.y);
    // The press comes before the drag so that the offset between pointer and joint is known. The
    // pointer ends 18 pixels right of the joint's start, and the joint only 15; without the offset
    // it would jump by the extra 3.
    editor.onMousePressed(pressed);
    hit->startDrag();
    ofMouseEventArgs dragged = mouseEvent(ofMouseEventArgs::Dragged, pressAt.x + 15.0f, pressAt.y + 25.0f);
    editor.onMouseDragged(dragged);
    editor.update();

    const std::vector<Vec2> joints = jointPositions(editor);
    EXPECT_TRUE(near(joints[1], start[1] + Vec2(15.0f, 25.0f)));
    EXPECT_TRUE(near(joints[0], start[0])) << "joints that do not drag stay";
    EXPECT_TRUE(near(triangle->getTexCoords()[1], joints[1] / Vec2(textureWidth, textureHeight)));

    editor.stopDragJoints();
    EXPECT_FALSE(hit->isDragged());
}

TEST_F(TextureEditor, DraggingTheTopRightCornerWidensTheWholeGridEvenly) {
    auto grid = grid3x2();
    TextureEditorWidget editor;
    editor.setSurface(grid.get());
    const std::vector<Vec2> before = grid->getTexCoords();

    CircleJoint* topRight = editor.getJoints()->at(1);
    const Vec2 at = topRight->position;
    ofMouseEventArgs pressed = mouseEvent(ofMouseEventArgs::Pressed, at.x, at.y);
    editor.onMousePressed(pressed);
    topRight->startDrag();
    ofMouseEventArgs dragged = mouseEvent(ofMouseEventArgs::Dragged, at.x + 10.0f, at.y);
    editor.onMouseDragged(dragged);
    editor.update();

    const std::vector<Vec2> after = grid->getTexCoords();
    ASSERT_EQ(after.size(), 12u);
    for (int row = 0; row <= 2; ++row) {
        for (int column = 0; column <= 3; ++column) {
            SCOPED_TRACE("row " + std::to_string(row) + ", column " + std::to_string(column));
            const int n = row * 4 + column;
            // The shift grows linearly from the left edge, which stays: the right corner moves by
            // 10 / 200 = 0.05, so columns 0 to 3 move by 0, 0.0167, 0.0333 and 0.05. The row plays
            // no part.
            const float share = 10.0f / textureWidth * static_cast<float>(column) / 3.0f;
            EXPECT_TRUE(near(after[n], before[n] + Vec2(share, 0.0f)));
        }
    }
    EXPECT_TRUE(near(editor.getJoints()->at(2)->position, Vec2(at.x + 10.0f, textureHeight)))
        << "the bottom-right corner follows";
}

TEST_F(TextureEditor, MovingAllTexCoordsShiftsTheWholeGrid) {
    auto grid = grid3x2();
    TextureEditorWidget editor;
    editor.setSurface(grid.get());
    const std::vector<Vec2> before = grid->getTexCoords();
    // All twelve points shift at once, inner ones included and without an update. The bottom row
    // goes from 1.0 to 1.3, so coordinates outside 0 to 1 are kept, not clamped.
    editor.moveTexCoords(Vec2(-20.0f, 30.0f));
    const std::vector<Vec2> after = grid->getTexCoords();
    for (std::size_t n = 0; n < after.size(); ++n) {
        EXPECT_TRUE(near(after[n], before[n] + Vec2(-0.1f, 0.3f))) << "coordinate " << n;
    }
}

TEST_F(TextureEditor, MoveTexCoordToSetsTheCoordinateAndItsJoint) {
    auto quad = showing(std::make_unique<QuadSurface>());
    TextureEditorWidget editor;
    editor.setSurface(quad.get());
    // Unlike the move calls, this takes texture coordinates, not pixels: (0.5, 0.25) puts the
    // joint at (100, 25). Surface and joint both change without an update.
    const std::string output = captureStdout([&] { editor.moveTexCoordTo(2, Vec2(0.5f, 0.25f)); });
    EXPECT_EQ(output, "[notice ] TextureEditorWidget::moveTexCoordTo: 2, 0.5, 0.25\n");
    EXPECT_TRUE(near(quad->getTexCoords()[2], Vec2(0.5f, 0.25f)));
    EXPECT_TRUE(near(editor.getJoints()->at(2)->position, Vec2(100.0f, 25.0f)));

    TextureEditorWidget noSurface;
    // With no surface the call returns before it writes its notice.
    EXPECT_EQ(captureStdout([&] { noSurface.moveTexCoordTo(0, Vec2(0.5f, 0.5f)); }), "");
}

TEST_F(TextureEditor, OnlyTheScaleWidgetHasAScaleOrAnArea) {
    TextureEditorWidget editor;
    EXPECT_EQ(editor.getScale(), 0.0f);
    EXPECT_FALSE(editor.inside(10.0f, 10.0f));
}

/// Whether any pixel of the row segment from (x0, y) to (x1, y) matches `wanted`.
bool anyPixel(int x0, int x1, int y, const std::function<bool(const glm::u8vec4&)>& wanted) {
    // Both ends are included, so 57 to 63 reads seven pixels. A span is searched because the exact
    // pixel of a ring's edge depends on how the circle is rasterised.
    for (int x = x0; x <= x1; ++x) {
        if (wanted(velmora_test::readPixel(x, y))) return true;
    }
    return false;
}

// The limits leave a gap between the colours, so a half-blended edge pixel may match none of them,
// and no pixel can be both white and red.
bool isWhite(const glm::u8vec4& p) { return p.r > 200 && p.g > 200 && p.b > 200; }
bool isRed(const glm::u8vec4& p) { return p.r > 200 && p.g < 60 && p.b < 60; }
bool isBlack(const glm::u8vec4& p) { return p.r < 30 && p.g < 30 && p.b < 30; }

TEST_F(TextureEditor, DrawsWhiteRingsAndARedOneForTheSelectedJoint) {
    velmora_test::useWindowPixelMatrices();

    auto quad = showing(std::make_unique<QuadSurface>());
    // Joints 0 and 1 share row 50 so that one row crosses both centres. The other two lie at y =
    // 100, far enough down that their rings do not reach that row.
    quad->setTexCoords({Vec2(0.25f, 0.5f), Vec2(0.75f, 0.5f), Vec2(0.75f, 1.0f), Vec2(0.25f, 1.0f)});
    TextureEditorWidget editor;

    // This has to come before the surface is set, while the window is still black where joint 0's
    // ring will be.
    editor.draw();
    EXPECT_FALSE(anyPixel(30, 70, 50, [](const glm::u8vec4& p) { return !isBlack(p); }))
        << "nothing is drawn without a surface";

    editor.setSurface(quad.get());
    editor.selectTexCoord(1);
    editor.draw();
    // Joint 0 at (50, 50) white, joint 1 at (150, 50) red; their centres stay
    // clear because the fill is transparent.
    EXPECT_TRUE(anyPixel(57, 63, 50, isWhite)) << "the right edge of joint 0's ring";
    EXPECT_TRUE(isBlack(velmora_test::readPixel(50, 50)));
    EXPECT_TRUE(anyPixel(157, 163, 50, isRed)) << "the right edge of joint 1's ring";
    EXPECT_FALSE(anyPixel(157, 163, 50, isWhite));
    EXPECT_TRUE(isBlack(velmora_test::readPixel(150, 50)));
    // Blending is state of the GL context, not of the editor, so left on it would affect whatever
    // is drawn next in that context.
    glDisable(GL_BLEND);
}

} // namespace
