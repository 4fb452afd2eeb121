#pragma once

#include <QList>
#include <QRectF>
#include <QString>

#include <optional>

class QPainter;

/// The bars of one Code 128 symbol (start, data, check and stop characters,
/// the code sets A, B and C chosen for the shortest symbol), without its quiet
/// zones: one entry per module, true for a dark one.
class Code128
{
public:
    /// Light modules kept clear on each side of the bars.
    static constexpr int quietZoneModules = 10;
    /// The narrowest module that still decodes reliably from a 300-dpi print:
    /// 1.9 printer dots, about 0.46 pt. On a sticker that holds 12 code
    /// characters past the start ("P9999-2147483647"); a 13th is refused.
    static constexpr double minModulePoints = 1.9 * 72 / 300;

    /// None for an empty text, or one with characters other than printable
    /// ASCII: a scanner that types like a keyboard cannot give back the others.
    static std::optional<Code128> encode(const QString &text);

    int modules() const { return static_cast<int>(_modules.size()); }
    bool isDark(int module) const { return _modules.at(module); }
    /// The module width when the symbol and both quiet zones fill `width`.
    double moduleWidth(double width) const { return width / (modules() + 2 * quietZoneModules); }
    /// True when the symbol fits `width` points with its quiet zones and modules no narrower than the minimum.
    bool fits(double width) const { return moduleWidth(width) >= minModulePoints; }

    /// Black bars filling `target`'s height, on white, with the quiet zones
    /// inside `target`'s width.
    void paint(QPainter &painter, const QRectF &target) const;

private:
    explicit Code128(QList<bool> modules)
        : _modules(std::move(modules))
    {
    }
    QList<bool> _modules;
};
