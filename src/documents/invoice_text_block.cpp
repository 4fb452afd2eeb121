#include "invoice_text_block.h"

#include "invoice_fonts.h"
#include "paged_text_layout.h"

#include <QFontMetricsF>
#include <QPaintDevice>

#include <algorithm>
#include <cmath>

namespace Invoice
{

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
    if (!_natural) {
        const Paged::LaidText laid = _layOut(doc, std::nullopt);
        _natural = std::ceil(laid.width + 0.5);
    }
    return *_natural;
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
    laid.layout->draw(&p, QPointF(rect.left(), top));
    p.restore();
}

Paged::LaidText TextBlock::_layOut(const PagedDocument &doc, std::optional<double> width) const
{
    return Paged::layOutText(_text, _font, &doc.device(), _style, width);
}

// What is measured for a device holds for every later call on it, and on
// another device of the same resolution in the same font (a measuring pass
// on a scratch writer, then the writer painted on): both passes share one
// font and one layout.
void TextBlock::_prepare(const PagedDocument &doc) const
{
    const QPaintDevice *device = &doc.device();
    if (device == _device)
        return;
    const QFont font = Invoice::font(doc, _style, _spacing, _text);
    const bool same = _device && device->logicalDpiX() == _dpiX && device->logicalDpiY() == _dpiY && font == _font;
    _device = device;
    _dpiX = device->logicalDpiX();
    _dpiY = device->logicalDpiY();
    if (same)
        return;
    _font = font;
    _natural.reset();
    _laidWidth = -1;
    _laid = {};
    _emptyHeight = _text.isEmpty() ? QFontMetricsF(_font, const_cast<QPaintDevice *>(device)).height() : 0;
}

const Paged::LaidText &TextBlock::_laidFor(const PagedDocument &doc, double width) const
{
    if (!_laid.layout || std::abs(width - _laidWidth) > 1e-6) {
        _laid = _layOut(doc, width);
        _laidWidth = width;
    }
    return _laid;
}

} // namespace Invoice
