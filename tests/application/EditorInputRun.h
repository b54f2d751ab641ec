#pragma once
// Runs an input sequence (InputSequence.h) against a real application in a
// window of its own, in a child process, and checks what a user's work must
// survive: no exception leaves a handler, no sanitizer report, every
// coordinate stays finite, undoing every step gives back the starting
// composition, and the end state saves, loads and saves again to the same
// bytes.
//
// The child is this test program started afresh (fork and exec), told by its
// environment to run one sequence instead of its tests: so every sequence
// begins with fresh modes and Gui hub (process-wide singletons), a crash or a
// sanitizer report ends only the child, and the parent never shares a window
// or an X connection with it. The parent makes the media once; each child
// copies them into a data folder of its own.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

#include <algorithm>
#include <cmath>
#include <csignal>
#include <functional>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ofEvent.h"
#include "ofEvents.h"
#include "ofGL.h"
#include "ofTime.h"

#include "ApplicationTestSupport.h"
#include "FileContents.h"
#include "GlTestWindow.h"
#include "InputSequence.h"
#include "ProgramCommand.h"
#include "TestMedia.h"
#include "TestSources.h"
#include "application/Application.h"
#include "application/ProjectionMappingMode.h"
#include "application/SourceSelectionMode.h"
#include "application/TextureMappingMode.h"
#include "geometry/Vec2.h"
#include "geometry/Vec3.h"
#include "gui/CircleJoint.h"
#include "gui/Gui.h"
#include "gui/ProjectionEditorWidget.h"
#include "gui/ScaleWidget.h"
#include "gui/TextureEditorWidget.h"
#include "project/SettingsLoader.h"
#include "sources/BaseSource.h"
#include "sources/SourceType.h"
#include "surfaces/BaseSurface.h"
#include "surfaces/GridWarpSurface.h"
#include "surfaces/QuadSurface.h"
#include "surfaces/SurfaceManager.h"
#include "surfaces/SurfaceStack.h"
#include "surfaces/SurfaceType.h"

namespace velmora_test {

// --- The starting composition -----------------------------------------------------------

/// Name of the host's generated source the composition uses.
inline const char* generatedSourceName() { return "Generated"; }

/// Makes the media of the starting composition in `folder`: images
/// "alpha.png" and "beta.jpg" and the clip "clip.ogv". Empty on success,
/// else the reason.
inline std::string makeInputMedia(const std::string& folder) {
    const std::string images = folder + "/images";
    const std::string videos = folder + "/videos";
    std::error_code ignored;
    std::filesystem::create_directories(images, ignored);
    std::filesystem::create_directories(videos, ignored);
    auto stripes = [](int x, int y) {
        return Rgba{static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 8), 128, 255};
    };
    if (writePng(images, "alpha.png", 64, 32, stripes).empty()) return "cannot write alpha.png";
    std::string error;
    if (writeJpeg(images, "beta.jpg", 32, 48, stripes, error).empty()) return error;
    ClipSettings clip;
    clip.width = 48;
    clip.height = 32;
    clip.frames = 60;
    if (makeClip(videos, "clip.ogv", ClipFormat::TheoraOgv, clip, error).empty()) return error;
    return std::string();
}

namespace input_run_detail {

struct Point {
    float x;
    float y;
};

inline std::string xmlNumber(float value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.9f", static_cast<double>(value));
    return text;
}

inline std::string surfaceXml(int type, const std::vector<Point>& vertices, const std::vector<Point>& texCoords,
                              const std::string& sourceType, const std::string& sourceName,
                              const std::string& properties) {
    std::string xml = "    <surface type=\"" + std::to_string(type) + "\">\n        <vertices>\n";
    for (const Point& v : vertices) {
        xml += "            <vertex>\n                <x>" + xmlNumber(v.x) + "</x>\n                <y>" +
               xmlNumber(v.y) + "</y>\n            </vertex>\n";
    }
    xml += "        </vertices>\n        <texCoords>\n";
    for (const Point& t : texCoords) {
        xml += "            <texCoord>\n                <x>" + xmlNumber(t.x) + "</x>\n                <y>" +
               xmlNumber(t.y) + "</y>\n            </texCoord>\n";
    }
    xml += "        </texCoords>\n        <source>\n            <source-type>" + sourceType +
           "</source-type>\n            <source-name>" + sourceName + "</source-name>\n";
    if (sourceType == "video") xml += "            <source-loop>1</source-loop>\n";
    xml += "        </source>\n";
    if (!properties.empty()) xml += "        <properties>\n" + properties + "        </properties>\n";
    xml += "    </surface>\n";
    return xml;
}

inline std::vector<Point> box(float x, float y, float width, float height) {
    return {{x, y}, {x + width, y}, {x + width, y + height}, {x, y + height}};
}

inline std::vector<Point> unitBox() { return {{0, 0}, {1, 0}, {1, 1}, {0, 1}}; }

/// A cols x rows grid over the box, row by row, and its texture coordinates.
inline void grid(float x, float y, float width, float height, int cols, int rows, std::vector<Point>& vertices,
                 std::vector<Point>& texCoords) {
    for (int r = 0; r <= rows; ++r) {
        for (int c = 0; c <= cols; ++c) {
            const float u = static_cast<float>(c) / static_cast<float>(cols);
            const float v = static_cast<float>(r) / static_cast<float>(rows);
            vertices.push_back({x + u * width, y + v * height});
            texCoords.push_back({u, v});
        }
    }
}

inline std::vector<Point> hexagon(float cx, float cy) {
    return {{cx, cy},           {cx - 56, cy - 92}, {cx + 56, cy - 92}, {cx + 112, cy},
            {cx + 56, cy + 92}, {cx - 56, cy + 92}, {cx - 112, cy}};
}

inline std::vector<Point> hexagonTexCoords() {
    return {{0.5f, 0.5f}, {0.25f, 0}, {0.75f, 0}, {1, 0.5f}, {0.75f, 1}, {0.25f, 1}, {0, 0.5f}};
}

inline std::string perspective(bool on) {
    return std::string("            <perspectiveWarping>") + (on ? "1" : "0") + "</perspectiveWarping>\n";
}

inline std::string gridSize(int cols, int rows) {
    return "            <gridCols>" + std::to_string(cols) + "</gridCols>\n            <gridRows>" +
           std::to_string(rows) + "</gridRows>\n";
}

} // namespace input_run_detail

