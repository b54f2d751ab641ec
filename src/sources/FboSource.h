#pragma once

#include <memory>

#include "BaseSource.h"

class ofFbo;

namespace ofx {
namespace velmora {

/// The base of generated sources: pictures a host program draws itself every
/// frame into an offscreen frame buffer, which surfaces then show like any
/// other source.
///
/// A host derives from it, overrides `setup`, `update` and `draw` (and
/// `reset`, to restart its content when a preset that shows it becomes
/// active), gives the source its own name, calls `allocate` and registers it
/// with the media server, which then calls `updateFbo` and `drawFbo` once per
/// frame while the source is active or runs in background. The host owns the
/// object; the source owns its frame buffer, whose texture `getTexture` hands
/// out. Everything that touches the frame buffer needs a current GL context.
/// Main thread only.
class FboSource : public BaseSource {
public:
    /// A source without frame buffer named "FBO Source": type
    /// `SourceType::Fbo`, not loadable, not loaded, drawing enabled.
    FboSource();
    /// Deletes the frame buffer (through this class's own `clear`, not an override).
    ~FboSource() override;

    /// Forgets the texture and deletes the frame buffer. Keeps `loaded` and the name.
    void clear() override;

    /// Host hook, called once when the source is registered. Empty here.
    virtual void setup();
    /// Host hook, called once per frame through `updateFbo`. Empty here.
    virtual void update();
    /// Host hook, called once per frame through `drawFbo` while the frame
    /// buffer is bound. Empty here.
    virtual void draw();

    /// Replaces the frame buffer with a new RGBA one of width x height cleared
    /// to transparent black, and makes its texture the source's texture (the
    /// texture pointer changes). A size the platform cannot allocate leaves a
    /// frame buffer that counts as not allocated.
    void allocate(int width, int height);
    /// With true, `drawFbo` draws nothing and the frame buffer keeps its last picture.
    void setDisableDraw(bool disableDraw);
    /// Width and height of the frame buffer in pixels; 0 without an allocated one.
    int getWidth() const;
    int getHeight() const;

    /// Calls `update`; without an allocated frame buffer, logs the warning
    /// "FBO not allocated" (module "FboSource") instead.
    void updateFbo();
    /// Unless drawing is disabled, binds the frame buffer as `beginFbo` does,
    /// calls `draw` and unbinds it again; nothing is cleared first. Without an
    /// allocated frame buffer, logs the warning "FBO not allocated" instead.
    void drawFbo();
    /// Redirects drawing into the frame buffer with a screen projection of its
    /// size (origin at the top-left corner, y down), until `endFbo`. Without
    /// an allocated frame buffer, logs the warning "FBO not allocated" instead.
    void beginFbo();
    /// Ends what `beginFbo` began. Without an allocated frame buffer, logs the
    /// warning "FBO not allocated" instead.
    void endFbo();

protected:
    /// The frame buffer, made by `allocate`, deleted by `clear`.
    std::unique_ptr<ofFbo> fbo;
    /// When true, `drawFbo` draws nothing.
    bool disableDraw;

private:
    /// Whether there is an allocated frame buffer; logs the warning when not.
    bool checkAllocated() const;
};

} // namespace velmora
} // namespace ofx
