// ofPixels needs no GL: layout, validation and the in-place operations.

#include <gtest/gtest.h>

#include "ofPixels.h"

namespace {

// Rows carry no padding: the size is exactly width times height times channels, and the last pixel
// (4, 2) starts at 14 times the channel count. For rgb that is byte 42 of 45, so its three bytes
// end the buffer.
TEST(Pixels, AllocateGivesTightRowsOfTheChannelCount) {
    struct Row {
        const char* name;
        int channels;
    };
    for (const Row row : {Row{"grey", 1}, Row{"grey and alpha", 2}, Row{"rgb", 3}, Row{"rgba", 4}}) {
        SCOPED_TRACE(row.name);
        ofPixels pixels;
        ASSERT_TRUE(pixels.allocate(5, 3, row.channels));
        EXPECT_TRUE(pixels.isAllocated());
        EXPECT_EQ(pixels.getWidth(), 5);
        EXPECT_EQ(pixels.getHeight(), 3);
        EXPECT_EQ(pixels.getNumChannels(), row.channels);
        EXPECT_EQ(pixels.size(), static_cast<std::size_t>(5 * 3 * row.channels));
        EXPECT_EQ(pixels.getPixelIndex(4, 2), static_cast<std::size_t>((2 * 5 + 4) * row.channels));
    }
}

TEST(Pixels, BadDimensionsLeaveThePixelsCleared) {
    struct Row {
        const char* name;
        int width, height, channels;
    };
    // The last row multiplies out to 19,600,000,000 bytes, more than 32-bit arithmetic can hold. A
    // wrapped product could pass as a plausible small size, so the request must be refused
    // outright.
    for (const Row row : {Row{"zero width", 0, 4, 3}, Row{"negative height", 4, -1, 3}, Row{"no channels", 4, 4, 0},
                          Row{"five channels", 4, 4, 5}, Row{"too many bytes", 70000, 70000, 4}}) {
        SCOPED_TRACE(row.name);
        ofPixels pixels;
        // A good allocation comes first, so the checks below show that a refused one drops the old
        // picture instead of keeping it.
        pixels.allocate(2, 2, 3);
        EXPECT_FALSE(pixels.allocate(row.width, row.height, row.channels));
        EXPECT_FALSE(pixels.isAllocated());
        EXPECT_EQ(pixels.size(), 0u);
        EXPECT_EQ(pixels.getData(), nullptr);
        EXPECT_EQ(pixels.getWidth(), 0);
        EXPECT_EQ(pixels.getNumChannels(), 0);
    }
}

TEST(Pixels, SetFromPixelsCopiesAndRejectsNoData) {
    const unsigned char source[6] = {1, 2, 3, 4, 5, 6};
    ofPixels pixels;
    ASSERT_TRUE(pixels.setFromPixels(source, 2, 1, 3));
    // A different address means the bytes were copied, so the caller's array need not outlive the
    // pixels.
    EXPECT_NE(pixels.getData(), source);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(pixels[i], source[i]);

    // A null source is a failure that also discards the picture loaded just above.
    EXPECT_FALSE(pixels.setFromPixels(nullptr, 2, 1, 3));
    EXPECT_FALSE(pixels.isAllocated());
}

// Holds for an unchanged width, height and channel count: the new bytes are written over the old
// ones, and a pointer from getData stays valid across the refill.
TEST(Pixels, RefillingAtTheSameSizeKeepsTheMemory) {
    ofPixels pixels;
    pixels.allocate(64, 32, 4);
    const unsigned char* memory = pixels.getData();
    std::vector<unsigned char> frame(64 * 32 * 4, 7);
    pixels.setFromPixels(frame.data(), 64, 32, 4);
    EXPECT_EQ(pixels.getData(), memory);
    EXPECT_EQ(pixels[100], 7);
}

TEST(Pixels, SetFillsAllOrOneChannel) {
    ofPixels pixels;
    pixels.allocate(2, 2, 4);
    pixels.set(10);
    pixels.set(3, 255);
    pixels.set(4, 99); // no such channel: nothing changes
    // In four-channel pixels the bytes with i % 4 == 3 belong to channel 3: bytes 3, 7, 11 and 15
    // are 255 and the rest keep the 10 of the first fill.
    for (std::size_t i = 0; i < pixels.size(); ++i) EXPECT_EQ(pixels[i], i % 4 == 3 ? 255 : 10) << "byte " << i;
}

// Bytes 0 and 2 of a pixel trade places while green and alpha stay, so 1 2 3 4 becomes 3 2 1 4.
// The same call therefore turns BGRA into RGBA and back.
TEST(Pixels, SwapRgbExchangesRedAndBlue) {
    const unsigned char bgra[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    ofPixels pixels;
    pixels.setFromPixels(bgra, 2, 1, 4);
    pixels.swapRgb();
    const unsigned char expected[8] = {3, 2, 1, 4, 7, 6, 5, 8};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(pixels[i], expected[i]) << "byte " << i;
}

TEST(Pixels, MirrorTurnsRowsAndColumns) {
    // 3 x 2 grey: row 0 = 1 2 3, row 1 = 4 5 6.
    const unsigned char grey[6] = {1, 2, 3, 4, 5, 6};
    struct Row {
        const char* name;
        bool vertically, horizontally;
        unsigned char expected[6];
    };
    // The first flag reverses the order of the rows, the second the order of the columns within a
    // row. Both together amount to a half turn, which for one channel reads as the bytes
    // backwards.
    for (const Row& row : {Row{"vertically", true, false, {4, 5, 6, 1, 2, 3}},
                           Row{"horizontally", false, true, {3, 2, 1, 6, 5, 4}},
                           Row{"both", true, true, {6, 5, 4, 3, 2, 1}}}) {
        SCOPED_TRACE(row.name);
        ofPixels pixels;
        pixels.setFromPixels(grey, 3, 2, 1);
        pixels.mirror(row.vertically, row.horizontally);
        for (int i = 0; i < 6; ++i) EXPECT_EQ(pixels[i], row.expected[i]) << "byte " << i;
    }
    // Multi-byte pixels move whole.
    const unsigned char rgb[6] = {1, 2, 3, 4, 5, 6};
    ofPixels pixels;
    pixels.setFromPixels(rgb, 2, 1, 3);
    pixels.mirror(false, true);
    // The two pixels swap but their channels keep their order; reversing single bytes would give 6
    // 5 4 3 2 1 instead.
    const unsigned char expected[6] = {4, 5, 6, 1, 2, 3};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(pixels[i], expected[i]) << "byte " << i;
}

TEST(Pixels, CopiesAreDeep) {
    ofPixels a;
    a.allocate(2, 2, 1);
    a.set(1);
    ofPixels b = a;
    b.set(2);
    EXPECT_EQ(a[0], 1);
    EXPECT_EQ(b[0], 2);
    // Clearing the source as well shows that the copy does not lean on its memory.
    a.clear();
    EXPECT_TRUE(b.isAllocated());
}

} // namespace
