// ofTexture: GL_TEXTURE_2D storage shared by handle, binding with the texture
// matrix that turns pixel coordinates into normalised ones. No mipmaps, no
// compressed or floating-point formats.

#include "ofTexture.h"

#include <array>
#include <atomic>
#include <cstdint>

#include "ofDrawBatch.h"
#include "ofGL.h"
#include "ofGLUtils.h"
#include "ofLog.h"
#include "ofPixels.h"

namespace {

/// Stamps of uploads, unique in the process.
std::uint64_t lastUploadStamp = 0;

} // namespace

struct ofTexture::Handle {
    explicit Handle(GLuint id) : id(id), uploadStamp(++lastUploadStamp) {}
    ~Handle() {
        // glDeleteTextures comes from libGL itself; without a current context
        // (after the window closed) the dispatcher ignores it.
        if (id == 0) return;
        ofDrawBatch::forgetTexture(id);
        glDeleteTextures(1, &id);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    GLuint id;
    /// Renewed by every allocation and upload of the storage.
    std::uint64_t uploadStamp;
};

namespace {

constexpr int maxUnits = 8;     // fixed-function texture units GL 2.1 guarantees at least 2 of; Mesa has 8
constexpr int maxNesting = 4;   // binds of one unit inside each other

/// What one bind found on its unit, for the matching unbind.
struct BindRecord {
    GLint previousBinding = 0;
    bool wasEnabled = false;
    bool matrixPushed = false;
    /// Bound in a draw batch, which puts binding and enable state back itself.
    bool batched = false;
};

// The open binds of one unit, as a stack: records[0] to records[depth - 1] are in use, and `depth`
// is also the index of the next free slot.
struct UnitState {
    std::array<BindRecord, maxNesting> records;
    int depth = 0;
};

// Shared by all textures and not locked. `unbind` pops the newest record of the unit whichever
// texture it is called on, so binds of one unit must be undone in reverse order.
std::array<UnitState, maxUnits> units;

/// Switches to `unit` for its lifetime and back to the unit active before.
class ActiveUnit {
public:
    explicit ActiveUnit(int unit) {
        glGetIntegerv(GL_ACTIVE_TEXTURE, &previous);
        wanted = static_cast<GLint>(GL_TEXTURE0 + unit);
        // Skipped when the unit is already active; the destructor makes the same comparison, so it
        // switches back only after a real switch.
        if (previous != wanted) glActiveTexture(static_cast<GLenum>(wanted));
    }
    ~ActiveUnit() {
        if (previous != wanted) glActiveTexture(static_cast<GLenum>(previous));
    }
    ActiveUnit(const ActiveUnit&) = delete;
    ActiveUnit& operator=(const ActiveUnit&) = delete;

private:
    GLint previous = GL_TEXTURE0;
    GLint wanted = GL_TEXTURE0;
};

/// Binds a texture on the active unit for an upload and puts the old one back.
class UploadBinding {
public:
    explicit UploadBinding(GLuint id) {
        // The binding belongs to the active unit, so that unit must not change during this
        // object's lifetime, or the old texture would return to the wrong one.
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
        glBindTexture(GL_TEXTURE_2D, id);
    }
    ~UploadBinding() { glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous)); }
    UploadBinding(const UploadBinding&) = delete;
    UploadBinding& operator=(const UploadBinding&) = delete;

private:
    GLint previous = 0;
};

/// Rows of 1 or 3 bytes per pixel are rarely a multiple of 4 bytes long.
class TightRows {
public:
    explicit TightRows(GLenum which) : which(which) {
        // `which` is GL_UNPACK_ALIGNMENT for uploads or GL_PACK_ALIGNMENT for reads. With GL's
        // default of 4, a row of 5 RGB pixels (15 bytes) would be taken as 16, shifting each
        // following row by another byte and running past the end of a tightly packed buffer.
        glGetIntegerv(which, &previous);
        glPixelStorei(which, 1);
    }
    ~TightRows() { glPixelStorei(which, previous); }
    TightRows(const TightRows&) = delete;
    TightRows& operator=(const TightRows&) = delete;

private:
    GLenum which;
    GLint previous = 4;
};

