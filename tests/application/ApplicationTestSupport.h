#pragma once
// What the application, key binding, mode and facade tests share: a mode that
// records what reaches it, a data folder of their own with no boot or USB
// media, log capture, key and mouse records, and the quiet key, mouse, frame
// and undo steps of the mode tests.

#include <cmath>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ofKeyEventArgs.h"
#include "ofMouseEventArgs.h"
#include "ofTime.h"

#include "CaptureOutput.h"
#include "FileContents.h"
#include "GlTestWindow.h"
#include "LogLines.h"
#include "MouseEvents.h"
#include "TestMedia.h"
#include "application/Application.h"
#include "application/ApplicationBaseMode.h"
#include "sources/BaseSource.h"
#include "surfaces/BaseSurface.h"
#include "surfaces/GridWarpSurface.h"
#include "surfaces/QuadSurface.h"
#include "surfaces/SurfaceManager.h"
#include "surfaces/SurfaceType.h"

namespace velmora_test {

/// A mode that keeps every call the application makes on it.
class SpyMode : public ofx::velmora::ApplicationBaseMode {
public:
    void update(ofx::velmora::Application*) override { ++updates; }
    void draw(ofx::velmora::Application*) override { ++draws; }
    void onKeyPressed(ofx::velmora::Application*, ofKeyEventArgs& args) override { keys.push_back(args.key); }
    void onMousePressed(ofx::velmora::Application*, ofMouseEventArgs& args) override { presses.push_back(args); }
    void onMouseReleased(ofx::velmora::Application*, ofMouseEventArgs& args) override { releases.push_back(args); }
    void onMouseDragged(ofx::velmora::Application*, ofMouseEventArgs& args) override { drags.push_back(args); }
    void onJointPressed(ofx::velmora::Application*, ofx::velmora::GuiJointEvent& event) override {
        joints.push_back(event);
    }
    void onSurfacePressed(ofx::velmora::Application*, ofx::velmora::GuiSurfaceEvent& event) override {
        surfaces.push_back(event);
    }
    void onBackgroundPressed(ofx::velmora::Application*, ofx::velmora::GuiBackgroundEvent& event) override {
        backgrounds.push_back(event);
    }
    void onGuiEvent(ofx::velmora::Application*, ofx::velmora::GuiEvent& event) override {
        guiEvents.push_back(event);
    }

    int updates = 0;
    int draws = 0;
    std::vector<int> keys;
    std::vector<ofMouseEventArgs> presses;
    std::vector<ofMouseEventArgs> releases;
    std::vector<ofMouseEventArgs> drags;
    std::vector<ofx::velmora::GuiJointEvent> joints;
    std::vector<ofx::velmora::GuiSurfaceEvent> surfaces;
    std::vector<ofx::velmora::GuiBackgroundEvent> backgrounds;
    std::vector<ofx::velmora::GuiEvent> guiEvents;
};

/// Boot and USB folders inside `data` that do not exist, so that no media
/// from the machine are copied in.
inline ofx::velmora::MediaServer::ExternalFolders noExternalMedia(const TemporaryDataFolder& data) {
    ofx::velmora::MediaServer::ExternalFolders folders;
    folders.boot = data.path() + "no-boot/";
    folders.usb0 = data.path() + "no-usb0/";
    folders.usb1 = data.path() + "no-usb1/";
    folders.usb2 = data.path() + "no-usb2/";
    folders.usb3 = data.path() + "no-usb3/";
    return folders;
}

/// Encodes a two-second clip (60 frames) named `name` into the local videos
/// folder of `data`. Returns its path, or an empty string with the reason in
/// `error`.
inline std::string writeLocalClip(TemporaryDataFolder& data, const std::string& name, ClipFormat format,
                                  std::string& error) {
    ClipSettings settings;
    settings.frames = 60;
    return makeClip(data.subfolder("sources/videos"), name, format, settings, error);
}

inline ofKeyEventArgs keyRecord(int key) {
    ofKeyEventArgs args;
    args.key = key;
    return args;
}

/// Presses (and, with `release`, releases) each key of `keys` in turn.
inline void typeKeys(ofx::velmora::Application& app, const std::vector<int>& keys) {
    for (int key : keys) {
        ofKeyEventArgs args = keyRecord(key);
        app.onKeyPressed(args);
    }
}

inline void typeText(ofx::velmora::Application& app, const std::string& text) {
    std::vector<int> keys(text.begin(), text.end());
    typeKeys(app, keys);
}

/// Whether any pixel of the rectangle (window pixels, inclusive) is not black.
inline bool anyLit(int x0, int y0, int x1, int y1) {
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const glm::u8vec4 p = readPixel(x, y);
            if (p.r > 8 || p.g > 8 || p.b > 8) return true;
        }
    }
    return false;
}

/// The line the log prints for a notice under `module`.
inline std::string notice(const std::string& module, const std::string& message) {
    return "[notice ] " + module + ": " + message;
}

/// Rounds to hundredths, without a negative zero, so that float noise (from a
/// scale and its inverse, say) does not tell two equal compositions apart.
inline std::string number(float value) {
    float rounded = std::round(value * 100.0f) / 100.0f;
    if (rounded == 0.0f) rounded = 0.0f;
    std::ostringstream out;
    out << rounded;
    return out.str();
}