/// The project the sequences start from: two presets, each with a surface of
/// every kind, showing images, the clip, the generated source and nothing
/// (the checkerboard), spread over the window and overlapping in places.
inline std::string startingProject() {
    using namespace input_run_detail;
    std::vector<Point> gridVertices, gridTexCoords, smallGridVertices, smallGridTexCoords;
    grid(650, 80, 300, 300, 2, 2, gridVertices, gridTexCoords);
    grid(80, 420, 220, 180, 1, 1, smallGridVertices, smallGridTexCoords);
    std::string xml = "<surfaces>\n";
    xml += surfaceXml(0, {{100, 100}, {300, 120}, {180, 300}}, {{0.5f, 0}, {1, 1}, {0, 1}}, "image", "alpha.png", "");
    xml += surfaceXml(1, box(350, 80, 250, 220), unitBox(), "video", "clip.ogv", perspective(true));
    xml += surfaceXml(2, gridVertices, gridTexCoords, "fbo", generatedSourceName(), gridSize(2, 2));
    xml += surfaceXml(3, hexagon(220, 520), hexagonTexCoords(), "none", "none", "");
    xml += surfaceXml(5, box(400, 380, 200, 200), unitBox(), "image", "beta.jpg", perspective(false));
    xml += "</surfaces>\n<surfaces>\n";
    xml += surfaceXml(5, box(600, 420, 260, 260), unitBox(), "video", "clip.ogv", perspective(false));
    xml += surfaceXml(3, hexagon(520, 300), hexagonTexCoords(), "image", "alpha.png", "");
    xml += surfaceXml(2, smallGridVertices, smallGridTexCoords, "none", "none", gridSize(1, 1));
    xml += surfaceXml(0, {{700, 60}, {980, 200}, {760, 380}}, {{0, 0}, {1, 0}, {0.5f, 1}}, "fbo",
                      generatedSourceName(), "");
    xml += surfaceXml(1, box(120, 80, 260, 200), unitBox(), "image", "beta.jpg", perspective(false));
    xml += "</surfaces>\n";
    return xml;
}

// --- What the work is -------------------------------------------------------------------

/// One surface as the checks compare it.
struct SurfaceRecord {
    std::string kind;   ///< kind, perspective or grid size
    std::string source; ///< source type and path (or generated name)
    std::vector<ofx::velmora::Vec3> vertices;
    std::vector<ofx::velmora::Vec2> texCoords;
};

/// Every preset's surfaces, in order.
using CompositionRecord = std::vector<std::vector<SurfaceRecord>>;

inline SurfaceRecord recordSurface(ofx::velmora::BaseSurface& surface) {
    using ofx::velmora::SurfaceType;
    SurfaceRecord record;
    std::ostringstream kind;
    kind << "kind " << surface.getType();
    if (surface.getType() == SurfaceType::Quad) {
        kind << " perspective " << static_cast<ofx::velmora::QuadSurface&>(surface).getPerspectiveWarping();
    }
    if (surface.getType() == SurfaceType::GridWarp) {
        auto& grid = static_cast<ofx::velmora::GridWarpSurface&>(surface);
        kind << " grid " << grid.getGridCols() << "x" << grid.getGridRows();
    }
    record.kind = kind.str();
    ofx::velmora::BaseSource* source = surface.getSource();
    if (source == nullptr) {
        record.source = "null";
    } else if (source == surface.getDefaultSource()) {
        record.source = "none";
    } else {
        const int type = source->getType();
        record.source = std::to_string(type) + " " +
                        (type == ofx::velmora::SourceType::Fbo ? source->getName() : source->getPath());
    }
    record.vertices = surface.getVertices();
    record.texCoords = surface.getTexCoords();
    return record;
}

