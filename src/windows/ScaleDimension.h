#pragma once

namespace tessaro {

// Every design size of the time-left window is given in pixels at 96 dots per inch.
constexpr int kDesignDpi = 96;

// x × dpi ÷ 96, rounded to the nearest integer with halves away from zero.
int ScaleDimension(int x, int dpi);

// The same at the primary screen's logical pixel density.
int ScaleDimension(int x);
int ScreenDpi();

} // namespace tessaro
