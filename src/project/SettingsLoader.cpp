#include "SettingsLoader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <iostream>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "ofFile.h"
#include "ofFilePath.h"
#include "ofLog.h"
#include "ofxXmlSettings.h"

#include "geometry/Vec2.h"
#include "geometry/Vec3.h"
#include "media/MediaServer.h"
#include "sources/BaseSource.h"
#include "sources/SourceType.h"
#include "sources/SourceTypeHelper.h"
#include "sources/VideoSource.h"
#include "surfaces/BaseSurface.h"
#include "surfaces/CircleSurface.h"
#include "surfaces/GridWarpSurface.h"
#include "surfaces/HexagonSurface.h"
#include "surfaces/QuadSurface.h"
#include "surfaces/SurfaceFactory.h"
#include "surfaces/SurfaceManager.h"
#include "surfaces/SurfaceStack.h"
#include "surfaces/SurfaceType.h"
#include "surfaces/TriangleSurface.h"

namespace ofx {
namespace velmora {

namespace {

const char* const loadModule = "SettingsLoader::load()";

// The kind of a surface element without a `type` attribute (and of type 4)
// until its vertex count settles it.
const int unsettledKind = 4;

// What went wrong while reading one surface element, one warning each.
using Problems = std::vector<std::string>;

// Enters a child element for the lifetime of the object, when there is one,
// so that every reader leaves the current element as it found it.
class TagScope {
public:
    TagScope(ofxXmlSettings& xml, const std::string& tag, int which = 0)
        : xml(xml), entered(xml.pushTag(tag, which)) {}
    ~TagScope() {
        if (entered) xml.popTag();
    }
    TagScope(const TagScope&) = delete;
    TagScope& operator=(const TagScope&) = delete;

