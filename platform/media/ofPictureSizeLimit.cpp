// The picture size check shared by images and videos.
#include "ofPictureSizeLimit.h"

#include "ofGL.h"
#include "ofGLUtils.h"

std::string ofWhyPictureTooLarge(int width, int height) {
    if (ofIsGLContextReady()) {
        GLint largestSide = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largestSide);
        // If the query leaves the limit at 0, this test is skipped and only the pixel budget below
        // applies.
        if (largestSide > 0 && (width > largestSide || height > largestSide)) {
            return "more than the " + std::to_string(largestSide) + " pixels a side that one texture of this GL holds";
        }
    }
    // Both sides are widened before multiplying, as 65500 x 65500 is 4290250000, more than a
    // 32-bit int holds; exactly 8192 x 8192 still passes.
    if (static_cast<long long>(width) * static_cast<long long>(height) > ofMaxPicturePixels) {
        return "more than the " + std::to_string(ofMaxPicturePixels) + " pixels (8192 x 8192) one picture may have";
    }
    return std::string();
}
