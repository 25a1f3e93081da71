#pragma once

#include "ui/CommandWindows.h"

class QWidget;

namespace tessaro {

// The Statistics window lives in a module of its own, loaded when it is first opened: Qt Charts
// and the OpenGL libraries it brings would otherwise be mapped, and cost memory, for the whole
// run of a program that mostly waits.
inline constexpr char kStatisticsModuleFile[] = "libtessaro-statistics.so";
// The module's one function: builds the window, which frees itself when it closes.
inline constexpr char kStatisticsModuleEntry[] = "tessaroCreateStatisticsWindow";
using StatisticsModuleEntry = QWidget* (*)(StatisticsWindowServices* services);

} // namespace tessaro
