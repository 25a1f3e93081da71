#pragma once

#include <QFont>
#include <QSize>
#include <QString>

class QPushButton;

namespace tessaro {

// A font to measure captions with: its typeface and style stay, its pixel size changes.
class CaptionMeasure {
public:
    virtual ~CaptionMeasure() = default;
    virtual int size() const = 0;
    virtual void setSize(int pixelSize) = 0;
    virtual int textWidth(const QString& text) const = 0;
    // The line height of the font for this text.
    virtual int textHeight(const QString& text) const = 0;
};

// Measures with a real font the room a caption takes when none of it may be cut off: the
// text with its overhang (platform::textOverhang), the marks on capitals and the ink past its
// advance. A caption placed by its contents margins (a label's) takes each side's overhang
// once; a centred one (a button's) the larger of the two sides on both, as centring shares
// the spare room out evenly.
class FontCaptionMeasure final : public CaptionMeasure {
public:
    enum class Placement { byMargins, centred };
    explicit FontCaptionMeasure(QFont font, Placement placement = Placement::byMargins)
        : font_(std::move(font)), placement_(placement) {}
    int size() const override { return font_.pixelSize(); }
    void setSize(int pixelSize) override { font_.setPixelSize(pixelSize); }
    int textWidth(const QString& text) const override;
    int textHeight(const QString& text) const override;

private:
    QFont font_;
    Placement placement_;
};

// Below this no caption is readable; a caption that does not fit even there gets this size
// and is clipped, so the search always ends.
constexpr int kSmallestCaptionSize = 6;
// Above this the search for a larger size gives up (a text that measures nothing at all).
constexpr int kLargestCaptionSize = 400;

// A pixel size at which the text is no wider than `target`, found from the size that would
// fit if width grew in proportion. The direction is decided by the width at the current size:
// narrower than the target, the search grows from the estimate until the text is too wide and
// takes the size before; wider, it shrinks from the estimate until the text fits. Either way
// it takes at least one step. The measure's size is left as it was.
int fitFontToWidth(CaptionMeasure& measure, const QString& text, int target);
// The same for the text's height.
int fitFontToHeight(CaptionMeasure& measure, const QString& text, int target);
// The smaller of both; the measure's size for an empty text.
int fitFontToBox(CaptionMeasure& measure, const QString& text, int width, int height);
// A button's caption only ever shrinks: the box's fit, but no larger than the design size.
int shrinkFontToBox(CaptionMeasure& measure, const QString& text, int width, int height,
                    int designSize);

// The room a push button's style leaves its caption at the button's present size: inside the
// frame, beside the icon.
QSize pushButtonCaptionRoom(const QPushButton& button);

// a × b ÷ c rounded to the nearest integer, halves away from zero; -1 when c is 0.
int mulDiv(int a, int b, int c);

} // namespace tessaro
