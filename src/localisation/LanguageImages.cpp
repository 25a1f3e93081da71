#include "localisation/LanguageImages.h"

#include <cmath>
#include <initializer_list>
#include <numbers>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>
#include <utility>

namespace tessaro {

namespace {

// Every image is designed on a 16 × 16 grid. A flag's cloth fills the rows 2 to 14: 16 × 12
// keeps thirds and halves on whole pixels, and the empty rows let it sit centred in a row of
// the list, like text.
constexpr qreal kTop = 2;
constexpr qreal kWidth = 16;
constexpr qreal kHeight = 12;
constexpr QRectF kCloth(0, kTop, kWidth, kHeight);
constexpr QPointF kCentre(8, kTop + kHeight / 2);

constexpr QColor kWhite{0xFF, 0xFF, 0xFF};
constexpr QColor kBlack{0x00, 0x00, 0x00};
constexpr QColor kInk{0x52, 0x5E, 0x6C};

void fill(QPainter& p, const QRectF& rect, const QColor& colour) {
    p.fillRect(rect, colour);
}

// Equal horizontal bands from top to bottom.
void bands(QPainter& p, std::initializer_list<QColor> colours) {
    const qreal height = kHeight / static_cast<qreal>(colours.size());
    qreal top = kTop;
    for (const QColor& colour : colours) {
        fill(p, QRectF(0, top, kWidth, height), colour);
        top += height;
    }
}

// Three vertical bands; the middle one gets the odd pixel, so all edges stay on pixels.
void columns(QPainter& p, const QColor& hoist, const QColor& middle, const QColor& fly) {
    fill(p, QRectF(0, kTop, 5, kHeight), hoist);
    fill(p, QRectF(5, kTop, 6, kHeight), middle);
    fill(p, QRectF(11, kTop, 5, kHeight), fly);
}

void disc(QPainter& p, const QPointF& centre, qreal radius, const QColor& colour) {
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(centre, radius, radius);
}

void polygon(QPainter& p, const QPolygonF& points, const QColor& colour) {
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(points);
}

// A star of `points` points; the first points in the direction `degrees` (0 is right, -90 up).
QPolygonF star(const QPointF& centre, qreal outer, qreal inner, int points = 5,
               qreal degrees = -90) {
    QPolygonF corners;
    for (int i = 0; i < 2 * points; ++i) {
        const qreal angle = (degrees + i * 180.0 / points) * std::numbers::pi / 180;
        const qreal radius = i % 2 == 0 ? outer : inner;
        corners << centre + QPointF(radius * std::cos(angle), radius * std::sin(angle));
    }
    return corners;
}

// A cross shifted towards the hoist, as on the Nordic flags.
void nordicCross(QPainter& p, const QColor& field, const QColor& cross) {
    fill(p, kCloth, field);
    fill(p, QRectF(4, kTop, 2, kHeight), cross);
    fill(p, QRectF(0, kCentre.y() - 1, kWidth, 2), cross);
}

// A small heraldic shield: flat top, round bottom.
QPainterPath shield(qreal left, qreal top, qreal right, qreal bottom) {
    const qreal middle = (left + right) / 2;
    const qreal shoulder = top + (bottom - top) * 0.55;
    QPainterPath path;
    path.moveTo(left, top);
    path.lineTo(right, top);
    path.lineTo(right, shoulder);
    path.quadTo(right, bottom - 0.4, middle, bottom);
    path.quadTo(left, bottom - 0.4, left, shoulder);
    path.closeSubpath();
    return path;
}

// --- The flags ------------------------------------------------------------------------------

void unknown(QPainter& p) {
    fill(p, kCloth, QColor(0xD5, 0xD9, 0xDE));
    QPainterPath hook;
    hook.moveTo(5.9, 6.4);
    hook.cubicTo(5.9, 3.7, 10.1, 3.7, 10.1, 6.1);
    hook.cubicTo(10.1, 7.7, 8, 7.6, 8, 9.8);
    p.strokePath(hook, QPen(kInk, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    disc(p, QPointF(8, 12.2), 0.95, kInk);
}

void unionFlag(QPainter& p) {
    const QColor navy(0x01, 0x21, 0x69);
    const QColor red(0xC8, 0x10, 0x2E);
    fill(p, kCloth, navy);
    for (const auto& [colour, width] : {std::pair{kWhite, 2.6}, std::pair{red, 1.0}}) {
        p.setPen(QPen(colour, width));
        p.drawLine(QPointF(0, kTop), QPointF(kWidth, kTop + kHeight));
        p.drawLine(QPointF(kWidth, kTop), QPointF(0, kTop + kHeight));
    }
    fill(p, QRectF(6, kTop, 4, kHeight), kWhite);
    fill(p, QRectF(0, kCentre.y() - 2, kWidth, 4), kWhite);
    fill(p, QRectF(7, kTop, 2, kHeight), red);
    fill(p, QRectF(0, kCentre.y() - 1, kWidth, 2), red);
}

void unitedStates(QPainter& p) {
    const QColor red(0xB2, 0x22, 0x34);
    for (int row = 0; row < kHeight; ++row)
        fill(p, QRectF(0, kTop + row, kWidth, 1), row % 2 == 0 ? red : kWhite);
    fill(p, QRectF(0, kTop, 7, 7), QColor(0x3C, 0x3B, 0x6E));
    for (const qreal x : {1.0, 3.0, 5.0}) {
        for (const qreal y : {1.0, 3.0, 5.0})
            fill(p, QRectF(x, kTop + y, 1, 1), kWhite);
    }
}

void germany(QPainter& p) {
    bands(p, {kBlack, QColor(0xDD, 0x00, 0x00), QColor(0xFF, 0xCE, 0x00)});
}

void france(QPainter& p) {
    columns(p, QColor(0x00, 0x23, 0x95), kWhite, QColor(0xED, 0x29, 0x39));
}

void turkey(QPainter& p) {
    const QColor red(0xE3, 0x0A, 0x17);
    fill(p, kCloth, red);
    disc(p, QPointF(6.3, kCentre.y()), 3.6, kWhite);
    disc(p, QPointF(7.3, kCentre.y()), 2.9, red);
    polygon(p, star(QPointF(10.7, kCentre.y()), 1.8, 0.75, 5, 180), kWhite);
}

void albania(QPainter& p) {
    fill(p, kCloth, QColor(0xE4, 0x1E, 0x20));
    // The double-headed eagle as a silhouette: wings, body, heads and tail.
    polygon(p,
            {QPointF(8, 7), QPointF(2.5, 4.5), QPointF(3, 7), QPointF(2.5, 8.5), QPointF(4, 9.5),
             QPointF(8, 10)},
            kBlack);
    polygon(p,
            {QPointF(8, 7), QPointF(13.5, 4.5), QPointF(13, 7), QPointF(13.5, 8.5),
             QPointF(12, 9.5), QPointF(8, 10)},
            kBlack);
    p.drawEllipse(QPointF(8, 8.6), 1.5, 3.2);
    p.drawEllipse(QPointF(6.6, 4.7), 1.0, 1.0);
    p.drawEllipse(QPointF(9.4, 4.7), 1.0, 1.0);
    polygon(p, {QPointF(7, 11.2), QPointF(9, 11.2), QPointF(10, 13), QPointF(6, 13)}, kBlack);
}

void saudiArabia(QPainter& p) {
    fill(p, kCloth, QColor(0x00, 0x6C, 0x35));
    // A line of script and the sword beneath it.
    fill(p, QRectF(3.5, 5.5, 9, 1.5), kWhite);
    for (const qreal x : {4.5, 7.0, 9.5, 11.5})
        fill(p, QRectF(x, 4.2, 0.8, 1.3), kWhite);
    fill(p, QRectF(4, 9.6, 8, 0.9), kWhite);
    fill(p, QRectF(10.6, 8.8, 0.9, 2.5), kWhite);
}

void bulgaria(QPainter& p) {
    bands(p, {kWhite, QColor(0x00, 0x96, 0x6E), QColor(0xD6, 0x26, 0x12)});
}

void chinaMainland(QPainter& p) {
    const QColor yellow(0xFF, 0xDE, 0x00);
    fill(p, kCloth, QColor(0xDE, 0x29, 0x10));
    polygon(p, star(QPointF(4, 5.6), 2.6, 1.0), yellow);
    for (const QPointF& at :
         {QPointF(7.6, 3.4), QPointF(8.8, 4.8), QPointF(8.8, 6.6), QPointF(7.6, 8.0)})
        polygon(p, star(at, 0.9, 0.36), yellow);
}

void taiwan(QPainter& p) {
    fill(p, kCloth, QColor(0xFE, 0x00, 0x00));
    fill(p, QRectF(0, kTop, 8, 6), QColor(0x00, 0x00, 0x95));
    polygon(p, star(QPointF(4, kTop + 3), 2.6, 1.6, 12), kWhite);
}

void czechia(QPainter& p) {
    bands(p, {kWhite, QColor(0xD7, 0x14, 0x1A)});
    polygon(p, {QPointF(0, kTop), kCentre, QPointF(0, kTop + kHeight)}, QColor(0x11, 0x45, 0x7E));
}

void netherlands(QPainter& p) {
    bands(p, {QColor(0xAE, 0x1C, 0x28), kWhite, QColor(0x21, 0x46, 0x8B)});
}

void finland(QPainter& p) {
    nordicCross(p, kWhite, QColor(0x00, 0x2F, 0x6C));
}

void greece(QPainter& p) {
    const QColor blue(0x0D, 0x5E, 0xAF);
    bands(p, {blue, kWhite, blue, kWhite, blue, kWhite, blue, kWhite, blue});
    const qreal canton = kHeight * 5 / 9;
    fill(p, QRectF(0, kTop, canton, canton), blue);
    fill(p, QRectF(canton * 2 / 5, kTop, canton / 5, canton), kWhite);
    fill(p, QRectF(0, kTop + canton * 2 / 5, canton, canton / 5), kWhite);
}

void israel(QPainter& p) {
    const QColor blue(0x00, 0x38, 0xB8);
    fill(p, kCloth, kWhite);
    fill(p, QRectF(0, kTop + 1, kWidth, 1.6), blue);
    fill(p, QRectF(0, kTop + kHeight - 2.6, kWidth, 1.6), blue);
    p.setPen(QPen(blue, 0.8));
    p.setBrush(Qt::NoBrush);
    // The star of David as two outlined triangles.
    const QPolygonF up = star(kCentre, 2.7, 0, 3, -90);
    const QPolygonF down = star(kCentre, 2.7, 0, 3, 90);
    p.drawPolygon(QPolygonF{up[0], up[2], up[4]});
    p.drawPolygon(QPolygonF{down[0], down[2], down[4]});
}

void hungary(QPainter& p) {
    bands(p, {QColor(0xCD, 0x2A, 0x3E), kWhite, QColor(0x43, 0x6F, 0x4D)});
}

void italy(QPainter& p) {
    columns(p, QColor(0x00, 0x92, 0x46), kWhite, QColor(0xCE, 0x2B, 0x37));
}

void japan(QPainter& p) {
    fill(p, kCloth, kWhite);
    disc(p, kCentre, 3.4, QColor(0xBC, 0x00, 0x2D));
}

void korea(QPainter& p) {
    fill(p, kCloth, kWhite);
    const QRectF circle(kCentre - QPointF(3, 3), QSizeF(6, 6));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xCD, 0x2E, 0x3A));
    p.drawPie(circle, 0, 180 * 16);
    p.setBrush(QColor(0x00, 0x47, 0xA0));
    p.drawPie(circle, 180 * 16, 180 * 16);
    // The four trigrams as bars across the corners.
    p.setPen(QPen(kBlack, 1.4));
    p.drawLine(QPointF(1.8, 5.0), QPointF(3.6, 3.4));
    p.drawLine(QPointF(12.4, 3.4), QPointF(14.2, 5.0));
    p.drawLine(QPointF(1.8, 11.0), QPointF(3.6, 12.6));
    p.drawLine(QPointF(12.4, 12.6), QPointF(14.2, 11.0));
}

void iran(QPainter& p) {
    const QColor red(0xDA, 0x00, 0x00);
    bands(p, {QColor(0x23, 0x9F, 0x40), kWhite, red});
    disc(p, kCentre, 1.3, red);
}

void poland(QPainter& p) {
    bands(p, {kWhite, QColor(0xDC, 0x14, 0x3C)});
}

void brazil(QPainter& p) {
    fill(p, kCloth, QColor(0x00, 0x9C, 0x3B));
    polygon(p,
            {QPointF(1.5, kCentre.y()), QPointF(8, kTop + 1.2), QPointF(14.5, kCentre.y()),
             QPointF(8, kTop + kHeight - 1.2)},
            QColor(0xFF, 0xDF, 0x00));
    disc(p, kCentre, 2.7, QColor(0x00, 0x27, 0x76));
}

void portugal(QPainter& p) {
    const QColor red(0xFF, 0x00, 0x00);
    fill(p, QRectF(0, kTop, 6.4, kHeight), QColor(0x00, 0x66, 0x00));
    fill(p, QRectF(6.4, kTop, kWidth - 6.4, kHeight), red);
    const QPointF sphere(6.4, kCentre.y());
    disc(p, sphere, 2.6, QColor(0xFF, 0xE0, 0x00));
    disc(p, sphere, 1.7, red);
    disc(p, sphere, 0.9, kWhite);
}

void romania(QPainter& p) {
    columns(p, QColor(0x00, 0x2B, 0x7F), QColor(0xFC, 0xD1, 0x16), QColor(0xCE, 0x11, 0x26));
}

void russia(QPainter& p) {
    bands(p, {kWhite, QColor(0x00, 0x39, 0xA6), QColor(0xD5, 0x2B, 0x1E)});
}

void slovenia(QPainter& p) {
    const QColor blue(0x00, 0x5D, 0xA4);
    const QColor red(0xED, 0x1C, 0x24);
    bands(p, {kWhite, blue, red});
    const QPainterPath arms = shield(2.5, kTop + 1.5, 6.5, kTop + 7);
    p.fillPath(arms, blue);
    p.strokePath(arms, QPen(red, 0.7));
    polygon(p, {QPointF(3.3, kTop + 5.3), QPointF(4.5, kTop + 3.2), QPointF(5.7, kTop + 5.3)},
            kWhite);
}

void spain(QPainter& p) {
    const QColor red(0xAA, 0x15, 0x1B);
    fill(p, kCloth, red);
    fill(p, QRectF(0, kTop + 3, kWidth, 6), QColor(0xF1, 0xBF, 0x00));
    p.fillPath(shield(3.5, kTop + 4, 6.3, kTop + 8), red);
}

void sweden(QPainter& p) {
    nordicCross(p, QColor(0x00, 0x6A, 0xA7), QColor(0xFE, 0xCC, 0x02));
}

void denmark(QPainter& p) {
    nordicCross(p, QColor(0xC8, 0x10, 0x2E), kWhite);
}

void norway(QPainter& p) {
    // The blue cross sits on a white one a pixel wider on each side.
    nordicCross(p, QColor(0xBA, 0x0C, 0x2F), kWhite);
    fill(p, QRectF(3, kTop, 4, kHeight), kWhite);
    fill(p, QRectF(0, kCentre.y() - 2, kWidth, 4), kWhite);
    fill(p, QRectF(4, kTop, 2, kHeight), QColor(0x00, 0x20, 0x5B));
    fill(p, QRectF(0, kCentre.y() - 1, kWidth, 2), QColor(0x00, 0x20, 0x5B));
}

void ukraine(QPainter& p) {
    bands(p, {QColor(0x00, 0x57, 0xB7), QColor(0xFF, 0xD7, 0x00)});
}

void vietnam(QPainter& p) {
    fill(p, kCloth, QColor(0xDA, 0x25, 0x1D));
    polygon(p, star(kCentre, 3.8, 1.5), QColor(0xFF, 0xFF, 0x00));
}

void slovakia(QPainter& p) {
    bands(p, {kWhite, QColor(0x0B, 0x4E, 0xA2), QColor(0xEE, 0x1C, 0x25)});
    const QPainterPath arms = shield(3, kTop + 2, 7.4, kTop + 9.2);
    p.fillPath(arms, QColor(0xEE, 0x1C, 0x25));
    p.strokePath(arms, QPen(kWhite, 0.8));
    // The double cross.
    fill(p, QRectF(4.8, kTop + 3, 0.8, 4.8), kWhite);
    fill(p, QRectF(4.0, kTop + 3.9, 2.4, 0.7), kWhite);
    fill(p, QRectF(3.7, kTop + 5.3, 3.0, 0.7), kWhite);
}

void abkhazia(QPainter& p) {
    const QColor green(0x0D, 0x8C, 0x3C);
    bands(p, {green, kWhite, green, kWhite, green, kWhite, green});
    fill(p, QRectF(0, kTop, 7, kHeight * 3 / 7), QColor(0xC8, 0x10, 0x2E));
    disc(p, QPointF(3.5, kTop + 2.6), 1.2, kWhite);
}

void indonesia(QPainter& p) {
    bands(p, {QColor(0xCE, 0x11, 0x26), kWhite});
}

// The four red stripes on gold of the Catalan flag. Catalonia has no country code, so the
// image goes by the language's three-letter one.
void catalonia(QPainter& p) {
    const QColor gold(0xFC, 0xDD, 0x09);
    const QColor red(0xDA, 0x12, 0x1A);
    bands(p, {gold, red, gold, red, gold, red, gold, red, gold});
}

// --- The other images -----------------------------------------------------------------------

void tick(QPainter& p) {
    QPainterPath mark;
    mark.moveTo(3, 8.5);
    mark.lineTo(6.5, 12);
    mark.lineTo(13, 4.5);
    p.strokePath(mark,
                 QPen(QColor(0x1B, 0x6B, 0x3C), 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.strokePath(mark,
                 QPen(QColor(0x2E, 0xA6, 0x5E), 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

void pages(QPainter& p) {
    p.setPen(QPen(kInk, 1));
    p.setBrush(kWhite);
    p.drawRect(QRectF(2.5, 1.5, 7, 9));
    p.drawRect(QRectF(6.5, 5.5, 7, 9));
    p.setPen(QPen(QColor(0x84, 0x92, 0xA2), 1));
    for (const qreal y : {8.0, 10.0, 12.0})
        p.drawLine(QPointF(8.5, y), QPointF(11.5, y));
}

void plainFlag(QPainter& p) {
    fill(p, QRectF(2.5, 1, 1.5, 14), kInk);
    QPainterPath cloth;
    cloth.moveTo(4, 2);
    cloth.cubicTo(7, 0.8, 9, 3.2, 13.5, 2);
    cloth.lineTo(13.5, 9);
    cloth.cubicTo(9, 10.2, 7, 7.8, 4, 9);
    cloth.closeSubpath();
    p.fillPath(cloth, QColor(0xE5, 0x3E, 0x36));
    p.strokePath(cloth, QPen(QColor(0x9E, 0x22, 0x1D), 0.8));
}

struct Image {
    QStringView name;
    void (*draw)(QPainter&);
    // A flag's cloth is clipped to its rectangle and edged, so white cloth shows on white.
    bool cloth;
};

// In the order of the window's image list.
constexpr Image kImages[] = {
    {u"xx", unknown, true},     {u"english", unionFlag, true}, {u"de", germany, true},
    {u"fr", france, true},      {u"tr", turkey, true},         {u"al", albania, true},
    {u"sa", saudiArabia, true}, {u"bg", bulgaria, true},       {u"cn", chinaMainland, true},
    {u"tw", taiwan, true},      {u"cz", czechia, true},        {u"nl", netherlands, true},
    {u"fi", finland, true},     {u"gr", greece, true},         {u"il", israel, true},
    {u"hu", hungary, true},     {u"it", italy, true},          {u"jp", japan, true},
    {u"kr", korea, true},       {u"ir", iran, true},           {u"pl", poland, true},
    {u"br", brazil, true},      {u"pt", portugal, true},       {u"ro", romania, true},
    {u"ru", russia, true},      {u"si", slovenia, true},       {u"es", spain, true},
    {u"se", sweden, true},      {u"ua", ukraine, true},        {u"vi", vietnam, true},
    {u"sk", slovakia, true},    {u"us", unitedStates, true},   {u"tick_button", tick, false},
    {u"copy", pages, false},    {u"flag", plainFlag, false},   {u"ab", abkhazia, true},
    {u"dk", denmark, true},     {u"no", norway, true},         {u"id", indonesia, true},
    {u"cat", catalonia, true},
};

constexpr std::pair<QStringView, QStringView> kFlagOfItem[] = {
    {u"English", u"english"},
    {u"German", u"de"},
    {u"French", u"fr"},
    {u"Turkish", u"tr"},
    {u"Albanian", u"al"},
    {u"Arabic", u"sa"},
    {u"Bulgarian", u"bg"},
    {u"ChineseSimplified", u"cn"},
    {u"ChineseTraditional", u"tw"},
    {u"Czech", u"cz"},
    {u"Dutch", u"nl"},
    {u"Finnish", u"fi"},
    {u"Greek", u"gr"},
    {u"Hebrew", u"il"},
    {u"Hungarian", u"hu"},
    {u"Italian", u"it"},
    {u"Japanese", u"jp"},
    {u"Korean", u"kr"},
    {u"Persian", u"ir"},
    {u"Polish", u"pl"},
    {u"PortugueseBrazil", u"br"},
    {u"PortuguesePortugal", u"pt"},
    {u"Romanian", u"ro"},
    {u"Russian", u"ru"},
    {u"Slovenian", u"si"},
    {u"Spanish", u"es"},
    {u"Swedish", u"se"},
    {u"Ukrainian", u"ua"},
    {u"Vietnamese", u"vi"},
    {u"Slovak", u"sk"},
    {u"Abkhazian", u"ab"},
    {u"Danish", u"dk"},
    {u"NorwegianBokmal", u"no"},
    {u"Indonesian", u"id"},
    {u"Catalan", u"cat"},
};

const Image& imageNamed(const QString& name) {
    for (const Image& image : kImages) {
        if (image.name == name)
            return image;
    }
    return kImages[0];
}

} // namespace

const QStringList& languageImageNames() {
    static const QStringList names = [] {
        QStringList list;
        for (const Image& image : kImages)
            list << image.name.toString();
        return list;
    }();
    return names;
}

QString flagImageName(const QString& itemText) {
    for (const auto& [item, image] : kFlagOfItem) {
        if (item == itemText)
            return image.toString();
    }
    return QStringLiteral("xx");
}

QImage drawLanguageImage(const QString& name, qreal devicePixelRatio) {
    const int pixels = qRound(16 * devicePixelRatio);
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(devicePixelRatio);
    const Image& chosen = imageNamed(name);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    if (chosen.cloth)
        painter.setClipRect(kCloth);
    chosen.draw(painter);
    if (chosen.cloth) {
        painter.setPen(QPen(QColor(0, 0, 0, 70), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(kCloth.adjusted(0.5, 0.5, -0.5, -0.5));
    }
    return image;
}

QIcon languageIcon(const QString& name) {
    QIcon icon;
    // One pixmap per common screen ratio; the icon picks the one whose pixel size matches the
    // logical size times the ratio of the screen it is shown on.
    for (const qreal ratio : {1.0, 1.25, 1.5, 2.0, 3.0}) {
        QImage image = drawLanguageImage(name, ratio);
        image.setDevicePixelRatio(1);
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

} // namespace tessaro