/// What an editing command may change in one surface, as text: its kind,
/// scale, perspective or grid size, source and vertices.
inline std::string describeSurface(ofx::velmora::BaseSurface& surface) {
    using ofx::velmora::SurfaceType;
    std::ostringstream out;
    out << "kind " << surface.getType() << " scale " << number(surface.getScale());
    if (surface.getType() == SurfaceType::Quad) {
        out << " perspective " << static_cast<ofx::velmora::QuadSurface&>(surface).getPerspectiveWarping();
    }
    if (surface.getType() == SurfaceType::GridWarp) {
        auto& grid = static_cast<ofx::velmora::GridWarpSurface&>(surface);
        out << " grid " << grid.getGridCols() << "x" << grid.getGridRows();
    }
    out << " source '" << surface.getSource()->getPath() << "'";
    for (const ofx::velmora::Vec3& v : surface.getVertices()) out << " (" << number(v.x) << "," << number(v.y) << ")";
    return out.str();
}

/// Everything an editing step may change in the active preset, as text: the
/// preset and the selection, then per surface `describeSurface` and its
/// texture coordinates to 1e-4 of the texture.
inline std::string describeActivePreset(ofx::velmora::SurfaceManager& surfaces) {
    std::ostringstream out;
    out << "preset " << surfaces.getActivePresetIndex() << " selected " << surfaces.getSelectedSurfaceIndex()
        << " vertex " << surfaces.getSelectedVertexIndex() << "\n";
    for (int i = 0; i < surfaces.size(); ++i) {
        ofx::velmora::BaseSurface* s = surfaces.getSurface(i);
        out << i << ": " << describeSurface(*s) << " tex";
        for (const ofx::velmora::Vec2& t : s->getTexCoords()) {
            out << " (" << number(t.x * 100.0f) << "," << number(t.y * 100.0f) << ")";
        }
        out << "\n";
    }
    return out.str();
}

/// Runs `action` with its log lines kept out of the test's output; an
/// exception still ends the capture before it passes on.
inline void quietly(const std::function<void()>& action) { captureStdoutDroppingStderr(action); }

/// The module whose undo the log lines `printed` tell of: "nothing" when the
/// command manager had nothing to undo.
inline std::string undoneCommandIn(const std::string& printed) {
    std::istringstream lines(printed);
    const std::string prefix = "[notice ] ";
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(prefix, 0) != 0) continue;
        const std::string rest = line.substr(prefix.size());
        const auto colon = rest.find(": ");
        if (colon == std::string::npos) continue;
        const std::string module = rest.substr(0, colon);
        const std::string message = rest.substr(colon + 2);
        if (module == "CmdManager" && message == "Nothing to undo") return "nothing";
        if (module != "CmdManager" && message == "undo") return module;
    }
    return "no undo line in: " + printed;
}

/// A GL window, a data folder of the test's own and an application built in
/// it (not set up). Clears the time override afterwards.
class ApplicationInWindow : public GlWindowTest {
protected:
    void SetUp() override {
        GlWindowTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(data.ok());
        // The autosave clock starts at 0, as when the window has just opened.
        ofSetElapsedTimeOverride(0.0f);
        app = std::make_unique<ofx::velmora::Application>(noExternalMedia(data));
    }
    void TearDown() override {
        app.reset();
        ofClearElapsedTimeOverride();
    }

    /// `setup`, with its log lines kept out of the test's output.
    void setUpApplication() {
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        try {
            app->setup();
        } catch (...) {
            testing::internal::GetCapturedStdout();
            testing::internal::GetCapturedStderr();
            throw;
        }
        setupOut = testing::internal::GetCapturedStdout();
        setupErr = testing::internal::GetCapturedStderr();
    }

    /// One frame as the platform runs it: update, background, draw.
    void frame() {
        app->update();
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        app->draw();
    }

    // Keys, mouse records and frames sent to the application, each with its
    // log lines kept out of the test's output.
    void key(int code) {
        ofKeyEventArgs args = keyRecord(code);
        quietly([&] { app->onKeyPressed(args); });
    }
    void press(float x, float y) {
        ofMouseEventArgs args = pressAt(x, y);
        quietly([&] { app->onMousePressed(args); });
    }
    void drag(float x, float y) {
        ofMouseEventArgs args = dragTo(x, y);
        quietly([&] { app->onMouseDragged(args); });
    }
    void release(float x, float y) {
        ofMouseEventArgs args = releaseAt(x, y);
        quietly([&] { app->onMouseReleased(args); });
    }
    void quietFrame() {
        quietly([&] { frame(); });
    }

    /// Undoes the most recent command and returns the module its undo logged
    /// under ("nothing" when the stack was empty).
    std::string undoneCommand() {
        return undoneCommandIn(captureStdoutDroppingStderr([&] { app->undo(); }));
    }

    TemporaryDataFolder data;
    std::unique_ptr<ofx::velmora::Application> app;
    std::string setupOut;
    std::string setupErr;
};

} // namespace velmora_test
