/*
 * Paints the ribbon pictures with QPainter instead of loading images. lookOf maps each glyph to a
 * base shape, a colour, a badge and an optional label. drawBase draws the shape on a 32-unit grid,
 * and drawBadge lays a small disc over its lower right corner. pixmap scales the painter so the
 * same drawing fills any size, and icon bundles several sizes into one QIcon.
 */
#include "RibbonIcons.h"

#include <QPainter>
#include <QPainterPath>

namespace {

using RibbonIcons::Glyph;

enum class Base { Building, Calendar, Table, Document, Folder, Globe, Pin, Info, Gear, Arrows, Question, Door, Tray, Database };
enum class Badge { None, Plus, Cross, Pencil, Check, Broom, Back };

const QColor kInk(0x33, 0x3d, 0x4a);

// What one glyph looks like: colour tints the base shape, and label is drawn only by the Document
// and Tray bases.
struct Look
{
    Base base;
    Badge badge;
    QColor colour;
    QString label; // short text on documents
};

// Glyphs of one ribbon area share a colour; BuildTable and Reconcile differ only in colour.
Look lookOf(Glyph glyph)
{
    switch (glyph) {
    case Glyph::Organizations: return {Base::Building, Badge::None, QColor(0x3a, 0x6e, 0xb4), {}};
    case Glyph::EditOrganization: return {Base::Building, Badge::Pencil, QColor(0x3a, 0x6e, 0xb4), {}};
    case Glyph::AddYear: return {Base::Calendar, Badge::Plus, QColor(0x3a, 0x6e, 0xb4), {}};
    case Glyph::DeleteYear: return {Base::Calendar, Badge::Cross, QColor(0x3a, 0x6e, 0xb4), {}};
    case Glyph::ChooseYear: return {Base::Calendar, Badge::Check, QColor(0x3a, 0x6e, 0xb4), {}};
    case Glyph::EditYear: return {Base::Calendar, Badge::Pencil, QColor(0x3a, 0x6e, 0xb4), {}};
    case Glyph::BuildTable: return {Base::Table, Badge::Check, QColor(0x2e, 0x8b, 0x57), {}};
    case Glyph::ImportXml: return {Base::Tray, Badge::None, QColor(0xd2, 0x8a, 0x1e), QStringLiteral("XML")};
    case Glyph::AddWaste: return {Base::Table, Badge::Plus, QColor(0x2e, 0x8b, 0x57), {}};
    case Glyph::DeleteWaste: return {Base::Table, Badge::Cross, QColor(0x2e, 0x8b, 0x57), {}};
    case Glyph::ClearTable: return {Base::Table, Badge::Broom, QColor(0x2e, 0x8b, 0x57), {}};
    case Glyph::CarryOver: return {Base::Table, Badge::Back, QColor(0x2e, 0x8b, 0x57), {}};
    case Glyph::Reconcile: return {Base::Table, Badge::Check, QColor(0x6a, 0x4c, 0x9c), {}};
    case Glyph::Excel: return {Base::Document, Badge::None, QColor(0x1d, 0x6f, 0x42), QStringLiteral("XLS")};
    case Glyph::ReportFolder: return {Base::Folder, Badge::None, QColor(0xe0, 0xa8, 0x2e), {}};
    case Glyph::Xml: return {Base::Document, Badge::None, QColor(0xc0, 0x5a, 0x1e), QStringLiteral("XML")};
    case Glyph::Portal: return {Base::Globe, Badge::None, QColor(0x2a, 0x7a, 0xc0), {}};
    case Glyph::ObjectManager: return {Base::Pin, Badge::Pencil, QColor(0xb8, 0x3b, 0x3b), {}};
    case Glyph::ChooseObject: return {Base::Pin, Badge::Check, QColor(0xb8, 0x3b, 0x3b), {}};
    case Glyph::About: return {Base::Info, Badge::None, QColor(0x3a, 0x6e, 0xb4), {}};
    case Glyph::Settings: return {Base::Gear, Badge::None, QColor(0x6a, 0x72, 0x7c), {}};
    case Glyph::Update: return {Base::Arrows, Badge::None, QColor(0x2e, 0x8b, 0x57), {}};
    case Glyph::Help: return {Base::Question, Badge::None, QColor(0x3a, 0x6e, 0xb4), {}};
    case Glyph::WebSite: return {Base::Globe, Badge::None, QColor(0x2e, 0x8b, 0x57), {}};
    case Glyph::Exit: return {Base::Door, Badge::None, QColor(0x8a, 0x5a, 0x2e), {}};
    case Glyph::Backup: return {Base::Database, Badge::Plus, QColor(0x6a, 0x72, 0x7c), {}};
    case Glyph::Restore: return {Base::Database, Badge::Back, QColor(0x6a, 0x72, 0x7c), {}};
    }
    // Reached only for a value outside the enumerators, such as one made by a cast, and gives a
    // plain info disc.
    return {Base::Info, Badge::None, kInk, {}};
}

// Drawn on a 32 × 32 grid; the painter is scaled to the wanted size.
void drawBase(QPainter &p, const Look &look)
{
    const QColor fill = look.colour;
    // Outlines use a darker shade of the glyph colour and large faces this lighter one, so every
    // shape takes its tones from a single colour.
    const QColor light = fill.lighter(175);
    p.setPen(QPen(fill.darker(130), 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    switch (look.base) {
    case Base::Building:
        p.setBrush(light);
        p.drawRect(QRectF(5, 8, 15, 21));
        p.drawRect(QRectF(20, 15, 8, 14));
        p.setBrush(fill);
        // A 2 by 4 grid of windows at x 8 and 14 and y 11 to 24.5 in steps of 4.5, all inside the
        // tall block.
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 2; ++c)
                p.drawRect(QRectF(8 + c * 6, 11 + r * 4.5, 3, 2.5));
        break;
    case Base::Calendar:
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(4, 6, 23, 22), 2, 2);
        p.setBrush(fill);
        p.drawRect(QRectF(4, 6, 23, 6));
        // Day cells get no outline; the pen stays off until the badge sets its own.
        p.setPen(Qt::NoPen);
        p.setBrush(fill.lighter(140));
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c)
                p.drawRect(QRectF(7 + c * 5, 15 + r * 4, 3, 2.5));
        break;
    case Base::Table:
        p.setBrush(Qt::white);
        p.drawRect(QRectF(3, 6, 25, 20));
        p.setBrush(light);
        p.drawRect(QRectF(3, 6, 25, 5));
        // Lines at 3 + 25/3 ≈ 11.3 and 3 + 50/3 ≈ 19.7 split the 25-unit width into three equal
        // columns.
        for (int i = 1; i < 3; ++i)
            p.drawLine(QPointF(3 + i * 25 / 3.0, 6), QPointF(3 + i * 25 / 3.0, 26));
        // Rows at y 16 and 21; the third line, at 26, lies on the sheet's bottom edge.
        for (int i = 0; i < 3; ++i)
            p.drawLine(QPointF(3, 16 + i * 5), QPointF(28, 16 + i * 5));
        break;
    case Base::Document:
    case Base::Tray: {
        QPainterPath page;
        // The page outline, with its top right corner folded between (20,3) and (26,9).
        page.moveTo(7, 3);
        page.lineTo(20, 3);
        page.lineTo(26, 9);
        page.lineTo(26, 29);
        page.lineTo(7, 29);
        page.closeSubpath();
        p.setBrush(Qt::white);
        // Pages are outlined in the fixed ink colour rather than the glyph's.
        p.setPen(QPen(kInk, 1.2));
        p.drawPath(page);
        p.drawLine(QPointF(20, 3), QPointF(20, 9));
        p.drawLine(QPointF(20, 9), QPointF(26, 9));
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        // The label band sticks out 5 units to the left of the page, which starts at x 7.
        p.drawRoundedRect(QRectF(2, 14, 22, 10), 1.5, 1.5);
        QFont f = p.font();
        // Pixel size 8 on the 32-unit grid, so the text scales with the painter like every other
        // shape.
        f.setPixelSize(8);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRectF(2, 14, 22, 10), Qt::AlignCenter, look.label);
        if (look.base == Base::Tray) {
            // The tray's downward arrow, at x 16 below the band, uses its own fixed colour.
            p.setPen(QPen(QColor(0x2e, 0x8b, 0x57), 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawLine(QPointF(16, 25), QPointF(16, 31));
            p.drawLine(QPointF(13, 28), QPointF(16, 31));
            p.drawLine(QPointF(19, 28), QPointF(16, 31));
        }
        break;
    }
    case Base::Folder: {
        QPainterPath folder;
        folder.moveTo(3, 8);
        folder.lineTo(12, 8);
        folder.lineTo(14, 11);
        folder.lineTo(28, 11);
        folder.lineTo(28, 27);
        folder.lineTo(3, 27);
        folder.closeSubpath();
        p.setBrush(fill);
        p.drawPath(folder);
        p.setBrush(fill.lighter(125));
        // The lighter front panel covers the lower part of the folder and leaves the tab showing.
        p.drawRect(QRectF(3, 14, 25, 13));
        break;
    }
    case Base::Globe:
        p.setBrush(light);
        p.drawEllipse(QRectF(4, 4, 24, 24));
        p.setBrush(Qt::NoBrush);
        // The narrower ellipse gives the curved meridians; the straight lines are the axis, the
        // equator and two parallels inset to stay within the disc.
        p.drawEllipse(QRectF(10, 4, 12, 24));
        p.drawLine(QPointF(16, 4), QPointF(16, 28));
        p.drawLine(QPointF(4, 16), QPointF(28, 16));
        p.drawLine(QPointF(6, 10), QPointF(26, 10));
        p.drawLine(QPointF(6, 22), QPointF(26, 22));
        break;
    case Base::Pin: {
        QPainterPath pin;
        pin.moveTo(16, 29);
        // From the tip the curve climbs to the left side of the head. The arc then runs over the
        // top of an 18-unit circle, clockwise from 180 degrees to 0, and the mirrored curve
        // returns to the tip.
        pin.cubicTo(10, 20, 7, 16, 7, 12);
        pin.arcTo(QRectF(7, 3, 18, 18), 180, -180);
        pin.cubicTo(25, 16, 22, 20, 16, 29);
        p.setBrush(fill);
        p.drawPath(pin);
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(12.5, 8.5, 7, 7));
        break;
    }
    case Base::Info:
    case Base::Question: {
        p.setBrush(fill);
        p.drawEllipse(QRectF(4, 4, 24, 24));
        QFont f = p.font();
        f.setPixelSize(18);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRectF(4, 4, 24, 24), Qt::AlignCenter,
                   look.base == Base::Info ? QStringLiteral("i") : QStringLiteral("?"));
        break;
    }
    case Base::Gear: {
        p.setBrush(light);
        QPainterPath gear;
        for (int i = 0; i < 8; ++i) {
            QTransform t;
            t.translate(16, 16);
            t.rotate(i * 45);
            // Each tooth is a 6 by 7 rectangle reaching from 7 to 14 units above the centre,
            // turned about (16,16) in 45-degree steps, which gives eight teeth.
            gear.addPolygon(t.map(QPolygonF(QRectF(-3, -14, 6, 7))));
        }
        gear.addEllipse(QRectF(6, 6, 20, 20));
        gear.setFillRule(Qt::WindingFill);
        // The rim disc of radius 10 overlaps the inner ends of the teeth; winding fill and
        // simplified() merge them into one outline, so the stroke runs only round the gear's edge.
        p.drawPath(gear.simplified());
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(12, 12, 8, 8));
        break;
    }
    case Base::Arrows: {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(fill, 3, Qt::SolidLine, Qt::RoundCap));
        // QPainter arc angles are in sixteenths of a degree. Two 150-degree arcs starting at 30
        // and 210 degrees leave two 30-degree gaps, and the arrowheads are filled triangles near
        // the top right and bottom left.
        p.drawArc(QRectF(6, 6, 20, 20), 30 * 16, 150 * 16);
        p.drawArc(QRectF(6, 6, 20, 20), 210 * 16, 150 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawPolygon(QPolygonF({QPointF(22, 3), QPointF(29, 11), QPointF(20, 12)}));
        p.drawPolygon(QPolygonF({QPointF(10, 29), QPointF(3, 21), QPointF(12, 20)}));
        break;
    }
    case Base::Database:
        // Three stacked discs.
        p.setBrush(light);
        // Discs are drawn from the bottom up, with tops at 19, 12 and then 5, so each upper disc
        // covers the one beneath it.
        for (int i = 2; i >= 0; --i) {
            const double top = 5 + i * 7;
            QPainterPath disc;
            // The side wall goes down the left edge, along the lower half of the bottom ellipse
            // and up the right edge. The brush fills it as if closed, and the top ellipse drawn
            // next covers its upper end.
            disc.moveTo(5, top + 3);
            disc.lineTo(5, top + 9);
            disc.arcTo(QRectF(5, top + 6, 20, 6), 180, 180);
            disc.lineTo(25, top + 3);
            p.drawPath(disc);
            p.drawEllipse(QRectF(5, top, 20, 6));
        }
        break;
    case Base::Door:
        p.setBrush(light);
        p.drawRect(QRectF(7, 3, 16, 26));
        p.setBrush(fill);
        p.drawEllipse(QRectF(18, 15, 3, 3));
        p.setPen(QPen(QColor(0xc0, 0x30, 0x30), 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // An arrow pointing right, past the door's edge at x 23, in its own fixed colour.
        p.drawLine(QPointF(20, 23), QPointF(30, 23));
        p.drawLine(QPointF(26, 19), QPointF(30, 23));
        p.drawLine(QPointF(26, 27), QPointF(30, 23));
        break;
    }
}

