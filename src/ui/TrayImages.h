#pragma once

#include <array>
#include <optional>
#include <QByteArray>
#include <QIcon>
#include <QImage>
#include <QString>

namespace tessaro {

// The images of the tray icon and its menu. We draw them ourselves so that they look the same
// on every desktop and stay sharp at whatever size the panel asks for.
enum class TrayImage { bell, bellDisabled, exit, help, feedback, flag, about, settings, timeReset };

inline constexpr std::array<TrayImage, 9> kAllTrayImages = {
    TrayImage::bell,  TrayImage::bellDisabled, TrayImage::exit,
    TrayImage::help,  TrayImage::feedback,     TrayImage::flag,
    TrayImage::about, TrayImage::settings,     TrayImage::timeReset};

// The image's place in the program's image list; other code names images by these numbers.
int trayImageIndex(TrayImage image);

// The image whose place in the image list is `index`, or nullopt when no drawn image sits there.
std::optional<TrayImage> trayImageAt(int index);

// The name the program uses for the image ("bell", "time-reset", ...).
QString trayImageName(TrayImage image);

// The image `size` logical pixels square on a transparent background, with
// size * devicePixelRatio pixels and that ratio set. Needs no GUI application, so it also
// serves tests and tools that run without one.
QImage drawTrayImage(TrayImage image, int size, qreal devicePixelRatio = 1);

// The bell as a scalable drawing (SVG) on a grid of `size` pixels: the same shapes and colours
// as drawTrayImage(TrayImage::bell, size), for the application icon.
QByteArray bellSvg(int size = 256);

// An icon holding the image at every size a panel or menu is likely to ask for, including the
// double sizes of high-density screens, drawn the first time it is asked for one. Needs a
// QGuiApplication.
QIcon trayIcon(TrayImage image);

} // namespace tessaro
