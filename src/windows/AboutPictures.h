#pragma once

#include <QPixmap>
#include <QSize>

namespace tessaro {

// The about box's pictures, drawn rather than loaded so they stay sharp at any pixel density.
// Each has its design size in logical pixels and size × devicePixelRatio real pixels.
inline constexpr QSize kLogoSize{344, 105};
inline constexpr QSize kCatSize{320, 214};
inline constexpr QSize kArrowSize{12, 12};
inline constexpr QSize kIconSize{32, 32};

// The maker's word mark on black.
QPixmap drawQuelimaLogo(qreal devicePixelRatio);
// The surprise behind the information panel.
QPixmap drawCat(qreal devicePixelRatio);
// The small arrow that says "Info" opens a menu.
QPixmap drawMenuArrow(qreal devicePixelRatio);
// The application's icon at 32 × 32, or the program's bell when the application has none.
QPixmap applicationIcon(qreal devicePixelRatio);

} // namespace tessaro
