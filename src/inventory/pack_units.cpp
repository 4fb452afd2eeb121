/*
 * Works out how many tabs a strip holds, from a stored number or a printed text, and writes a
 * stock count as strips and loose tabs. Both readers go through one range check that falls back to
 * 1. The formatters print a plain count for 1 or less, and that early return also keeps `split`
 * from dividing by zero.
 */
#include "pack_units.h"

#include "json_read.h"

#include <QRegularExpression>

namespace
{

int inPackRange(std::optional<int> v)
{
    return v && *v >= 1 && *v <= kMaxUnitsPerPack ? *v : 1;
}

struct StripsAndRest {
    int strips;
    int rest;
};

// Negative stock never comes from this application, but a backend could
// send one; splitting the magnitude keeps "-25 (-2s+5)" out of the views.
StripsAndRest split(int tabs, int unitsPerPack)
{
    // Widened to 64 bits before negating, since the lowest int has no positive counterpart in an
    // int.
    const qint64 magnitude = tabs < 0 ? -static_cast<qint64>(tabs) : tabs;
    const qint64 strips = magnitude / unitsPerPack;
    const qint64 rest = magnitude - strips * unitsPerPack;
    return { static_cast<int>(tabs < 0 ? -strips : strips), static_cast<int>(rest) };
}

} // namespace

int unitsPerPackFrom(const QJsonValue &value)
{
    return inPackRange(Json::toOptInt(value));
}

int parseUnitsFromPack(const QString &pack)
{
    static const QRegularExpression digits(QStringLiteral("[0-9]+"));
    QString last;
    for (auto it = digits.globalMatch(pack); it.hasNext();)
        last = it.next().captured(0);
    if (last.isEmpty())
        return 1;
    bool ok = false;
    const int n = last.toInt(&ok);
    // A run of digits too long for an int clears `ok` and gives 1, like a number out of range.
    return ok ? inPackRange(n) : 1;
}

bool isLiquidPack(const QString &pack)
{
    // The words match anywhere, as "drop" does inside "drops"; only "gm" has to end at a word
    // boundary.
    static const QRegularExpression liquid(QStringLiteral("ml|ltr|litre|syrup|bottle|drop|inj|vial|gm\\b|gram"),
        QRegularExpression::CaseInsensitiveOption);
    return liquid.match(pack).hasMatch();
}

QString formatStockShort(int tabs, int unitsPerPack)
{
    if (unitsPerPack <= 1)
        return QString::number(tabs);
    const auto [strips, rest] = split(tabs, unitsPerPack);
    if (rest > 0)
        return QStringLiteral("%1 (%2s+%3)").arg(tabs).arg(strips).arg(rest);
    return QStringLiteral("%1 (%2 strips)").arg(tabs).arg(strips);
}

QString formatStockLong(int tabs, int unitsPerPack)
{
    if (unitsPerPack <= 1)
        return QStringLiteral("%1 pcs").arg(tabs);
    const auto [strips, rest] = split(tabs, unitsPerPack);
    if (rest > 0)
        return QStringLiteral("%1 tabs (%2 strips + %3 tabs)").arg(tabs).arg(strips).arg(rest);
    return QStringLiteral("%1 tabs (%2 strips)").arg(tabs).arg(strips);
}
