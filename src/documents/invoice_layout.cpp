#include "invoice_layout.h"

#include "built_in_fonts.h"
#include "invoice_text.h"
#include "sale_invoice_item.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPaintDevice>
#include <QPainterPath>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace
{

constexpr double kEpsilon = 0.01;

QString plainLines(QString text)
{
    text.remove(QLatin1Char('\r'));
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return text;
}

struct Laid {
    std::unique_ptr<QTextLayout> layout;
    double height = 0;
    double width = 0;
};

Laid layOut(const PagedDocument &doc, const QString &text, const QFont &font, const Paged::TextStyle &style,
    std::optional<double> width)
{
    Laid out;
    out.layout
        = std::make_unique<QTextLayout>(plainLines(text), font, const_cast<PagedDocument &>(doc).painter().device());
    QTextOption option(style.alignment & Qt::AlignHorizontal_Mask);
    option.setWrapMode(style.wrap && width ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    out.layout->setTextOption(option);
    const double factor = style.lineSpacing > 0 ? style.lineSpacing : 1.0;
    out.layout->beginLayout();
    double y = 0;
    while (true) {
        QTextLine line = out.layout->createLine();
        if (!line.isValid())
            break;
        // Without a width the line runs as long as the text (a line is only
        // laid out once it has a width).
        line.setLineWidth(width ? std::max(1.0, *width) : 1e6);
        line.setPosition(QPointF(0, y));
        out.width = std::max(out.width, line.naturalTextWidth());
        y += line.height() * factor;
    }
    out.layout->endLayout();
    out.height = y;
    return out;
}

class TextBlock final : public Invoice::Block
{
public:
    TextBlock(QString t, Paged::TextStyle s, double ls, double op)
        : _text(std::move(t))
        , _style(std::move(s))
        , _spacing(ls)
        , _opacity(op)
    {
    }
    double naturalWidth(const PagedDocument &doc) const override
    {
        if (_text.isEmpty())
            return 0;
        _prepare(doc);
        if (!_natural) {
            const Laid laid = layOut(doc, _text, _font, _style, std::nullopt);
            _natural = std::ceil(laid.width + 0.5);
        }
        return *_natural;
    }
    double height(const PagedDocument &doc, double width) const override
    {
        _prepare(doc);
        if (_text.isEmpty())
            return _emptyHeight;
        return _laidFor(doc, width).height;
    }
    void paint(PagedDocument &doc, const QRectF &rect) const override
    {
        if (_text.isEmpty())
            return;
        _prepare(doc);
        const Laid &laid = _laidFor(doc, rect.width());
        double top = rect.top();
        if (_style.alignment & Qt::AlignBottom)
            top = rect.bottom() - laid.height;
        else if (_style.alignment & Qt::AlignVCenter)
            top = rect.top() + (rect.height() - laid.height) / 2;
        QPainter &p = doc.painter();
        p.save();
        p.setOpacity(p.opacity() * std::clamp(_opacity, 0.0, 1.0));
        p.setFont(_font);
        p.setPen(_style.color);
        laid.layout->draw(&p, QPointF(rect.left(), top));
        p.restore();
    }

private:
    // What is measured for a device holds for every later call on it: the
    // measuring pass and the painting pass share one font and one layout.
    void _prepare(const PagedDocument &doc) const
    {
        const QPaintDevice *device = const_cast<PagedDocument &>(doc).painter().device();
        if (device == _device)
            return;
        _device = device;
        _font = Invoice::font(doc, _style, _spacing, _text);
        _natural.reset();
        _laidWidth = -1;
        _laid = {};
        _emptyHeight = _text.isEmpty() ? QFontMetricsF(_font, const_cast<QPaintDevice *>(device)).height() : 0;
    }
    const Laid &_laidFor(const PagedDocument &doc, double width) const
    {
        if (!_laid.layout || std::abs(width - _laidWidth) > 1e-6) {
            _laid = layOut(doc, _text, _font, _style, width);
            _laidWidth = width;
        }
        return _laid;
    }

    QString _text;
    Paged::TextStyle _style;
    double _spacing;
    double _opacity;
    mutable const QPaintDevice *_device = nullptr;
    mutable QFont _font;
    mutable std::optional<double> _natural;
    mutable double _laidWidth = -1;
    mutable Laid _laid;
    mutable double _emptyHeight = 0;
};

class GapBlock final : public Invoice::Block
{
public:
    explicit GapBlock(double h)
        : _h(h)
    {
    }
    double naturalWidth(const PagedDocument &) const override { return 0; }
    double height(const PagedDocument &, double) const override { return _h; }
    void paint(PagedDocument &, const QRectF &) const override { }

private:
    double _h;
};

class ColumnBlock final : public Invoice::Block
{
public:
    explicit ColumnBlock(QList<Invoice::BlockPtr> c)
        : _children(std::move(c))
    {
        _children.removeIf([](const Invoice::BlockPtr &b) { return !b; });
    }
    double naturalWidth(const PagedDocument &doc) const override
    {
        double w = 0;
        for (const auto &c : _children)
            w = std::max(w, c->naturalWidth(doc));
        return w;
    }
    double height(const PagedDocument &doc, double width) const override
    {
        double h = 0;
        for (const auto &c : _children)
            h += c->height(doc, width);
        return h;
    }
    void paint(PagedDocument &doc, const QRectF &rect) const override
    {
        double y = rect.top();
        for (const auto &c : _children) {
            const double h = c->height(doc, rect.width());
            c->paint(doc, QRectF(rect.left(), y, rect.width(), h));
            y += h;
        }
    }

private:
    QList<Invoice::BlockPtr> _children;
};

class DrawnBlock final : public Invoice::Block
{
public:
    DrawnBlock(double w, double h, std::function<void(PagedDocument &, const QRectF &)> p)
        : _w(w)
        , _h(h)
        , _paint(std::move(p))
    {
    }
    double naturalWidth(const PagedDocument &) const override { return _w; }
    double height(const PagedDocument &, double) const override { return _h; }
    void paint(PagedDocument &doc, const QRectF &rect) const override
    {
        QRectF r = rect;
        if (_w > 0)
            r.setWidth(std::min(_w, rect.width()));
        r.setHeight(_h);
        doc.painter().save();
        _paint(doc, r);
        doc.painter().restore();
    }

private:
    double _w;
    double _h;
    std::function<void(PagedDocument &, const QRectF &)> _paint;
};

class AlignedBlock final : public Invoice::Block
{
public:
    AlignedBlock(Invoice::BlockPtr c, Qt::Alignment a)
        : _child(std::move(c))
        , _alignment(a)
    {
    }
    double naturalWidth(const PagedDocument &doc) const override { return _child->naturalWidth(doc); }
    double height(const PagedDocument &doc, double width) const override
    {
        return _child->height(doc, std::min(width, _child->naturalWidth(doc)));
    }
    void paint(PagedDocument &doc, const QRectF &rect) const override
    {
        const double w = std::min(rect.width(), _child->naturalWidth(doc));
        double x = rect.left();
        if (_alignment & Qt::AlignRight)
            x = rect.right() - w;
        else if (_alignment & Qt::AlignHCenter)
            x = rect.left() + (rect.width() - w) / 2;
        const double h = _child->height(doc, w);
        double y = rect.top();
        if (_alignment & Qt::AlignBottom)
            y = rect.bottom() - h;
        else if (_alignment & Qt::AlignVCenter)
            y = rect.top() + (rect.height() - h) / 2;
        _child->paint(doc, QRectF(x, y, w, h));
    }

private:
    Invoice::BlockPtr _child;
    Qt::Alignment _alignment;
};

class RowBlock final : public Invoice::Block
{
public:
    RowBlock(QList<Invoice::Slot> s, Invoice::Cross c)
        : _slots(std::move(s))
        , _cross(c)
    {
    }
    double naturalWidth(const PagedDocument &doc) const override
    {
        double w = 0;
        for (const auto &s : _slots)
            w += s.kind == Invoice::Slot::Kind::Fixed ? s.value : s.block->naturalWidth(doc);
        return w;
    }
    double height(const PagedDocument &doc, double width) const override
    {
        const QList<double> widths = _widths(doc, width);
        double h = 0;
        for (qsizetype i = 0; i < _slots.size(); ++i)
            h = std::max(h, _slots[i].block->height(doc, widths[i]));
        return h;
    }
    void paint(PagedDocument &doc, const QRectF &rect) const override
    {
        const QList<double> widths = _widths(doc, rect.width());
        double x = rect.left();
        for (qsizetype i = 0; i < _slots.size(); ++i) {
            const double w = widths[i];
            const double h = _cross == Invoice::Cross::Stretch ? rect.height() : _slots[i].block->height(doc, w);
            double y = rect.top();
            if (_cross == Invoice::Cross::Center)
                y += (rect.height() - h) / 2;
            else if (_cross == Invoice::Cross::Bottom)
                y = rect.bottom() - h;
            _slots[i].block->paint(doc, QRectF(x, y, w, h));
            x += w;
        }
    }

private:
    QList<double> _widths(const PagedDocument &doc, double width) const
    {
        QList<double> widths(_slots.size(), 0.0);
        double used = 0;
        double shares = 0;
        for (qsizetype i = 0; i < _slots.size(); ++i) {
            if (_slots[i].kind == Invoice::Slot::Kind::Fixed) {
                widths[i] = _slots[i].value;
                used += widths[i];
            } else if (_slots[i].kind == Invoice::Slot::Kind::Flex) {
                shares += std::max(0.0, _slots[i].value);
            }
        }
        for (qsizetype i = 0; i < _slots.size(); ++i) {
            if (_slots[i].kind == Invoice::Slot::Kind::Natural) {
                widths[i] = std::min(_slots[i].block->naturalWidth(doc), std::max(0.0, width - used));
                used += widths[i];
            }
        }
        const double rest = std::max(0.0, width - used);
        for (qsizetype i = 0; i < _slots.size(); ++i) {
            if (_slots[i].kind == Invoice::Slot::Kind::Flex && shares > 0)
                widths[i] = rest * std::max(0.0, _slots[i].value) / shares;
        }
        return widths;
    }

    QList<Invoice::Slot> _slots;
    Invoice::Cross _cross;
};

QPainterPath shapeOf(const QRectF &r, double radius)
{
    QPainterPath path;
    const double rr = radius < 0 ? r.height() / 2 : std::min(radius, std::min(r.width(), r.height()) / 2);
    if (rr > 0)
        path.addRoundedRect(r, rr, rr);
    else
        path.addRect(r);
    return path;
}

QPen linePen(const QColor &color, double width, const QList<qreal> &dash)
{
    QPen pen(color, width);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    if (!dash.isEmpty() && width > 0) {
        QList<qreal> pattern;
        for (qreal d : dash)
            pattern << d / width; // Qt counts dashes in pen widths
        pen.setDashPattern(pattern);
    }
    return pen;
}

class BoxBlock final : public Invoice::Block
{
public:
    BoxBlock(Invoice::BlockPtr c, Invoice::BoxStyle s)
        : _child(std::move(c))
        , _style(std::move(s))
    {
    }
    double naturalWidth(const PagedDocument &doc) const override
    {
        if (_style.width)
            return *_style.width;
        return _child->naturalWidth(doc) + _style.padding.left + _style.padding.right;
    }
    double height(const PagedDocument &doc, double width) const override
    {
        if (_style.height)
            return *_style.height;
        return _child->height(doc, _inner(width)) + _style.padding.top + _style.padding.bottom;
    }
    void paint(PagedDocument &doc, const QRectF &rect) const override
    {
        QPainter &p = doc.painter();
        p.save();
        p.setOpacity(p.opacity() * std::clamp(_style.opacity, 0.0, 1.0));
        const QPainterPath shape = shapeOf(rect, _style.radius);
        if (_style.fill.style() != Qt::NoBrush) {
            p.setPen(Qt::NoPen);
            p.setBrush(_style.fill);
            p.drawPath(shape);
        }
        const QRectF inner(rect.left() + _style.padding.left, rect.top() + _style.padding.top, _inner(rect.width()),
            rect.height() - _style.padding.top - _style.padding.bottom);
        p.save();
        if (_style.clip)
            p.setClipPath(shape, Qt::IntersectClip);
        if (_style.height || _style.width) {
            const double w = std::min(inner.width(), _child->naturalWidth(doc));
            const double cw = (_style.childAlignment & (Qt::AlignHCenter | Qt::AlignRight)) ? w : inner.width();
            const double h = _child->height(doc, cw);
            double x = inner.left();
            if (_style.childAlignment & Qt::AlignHCenter)
                x += (inner.width() - cw) / 2;
            else if (_style.childAlignment & Qt::AlignRight)
                x = inner.right() - cw;
            double y = inner.top();
            if (_style.childAlignment & Qt::AlignVCenter)
                y += (inner.height() - h) / 2;
            else if (_style.childAlignment & Qt::AlignBottom)
                y = inner.bottom() - h;
            _child->paint(doc, QRectF(x, y, cw, h));
        } else {
            _child->paint(doc, inner);
        }
        p.restore();
        if (_style.borderWidth > 0) {
            p.setBrush(Qt::NoBrush);
            p.setPen(linePen(_style.borderColor, _style.borderWidth, _style.dash));
            const double half = _style.borderWidth / 2;
            p.drawPath(shapeOf(
                rect.adjusted(half, half, -half, -half), _style.radius < 0 ? -1 : std::max(0.0, _style.radius - half)));
        }
        if (_style.topRule > 0) {
            p.setPen(linePen(_style.borderColor, _style.topRule, {}));
            const double y = rect.top() + _style.topRule / 2;
            p.drawLine(QPointF(rect.left(), y), QPointF(rect.right(), y));
        }
        if (_style.bottomRule > 0) {
            p.setPen(linePen(_style.borderColor, _style.bottomRule, {}));
            const double y = rect.bottom() - _style.bottomRule / 2;
            p.drawLine(QPointF(rect.left(), y), QPointF(rect.right(), y));
        }
        p.restore();
    }

private:
    double _inner(double width) const { return std::max(0.0, width - _style.padding.left - _style.padding.right); }

    Invoice::BlockPtr _child;
    Invoice::BoxStyle _style;
};

} // namespace

namespace Invoice
{

QStringList fontFamilies()
{
    BuiltInFonts::registerAll();
    return { QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans Devanagari"),
        QStringLiteral("Noto Sans Bengali") };
}

QFont font(const PagedDocument &doc, const Paged::TextStyle &style, double letterSpacing, const QString &text)
{
    // Indic text is shaped by the first family, so the one that carries its
    // script goes first (its Latin letters and digits match the rest well).
    int script = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x0900 && u <= 0x097F) {
            script = 1;
            break;
        }
        if (u >= 0x0980 && u <= 0x09FF) {
            script = 2;
            break;
        }
    }
    // One font object per text style: building one resolves its families
    // afresh, which costs more than laying out the short texts it draws.
    const QFont base = doc.font(style);
    const QString key = base.key() + QLatin1Char('|') + style.family + QLatin1Char('|') + QString::number(letterSpacing)
        + QLatin1Char('|') + QString::number(script) + QLatin1Char('|') + QString::number(style.size);
    static QHash<QString, QFont> cache;
    if (const auto found = cache.constFind(key); found != cache.constEnd())
        return *found;

    QFont f = base;
    QStringList families = fontFamilies();
    if (script > 0)
        families.move(script, 0);
    if (!style.family.isEmpty() && style.family != families.first())
        families.prepend(style.family);
    f.setFamilies(families);
    // Qt scales absolute letter spacing by the device's resolution, while
    // the document works in points on a high-resolution writer: give it the
    // spacing in the same shrunken unit as the font size, or a 2-point
    // spacing comes out thirty points wide.
    if (letterSpacing != 0)
        f.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing * f.pointSizeF() / std::max(0.1, style.size));
    if (cache.size() > 512)
        cache.clear();
    cache.insert(key, f);
    return f;
}

