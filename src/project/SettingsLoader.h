#pragma once

#include <string>

class ofxXmlSettings;

namespace ofx {
namespace velmora {

class GridWarpSurface;
class HexagonSurface;
class MediaServer;
class QuadSurface;
class SurfaceManager;
class TriangleSurface;

/// Writes the composition held by the surface manager to the XML project file,
/// and rebuilds presets, surfaces and their sources from it.
///
/// The document is a sequence of top-level `surfaces` elements, one per preset
/// in index order, each holding one `surface` element per surface in stack
/// order: its `type` attribute, its `vertices` and `texCoords`, its `source`
/// (type, name and, for a video, the loop flag) and, for quads, circles and
/// grids, its `properties`. Coordinates are written in fixed notation with nine
/// decimals, so a save, load and save again gives the same bytes.
///
/// Reading is forgiving, because the file is hours of the user's alignment
/// work: a list of the wrong length, an impossible grid size, a missing or
/// unsafe media name, an unknown source type or an unregistered generated
/// source each cost only that piece (the surface keeps the factory's geometry
/// or its checkerboard) and give one warning under "SettingsLoader::load()"
/// naming the preset and surface; the rest of the project loads. Nothing is
/// changed before the whole file has been read and parsed, and no exception
/// leaves `load` once it has begun replacing the presets. Saving goes through
/// the platform's atomic save, so the old file is replaced only by a complete
/// new one.
///
/// A singleton that is never destroyed. Main thread only; `load` needs a
/// current GL context (surfaces and sources make textures).
class SettingsLoader {
public:
    /// The loader, created on the first call.
    static SettingsLoader* instance();

    SettingsLoader(const SettingsLoader&) = delete;
    SettingsLoader& operator=(const SettingsLoader&) = delete;

    /// Writes every preset of `surfaceManager` to `fileName` (relative to the
    /// data folder), replacing an earlier file only once the new one is
    /// complete. True when it was written; false when the folder is missing,
    /// the file cannot be written, or the manager has no presets (that document
    /// would be an empty file, which no load accepts); any earlier file is then
    /// left byte for byte as it was. Logs nothing itself (the platform names the failure);
    /// touches neither the presets nor the last loaded file name.
    bool save(SurfaceManager& surfaceManager, std::string fileName);

    /// Replaces all presets of `surfaceManager` with those of `fileName`
    /// (relative to the data folder), finding the sources the file names
    /// through `mediaServer`, and prints "numPresets: " and the preset count to
    /// standard output. A file that cannot be read or parsed (missing, empty,
    /// malformed, a folder, a FIFO, the empty name) gives the warning "Could not
    /// load XML settings" and false, with the presets and the last loaded file
    /// name unchanged. Otherwise true: faulty pieces are warned about and
    /// mended as described above, and the sources of the replaced surfaces are
    /// released after the new surfaces hold theirs, so a source both projects
    /// use stays loaded. Needs a GL context.
    bool load(SurfaceManager& surfaceManager, MediaServer& mediaServer, std::string fileName);
    /// Why the last `load` refused its file, in the XML reader's words ("elements
    /// nested deeper than 256 levels at line 3"); empty after a load that
    /// succeeded and before any load.
    const std::string& getLoadProblem() const;

    /// Writes the default document, one preset without surfaces, to `fileName`
    /// as `save` writes, after `makeFolders(fileName)`. True when it was written.
    bool create(std::string fileName);

    /// Makes what is missing of the folder that holds `fileName` (relative to
    /// the data folder: the data folder itself for a plain name) and of the
    /// local media folders in the data folder, "sources/images/" and
    /// "sources/videos/". True when they all exist afterwards. A folder that
    /// cannot be made (no permission, a file in the way) gives one error line,
    /// "Could not make the folder <path>: <reason>" (module
    /// "SettingsLoader::makeFolders"), and false; what could be made stays.
    bool makeFolders(std::string fileName);

    /// The file name given to the last successful `load`, exactly as passed;
    /// "surfaces.xml" before any.
    std::string getLastLoadedFilename();

    // The readers take a settings object whose current element is a `surface`
    // element and leave it there. Each returns a new surface owned by the
    // caller, made by the surface factory and given the stored geometry. A list
    // whose length the kind rejects keeps the factory's geometry, with a
    // warning under the reader's name. They need a GL context.

    /// A triangle from the first three stored vertices and texture coordinates.
    TriangleSurface* getTriangleSurface(ofxXmlSettings* xmlSettings);
    /// A quad from the first four stored vertices and texture coordinates, with
    /// the stored perspective warping flag (off when missing).
    QuadSurface* getQuadSurface(ofxXmlSettings* xmlSettings);
    /// A grid warp from all stored vertices and texture coordinates; its size
    /// comes from `gridCols` and `gridRows` only when both are at least 1 and
    /// give exactly as many grid points as there are stored vertices, otherwise
    /// the grid stays 2 x 2.
    GridWarpSurface* getGridWarpSurface(ofxXmlSettings* xmlSettings);
    /// A hexagon from all stored vertices and texture coordinates.
    HexagonSurface* getHexagonSurface(ofxXmlSettings* xmlSettings);

private:
    SettingsLoader();

    static SettingsLoader* _instance;

    std::string lastLoadedFilename;
    std::string loadProblem;
};

} // namespace velmora
} // namespace ofx
