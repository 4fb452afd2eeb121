#pragma once

#include <QByteArray>
#include <QList>
#include <QRectF>

#include <optional>

class QPainter;

/// A QR symbol at error-correction level L whose version the encoder picks
/// for the data. The modules are kept as rectangles in a unit square, so the
/// symbol draws as vector shapes at any size (crisp in PDFs and on paper).
class QrSymbol final
{
public:
    /// Encodes the bytes as they are (byte mode, no character-set header);
    /// none when the data does not fit into the largest symbol.
    static std::optional<QrSymbol> encode(const QByteArray &data);

    /// The symbol's side in modules (21 for version 1, 25 for version 2 …).
    int modules() const { return _modules; }

    /// Black modules into `square` on no background (what lies below shows
    /// through the light modules).
    void paint(QPainter &painter, const QRectF &square) const;

private:
    QrSymbol() = default;

    int _modules = 0;
    QList<QRectF> _dark; // in a unit square
};
