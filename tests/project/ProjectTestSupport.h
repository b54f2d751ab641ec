#pragma once
// Shared pieces of the project-file tests: a fixture with a window, a data
// folder of its own, a media server and a surface manager; a one-line
// description of every preset and surface; small XML builders; and the
// warnings a load prints. Files, log lines and output capture come from
// tests/support.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CaptureOutput.h"
#include "ExternalMediaFolders.h"
#include "FileContents.h"
#include "GlTestWindow.h"
#include "LogLines.h"
#include "TestMedia.h"
#include "TestSources.h"
#include "ofFilePath.h"

#include "media/MediaServer.h"
#include "project/SettingsLoader.h"
#include "sources/BaseSource.h"
#include "sources/FboSource.h"
#include "sources/SourceType.h"
#include "sources/VideoSource.h"
#include "surfaces/BaseSurface.h"
#include "surfaces/GridWarpSurface.h"
#include "surfaces/QuadSurface.h"
#include "surfaces/SurfaceManager.h"
#include "surfaces/SurfaceStack.h"
#include "surfaces/SurfaceType.h"

namespace project_test {

using ofx::velmora::BaseSource;
using ofx::velmora::BaseSurface;
using ofx::velmora::FboSource;
using ofx::velmora::GridWarpSurface;
using ofx::velmora::MediaServer;
using ofx::velmora::QuadSurface;
using ofx::velmora::SettingsLoader;
using ofx::velmora::SourceType;
using ofx::velmora::SurfaceManager;
using ofx::velmora::SurfaceStack;
using ofx::velmora::SurfaceType;
using ofx::velmora::VideoSource;

namespace fs = std::filesystem;

using velmora_test::captureStdout;
using velmora_test::hasLine;
using velmora_test::readFile;
using velmora_test::writeFile;

inline std::string goldenPath(const std::string& name) { return std::string(VELMORA_PROJECT_GOLDEN_DIR) + name; }

/// A generated source a host would register under a name of its choice.
using NamedGeneratedSource = velmora_test::NamedFboSource;

inline std::string number(float value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

inline std::string kindName(int type) {
    switch (type) {
    case SurfaceType::Triangle: return "triangle";
    case SurfaceType::Quad: return "quad";
    case SurfaceType::GridWarp: return "grid";
    case SurfaceType::Hexagon: return "hexagon";
    case SurfaceType::Circle: return "circle";
    default: return "kind" + std::to_string(type);
    }
}

/// One surface in one line: kind (with the grid's size), vertices, texture
/// coordinates, the warping flag of quads and circles, and the source as
/// "none" (its own checkerboard) or type:name.
inline std::string describe(const BaseSurface& surface) {
    std::string text = kindName(surface.getType());
    if (const auto* grid = dynamic_cast<const GridWarpSurface*>(&surface)) {
        text += std::to_string(grid->getGridCols()) + "x" + std::to_string(grid->getGridRows());
    }
    text += " v";
    for (const auto& vertex : surface.getVertices()) {
        text += "(" + number(vertex.x) + "," + number(vertex.y);
        if (vertex.z != 0.0f) text += "," + number(vertex.z);
        text += ")";
    }
    text += " t";
    for (const auto& texCoord : surface.getTexCoords()) {
        text += "(" + number(texCoord.x) + "," + number(texCoord.y) + ")";
    }
    if (const auto* quad = dynamic_cast<const QuadSurface*>(&surface)) {
        text += quad->getPerspectiveWarping() ? " warp1" : " warp0";
    }
    const BaseSource* source = surface.getSource();
    if (source == surface.getDefaultSource()) {
        text += " none";
    } else {
        static const char* const types[] = {"none", "image", "video", "fbo"};
        const int type = source->getType();
        text += " " + std::string(type >= 0 && type <= 3 ? types[type] : "?") + ":" + source->getName();
    }
    return text;
}

/// Every preset: surfaces joined by " ; ", presets by " | ", "-" for a preset
/// without surfaces.
inline std::string describe(SurfaceManager& manager) {
    std::string text;
    for (unsigned int p = 0; p < manager.getNumPresets(); ++p) {
        if (p > 0) text += " | ";
        SurfaceStack* preset = manager.getPresetAt(p);
        if (preset->size() == 0) text += "-";
        for (int i = 0; i < preset->size(); ++i) {
            if (i > 0) text += " ; ";
            text += describe(*preset->at(i));
        }
    }
    return text;
}

/// The messages of the lines logged under `module` at warning level in `output`.
inline std::vector<std::string> warningsIn(const std::string& output,
                                           const std::string& module = "SettingsLoader::load()") {
    const std::string start = "[warning] " + module + ": ";
    std::vector<std::string> messages;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        if (line.compare(0, start.size(), start) == 0) messages.push_back(line.substr(start.size()));
    }
    return messages;
}

// --- XML builders for small documents -------------------------------------

/// "<tag><x>x</x><y>y</y></tag>"; "-" leaves the coordinate's element out.
inline std::string point(const std::string& tag, const std::string& x, const std::string& y) {
    std::string text = "<" + tag + ">";
    if (x != "-") text += "<x>" + x + "</x>";
    if (y != "-") text += "<y>" + y + "</y>";
    return text + "</" + tag + ">";
}

/// A `vertices` element of `count` vertices at (10 i, 20 i).
inline std::string vertices(int count) {
    std::string text = "<vertices>";
    for (int i = 0; i < count; ++i) text += point("vertex", std::to_string(10 * i), std::to_string(20 * i));
    return text + "</vertices>";
}

/// A `texCoords` element of `count` texture coordinates at (i / 10, i / 20).
inline std::string texCoords(int count) {
    std::string text = "<texCoords>";
    for (int i = 0; i < count; ++i) text += point("texCoord", number(i / 10.0f), number(i / 20.0f));
    return text + "</texCoords>";
}

/// What `vertices(count)` reads as.
inline std::string storedVertices(int count) {
    std::string text = "v";
    for (int i = 0; i < count; ++i) text += "(" + std::to_string(10 * i) + "," + std::to_string(20 * i) + ")";
    return text;
}

/// What `texCoords(count)` reads as.
inline std::string storedTexCoords(int count) {
    std::string text = "t";
    for (int i = 0; i < count; ++i) text += "(" + number(i / 10.0f) + "," + number(i / 20.0f) + ")";
    return text;
}

/// A `source` element.
inline std::string source(const std::string& type, const std::string& name) {
    return "<source><source-type>" + type + "</source-type><source-name>" + name + "</source-name></source>";
}

// The factory's geometry in the 1024 x 768 test window.
const std::string factoryTriangleVertices = "v(512,50)(974,718)(50,718)";
const std::string factoryTriangleTexCoords = "t(0.5,0)(1,1)(0,1)";
const std::string factoryQuadVertices = "v(50,50)(974,50)(974,718)(50,718)";
const std::string factoryQuadTexCoords = "t(0,0)(1,0)(1,1)(0,1)";
const std::string factoryGridVertices = "v(100,100)(512,100)(924,100)(100,384)(512,384)(924,384)(100,668)(512,668)(924,668)";
const std::string factoryGridTexCoords = "t(0,0)(0.5,0)(1,0)(0,0.5)(0.5,0.5)(1,0.5)(0,1)(0.5,1)(1,1)";
const std::string factoryHexagonTexCoords = "t(0.5,0.5)(0.333333,0)(0.666667,0)(1,0.5)(0.666667,1)(0.333333,1)(0,0.5)";

/// A window, a data folder of its own with the two media folders, a media
/// server over empty boot and USB folders, and a surface manager using it.
/// Members are destroyed surfaces first, then sources, then the folder.
class ProjectTest : public velmora_test::GlWindowTest {
protected:
    void SetUp() override {
        GlWindowTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(data.ok()) << "cannot make a temporary data folder";
        images = data.subfolder("sources/images");
        videos = data.subfolder("sources/videos");
        server.reset(new MediaServer(velmora_test::emptyExternalFolders(data)));
        manager.reset(new SurfaceManager());
        manager->setMediaServer(server.get());
    }
    void TearDown() override {
        manager.reset();
        server.reset();
    }

