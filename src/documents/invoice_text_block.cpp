#include "invoice_text_block.h"

#include "invoice_fonts.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace Invoice
{

namespace
{

QString plainLines(QString text)
{
    text.remove(QLatin1Char('\r'));
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return text;
}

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
    if (!_natural) {
        const Laid laid = _layOut(doc, std::nullopt);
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

TextBlock::Laid TextBlock::_layOut(const PagedDocument &doc, std::optional<double> width) const
{
    Laid out;
    out.layout
        = std::make_unique<QTextLayout>(plainLines(_text), _font, const_cast<PagedDocument &>(doc).painter().device());
    QTextOption option(_style.alignment & Qt::AlignHorizontal_Mask);
    option.setWrapMode(_style.wrap && width ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    out.layout->setTextOption(option);
    const double factor = _style.lineSpacing > 0 ? _style.lineSpacing : 1.0;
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

// What is measured for a device holds for every later call on it: the
// measuring pass and the painting pass share one font and one layout.
void TextBlock::_prepare(const PagedDocument &doc) const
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

const TextBlock::Laid &TextBlock::_laidFor(const PagedDocument &doc, double width) const
{
    if (!_laid.layout || std::abs(width - _laidWidth) > 1e-6) {
        _laid = _layOut(doc, width);
        _laidWidth = width;
    }
    return _laid;
}

} // namespace Invoice
