// ofTexture on a real context: shared handles, formats, the normalised
// switch, the texture-data id read at bind, and GL state left as found.

#include <array>
#include <utility>

#include "GraphicsGlTestSupport.h"

namespace {

using namespace graphics_gl_test;

using Texture = GraphicsGlTest;

/// Draws a w x h quad at (x, y) with texture coordinates (s0, t0)..(s1, t1).
void drawQuad(float x, float y, float w, float h, float s0, float t0, float s1, float t1) {
    // The corners run top left, top right, bottom right, bottom left, so the fan's two triangles
    // fill the rectangle. The texture coordinates pass through the current texture matrix, so the
    // caller must bind a texture first.
    glBegin(GL_TRIANGLE_FAN);
    glTexCoord2f(s0, t0);
    glVertex2f(x, y);
    glTexCoord2f(s1, t0);
    glVertex2f(x + w, y);
    glTexCoord2f(s1, t1);
    glVertex2f(x + w, y + h);
    glTexCoord2f(s0, t1);
    glVertex2f(x, y + h);
    glEnd();
}

TEST_F(Texture, CopiesShareOneGlTextureFreedWithTheLastHolder) {
    ofTexture original = makeTexture(1, 1, {red});
    // The id is kept in a local because the handles it is read from are cleared or destroyed
    // before the last check.
    const unsigned int id = original.getTextureData().textureID;
    ASSERT_NE(id, 0u);
    {
        ofTexture copy = original;
        EXPECT_EQ(copy.getTextureData().textureID, id);
        ofTexture assigned;
        assigned = copy;
        EXPECT_EQ(assigned.getTextureData().textureID, id);
        // Clearing gives up this handle's share only. Two holders remain, copy and assigned, so
        // the GL texture has to survive until the block ends.
        original.clear();
        EXPECT_FALSE(original.isAllocated());
        EXPECT_TRUE(glIsTexture(id)) << "a copy still holds the texture";
        copy.draw(10, 10, 20, 20);
        EXPECT_TRUE(colourNear(readPixel(20, 20), red)) << "the remaining copy still draws";
    }
    EXPECT_FALSE(glIsTexture(id)) << "the last holder is gone";
}

// Moving hands over the same GL texture without making a new one, and the source reads as empty:
// size 0 and id 0. Move construction and move assignment are both covered.
TEST_F(Texture, MoveLeavesTheSourceEmpty) {
    ofTexture source = makeTexture(2, 1, {red, green});
    const unsigned int id = source.getTextureData().textureID;
    ofTexture target = std::move(source);
    EXPECT_FALSE(source.isAllocated());
    EXPECT_EQ(source.getWidth(), 0.0f);
    EXPECT_EQ(source.getTextureData().textureID, 0u);
    EXPECT_TRUE(target.isAllocated());
    EXPECT_EQ(target.getTextureData().textureID, id);
    EXPECT_EQ(target.getWidth(), 2.0f);

    ofTexture assigned;
    assigned = std::move(target);
    EXPECT_FALSE(target.isAllocated());
    EXPECT_EQ(assigned.getTextureData().textureID, id);
    // Neither emptied handle may delete the texture that assigned now holds.
    EXPECT_TRUE(glIsTexture(id));
}

TEST_F(Texture, ReallocatingOneCopyLeavesTheOtherItsTexture) {
    ofTexture a = makeTexture(1, 1, {red});
    ofTexture b = a;
    const unsigned int shared = a.getTextureData().textureID;
    // The texture is shared here, so resizing it in place would change the picture under a as
    // well. The copy has to take a new GL name and leave the old one to a.
    b.allocate(4, 4, GL_RGBA);
    EXPECT_NE(b.getTextureData().textureID, shared);
    EXPECT_EQ(a.getTextureData().textureID, shared);
    EXPECT_EQ(a.getWidth(), 1.0f);
    EXPECT_TRUE(glIsTexture(shared));
}

TEST_F(Texture, ReloadingAtTheSameSizeKeepsTheTextureAndAnotherSizeResizes) {
    ofTexture texture = makeTexture(2, 2, {red, red, red, red});
    const unsigned int id = texture.getTextureData().textureID;
    ofPixels frame;
    frame.allocate(2, 2, 4);
    // Zero everywhere, then channels 1 and 3 at 255, makes opaque green, which the draw below can
    // tell from the red loaded first.
    frame.set(0);
    frame.set(1, 255);
    frame.set(3, 255);
    texture.loadData(frame);
    EXPECT_EQ(texture.getTextureData().textureID, id) << "same size: the storage is reused";
    texture.draw(0, 0, 10, 10);
    EXPECT_TRUE(colourNear(readPixel(5, 5), green));

    // A size change needs new storage, but with a single holder the GL name can stay. Compare
    // ReallocatingOneCopyLeavesTheOtherItsTexture, where sharing forces a new name.
    frame.allocate(8, 4, 4);
    texture.loadData(frame);
    EXPECT_EQ(texture.getWidth(), 8.0f);
    EXPECT_EQ(texture.getHeight(), 4.0f);
    EXPECT_EQ(texture.getTextureData().tex_w, 8.0f);
    EXPECT_EQ(texture.getTextureData().textureID, id) << "sole owner: the name is kept";
}

TEST_F(Texture, OneChannelPicturesDrawOpaqueGrey) {
    ofPixels grey;
    grey.allocate(4, 4, 1);
    grey.set(128);
    ofTexture texture;
    texture.allocate(grey);
    ASSERT_TRUE(texture.isAllocated());

    // The blue background makes wrong alpha visible: if the grey value were also used as alpha,
    // about half of the blue would show through the blended square.
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    ofScopedBlend blendState;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    texture.draw(50, 50, 40, 40);
    EXPECT_TRUE(colourNear(readPixel(70, 70), glm::u8vec4(128, 128, 128, 255)))
        << "grey on every channel, and no blue from below";

    // The expansion to opaque grey concerns drawing only; reading back still yields one channel
    // with the value that was loaded.
    ofPixels back;
    ASSERT_TRUE(texture.readToPixels(back));
    EXPECT_EQ(back.getNumChannels(), 1);
    EXPECT_EQ(back[0], 128);
}

TEST_F(Texture, OddRowLengthsRoundTrip) {
    // 3 x 2 RGB rows are 9 bytes: not a multiple of the default alignment of 4.
    const unsigned char rgb[18] = {10, 20, 30, 40, 50, 60, 70, 80, 90, 11, 21, 31, 41, 51, 61, 71, 81, 91};
    ofPixels pixels;
    // With an alignment of 4, GL would expect the second row at byte 12 instead of 9 and read the
    // wrong bytes. The round trip checks that both upload and read-back allow for tight rows.
    pixels.setFromPixels(rgb, 3, 2, 3);
    ofTexture texture;
    texture.allocate(pixels);
    ofPixels back;
    ASSERT_TRUE(texture.readToPixels(back));
    ASSERT_EQ(back.size(), 18u);
    for (int i = 0; i < 18; ++i) EXPECT_EQ(back[i], rgb[i]) << "byte " << i;
    GLint alignment = 0;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    EXPECT_EQ(alignment, 4) << "the unpack alignment is put back";
}

TEST_F(Texture, RowZeroIsTheTopOfTheDrawnPicture) {
    ofTexture texture = makeTexture(1, 2, {red, blue});
    // The two texels are stretched to 20 pixels of height apiece, so they meet at y 120; the
    // probes at 105 and 135 lie well inside the red and the blue half.
    texture.draw(100, 100, 20, 40);
    EXPECT_TRUE(colourNear(readPixel(110, 105), red));
    EXPECT_TRUE(colourNear(readPixel(110, 135), blue));
}

TEST_F(Texture, DrawIsTintedByTheCurrentColour) {
    ofTexture texture = makeTexture(1, 1, {white});
    // White texels multiplied by the colour give the colour itself, with 0.5 arriving as about
    // 128. Both forms of draw, with and without a size, must follow it.
    glColor4f(1.0f, 0.5f, 0.0f, 1.0f);
    texture.draw(10, 10);
    texture.draw(30, 10, 10, 10);
    EXPECT_TRUE(colourNear(readPixel(10, 10), glm::u8vec4(255, 128, 0, 255)));
    EXPECT_TRUE(colourNear(readPixel(35, 15), glm::u8vec4(255, 128, 0, 255)));
    EXPECT_TRUE(colourNear(readPixel(11, 11), black)) << "draw(x, y) covers exactly the picture's 1 x 1 size";
}

// The switch is global and this test does not use the fixture, so it has to end with the switch
// off again or later tests would start in the wrong units.
TEST(NormalizedTexCoords, AreOffUntilSwitchedOn) {
    EXPECT_FALSE(ofGetUsingNormalizedTexCoords());
    ofEnableNormalizedTexCoords();
    EXPECT_TRUE(ofGetUsingNormalizedTexCoords());
    ofDisableNormalizedTexCoords();
    EXPECT_FALSE(ofGetUsingNormalizedTexCoords());
}

TEST_F(Texture, PixelAndNormalisedCoordinatesAddressTheSameTexel) {
    // 4 x 2 texels; the one at column 2, row 1 is the only green one.
    ofTexture texture = makeTexture(4, 2, {red, red, red, red, red, red, green, red});
    struct Row {
        const char* name;
        bool normalized;
        float s, t;
    };
    // The halves aim at the texel's centre: column 2, row 1 is (2.5, 1.5) in pixels and (0.625,
    // 0.75) when divided by the 4 x 2 size.
    for (const Row& row : {Row{"pixels", false, 2.5f, 1.5f}, Row{"normalised", true, 2.5f / 4.0f, 1.5f / 2.0f}}) {
        SCOPED_TRACE(row.name);
        glClear(GL_COLOR_BUFFER_BIT);
        if (row.normalized) {
            ofEnableNormalizedTexCoords();
        } else {
            ofDisableNormalizedTexCoords();
        }
        texture.bind();
        // The four corners get the same coordinate, so the whole quad samples one texel and a
        // wrong scale shows up as red.
        drawQuad(10, 10, 10, 10, row.s, row.t, row.s, row.t);
        texture.unbind();
        EXPECT_TRUE(colourNear(readPixel(15, 15), green));
        // The whole picture through draw, whichever the units.
        texture.draw(100, 100, 40, 20);
        // At 10 window pixels per texel, the green one covers x 120 to 130 and y 110 to 120, with
        // (125, 115) in its middle.
        EXPECT_TRUE(colourNear(readPixel(125, 115), green));
        EXPECT_TRUE(colourNear(readPixel(105, 105), red));
    }
}

TEST_F(Texture, SwappedTextureDataIdIsWhatTheNextBindUses) {
    ofTexture source = makeTexture(1, 1, {red});
    ofTexture standIn = makeTexture(1, 1, {green});
    // This is a reference into source, so the writes to data.textureID below take effect on the
    // next draw without any further call.
    ofTextureData& data = source.getTextureData();
    const unsigned int ownId = data.textureID;

    data.textureID = standIn.getTextureData().textureID;
    source.draw(10, 10, 10, 10);
    EXPECT_TRUE(colourNear(readPixel(15, 15), green));
    // A copy made now takes the swapped id along, yet it also shares ownership of the texture that
    // source created. That is why both must be cleared before ownId can disappear.
    ofTexture copyDuringSwap = source;
    EXPECT_EQ(copyDuringSwap.getTextureData().textureID, standIn.getTextureData().textureID);

    data.textureID = ownId;
    source.draw(30, 10, 10, 10);
    EXPECT_TRUE(colourNear(readPixel(35, 15), red));

    // The handle owns the texture it created, whatever the data says.
    const unsigned int standInId = standIn.getTextureData().textureID;
    // The swap is left in place on purpose for the clear: deleting by the id in the data would
    // destroy standIn's texture and leak the source's own.
    source.getTextureData().textureID = standInId;
    source.clear();
    copyDuringSwap.clear();
    EXPECT_FALSE(glIsTexture(ownId));
    EXPECT_TRUE(glIsTexture(standInId));
}

/// The texture state of one unit, and the globals bind must not change.
struct TextureState {
    GLint activeUnit = 0;
    GLint binding = 0;
    GLboolean enabled = GL_FALSE;
    GLint matrixMode = 0;
    // GL returns the matrix column by column, so element 0 is the horizontal scale and element 5
    // the vertical one.
    std::array<GLfloat, 16> textureMatrix{};