    bool isEntered() const { return entered; }

private:
    ofxXmlSettings& xml;
    const bool entered;
};

// Coordinates are single precision. A stored text beyond the float range would
// narrow to infinity and put a vertex where no editing can bring it back, so
// such a coordinate reads as 0, as a text without a number does. Values below
// FLT_MAX plus half its spacing still round to FLT_MAX, which is finite.
float readCoordinate(const ofxXmlSettings& xml, const std::string& tag, float defaultValue) {
    const double value = xml.getValue(tag, static_cast<double>(defaultValue));
    static const double overflowsAt =
        static_cast<double>(std::numeric_limits<float>::max()) + std::ldexp(1.0, 103);
    if (!(std::fabs(value) < overflowsAt)) return 0.0f;
    return static_cast<float>(value);
}

// The number of `pointTag` elements in the first `listTag` element (0 without one).
int countPoints(ofxXmlSettings& xml, const std::string& listTag, const std::string& pointTag) {
    TagScope list(xml, listTag);
    return list.isEntered() ? xml.getNumTags(pointTag) : 0;
}

// The first `count` points of the first `listTag` element; point i takes
// `defaults[i]` for a missing coordinate, or 0 when there are no defaults.
std::vector<Vec2> readPoints(ofxXmlSettings& xml, const std::string& listTag, const std::string& pointTag,
                             size_t count, const std::vector<Vec2>& defaults) {
    std::vector<Vec2> points;
    TagScope list(xml, listTag);
    if (!list.isEntered()) return points;
    points.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const Vec2 fallback = i < defaults.size() ? defaults[i] : Vec2(0.0f, 0.0f);
        TagScope point(xml, pointTag, static_cast<int>(i));
        points.emplace_back(readCoordinate(xml, "x", fallback.x), readCoordinate(xml, "y", fallback.y));
    }
    return points;
}

// How one kind reads its two lists: the triangle and the quad take their first
// elements by position, each position with defaults of its own; the hexagon
// and the grid take every element, with 0 for a missing coordinate, and need
// exactly as many as the surface has.
struct ListRule {
    // What the messages call the surface ("a triangle", "a 2 x 2 grid").
    std::string description;
    // Empty: every element is read. Otherwise the defaults of the positions read.
    std::vector<Vec2> vertexDefaults;
    std::vector<Vec2> texCoordDefaults;
};

// Whether `stored` elements give the `needed` ones a surface takes under `rule`.
bool listFits(int stored, size_t needed, bool firstOnly) {
    if (stored < 0) return false;
    const size_t available = static_cast<size_t>(stored);
    return firstOnly ? available >= needed : available == needed;
}

std::string listMismatch(const std::string& what, int stored, size_t needed, const std::string& description) {
    return what + ": " + std::to_string(stored) + " stored where " + description + " takes " +
           std::to_string(needed) + "; keeping the default " + what;
}

// Gives `surface` the stored vertices and texture coordinates. A list whose
// length the kind rejects is not set, so the surface keeps the factory's list,
// and the mismatch is noted: one short list must not cost the whole surface.
void applyLists(ofxXmlSettings& xml, BaseSurface& surface, const ListRule& rule, Problems& problems) {
    const size_t vertexCount = surface.getVertices().size();
    const bool verticesFirstOnly = !rule.vertexDefaults.empty();
    const int storedVertices = countPoints(xml, "vertices", "vertex");
    if (listFits(storedVertices, vertexCount, verticesFirstOnly)) {
        const std::vector<Vec2> points = readPoints(xml, "vertices", "vertex", vertexCount, rule.vertexDefaults);
        std::vector<Vec3> vertices;
        vertices.reserve(points.size());
        for (const Vec2& point : points) vertices.emplace_back(point.x, point.y, 0.0f);
        surface.setVertices(vertices);
    } else {
        problems.push_back(listMismatch("vertices", storedVertices, vertexCount, rule.description));
    }

    const size_t texCoordCount = surface.getTexCoords().size();
    const bool texCoordsFirstOnly = !rule.texCoordDefaults.empty();
    const int storedTexCoords = countPoints(xml, "texCoords", "texCoord");
    if (listFits(storedTexCoords, texCoordCount, texCoordsFirstOnly)) {
        surface.setTexCoords(readPoints(xml, "texCoords", "texCoord", texCoordCount, rule.texCoordDefaults));
    } else {
        problems.push_back(listMismatch("texture coordinates", storedTexCoords, texCoordCount, rule.description));
    }
}

// A new surface of `type` from the factory, as the kind the caller reads.
template <typename Kind>
std::unique_ptr<Kind> makeSurface(SurfaceType type) {
    std::unique_ptr<BaseSurface> made(SurfaceFactory::instance()->createSurface(type));
    Kind* kind = dynamic_cast<Kind*>(made.get());
    if (kind == nullptr) throw std::runtime_error("the surface factory made a surface of another kind");
    made.release();
    return std::unique_ptr<Kind>(kind);
}

std::unique_ptr<TriangleSurface> readTriangle(ofxXmlSettings& xml, Problems& problems) {
    std::unique_ptr<TriangleSurface> triangle = makeSurface<TriangleSurface>(SurfaceType::Triangle);
    const ListRule rule{"a triangle",
                        {Vec2(0.0f, 0.0f), Vec2(100.0f, 0.0f), Vec2(0.0f, 100.0f)},
                        {Vec2(0.0f, 0.0f), Vec2(1.0f, 0.0f), Vec2(0.0f, 1.0f)}};
    applyLists(xml, *triangle, rule, problems);
    return triangle;
}

std::unique_ptr<QuadSurface> readQuad(ofxXmlSettings& xml, const std::string& description, Problems& problems) {
    std::unique_ptr<QuadSurface> quad = makeSurface<QuadSurface>(SurfaceType::Quad);
    const ListRule rule{description,
                        {Vec2(0.0f, 0.0f), Vec2(100.0f, 0.0f), Vec2(100.0f, 100.0f), Vec2(0.0f, 100.0f)},
                        {Vec2(0.0f, 0.0f), Vec2(1.0f, 0.0f), Vec2(1.0f, 1.0f), Vec2(0.0f, 1.0f)}};
    applyLists(xml, *quad, rule, problems);
    // The factory's quads warp; a stored quad warps only when the file says so.
    bool warping = false;
    TagScope properties(xml, "properties");
    if (properties.isEntered()) warping = xml.getValue("perspectiveWarping", 0) != 0;
    quad->setPerspectiveWarping(warping);
    return quad;
}

// Whether a grid of `cols` x `rows` cells has exactly `storedVertices` grid
// points. Counted in 64 bits, so no stored size can overflow into a match; a
// size that does not match is never laid out, so a file cannot ask for more
// grid points than it holds.
bool gridSizeFits(int cols, int rows, int storedVertices) {
    if (cols < 1 || rows < 1) return false;
    const std::int64_t points = (static_cast<std::int64_t>(cols) + 1) * (static_cast<std::int64_t>(rows) + 1);
    return points == static_cast<std::int64_t>(storedVertices);
}

std::unique_ptr<GridWarpSurface> readGridWarp(ofxXmlSettings& xml, Problems& problems) {
    int cols = 0;
    int rows = 0;
    bool sizeStored = false;
    {
        TagScope properties(xml, "properties");
        if (properties.isEntered()) {
            sizeStored = xml.tagExists("gridCols") || xml.tagExists("gridRows");
            cols = xml.getValue("gridCols", 0);
            rows = xml.getValue("gridRows", 0);
        }
    }
    const int storedVertices = countPoints(xml, "vertices", "vertex");
    std::unique_ptr<GridWarpSurface> grid = makeSurface<GridWarpSurface>(SurfaceType::GridWarp);
    if (gridSizeFits(cols, rows, storedVertices)) {
        grid->setGridCols(cols);
        grid->setGridRows(rows);
        grid->createGridMesh();
    } else if (sizeStored) {
        problems.push_back("grid size " + std::to_string(cols) + " x " + std::to_string(rows) +
                           " does not fit the " + std::to_string(storedVertices) +
                           " stored vertices; keeping the grid at " + std::to_string(grid->getGridCols()) + " x " +
                           std::to_string(grid->getGridRows()));
    }
    const ListRule rule{"a " + std::to_string(grid->getGridCols()) + " x " + std::to_string(grid->getGridRows()) +
                            " grid",
                        {},
                        {}};
    applyLists(xml, *grid, rule, problems);
    return grid;
}

std::unique_ptr<HexagonSurface> readHexagon(ofxXmlSettings& xml, Problems& problems) {
    std::unique_ptr<HexagonSurface> hexagon = makeSurface<HexagonSurface>(SurfaceType::Hexagon);
    applyLists(xml, *hexagon, ListRule{"a hexagon", {}, {}}, problems);
    return hexagon;
}

// The kind the vertex count gives an element without a kind of its own.
// Hexagons and circles are never inferred.
int inferKind(int storedVertices) {
    if (storedVertices == 3) return SurfaceType::Triangle;
    if (storedVertices == 4) return SurfaceType::Quad;
    if (storedVertices > 4) return SurfaceType::GridWarp;
    return unsettledKind;
}

// The surface an element of `kind` describes; null for a kind that is none of
// the five.
std::unique_ptr<BaseSurface> readSurface(ofxXmlSettings& xml, int kind, Problems& problems) {
    switch (kind) {
    case SurfaceType::Triangle: return readTriangle(xml, problems);
    case SurfaceType::Quad: return readQuad(xml, "a quad", problems);
    case SurfaceType::Circle: {
        // A circle is stored as a quad; the quad is only the circle's template.
        std::unique_ptr<QuadSurface> quad = readQuad(xml, "a circle", problems);
        std::unique_ptr<BaseSurface> circle(new CircleSurface(*quad));
        return circle;
    }
    case SurfaceType::GridWarp: return readGridWarp(xml, problems);
    case SurfaceType::Hexagon: return readHexagon(xml, problems);
    default: return nullptr;
    }
}

// What an element's `source` names.
struct SourceRequest {
    std::string type;
    std::string name;
    bool loop = true;
};

SourceRequest readSourceRequest(ofxXmlSettings& xml) {
    SourceRequest request;
    TagScope source(xml, "source");
    if (!source.isEntered()) return request;
    request.type = xml.getValue("source-type", "");
    request.name = xml.getValue("source-name", "");
    request.loop = xml.getValue("source-loop", 1) != 0;
    return request;
}

// A stored media name is a file name inside the folder of its kind. Anything
// that could lead out of it (a separator, "." or "..") is refused, so a project
// file can never make the program open a file elsewhere; so is a NUL (a
// character reference can hold one), at which the system would cut the name.
bool isPlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

// The source type whose text is `text`, checked before conversion: the
// conversion ends the process on any other text, and a file must never do that.
bool knownSourceType(const std::string& text, SourceType& type) {
    for (SourceType candidate : {SourceType::None, SourceType::Image, SourceType::Video, SourceType::Fbo}) {
        if (SourceTypeHelper::GetSourceTypeHelperName(candidate) == text) {
            type = SourceTypeHelper::GetSourceTypeHelperEnum(text);
            return true;
        }
    }
    return false;
}

// The source `request` names, loaded through the media server (which counts
// the new user), or null. Null with an empty `problem` means the element asks
// for its default source; otherwise `problem` says why the named source
// cannot be had. Every case that would end the process in the media server is
// refused here first.
BaseSource* findSource(MediaServer& mediaServer, const SourceRequest& request, std::string& problem) {
    problem.clear();
    if (request.name.empty() || request.name == "none" || request.type.empty()) return nullptr;
    SourceType type = SourceType::None;
    if (!knownSourceType(request.type, type)) {
        problem = "unknown source type \"" + request.type + "\"";
        return nullptr;
    }
    if (type == SourceType::None) {
        problem = "source type none with the source name \"" + request.name + "\"";
        return nullptr;
    }
    if (type == SourceType::Fbo) {
        const std::vector<std::string> registered = mediaServer.getFboSourceNames();
        if (std::find(registered.begin(), registered.end(), request.name) == registered.end()) {
            problem = "no generated source named \"" + request.name + "\" is registered";
            return nullptr;
        }
        return mediaServer.loadMedia(request.name, SourceType::Fbo);
    }
    const std::string kind = type == SourceType::Image ? "image" : "video";
    if (!isPlainFileName(request.name)) {
        problem = "the " + kind + " name \"" + request.name + "\" is not a plain file name";
        return nullptr;
    }
    const std::string folder = mediaServer.getDefaultMediaDir(type);
    // The key the source lists use for the same file: the folder's data path
    // in its relative form, directly followed by the name.
    const std::string path = ofToDataPath(folder) + request.name;
    if (!ofFile(path, ofFile::Reference).isFile()) {
        problem = "no " + kind + " file \"" + request.name + "\" in " + folder;
        return nullptr;
    }
    BaseSource* source = mediaServer.loadMedia(path, type);
    if (type == SourceType::Video) {
        if (VideoSource* video = dynamic_cast<VideoSource*>(source)) video->setLoop(request.loop);
    }
    return source;
}

std::string elementLabel(int preset, int surface) {
    return "Preset " + std::to_string(preset) + ", surface " + std::to_string(surface) + ": ";
}

// Builds the `index`-th surface element of the current `surfaces` element and
// appends it to `preset`. The kind is settled and the surface built before its
// source is looked for, so an element that builds nothing loads nothing.
void loadSurfaceElement(ofxXmlSettings& xml, int index, SurfaceStack& preset, MediaServer& mediaServer,
                        const std::string& label) {
    try {
        int kind = xml.getAttribute("surface", "type", unsettledKind, index);
        TagScope element(xml, "surface", index);
        if (!element.isEntered()) return;
        if (kind == unsettledKind) kind = inferKind(countPoints(xml, "vertices", "vertex"));

        Problems problems;
        std::unique_ptr<BaseSurface> surface = readSurface(xml, kind, problems);
        for (const std::string& problem : problems) ofLogWarning(loadModule) << label << problem;
        if (!surface) return;

        std::string problem;
        BaseSource* source = findSource(mediaServer, readSourceRequest(xml), problem);
        if (!problem.empty()) ofLogWarning(loadModule) << label << problem << "; keeping the default source";
        if (source != nullptr) surface->setSource(source);

        preset.push_back(surface.get());
        surface.release();
    } catch (const std::exception& error) {
        ofLogWarning(loadModule) << label << "could not be built (" << error.what() << "); it is left out";
    } catch (...) {
        ofLogWarning(loadModule) << label << "could not be built; it is left out";
    }
}

// The keys under which the media server holds the sources the surfaces of
// every preset show: one entry per surface, as each surface holds one use.
std::vector<std::string> sourceKeysOf(SurfaceManager& surfaceManager) {
    std::vector<std::string> keys;
    for (unsigned int p = 0; p < surfaceManager.getNumPresets(); ++p) {
        SurfaceStack* preset = surfaceManager.getPresetAt(p);
        for (int i = 0; i < preset->size(); ++i) {
            const BaseSurface* surface = preset->at(i);
            const BaseSource* source = surface->getSource();
            if (source == nullptr || source == surface->getDefaultSource() || source->getType() == SourceType::None) {
                continue;
            }
            keys.push_back(source->isLoadable() ? source->getPath() : source->getName());
        }
    }
    return keys;
}

void writePoints(ofxXmlSettings& xml, const std::string& listTag, const std::string& pointTag,
                 const std::vector<Vec2>& points) {
    const int listIndex = xml.addTag(listTag);
    TagScope list(xml, listTag, listIndex);
    for (const Vec2& point : points) {
        const int pointIndex = xml.addTag(pointTag);
        TagScope element(xml, pointTag, pointIndex);
        xml.addValue("x", static_cast<double>(point.x));
        xml.addValue("y", static_cast<double>(point.y));
    }
}

void writeSource(ofxXmlSettings& xml, const BaseSource& source) {
    const int sourceIndex = xml.addTag("source");
    TagScope element(xml, "source", sourceIndex);
    xml.addValue("source-type", SourceTypeHelper::GetSourceTypeHelperName(static_cast<SourceType>(source.getType())));
    xml.addValue("source-name", source.getName().empty() ? std::string("none") : source.getName());
    if (source.getType() == SourceType::Video) {
        const VideoSource* video = dynamic_cast<const VideoSource*>(&source);
        xml.addValue("source-loop", video == nullptr || video->getLoop() ? 1 : 0);
    }
}

void writeSurface(ofxXmlSettings& xml, const BaseSurface& surface) {
    const int type = surface.getType();
    const int surfaceIndex = xml.addTag("surface");
    xml.addAttribute("surface", "type", type, surfaceIndex);
    TagScope element(xml, "surface", surfaceIndex);

    std::vector<Vec2> vertices;
    for (const Vec3& vertex : surface.getVertices()) vertices.emplace_back(vertex.x, vertex.y);
    writePoints(xml, "vertices", "vertex", vertices);
    writePoints(xml, "texCoords", "texCoord", surface.getTexCoords());
    writeSource(xml, *surface.getSource());

    if (type == SurfaceType::Quad || type == SurfaceType::Circle) {
        if (const QuadSurface* quad = dynamic_cast<const QuadSurface*>(&surface)) {
            const int propertiesIndex = xml.addTag("properties");
            TagScope properties(xml, "properties", propertiesIndex);
            xml.addValue("perspectiveWarping", quad->getPerspectiveWarping() ? 1 : 0);
        }
    } else if (type == SurfaceType::GridWarp) {
        if (const GridWarpSurface* grid = dynamic_cast<const GridWarpSurface*>(&surface)) {
            const int propertiesIndex = xml.addTag("properties");
            TagScope properties(xml, "properties", propertiesIndex);
            xml.addValue("gridCols", grid->getGridCols());
            xml.addValue("gridRows", grid->getGridRows());
        }
    }
}

void logProblems(const char* module, const Problems& problems) {
    for (const std::string& problem : problems) ofLogWarning(module) << problem;
}

} // namespace

SettingsLoader* SettingsLoader::_instance = nullptr;

SettingsLoader* SettingsLoader::instance() {
    if (_instance == nullptr) _instance = new SettingsLoader();
    return _instance;
}

SettingsLoader::SettingsLoader() : lastLoadedFilename("surfaces.xml") {}

bool SettingsLoader::save(SurfaceManager& surfaceManager, std::string fileName) {
    // A document without presets is an empty file, which no load accepts:
    // writing it would replace a loadable project with an unloadable one.
    if (surfaceManager.getNumPresets() == 0) return false;
    ofxXmlSettings xml;
    for (unsigned int p = 0; p < surfaceManager.getNumPresets(); ++p) {
        SurfaceStack* preset = surfaceManager.getPresetAt(p);
        const int presetIndex = xml.addTag("surfaces");
        TagScope element(xml, "surfaces", presetIndex);
        for (int i = 0; i < preset->size(); ++i) writeSurface(xml, *preset->at(i));
    }
    return xml.save(fileName);
}

const std::string& SettingsLoader::getLoadProblem() const { return loadProblem; }

bool SettingsLoader::load(SurfaceManager& surfaceManager, MediaServer& mediaServer, std::string fileName) {
    ofxXmlSettings xml;
    if (!xml.load(fileName)) {
        loadProblem = xml.getLoadProblem();
        ofLogWarning(loadModule) << "Could not load XML settings";
        return false;
    }
    loadProblem.clear();
    if (!xml.tagExists("surfaces")) xml.addTag("surfaces");
    const int numPresets = xml.getNumTags("surfaces");
    std::cout << "numPresets: " << numPresets << std::endl;

    // The replaced surfaces' sources are given back only once the new surfaces
    // hold theirs, so a source both projects show is never closed and reopened.
    const std::vector<std::string> replacedSources = sourceKeysOf(surfaceManager);
    // The checkerboard the old surfaces share is kept for the new ones: made
    // again at every load, its memory would churn and never be given back.
    const std::shared_ptr<const void> checkerboard = BaseSurface::holdCheckerboard();
    surfaceManager.clearPresets();
    try {
        for (int p = 0; p < numPresets; ++p) {
            SurfaceStack* preset = surfaceManager.createPreset();
            TagScope element(xml, "surfaces", p);
            const int numSurfaces = xml.getNumTags("surface");
            for (int s = 0; s < numSurfaces; ++s) {
                loadSurfaceElement(xml, s, *preset, mediaServer, elementLabel(p, s));
            }
        }
    } catch (const std::exception& error) {
        ofLogWarning(loadModule) << "Could not build every preset: " << error.what();
    } catch (...) {
        ofLogWarning(loadModule) << "Could not build every preset";
    }
    for (const std::string& key : replacedSources) mediaServer.unloadMedia(key);

    lastLoadedFilename = fileName;
    return true;
}

bool SettingsLoader::create(std::string fileName) {
    // A host started beside a data folder that does not exist yet gets one:
    // only a folder that cannot be made keeps the save from being tried.
    makeFolders(fileName);
    ofxXmlSettings xml;
    xml.addTag("surfaces");
    return xml.save(fileName);
}

bool SettingsLoader::makeFolders(std::string fileName) {
    // The media server's local folders; the project's folder first, so that
    // its failure is the one reported for a data folder that cannot be made.
    const std::string folders[] = {of::filesystem::path(ofToDataPath(fileName, true)).parent_path().string(),
                                   ofToDataPath("sources/images/", true), ofToDataPath("sources/videos/", true)};
    for (const std::string& folder : folders) {
        std::error_code error;
        of::filesystem::create_directories(folder, error);
        if (error || !of::filesystem::is_directory(folder, error)) {
            ofLogError("SettingsLoader::makeFolders")
                << "Could not make the folder " << folder << ": " << (error ? error.message() : "a file is in the way");
            return false;
        }
    }
    return true;
}

std::string SettingsLoader::getLastLoadedFilename() { return lastLoadedFilename; }

TriangleSurface* SettingsLoader::getTriangleSurface(ofxXmlSettings* xmlSettings) {
    if (xmlSettings == nullptr) return nullptr;
    Problems problems;
    std::unique_ptr<TriangleSurface> surface = readTriangle(*xmlSettings, problems);
    logProblems("SettingsLoader::getTriangleSurface", problems);
    return surface.release();
}

QuadSurface* SettingsLoader::getQuadSurface(ofxXmlSettings* xmlSettings) {
    if (xmlSettings == nullptr) return nullptr;
    Problems problems;
    std::unique_ptr<QuadSurface> surface = readQuad(*xmlSettings, "a quad", problems);
    logProblems("SettingsLoader::getQuadSurface", problems);
    return surface.release();
}

GridWarpSurface* SettingsLoader::getGridWarpSurface(ofxXmlSettings* xmlSettings) {
    if (xmlSettings == nullptr) return nullptr;
    Problems problems;
    std::unique_ptr<GridWarpSurface> surface = readGridWarp(*xmlSettings, problems);
    logProblems("SettingsLoader::getGridWarpSurface", problems);
    return surface.release();
}

HexagonSurface* SettingsLoader::getHexagonSurface(ofxXmlSettings* xmlSettings) {
    if (xmlSettings == nullptr) return nullptr;
    Problems problems;
    std::unique_ptr<HexagonSurface> surface = readHexagon(*xmlSettings, problems);
    logProblems("SettingsLoader::getHexagonSurface", problems);
    return surface.release();
}

} // namespace velmora
} // namespace ofx
