#pragma once

#include <string>

class ofTexture;

namespace ofx {
namespace velmora {

/// The base of every source: something that supplies a texture for surfaces to draw.
///
/// It is the one interface through which surfaces, the project file, commands
/// and source lists see a source: its texture, name, path, kind (a `SourceType`
/// value), sharing count and activity flags. Used by itself over a texture the
/// surface owns, it is a surface's default checkerboard source; `ImageSource`,
/// `VideoSource` and `FboSource` derive from it and set the protected members
/// in their constructors and load operations. The virtual operations do nothing
/// here. A source never owns its texture. Main thread only.
class BaseSource {
public:
    /// Number of users. The media server raises and lowers it on every load and
    /// unload of the same path or name; cloning a surface raises it directly.
    int referenceCount;

    /// A source without texture: type `SourceType::None`, not loadable, not
    /// loaded, not active, not running in background, empty name and path,
    /// reference count 1.
    BaseSource();
    /// The same, over `texture` (not owned, may be null): a surface's default source.
    explicit BaseSource(ofTexture* texture);
    /// Destroys through a base pointer run the destructor of the source's own
    /// kind. Never touches the texture.
    virtual ~BaseSource();

    // A source is an identity shared by pointer and reference count; a copy
    // would be a second owner of the same media.
    BaseSource(const BaseSource&) = delete;
    BaseSource& operator=(const BaseSource&) = delete;

    /// Releases the loaded media and forgets the texture. Nothing here.
    virtual void clear();
    /// Pauses a playing source or resumes a paused one. Nothing here (only
    /// videos pause).
    virtual void togglePause();
    /// Called on the source of every surface of a preset that becomes the shown
    /// one, so that generated content can restart. Nothing here.
    virtual void reset();

    /// The texture the source supplies; null while nothing is loaded. Not owned
    /// by the source nor by the caller.
    ofTexture* getTexture() const;
    /// Display name: the file name of an image or video, or a generated
    /// source's name (its key when the source is not loadable).
    std::string& getName();
    const std::string& getName() const;
    /// The path the media was loaded from (the key of a loadable source); empty
    /// for generated and default sources.
    std::string& getPath();
    const std::string& getPath() const;
    /// True for the kinds loaded from files (image, video).
    bool isLoadable() const;
    /// True after a kind's load attempt, false again after its `clear`.
    bool isLoaded() const;
    /// The kind, a `SourceType` value.
    int getType() const;
    /// Marks the source as used by the shown preset (or a loaded generated source).
    void setActive(bool active);
    /// Whether the source is in use.
    bool isActive() const;
    /// Whether a generated source is updated and drawn even when not active.
    bool runsInBackground() const;

protected:
    /// Texture null, name and path empty, not loadable, not loaded, type
    /// `SourceType::None`, reference count 1; `active` and `runInBackground`
    /// stay as they are.
    void init();
    /// Sets `name` to the last "/"-separated piece of `path`: the whole path when
    /// it holds no "/", the empty name when it ends in "/".
    void setNameFromPath(const std::string& path);

    ofTexture* texture;
    std::string name;
    std::string path;
    bool loadable;
    bool loaded;
    int type;
    bool active;
    bool runInBackground;
};

} // namespace velmora
} // namespace ofx
