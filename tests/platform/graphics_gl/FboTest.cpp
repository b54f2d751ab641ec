// ofFbo on a real context: orientation of what is drawn into it, both begin
// forms, and the framebuffer, viewport and matrices that end puts back.

#include <array>

#include "GraphicsGlTestSupport.h"
#include "ofFbo.h"

namespace {

using namespace graphics_gl_test;

using Fbo = GraphicsGlTest;

// Draws through whatever matrices and framebuffer are current. The colour goes back to white at
// the end because the current colour tints textures drawn later in fixed-function GL.
void fillRect(float x, float y, float w, float h, const glm::u8vec4& colour) {
    glColor4ub(colour.r, colour.g, colour.b, colour.a);
    glRectf(x, y, x + w, y + h);
    glColor4f(1, 1, 1, 1);
}

/// The pixel of `pixels` at (x, y) as RGBA.
glm::u8vec4 texel(const ofPixels& pixels, int x, int y) {
    // The index is that of the pixel's first channel. The pixels must have four channels, or the
    // fourth value read would belong to the next pixel.
    const std::size_t i = pixels.getPixelIndex(x, y);
    return glm::u8vec4(pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]);
}

/// What begin and end must put back.
struct Surroundings {
    GLint framebuffer = 0;
    std::array<GLint, 4> viewport{};
    std::array<GLfloat, 16> projection{}, modelview{};
    GLint matrixMode = 0;

    // Asks GL for the live state, so two snapshots compare what is really bound and not what the
    // frame buffer object believes.
    static Surroundings now() {
        Surroundings s;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &s.framebuffer);
        glGetIntegerv(GL_VIEWPORT, s.viewport.data());
        glGetFloatv(GL_PROJECTION_MATRIX, s.projection.data());
        glGetFloatv(GL_MODELVIEW_MATRIX, s.modelview.data());
        glGetIntegerv(GL_MATRIX_MODE, &s.matrixMode);
        return s;
    }
    // Matrices are compared exactly. That holds when end brings back saved matrices, whereas
    // undoing a transform by calculation could leave rounding errors.
    bool operator==(const Surroundings& o) const {
        return framebuffer == o.framebuffer && viewport == o.viewport && projection == o.projection &&
               modelview == o.modelview && matrixMode == o.matrixMode;
    }
};

