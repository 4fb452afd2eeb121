#pragma once

#include <QByteArray>
#include <QList>
#include <QRectF>

class QPainter;

/// The dark and light modules of one QR symbol, without its quiet zone.
class QrMatrix
{
public:
    QrMatrix() = default;
    QrMatrix(int size, QList<bool> modules)
        : _size(size)
        , _modules(std::move(modules))
    {
    }

    /// Modules per side; 0 for a payload that could not be encoded.
    int size() const { return _size; }
    bool isNull() const { return _size == 0; }
    bool isDark(int x, int y) const { return _modules.at(y * _size + x); }

private:
    int _size = 0;
    QList<bool> _modules;
};

/// The QR symbol of `payload` (bytes as given, error correction level L,
/// the smallest version that holds it). A null matrix when the payload is
/// empty or too long for a QR code.
QrMatrix encodeQr(const QByteArray &payload);

/// Paints the symbol as square vector modules, black on a white square that
/// fills `target` (centred, the largest square that fits), with a quiet zone
/// of `quietZone` modules on every side. Nothing is painted for a null matrix.
void paintQr(QPainter &painter, const QRectF &target, const QrMatrix &matrix, int quietZone = 4);
