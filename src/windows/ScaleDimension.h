#pragma once

namespace tessaro {

// Every design size of the time-left window is given in pixels at 96 dots per inch.
constexpr int kDesignDpi = 96;

// x × dpi ÷ 96, rounded to the nearest integer with halves away from zero.
int scaleDimension(int x, int dpi);

// The same at the primary screen's logical pixel density.
int scaleDimension(int x);
int screenDpi();

} // namespace tessaro
