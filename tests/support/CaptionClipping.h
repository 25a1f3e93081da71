#pragma once
// Captions cut off at the edge of the box they are drawn in. A caption's ink is what its text
// adds to the widget (the widget drawn once with its text and once without). Ink in the
// outermost pixel row or column of the box the text is drawn in means the text reached that
// edge, and whatever lay beyond it is lost; a mark that lies wholly beyond the edge (the dots
// of an Ü above a label's top) shows as ink the widget gains when it is made larger.

#include "localisation/TranslationCatalogue.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QMargins>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>
#include <string>
#include <vector>

namespace tessaro::testing {

// A language the program ships, with its lookup.
struct ShippedLanguage {
    QString name;
    std::function<QString(const QString&)> translate;
};

// English, then every language file in the folder, whatever files are there.
inline QList<ShippedLanguage> shippedLanguages(const QString& languagesFolder) {
    QList<ShippedLanguage> languages{
        {QStringLiteral("English"), [](const QString& text) { return text; }}};
    const QStringList files =
        QDir(languagesFolder).entryList({QStringLiteral("*.lang.txt")}, QDir::Files, QDir::Name);
    for (const QString& file : files) {
        auto catalogue = std::make_shared<TranslationCatalogue>();
        catalogue->loadLanguage(languagesFolder, file, 0);
        if (!catalogue->isActive()) {
            ADD_FAILURE() << "cannot load " << file.toStdString();
            continue;
        }
        languages.append({catalogue->activeLanguageName(),
                          [catalogue](const QString& text) { return catalogue->translate(text); }});
    }
    return languages;
}

namespace detail {

inline QString captionOf(const QWidget& widget) {
    if (const auto* label = qobject_cast<const QLabel*>(&widget))
        return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget))
        return button->text();
    return {};
}

inline void setCaption(QWidget& widget, const QString& text) {
    if (auto* label = qobject_cast<QLabel*>(&widget))
        label->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(&widget))
        button->setText(text);
}

// Where the text is clipped: a label's whole rectangle; a button's contents inside its frame.
inline QRect textBox(const QWidget& widget) {
    QStyleOptionButton option;
    option.initFrom(&widget);
    if (const auto* push = qobject_cast<const QPushButton*>(&widget)) {
        if (push->autoDefault())
            option.features |= QStyleOptionButton::AutoDefaultButton;
        if (push->isDefault())
            option.features |= QStyleOptionButton::DefaultButton;
        return widget.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &widget);
    }
    if (qobject_cast<const QCheckBox*>(&widget))
        return widget.style()->subElementRect(QStyle::SE_CheckBoxContents, &option, &widget);
    if (qobject_cast<const QRadioButton*>(&widget))
        return widget.style()->subElementRect(QStyle::SE_RadioButtonContents, &option, &widget);
    return widget.rect();
}

// How much a pixel of the caption stands out from what lies under it.
inline int inkOf(QRgb drawn, QRgb under) {
    return std::abs(qRed(drawn) - qRed(under)) + std::abs(qGreen(drawn) - qGreen(under)) +
           std::abs(qBlue(drawn) - qBlue(under));
}

// What the caption adds to the widget: the widget drawn with its caption against the same
// widget drawn without it, pixel by pixel.
struct CaptionInk {
    QImage withText;
    QImage without;
    int at(int x, int y) const { return inkOf(withText.pixel(x, y), without.pixel(x, y)); }
    qint64 total() const {
        qint64 sum = 0;
        for (int y = 0; y < withText.height(); ++y)
            for (int x = 0; x < withText.width(); ++x)
                sum += at(x, y);
        return sum;
    }
};

inline CaptionInk captionInk(QWidget& widget) {
    const QString caption = captionOf(widget);
    CaptionInk ink;
    ink.withText = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
    setCaption(widget, QString());
    ink.without = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
    setCaption(widget, caption);
    return ink;
}

} // namespace detail

