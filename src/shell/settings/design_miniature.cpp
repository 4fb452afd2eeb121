/*
 * Paints a small picture of an invoice page, chosen by the design number. `paintEvent` draws the
 * white page and clips to its rounded outline, then each case stacks its parts through a `Sketch`,
 * whose running y moves down by the height of each part and gap. A case may use two sketches, one
 * over the full page for an edge-to-edge strip and one over the inset area for the rest. Parts
 * that overlap, such as the header of design 5, are painted directly, in back-to-front order.
 */
#include "design_miniature.h"

#include "app_theme_documents.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace
{

using namespace DocumentColors;
using namespace DocumentColors::Miniature;
const QColor kInfoFill = Invoice1::kPanel;

/// Draws top to bottom inside `area`, keeping the running y.
class Sketch
{
public:
    // The painter is held by reference and its pen and brush are changed freely, so each drawing
    // helper sets both before it draws.
    Sketch(QPainter &p, const QRectF &area)
        : _p(p)
        , _area(area)
        , _y(area.top())
    {
    }

    void gap(qreal h) { _y += h; }

    void strip(qreal h, const QColor &color)
    {
        // Radius 0 gives square ends, so a strip over the full page reaches its edges and the clip
        // rounds the corners.
        _fill(QRectF(_area.left(), _y, _area.width(), h), color, 0);
        _y += h;
    }

    void band(qreal h, const QColor &color, qreal radius = 4, const QColor &border = QColor())
    {
        _fill(QRectF(_area.left(), _y, _area.width(), h), color, radius, border);
        _y += h;
    }

    /// A logo mark, then a long and, at the right edge, a short line of placeholder text.
    void shopLine(const QColor &mark, bool roundMark, bool squareMark, const QColor &lines = kPlaceholder)
    {
        const QRectF m(_area.left(), _y, 14, 14);
        _p.setPen(Qt::NoPen);
        _p.setBrush(mark);
        // `roundMark` wins over `squareMark`; with both false the mark is a square with slightly
        // rounded corners.
        if (roundMark)
            _p.drawEllipse(m);
        else
            _p.drawRoundedRect(m, squareMark ? 0 : 3, squareMark ? 0 : 3);
        _line(QRectF(m.right() + 6, _y + 3, _area.width() * 0.45, 3), lines);
        _line(QRectF(_area.right() - _area.width() * 0.2, _y + 3, _area.width() * 0.2, 3), lines);
        _line(QRectF(m.right() + 6, _y + 9, _area.width() * 0.3, 2.5), lines);
        _y += 14;
    }

    /// `count` info boxes side by side across the width.
    void infoBoxes(int count, const QColor &fill = kInfoFill, const QColor &border = QColor(), qreal borderWidth = 0)
    {
        const qreal spacing = 5;
        // The gaps between boxes are taken off before dividing. At the minimum widget width of 120
        // the inset area is 103 wide, so two boxes get (103 - 5) / 2 = 49 each and three get (103
        // - 10) / 3 = 31. `count` must be at least 1.
        const qreal w = (_area.width() - spacing * (count - 1)) / count;
        for (int i = 0; i < count; ++i)
            _infoBox(QRectF(_area.left() + i * (w + spacing), _y, w, 22), fill, border, borderWidth);
        _y += 22;
    }

    /// One info box beside a 22-pixel box.
    void totalsRow(const QColor &boxFill, qreal radius = 4, const QColor &boxBorder = QColor(),
        const QColor &infoFill = kInfoFill, const QColor &infoBorder = QColor(), qreal infoBorderWidth = 0)
    {
        const qreal w = _area.width() * 0.55;
        _infoBox(QRectF(_area.left(), _y, w, 22), infoFill, infoBorder, infoBorderWidth);
        // The second box takes what is left after the 55 percent and a gap of 6, so it always ends
        // at the right edge: of 103 pixels, 56.65 go to the info box and 40.35 to this one.
        const QRectF box(_area.left() + w + 6, _y, _area.width() - w - 6, 22);
        _fill(box, boxFill, radius, boxBorder);
        _y += 22;
    }

private:
    void _fill(
        const QRectF &r, const QColor &color, qreal radius, const QColor &border = QColor(), qreal borderWidth = 1)
    {
        // A default-constructed `QColor` is invalid, which is how callers ask for no border.
        _p.setPen(border.isValid() ? QPen(border, borderWidth) : Qt::NoPen);
        _p.setBrush(color);
        _p.drawRoundedRect(r, radius, radius);
    }
    void _line(const QRectF &r, const QColor &color)
    {
        _p.setPen(Qt::NoPen);
        _p.setBrush(color);
        _p.drawRoundedRect(r, 1.2, 1.2);
    }
    void _infoBox(const QRectF &r, const QColor &fill, const QColor &border, qreal borderWidth)
    {
        _fill(r, fill, 3, border, borderWidth);
        _line(QRectF(r.left() + 4, r.top() + 6, r.width() * 0.55, 2.5), kPlaceholder);
        _line(QRectF(r.left() + 4, r.top() + 13, r.width() * 0.35, 2.5), kPlaceholder);
    }

    QPainter &_p;
    QRectF _area;
    qreal _y;
};

} // namespace

