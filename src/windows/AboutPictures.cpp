/*
 * Draws the about box's pictures in code at a given pixel density: a word-mark logo, a ginger cat
 * on a sill under a night sky, a small menu arrow, and the application icon with a drawn fallback.
 * Each public function makes a transparent canvas with blankImage, turns on smoothing, paints in
 * logical coordinates, ends the painter and converts the image to a pixmap. The logo is laid out
 * from a table of letter widths and shape functions, centred, and filled with one silver gradient
 * before the Q's green tail goes on top. The cat is painted back to front (sky, shadow, tail,
 * body, head), so each later part covers the edges of the earlier ones. No state is kept between
 * calls.
 */
#include "windows/AboutPictures.h"

#include "platform/desktop/Fonts.h"
#include "ui/TrayImages.h"

#include <cmath>
#include <iterator>
#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QRadialGradient>

namespace tessaro {

namespace {

// A transparent canvas of `size` logical pixels at the given density, ready for smooth shapes.
QImage blankImage(QSize size, qreal devicePixelRatio) {
    // Device pixels are the logical size times the density, rounded: a 33-pixel width at 1.5 gives
    // 49.5, which qRound makes 50.
    QImage image(qRound(size.width() * devicePixelRatio), qRound(size.height() * devicePixelRatio),
                 QImage::Format_ARGB32_Premultiplied);
    // With the ratio set, painters work in logical pixels and the image is shown at its logical
    // size.
    image.setDevicePixelRatio(devicePixelRatio);
    // A new QImage's pixels are not cleared, so the fill is what leaves unpainted areas
    // transparent.
    image.fill(Qt::transparent);
    return image;
}

// Antialiasing softens path edges; smooth transforms matter whenever a scaled pixmap is drawn.
void smooth(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
}

// --- The word mark -------------------------------------------------------------------------
//
// Monoline capitals built from bars, rings and clipped strokes, so the mark looks the same on
// every system whatever fonts it has.

constexpr qreal kCap = 46;   // cap height
constexpr qreal kStroke = 9; // stroke width of every letter
// Space between neighbouring letters, added once between each pair.
constexpr qreal kLetterGap = 9;

QPainterPath bar(qreal x, qreal y, qreal w, qreal h) {
    QPainterPath path;
    path.addRect(QRectF(x, y, w, h));
    return path;
}

// A polyline stroked at the letter width and cut flat at the top and bottom of the letter.
QPainterPath clippedStroke(const QPolygonF& line, const QRectF& box) {
    // The M and A polylines start and end kStroke beyond the letter box, so square caps and mitred
    // joins overshoot; cutting with the box squares the feet and tops at the cap line.
    QPainterPath centre;
    centre.addPolygon(line);
    QPainterPathStroker stroker;
    stroker.setWidth(kStroke);
    stroker.setJoinStyle(Qt::MiterJoin);
    // A high mitre limit keeps the sharp joins of the M and A pointed instead of bevelled.
    stroker.setMiterLimit(8);
    stroker.setCapStyle(Qt::SquareCap);
    QPainterPath clip;
    clip.addRect(box);
    // Simplifying merges the overlapping stroke segments into one outline before the cut.
    return stroker.createStroke(centre).simplified().intersected(clip);
}

QPainterPath letterQ(qreal x, qreal top, qreal /*width*/) {
    QPainterPath ring;
    // The outer circle is kCap across; the inner one is inset by a stroke on every side, so with
    // kCap 46 and kStroke 9 it is 28 across.
    ring.addEllipse(QRectF(x, top, kCap, kCap));
    ring.addEllipse(QRectF(x + kStroke, top + kStroke, kCap - 2 * kStroke, kCap - 2 * kStroke));
    // Odd-even filling turns the inner circle into the ring's hole.
    ring.setFillRule(Qt::OddEvenFill);
    return ring;
}

// The tail of the Q, the mark's one touch of colour.
QPainterPath tailOfQ(qreal x, qreal top) {
    QPainterPath tail;
    // Runs from about (x+26.7, top+27.6) to (x+45.1, top+46.9), so it ends just below the cap
    // line, outside the ring.
    tail.moveTo(x + kCap * 0.58, top + kCap * 0.60);
    tail.lineTo(x + kCap * 0.98, top + kCap * 1.02);
    QPainterPathStroker stroker;
    stroker.setWidth(kStroke);
    // Flat caps keep the tail's ends at exactly its two points.
    stroker.setCapStyle(Qt::FlatCap);
    return stroker.createStroke(tail);
}

QPainterPath letterU(qreal x, qreal top, qreal width) {
    // For width 36 the radius is 13.5, so the centreline runs from x+4.5 to x+31.5 and the
    // stroke's outer edges land on x and x+36.
    const qreal radius = (width - kStroke) / 2;
    QPainterPath centre;
    centre.moveTo(x + kStroke / 2, top);
    centre.lineTo(x + kStroke / 2, top + kCap - kStroke / 2 - radius);
    // The arc's box bottoms out at top+kCap-kStroke/2, so the stroke's outer edge touches the cap
    // line; 180 to 360 degrees is the lower half-circle joining the two uprights.
    centre.arcTo(
        QRectF(x + kStroke / 2, top + kCap - kStroke / 2 - 2 * radius, 2 * radius, 2 * radius), 180,
        180);
    centre.lineTo(x + width - kStroke / 2, top);
    QPainterPathStroker stroker;
    stroker.setWidth(kStroke);
    stroker.setCapStyle(Qt::FlatCap);
    return stroker.createStroke(centre).simplified();
}

QPainterPath letterE(qreal x, qreal top, qreal width) {
    QPainterPath path = bar(x, top, kStroke, kCap);
    path = path.united(bar(x, top, width, kStroke));
    // The middle arm is centred vertically and shorter: 82% of 30 is 24.6.
    path = path.united(bar(x, top + (kCap - kStroke) / 2, width * 0.82, kStroke));
    return path.united(bar(x, top + kCap - kStroke, width, kStroke));
}

QPainterPath letterL(qreal x, qreal top, qreal width) {
    return bar(x, top, kStroke, kCap).united(bar(x, top + kCap - kStroke, width, kStroke));
}

QPainterPath letterI(qreal x, qreal top, qreal /*width*/) {
    return bar(x, top, kStroke, kCap);
}

QPainterPath letterM(qreal x, qreal top, qreal width) {
    const qreal half = kStroke / 2;
    // The outer legs reach a stroke past both box edges and the middle point dips to 62% of the
    // cap height; clipping then squares every end.
    const QPolygonF line{{x + half, top + kCap + kStroke},
                         {x + half, top - kStroke},
                         {x + width / 2, top + kCap * 0.62},
                         {x + width - half, top - kStroke},
                         {x + width - half, top + kCap + kStroke}};
    return clippedStroke(line, QRectF(x, top, width, kCap));
}

QPainterPath letterA(qreal x, qreal top, qreal width) {
    // The feet sit 2 pixels inside the box and the apex a stroke above it, so after clipping the
    // peak is flat and the legs fit the width.
    const QPolygonF line{{x + 2, top + kCap + kStroke},
                         {x + width / 2, top - kStroke},
                         {x + width - 2, top + kCap + kStroke}};
    QPainterPath path = clippedStroke(line, QRectF(x, top, width, kCap));
    const qreal crossbar = top + kCap * 0.64;
    // The crossbar sits at 64% of the cap height, spans the middle 56% of the width and is 0.8 of
    // a stroke thick.
    return path.united(bar(x + width * 0.22, crossbar, width * 0.56, kStroke * 0.8));
}

// A letter's advance and the function that builds its outline at a given left edge, top and width.
struct Letter {
    qreal width;
    QPainterPath (*shape)(qreal x, qreal top, qreal width);
};

// Left to right; the Q's width matches its ring, and the I's is a single stroke.
constexpr Letter kQuelima[] = {{kCap, letterQ},    {36, letterU}, {30, letterE}, {28, letterL},
                               {kStroke, letterI}, {46, letterM}, {44, letterA}};

} // namespace

QPixmap drawQuelimaLogo(qreal devicePixelRatio) {
    QImage image = blankImage(kLogoSize, devicePixelRatio);
    QPainter painter(&image);
    smooth(painter);
    painter.fillRect(QRectF(QPointF(0, 0), QSizeF(kLogoSize)), Qt::black);

    // Widths 46+36+30+28+9+46+44 make 239, plus six gaps of 9, so total is 293.
    qreal total = kLetterGap * (std::size(kQuelima) - 1);
    for (const Letter& letter : kQuelima)
        total += letter.width;
    const qreal top = 16;
    // Rounding keeps the word's left edge, and every letter after it, on whole logical pixels.
    qreal x = std::round((kLogoSize.width() - total) / 2);

    // Built from the Q's starting x before the loop moves x along.
    const QPainterPath tail = tailOfQ(x, top);
    QPainterPath word;
    for (const Letter& letter : kQuelima) {
        // Gathering every letter into one path lets a single gradient run across the whole word.
        word.addPath(letter.shape(x, top, letter.width));
        x += letter.width + kLetterGap;
    }

    // Vertical over the cap height: white at the top to a cool grey at the foot.
    QLinearGradient silver(0, top, 0, top + kCap);
    silver.setColorAt(0, QColor(0xFF, 0xFF, 0xFF));
    silver.setColorAt(1, QColor(0xC9, 0xCE, 0xD3));
    painter.setPen(Qt::NoPen);
    painter.setBrush(silver);
    painter.drawPath(word);
    // The tail is drawn on a black moat so it reads as cutting through the ring.
    QPainterPathStroker moat;
    moat.setWidth(5);
    painter.setBrush(Qt::black);
    // Stroking the tail 5 wide and uniting it with the tail gives a black band 2.5 pixels beyond
    // each side, painted over the silver ring before the green tail.
    painter.drawPath(moat.createStroke(tail).united(tail));
    // Diagonal across the tail's own box, so the colour shifts along its length.
    QLinearGradient lime(tail.boundingRect().topLeft(), tail.boundingRect().bottomRight());
    lime.setColorAt(0, QColor(0x2B, 0xD9, 0x6E));
    lime.setColorAt(1, QColor(0xB6, 0xF5, 0x2A));
    painter.setBrush(lime);
    painter.drawPath(tail);

    // The line under the mark: a short green rule, the trade in spaced small capitals, a rule.
    QFont font = platform::tahoma(10);
    // Absolute spacing adds 4.5 pixels after every character.
    font.setLetterSpacing(QFont::AbsoluteSpacing, 4.5);
    painter.setFont(font);
    const QString trade = QStringLiteral("SOFTWARE");
    const QRectF line(0, top + kCap + 14, kLogoSize.width(), 14);
    // The measured advance includes spacing after the last letter too, so one spacing is taken off
    // to get the visible width.
    const qreal textWidth = painter.fontMetrics().horizontalAdvance(trade) - 4.5;
    painter.setPen(QColor(0x9A, 0xA3, 0xAD));
    painter.drawText(line, Qt::AlignCenter, trade);
    // With top 16 the line's centre is at 16+46+14+7 = 83; adding 0.5 puts the 1-pixel pen on row
    // 83 exactly, keeping the rules crisp.
    const qreal ruleY = line.center().y() + 0.5;
    const qreal ruleLength = 46;
    // Each rule starts 12 pixels clear of the text and runs 46 pixels outward.
    const qreal left = (kLogoSize.width() - textWidth) / 2 - 12;
    const qreal right = (kLogoSize.width() + textWidth) / 2 + 12;
    painter.setPen(QPen(QColor(0x2B, 0xD9, 0x6E), 1));
    painter.drawLine(QPointF(left - ruleLength, ruleY), QPointF(left, ruleY));
    painter.drawLine(QPointF(right, ruleY), QPointF(right + ruleLength, ruleY));
    // Painting must be finished before the image is turned into a pixmap.
    painter.end();
    return QPixmap::fromImage(image);
}

// --- The cat -------------------------------------------------------------------------------

namespace {

namespace fur {
// The cat's palette, shared by the tail, body and head functions.
const QColor ginger(0xF2, 0x9A, 0x3E);
const QColor gingerDark(0xD2, 0x74, 0x1E);
const QColor outline(0x6B, 0x36, 0x0C);
const QColor cream(0xFF, 0xE8, 0xC8);
const QColor pink(0xF4, 0x8F, 0x9A);
const QColor eye(0x5C, 0xC8, 0x4A);
const QColor pupil(0x1E, 0x1A, 0x16);
} // namespace fur

QPainterPath ellipse(qreal cx, qreal cy, qreal rx, qreal ry) {
    QPainterPath path;
    path.addEllipse(QPointF(cx, cy), rx, ry);
    return path;
}

void drawSky(QPainter& painter) {
    // The sky covers the whole transparent canvas first, so the picture has no see-through areas.
    const QRectF all(QPointF(0, 0), QSizeF(kCatSize));
    QLinearGradient sky(0, 0, 0, all.height());
    sky.setColorAt(0, QColor(0x12, 0x1B, 0x3A));
    sky.setColorAt(0.75, QColor(0x2C, 0x2A, 0x5C));
    sky.setColorAt(1, QColor(0x3E, 0x2E, 0x62));
    painter.fillRect(all, sky);

    // A few stars at fixed places: the picture is the same every time.
    const QPointF stars[] = {{24, 22},  {62, 48}, {104, 18},  {228, 30}, {292, 58},
                             {276, 14}, {38, 92}, {300, 104}, {84, 128}, {250, 120}};
    painter.setPen(Qt::NoPen);
    // Every third star (indices 0, 3, 6 and 9) is larger and brighter: radius 1.6 at alpha 230
    // against 1.1 at 150.
    for (std::size_t i = 0; i < std::size(stars); ++i) {
        painter.setBrush(QColor(255, 255, 230, i % 3 == 0 ? 230 : 150));
        painter.drawEllipse(stars[i], i % 3 == 0 ? 1.6 : 1.1, i % 3 == 0 ? 1.6 : 1.1);
    }

    // The moon, with a soft glow, cut to a crescent by a circle of sky.
    const QPointF moon(262, 50);
    // The glow fades from alpha 70 at the moon's centre to nothing at 46 pixels.
    QRadialGradient glow(moon, 46);
    glow.setColorAt(0, QColor(255, 244, 200, 70));
    glow.setColorAt(1, QColor(255, 244, 200, 0));
    painter.setBrush(glow);
    painter.drawEllipse(moon, 46, 46);
    // Taking a 16-pixel circle set 9 right and 6 up from a 19-pixel one leaves the lit sliver on
    // the lower left.
    const QPainterPath crescent =
        ellipse(moon.x(), moon.y(), 19, 19).subtracted(ellipse(moon.x() + 9, moon.y() - 6, 16, 16));
    painter.setBrush(QColor(0xFF, 0xF1, 0xBF));
    painter.drawPath(crescent);

    // The window sill the cat sits on.
    QLinearGradient sill(0, 186, 0, all.height());
    sill.setColorAt(0, QColor(0x8A, 0x5A, 0x3C));
    sill.setColorAt(1, QColor(0x5E, 0x3A, 0x26));
    painter.setBrush(sill);
    // The sill fills everything from y 186 down; the lighter 4-pixel strip above it is its front
    // edge.
    painter.drawRect(QRectF(0, 186, all.width(), all.height() - 186));
    painter.setBrush(QColor(0xA8, 0x74, 0x50));
    painter.drawRect(QRectF(0, 186, all.width(), 4));
}

void drawTail(QPainter& painter) {
    // A relaxed curve up the cat's right side, the tip turned in a little.
    QPainterPath tail;
    // The tail starts at (196, 180), inside the body, which is drawn afterwards and hides the
    // join.
    tail.moveTo(196, 180);
    tail.cubicTo(244, 186, 262, 158, 252, 130);
    tail.cubicTo(248, 118, 240, 112, 234, 112);
    QPainterPathStroker stroker;
    stroker.setWidth(16);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    // Stroking turns the curve into a closed outline, so it can be filled and outlined in one
    // drawPath.
    const QPainterPath shape = stroker.createStroke(tail).simplified();
    painter.setPen(QPen(fur::outline, 2.5));
    painter.setBrush(fur::ginger);
    painter.drawPath(shape);
    // Rings on the tail, clipped to it.
    painter.save();
    // Clipping to the tail keeps the ring marks from spilling past its outline.
    painter.setClipPath(shape);
    painter.setPen(QPen(fur::gingerDark, 5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(232, 170), QPointF(244, 184));
    painter.drawLine(QPointF(248, 150), QPointF(266, 150));
    painter.restore();
}

void drawBody(QPainter& painter) {
    QPainterPath body;
    // The body spans x 116 to 204 at the sill line and peaks near y 110, under where the head
    // goes.
    body.moveTo(116, 192);
    body.cubicTo(108, 150, 124, 112, 160, 110);
    body.cubicTo(196, 112, 212, 150, 204, 192);
    body.closeSubpath();
    painter.setPen(QPen(fur::outline, 2.5));
    painter.setBrush(fur::ginger);
    painter.drawPath(body);

    // The cream chest.
    painter.setPen(Qt::NoPen);
    painter.setBrush(fur::cream);
    QPainterPath chest;
    chest.moveTo(140, 190);
    chest.cubicTo(136, 158, 146, 134, 160, 132);
    chest.cubicTo(174, 134, 184, 158, 180, 190);
    chest.closeSubpath();
    painter.drawPath(chest);

    // Front paws.
    painter.setPen(QPen(fur::outline, 2));
    painter.setBrush(fur::cream);
    // The paws rest across the sill's edge at y 186; the four short lines mark toes, two per paw.
    painter.drawEllipse(QPointF(144, 190), 13, 7);
    painter.drawEllipse(QPointF(176, 190), 13, 7);
    painter.setPen(QPen(fur::outline, 1.4));
    for (const qreal x : {140.0, 148.0, 172.0, 180.0})
        painter.drawLine(QPointF(x, 186.5), QPointF(x, 192));
}

void drawEar(QPainter& painter, bool left) {
    // s mirrors every x offset around the head's centre line at 160: -1 for the left ear, 1 for
    // the right.
    const qreal s = left ? -1 : 1;
    QPainterPath ear;
    ear.moveTo(160 + s * 22, 52);
    ear.quadTo(160 + s * 44, 12, 160 + s * 48, 16);
    ear.quadTo(160 + s * 56, 30, 160 + s * 54, 70);
    ear.closeSubpath();
    painter.setPen(QPen(fur::outline, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(fur::ginger);
    painter.drawPath(ear);
    QPainterPath inner;
    // The pink inner ear repeats the outer shape on smaller offsets, so it stays inside the
    // ginger.
    inner.moveTo(160 + s * 30, 52);
    inner.quadTo(160 + s * 44, 26, 160 + s * 46, 28);
    inner.quadTo(160 + s * 50, 40, 160 + s * 48, 62);
    inner.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(fur::pink);
    painter.drawPath(inner);
}

void drawEye(QPainter& painter, qreal cx) {
    const qreal cy = 84;
    painter.setPen(QPen(fur::outline, 2));
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPointF(cx, cy), 11, 12);
    QRadialGradient iris(QPointF(cx, cy + 2), 10);
    iris.setColorAt(0, fur::eye.lighter(130));
    iris.setColorAt(1, fur::eye.darker(120));
    painter.setPen(Qt::NoPen);
    painter.setBrush(iris);
    painter.drawEllipse(QPointF(cx, cy + 1), 9, 10);
    painter.setBrush(fur::pupil);
    painter.drawEllipse(QPointF(cx, cy + 1), 4.2, 8);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPointF(cx + 3, cy - 4), 2.8, 2.8);
    painter.drawEllipse(QPointF(cx - 3, cy + 5), 1.3, 1.3);
}

void drawHead(QPainter& painter) {
    // Ears come first so the head covers their bases.
    drawEar(painter, true);
    drawEar(painter, false);

    QPainterPath head;
    head.moveTo(160, 36);
    head.cubicTo(206, 36, 222, 66, 216, 92);
    head.cubicTo(210, 124, 186, 130, 160, 130);
    head.cubicTo(134, 130, 110, 124, 104, 92);
    head.cubicTo(98, 66, 114, 36, 160, 36);
    painter.setPen(QPen(fur::outline, 2.5));
    painter.setBrush(fur::ginger);
    painter.drawPath(head);

    // Tabby stripes on the forehead and the cheeks.
    painter.save();
    // The stripes start at the head's edge (x 104 and 216 are its widest points); clipping trims
    // them to the outline.
    painter.setClipPath(head);
    painter.setPen(QPen(fur::gingerDark, 4.5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(160, 38), QPointF(160, 56));
    painter.drawLine(QPointF(148, 40), QPointF(150, 54));
    painter.drawLine(QPointF(172, 40), QPointF(170, 54));
    painter.drawLine(QPointF(104, 88), QPointF(118, 90));
    painter.drawLine(QPointF(106, 100), QPointF(118, 99));
    painter.drawLine(QPointF(216, 88), QPointF(202, 90));
    painter.drawLine(QPointF(214, 100), QPointF(202, 99));
    painter.restore();

    // Muzzle and blush.
    painter.setPen(Qt::NoPen);
    painter.setBrush(fur::cream);
    // Two overlapping ellipses either side of centre make the muzzle's double curve.
    painter.drawEllipse(QPointF(150, 110), 14, 11);
    painter.drawEllipse(QPointF(170, 110), 14, 11);
    painter.setBrush(QColor(0xF4, 0x8F, 0x9A, 110));
    painter.drawEllipse(QPointF(124, 106), 9, 5.5);
    painter.drawEllipse(QPointF(196, 106), 9, 5.5);

    // The eyes sit 22 pixels either side of the centre line at 160.
    drawEye(painter, 138);
    drawEye(painter, 182);

    // Nose and the smile beneath it.
    QPainterPath nose;
    // The nose is a rounded triangle whose point at (160, 108) is where the mouth begins.
    nose.moveTo(154, 101);
    nose.quadTo(160, 98, 166, 101);
    nose.quadTo(162, 108, 160, 108);
    nose.quadTo(158, 108, 154, 101);
    painter.setPen(QPen(fur::outline, 1.2));
    painter.setBrush(fur::pink);
    painter.drawPath(nose);
    QPainterPath mouth;
    mouth.moveTo(160, 108);
    mouth.lineTo(160, 112);
    mouth.quadTo(155, 118, 150, 113);
    mouth.moveTo(160, 112);
    mouth.quadTo(165, 118, 170, 113);
    painter.setPen(QPen(fur::outline, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(mouth);

    // Whiskers.
    painter.setPen(QPen(QColor(255, 255, 255, 220), 1.3, Qt::SolidLine, Qt::RoundCap));
    // Each pass draws three whiskers on one side, mirrored by s.
    for (const qreal s : {-1.0, 1.0}) {
        painter.drawLine(QPointF(160 + s * 22, 108), QPointF(160 + s * 62, 100));
        painter.drawLine(QPointF(160 + s * 22, 112), QPointF(160 + s * 64, 113));
        painter.drawLine(QPointF(160 + s * 22, 116), QPointF(160 + s * 58, 125));
    }
}

} // namespace

QPixmap drawCat(qreal devicePixelRatio) {
    QImage image = blankImage(kCatSize, devicePixelRatio);
    QPainter painter(&image);
    smooth(painter);
    drawSky(painter);
    // A soft shadow on the sill.
    QRadialGradient shadow(QPointF(170, 194), 70);
    shadow.setColorAt(0, QColor(0, 0, 0, 90));
    shadow.setColorAt(1, QColor(0, 0, 0, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(shadow);
    painter.drawEllipse(QPointF(170, 196), 80, 12);
    // Tail, then body, then head, so each covers the one before where they overlap.
    drawTail(painter);
    drawBody(painter);
    drawHead(painter);
    painter.end();
    return QPixmap::fromImage(image);
}

QPixmap drawMenuArrow(qreal devicePixelRatio) {
    QImage image = blankImage(kArrowSize, devicePixelRatio);
    QPainter painter(&image);
    smooth(painter);
    QPainterPath arrow;
    // A downward triangle 8 pixels wide and 4.5 high.
    arrow.moveTo(2, 4);
    arrow.lineTo(10, 4);
    arrow.lineTo(6, 8.5);
    arrow.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawPath(arrow);
    painter.end();
    return QPixmap::fromImage(image);
}

QPixmap applicationIcon(qreal devicePixelRatio) {
    const QIcon icon = QApplication::windowIcon();
    if (!icon.isNull()) {
        // The window icon is used when it yields a pixmap at this size and density.
        QPixmap pixmap = icon.pixmap(kIconSize, devicePixelRatio);
        if (!pixmap.isNull())
            return pixmap;
    }
    // Otherwise the drawn bell tray image, at the icon's width, stands in.
    return QPixmap::fromImage(drawTrayImage(TrayImage::bell, kIconSize.width(), devicePixelRatio));
}

} // namespace tessaro