void drawBadge(QPainter &p, Badge badge)
{
    if (badge == Badge::None)
        return;
    // A 14-unit disc in the lower right corner, reaching the grid's edge at 31; its white rim sets
    // it apart from the base beneath.
    const QRectF disc(17, 17, 14, 14);
    QColor colour;
    switch (badge) {
    case Badge::Plus: colour = QColor(0x2e, 0x9e, 0x3e); break;
    case Badge::Cross: colour = QColor(0xd0, 0x30, 0x30); break;
    case Badge::Pencil: colour = QColor(0xe0, 0x90, 0x20); break;
    case Badge::Check: colour = QColor(0x2a, 0x7a, 0xc0); break;
    case Badge::Broom: colour = QColor(0x8a, 0x5a, 0x9e); break;
    case Badge::Back: colour = QColor(0x2a, 0x9a, 0x9a); break;
    // None has already returned above; these cases only keep the switches naming every enumerator.
    case Badge::None: break;
    }
    p.setPen(QPen(Qt::white, 1.2));
    p.setBrush(colour);
    p.drawEllipse(disc);
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    // Badge strokes are placed relative to the disc centre, (24,24).
    const QPointF c = disc.center();
    switch (badge) {
    case Badge::Plus:
        p.drawLine(c + QPointF(-4, 0), c + QPointF(4, 0));
        p.drawLine(c + QPointF(0, -4), c + QPointF(0, 4));
        break;
    case Badge::Cross:
        p.drawLine(c + QPointF(-3, -3), c + QPointF(3, 3));
        p.drawLine(c + QPointF(3, -3), c + QPointF(-3, 3));
        break;
    case Badge::Pencil:
        p.drawLine(c + QPointF(-3.5, 3.5), c + QPointF(3.5, -3.5));
        p.drawLine(c + QPointF(-3.5, 3.5), c + QPointF(-1.5, 3.5));
        break;
    case Badge::Check:
        p.drawPolyline(QPolygonF({c + QPointF(-4, 0), c + QPointF(-1, 3), c + QPointF(4, -3)}));
        break;
    case Badge::Broom:
        p.drawLine(c + QPointF(-4, -2), c + QPointF(4, -2));
        p.drawLine(c + QPointF(-3, 2), c + QPointF(3, 2));
        break;
    case Badge::Back:
        p.drawLine(c + QPointF(4, 0), c + QPointF(-4, 0));
        p.drawLine(c + QPointF(-4, 0), c + QPointF(-1, -3));
        p.drawLine(c + QPointF(-4, 0), c + QPointF(-1, 3));
        break;
    case Badge::None: break;
    }
}

} // namespace

namespace RibbonIcons {

QPixmap pixmap(Glyph glyph, int size)
{
    QPixmap out(size, size);
    // A transparent start, so only the drawn shapes cover the button behind.
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Drawing coordinates stay on the 32-unit grid: size 16 scales by 0.5 and size 48 by 1.5.
    p.scale(size / 32.0, size / 32.0);
    const Look look = lookOf(glyph);
    drawBase(p, look);
    drawBadge(p, look.badge);
    return out;
}

QIcon icon(Glyph glyph)
{
    QIcon out;
    // Four ready-drawn sizes, from which QIcon picks one for a requested size.
    for (int size : {16, 24, 32, 48})
        out.addPixmap(pixmap(glyph, size));
    return out;
}

} // namespace RibbonIcons
