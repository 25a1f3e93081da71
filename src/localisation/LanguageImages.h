#pragma once

#include <QIcon>
#include <QImage>
#include <QString>
#include <QStringList>

namespace tessaro {

// The images of the language window: a flag for each language it knows, the neutral "xx" for
// any other, and the OK button's tick, the Copy item's pages and a plain flag. We draw them
// ourselves so they need no image files and stay sharp at any screen ratio.

// Every image name, in the order of the window's image list.
const QStringList& languageImageNames();

// The image for a language list item: its text compared exactly (letter case included);
// anything the table does not know gets "xx".
QString flagImageName(const QString& itemText);

// The image `name` at 16 × 16 logical pixels on a transparent background, with
// 16 * devicePixelRatio pixels a side and that ratio set. An unknown name gives "xx".
QImage drawLanguageImage(const QString& name, qreal devicePixelRatio = 1);

// An icon holding the image at the common screen ratios. Needs a QGuiApplication.
QIcon languageIcon(const QString& name);

} // namespace tessaro
