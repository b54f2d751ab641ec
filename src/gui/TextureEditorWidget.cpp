/*
 * Shows a surface's texture coordinates as joints in texture pixels and carries joint positions
 * back into the surface, divided by the texture size. setSurface builds the joints; the mouse
 * handlers only pass events to them, and update, run once per frame, writes the result of a drag
 * or of a selected joint's move. Four joints are squared into a rectangle first, and a grid warp
 * then has its whole grid interpolated between them. The texture size is read afresh for each
 * conversion, and a missing texture stops the paths that would divide by it.
 */
#include "TextureEditorWidget.h"

#include "ofGraphics.h"
#include "ofLog.h"
#include "ofTexture.h"

#include "CircleJoint.h"
#include "sources/BaseSource.h"
#include "surfaces/BaseSurface.h"
#include "surfaces/GridWarpSurface.h"
#include "surfaces/SurfaceType.h"

namespace ofx {
namespace velmora {

namespace {

/// The grid warp surface behind `surface`, or null for every other kind.
GridWarpSurface* asGridWarp(BaseSurface* surface) {
    // The null test comes first because getType is called through the pointer. Callers can
    // therefore pass the widget's surface unchecked and read a null result as "not a grid warp".
    if (surface == nullptr || surface->getType() != SurfaceType::GridWarp) return nullptr;
    return dynamic_cast<GridWarpSurface*>(surface);
}

/// The indices of the texture coordinates that get joints on `surface`.
std::vector<int> jointTexCoordIndices(BaseSurface* surface, std::size_t texCoordCount) {
    std::vector<int> indices;
    switch (surface->getType()) {
    case SurfaceType::Triangle:
    case SurfaceType::Quad:
    case SurfaceType::Hexagon:
    case SurfaceType::Circle:
        for (std::size_t i = 0; i < texCoordCount; ++i) indices.push_back(static_cast<int>(i));
        break;
    case SurfaceType::GridWarp: {
        const GridWarpSurface* grid = asGridWarp(surface);
        if (grid == nullptr) break;
        // Grid points are numbered row by row with columns + 1 points in a row. With 3 columns and
        // 2 rows a row holds 4 points, so the corners are 0, 3, 11 and 8.
        const int columns = grid->getGridCols();
        const int rows = grid->getGridRows();
        // Corners in the order the rectangle constraint expects: top-left,
        // top-right, bottom-right, bottom-left.
        indices = {0, columns, rows * (columns + 1) + columns, rows * (columns + 1)};
        break;
    }
    // Other kinds get an empty list and so no joints, which leaves update nothing to move.
    default:
        break;
    }
    return indices;
}

} // namespace

TextureEditorWidget::TextureEditorWidget() : surface(nullptr), jointsPending(false) { clear(); }

TextureEditorWidget::~TextureEditorWidget() { clearJoints(); }

void TextureEditorWidget::setup() {}

void TextureEditorWidget::update() {
    if (surface == nullptr) return;
    // Runs again each frame until the texture is allocated; createJoints itself drops the flag
    // once it succeeds.
    if (jointsPending) createJoints();

    const Vec2 size = textureSize();
    // Guards the divisions by size below, also when the texture goes away after the joints were
    // built.
    if (size.x <= 0.0f || size.y <= 0.0f) return;

    int moved = -1;
    for (std::size_t i = 0; i < joints.size(); ++i) {
        // Selected joints count as well as dragged ones, because moveSelection shifts a joint
        // without any drag and relies on this test to reach the surface. The lowest index wins, so
        // one joint alone leads the rectangle.
        if (joints[i]->isDragged() || joints[i]->isSelected()) {
            moved = static_cast<int>(i);
            break;
        }
    }
    if (moved < 0) return;

    if (joints.size() != 4) {
        // Joint i stands for texture coordinate i here. The test keeps the write in range if the
        // surface now has fewer coordinates than when its joints were built.
        if (static_cast<std::size_t>(moved) < surface->getTexCoords().size()) {
            surface->setTexCoord(moved, joints[moved]->position / size);
        }
        return;
    }

    // Has to run before the writes, which read the positions of all four joints and not only of
    // the moved one.
    constrainJointsToQuad(moved);
    // A grid warp's joints 0 to 3 are corners, not coordinates 0 to 3. Writing them by index would
    // put the corners into the first four grid points.
    if (asGridWarp(surface) != nullptr) {
        spreadGridFromJoints();
    } else {
        // On a 640 by 480 texture a joint at (320, 120) gives the coordinate (0.5, 0.25).
        for (int i = 0; i < 4; ++i) surface->setTexCoord(i, joints[i]->position / size);
    }
}

void TextureEditorWidget::draw() {
    if (surface == nullptr) return;
    ofSetColor(255, 255, 255, 255);
    drawJoints();
}

void TextureEditorWidget::onMousePressed(ofMouseEventArgs& args) {
    for (CircleJoint* joint : joints) joint->mousePressed(args);
}

void TextureEditorWidget::onMouseReleased(ofMouseEventArgs&) {}

void TextureEditorWidget::onMouseDragged(ofMouseEventArgs& args) {
    for (CircleJoint* joint : joints) joint->mouseDragged(args);
}

bool TextureEditorWidget::inside(float, float) { return false; }

void TextureEditorWidget::setSurface(BaseSurface* newSurface) {
    if (newSurface == nullptr) {
        // Joints left from the previous surface would stay pressable.
        clear();
        return;
    }
    surface = newSurface;
    createJoints();
}

void TextureEditorWidget::clear() {
    surface = nullptr;
    jointsPending = false;
    clearJoints();
}

BaseSurface* TextureEditorWidget::getSurface() const { return surface; }

void TextureEditorWidget::forgetSurface(const BaseSurface* deleted) {
    if (deleted != nullptr && deleted == surface) clear();
}

void TextureEditorWidget::createJoints() {
    if (surface == nullptr) return;
    // The old joints go before the texture is checked, so a source without an allocated texture
    // leaves an empty list, not joints placed by an earlier size.
    clearJoints();
    const std::vector<Vec2> texCoords = surface->getTexCoords();

    const ofTexture* texture = surface->getSource()->getTexture();
    if (texture == nullptr || !texture->isAllocated()) {
        jointsPending = true;
        return;
    }
    jointsPending = false;

    const Vec2 size(texture->getWidth(), texture->getHeight());
    for (int index : jointTexCoordIndices(surface, texCoords.size())) {
        if (index < 0 || static_cast<std::size_t>(index) >= texCoords.size()) continue;
        CircleJoint* joint = new CircleJoint();
        joints.push_back(joint);
        joint->position = texCoords[index] * size;
    }
}

void TextureEditorWidget::clearJoints() {
    while (!joints.empty()) {
        delete joints.back();
        joints.pop_back();
    }
}

std::vector<CircleJoint*>* TextureEditorWidget::getJoints() { return &joints; }

CircleJoint* TextureEditorWidget::hitTestJoints(const Vec2& point) {
    for (CircleJoint* joint : joints) {
        if (joint->hitTest(point)) return joint;
    }
    return nullptr;
}

void TextureEditorWidget::unselectAllJoints() {
    for (CircleJoint* joint : joints) joint->unselect();
}

void TextureEditorWidget::stopDragJoints() {
    for (CircleJoint* joint : joints) joint->stopDrag();
}

int TextureEditorWidget::getSelectedTexCoord() const {
    for (std::size_t i = 0; i < joints.size(); ++i) {
        if (joints[i]->isSelected()) return static_cast<int>(i);
    }
    return -1;
}

void TextureEditorWidget::selectTexCoord(int index) {
    if (joints.empty()) return;
    // The count is cast to int so that -1 compares as negative and reaches the plain unselect
    // below. Compared as std::size_t it would turn into a huge number and be logged as an error.
    if (index >= static_cast<int>(joints.size())) {
        ofLogError("TextureEditorWidget::selectTexCoord") << "Attempt to select non existent tex coord";
        return;
    }
    unselectAllJoints();
    if (index >= 0) joints[index]->select();
}

void TextureEditorWidget::selectNextTexCoord() {
    if (joints.empty()) return;
    // Read before unselectAllJoints, after which the answer would be -1. With 4 joints, 3 leads to
    // (3 + 1) % 4 = 0.
    const int selected = getSelectedTexCoord();
    const int count = static_cast<int>(joints.size());
    const int next = selected < 0 ? 0 : (selected + 1) % count;
    unselectAllJoints();
    joints[next]->select();
}

void TextureEditorWidget::selectPrevTexCoord() {
    if (joints.empty()) return;
    const int selected = getSelectedTexCoord();
    const int count = static_cast<int>(joints.size());
    // The test <= 0 covers both joint 0 and -1 for no selection; with 4 joints either leads to
    // joint 3.
    const int previous = selected <= 0 ? count - 1 : selected - 1;
    unselectAllJoints();
    joints[previous]->select();
}

void TextureEditorWidget::moveSelection(const Vec2& by) {
    const int selected = getSelectedTexCoord();
    if (selected >= 0) {
        joints[selected]->position += by;
    } else {
        moveTexCoords(by);
    }
}

void TextureEditorWidget::moveTexCoords(const Vec2& by) {
    if (surface == nullptr) return;
    // The joints move first because both writers below take their values from the joint positions.
    for (CircleJoint* joint : joints) joint->position += by;
    if (asGridWarp(surface) != nullptr) {
        spreadGridFromJoints();
    } else {
        writeTexCoordsFromJoints();
    }
}

void TextureEditorWidget::moveTexCoordTo(int index, const Vec2& texCoord) {
    if (surface == nullptr) return;
    ofLogNotice("TextureEditorWidget::moveTexCoordTo") << index << ", " << texCoord.x << ", " << texCoord.y;
    surface->setTexCoord(index, texCoord);
    if (index >= 0 && static_cast<std::size_t>(index) < joints.size()) {
        joints[index]->position = texCoord * textureSize();
    }
}

void TextureEditorWidget::restoreTexCoords(const std::vector<Vec2>& texCoords) {
    if (surface == nullptr) return;
    // Comes before the joints are touched, so a list the surface refuses by throwing leaves them
    // where they were.
    surface->setTexCoords(texCoords);
    // Uses the same mapping that placed the joints, so on a grid of 3 columns and 2 rows joint 2
    // goes back to coordinate 11.
    const std::vector<int> indices = jointTexCoordIndices(surface, texCoords.size());
    const Vec2 size = textureSize();
    for (std::size_t j = 0; j < joints.size() && j < indices.size(); ++j) {
        const int index = indices[j];
        if (index < 0 || static_cast<std::size_t>(index) >= texCoords.size()) continue;
        joints[j]->position = texCoords[static_cast<std::size_t>(index)] * size;
    }
}

void TextureEditorWidget::restoreTexCoordsOf(BaseSurface* target, const std::vector<Vec2>& texCoords) {
    if (target == nullptr) return;
    if (target == surface) {
        restoreTexCoords(texCoords);
    } else {
        target->setTexCoords(texCoords);
    }
}

void TextureEditorWidget::constrainJointsToQuad(int movedJoint) {
    if (joints.size() != 4) return;
    // These are references, so each assignment below moves the joint itself.
    Vec2& p0 = joints[0]->position;
    Vec2& p1 = joints[1]->position;
    Vec2& p2 = joints[2]->position;
    Vec2& p3 = joints[3]->position;
    // Each step reads what the step before it wrote.
    switch (movedJoint) {
    // With joint 0 dragged to (10, 20) and the others at (100, 0), (100, 80) and (0, 80), p1
    // becomes (100, 20), p2 stays (100, 80) and p3 becomes (10, 80).
    case 0:
        p1 = Vec2(p1.x, p0.y);
        p2 = Vec2(p1.x, p3.y);
        p3 = Vec2(p0.x, p3.y);
        break;
    case 1:
        p0 = Vec2(p0.x, p1.y);
        p2 = Vec2(p1.x, p2.y);
        p3 = Vec2(p0.x, p2.y);
        break;
    case 2:
        p1 = Vec2(p2.x, p1.y);
        p3 = Vec2(p3.x, p2.y);
        p0 = Vec2(p3.x, p1.y);
        break;
    case 3:
        p0 = Vec2(p3.x, p0.y);
        p2 = Vec2(p2.x, p3.y);
        p1 = Vec2(p2.x, p0.y);
        break;
    default:
        break;
    }
}

void TextureEditorWidget::drawJoints() {
    for (CircleJoint* joint : joints) joint->draw();
}

Vec2 TextureEditorWidget::textureSize() const {
    if (surface == nullptr) return Vec2(0.0f, 0.0f);
    const ofTexture* texture = surface->getSource()->getTexture();
    // The zero size doubles as the mark for "no texture"; code that divides by the size tests for
    // it first.
    if (texture == nullptr || !texture->isAllocated()) return Vec2(0.0f, 0.0f);
    return Vec2(texture->getWidth(), texture->getHeight());
}

void TextureEditorWidget::writeTexCoordsFromJoints() {
    const Vec2 size = textureSize();
    // A null surface ends here too, since textureSize gives (0, 0) for it, so getTexCoords below
    // is reached only with a surface.
    if (size.x <= 0.0f || size.y <= 0.0f) return;
    const std::size_t count = surface->getTexCoords().size();
    for (std::size_t i = 0; i < count && i < joints.size(); ++i) {
        surface->setTexCoord(static_cast<int>(i), joints[i]->position / size);
    }
}

void TextureEditorWidget::spreadGridFromJoints() {
    GridWarpSurface* grid = asGridWarp(surface);
    const Vec2 size = textureSize();
    if (grid == nullptr || joints.size() != 4 || size.x <= 0.0f || size.y <= 0.0f) return;

    const int columns = grid->getGridCols();
    const int rows = grid->getGridRows();
    const float x0 = joints[0]->position.x / size.x;
    // Joints 0 and 1 give the width and joints 0 and 2 the height; joint 3 is not read, which is
    // enough for a rectangle. Corners at x 0.2 and 0.8 with 3 columns give a step of 0.2 and
    // points at 0.2, 0.4, 0.6 and 0.8.
    const float dx = (joints[1]->position.x / size.x - x0) / static_cast<float>(columns);
    const float y0 = joints[0]->position.y / size.y;
    const float dy = (joints[2]->position.y / size.y - y0) / static_cast<float>(rows);

    int n = 0;
    // Both loops include their upper bound because a grid has one more point than cells each way.
    // The row by row count n matches the corner numbering in jointTexCoordIndices.
    for (int j = 0; j <= rows; ++j) {
        for (int i = 0; i <= columns; ++i) {
            grid->setTexCoord(n, Vec2(x0 + static_cast<float>(i) * dx, y0 + static_cast<float>(j) * dy));
            ++n;
        }
    }
}

} // namespace velmora
} // namespace ofx
