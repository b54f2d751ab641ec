// Shapes, style, blending and matrices, checked on real pixels read back
// from the window's back buffer.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/vec3.hpp>

#include "DrawTestSupport.h"
#include "ofGraphics.h"
#include "ofPolyline.h"

namespace {

using draw_test::DrawTest;
using draw_test::near;
using draw_test::PixelBlock;
using draw_test::readPixel;

// A white square at alpha 128 over black: 128 when blended by alpha.
void drawTranslucentSquare() {
    // The pixel depends on the blend state the caller has set up: over black, alpha blending gives
    // 255 * 128 / 255 = 128, and no blending gives 255. The current colour stays at alpha 128
    // afterwards, so a caller that draws again sets its own.
    ofSetColor(255, 255, 255, 128);
    ofDrawRectangle(100, 100, 20, 20);
}

TEST_F(DrawTest, PopStyleRestoresAlphaBlendingAfterDirectGlChanges) {
    struct Case {
        std::string name;
        std::function<void()> change;
    };
    // Most of these changes go straight to GL, so the style's own record still says alpha when the
    // pop comes. The pop must therefore issue the blend calls and not just compare records. Left
    // in place, ONE, ZERO would read 255 and reverse subtract 0 - 128, clamped to 0.
    const std::vector<Case> cases = {
        {"glBlendFunc(ONE, ZERO)", [] { glBlendFunc(GL_ONE, GL_ZERO); }},
        {"the circle mask's glBlendFunc", [] { glBlendFunc(GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA); }},
        {"glBlendFuncSeparate of generated sources",
         [] { glBlendFuncSeparate(GL_ONE, GL_ZERO, GL_ONE, GL_ONE_MINUS_SRC_ALPHA); }},
        {"glDisable(GL_BLEND)", [] { glDisable(GL_BLEND); }},
        {"reverse subtract equation", [] { glBlendEquation(GL_FUNC_REVERSE_SUBTRACT); }},
        {"another style mode inside", [] { ofEnableBlendMode(OF_BLENDMODE_ADD); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a black background. Drawn over the 128 left by the case before, the
        // square would read 128 + 128 * 127 / 255, about 192.
        glClear(GL_COLOR_BUFFER_BIT);
        // Comes before the push, so that alpha blending is the state the pop has to bring back.
        ofEnableAlphaBlending();
        ofPushStyle();
        c.change();
        ofPopStyle();
        drawTranslucentSquare();
        EXPECT_TRUE(near(readPixel(110, 110).r, 128)) << "got " << int(readPixel(110, 110).r);
    }
}

TEST_F(DrawTest, PopStyleRestoresDisabledBlending) {
    ofDisableAlphaBlending();
    ofPushStyle();
    ofEnableAlphaBlending();
    ofPopStyle();
    // Asks GL itself, because a restored style record alone would not show that blending is really
    // off.
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    drawTranslucentSquare();
    EXPECT_EQ(readPixel(110, 110).r, 255) << "without blending the colour is written as it is";
}

TEST_F(DrawTest, EnableAlphaBlendingIssuesItsGlCallsEvenWhenTheStyleSaysAlpha) {
    ofEnableAlphaBlending();
    glBlendFunc(GL_ONE, GL_ZERO); // behind the style's back
    // The style already records alpha here, so a shortcut that skips unchanged modes would leave
    // ONE, ZERO in force and the square would read 255.
    ofEnableAlphaBlending();
    drawTranslucentSquare();
    EXPECT_TRUE(near(readPixel(110, 110).r, 128)) << "got " << int(readPixel(110, 110).r);
}

TEST_F(DrawTest, BlendModesCombineAsDocumented) {
    struct Case {
        std::string name;
        ofBlendMode mode;
        int expected; // white at alpha 128 over grey 100
    };
    const std::vector<Case> cases = {
        {"alpha", OF_BLENDMODE_ALPHA, 178},   // 255 * 0.5 + 100 * 0.5
        {"add", OF_BLENDMODE_ADD, 228},       // 255 * 0.5 + 100
        {"subtract", OF_BLENDMODE_SUBTRACT, 0}, // 100 - 128, clamped
        {"multiply", OF_BLENDMODE_MULTIPLY, 150}, // 255 * 100 / 255 + 100 * 0.5
        {"screen", OF_BLENDMODE_SCREEN, 255},  // 255 * (1 - 0.39) + 100
        {"disabled", OF_BLENDMODE_DISABLED, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The grey must land as exactly 100, whatever mode the last case left on. Without this,
        // the subtract case would draw its grey with add still active, 228 + 100 clamped to 255,
        // and start from the wrong background.
        ofDisableAlphaBlending();
        ofSetColor(100);
        ofDrawRectangle(100, 100, 20, 20);
        ofEnableBlendMode(c.mode);
        drawTranslucentSquare();
        // One channel is enough, since white and grey have equal channels. The tolerance covers
        // rounding: alpha 128 is slightly more than a half, so the alpha case works out at 128 +
        // 49.8 = 177.8.
        EXPECT_TRUE(near(readPixel(110, 110).g, c.expected, 3)) << "got " << int(readPixel(110, 110).g);
    }
}

TEST_F(DrawTest, PopStyleRestoresEveryStyleField) {
    ofSetColor(255, 0, 0);
    ofSetLineWidth(3.0f);
    // Taken after the red colour and the width of 3 are set, so the comparison below is against
    // values that differ from the ones changed inside the push.
    const ofStyle before = ofGetStyle();
    ofPushStyle();
    ofSetColor(0, 255, 0, 10);
    ofNoFill();
    ofSetLineWidth(7.0f);
    ofSetRectMode(OF_RECTMODE_CENTER);
    ofSetCircleResolution(300);
    ofDisableAlphaBlending();
    // The style does not see this call. The pop has to send the saved colour to GL again, or later
    // drawing could come out blue although the style says red.
    glColor4ub(0, 0, 255, 255); // direct GL colour change
    ofPopStyle();

    const ofStyle after = ofGetStyle();
    EXPECT_EQ(after.color, before.color);
    // Fill, rectangle mode and blend mode were not touched before the push, so the fixture's
    // default style supplies the expected values.
    EXPECT_EQ(after.fill, OF_FILLED);
    EXPECT_EQ(after.lineWidth, 3.0f);
    EXPECT_EQ(after.rectMode, OF_RECTMODE_CORNER);
    EXPECT_EQ(after.circleResolution, before.circleResolution);
    EXPECT_EQ(after.blendMode, OF_BLENDMODE_ALPHA);
    // The style's number and GL's line width are separate states, and the pop must bring back
    // both.
    GLfloat lineWidth = 0.0f;
    glGetFloatv(GL_LINE_WIDTH, &lineWidth);
    EXPECT_EQ(lineWidth, 3.0f);
    // Also depends on the corner mode being back: centred on (10, 10), the square would cover
    // 5..14 and miss the pixel at (15, 15).
    ofDrawRectangle(10, 10, 10, 10);
    EXPECT_EQ(readPixel(15, 15), glm::u8vec4(255, 0, 0, 255)) << "the restored colour reaches GL";
}

TEST_F(DrawTest, PopStyleWithoutPushWarnsAndChangesNothing) {
    ofSetColor(1, 2, 3);
    // Capturing must start before the pop, as the warning is expected on standard output.
    // GetCapturedStdout ends the capture, so later output goes out normally again.
    testing::internal::CaptureStdout();
    ofPopStyle();
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(output.find("[warning] ofPopStyle: "), std::string::npos) << output;
    EXPECT_EQ(ofGetStyle().color, ofColor(1, 2, 3));
}

TEST_F(DrawTest, FillDrawsAreasAndNoFillDrawsOutlines) {
    ofFill();
    ofDrawRectangle(100, 100, 40, 40);
    ofDrawCircle(300, 120, 20);
    ofNoFill();
    ofDrawRectangle(500, 100, 40, 40);
    ofDrawCircle(700, 120, 20);
    // Read back once, after all four shapes are drawn. The block covers x 80..739 and y 80..159,
    // which leaves a margin around each shape.
    const PixelBlock block(80, 80, 660, 80);

    EXPECT_TRUE(block.lit(120, 120)) << "filled rectangle centre";
    EXPECT_TRUE(block.lit(300, 120)) << "filled circle centre";
    EXPECT_FALSE(block.lit(520, 120)) << "outlined rectangle centre";
    EXPECT_FALSE(block.lit(700, 120)) << "outlined circle centre";
    // An outline at a whole coordinate runs between two pixel centres and may light the pixel on
    // either side, so the edges are looked up with a radius of 1.
    EXPECT_TRUE(block.litNear(520, 100)) << "outlined rectangle top edge";
    EXPECT_TRUE(block.litNear(540, 120)) << "outlined rectangle right edge";
    EXPECT_TRUE(block.litNear(680, 120)) << "outlined circle left side";
    EXPECT_TRUE(block.litNear(700, 140)) << "outlined circle bottom";
    // A corner of the circle's bounding square: 20 across and 19 up is about 27.6 from the centre,
    // well beyond the radius of 20.
    EXPECT_FALSE(block.lit(720, 120 - 19)) << "nothing outside the ring";
}

TEST_F(DrawTest, LineWidthWidensOutlines) {
    ofNoFill();
    ofSetLineWidth(1.0f);
    ofDrawLine(100, 100, 100, 200);
    ofSetLineWidth(5.0f);
    ofDrawLine(200, 100, 200, 200);
    // A single row is enough for vertical lines. Row 140 is far from both ends of the lines at y
    // 100 and 200, so the way the ends are drawn plays no part.
    const PixelBlock block(90, 140, 120, 1);
    int thin = 0;
    int wide = 0;
    // Counts lit columns in a window of 20 around each line, so the result depends on the width
    // and not on which side of the coordinate the line falls.
    for (int x = 90; x < 110; ++x) thin += block.lit(x, 140) ? 1 : 0;
    for (int x = 190; x < 210; ++x) wide += block.lit(x, 140) ? 1 : 0;
    EXPECT_EQ(thin, 1);
    EXPECT_EQ(wide, 5);
}

TEST_F(DrawTest, CirclesAndEllipsesAreCentredOnTheirPosition) {
    struct Case {
        std::string name;
        float x, y, width, height;
    };
    const std::vector<Case> cases = {
        {"circle", 300.0f, 200.0f, 40.0f, 40.0f},
        {"wide ellipse", 500.0f, 300.0f, 80.0f, 40.0f},
        {"tall ellipse", 700.0f, 400.0f, 30.0f, 90.0f},
    };
    // With 300 segments the polygon stays within a hundredth of a pixel of the true curve at these
    // sizes, so the spans can be compared exactly.
    ofSetCircleResolution(300);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        glClear(GL_COLOR_BUFFER_BIT);
        if (c.width == c.height) {
            // The circle call takes a radius while the ellipse call takes full width and height,
            // hence the halving here only.
            ofDrawCircle(c.x, c.y, c.width / 2);
        } else {
            ofDrawEllipse(c.x, c.y, c.width, c.height);
        }
        // The block is twice the shape's size and centred on it. A shape that is too large or off
        // centre then shows up as a wrong span and is not cut off at the block's edge. The circle
        // covers 280..319 in a block of 260..339.
        const int left = static_cast<int>(c.x - c.width);
        const int top = static_cast<int>(c.y - c.height);
        const PixelBlock block(left, top, static_cast<int>(c.width * 2), static_cast<int>(c.height * 2));
        const auto row = block.litSpanOfRow(static_cast<int>(c.y));
        const auto column = block.litSpanOfColumn(static_cast<int>(c.x));
        // Pixel centres x + 0.5 within the shape: columns x - w/2 .. x + w/2 - 1.
        EXPECT_EQ(row.first, static_cast<int>(c.x - c.width / 2));
        EXPECT_EQ(row.second, static_cast<int>(c.x + c.width / 2) - 1);
        EXPECT_EQ(column.first, static_cast<int>(c.y - c.height / 2));
        EXPECT_EQ(column.second, static_cast<int>(c.y + c.height / 2) - 1);
    }
}

TEST_F(DrawTest, CircleResolutionSetsTheNumberOfSegments) {
    // A triangle (the smallest resolution) leaves the circle's left side empty.
    ofSetCircleResolution(3);
    // The pixel at x 160 lies within the radius of 50 but left of the triangle's edge at 200 - 50
    // / 2 = 175, so it is lit only if more segments were used.
    ofDrawCircle(200, 200, 50);
    EXPECT_FALSE(readPixel(160, 200).r > 0) << "a triangle's corner points right; its left edge is at x 175";
    ofSetCircleResolution(1);
    EXPECT_EQ(ofGetStyle().circleResolution, 3) << "raised to the smallest polygon";
    ofSetCircleResolution(100);
    ofDrawCircle(400, 200, 50);
    // 48 left of the centre, just within the radius of 50. The second circle starts at x 350,
    // clear of the triangle that ends at 250.
    EXPECT_GT(readPixel(352, 200).r, 0);
}

TEST_F(DrawTest, RectModeChoosesCornerOrCentre) {
    struct Case {
        std::string name;
        ofRectMode mode;
        int left, top; // the covered pixels start here, 40 x 20 of them
    };
    // In centre mode the position (200, 200) is the middle of the 40 x 20 rectangle, so it starts
    // at 200 - 20 = 180 and 200 - 10 = 190.
    const std::vector<Case> cases = {
        {"corner", OF_RECTMODE_CORNER, 200, 200},
        {"centre", OF_RECTMODE_CENTER, 180, 190},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        glClear(GL_COLOR_BUFFER_BIT);
        ofSetRectMode(c.mode);
        ofDrawRectangle(ofRectangle(200, 200, 40, 20));
        const PixelBlock block(150, 150, 150, 100);
        // The spans name the last lit pixel, so a width of 40 ends at left + 39.
        EXPECT_EQ(block.litSpanOfRow(c.top + 10), std::make_pair(c.left, c.left + 39));
        EXPECT_EQ(block.litSpanOfColumn(c.left + 20), std::make_pair(c.top, c.top + 19));
        // The two spans sample one row and one column. The exact count of 800 also rules out gaps
        // and stray pixels elsewhere in the block.
        EXPECT_EQ(block.litCount(), 40 * 20);
    }
}

TEST_F(DrawTest, PushAndPopMatrixScopeATranslation) {
    ofPushMatrix();
    ofTranslate(100, 50);
    ofDrawRectangle(0, 0, 10, 10);
    ofPushMatrix();
    ofTranslate(glm::vec3(100, 0, 0));
    ofDrawRectangle(0, 0, 10, 10);
    ofPopMatrix();
    ofDrawRectangle(0, 20, 10, 10);
    ofPopMatrix();
    ofDrawRectangle(0, 0, 10, 10);

    EXPECT_GT(readPixel(105, 55).r, 0) << "translated";
    EXPECT_GT(readPixel(205, 55).r, 0) << "translated twice";
    EXPECT_GT(readPixel(105, 75).r, 0) << "inner pop brought back the outer translation only";
    EXPECT_GT(readPixel(5, 5).r, 0) << "outer pop brought back the untranslated matrix";
    // The square at y 20 would land here, at 100 + 100 across and 50 + 20 down, if the inner
    // translation were still active.
    EXPECT_EQ(readPixel(205, 75).r, 0);
    GLfloat matrix[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, matrix);
    // Column-major order puts the x and y translation at 12 and 13. They must be exactly zero, as
    // a pop brings back the saved matrix and does not undo the moves by calculation.
    EXPECT_EQ(matrix[12], 0.0f);
    EXPECT_EQ(matrix[13], 0.0f);
}

TEST_F(DrawTest, MultMatrixBetweenPushAndPopAffectsOnlyWhatIsBetween) {
    // The perspective warp's way: a column-major matrix multiplied directly.
    const GLfloat scaleThenMove[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0, 300, 300, 0, 1};
    ofPushMatrix();
    // Maps a point p to 2 * p + 300, so 0..10 becomes 300..320. The call bypasses the of
    // functions, so ofPopMatrix has to restore GL's own matrix.
    glMultMatrixf(scaleThenMove);
    ofDrawRectangle(0, 0, 10, 10); // covers 300..319
    ofPopMatrix();
    ofDrawRectangle(50, 50, 10, 10); // untransformed: 50..59, not 400..419

    const PixelBlock warped(290, 290, 40, 40);
    EXPECT_EQ(warped.litSpanOfRow(310), std::make_pair(300, 319));
    EXPECT_GT(readPixel(55, 55).r, 0);
    EXPECT_EQ(readPixel(410, 410).r, 0);
}

TEST_F(DrawTest, ScaleAndRotateWorkOnTheModelview) {
    ofPushMatrix();
    ofTranslate(200, 200);
    // The scale comes after the translation, so it grows the square from (200, 200). The other way
    // round, the translation itself would be scaled to 600.
    ofScale(3.0f);
    ofDrawRectangle(0, 0, 10, 10); // 200..229
    ofPopMatrix();
    ofPushMatrix();
    ofTranslate(500, 200);
    ofRotateDeg(90.0f); // x turns into y: a 40 x 10 bar becomes 10 x 40, on the left of x 500
    ofDrawRectangle(0, 0, 40, 10);
    ofPopMatrix();
    EXPECT_GT(readPixel(228, 228).r, 0);
    EXPECT_EQ(readPixel(231, 215).r, 0);
    EXPECT_GT(readPixel(495, 235).r, 0);
    // Without the rotation the bar would cover x 500..539 and y 200..209, including this pixel.
    EXPECT_EQ(readPixel(520, 205).r, 0);
}

TEST_F(DrawTest, PopMatrixWithoutPushWarnsAndKeepsTheMatrix) {
    ofTranslate(10, 20);
    // The translation made before gives the matrix a value that a reset would lose. An unguarded
    // glPopMatrix on an empty stack would also raise a GL error, which TearDown reports.
    testing::internal::CaptureStdout();
    ofPopMatrix();
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(output.find("[warning] ofPopMatrix: "), std::string::npos) << output;
    GLfloat matrix[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, matrix);
    EXPECT_EQ(matrix[12], 10.0f);
    EXPECT_EQ(matrix[13], 20.0f);
}

TEST_F(DrawTest, ClearFillsTheBufferAndKeepsTheClearColour) {
    // Quarters are exact as floats, so the values read back below can be compared for equality.
    // ofClear must clear with its own colour and then put this one back.
    glClearColor(0.25f, 0.5f, 0.75f, 1.0f);
    ofClear(255, 0, 0, 255);
    EXPECT_EQ(readPixel(0, 0), glm::u8vec4(255, 0, 0, 255));
    EXPECT_EQ(readPixel(1023, 767), glm::u8vec4(255, 0, 0, 255));
    GLfloat clearColor[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColor);
    EXPECT_EQ(clearColor[0], 0.25f);
    EXPECT_EQ(clearColor[2], 0.75f);
    ofClear(ofColor(0, 0, 255, 0));
    // Only red, green and blue are compared, since what alpha reads back depends on whether the
    // back buffer stores it.
    const glm::u8vec4 blue = readPixel(500, 500);
    EXPECT_EQ(glm::ivec3(blue.r, blue.g, blue.b), glm::ivec3(0, 0, 255));
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
}

TEST_F(DrawTest, SetupScreenOrthoPutsTheOriginTopLeftInTheGivenSize) {
    // Half the window's size in pixels across the whole window: everything twice as large.
    ofSetupScreenOrtho(512, 384);
    // 1024 / 512 = 2 and 768 / 384 = 2, so pixels 10..19 become 20..39 in both directions.
    ofDrawRectangle(10, 10, 10, 10);
    const PixelBlock doubled(0, 0, 60, 60);
    EXPECT_EQ(doubled.litSpanOfRow(30), std::make_pair(20, 39));
    EXPECT_EQ(doubled.litSpanOfColumn(30), std::make_pair(20, 39));

    // -1 takes the current viewport, which here is the window's lower half.
    glClear(GL_COLOR_BUFFER_BIT);
    // GL counts the viewport from the bottom, so y 0 is the lower half, which is rows 384..767 in
    // the top-down positions of PixelBlock. The square's rows are therefore 384 + 10 = 394 to 403.
    glViewport(0, 0, 1024, 384);
    ofSetupScreenOrtho();
    ofDrawRectangle(10, 10, 10, 10);
    glViewport(0, 0, 1024, 768);
    const PixelBlock lowerHalf(0, 384, 40, 40);
    EXPECT_EQ(lowerHalf.litSpanOfRow(384 + 15), std::make_pair(10, 19));
    EXPECT_EQ(lowerHalf.litSpanOfColumn(15), std::make_pair(394, 403));
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    // Setting up the projection must leave the modelview selected, or the next ofTranslate would
    // change the projection.
    EXPECT_EQ(mode, GL_MODELVIEW);
}

TEST_F(DrawTest, PolylineDrawsOpenAndClosed) {
    ofPolyline open;
    open.addVertex(100, 100);
    open.addVertex(200, 100);
    open.addVertex(200, 200);
    // Copied before closing, so the two lines differ only in position and in the closing segment
    // from (200, 200) back to (100, 100).
    ofPolyline closed = open;
    closed.translate(glm::vec3(300, 0, 0));
    closed.close();
    open.draw();
    closed.draw();
    const PixelBlock block(90, 90, 430, 120);
    EXPECT_TRUE(block.litNear(150, 100)) << "first segment";
    EXPECT_TRUE(block.litNear(200, 150)) << "second segment";
    // The closing diagonal would pass exactly through (150, 150). The wider radius makes the
    // absence check stricter. Moved by 300, the same point is (450, 150), where the closed line
    // must be lit.
    EXPECT_FALSE(block.litNear(150, 150, 2)) << "no closing segment when open";
    EXPECT_TRUE(block.litNear(450, 150)) << "closing segment when closed";
}

} // namespace