DesignMiniature::DesignMiniature(int design, QWidget *parent)
    : QWidget(parent)
    , _design(design)
{
    setFixedHeight(118);
    setMinimumWidth(120);
    // Clicks pass through to the widget beneath, so a card holding this picture receives them.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

DesignMiniature::~DesignMiniature() = default;

void DesignMiniature::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A 1-pixel pen is centred on its path. The half-pixel inset puts the line on whole pixels and
    // keeps it from being cut off at the widget's edge.
    const QRectF page = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(kOutline, 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(page, 6, 6);
    p.save();
    QPainterPath clip;
    clip.addRoundedRect(page, 6, 6);
    // Set after the outline is drawn, so that the square-cornered strips, side bar and header
    // below are cut to the rounded page. The matching `restore` at the end lifts it.
    p.setClipPath(clip);
    const QRectF inner = page.adjusted(8, 0, -8, -6);

    switch (_design) {
    case 2: {
        Sketch s(p, page);
        s.strip(7, Qt::black);
        // Starts 13 below the page top: 7 for the strip and 6 of space. From there 14 + 6 + 22 + 6
        // + 24 + 6 + 22 = 100 pixels follow, ending at 113 of the page's 117.
        Sketch b(p, inner.adjusted(0, 13, 0, 0));
        b.shopLine(Qt::black, false, true, Qt::black);
        b.gap(6);
        b.infoBoxes(2, Qt::white, Qt::black, 1.2);
        b.gap(6);
        b.band(24, Qt::black, 0);
        b.gap(6);
        b.totalsRow(Qt::black, 0, QColor(), Qt::white, Qt::black, 1.2);
        break;
    }
    case 3: {
        const QColor green = Invoice3::kGreen;
        Sketch b(p, inner.adjusted(0, 8, 0, 0));
        b.shopLine(green, false, false);
        b.gap(5);
        b.strip(7, green);
        b.gap(5);
        b.infoBoxes(3);
        b.gap(5);
        b.band(20, green);
        b.gap(5);
        b.totalsRow(Invoice3::kMint, 4, green);
        break;
    }
    case 4: {
        const QColor green = Invoice4::kAccent;
        p.setPen(Qt::NoPen);
        p.setBrush(green);
        p.drawRect(QRectF(page.left(), page.top(), 5, page.height()));
        // Moved 4 further in on the left to stay clear of the 5-pixel side bar.
        Sketch b(p, inner.adjusted(4, 10, 0, 0));
        b.shopLine(green, true, false);
        b.gap(7);
        b.infoBoxes(4);
        b.gap(7);
        b.band(20, Invoice4::kMint);
        b.gap(7);
        b.band(24, Invoice4::kDark);
        break;
    }
    case 5: {
        const QRectF header(page.left(), page.top(), page.width(), 40);
        QLinearGradient gradient(header.topLeft(), header.bottomRight());
        gradient.setColorAt(0, Invoice5::kDeepBlue);
        gradient.setColorAt(1, Invoice5::kBlue);
        p.setPen(Qt::NoPen);
        p.setBrush(gradient);
        p.drawRect(header);
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(inner.left(), header.top() + 12, 16, 16), 4, 4);
        const QColor veil = kVeil;
        p.setBrush(veil);
        p.drawRoundedRect(QRectF(inner.left() + 22, header.top() + 14, inner.width() * 0.45, 4), 2, 2);
        p.drawRoundedRect(QRectF(inner.left() + 22, header.top() + 22, inner.width() * 0.3, 3), 1.5, 1.5);
        // The white strip with its faint shadow.
        const QRectF strip(inner.left(), header.bottom() + 5, inner.width(), 18);
        // The shadow goes first and 1.5 lower, so only its bottom edge shows once the white strip
        // covers it.
        p.setBrush(kStripShadow);
        p.drawRoundedRect(strip.translated(0, 1.5), 3, 3);
        p.setBrush(Qt::white);
        p.drawRoundedRect(strip, 3, 3);
        p.setBrush(kPlaceholder);
        p.drawRoundedRect(QRectF(strip.left() + 5, strip.top() + 7, strip.width() * 0.3, 3), 1.5, 1.5);
        p.drawRoundedRect(
            QRectF(strip.right() - strip.width() * 0.3, strip.top() + 7, strip.width() * 0.25, 3), 1.5, 1.5);
        Sketch b(p, QRectF(inner.left(), strip.bottom() + 5, inner.width(), inner.bottom() - strip.bottom()));
        b.band(18, Invoice5::kBlue);
        b.gap(5);
        b.totalsRow(Invoice5::kGrandFill, 4, Invoice5::kBlue);
        break;
    }
    // Design 1 and any number without a case of its own.
    default: {
        Sketch s(p, page);
        s.strip(7, Invoice1::kGreen);
        Sketch b(p, inner.adjusted(0, 13, 0, 0));
        b.shopLine(Invoice1::kGreen, false, false);
        b.gap(6);
        b.infoBoxes(2);
        b.gap(6);
        b.band(24, Invoice1::kDeepGreen);
        b.gap(6);
        b.totalsRow(Invoice1::kGreen);
        break;
    }
    }
    p.restore();
}
