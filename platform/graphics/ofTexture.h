#pragma once
// A picture in GPU memory: an OpenGL 2D texture shared by its copies.

#include <cstdint>
#include <memory>

class ofPixels;

/// What describes a texture to the code that binds and draws it.
///
/// An ofTexture hands its data out by reference (getTextureData), and binding
/// reads `textureID` from it every time: code may put another texture's id
/// there for one draw and put the old one back afterwards. Every texture here
/// is a GL_TEXTURE_2D of exactly the picture's size (non-power-of-two sizes
/// allowed), so `tex_t` and `tex_u` are 1 and `tex_w`, `tex_h` equal `width`
/// and `height`. Enum fields hold GL enum values as plain ints.
struct ofTextureData {
    /// The GL texture name bound by ofTexture::bind (0 before allocation).
    unsigned int textureID = 0;
    /// GL_TEXTURE_2D (0x0DE1) for every texture of this platform.
    int textureTarget = 0x0DE1;
    /// Internal format the storage was allocated with (GL_RGBA, GL_RGB,
    /// GL_LUMINANCE, ...); 0 before allocation.
    int glInternalFormat = 0;
    /// Whether GL storage exists (kept equal to ofTexture::isAllocated).
    bool bAllocated = false;
    /// Picture size in pixels.
    float width = 0.0f;
    float height = 0.0f;
    /// Size of the GL storage in pixels (equal to width and height here).
    float tex_w = 0.0f;
    float tex_h = 0.0f;
    /// Largest normalised texture coordinate that is still picture (1 here).
    float tex_t = 0.0f;
    float tex_u = 0.0f;
    /// When true, bind turns the texture upside down through the texture
    /// matrix. False for every texture this platform makes: images, videos and
    /// frame buffers share one orientation (row 0 at v = 0).
    bool bFlipTexture = false;
    /// Filters and wrap modes in force (GL_LINEAR, GL_CLAMP_TO_EDGE by default).
    int minFilter = 0x2601;
    int magFilter = 0x2601;
    int wrapModeHorizontal = 0x812F;
    int wrapModeVertical = 0x812F;
};

/// A GL_TEXTURE_2D with its size and format, shared by the copies of one
/// ofTexture.
///
/// Copying an ofTexture makes another handle to the same GL texture; the GL
/// texture is deleted when the last handle is cleared or destroyed. Moving
/// leaves the source empty. One-channel pictures are kept as luminance, so
/// they draw as opaque grey; two channels as luminance and alpha.
///
/// Texture coordinates: with ofGetUsingNormalizedTexCoords() false (the
/// default) meshes drawn while the texture is bound address it in pixels
/// (0..width, 0..height); with it true, in 0..1. Either way v = 0 is row 0 of
/// the picture (the top of an image). Drawing is tinted by the current GL
/// colour (GL_MODULATE).
///
/// Needs a current OpenGL context for everything but construction, the
/// getters and destroying an unallocated texture; main thread only. Without a
/// context (a test that opened no window) allocate and loadData log one
/// warning per process, record the size and format in the texture data and
/// leave the texture unallocated, so sizes can still be asked for.
class ofTexture {
public:
    /// An unallocated texture. Touches no GL.
    ofTexture();
    /// Releases this handle; the GL texture goes with the last one.
    ~ofTexture();
    /// Another handle to the same GL texture; the texture data is copied.
    ofTexture(const ofTexture& other);
    ofTexture& operator=(const ofTexture& other);
    /// Takes over the handle and data; `other` is left unallocated.
    ofTexture(ofTexture&& other) noexcept;
    ofTexture& operator=(ofTexture&& other) noexcept;