inline CompositionRecord recordComposition(ofx::velmora::SurfaceManager& manager) {
    CompositionRecord record;
    for (unsigned int p = 0; p < manager.getNumPresets(); ++p) {
        ofx::velmora::SurfaceStack* preset = manager.getPresetAt(p);
        std::vector<SurfaceRecord> surfaces;
        for (int i = 0; i < preset->size(); ++i) surfaces.push_back(recordSurface(*preset->at(i)));
        record.push_back(surfaces);
    }
    return record;
}

/// Empty when `actual` is `expected` (vertices within 0.01 px, texture
/// coordinates within 1e-4); otherwise the first difference, its first line
/// naming only what differs (so that shrinking can keep to the same failure).
inline std::string compositionDifference(const CompositionRecord& expected, const CompositionRecord& actual) {
    if (expected.size() != actual.size()) {
        return "preset count\n" + std::to_string(actual.size()) + " presets, expected " +
               std::to_string(expected.size());
    }
    for (std::size_t p = 0; p < expected.size(); ++p) {
        const std::string where = "preset " + std::to_string(p);
        if (expected[p].size() != actual[p].size()) {
            return "surface count\n" + where + ": " + std::to_string(actual[p].size()) + " surfaces, expected " +
                   std::to_string(expected[p].size());
        }
        for (std::size_t s = 0; s < expected[p].size(); ++s) {
            const SurfaceRecord& e = expected[p][s];
            const SurfaceRecord& a = actual[p][s];
            const std::string at = where + ", surface " + std::to_string(s) + ": ";
            if (e.kind != a.kind) return "surface kind\n" + at + a.kind + ", expected " + e.kind;
            if (e.source != a.source) return "surface source\n" + at + a.source + ", expected " + e.source;
            if (e.vertices.size() != a.vertices.size()) return "vertex count\n" + at;
            for (std::size_t i = 0; i < e.vertices.size(); ++i) {
                if (std::fabs(e.vertices[i].x - a.vertices[i].x) > 0.01f ||
                    std::fabs(e.vertices[i].y - a.vertices[i].y) > 0.01f) {
                    std::ostringstream out;
                    out << "vertex position\n"
                        << at << "vertex " << i << " at (" << a.vertices[i].x << ", " << a.vertices[i].y
                        << "), expected (" << e.vertices[i].x << ", " << e.vertices[i].y << ")";
                    return out.str();
                }
            }
            if (e.texCoords.size() != a.texCoords.size()) return "texture coordinate count\n" + at;
            for (std::size_t i = 0; i < e.texCoords.size(); ++i) {
                if (std::fabs(e.texCoords[i].x - a.texCoords[i].x) > 1e-4f ||
                    std::fabs(e.texCoords[i].y - a.texCoords[i].y) > 1e-4f) {
                    std::ostringstream out;
                    out << "texture coordinate\n"
                        << at << "coordinate " << i << " at (" << a.texCoords[i].x << ", " << a.texCoords[i].y
                        << "), expected (" << e.texCoords[i].x << ", " << e.texCoords[i].y << ")";
                    return out.str();
                }
            }
        }
    }
    return std::string();
}

/// Empty when every vertex, texture coordinate, joint and the canvas offset
/// are finite; otherwise what is not.
inline std::string nonFiniteCoordinate(ofx::velmora::SurfaceManager& manager) {
    auto finite = [](float x, float y) { return std::isfinite(x) && std::isfinite(y); };
    for (unsigned int p = 0; p < manager.getNumPresets(); ++p) {
        ofx::velmora::SurfaceStack* preset = manager.getPresetAt(p);
        for (int i = 0; i < preset->size(); ++i) {
            const std::string at = "preset " + std::to_string(p) + ", surface " + std::to_string(i);
            for (const auto& v : preset->at(i)->getVertices()) {
                if (!finite(v.x, v.y)) return "non-finite vertex\n" + at;
            }
            for (const auto& t : preset->at(i)->getTexCoords()) {
                if (!finite(t.x, t.y)) return "non-finite texture coordinate\n" + at;
            }
        }
    }
    ofx::velmora::Gui* gui = ofx::velmora::Gui::instance();
    for (ofx::velmora::CircleJoint* joint : gui->getProjectionEditorWidget()->getJoints()) {
        if (!finite(joint->position.x, joint->position.y)) return "non-finite vertex joint\n";
    }
    for (ofx::velmora::CircleJoint* joint : *gui->getTextureEditorWidget()->getJoints()) {
        if (!finite(joint->position.x, joint->position.y)) return "non-finite texture joint\n";
    }
    const ofVec3f canvas = ofx::velmora::TextureMappingMode::instance()->getTranslation();
    if (!finite(canvas.x, canvas.y)) return "non-finite canvas offset\n";
    return std::string();
}