/// The unsized base format storage of `internalFormat` is uploaded with; 0
/// for a format this platform does not make.
GLenum baseFormatOf(int internalFormat) {
    // Red and alpha formats both have a single channel, so a channel count could not tell them
    // apart; they are matched by name first.
    switch (internalFormat) {
    case GL_RED:
    case GL_R8:
        return GL_RED;
    case GL_ALPHA:
    case GL_ALPHA8:
        return GL_ALPHA;
    default:
        return static_cast<GLenum>(ofGetGLFormatFromChannels(ofGetNumChannelsFromGLFormat(internalFormat)));
    }
}

/// The internal format pixels of `glFormat` are kept in.
GLint internalFormatFor(int glFormat) {
    // BGR and BGRA describe only the byte order in main memory. The storage is plain RGB or RGBA,
    // and GL reorders the channels during the upload.
    switch (glFormat) {
    case GL_BGRA: return GL_RGBA;
    case GL_BGR: return GL_RGB;
    case GL_RED: return GL_RED;
    case GL_ALPHA: return GL_ALPHA;
    default: return ofGetGLFormatFromChannels(ofGetNumChannelsFromGLFormat(glFormat));
    }
}

/// Whether a GL call can be made; warns once per process when not.
bool contextOrWarn() {
    if (ofIsGLContextReady()) return true;
    static std::atomic<bool> warned{false};
    // The exchange hands `false` to exactly one caller, so even threads arriving together log a
    // single warning.
    if (!warned.exchange(true)) {
        ofLogWarning("ofTexture") << "no OpenGL context: textures keep their size but hold no picture";
    }
    return false;
}


/// Makes the active unit's texture matrix turn the texture's pixel
/// coordinates (or flipped rows) into what GL samples; pushed, for the unbind.
void pushTextureMatrix(const ofTextureData& data) {
    GLint matrixMode = GL_MODELVIEW;
    glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    glLoadIdentity();
    if (data.bFlipTexture) {
        glTranslatef(0.0f, 1.0f, 0.0f);
        glScalef(1.0f, -1.0f, 1.0f);
    }
    if (!ofGetUsingNormalizedTexCoords()) glScalef(1.0f / data.width, 1.0f / data.height, 1.0f);
    glMatrixMode(static_cast<GLenum>(matrixMode));
}

/// Pops what pushTextureMatrix pushed on the active unit.
void popTextureMatrix() {
    GLint matrixMode = GL_MODELVIEW;
    glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
    glMatrixMode(GL_TEXTURE);
    glPopMatrix();
    glMatrixMode(static_cast<GLenum>(matrixMode));
}

} // namespace

ofTexture::ofTexture() = default;

ofTexture::~ofTexture() = default;

ofTexture::ofTexture(const ofTexture& other) = default;

ofTexture& ofTexture::operator=(const ofTexture& other) = default;

ofTexture::ofTexture(ofTexture&& other) noexcept : handle(std::move(other.handle)), data(other.data) {
    // Moving the shared_ptr empties it, but the plain data would still carry the texture id;
    // resetting it keeps the source from naming a texture it no longer holds.
    other.data = ofTextureData{};
}

ofTexture& ofTexture::operator=(ofTexture&& other) noexcept {
    // Without this check, moving a texture onto itself would reach the resets below and lose its
    // own picture.
    if (this != &other) {
        handle = std::move(other.handle);
        data = other.data;
        other.handle.reset();
        other.data = ofTextureData{};
    }
    return *this;
}

// Records size, format and id after an allocation. An id of 0 keeps the size but marks the data
// unallocated. Filters and wrap modes are left alone, so they survive a reallocation, whereas
// bFlipTexture is cleared and has to be set again afterwards.
void ofTexture::describe(int width, int height, int glInternalFormat, unsigned int id) {
    data.textureID = id;
    data.textureTarget = GL_TEXTURE_2D;
    data.glInternalFormat = glInternalFormat;
    data.bAllocated = id != 0;
    data.width = static_cast<float>(width);
    data.height = static_cast<float>(height);
    data.tex_w = data.width;
    data.tex_h = data.height;
    data.tex_t = 1.0f;
    data.tex_u = 1.0f;
    data.bFlipTexture = false;
}