    // Binding, enable flag and texture matrix belong to a unit and can be read only while it is
    // active. The active unit is recorded before the switch and put back at the end, so taking a
    // snapshot does not itself change what is compared.
    static TextureState of(int unit) {
        TextureState state;
        glGetIntegerv(GL_ACTIVE_TEXTURE, &state.activeUnit);
        glGetIntegerv(GL_MATRIX_MODE, &state.matrixMode);
        glActiveTexture(GL_TEXTURE0 + unit);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &state.binding);
        state.enabled = glIsEnabled(GL_TEXTURE_2D);
        glGetFloatv(GL_TEXTURE_MATRIX, state.textureMatrix.data());
        glActiveTexture(static_cast<GLenum>(state.activeUnit));
        return state;
    }
    // The matrix is compared exactly, without tolerance: a saved and restored matrix has to come
    // back with the same values.
    bool operator==(const TextureState& o) const {
        return activeUnit == o.activeUnit && binding == o.binding && enabled == o.enabled &&
               matrixMode == o.matrixMode && textureMatrix == o.textureMatrix;
    }
};

TEST_F(Texture, BindAndUnbindLeaveTheUnitAsFound) {
    ofTexture texture = makeTexture(2, 2, {red, green, blue, white});
    ofTexture other = makeTexture(1, 1, {white});
    struct Row {
        const char* name;
        int unit;
        bool enabledBefore;
        bool boundBefore;
        bool normalized;
    };
    for (const Row& row : {Row{"disabled, nothing bound, pixel units", 0, false, false, false},
                           Row{"enabled, another texture bound", 0, true, true, false},
                           Row{"normalised units", 0, true, false, true},
                           Row{"unit 1 while unit 0 is active", 1, false, true, false}}) {
        SCOPED_TRACE(row.name);
        glActiveTexture(GL_TEXTURE0 + row.unit);
        glBindTexture(GL_TEXTURE_2D, row.boundBefore ? other.getTextureData().textureID : 0);
        if (row.enabledBefore) {
            glEnable(GL_TEXTURE_2D);
        } else {
            glDisable(GL_TEXTURE_2D);
        }
        // Unit 0 is made active even for the row that binds to unit 1, so bind has to switch units
        // and return.
        glActiveTexture(GL_TEXTURE0);
        // Bind has to edit the texture matrix, so starting from modelview mode shows whether it
        // puts the matrix mode back.
        glMatrixMode(GL_MODELVIEW);
        if (row.normalized) ofEnableNormalizedTexCoords();
        const TextureState before = TextureState::of(row.unit);

        texture.bind(row.unit);
        const TextureState during = TextureState::of(row.unit);
        EXPECT_EQ(during.binding, static_cast<GLint>(texture.getTextureData().textureID));
        EXPECT_TRUE(during.enabled);
        EXPECT_EQ(during.activeUnit, before.activeUnit);
        EXPECT_EQ(during.matrixMode, before.matrixMode);
        // Pixel coordinates on a 2 x 2 texture need a scale of 1/2 to reach GL's 0 to 1 range;
        // normalised coordinates are there already and keep a scale of 1.
        const float expectedScale = row.normalized ? 1.0f : 0.5f;
        EXPECT_FLOAT_EQ(during.textureMatrix[0], expectedScale);
        EXPECT_FLOAT_EQ(during.textureMatrix[5], expectedScale);
        texture.unbind(row.unit);

        EXPECT_TRUE(TextureState::of(row.unit) == before);
        // The switch and the unit's state are reset here so that one row's setup does not leak
        // into the next.
        ofDisableNormalizedTexCoords();
        glActiveTexture(GL_TEXTURE0 + row.unit);
        glDisable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, 0);
        glActiveTexture(GL_TEXTURE0);
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(Texture, NestedBindsOnOneUnitUnwindInOrder) {
    ofTexture outer = makeTexture(2, 2, {red, red, red, red});
    ofTexture inner = makeTexture(4, 4, {green, green, green, green, green, green, green, green, green, green, green,
                                         green, green, green, green, green});
    const TextureState before = TextureState::of(0);
    outer.bind();
    inner.bind();
    // The 4 x 4 texture needs 1/4; multiplied onto the outer 1/2 it would be 0.125 and address the
    // wrong texels.
    EXPECT_FLOAT_EQ(TextureState::of(0).textureMatrix[0], 0.25f) << "the inner scale replaces, not compounds";
    inner.unbind();
    // Undoing the inner bind must bring back the outer texture and its scale, not the state from
    // before both. Unbinds therefore have to run in the reverse order of the binds.
    const TextureState afterInner = TextureState::of(0);
    EXPECT_EQ(afterInner.binding, static_cast<GLint>(outer.getTextureData().textureID));
    EXPECT_FLOAT_EQ(afterInner.textureMatrix[0], 0.5f);
    outer.unbind();
    EXPECT_TRUE(TextureState::of(0) == before);
}

TEST_F(Texture, BadInputLeavesItUnallocatedOrUnchanged) {
    ofTexture texture;
    texture.allocate(0, 10, GL_RGBA);
    EXPECT_FALSE(texture.isAllocated());
    texture.allocate(10, 10, 0x1234);
    EXPECT_FALSE(texture.isAllocated());
    ofPixels empty;
    texture.allocate(empty);
    EXPECT_FALSE(texture.isAllocated());

    ofTexture loaded = makeTexture(1, 1, {red});
    // Three refused loads follow: no data, empty pixels and an unsupported format. The texture
    // must keep its red texel through them; the bytes of the last one are green, so accepting it
    // would show.
    loaded.loadData(nullptr, 1, 1, GL_RGBA);
    loaded.loadData(empty);
    const unsigned char one[4] = {0, 255, 0, 255};
    loaded.loadData(one, 1, 1, 0x1234);
    loaded.draw(0, 0, 10, 10);
    EXPECT_TRUE(colourNear(readPixel(5, 5), red));
    ofPixels back;
    // Here texture is still unallocated after its three failed attempts, so there is nothing to
    // read and the call reports failure.
    EXPECT_FALSE(texture.readToPixels(back));
    // An unallocated texture binds and draws nothing, without GL errors.
    texture.bind();
    texture.unbind();
    texture.draw(0, 0, 10, 10);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(Texture, BgraDataIsStoredAsRgba) {
    const unsigned char bgra[4] = {255, 0, 0, 255}; // blue
    ofTexture texture;
    // The first byte is blue in this order. Taken as RGBA, the same four bytes would be red, so
    // the blue probe shows that the channels were reordered on upload.
    texture.loadData(bgra, 1, 1, GL_BGRA);
    ASSERT_TRUE(texture.isAllocated());
    EXPECT_EQ(texture.getTextureData().glInternalFormat, GL_RGBA);
    texture.draw(0, 0, 10, 10);
    EXPECT_TRUE(colourNear(readPixel(5, 5), blue));
}

} // namespace