// --- Sending the input ------------------------------------------------------------------

/// Gives the application the mouse events the window notifies, after the
/// GUI controls (the source lists) had their turn, as the host does.
class MouseToApplication {
public:
    explicit MouseToApplication(ofx::velmora::Application& application) : app(application) {
        ofAddListener(ofEvents().mousePressed, this, &MouseToApplication::pressed, OF_EVENT_ORDER_APP);
        ofAddListener(ofEvents().mouseDragged, this, &MouseToApplication::dragged, OF_EVENT_ORDER_APP);
        ofAddListener(ofEvents().mouseReleased, this, &MouseToApplication::released, OF_EVENT_ORDER_APP);
    }
    ~MouseToApplication() {
        ofRemoveListener(ofEvents().mousePressed, this, &MouseToApplication::pressed, OF_EVENT_ORDER_APP);
        ofRemoveListener(ofEvents().mouseDragged, this, &MouseToApplication::dragged, OF_EVENT_ORDER_APP);
        ofRemoveListener(ofEvents().mouseReleased, this, &MouseToApplication::released, OF_EVENT_ORDER_APP);
    }
    MouseToApplication(const MouseToApplication&) = delete;
    MouseToApplication& operator=(const MouseToApplication&) = delete;

private:
    void pressed(ofMouseEventArgs& args) { app.onMousePressed(args); }
    void dragged(ofMouseEventArgs& args) { app.onMouseDragged(args); }
    void released(ofMouseEventArgs& args) { app.onMouseReleased(args); }

    ofx::velmora::Application& app;
};

/// Sends events to an application as a user's keyboard and mouse would, a
/// frame (update and draw) after each; returns a failure text when an
/// exception left a handler.
class InputDriver {
public:
    explicit InputDriver(ofx::velmora::Application& application) : app(application), mouse(application) {}

    /// Sends `event` and runs a frame. Empty, or what went wrong.
    std::string send(const InputEvent& event) {
        std::string failure = deliver(event);
        if (failure.empty()) failure = frame();
        return failure;
    }

    /// Lets go of every held button and of shift, a frame after each.
    std::string finish() {
        while (!held.empty()) {
            InputEvent release;
            release.kind = InputKind::Release;
            release.button = held.back();
            const std::string failure = send(release);
            if (!failure.empty()) return failure;
        }
        if (shift) {
            InputEvent up;
            up.kind = InputKind::ShiftUp;
            return send(up);
        }
        return std::string();
    }

    /// One frame as the platform runs it: update, background, draw.
    std::string frame() {
        return guarded("update", [&] { app.update(); }) + guarded("draw", [&] {
                   glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
                   glClear(GL_COLOR_BUFFER_BIT);
                   app.draw();
               });
    }

    /// Presses and releases `code`; empty, or what went wrong. A modifier's
    /// side code is sent as the window sends it: its generic code first.
    std::string key(int code) {
        const int generic = genericCodeOf(code);
        std::string failure;
        if (generic != 0) failure = pressKey(generic);
        if (failure.empty()) failure = pressKey(code);
        if (failure.empty() && generic != 0) failure = releaseKey(generic);
        return failure.empty() ? releaseKey(code) : failure;
    }

    /// Called after each project load, once the load is done.
    std::function<void()> afterLoad;

private:
    /// The generic code the window sends before a control, alt or super side
    /// code; 0 for other keys.
    static int genericCodeOf(int code) {
        if (code == 0xE62 || code == 0xE63) return 0x2;
        if (code == 0xE64 || code == 0xE65) return 0x4;
        if (code == 0xE66 || code == 0xE67) return 0x10;
        return 0;
    }

    std::string pressKey(int code) {
        // The last three characters typed make the words; "ext" would end the
        // process. Only characters type: should a modifier type its low byte
        // after all, the child ends before its result and the run fails.
        if (code >= 0x20 && code < 0x7F) {
            const std::string typed = lastTyped + static_cast<char>(code);
            lastTyped = typed.substr(typed.size() > 2 ? typed.size() - 2 : 0);
            if (typed.size() >= 3 && typed.substr(typed.size() - 3) == "ext") return "the sequence types ext\n";
        }
        ofKeyEventArgs args = keyRecord(code);
        return guarded("key press", [&] { app.onKeyPressed(args); });
    }

    std::string releaseKey(int code) {
        ofKeyEventArgs args = keyRecord(code);
        return guarded("key release", [&] { app.onKeyReleased(args); });
    }

