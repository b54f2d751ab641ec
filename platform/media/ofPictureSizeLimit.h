#pragma once
// How large a picture (an image, a video's frames) may be: one texture must
// hold it, and it must fit a fixed budget of pixels.

#include <string>

/// The most pixels one picture may have: 8192 x 8192 (64 Mi pixels). Kept as
/// RGBA it takes 256 MiB of main memory, as much again on the GPU, and about
/// three times that while a JPEG is decoded and converted: more is beyond
/// what a show machine can give one picture, far more than a projector shows,
/// and room enough for a 24-megapixel camera photo or an 8K video frame.
constexpr long long ofMaxPicturePixels = 8192LL * 8192LL;

/// Why a width x height picture cannot be shown, or an empty string when it
/// can: a side longer than the GL's largest texture (GL_MAX_TEXTURE_SIZE,
/// asked only while a GL context is current), or more pixels than
/// ofMaxPicturePixels. The text reads on after "it is W x H pixels, ".
/// Main thread (it may ask the GL).
std::string ofWhyPictureTooLarge(int width, int height);
