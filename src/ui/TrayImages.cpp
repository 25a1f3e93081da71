#include "ui/TrayImages.h"

#include "ui/IconOnFirstUse.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPixmap>
#include <QRegularExpression>
#include <QStringList>

namespace tessaro {

namespace {

// One palette for every image, so the menu reads as a family: a fill, a darker outline of the
// same hue that keeps the silhouette on light panels, and light details that keep it on dark.
namespace palette {
constexpr QColor bellBody{0xF6, 0xB7, 0x2F};
constexpr QColor bellRim{0xE0, 0x93, 0x12};
constexpr QColor bellShine{0xFF, 0xE4, 0x93};
constexpr QColor bellOutline{0x7E, 0x4E, 0x06};
constexpr QColor offBody{0xA9, 0xAF, 0xB6};
constexpr QColor offRim{0x93, 0x99, 0xA1};
constexpr QColor offShine{0xDA, 0xDE, 0xE2};
constexpr QColor offOutline{0x4A, 0x50, 0x58};
constexpr QColor red{0xE5, 0x3E, 0x36};
constexpr QColor redOutline{0x9E, 0x22, 0x1D};
constexpr QColor blue{0x2F, 0x7F, 0xE0};
constexpr QColor blueOutline{0x17, 0x4F, 0xA3};
constexpr QColor green{0x2E, 0xA6, 0x5E};
constexpr QColor greenOutline{0x1B, 0x6B, 0x3C};
constexpr QColor slate{0x84, 0x92, 0xA2};
constexpr QColor slateOutline{0x52, 0x5E, 0x6C};
constexpr QColor slateSmall{0x6E, 0x7C, 0x8C};
constexpr QColor ink{0x33, 0x3D, 0x49};
constexpr QColor paper{0xFF, 0xFF, 0xFF};
} // namespace palette

// Every image is designed on a 16 × 16 grid. Edges snap to whole pixels so that flat areas end
// in a hard edge instead of a grey half-pixel; they are measured from the centre so that a
// symmetric shape stays symmetric at sizes that are not multiples of 16 (22, 24).
class Grid {
public:
    explicit Grid(int pixels) : half_(pixels / 2.0), unit_(pixels / 16.0) {}