    std::string deliver(const InputEvent& event) {
        switch (event.kind) {
        case InputKind::Key: return key(event.key);
        case InputKind::Word:
            for (char c : event.word) {
                const std::string failure = key(static_cast<unsigned char>(c));
                if (!failure.empty()) return failure;
            }
            return std::string();
        case InputKind::ShiftDown: {
            // The platform sends the shift code, then the side's own code; so
            // does it when the key goes up.
            if (shift) return std::string();
            shift = true;
            const std::string failure = pressKey(OF_KEY_SHIFT);
            return failure.empty() ? pressKey(OF_KEY_LEFT_SHIFT) : failure;
        }
        case InputKind::ShiftUp: {
            if (!shift) return std::string();
            shift = false;
            const std::string failure = releaseKey(OF_KEY_SHIFT);
            return failure.empty() ? releaseKey(OF_KEY_LEFT_SHIFT) : failure;
        }
        case InputKind::Press: {
            for (int b : held) {
                if (b == event.button) return std::string();
            }
            place(event);
            held.push_back(event.button);
            ofMouseEventArgs args = pressAt(pointerX, pointerY, event.button);
            return guarded("mouse press", [&] { ofNotifyEvent(ofEvents().mousePressed, args); });
        }
        case InputKind::Drag: {
            if (held.empty()) return std::string();
            // The pointer may leave the window while a button is held, far
            // out even (a captured pointer reports where it went).
            pointerX = std::min(2.0e6f, std::max(-2.0e6f, pointerX + static_cast<float>(event.dx)));
            pointerY = std::min(2.0e6f, std::max(-2.0e6f, pointerY + static_cast<float>(event.dy)));
            ofMouseEventArgs args = dragTo(pointerX, pointerY, held.back());
            return guarded("mouse drag", [&] { ofNotifyEvent(ofEvents().mouseDragged, args); });
        }
        case InputKind::Release: {
            auto found = std::find(held.begin(), held.end(), event.button);
            if (found == held.end()) return std::string();
            held.erase(found);
            ofMouseEventArgs args = releaseAt(pointerX, pointerY, event.button);
            return guarded("mouse release", [&] { ofNotifyEvent(ofEvents().mouseReleased, args); });
        }
        case InputKind::Load: {
            bool loaded = false;
            const std::string failure = guarded("project load", [&] {
                app.saveProject();
                loaded = app.loadXmlSettings("ofxvelmora.xml");
            });
            if (!failure.empty()) return failure;
            if (!loaded) return "the project does not load again\n";
            if (afterLoad) afterLoad();
            return std::string();
        }
        }
        return std::string();
    }

    std::string guarded(const char* handler, const std::function<void()>& action) {
        try {
            action();
        } catch (const std::exception& error) {
            return std::string("exception left the ") + handler + " handler: " + error.what() + "\n";
        } catch (...) {
            return std::string("unknown exception left the ") + handler + " handler\n";
        }
        return std::string();
    }

    // --- Where a press goes ---

    void place(const InputEvent& event) {
        ofx::velmora::Vec2 point(0.0f, 0.0f);
        if (!target(event.target, event.pick, point)) point = anywhere(event.pick);
        // The window reports whole pixels.
        pointerX = std::round(point.x);
        pointerY = std::round(point.y);
    }

    bool target(PressTarget kind, int pick, ofx::velmora::Vec2& point) {
        using namespace ofx::velmora;
        SurfaceManager* surfaces = app.getSurfaceManager();
        Gui* gui = Gui::instance();
        const bool textureMode = app.getState() == TextureMappingMode::instance();
        switch (kind) {
        case PressTarget::Vertex: {
            std::vector<Vec3> all;
            for (int i = 0; i < surfaces->size(); ++i) {
                for (const Vec3& v : surfaces->getSurface(i)->getVertices()) all.push_back(v);
            }
            if (all.empty()) return false;
            const Vec3& v = all[static_cast<std::size_t>(pick) % all.size()];
            point = Vec2(v.x, v.y);
            return true;
        }
        case PressTarget::Joint: {
            std::vector<CircleJoint*> joints;
            Vec2 offset(0.0f, 0.0f);
            if (textureMode) {
                joints = *gui->getTextureEditorWidget()->getJoints();
                const ofVec3f canvas = TextureMappingMode::instance()->getTranslation();
                offset = Vec2(canvas.x, canvas.y);
            } else if (app.getState() == ProjectionMappingMode::instance()) {
                joints = gui->getProjectionEditorWidget()->getJoints();
            }
            if (joints.empty()) return target(PressTarget::Vertex, pick, point);
            point = joints[static_cast<std::size_t>(pick) % joints.size()]->position + offset;
            return true;
        }
        case PressTarget::Surface: {
            BaseSurface* selected = surfaces->getSelectedSurface();
            if (textureMode && selected != nullptr) {
                const ofVec3f canvas = TextureMappingMode::instance()->getTranslation();
                return centreOf(selected->getTextureHitArea(), Vec2(canvas.x, canvas.y), point);
            }
            if (surfaces->size() == 0) return false;
            BaseSurface* surface = surfaces->getSurface(pick % surfaces->size());
            return centreOf(surface->getHitArea(), Vec2(0.0f, 0.0f), point);
        }
        case PressTarget::Handle: {
            BaseSurface* selected = surfaces->getSelectedSurface();
            ScaleWidget* handle = gui->getScaleWidget();
            // The handle sits on the top-right corner of the selected surface's box.
            Vec2 corner(10.0f, 10.0f);
            if (selected != nullptr) {
                const ofRectangle& boxOf = selected->getBoundingBox();
                corner = Vec2(boxOf.x + boxOf.width, boxOf.y);
            }
            for (int dy = -8; dy <= 8; dy += 4) {
                for (int dx = -8; dx <= 8; dx += 4) {
                    if (handle->inside(corner.x + dx, corner.y + dy)) {
                        point = Vec2(corner.x + dx, corner.y + dy);
                        return true;
                    }
                }
            }
            point = corner;
            return true;
        }
        case PressTarget::SourceList: {
            // Lists start at (20, 20), 230 px apart; a header, then items of
            // 18 px one pixel apart.
            const int list = pick % 3;
            const int item = (pick / 3) % 4;
            point = Vec2(20.0f + 230.0f * static_cast<float>(list) + 100.0f,
                         20.0f + 18.0f + 1.0f + 19.0f * static_cast<float>(item) + 9.0f);
            return true;
        }
        case PressTarget::Empty:
            for (int attempt = 0; attempt < 64; ++attempt) {
                const Vec2 candidate = anywhere(pick + attempt * 1000);
                if (!hitsAnything(candidate)) {
                    point = candidate;
                    return true;
                }
            }
            return false;
        case PressTarget::Anywhere: point = anywhere(pick); return true;
        }
        return false;
    }

