#pragma once

#include "core/ColorText.h"

#include <QColor>
#include <QPalette>

namespace tessaro {

// The colour to paint with: RGB colours as they are, system colours from the matching role of
// the desktop's palette. An invalid QColor for values that name no colour at all.
QColor colorToQColor(StoredColor color, const QPalette& palette);
StoredColor qColorToColor(const QColor& color);

} // namespace tessaro