    /// Creates GL storage of width x height in `glInternalFormat` (GL_RGBA,
    /// GL_RGB, GL_LUMINANCE, GL_LUMINANCE_ALPHA or a sized variant), contents
    /// undefined. Releases this handle's previous texture first (other copies
    /// keep theirs). A size below 1 or an unknown format logs an error under
    /// "ofTexture::allocate" and leaves the texture unallocated.
    void allocate(int width, int height, int glInternalFormat);
    /// Allocates storage for the pixels' size and channel count and uploads them.
    void allocate(const ofPixels& pixels);
    /// Uploads the pixels. When the texture is not allocated, or its size or
    /// channel count differs, it is allocated anew to match first (the same
    /// GL texture name is kept when this handle is its only owner).
    /// Unallocated pixels log an error under "ofTexture::loadData".
    void loadData(const ofPixels& pixels);
    /// Uploads width x height pixels of `glFormat` (GL_RGBA, GL_RGB, GL_BGRA,
    /// GL_BGR, GL_LUMINANCE, GL_LUMINANCE_ALPHA) in unsigned bytes, tightly
    /// packed, row 0 first; reallocates like loadData(const ofPixels&). A null
    /// `data` or bad size or format logs an error and changes nothing.
    void loadData(const unsigned char* data, int width, int height, int glFormat);
    /// Reads the GL texture named by getTextureData().textureID back into
    /// `pixels`, with as many channels as the texture has (RGBA for GL_RGBA,
    /// grey for GL_LUMINANCE, ...), row 0 first. Returns false (with an error
    /// logged under "ofTexture::readToPixels") when the texture is not allocated.
    bool readToPixels(ofPixels& pixels) const;
    /// Releases this handle: the texture becomes unallocated; the GL texture
    /// is deleted if no copy still holds it.
    void clear();

    /// Binds the texture named by getTextureData().textureID on texture unit
    /// `unit` and enables GL_TEXTURE_2D there. With normalised coordinates off
    /// it also scales that unit's texture matrix by 1/width, 1/height. The
    /// previous binding, enable state and texture matrix are remembered for
    /// unbind; the active texture unit and matrix mode are left as found.
    /// Inside an ofDrawBatch, unit 0's binding and enable state are the
    /// batch's to put back (the texture matrix still is the unbind's).
    /// Nothing happens when the texture is not allocated.
    void bind(int unit = 0) const;
    /// Restores what bind(unit) found on that unit: bound texture,
    /// GL_TEXTURE_2D enable state and texture matrix.
    void unbind(int unit = 0) const;

    /// Draws the whole picture at its own size with its top-left corner at
    /// (x, y) (window pixels, y down in the usual screen setup).
    void draw(float x, float y) const;
    /// Draws the whole picture stretched over the rectangle (x, y, w, h).
    void draw(float x, float y, float w, float h) const;

    /// Sets the minification and magnification filters (GL_LINEAR, GL_NEAREST).
    void setTextureMinMagFilter(int minFilter, int magFilter);
    /// Sets the wrap modes for s and t (GL_CLAMP_TO_EDGE, GL_REPEAT, ...).
    void setTextureWrap(int wrapModeHorizontal, int wrapModeVertical);

    /// Whether GL storage exists.
    bool isAllocated() const;
    /// A number, unique in the process, renewed whenever this texture's
    /// storage is allocated or pixels are uploaded to it (through any copy);
    /// 0 while unallocated. Drawing into the texture (as a frame buffer's)
    /// does not renew it. Lets code keep what it made from a texture until
    /// the texture's pixels change.
    std::uint64_t getUploadStamp() const;
    /// Picture size in pixels (0 when never allocated).
    float getWidth() const { return data.width; }
    float getHeight() const { return data.height; }
    /// The data binding and drawing use, by reference. Changing `textureID`
    /// changes what the next bind binds; the GL texture this handle owns (and
    /// deletes) is not affected.
    ofTextureData& getTextureData() { return data; }
    const ofTextureData& getTextureData() const { return data; }

private:
    /// Owns one GL texture name; deleted with the last ofTexture holding it.
    struct Handle;

    /// Makes `data` describe an allocated texture of the given size and format.
    void describe(int width, int height, int glInternalFormat, unsigned int id);

    std::shared_ptr<Handle> handle;
    ofTextureData data;
};
