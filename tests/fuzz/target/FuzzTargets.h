#pragma once
// The fuzz targets, each a function of one input: 0 when the input passed;
// any fault found aborts the process (libFuzzer's rule for a failure). The
// fuzz programs call them from libFuzzer's entry point, the replay test for
// every stored input.

#include <cstddef>
#include <cstdint>

/// Loads the input as the project file through SettingsLoader::load and
/// checks that the file stays as it was and that what loaded saves and
/// reloads to the same bytes. Needs a display (opens the GL test window).
int fuzzProjectLoader(const uint8_t* bytes, size_t size);

/// Checks that TinyXML never nests deeper, nor reads more attributes on one
/// element, than the XML structure check let through. The first byte picks
/// the encoding.
int fuzzXmlStructure(const uint8_t* bytes, size_t size);
