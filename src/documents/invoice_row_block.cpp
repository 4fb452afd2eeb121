#include "invoice_row_block.h"

#include <algorithm>

namespace Invoice
{

RowBlock::RowBlock(QList<Slot> parts, Cross cross)
    : _parts(std::move(parts))
    , _cross(cross)
{
}

RowBlock::~RowBlock() = default;

double RowBlock::naturalWidth(const PagedDocument &doc) const
{
    double w = 0;
    for (const auto &s : _parts)
        w += s.kind == Slot::Kind::Fixed ? s.value : s.block->naturalWidth(doc);
    return w;
}

double RowBlock::height(const PagedDocument &doc, double width) const
{
    const QList<double> widths = _widths(doc, width);
    double h = 0;
    for (qsizetype i = 0; i < _parts.size(); ++i)
        h = std::max(h, _parts[i].block->height(doc, widths[i]));
    return h;
}

double RowBlock::space(const PagedDocument &doc, double width) const
{
    // The row is as tall as its tallest part; tightened, another part may
    // become the tallest. A part lower by d than the row holds it up only
    // once its own space has given up d more than the row's: the row gives
    // up at least the least, over its parts, of space + d / (1 - least spacing).
    const QList<double> widths = _widths(doc, width);
    QList<double> heights(_parts.size(), 0.0);
    double tallest = 0;
    for (qsizetype i = 0; i < _parts.size(); ++i) {
        heights[i] = _parts[i].block->height(doc, widths[i]);
        tallest = std::max(tallest, heights[i]);
    }
    double least = tallest;
    for (qsizetype i = 0; i < _parts.size(); ++i)
        least = std::min(least, _parts[i].block->space(doc, widths[i]) + (tallest - heights[i]) / (1 - kLeastSpacing));
    return std::max(0.0, least);
}

void RowBlock::paint(PagedDocument &doc, const QRectF &rect) const
{
    const QList<double> widths = _widths(doc, rect.width());
    double x = rect.left();
    for (qsizetype i = 0; i < _parts.size(); ++i) {
        const double w = widths[i];
        const double h = _cross == Cross::Stretch ? rect.height() : _parts[i].block->height(doc, w);
        double y = rect.top();
        if (_cross == Cross::Center)
            y += (rect.height() - h) / 2;
        else if (_cross == Cross::Bottom)
            y = rect.bottom() - h;
        _parts[i].block->paint(doc, QRectF(x, y, w, h));
        x += w;
    }
}

QList<double> RowBlock::_widths(const PagedDocument &doc, double width) const
{
    QList<double> widths(_parts.size(), 0.0);
    double used = 0;
    double shares = 0;
    for (qsizetype i = 0; i < _parts.size(); ++i) {
        if (_parts[i].kind == Slot::Kind::Fixed) {
            widths[i] = _parts[i].value;
            used += widths[i];
        } else if (_parts[i].kind == Slot::Kind::Flex) {
            shares += std::max(0.0, _parts[i].value);
        }
    }
    for (qsizetype i = 0; i < _parts.size(); ++i) {
        if (_parts[i].kind == Slot::Kind::Natural) {
            widths[i] = std::min(_parts[i].block->naturalWidth(doc), std::max(0.0, width - used));
            used += widths[i];
        }
    }
    const double rest = std::max(0.0, width - used);
    for (qsizetype i = 0; i < _parts.size(); ++i) {
        if (_parts[i].kind == Slot::Kind::Flex && shares > 0)
            widths[i] = rest * std::max(0.0, _parts[i].value) / shares;
    }
    return widths;
}

} // namespace Invoice
