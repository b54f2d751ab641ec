#pragma once
// The consumer's own "gui/Gui.h": the library has a header of the same path,
// which must not be the one found.

inline constexpr const char* consumerGuiName = "the consumer's own gui";