    static bool centreOf(const ofPolyline& outline, const ofx::velmora::Vec2& offset, ofx::velmora::Vec2& point) {
        const auto& vertices = outline.getVertices();
        if (vertices.empty()) return false;
        float x = 0.0f;
        float y = 0.0f;
        for (const auto& v : vertices) {
            x += v.x;
            y += v.y;
        }
        const float n = static_cast<float>(vertices.size());
        point = ofx::velmora::Vec2(x / n + offset.x, y / n + offset.y);
        return true;
    }

    /// A point of the window that `pick` names, spread over the whole window.
    static ofx::velmora::Vec2 anywhere(int pick) {
        const unsigned int n = static_cast<unsigned int>(pick) * 2654435761u;
        return ofx::velmora::Vec2(static_cast<float>(n % 1021u), static_cast<float>((n / 1021u) % 765u));
    }

    bool hitsAnything(const ofx::velmora::Vec2& point) {
        using namespace ofx::velmora;
        SurfaceManager* surfaces = app.getSurfaceManager();
        for (int i = 0; i < surfaces->size(); ++i) {
            if (surfaces->getSurface(i)->hitTest(point)) return true;
        }
        return Gui::instance()->getProjectionEditorWidget()->hitTestJoints(point) != nullptr ||
               Gui::instance()->getScaleWidget()->inside(point.x, point.y);
    }

    ofx::velmora::Application& app;
    MouseToApplication mouse;
    std::vector<int> held;
    bool shift = false;
    float pointerX = 0.0f;
    float pointerY = 0.0f;
    std::string lastTyped;
};

// --- One run ----------------------------------------------------------------------------

/// The first line where two texts differ, both versions; empty when none does.
inline std::string firstDifferingLine(const std::string& expected, const std::string& actual) {
    std::istringstream e(expected), a(actual);
    std::string le, la;
    for (int line = 1;; ++line) {
        const bool moreE = static_cast<bool>(std::getline(e, le));
        const bool moreA = static_cast<bool>(std::getline(a, la));
        if (!moreE && !moreA) return std::string();
        if (!moreE || !moreA || le != la) {
            return "line " + std::to_string(line) + ": " + (moreA ? la : "(end)") + ", expected " +
                   (moreE ? le : "(end)");
        }
    }
}

