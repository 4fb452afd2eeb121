#include "invoice_text_block.h"

#include "invoice_fonts.h"
#include "paged_text_layout.h"

#include <QFontMetricsF>
#include <QPaintDevice>

#include <algorithm>
#include <cmath>

namespace Invoice
{

namespace
{
/// What the text layout allows a line over its width before it breaks it.
constexpr double kFitTolerance = 0.01;
} // namespace

TextBlock::TextBlock(QString text, Paged::TextStyle style, double letterSpacing, double opacity)
    : _text(std::move(text))
    , _style(std::move(style))
    , _spacing(letterSpacing)
    , _opacity(opacity)
{
}

TextBlock::~TextBlock() = default;

double TextBlock::naturalWidth(const PagedDocument &doc) const
{
    if (_text.isEmpty())
        return 0;
    _prepare(doc);
    return std::ceil(_naturalLaid(doc).width + 0.5);
}

double TextBlock::height(const PagedDocument &doc, double width) const
{
    _prepare(doc);
    if (_text.isEmpty())
        return _emptyHeight;
    return _laidFor(doc, width).height;
}

void TextBlock::paint(PagedDocument &doc, const QRectF &rect) const
{
    if (_text.isEmpty())
        return;
    _prepare(doc);
    const Paged::LaidText &laid = _laidFor(doc, rect.width());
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
    if (&laid == &_natural) {
        // Laid out from the left edge once for every width it fits: each
        // line is placed by the alignment here.
        for (int i = 0; i < laid.layout->lineCount(); ++i) {
            const QTextLine line = laid.layout->lineAt(i);
            double dx = 0;
            if (_style.alignment & Qt::AlignRight)
                dx = rect.width() - line.naturalTextWidth();
            else if (_style.alignment & Qt::AlignHCenter)
                dx = (rect.width() - line.naturalTextWidth()) / 2;
            line.draw(&p, QPointF(rect.left() + dx, top));
        }
    } else {
        laid.layout->draw(&p, QPointF(rect.left(), top));
    }
    p.restore();
}

Paged::LaidText TextBlock::_layOut(const PagedDocument &doc, std::optional<double> width) const
{
    return Paged::layOutText(_text, _font, &doc.device(), _style, width, _natural.layout.get());
}

// What is measured for a device holds for every later call on it, and on
// another device of the same resolution in the same font (a measuring pass
// on a scratch writer, then the writer painted on): both passes share one
// font and one layout.
void TextBlock::_prepare(const PagedDocument &doc) const
{
    const QPaintDevice *device = &doc.device();
    const int dpiX = device->logicalDpiX();
    const int dpiY = device->logicalDpiY();
    if (_prepared && dpiX == _dpiX && dpiY == _dpiY)
        return;
    const QFont font = Invoice::font(doc, _style, _spacing, _text);
    const bool same = _prepared && font == _font;
    _prepared = true;
    _dpiX = dpiX;
    _dpiY = dpiY;
    if (same)
        return;
    _font = font;
    _natural = {};
    _laidWidth = -1;
    _laid = {};
    _emptyHeight = _text.isEmpty() ? QFontMetricsF(_font, const_cast<QPaintDevice *>(device)).height() : 0;
}

const Paged::LaidText &TextBlock::_naturalLaid(const PagedDocument &doc) const
{
    if (!_natural.layout) {
        Paged::TextStyle left = _style;
        left.alignment = (_style.alignment & ~Qt::AlignHorizontal_Mask) | Qt::AlignLeft;
        _natural = Paged::layOutText(_text, _font, &doc.device(), left, std::nullopt);
    }
    return _natural;
}

const Paged::LaidText &TextBlock::_laidFor(const PagedDocument &doc, double width) const
{
    // A text that fits its width unbroken, as most do, keeps the one layout
    // it was measured with, whatever the width.
    const Paged::LaidText &natural = _naturalLaid(doc);
    if (natural.width <= std::max(1.0, width) + kFitTolerance)
        return natural;
    if (!_laid.layout || std::abs(width - _laidWidth) > 1e-6) {
        _laid = _layOut(doc, width);
        _laidWidth = width;
    }
    return _laid;
}

} // namespace Invoice