    /// A small opaque PNG named `name` in the local images folder.
    void makeImage(const std::string& name) {
        ASSERT_FALSE(velmora_test::writePng(images, name, 4, 4, [](int, int) {
                         return velmora_test::Rgba{200, 10, 10, 255};
                     }).empty())
            << "cannot write " << name;
    }
    /// A short clip named `name` in the local videos folder.
    void makeVideo(const std::string& name) {
        std::string error;
        velmora_test::ClipSettings settings;
        settings.frames = 5;
        ASSERT_FALSE(velmora_test::makeClip(videos, name, velmora_test::ClipFormat::H264Mp4, settings, error).empty())
            << error;
    }
    /// The media server's key for a file of the local images folder.
    /// Registers a generated source named `name` with the media server; the
    /// fixture keeps it alive for as long as the server runs.
    NamedGeneratedSource* registerGenerated(const std::string& name) {
        generated.emplace_back(new NamedGeneratedSource(name));
        server->addFboSource(generated.back().get());
        return generated.back().get();
    }
    static std::string imageKey(const std::string& name) { return ofToDataPath("sources/images/") + name; }
    static std::string videoKey(const std::string& name) { return ofToDataPath("sources/videos/") + name; }

    /// Writes `document` to "project.xml" and loads it; the output in `output`.
    bool loadDocument(const std::string& document, std::string& output) {
        writeFile(data.path() + "project.xml", document);
        bool loaded = false;
        output = captureStdout([&] { loaded = SettingsLoader::instance()->load(*manager, *server, "project.xml"); });
        return loaded;
    }
    /// Saves the manager to `name` in the data folder and returns the bytes written.
    std::string saveAndRead(const std::string& name) {
        EXPECT_TRUE(SettingsLoader::instance()->save(*manager, name));
        return readFile(data.path() + name);
    }

    velmora_test::TemporaryDataFolder data;
    std::string images;
    std::string videos;
    std::vector<std::unique_ptr<NamedGeneratedSource>> generated;
    std::unique_ptr<MediaServer> server;
    std::unique_ptr<SurfaceManager> manager;
};

} // namespace project_test