// How a widget's caption is cut off: the edges of its text box it reaches ("top", "left",
// ...), and "ink lost" when the same widget made larger on every side shows more of it (a
// mark beyond an edge, with no ink on the edge itself). Empty when nothing is cut off.
inline QStringList captionCuts(QWidget& widget) {
    constexpr int kFaint = 48; // antialiasing at a glyph's rim, not a stroke
    const detail::CaptionInk ink = detail::captionInk(widget);
    const QRect box = detail::textBox(widget).intersected(widget.rect());
    if (box.isEmpty())
        return {QStringLiteral("no room at all")};
    const auto rowHasInk = [&](int y) {
        for (int x = box.left(); x <= box.right(); ++x)
            if (ink.at(x, y) > kFaint)
                return true;
        return false;
    };
    const auto columnHasInk = [&](int x) {
        for (int y = box.top(); y <= box.bottom(); ++y)
            if (ink.at(x, y) > kFaint)
                return true;
        return false;
    };
    QStringList cuts;
    if (rowHasInk(box.top()))
        cuts << QStringLiteral("top");
    if (rowHasInk(box.bottom()))
        cuts << QStringLiteral("bottom");
    // A check box's text begins at its box's left edge by design and is never pushed past it.
    if (!qobject_cast<QCheckBox*>(&widget) && columnHasInk(box.left()))
        cuts << QStringLiteral("left");
    if (columnHasInk(box.right()))
        cuts << QStringLiteral("right");

    // The same caption with room to spare: the text moves by whole pixels only, so nothing
    // but what was cut off can differ. Once the room goes to the text's box (text the box is
    // too small for), once for a label only around it, where its text stays put (a mark that
    // reaches beyond the label). A wrapped label keeps its width, or it would wrap anew; a
    // button its height, whose shading the caption is blended into (its top and bottom are
    // left to the edge test).
    constexpr int kRoom = 40;
    auto* label = qobject_cast<QLabel*>(&widget);
    const int sideways = label && label->wordWrap() ? 0 : kRoom;
    const int upDown = label ? kRoom : 0;
    const QMargins room(sideways, upDown, sideways, upDown);
    const QRect geometry = widget.geometry();
    widget.setGeometry(geometry + room);
    qint64 whole = detail::captionInk(widget).total();
    if (label) {
        const QMargins margins = label->contentsMargins();
        label->setContentsMargins(margins + room);
        whole = std::max(whole, detail::captionInk(widget).total());
        label->setContentsMargins(margins);
    }
    widget.setGeometry(geometry);
    const qint64 shown = ink.total();
    if (shown == 0)
        cuts << QStringLiteral("nothing drawn");
    constexpr int kNoise = 255; // less than one pixel's one channel: rounding, not a cut
    if (whole - shown > kNoise)
        cuts << QStringLiteral("ink lost (%1 of %2)").arg(whole - shown).arg(whole);
    return cuts;
}

// Every visible label and button of the window whose caption is cut off, described as
// "caption: cuts"; a window that shows no caption at all is reported too.
inline std::vector<std::string> clippedCaptions(QWidget& window) {
    std::vector<std::string> clipped;
    QList<QWidget*> widgets = window.findChildren<QWidget*>();
    widgets.prepend(&window);
    int looked = 0;
    for (QWidget* widget : widgets) {
        if (!qobject_cast<QLabel*>(widget) && !qobject_cast<QAbstractButton*>(widget))
            continue;
        if (!widget->isVisible() || detail::captionOf(*widget).isEmpty())
            continue;
        ++looked;
        const QStringList cuts = captionCuts(*widget);
        if (!cuts.isEmpty())
            clipped.push_back((detail::captionOf(*widget) + QStringLiteral(": ") +
                               cuts.join(QStringLiteral(", ")))
                                  .toStdString());
    }
    if (looked == 0)
        clipped.push_back("the window shows no caption at all");
    return clipped;
}

} // namespace tessaro::testing
