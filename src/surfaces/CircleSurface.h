#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include <map>
#include <memory>

#include "ofFbo.h"
#include "ofMesh.h"

#include "QuadSurface.h"
#include "SharedFbo.h"

class ofTexture;

namespace ofx {
namespace velmora {

/// A quad that shows its source cut to the ellipse inscribed in it.
///
/// Geometrically a `QuadSurface` with perspective warping on: the user places
/// four corners and the picture is an ellipse inscribed in the warped quad.
/// The part of the source chosen by the texture coordinates is drawn into a
/// frame buffer of the source texture's size and cut by a second one holding a
/// white ellipse (5 pixels inside every edge), which leaves everything outside
/// the ellipse transparent; the quad's warped draw then shows that frame
/// buffer over the whole quad. The cut picture is kept and made again only
/// when what it is made from changed: the texture, its pixels (an upload), its
/// size or the texture coordinates; a generated source's picture changes
/// without uploads and is cut every frame. The frame buffers are shared: all
/// circles of one picture size hold one mask, and circles that cut the same
/// pixels with the same texture coordinates hold one cut picture (a generated
/// source's circle has its own). Vertices, texture coordinates, hit
/// tests, outlines, `fullScreen` and all messages are the quad's. The frame
/// buffers are rebuilt when the source object changes and whenever they do
/// not match the source texture's size, and released while the source has no
/// picture. Main thread only; construction, drawing and `clone` need a GL
/// context.
class CircleSurface : public QuadSurface {
public:
    /// The quad's default placement for the current window size, warping on,
    /// frame buffers not yet allocated.
    CircleSurface();
    /// As `CircleSurface()`, then the vertices, texture coordinates and warping
    /// flag of `quad` (a count other than 4 throws the quad's errors). The
    /// source is not taken over: the circle shows its own checkerboard until
    /// the caller sets one.
    explicit CircleSurface(const QuadSurface& quad);
    /// Releases the frame buffers, then the quad (which writes "QuadSurface
    /// destructor.").
    ~CircleSurface() override;

    /// The quad's default placement for the current window size with warping
    /// switched on; the coordinates the masked picture is laid over the quad
    /// with are (0, 0), (1, 0), (1, 1), (0, 1). Notifies nothing.
    void setup() override;
    /// Switches alpha blending on (and leaves it on), then, when the source has
    /// an allocated texture, draws the masked picture through the quad's draw
    /// (without one, releases the frame buffers).
    /// For the time of the call the source texture names the masked frame
    /// buffer's texture; afterwards the source, the texture coordinates and the
    /// normalized texture-coordinate switch are as they were. Leaves the colour
    /// white, fill on and the rect mode at the corner.
    void draw() override;
    /// `SurfaceType::Circle` (5).
    int getType() const override;
    /// A new circle with the same vertices, texture coordinates, warping flag
    /// and source (see BaseSurface::clone). Owned by the caller.
    BaseSurface* clone() const override;

    /// Takes both frame buffers at the current source texture's size
    /// (truncated to whole pixels): the mask of that size that circles share
    /// (allocated and painted when there is none yet), and the cut picture
    /// another circle made of the same pixels and coordinates, or else an own,
    /// cleared output. Builds the mesh the source is drawn through. Nothing
    /// without an allocated source texture.
    void setupTextures();
    /// Draws `texture` through the surface's texture coordinates into the
    /// output frame buffer and cuts it to the mask ellipse. Leaves normalized
    /// texture coordinates off; the frame buffers must be set up (an output
    /// shared with other circles changes for them too).
    void drawMaskForSource(ofTexture& texture);
    /// Stores a feathering width; the drawing does not use it.
    void setFeathering(float value);

protected:
    /// White ellipse on transparent black, the size of the source texture;
    /// shared by the circles of that size.
    SharedFbo maskFbo;
    /// The masked picture that is drawn, the same size; shared by the circles
    /// that cut the same picture.
    SharedFbo outputFbo;
    /// 0 at construction; not read by the drawing.
    float feathering;
    /// Rectangle of the source texture's size: vertices (0, 0), (0, h), (w, h),
    /// (w, 0), like the quad's default corners, taking the surface's texture
    /// coordinates vertex by vertex.
    ofMesh maskMesh;
    /// (0, 0), (1, 0), (1, 1), (0, 1): how the output frame buffer is laid
    /// over the quad.
    std::vector<Vec2> defaultTexCoords;
    /// The source the frame buffers were last set up for; not owned, null at
    /// construction.
    BaseSource* lastSource;
    /// The source texture's own GL name while the output's stands in for it.
    int sourceTextureId;

private:
    /// What a cut picture is made from: the texture's pixels (its GL name and
    /// upload stamp), its whole-pixel size and the four texture coordinates.
    struct Composition {
        unsigned int textureId = 0;
        std::uint64_t uploadStamp = 0;
        int width = 0;
        int height = 0;
        std::array<float, 8> texCoords{};
        bool operator<(const Composition& other) const;
        bool operator==(const Composition& other) const;
    };
    /// The cut pictures all circles hold, by what they were cut from.
    static std::map<Composition, std::weak_ptr<ofFbo>>& pictures();

    /// Whether both frame buffers exist at the size `texture` asks for.
    bool frameBuffersMatch(const ofTexture& texture) const;
    /// Whether the source's cut pictures may be shared (not for a generated
    /// source, whose picture changes without uploads).
    bool sharesPictures() const;
    /// What cutting `texture` now would be made from.
    Composition compositionOf(const ofTexture& texture) const;
    /// Whether the output must be cut again for `texture`: always for a
    /// generated source, otherwise when what it is made from changed since.
    bool needsComposing(const ofTexture& texture) const;
    /// Holds the cut picture another circle made for `wanted`, if any.
    bool adoptComposed(const Composition& wanted);
    /// Makes the output show `texture` cut as the coordinates choose it:
    /// adopted from another circle, or cut into an output of its own.
    void compose(ofTexture& texture);
    /// Makes the output the picture others find for `wanted`, moving its
    /// entry from what it held before.
    void registerPicture(const Composition& wanted);
    /// Sets the style the masking pass leaves: white, filled, corner rects.
    static void leaveMaskingStyle();
    /// Lets go of both frame buffers and forgets the composition.
    void releaseFrameBuffers();

    /// What the output holds, when `composedValid`.
    Composition composed;
    bool composedValid = false;

    /// The surface's texture coordinates while the defaults stand in for
    /// them, kept so that drawing reuses its storage every frame.
    std::vector<glm::vec2> savedTexCoords;
};

} // namespace velmora
} // namespace ofx