/// Runs `events` here, in this process, which must not have opened a window
/// yet: the media of `mediaFolder` copied into a data folder of its own, the
/// starting project loaded, then the events, then the checks. Empty when
/// everything held; otherwise the failure, its first line naming the kind of
/// failure without numbers, then where it happened.
inline std::string runInputHere(const InputSequence& events, const std::string& mediaFolder) {
    using namespace ofx::velmora;
    if (!ensureWindow()) return "no window\n";
    TemporaryDataFolder data;
    if (!data.ok()) return "no data folder\n";
    std::error_code error;
    std::filesystem::copy(mediaFolder, data.subfolder("sources"), std::filesystem::copy_options::recursive, error);
    if (error) return "cannot copy the media\n" + error.message();
    {
        std::ofstream project(data.path() + "ofxvelmora.xml");
        project << startingProject();
    }
    ofSetElapsedTimeOverride(0.0f);

    NamedFboSource generated(generatedSourceName());
    auto app = std::make_unique<Application>(noExternalMedia(data));
    app->addFboSource(generated);
    try {
        app->setup();
    } catch (const std::exception& failure) {
        return std::string("setup failed\n") + failure.what();
    }
    SurfaceManager* surfaces = app->getSurfaceManager();
    CompositionRecord start = recordComposition(*surfaces);
    if (start.size() != 2 || start[0].size() != 5 || start[1].size() != 5) {
        return "the starting project did not load whole\n";
    }
    // What undoing everything must give back, to the byte: the start, or what
    // the last project load made (a load empties the history).
    auto saveUndoStart = [&] { return SettingsLoader::instance()->save(*surfaces, "undo-start.xml"); };
    if (!saveUndoStart()) return "the start does not save\n";

    std::string failure;
    {
        InputDriver driver(*app);
        driver.afterLoad = [&] {
            start = recordComposition(*surfaces);
            if (!saveUndoStart()) failure = "the loaded project does not save\n";
        };
        failure = driver.frame();
        for (std::size_t i = 0; i < events.size() && failure.empty(); ++i) {
            const std::string sent = driver.send(events[i]);
            if (failure.empty()) failure = sent;
            if (!failure.empty()) failure += "at event " + std::to_string(i) + " (" + toText(events[i]) + ")";
        }
        if (failure.empty()) failure = driver.finish();
        if (failure.empty()) failure = nonFiniteCoordinate(*surfaces);

        // The end state, saved before it is undone.
        const CompositionRecord end = recordComposition(*surfaces);
        if (failure.empty() && !SettingsLoader::instance()->save(*surfaces, "end-state.xml")) {
            failure = "the end state does not save\n";
        }

        // Undo with 'z', a frame after each, as a user would, until nothing is left.
        for (int undone = 0; failure.empty(); ++undone) {
            if (undone > 100000) {
                failure = "undo never runs out\n";
                break;
            }
            std::string keyFailure;
            const std::string printed = captureStdout([&] { keyFailure = driver.key('z'); });
            if (!keyFailure.empty()) {
                failure = keyFailure + "while undoing everything";
                break;
            }
            if (undoneCommandIn(printed) == "nothing") break;
            failure = driver.frame();
            if (!failure.empty()) failure += "while undoing everything";
        }
        if (failure.empty()) {
            const std::string difference = compositionDifference(start, recordComposition(*surfaces));
            if (!difference.empty()) failure = "undoing everything leaves another " + difference;
        }
        if (failure.empty()) {
            if (!SettingsLoader::instance()->save(*surfaces, "undone.xml")) {
                failure = "the undone state does not save\n";
            } else if (readFile(data.path() + "undone.xml") != readFile(data.path() + "undo-start.xml")) {
                failure = "undoing everything saves other bytes than the start\n" +
                          firstDifferingLine(readFile(data.path() + "undo-start.xml"),
                                             readFile(data.path() + "undone.xml"));
            }
        }

        // The end state loads as it was and saves to the same bytes.
        if (failure.empty()) {
            bool loaded = false;
            try {
                loaded = app->loadXmlSettings("end-state.xml");
            } catch (const std::exception& thrown) {
                failure = std::string("loading the end state throws\n") + thrown.what();
            }
            if (failure.empty() && !loaded) failure = "the end state does not load\n";
            if (failure.empty()) failure = driver.frame();
            if (failure.empty()) {
                const std::string difference = compositionDifference(end, recordComposition(*surfaces));
                if (!difference.empty()) failure = "the loaded end state has another " + difference;
            }
            if (failure.empty() && !SettingsLoader::instance()->save(*surfaces, "end-state-again.xml")) {
                failure = "the loaded end state does not save\n";
            }
            if (failure.empty() &&
                readFile(data.path() + "end-state.xml") != readFile(data.path() + "end-state-again.xml")) {
                failure = "the end state saves to other bytes after a load\n";
            }
        }
    }
    app.reset();
    ofClearElapsedTimeOverride();
    return failure;
}


// --- One run in a child process ---------------------------------------------------------

/// The environment that tells a fresh test program to run one sequence: the
/// sequence's text, the media folder and the file the result goes to.
inline const char* inputSequenceVariable() { return "VELMORA_INPUT_SEQUENCE"; }
inline const char* inputMediaVariable() { return "VELMORA_INPUT_MEDIA"; }
inline const char* inputResultVariable() { return "VELMORA_INPUT_RESULT"; }

/// The exit status of a child whose checks failed (its result file says why).
constexpr int inputFailedStatus = 3;

namespace input_run_detail {

/// The lines of a sanitizer's report in `text` (from its first line on, at
/// most 40), or the last lines of `text` when it holds no report.
inline std::string reportIn(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::size_t from = lines.size() > 20 ? lines.size() - 20 : 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find("ERROR: AddressSanitizer") != std::string::npos ||
            lines[i].find("ERROR: LeakSanitizer") != std::string::npos ||
            lines[i].find("runtime error:") != std::string::npos) {
            from = i;
            break;
        }
    }
    std::string report;
    for (std::size_t i = from; i < lines.size() && i < from + 40; ++i) report += lines[i] + "\n";
    return report;
}