    qreal edge(qreal u) const {
        const qreal fromCentre = (u - 8) * unit_;
        return half_ + std::copysign(std::round(std::abs(fromCentre)), fromCentre);
    }
    qreal at(qreal u) const { return u * unit_; }
    QPointF snapped(qreal x, qreal y) const { return {edge(x), edge(y)}; }
    QPointF point(qreal x, qreal y) const { return {at(x), at(y)}; }
    QRectF rect(qreal left, qreal top, qreal right, qreal bottom) const {
        return QRectF(snapped(left, top), snapped(right, bottom));
    }
    qreal length(qreal u) const { return u * unit_; }
    // Stroke widths are whole pixels, never thinner than one, so thin lines never fade to grey.
    qreal width(qreal u) const { return std::max<qreal>(1, std::round(u * unit_)); }
    // The centre line of a stroke `strokeWidth` pixels wide whose edges fall on pixel boundaries.
    qreal centre(qreal u, qreal strokeWidth) const {
        return std::round(u * unit_ - strokeWidth / 2) + strokeWidth / 2;
    }
    qreal outline() const { return width(0.7); }

private:
    qreal half_;
    qreal unit_;
};

QPen roundPen(const QColor& color, qreal width) {
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

QPainterPath ellipsePath(const QRectF& rect) {
    QPainterPath path;
    path.addEllipse(rect);
    return path;
}

QPainterPath roundedRectPath(const QRectF& rect, qreal radius) {
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

// A round dot that, at two or three pixels across, becomes a square with softened corners: an
// exact circle that small blends into the background and looks washed out.
QPainterPath dot(const QRectF& rect) {
    const qreal radius = std::max<qreal>(0.5, rect.width() / 2 - 0.5);
    return roundedRectPath(rect, radius);
}

// Fills `shape`, lets `details` paint on it, and draws the outline just inside the edge: the
// outline is stroked twice as wide on the edge and everything outside the shape is cut away,
// so an edge on a pixel boundary gets an outline of whole pixels and nothing spills outside.
void paintOutlined(QPainter& target, const QSize& size, const QPainterPath& shape,
                   const QColor& fill, const QColor& outline, qreal outlineWidth,
                   const std::function<void(QPainter&)>& details = {}) {
    QImage layer(size, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    QImage mask(size, QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    {
        QPainter maskPainter(&mask);
        maskPainter.setRenderHint(QPainter::Antialiasing);
        maskPainter.fillPath(shape, Qt::black);
    }
    QPainter painter(&layer);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(shape, fill);
    if (details) {
        details(painter);
    }
    if (outlineWidth > 0) {
        painter.strokePath(shape, roundPen(outline, 2 * outlineWidth));
    }
    // Drawing the whole mask, not just the shape, so that the pixels outside it are cleared too.
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.drawImage(0, 0, mask);
    painter.end();
    target.drawImage(0, 0, layer);
}

struct BellColors {
    QColor body, rim, shine, outline;
};

constexpr BellColors kBellColors{palette::bellBody, palette::bellRim, palette::bellShine,
                                 palette::bellOutline};

// The parts of the bell on one grid; the drawn images and the scalable drawing share them.
struct BellShapes {
    // Hangs below the rim; drawn first so that the rim covers its top.
    QPainterPath clapper;
    // The silhouette: dome, rim and knob.
    QPainterPath shape;
    QPainterPath rim;
    // A seam between dome and rim, so the rim reads as a separate band; empty when the rim is
    // only a few pixels high and would turn into a dark bar with it.
    QRectF seam;
    // A highlight on the left of the dome gives the flat shape a hint of roundness.
    QPainterPath shine;
    qreal shineWidth = 1;
    qreal outline = 1;
};

BellShapes bellShapes(const Grid& g) {
    BellShapes bell;
    bell.outline = g.outline();
    bell.clapper = ellipsePath(g.rect(6, 11.5, 10, 15));

    QPainterPath body;
    body.moveTo(g.snapped(2, 11.5));
    body.cubicTo(g.point(3.5, 10.5), g.point(4, 9), g.snapped(4, 7));
    body.cubicTo(g.point(4, 4.5), g.point(5.8, 3), g.snapped(8, 3));
    body.cubicTo(g.point(10.2, 3), g.point(12, 4.5), g.snapped(12, 7));
    body.cubicTo(g.point(12, 9), g.point(12.5, 10.5), g.snapped(14, 11.5));
    body.closeSubpath();
    const QRectF rimRect = g.rect(1, 11, 15, 13);
    bell.rim = roundedRectPath(rimRect, g.length(1));
    const QPainterPath knob = ellipsePath(g.rect(6.75, 0.75, 9.25, 3.25));
    bell.shape = body.united(bell.rim).united(knob).simplified();

    if (rimRect.height() >= 4 * bell.outline)
        bell.seam = QRectF(rimRect.left(), rimRect.top(), rimRect.width(), bell.outline);
    bell.shine.moveTo(g.point(5.6, 9.5));
    bell.shine.cubicTo(g.point(5.6, 7.5), g.point(5.6, 6), g.point(7, 4.9));
    bell.shineWidth = g.width(1.1);
    return bell;
}

void drawBell(QPainter& painter, const QSize& size, const Grid& g, const BellColors& colors) {
    const BellShapes bell = bellShapes(g);
    painter.fillPath(bell.clapper, colors.outline);
    paintOutlined(painter, size, bell.shape, colors.body, colors.outline, bell.outline,
                  [&](QPainter& p) {
                      p.fillPath(bell.rim, colors.rim);
                      if (!bell.seam.isEmpty())
                          p.fillRect(bell.seam, colors.outline);
                      p.strokePath(bell.shine, roundPen(colors.shine, bell.shineWidth));
                  });
}

QString svgNumber(qreal value) {
    return QString::number(value, 'f', 3).remove(QRegularExpression(QStringLiteral("\\.?0+$")));
}

// The path as SVG path data; curves stay curves, so the drawing scales without loss.
QString svgPathData(const QPainterPath& path) {
    QStringList parts;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element element = path.elementAt(i);
        const QString point = svgNumber(element.x) + u' ' + svgNumber(element.y);
        switch (element.type) {
        case QPainterPath::MoveToElement:
            parts << u'M' + point;
            break;
        case QPainterPath::LineToElement:
            parts << u'L' + point;
            break;
        case QPainterPath::CurveToElement:
            parts << u'C' + point;
            break;
        case QPainterPath::CurveToDataElement:
            parts << point;
            break;
        }
    }
    return parts.join(u' ');
}

QString svgColor(const QColor& color) {
    return color.name(QColor::HexRgb);
}

void drawStrike(QPainter& painter, const Grid& g) {
    QPainterPath strike;
    strike.moveTo(g.point(2.25, 2.25));
    strike.lineTo(g.point(13.75, 13.75));
    const qreal width = g.width(1.75);
    // A transparent gap on both sides keeps the strike distinct from the bell on any panel.
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.strokePath(strike, roundPen(Qt::black, width + 2 * g.width(0.9)));
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.strokePath(strike, roundPen(palette::red, width));
}

// The round badge shared by the exit, help and about images.
QPainterPath disc(const Grid& g) {
    return ellipsePath(g.rect(1, 1, 15, 15));
}

void drawExit(QPainter& painter, const QSize& size, const Grid& g) {
    paintOutlined(
        painter, size, disc(g), palette::red, palette::redOutline, g.outline(), [&](QPainter& p) {
            const qreal w = g.width(1.6);
            const qreal x = g.centre(8, w);
            const qreal radius = g.length(3.7);
            const QPointF centre(x, g.at(8.6));
            const QRectF ring(centre - QPointF(radius, radius), centre + QPointF(radius, radius));
            QPainterPath power;
            power.arcMoveTo(ring, 125);
            power.arcTo(ring, 125, 290);
            power.moveTo(x, g.at(3.6));
            power.lineTo(x, g.at(8));
            p.strokePath(power, roundPen(palette::paper, w));
        });
}

void drawHelp(QPainter& painter, const QSize& size, const Grid& g) {
    paintOutlined(
        painter, size, disc(g), palette::blue, palette::blueOutline, g.outline(), [&](QPainter& p) {
            const qreal w = g.width(1.7);
            const qreal x = g.centre(8, w);
            QPainterPath hook;
            hook.moveTo(g.point(5.7, 6));
            hook.cubicTo(g.point(5.7, 4.6), g.point(6.8, 3.8), g.point(8.1, 3.8));
            hook.cubicTo(g.point(9.5, 3.8), g.point(10.4, 4.7), g.point(10.4, 5.9));
            hook.cubicTo(g.point(10.4, 7.4), QPointF(x, g.at(7.6)), QPointF(x, g.at(9.3)));
            p.strokePath(hook, roundPen(palette::paper, w));
            // A little wider than the stroke, or the dot looks smaller than the hook's line.
            const qreal dotRadius = w * 0.55 + 0.25;
            p.setPen(Qt::NoPen);
            p.setBrush(palette::paper);
            p.drawEllipse(QPointF(x, g.at(11.9)), dotRadius, dotRadius);
        });
}

void drawAbout(QPainter& painter, const QSize& size, const Grid& g) {
    paintOutlined(
        painter, size, disc(g), palette::blue, palette::blueOutline, g.outline(), [&](QPainter& p) {
            p.fillPath(dot(g.rect(7, 3.5, 9, 5.5)), palette::paper);
            p.fillPath(roundedRectPath(g.rect(7, 7, 9, 12.5), g.length(0.4)), palette::paper);
        });
}

void drawFeedback(QPainter& painter, const QSize& size, const Grid& g) {
    QPainterPath bubble = roundedRectPath(g.rect(1, 2, 15, 12), g.length(3));
    QPainterPath tail;
    tail.moveTo(g.point(3.5, 11));
    tail.lineTo(g.snapped(3, 15));
    tail.lineTo(g.point(8.5, 11));
    tail.closeSubpath();
    bubble = bubble.united(tail).simplified();
    paintOutlined(painter, size, bubble, palette::green, palette::greenOutline, g.outline(),
                  [&](QPainter& p) {
                      for (const qreal x : {5.0, 8.0, 11.0}) {
                          p.fillPath(dot(g.rect(x - 1, 6, x + 1, 8)), palette::paper);
                      }
                  });
}

void drawFlag(QPainter& painter, const QSize& size, const Grid& g) {
    // The pole is too thin for an outline: at small sizes it would be nothing but outline.
    painter.fillPath(roundedRectPath(g.rect(2, 1, 4, 15.5), g.length(1)), palette::slate);
    QPainterPath cloth;
    cloth.moveTo(g.snapped(4, 2.5));
    cloth.cubicTo(g.point(7.5, 0.2), g.point(10.5, 4.8), g.snapped(14.5, 2.5));
    cloth.lineTo(g.snapped(14.5, 10));
    cloth.cubicTo(g.point(10.5, 12.3), g.point(7.5, 7.7), g.snapped(4, 10));
    cloth.closeSubpath();
    paintOutlined(painter, size, cloth, palette::red, palette::redOutline, g.outline());
}

void drawSettings(QPainter& painter, const QSize& size, const Grid& g) {
    const QPointF centre = g.point(8, 8);
    const qreal body = g.length(5.2);
    QPainterPath gear =
        ellipsePath(QRectF(centre - QPointF(body, body), centre + QPointF(body, body)));
    // An even number of pixels across each tooth, centred on the gear, keeps the upright and
    // level teeth on whole pixels.
    const qreal toothHalf = std::max<qreal>(1, std::round(g.length(1.35)));
    const qreal reach = centre.y() - g.edge(1);
    for (int tooth = 0; tooth < 8; ++tooth) {
        QPainterPath cog;
        cog.addRoundedRect(QRectF(-toothHalf, -reach, 2 * toothHalf, reach - body + g.length(1)),
                           g.length(0.5), g.length(0.5));
        QTransform turn;
        turn.translate(centre.x(), centre.y());
        turn.rotate(tooth * 45.0);
        gear = gear.united(turn.map(cog));
    }
    const QRectF holeRect = g.rect(5.75, 5.75, 10.25, 10.25);
    gear = gear.subtracted(ellipsePath(holeRect)).simplified();
    // A ring only a few pixels wide would be all outline, so a small gear is a single flat,
    // slightly darker shape instead, which still stands out on light and dark menus alike.
    if (body - holeRect.width() / 2 < 3.5 * g.outline()) {
        painter.fillPath(gear, palette::slateSmall);
    } else {
        paintOutlined(painter, size, gear, palette::slate, palette::slateOutline, g.outline());
    }
}

void drawTimeReset(QPainter& painter, const Grid& g) {
    const qreal w = g.width(1.6);
    const qreal radius = g.length(5.2);
    const QPointF centre = g.point(8, 8.4);

    // The white face keeps the hands readable on dark menus as well as light ones.
    const qreal faceRadius = radius - w / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette::paper);
    painter.drawEllipse(centre, faceRadius, faceRadius);
    const qreal hand = g.width(1.3);
    const qreal x = g.centre(8, hand);
    QPainterPath hands;
    hands.moveTo(x, centre.y() - g.length(3));
    hands.lineTo(x, centre.y());
    hands.lineTo(x + g.length(2.2), centre.y() + g.length(1.4));
    painter.strokePath(hands, roundPen(palette::ink, hand));

    const QRectF ring(centre - QPointF(radius, radius), centre + QPointF(radius, radius));
    QPainterPath arrow;
    arrow.arcMoveTo(ring, 170);
    arrow.arcTo(ring, 170, -300);
    painter.strokePath(arrow, QPen(palette::blue, w, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    // The head sits at the start of the arc and points against its direction: the clock is
    // being turned back.
    const QPointF start = arrow.elementAt(0);
    QPainterPath head;
    head.moveTo(start + QPointF(-g.length(2.6), -g.length(0.6)));
    head.lineTo(start + QPointF(g.length(2.3), -g.length(0.6)));
    head.lineTo(start + QPointF(-g.length(0.3), g.length(2.6)));
    head.closeSubpath();
    painter.fillPath(head, palette::blue);
}

} // namespace

int trayImageIndex(TrayImage image) {
    switch (image) {
    case TrayImage::bell:
        return 0;
    case TrayImage::bellDisabled:
        return 1;
    case TrayImage::exit:
        return 2;
    case TrayImage::help:
        return 3;
    case TrayImage::feedback:
        return 5;
    case TrayImage::flag:
        return 6;
    case TrayImage::about:
        return 7;
    case TrayImage::settings:
        return 53;
    case TrayImage::timeReset:
        return 57;
    }
    return -1;
}

std::optional<TrayImage> trayImageAt(int index) {
    for (const TrayImage image : kAllTrayImages) {
        if (trayImageIndex(image) == index) {
            return image;
        }
    }
    return std::nullopt;
}

QString trayImageName(TrayImage image) {
    switch (image) {
    case TrayImage::bell:
        return QStringLiteral("bell");
    case TrayImage::bellDisabled:
        return QStringLiteral("belldisabled");
    case TrayImage::exit:
        return QStringLiteral("exit");
    case TrayImage::help:
        return QStringLiteral("help");
    case TrayImage::feedback:
        return QStringLiteral("feedback");
    case TrayImage::flag:
        return QStringLiteral("flag");
    case TrayImage::about:
        return QStringLiteral("about");
    case TrayImage::settings:
        return QStringLiteral("settings");
    case TrayImage::timeReset:
        return QStringLiteral("time-reset");
    }
    return {};
}

QImage drawTrayImage(TrayImage image, int size, qreal devicePixelRatio) {
    const int pixels = std::max(1, static_cast<int>(std::lround(size * devicePixelRatio)));
    QImage result(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    const QSize area(pixels, pixels);
    const Grid g(pixels);
    {
        QPainter painter(&result);
        painter.setRenderHint(QPainter::Antialiasing);
        switch (image) {
        case TrayImage::bell:
            drawBell(painter, area, g, kBellColors);
            break;
        case TrayImage::bellDisabled:
            drawBell(painter, area, g,
                     {palette::offBody, palette::offRim, palette::offShine, palette::offOutline});
            drawStrike(painter, g);
            break;
        case TrayImage::exit:
            drawExit(painter, area, g);
            break;
        case TrayImage::help:
            drawHelp(painter, area, g);
            break;
        case TrayImage::feedback:
            drawFeedback(painter, area, g);
            break;
        case TrayImage::flag:
            drawFlag(painter, area, g);
            break;
        case TrayImage::about:
            drawAbout(painter, area, g);
            break;
        case TrayImage::settings:
            drawSettings(painter, area, g);
            break;
        case TrayImage::timeReset:
            drawTimeReset(painter, g);
            break;
        }
    }
    result.setDevicePixelRatio(devicePixelRatio);
    return result;
}

QByteArray bellSvg(int size) {
    const Grid g(size);
    const BellShapes bell = bellShapes(g);
    const BellColors& c = kBellColors;
    // The outline lies inside the silhouette, as in the drawn images: a band twice as wide,
    // centred on the edge, cut to the shape. Computed here rather than clipped in the file, as
    // many icon renderers ignore clip paths.
    QPainterPathStroker stroker;
    stroker.setWidth(2 * bell.outline);
    stroker.setJoinStyle(Qt::RoundJoin);
    stroker.setCapStyle(Qt::RoundCap);
    const QPainterPath outline = stroker.createStroke(bell.shape).intersected(bell.shape);

    const auto fill = [](const QPainterPath& path, const QColor& color) {
        return QStringLiteral("  <path d=\"%1\" fill=\"%2\"/>\n")
            .arg(svgPathData(path), svgColor(color));
    };
    QString svg = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" "
                                 "height=\"%1\" viewBox=\"0 0 %1 %1\">\n")
                      .arg(size);
    svg += fill(bell.clapper, c.outline);
    svg += fill(bell.shape, c.body);
    svg += fill(bell.rim, c.rim);
    if (!bell.seam.isEmpty()) {
        QPainterPath seam;
        seam.addRect(bell.seam);
        svg += fill(seam, c.outline);
    }
    svg += QStringLiteral("  <path d=\"%1\" fill=\"none\" stroke=\"%2\" stroke-width=\"%3\" "
                          "stroke-linecap=\"round\" stroke-linejoin=\"round\"/>\n")
               .arg(svgPathData(bell.shine), svgColor(c.shine), svgNumber(bell.shineWidth));
    svg += fill(outline, c.outline);
    svg += QStringLiteral("</svg>\n");
    return svg.toUtf8();
}

QIcon trayIcon(TrayImage image) {
    return iconOnFirstUse([image] {
        QIcon icon;
        // The common panel and menu sizes and their doubles; the icon picks the pixmap whose
        // pixel size matches the logical size times the screen's ratio, so no separate 2x set
        // is needed.
        for (const int size : {16, 22, 24, 32, 44, 48, 64, 96, 128}) {
            icon.addPixmap(QPixmap::fromImage(drawTrayImage(image, size)));
        }
        return icon;
    });
}

} // namespace tessaro
