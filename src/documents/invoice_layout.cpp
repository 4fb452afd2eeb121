#include "invoice_layout.h"

#include "invoice_text.h"

#include "sale_invoice_item.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainterPath>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kEpsilon = 0.01;

// Fonts from the system's font folders, or from a "fonts" folder beside the
// executable (where an installer puts them on desktops without them).
void loadFontsOnce()
{
    static bool loaded = false;
    if (loaded)
        return;
    loaded = true;
    const QStringList files = {
        QStringLiteral("dejavu/DejaVuSans.ttf"),         QStringLiteral("dejavu/DejaVuSans-Bold.ttf"),
        QStringLiteral("noto/NotoSansDevanagari-Regular.ttf"), QStringLiteral("noto/NotoSansDevanagari-Bold.ttf"),
        QStringLiteral("noto/NotoSansBengali-Regular.ttf"),    QStringLiteral("noto/NotoSansBengali-Bold.ttf"),
    };
    QStringList folders = {QStringLiteral("/usr/share/fonts/truetype")};
    if (QCoreApplication::instance())
        folders.prepend(QCoreApplication::applicationDirPath() + QStringLiteral("/fonts"));
    for (const QString &file : files) {
        for (const QString &folder : folders) {
            const QString path = folder + QLatin1Char('/') + file;
            const QString flat = folder + QLatin1Char('/') + file.section(QLatin1Char('/'), -1);
            if (QFile::exists(path) && QFontDatabase::addApplicationFont(path) >= 0)
                break;
            if (QFile::exists(flat) && QFontDatabase::addApplicationFont(flat) >= 0)
                break;
        }
    }
}

QString plainLines(QString text)
{
    text.remove(QLatin1Char('\r'));
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return text;
}

struct Laid
{
    std::unique_ptr<QTextLayout> layout;
    double height = 0;
    double width = 0;
};

