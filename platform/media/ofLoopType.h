#pragma once
// What a video does when it reaches its end.

/// Loop behaviour of an ofVideoPlayer. The values are fixed: projects and
/// callers pass them as plain ints.
enum ofLoopType {
    /// Play once and stop on the last frame.
    OF_LOOP_NONE = 0x01,
    /// Play forwards and backwards in turn. The player treats it as
    /// OF_LOOP_NORMAL: reverse decoding is not reliable across formats.
    OF_LOOP_PALINDROME = 0x02,
    /// Start again from the first frame, forever.
    OF_LOOP_NORMAL = 0x03
};
