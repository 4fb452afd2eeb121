#pragma once

#include "invoice_layout.h"
#include "paged_text_layout.h"

#include <QFont>
#include <QString>

#include <memory>
#include <optional>

class QPaintDevice;

namespace Invoice
{

/// The block behind `text()`: the text laid out once per device (and once
/// more for a width it does not fit unbroken), the measuring pass and the
/// painting pass sharing one font and one layout.
class TextBlock final : public Block
{
public:
    TextBlock(QString text, Paged::TextStyle style, double letterSpacing, double opacity);
    ~TextBlock() override;

    double naturalWidth(const PagedDocument &doc) const override;
    double height(const PagedDocument &doc, double width) const override;
    void paint(PagedDocument &doc, const QRectF &rect) const override;

private:
    Paged::LaidText _layOut(const PagedDocument &doc, std::optional<double> width) const;
    void _prepare(const PagedDocument &doc) const;
    /// Unbroken, each line from the left edge.
    const Paged::LaidText &_naturalLaid(const PagedDocument &doc) const;
    const Paged::LaidText &_laidFor(const PagedDocument &doc, double width) const;

    QString _text;
    Paged::TextStyle _style;
    double _spacing;
    double _opacity;
    mutable bool _prepared = false;
    mutable int _dpiX = 0;
    mutable int _dpiY = 0;
    mutable QFont _font;
    mutable Paged::LaidText _natural;
    mutable double _laidWidth = -1;
    mutable Paged::LaidText _laid;
    mutable double _emptyHeight = 0;
};

} // namespace Invoice
