/*
 * Makes the pictures and clips that the media tests load, as files in one temporary folder shared
 * by the process. Paths are built on folder(), whose first call creates the directory and makes it
 * the data root, so the bare names that clip() returns resolve there. Conversion and encoding are
 * left to velmora_test helpers, and their failures come back as an empty string next to a recorded
 * test failure.
 */
#include "MediaTestFiles.h"

#include <fstream>
#include <map>

#include <gtest/gtest.h>

#include "TemporaryFolder.h"
#include "ofFilePath.h"
#include "TestMedia.h"

namespace media_test {

const std::string& folder() {
    static velmora_test::TemporaryFolder temporary;
    static const std::string path = temporary.ok() ? temporary.path().string() + "/" : std::string();
    // Function statics are initialised once and in order, so the data root is set on the first
    // call, after path has its value.
    static const bool madeDataFolder = [] {
        ofSetDataPathRoot(path);
        return true;
    }();
    (void)madeDataFolder;
    return path;
}

std::string writeFile(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const std::string path = folder() + name;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    EXPECT_TRUE(file.good()) << "cannot write " << path;
    return path;
}

PngPicture twoHalves(int width, int height, std::array<std::uint8_t, 4> top, std::array<std::uint8_t, 4> bottom) {
    PngPicture picture;
    picture.width = width;
    picture.height = height;
    picture.colourType = 6;
    picture.bitDepth = 8;
    for (int y = 0; y < height; ++y) {
        // Integer division gives an odd row to the bottom half: with height 5, rows 0 and 1 are
        // top and rows 2 to 4 bottom.
        const auto& colour = y < height / 2 ? top : bottom;
        std::vector<std::uint16_t> row;
        for (int x = 0; x < width; ++x) row.insert(row.end(), colour.begin(), colour.end());
        picture.rows.push_back(row);
    }
    return picture;
}

std::string makeJpeg(const std::string& pngName, const std::string& jpegName) {
    const std::string target = folder() + jpegName;
    std::string error;
    if (!velmora_test::convertPngToJpeg(folder() + pngName, target, error)) {
        ADD_FAILURE() << "cannot make " << jpegName << ": " << error;
        return std::string();
    }
    return target;
}

std::string clip(Clip which) {
    static std::map<Clip, std::string> made;
    auto found = made.find(which);
    if (found != made.end()) return found->second;

    std::string name;
    velmora_test::ClipFormat format = velmora_test::ClipFormat::H264Mp4;
    velmora_test::ClipSettings settings;
    settings.width = 160;
    settings.height = 120;
    settings.frames = 30;
    settings.framesPerSecond = 30;
    switch (which) {
    case Clip::BallMp4:
        name = "ball.mp4";
        break;
    case Clip::BallOggWithSound:
        name = "ball.ogv";
        format = velmora_test::ClipFormat::TheoraOgv;
        settings.withSound = true;
        break;
    case Clip::BarsMp4:
        name = "bars.mp4";
        settings.frames = 15;
        settings.pattern = "smpte";
        break;
    case Clip::SoundOnlyOgg:
        name = "sound.ogg";
        format = velmora_test::ClipFormat::VorbisOgg;
        break;
    }
    std::string error;
    if (velmora_test::makeClip(folder(), name, format, settings, error).empty()) {
        ADD_FAILURE() << "cannot encode " << name << ": " << error;
        return std::string();
    }
    // Only a clip that was made is remembered, so a failed one is tried and reported again on the
    // next call.
    made[which] = name;
    return name;
}

} // namespace media_test