void ofTexture::allocate(int width, int height, int glInternalFormat) {
    const GLenum baseFormat = baseFormatOf(glInternalFormat);
    if (width < 1 || height < 1 || baseFormat == 0) {
        ofLogError("ofTexture::allocate") << "cannot allocate " << width << " x " << height
                                          << " texture of internal format 0x" << std::hex << glInternalFormat;
        clear();
        return;
    }
    if (!contextOrWarn()) {
        clear();
        describe(width, height, glInternalFormat, 0);
        return;
    }
    // Reuse the GL name when nobody else holds it; a shared texture stays
    // with the other copies and this one gets a name of its own.
    if (!handle || handle.use_count() > 1) {
        GLuint id = 0;
        glGenTextures(1, &id);
        handle = std::make_shared<Handle>(id);
    }
    {
        UploadBinding binding(handle->id);
        glTexImage2D(GL_TEXTURE_2D, 0, glInternalFormat, width, height, 0, baseFormat, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, data.minFilter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, data.magFilter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, data.wrapModeHorizontal);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, data.wrapModeVertical);
    }
    ofCheckGLError("ofTexture::allocate");
    handle->uploadStamp = ++lastUploadStamp;
    describe(width, height, glInternalFormat, handle->id);
}

void ofTexture::allocate(const ofPixels& pixels) {
    if (!pixels.isAllocated()) {
        ofLogError("ofTexture::allocate") << "the pixels are not allocated";
        clear();
        return;
    }
    allocate(pixels.getWidth(), pixels.getHeight(), ofGetGLFormatFromChannels(pixels.getNumChannels()));
    loadData(pixels);
}

void ofTexture::loadData(const ofPixels& pixels) {
    if (!pixels.isAllocated()) {
        ofLogError("ofTexture::loadData") << "the pixels are not allocated";
        return;
    }
    loadData(pixels.getData(), pixels.getWidth(), pixels.getHeight(),
             ofGetGLFormatFromChannels(pixels.getNumChannels()));
}

void ofTexture::loadData(const unsigned char* pixels, int width, int height, int glFormat) {
    const GLint internalFormat = internalFormatFor(glFormat);
    if (pixels == nullptr || width < 1 || height < 1 || internalFormat == 0) {
        ofLogError("ofTexture::loadData") << "cannot load " << width << " x " << height << " pixels of format 0x"
                                          << std::hex << glFormat << (pixels == nullptr ? " from no data" : "");
        return;
    }
    const bool sameStorage = isAllocated() && static_cast<int>(data.width) == width &&
                             static_cast<int>(data.height) == height &&
                             baseFormatOf(data.glInternalFormat) == baseFormatOf(internalFormat);
    if (!sameStorage) {
        allocate(width, height, internalFormat);
        if (!isAllocated()) return;
    }
    {
        TightRows rows(GL_UNPACK_ALIGNMENT);
        UploadBinding binding(handle->id);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, static_cast<GLenum>(glFormat), GL_UNSIGNED_BYTE,
                        pixels);
    }
    handle->uploadStamp = ++lastUploadStamp;
    ofCheckGLError("ofTexture::loadData");
}

bool ofTexture::readToPixels(ofPixels& pixels) const {
    if (!isAllocated()) {
        ofLogError("ofTexture::readToPixels") << "the texture is not allocated";
        return false;
    }
    const int channels = ofGetNumChannelsFromGLFormat(data.glInternalFormat);
    // glGetTexImage takes no buffer size and writes the whole level, so the pixels must have the
    // texture's full size beforehand. An unknown format with 0 channels is refused here as well.
    if (!pixels.allocate(static_cast<int>(data.width), static_cast<int>(data.height), channels)) return false;
    {
        TightRows rows(GL_PACK_ALIGNMENT);
        UploadBinding binding(data.textureID);
        glGetTexImage(GL_TEXTURE_2D, 0, static_cast<GLenum>(ofGetGLFormatFromChannels(channels)), GL_UNSIGNED_BYTE,
                      pixels.getData());
    }
    ofCheckGLError("ofTexture::readToPixels");
    return true;
}

void ofTexture::clear() {
    handle.reset();
    // Everything returns to its default except filters and wrap modes, which are carried over so
    // that the next `allocate` applies them.
    const ofTextureData defaults;
    const int minFilter = data.minFilter, magFilter = data.magFilter;
    const int wrapS = data.wrapModeHorizontal, wrapT = data.wrapModeVertical;
    data = defaults;
    data.minFilter = minFilter;
    data.magFilter = magFilter;
    data.wrapModeHorizontal = wrapS;
    data.wrapModeVertical = wrapT;
}