Laid layOut(const PagedDocument &doc, const QString &text, const QFont &font, const Paged::TextStyle &style,
            double width)
{
    Laid out;
    out.layout = std::make_unique<QTextLayout>(plainLines(text), font,
                                               const_cast<PagedDocument &>(doc).painter().device());
    QTextOption option(style.alignment & Qt::AlignHorizontal_Mask);
    option.setWrapMode(style.wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    out.layout->setTextOption(option);
    const double factor = style.lineSpacing > 0 ? style.lineSpacing : 1.0;
    out.layout->beginLayout();
    double y = 0;
    while (true) {
        QTextLine line = out.layout->createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(std::max(1.0, width));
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
        : _text(std::move(t)), _style(std::move(s)), _spacing(ls), _opacity(op)
    {
    }
    double naturalWidth(const PagedDocument &doc) const override
    {
        const QFontMetricsF fm(Invoice::font(doc, _style, _spacing, _text), const_cast<PagedDocument &>(doc).painter().device());
        double w = 0;
        for (const QString &line : QString(_text).remove(QLatin1Char('\r')).split(QLatin1Char('\n')))
            w = std::max(w, fm.horizontalAdvance(line));
        return std::ceil(w + 0.5);
    }
    double height(const PagedDocument &doc, double width) const override
    {
        const QFont f = Invoice::font(doc, _style, _spacing, _text);
        if (_text.isEmpty())
            return QFontMetricsF(f, const_cast<PagedDocument &>(doc).painter().device()).height();
        return layOut(doc, _text, f, _style, width).height;
    }
    void paint(PagedDocument &doc, const QRectF &rect) const override
    {
        if (_text.isEmpty())
            return;
        const QFont f = Invoice::font(doc, _style, _spacing, _text);
        Laid laid = layOut(doc, _text, f, _style, rect.width());
        double top = rect.top();
        if (_style.alignment & Qt::AlignBottom)
            top = rect.bottom() - laid.height;
        else if (_style.alignment & Qt::AlignVCenter)
            top = rect.top() + (rect.height() - laid.height) / 2;
        QPainter &p = doc.painter();
        p.save();
        p.setOpacity(p.opacity() * std::clamp(_opacity, 0.0, 1.0));
        p.setFont(f);
        p.setPen(_style.color);
        laid.layout->draw(&p, QPointF(rect.left(), top));
        p.restore();
    }

private:
    QString _text;
    Paged::TextStyle _style;
    double _spacing;
    double _opacity;
};

class GapBlock final : public Invoice::Block
{
public:
    explicit GapBlock(double h) : _h(h) {}
    double naturalWidth(const PagedDocument &) const override { return 0; }
    double height(const PagedDocument &, double) const override { return _h; }
    void paint(PagedDocument &, const QRectF &) const override {}

private:
    double _h;
};

class ColumnBlock final : public Invoice::Block
{
public:
    explicit ColumnBlock(QList<Invoice::BlockPtr> c) : _children(std::move(c))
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
        : _w(w), _h(h), _paint(std::move(p))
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
    AlignedBlock(Invoice::BlockPtr c, Qt::Alignment a) : _child(std::move(c)), _alignment(a) {}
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
    RowBlock(QList<Invoice::Slot> s, Invoice::Cross c) : _slots(std::move(s)), _cross(c) {}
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
            const double h = _cross == Invoice::Cross::Stretch ? rect.height()
                                                               : _slots[i].block->height(doc, w);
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
    BoxBlock(Invoice::BlockPtr c, Invoice::BoxStyle s) : _child(std::move(c)), _style(std::move(s)) {}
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
        const QRectF inner(rect.left() + _style.padding.left, rect.top() + _style.padding.top,
                           _inner(rect.width()), rect.height() - _style.padding.top - _style.padding.bottom);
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
            p.drawPath(shapeOf(rect.adjusted(half, half, -half, -half), _style.radius < 0 ? -1 : std::max(0.0, _style.radius - half)));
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

namespace Invoice {

QStringList fontFamilies()
{
    loadFontsOnce();
    return {QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans Devanagari"), QStringLiteral("Noto Sans Bengali")};
}

QFont font(const PagedDocument &doc, const Paged::TextStyle &style, double letterSpacing, const QString &text)
{
    QFont f = doc.font(style);
    QStringList families = fontFamilies();
    // Indic text is shaped by the first family, so the one that carries its
    // script goes first (its Latin letters and digits match the rest well).
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x0900 && u <= 0x097F) {
            families.move(1, 0);
            break;
        }
        if (u >= 0x0980 && u <= 0x09FF) {
            families.move(2, 0);
            break;
        }
    }
    if (!style.family.isEmpty() && style.family != families.first())
        families.prepend(style.family);
    f.setFamilies(families);
    // Qt scales absolute letter spacing by the device's resolution, while
    // the document works in points on a high-resolution writer: give it the
    // spacing in the same shrunken unit as the font size, or a 2-point
    // spacing comes out thirty points wide.
    if (letterSpacing != 0)
        f.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing * f.pointSizeF() / std::max(0.1, style.size));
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
    return {26, 3 * unit, 1.3 * unit, 1.3 * unit, 52, 52, 62};
}

namespace {

struct Cell
{
    QString text;
    Qt::Alignment alignment;
    bool bold;
};

constexpr double kCellPadX = 6;
constexpr double kCellPadY = 7;
constexpr double kLine = 0.6;

Paged::TextStyle cellStyle(const Cell &c, bool header, const QColor &headerText)
{
    Paged::TextStyle s;
    s.size = header ? 10 : 9.5;
    s.bold = header || c.bold;
    s.color = header ? headerText : QColor(Qt::black);
    s.alignment = c.alignment | Qt::AlignTop;
    return s;
}

double rowHeight(PagedDocument &doc, const QList<Cell> &cells, const QList<double> &widths, bool header,
                 const QColor &headerText)
{
    double h = 0;
    for (qsizetype i = 0; i < cells.size(); ++i) {
        const double w = std::max(1.0, widths[i] - 2 * kCellPadX);
        h = std::max(h, text(cells[i].text, cellStyle(cells[i], header, headerText))->height(doc, w));
    }
    return h + 2 * kCellPadY;
}

} // namespace

void flowItemsTable(PagedDocument &doc, const QList<SaleInvoiceItem> &items, const ItemsTableStyle &style, double x,
                    double width, const ItemsTableTitle &title)
{
    const QList<double> widths = itemsTableColumns(width);
    const Qt::Alignment left = Qt::AlignLeft;
    const Qt::Alignment centre = Qt::AlignHCenter;
    const Qt::Alignment right = Qt::AlignRight;
    const QList<Cell> header = {{QStringLiteral("#"), centre, true},     {QStringLiteral("Item"), left, true},
                                {QStringLiteral("Batch"), left, true},   {QStringLiteral("Expiry"), left, true},
                                {QStringLiteral("Qty"), centre, true},   {QStringLiteral("MRP"), right, true},
                                {QStringLiteral("Amount"), right, true}};
    QList<QList<Cell>> rows;
    rows.reserve(items.size());
    for (qsizetype i = 0; i < items.size(); ++i) {
        const SaleInvoiceItem &it = items[i];
        rows.append({{QString::number(i + 1), centre, false},
                     {it.itemName, left, true},
                     {it.batchNumber.isEmpty() ? QStringLiteral("-") : it.batchNumber, left, false},
                     {it.expiryDate.isEmpty() ? QStringLiteral("-") : it.expiryDate, left, false},
                     {it.qtyLabel(), centre, false},
                     {InvoiceText::plainAmount(it.mrp), right, false},
                     {InvoiceText::plainAmount(it.lineTotal), right, true}});
    }
    const double headerHeight = rowHeight(doc, header, widths, true, style.headerText);
    QList<double> heights;
    heights.reserve(rows.size());
    for (const auto &r : rows)
        heights.append(rowHeight(doc, r, widths, false, style.headerText));

    // The header row stays with the first line, and a title with both: a
    // title left alone at a page's foot reads as belonging to nothing.
    const double titleHeight = title.block ? title.block->height(doc, width) + title.gapBelow : 0;
    doc.ensureSpace(titleHeight + headerHeight + (heights.isEmpty() ? 0 : heights.first()));
    if (title.block) {
        flowBlock(doc, title.block, x, width);
        flowGap(doc, title.gapBelow);
    }

    qsizetype next = 0;
    bool first = true;
    while (first || next < rows.size()) {
        // The rows of this page's part: whole rows only, at least one.
        struct Placed
        {
            const QList<Cell> *cells;
            double height;
            bool header;
            qsizetype index;
        };
        QList<Placed> part;
        double used = 0;
        if (first) {
            part.append({&header, headerHeight, true, -1});
            used = headerHeight;
        }
        const double room = doc.remaining();
        while (next < rows.size() && (part.isEmpty() || used + heights[next] <= room + kEpsilon)) {
            part.append({&rows[next], heights[next], false, next});
            used += heights[next];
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
                p.fillRect(QRectF(x, y, width, pl.height), fill);
            double cx = x;
            for (qsizetype c = 0; c < pl.cells->size(); ++c) {
                const Cell &cell = pl.cells->at(c);
                const QRectF slot(cx + kCellPadX, y + kCellPadY, std::max(1.0, widths[c] - 2 * kCellPadX),
                                  pl.height - 2 * kCellPadY);
                text(cell.text, cellStyle(cell, pl.header, style.headerText))->paint(doc, slot);
                cx += widths[c];
            }
            y += pl.height;
        }
        // Inner lines, then the frame over them.
        p.setPen(linePen(style.border, kLine, {}));
        p.setBrush(Qt::NoBrush);
        y = frame.top();
        for (qsizetype i = 0; i + 1 < part.size(); ++i) {
            y += part[i].height;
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
