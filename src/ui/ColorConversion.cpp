#include "ui/ColorConversion.h"

namespace tessaro {

namespace {

// What each system colour stands for on a desktop that describes itself by a palette.
QPalette::ColorRole systemColorRole(quint32 index) {
    switch (index) {
    case 5: // clWindow
        return QPalette::Base;
    case 7:  // clMenuText
    case 8:  // clWindowText
    case 19: // clInactiveCaptionText
        return QPalette::WindowText;
    case 9:  // clCaptionText
    case 14: // clHighlightText
        return QPalette::HighlightedText;
    case 2:  // clActiveCaption
    case 13: // clHighlight
    case 26: // clHotLight
    case 27: // clGradientActiveCaption
    case 29: // clMenuHighlight
        return QPalette::Highlight;
    case 15: // clBtnFace
        return QPalette::Button;
    case 16: // clBtnShadow
        return QPalette::Mid;
    case 17: // clGrayText
        return QPalette::PlaceholderText;
    case 18: // clBtnText
        return QPalette::ButtonText;
    case 20: // clBtnHighlight
        return QPalette::Light;
    case 21: // cl3DDkShadow
        return QPalette::Shadow;
    case 22: // cl3DLight
        return QPalette::Midlight;
    case 23: // clInfoText
        return QPalette::ToolTipText;
    case 24: // clInfoBk
        return QPalette::ToolTipBase;
    default:
        return QPalette::Window;
    }
}

} // namespace

QColor colorToQColor(StoredColor color, const QPalette& palette) {
    const auto value = static_cast<quint32>(color);
    if ((value & 0xFF000000u) == 0)
        return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
    if ((value & 0xFF000000u) == 0xFF000000u && (value & 0x00FFFFFFu) <= 30)
        return palette.color(QPalette::Active, systemColorRole(value & 0xFFu));
    return QColor();
}

StoredColor qColorToColor(const QColor& color) {
    const QColor rgb = color.toRgb();
    return static_cast<StoredColor>(quint32(rgb.red()) | (quint32(rgb.green()) << 8) |
                                    (quint32(rgb.blue()) << 16));
}

} // namespace tessaro