BlockPtr text(const QString &t, const Paged::TextStyle &style, double letterSpacing, double opacity)
{
    return std::make_shared<TextBlock>(t, style, letterSpacing, opacity);
}

BlockPtr gap(double height)
{
    return std::make_shared<GapBlock>(height);
}

BlockPtr column(QList<BlockPtr> children)
{
    return std::make_shared<ColumnBlock>(std::move(children));
}

BlockPtr drawn(double width, double height, std::function<void(PagedDocument &, const QRectF &)> paint)
{
    return std::make_shared<DrawnBlock>(width, height, std::move(paint));
}

BlockPtr aligned(BlockPtr child, Qt::Alignment alignment)
{
    return std::make_shared<AlignedBlock>(std::move(child), alignment);
}

BlockPtr row(QList<Slot> parts, Cross cross)
{
    return std::make_shared<RowBlock>(std::move(parts), cross);
}

BlockPtr box(BlockPtr child, const BoxStyle &style)
{
    return std::make_shared<BoxBlock>(std::move(child), style);
}

void flowBlock(PagedDocument &doc, const BlockPtr &block, double x, double width)
{
    const double h = block->height(doc, width);
    doc.ensureSpace(h);
    block->paint(doc, QRectF(x, doc.y(), width, h));
    doc.advance(h);
}

void flowGap(PagedDocument &doc, double height)
{
    if (doc.page().index > 0 && doc.pageIsEmpty())
        return;
    doc.advance(std::min(height, std::max(0.0, doc.remaining())));
}

QList<double> itemsTableColumns(double width)
{
    const double fixedTotal = 26 + 52 + 52 + 62;
    const double rest = std::max(0.0, width - fixedTotal);
    const double unit = rest / (3 + 1.3 + 1.3);
    return { 26, 3 * unit, 1.3 * unit, 1.3 * unit, 52, 52, 62 };
}

namespace
{

constexpr double kCellPadX = 6;
constexpr double kCellPadY = 7;
constexpr double kLine = 0.6;
// The tab note under a strip count starts this size and shrinks to fit.
constexpr double kQtyNoteSize = 8;
constexpr double kSmallestQtySize = 6;

Paged::TextStyle cellStyle(Qt::Alignment alignment, bool bold, bool header, const QColor &headerText)
{
    Paged::TextStyle s;
    s.size = header ? 10 : 9.5;
    s.bold = header || bold;
    s.color = header ? headerText : QColor(Qt::black);
    s.alignment = alignment | Qt::AlignTop;
    return s;
}

/// `t` at the largest size from `style.size` down to `smallest` (in half
/// points) that keeps it on one line of `width`; wrapped at the smallest.
BlockPtr fittedText(const PagedDocument &doc, const QString &t, Paged::TextStyle style, double width, double smallest)
{
    BlockPtr block = text(t, style);
    while (block->naturalWidth(doc) > width && style.size - 0.5 >= smallest - kEpsilon) {
        style.size -= 0.5;
        block = text(t, style);
    }
    return block;
}

/// The Qty cell: "2 strips (20 tabs)" reads as the strip count over its tab
/// note, each on one line of the narrow column, so a strip line is no taller
/// than two lines of text.
BlockPtr qtyCell(const PagedDocument &doc, const QString &label, double width)
{
    const Paged::TextStyle s = cellStyle(Qt::AlignHCenter, false, false, QColor());
    const qsizetype open = label.indexOf(QStringLiteral(" ("));
    if (open <= 0 || !label.endsWith(QLatin1Char(')')))
        return fittedText(doc, label, s, width, kSmallestQtySize);
    return column({ fittedText(doc, label.left(open), s, width, kSmallestQtySize),
        fittedText(doc, label.mid(open + 1), s.withSize(kQtyNoteSize), width, kSmallestQtySize) });
}

struct TableRow {
    QList<BlockPtr> cells;
    double height = 0;
};

TableRow tableRow(const PagedDocument &doc, QList<BlockPtr> cells, const QList<double> &widths)
{
    TableRow r;
    r.cells = std::move(cells);
    for (qsizetype i = 0; i < r.cells.size(); ++i)
        r.height = std::max(r.height, r.cells[i]->height(doc, std::max(1.0, widths[i] - 2 * kCellPadX)));
    r.height += 2 * kCellPadY;
    return r;
}

} // namespace

void flowItemsTable(PagedDocument &doc, const QList<SaleInvoiceItem> &items, const ItemsTableStyle &style, double x,
    double width, const ItemsTableTitle &title)
{
    const QList<double> widths = itemsTableColumns(width);
    const Qt::Alignment left = Qt::AlignLeft;
    const Qt::Alignment centre = Qt::AlignHCenter;
    const Qt::Alignment right = Qt::AlignRight;
    auto cell = [&style](const QString &t, Qt::Alignment a, bool bold, bool header) {
        return text(t, cellStyle(a, bold, header, style.headerText));
    };
    const TableRow header = tableRow(doc,
        { cell(QStringLiteral("#"), centre, true, true), cell(QStringLiteral("Item"), left, true, true),
            cell(QStringLiteral("Batch"), left, true, true), cell(QStringLiteral("Expiry"), left, true, true),
            cell(QStringLiteral("Qty"), centre, true, true), cell(QStringLiteral("MRP"), right, true, true),
            cell(QStringLiteral("Amount"), right, true, true) },
        widths);
    const double qtyWidth = std::max(1.0, widths[4] - 2 * kCellPadX);
    QList<TableRow> rows;
    rows.reserve(items.size());
    for (qsizetype i = 0; i < items.size(); ++i) {
        const SaleInvoiceItem &it = items[i];
        rows.append(tableRow(doc,
            { cell(QString::number(i + 1), centre, false, false), cell(it.itemName, left, true, false),
                cell(it.batchNumber.isEmpty() ? QStringLiteral("-") : it.batchNumber, left, false, false),
                cell(it.expiryDate.isEmpty() ? QStringLiteral("-") : it.expiryDate, left, false, false),
                qtyCell(doc, it.qtyLabel(), qtyWidth), cell(InvoiceText::plainAmount(it.mrp), right, false, false),
                cell(InvoiceText::plainAmount(it.lineTotal), right, true, false) },
            widths));
    }

    // The header row stays with the first line, and a title with both: a
    // title left alone at a page's foot reads as belonging to nothing.
    const double titleHeight = title.block ? title.block->height(doc, width) + title.gapBelow : 0;
    doc.ensureSpace(titleHeight + header.height + (rows.isEmpty() ? 0 : rows.first().height));
    if (title.block) {
        flowBlock(doc, title.block, x, width);
        flowGap(doc, title.gapBelow);
    }

    qsizetype next = 0;
    bool first = true;
    while (first || next < rows.size()) {
        // The rows of this page's part: whole rows only, at least one.
        struct Placed {
            const TableRow *row;
            bool header;
            qsizetype index;
        };
        QList<Placed> part;
        double used = 0;
        if (first) {
            part.append({ &header, true, -1 });
            used = header.height;
        }
        const double room = doc.remaining();
        while (next < rows.size() && (part.isEmpty() || used + rows[next].height <= room + kEpsilon)) {
            part.append({ &rows[next], false, next });
            used += rows[next].height;
            ++next;
        }
        first = false;

        const QRectF frame(x, doc.y(), width, used);
        const double radius = style.rounded ? 6 : 0;
        QPainter &p = doc.painter();
        p.save();
        QPainterPath clip;
        if (radius > 0)
            clip.addRoundedRect(frame, radius, radius);
        else
            clip.addRect(frame);
        p.setClipPath(clip);
        double y = frame.top();
        for (const Placed &pl : part) {
            QColor fill;
            if (pl.header)
                fill = style.headerFill;
            else if (style.zebra && pl.index % 2 == 1)
                fill = *style.zebra;
            if (fill.isValid())
                p.fillRect(QRectF(x, y, width, pl.row->height), fill);
            double cx = x;
            for (qsizetype c = 0; c < pl.row->cells.size(); ++c) {
                const QRectF slot(cx + kCellPadX, y + kCellPadY, std::max(1.0, widths[c] - 2 * kCellPadX),
                    pl.row->height - 2 * kCellPadY);
                pl.row->cells[c]->paint(doc, slot);
                cx += widths[c];
            }
            y += pl.row->height;
        }
        // Inner lines, then the frame over them.
        p.setPen(linePen(style.border, kLine, {}));
        p.setBrush(Qt::NoBrush);
        y = frame.top();
        for (qsizetype i = 0; i + 1 < part.size(); ++i) {
            y += part[i].row->height;
            p.drawLine(QPointF(frame.left(), y), QPointF(frame.right(), y));
        }
        double cx = frame.left();
        for (qsizetype c = 0; c + 1 < widths.size(); ++c) {
            cx += widths[c];
            p.drawLine(QPointF(cx, frame.top()), QPointF(cx, frame.bottom()));
        }
        p.setClipping(false);
        const double half = kLine / 2;
        const QRectF edge = frame.adjusted(half, half, -half, -half);
        if (radius > 0)
            p.drawRoundedRect(edge, radius - half, radius - half);
        else
            p.drawRect(edge);
        p.restore();
        doc.advance(used);
        if (next < rows.size())
            doc.newPage();
    }
}

} // namespace Invoice