TEST_F(Fbo, AllocatesRgbaWithoutSamplesAtTheAskedSize) {
    ofFbo fbo;
    EXPECT_FALSE(fbo.isAllocated());
    ASSERT_TRUE(fbo.allocate(400, 300, GL_RGBA, 0));
    EXPECT_TRUE(fbo.isAllocated());
    EXPECT_EQ(fbo.getWidth(), 400.0f);
    EXPECT_EQ(fbo.getHeight(), 300.0f);
    EXPECT_TRUE(fbo.getTexture().isAllocated());
    EXPECT_EQ(fbo.getTexture().getWidth(), 400.0f);
    EXPECT_EQ(fbo.getTexture().getTextureData().textureTarget, GL_TEXTURE_2D);
    EXPECT_EQ(fbo.getTexture().getTextureData().glInternalFormat, GL_RGBA);

    ofFbo defaults;
    EXPECT_TRUE(defaults.allocate(3, 5));
    EXPECT_EQ(defaults.getTexture().getTextureData().glInternalFormat, GL_RGBA);
    ofFbo multisampled;
    // A request for 4 samples must still succeed, so callers need not ask what the context
    // supports.
    EXPECT_TRUE(multisampled.allocate(8, 8, GL_RGBA, 4)) << "falls back to no samples";

    ofFbo bad;
    EXPECT_FALSE(bad.allocate(0, 10));
    EXPECT_FALSE(bad.isAllocated());
    // After a refused allocation, begin and end must do nothing and leave no GL error behind.
    bad.begin();
    bad.end();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(Fbo, WhatIsDrawnTopLeftReadsBackAtTexCoordZeroLikeAnImage) {
    // The image: a 4 x 4 picture whose top-left texel is red, the rest blue.
    ofPixels pixels;
    pixels.allocate(4, 4, 4);
    // Texel 0 is the top-left one, at bytes 0 to 3. It is red and the other 15 are blue, so any
    // flip or mirroring moves the red corner.
    for (int i = 0; i < 16; ++i) {
        pixels[i * 4 + 0] = i == 0 ? 255 : 0;
        pixels[i * 4 + 1] = 0;
        pixels[i * 4 + 2] = i == 0 ? 0 : 255;
        pixels[i * 4 + 3] = 255;
    }
    ofTexture image;
    image.allocate(pixels);

    struct Row {
        const char* name;
        bool setupScreen;
    };
    for (const Row& row : {Row{"begin()", false}, Row{"begin(true)", true}}) {
        SCOPED_TRACE(row.name);
        glClear(GL_COLOR_BUFFER_BIT);
        ofFbo fbo;
        ASSERT_TRUE(fbo.allocate(64, 64, GL_RGBA, 0));
        // Both spellings are called, because begin() and begin(true) are separate forms that have
        // to give the same orientation.
        if (row.setupScreen) {
            fbo.begin(true);
        } else {
            fbo.begin();
        }
        glClearColor(0, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        // The clear colour belongs to the context and not to the frame buffer, so it is set back
        // to black by hand. Otherwise the next window clear would come out blue.
        glClearColor(0, 0, 0, 1);
        fillRect(0, 0, 16, 16, red);
        fbo.end();

        ofPixels back;
        ASSERT_TRUE(fbo.getTexture().readToPixels(back));
        EXPECT_TRUE(colourNear(texel(back, 0, 0), red)) << "texel row 0, column 0 (v = 0)";
        EXPECT_TRUE(colourNear(texel(back, 15, 15), red));
        // The red square covers texels 0..15, so column 16 is the first blue one. Together with
        // (15, 15) this pins both the size and the position.
        EXPECT_TRUE(colourNear(texel(back, 16, 0), blue));
        EXPECT_TRUE(colourNear(texel(back, 0, 63), blue)) << "the bottom row";

        // Drawn on the window, the frame buffer and the image agree: upright.
        fbo.draw(100, 100);
        // Stretched from 4 to 64 pixels, each texel covers 16, so the image's red corner matches
        // the square drawn into the frame buffer.
        image.draw(300, 100, 64, 64);
        EXPECT_TRUE(colourNear(readPixel(104, 104), red));
        EXPECT_TRUE(colourNear(readPixel(304, 104), red));
        EXPECT_TRUE(colourNear(readPixel(104, 160), blue));
        EXPECT_TRUE(colourNear(readPixel(304, 160), blue));
    }
}

TEST_F(Fbo, ClearedToTransparentBlackAndDrawnWithItsAlpha) {
    ofFbo fbo;
    ASSERT_TRUE(fbo.allocate(32, 32));
    fbo.begin();
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    // Covers only the right half, x 16..31, so the left half keeps the transparent black of the
    // clear.
    fillRect(16, 0, 16, 32, green);
    fbo.end();
    glClearColor(0, 0, 0, 1);

    ofPixels back;
    ASSERT_TRUE(fbo.getTexture().readToPixels(back));
    EXPECT_EQ(texel(back, 2, 2), glm::u8vec4(0, 0, 0, 0));

    // A red window tells the cases apart: alpha 0 keeps the red and alpha 1 replaces it with
    // green. Without blending, the left half would read black.
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(0, 0, 0, 1);
    ofScopedBlend blendState;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    fbo.draw(0, 0);
    EXPECT_TRUE(colourNear(readPixel(5, 5), red)) << "transparent part shows what is below";
    EXPECT_TRUE(colourNear(readPixel(25, 5), green));
}

TEST_F(Fbo, EndRestoresFramebufferViewportAndMatricesAlsoNested) {
    // An unusual viewport and a moved modelview make sure that end restores the caller's values.
    // Going back to defaults would not pass.
    glViewport(10, 20, 500, 400);
    glMatrixMode(GL_MODELVIEW);
    glTranslatef(3, 4, 0);
    const Surroundings window = Surroundings::now();

    ofFbo outer, inner;
    ASSERT_TRUE(outer.allocate(128, 64));
    ASSERT_TRUE(inner.allocate(32, 16));
    outer.begin();
    EXPECT_TRUE(outer.isBegun());
    EXPECT_TRUE(ofIsDrawingIntoFbo());
    const Surroundings insideOuter = Surroundings::now();
    EXPECT_NE(insideOuter.framebuffer, window.framebuffer);
    EXPECT_EQ(insideOuter.viewport, (std::array<GLint, 4>{0, 0, 128, 64}));

    inner.begin();
    const Surroundings insideInner = Surroundings::now();
    EXPECT_EQ(insideInner.viewport, (std::array<GLint, 4>{0, 0, 32, 16}));
    EXPECT_NE(insideInner.framebuffer, insideOuter.framebuffer);
    // The inner end must bind the outer frame buffer again. Binding the window's here would send
    // the rest of the outer drawing to the wrong place.
    inner.end();
    EXPECT_TRUE(Surroundings::now() == insideOuter) << "the inner end returns to the outer frame buffer";

    outer.end();
    EXPECT_FALSE(ofIsDrawingIntoFbo());
    EXPECT_TRUE(Surroundings::now() == window);

    // A stray end and a double begin change nothing.
    outer.end();
    EXPECT_TRUE(Surroundings::now() == window);
    outer.begin();
    // The second begin must not save the surroundings again, or the single end would return to the
    // frame buffer itself and leave the window unrestored.
    outer.begin();
    outer.end();
    EXPECT_TRUE(Surroundings::now() == window);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(Fbo, BeginWithoutModesKeepsTheCallersMatrices) {
    ofFbo fbo;
    ASSERT_TRUE(fbo.allocate(40, 20));
    glMatrixMode(GL_MODELVIEW);
    glTranslatef(7, 0, 0);
    const Surroundings window = Surroundings::now();

    // This form still binds the frame buffer and sets its viewport to 40 x 20, but the matrices
    // stay as the caller had them.
    fbo.begin(false);
    const Surroundings inside = Surroundings::now();
    EXPECT_EQ(inside.projection, window.projection);
    EXPECT_EQ(inside.modelview, window.modelview);
    EXPECT_EQ(inside.viewport, (std::array<GLint, 4>{0, 0, 40, 20}));
    // The caller sets up its own projection: the frame buffer's size, y up,
    // so that y = 0 is texture row 0.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 40, 0, 20, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(0, 0, 0, 1);
    fillRect(0, 0, 10, 20, green);
    fbo.end(); // also pops the caller's projection
    EXPECT_TRUE(Surroundings::now() == window);

    ofPixels back;
    ASSERT_TRUE(fbo.getTexture().readToPixels(back));
    EXPECT_TRUE(colourNear(texel(back, 0, 0), green));
    // The far corner lies outside the green strip of columns 0..9, so it keeps the transparent
    // clear colour.
    EXPECT_EQ(texel(back, 39, 19), glm::u8vec4(0, 0, 0, 0));

    // The mode enum's | keeps the mode form of begin.
    fbo.begin(OF_FBOMODE_PERSPECTIVE | OF_FBOMODE_MATRIXFLIP);
    GLfloat projection[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    // An orthographic projection maps the width of 40 onto a clip range of 2, so the scale is 2 /
    // 40 = 0.05. The y scale is positive, meaning y grows with the texture row.
    EXPECT_FLOAT_EQ(projection[0], 2.0f / 40.0f);
    EXPECT_FLOAT_EQ(projection[5], 2.0f / 20.0f) << "y = 0 maps to the bottom row, texture row 0";
    fbo.end();
}

TEST_F(Fbo, TextureCopiesOutliveTheFrameBuffer) {
    ofTexture copy;
    unsigned int id = 0;
    {
        ofFbo fbo;
        ASSERT_TRUE(fbo.allocate(8, 8));
        fbo.begin();
        glClearColor(0, 1, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glClearColor(0, 0, 0, 1);
        fbo.end();
        // The copy refers to the same GL texture, which must stay alive when the frame buffer is
        // destroyed at the end of this block.
        copy = fbo.getTexture();
        // Kept as a plain number, so that GL can still be asked about the texture after the copy
        // has been cleared.
        id = copy.getTextureData().textureID;
    }
    EXPECT_TRUE(glIsTexture(id));
    copy.draw(0, 0, 8, 8);
    EXPECT_TRUE(colourNear(readPixel(4, 4), green));
    // By now the copy is the last holder, so clearing it must delete the GL texture.
    copy.clear();
    EXPECT_FALSE(glIsTexture(id));
}

TEST_F(Fbo, MoveLeavesTheSourceUnallocated) {
    ofFbo source;
    ASSERT_TRUE(source.allocate(8, 8));
    ofFbo target(std::move(source));
    // The source must give up its GL objects as well as its size. If both kept them, the first to
    // be destroyed would delete what the other still uses.
    EXPECT_FALSE(source.isAllocated());
    EXPECT_EQ(source.getWidth(), 0.0f);
    EXPECT_TRUE(target.isAllocated());
    EXPECT_EQ(target.getWidth(), 8.0f);
    // Using the target shows that the framebuffer moved along with the size and still works
    // without a GL error.
    target.begin();
    target.end();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace
