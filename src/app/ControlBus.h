#pragma once

namespace tessaro::controlbus {

// Where the running copy answers on the session bus. The name is the application id, shared by
// the desktop entry and the icon.
inline constexpr char kServiceName[] = "example.quelima.Tessaro";
inline constexpr char kObjectPath[] = "/example/quelima/Tessaro";
inline constexpr char kInterface[] = "example.quelima.Tessaro";
// The error a command gets when an open break alert does not allow it.
inline constexpr char kBreakOpenError[] = "example.quelima.Tessaro.Error.BreakOpen";

} // namespace tessaro::controlbus