/// The kind of a sanitizer report, for a failure's first line.
inline std::string reportKind(const std::string& report) {
    const std::string first = report.substr(0, report.find('\n'));
    for (const char* kind : {"heap-use-after-free", "heap-buffer-overflow", "stack-buffer-overflow",
                             "double-free", "SEGV", "detected memory leaks", "runtime error"}) {
        if (first.find(kind) != std::string::npos) return kind;
    }
    return "crash";
}

} // namespace input_run_detail

/// Runs `events` in a fresh copy of this test program (see above) and
/// returns the failure, empty when everything held. A child that ends
/// otherwise than with its result (a crash, a sanitizer report, more than
/// `seconds`, by default a little less than CTest's limit for the whole
/// case) fails with the report it printed.
inline std::string runInputInChild(const InputSequence& events, const std::string& mediaFolder,
                                   int seconds = VELMORA_TEST_TIMEOUT_SECONDS - 10) {
    TemporaryFolder scratch;
    if (!scratch.ok()) return "no scratch folder\n";
    const std::string resultPath = (scratch.path() / "result.txt").string();
    const std::string errorPath = (scratch.path() / "stderr.txt").string();

    // Everything the child needs is made before fork: between fork and exec
    // only async-signal-safe calls are allowed.
    std::vector<std::string> environment;
    for (char** variable = environ; *variable != nullptr; ++variable) environment.push_back(*variable);
    environment.push_back(std::string(inputSequenceVariable()) + "=" + toText(events));
    environment.push_back(std::string(inputMediaVariable()) + "=" + mediaFolder);
    environment.push_back(std::string(inputResultVariable()) + "=" + resultPath);
    std::vector<char*> envp;
    for (std::string& variable : environment) envp.push_back(variable.data());
    envp.push_back(nullptr);
    // A test of the program has to be chosen for its environments to be set
    // up; the child ends in the environment, before the test runs. The path
    // is read rather than exec'd as /proc/self/exe, which under an emulator
    // names the emulator's file.
    const ProgramCommand program(std::filesystem::read_symlink("/proc/self/exe").string(),
                                 {"--gtest_filter=*EditorInputRegressions.*"});

    const pid_t child = fork();
    if (child < 0) return "fork failed\n";
    if (child == 0) {
        const int quiet = open("/dev/null", O_WRONLY);
        const int errors = open(errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (quiet >= 0) dup2(quiet, STDOUT_FILENO);
        if (errors >= 0) dup2(errors, STDERR_FILENO);
        execve(program.file(), program.argv(), envp.data());
        _exit(127);
    }

    int status = 0;
    bool ended = false;
    for (int waited = 0; waited < seconds * 20; ++waited) {
        if (waitpid(child, &status, WNOHANG) == child) {
            ended = true;
            break;
        }
        usleep(50000);
    }
    if (!ended) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        return "the sequence did not end in time\n" + std::to_string(seconds) + " s";
    }
    const std::string errors = readFile(errorPath);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        if (errors.find("runtime error:") != std::string::npos) {
            return "sanitizer report: runtime error\n" + input_run_detail::reportIn(errors);
        }
        // Status 0 without a result: something ended the program mid-way, as
        // the word "ext" does.
        if (!std::filesystem::exists(resultPath)) return "the program ended before the sequence did\n";
        return std::string();
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == inputFailedStatus) return readFile(resultPath);
    const std::string report = input_run_detail::reportIn(errors);
    const std::string how = WIFSIGNALED(status) ? "signal " + std::to_string(WTERMSIG(status))
                                                : "status " + std::to_string(WEXITSTATUS(status));
    return "sanitizer report or crash: " + input_run_detail::reportKind(report) + "\nthe run ended with " + how +
           "\n" + report;
}

/// In a test program started by `runInputInChild`: runs the sequence its
/// environment names, writes the result and ends the process (status 0 when
/// everything held, `inputFailedStatus` when not). Elsewhere: returns.
inline void runInputOfEnvironment() {
    const char* text = std::getenv(inputSequenceVariable());
    const char* media = std::getenv(inputMediaVariable());
    const char* result = std::getenv(inputResultVariable());
    if (text == nullptr || media == nullptr || result == nullptr) return;
    InputSequence events;
    std::string failure;
    if (!parseInput(text, events, failure)) failure = "the sequence does not parse\n" + failure;
    if (failure.empty()) failure = runInputHere(events, media);
    {
        std::ofstream out(result);
        out << failure;
    }
    // exit, not _exit: LeakSanitizer checks at exit.
    std::exit(failure.empty() ? 0 : inputFailedStatus);
}

} // namespace velmora_test