std::uint64_t ofTexture::getUploadStamp() const { return handle ? handle->uploadStamp : 0; }

bool ofTexture::isAllocated() const {
    // The handle decides, not data.bAllocated, which callers may read but which is not consulted
    // here.
    return handle != nullptr;
}

void ofTexture::bind(int unit) const {
    if (!isAllocated()) return;
    if (unit < 0 || unit >= maxUnits) {
        ofLogError("ofTexture::bind") << "texture unit " << unit << " is outside 0.." << (maxUnits - 1);
        return;
    }
    UnitState& state = units[static_cast<std::size_t>(unit)];
    if (state.depth >= maxNesting) {
        ofLogError("ofTexture::bind") << "more than " << maxNesting << " binds of unit " << unit
                                      << " without unbind";
        return;
    }
    BindRecord& record = state.records[static_cast<std::size_t>(state.depth++)];
    const bool pixelUnits = !ofGetUsingNormalizedTexCoords();
    record.matrixPushed = pixelUnits || data.bFlipTexture;
    record.batched = unit == 0 && ofDrawBatch::isOpen();
    if (record.batched) {
        // Read the id now, not at allocation: callers may have swapped it.
        ofDrawBatch::bindOnUnitZero(data.textureID);
        if (record.matrixPushed) pushTextureMatrix(data);
        ofCheckGLError("ofTexture::bind");
        return;
    }
    ActiveUnit active(unit);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &record.previousBinding);
    record.wasEnabled = glIsEnabled(GL_TEXTURE_2D) == GL_TRUE;
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, data.textureID);
    if (record.matrixPushed) pushTextureMatrix(data);
    ofCheckGLError("ofTexture::bind");
}

void ofTexture::unbind(int unit) const {
    if (unit < 0 || unit >= maxUnits) return;
    UnitState& state = units[static_cast<std::size_t>(unit)];
    if (state.depth == 0) return;
    const BindRecord& record = state.records[static_cast<std::size_t>(--state.depth)];
    if (record.batched) {
        if (record.matrixPushed) popTextureMatrix();
        ofCheckGLError("ofTexture::unbind");
        return;
    }
    ActiveUnit active(unit);
    if (record.matrixPushed) popTextureMatrix();
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(record.previousBinding));
    if (!record.wasEnabled) glDisable(GL_TEXTURE_2D);
    ofCheckGLError("ofTexture::unbind");
}

void ofTexture::draw(float x, float y) const {
    draw(x, y, data.width, data.height);
}

void ofTexture::draw(float x, float y, float w, float h) const {
    if (!isAllocated()) return;
    bind(0);
    // Coordinates in the units bind set up: pixels, or 0..1.
    const float right = ofGetUsingNormalizedTexCoords() ? 1.0f : data.width;
    const float bottom = ofGetUsingNormalizedTexCoords() ? 1.0f : data.height;
    // The corners run around the rectangle from (x, y), where v = 0 puts row 0 unless the flip
    // flag is set. A negative w or h mirrors the picture.
    glBegin(GL_TRIANGLE_FAN);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(x, y);
    glTexCoord2f(right, 0.0f);
    glVertex2f(x + w, y);
    glTexCoord2f(right, bottom);
    glVertex2f(x + w, y + h);
    glTexCoord2f(0.0f, bottom);
    glVertex2f(x, y + h);
    glEnd();
    unbind(0);
}

void ofTexture::setTextureMinMagFilter(int minFilter, int magFilter) {
    // Stored even without storage, so a later `allocate` can apply them.
    data.minFilter = minFilter;
    data.magFilter = magFilter;
    if (!isAllocated()) return;
    // GL keeps filters in the texture object, so copies sharing this handle are sampled the new
    // way too, although their own `data` still holds the old values.
    UploadBinding binding(handle->id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter);
    ofCheckGLError("ofTexture::setTextureMinMagFilter");
}

void ofTexture::setTextureWrap(int wrapModeHorizontal, int wrapModeVertical) {
    data.wrapModeHorizontal = wrapModeHorizontal;
    data.wrapModeVertical = wrapModeVertical;
    if (!isAllocated()) return;
    UploadBinding binding(handle->id);
    // S is the horizontal and T the vertical texture axis. As with the filters, the setting
    // reaches every copy sharing the handle.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrapModeHorizontal);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrapModeVertical);
    ofCheckGLError("ofTexture::setTextureWrap");
}
