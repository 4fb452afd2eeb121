/*
 * Prepares a table's texts for a spreadsheet or for paper. The CSV side leaves amounts plain and
 * puts the unit in a heading or a row's first cell. The printed side parses money cells back to
 * whole paise and formats them, avoiding floating point.
 */
#include "export_table.h"

#include "formats.h"

namespace
{

const QString kUnit = QStringLiteral(" (\u20B9)");

/// "1572.50" -> 157250; anything but a plain amount gives none.
std::optional<qint64> plainAmount(const QString &cell)
{
    QString rest = cell.startsWith(QLatin1Char('-')) ? cell.mid(1) : cell;
    const qsizetype point = rest.indexOf(QLatin1Char('.'));
    if (rest.isEmpty() || point != rest.size() - 3)
        return std::nullopt;
    rest.remove(point, 1);
    for (const QChar c : std::as_const(rest)) {
        // isDigit also accepts digits of other scripts, so the code limit keeps this to ASCII.
        if (!(c.isDigit() && c.unicode() < 128))
            return std::nullopt;
    }
    bool ok = false;
    const qint64 paise = rest.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    // The sign comes from the cell, since "-0.50" was parsed as 50 without it.
    return cell.startsWith(QLatin1Char('-')) ? -paise : paise;
}

} // namespace

bool ExportTable::isMoney(int row, int column) const
{
    // A money column covers the footer too; a money row spares its label in column 0 and never
    // matches row -1.
    return moneyColumns.contains(column) || (row >= 0 && column > 0 && moneyRows.contains(row));
}

QStringList ExportTable::csvHeaders() const
{
    QStringList out = headers;
    for (int c = 0; c < out.size(); ++c) {
        if (moneyColumns.contains(c))
            out[c] += kUnit;
    }
    return out;
}

QStringList ExportTable::csvRow(int row) const
{
    QStringList out = row < 0 ? footer.value_or(QStringList()) : rows.value(row);
    // An unknown row comes back as an empty list, which has no first cell to extend.
    if (row >= 0 && moneyRows.contains(row) && !out.isEmpty())
        out[0] += kUnit;
    return out;
}

QStringList ExportTable::printedRow(int row) const
{
    QStringList out = row < 0 ? footer.value_or(QStringList()) : rows.value(row);
    for (int c = 0; c < out.size(); ++c) {
        if (!isMoney(row, c))
            continue;
        // Text that does not parse, such as "Cancelled", is left alone.
        if (const std::optional<qint64> paise = plainAmount(out[c]))
            out[c] = fmtPaise(*paise);
    }
    return out;
}

QString ExportTable::fileSlug() const
{
    const QString lower = title.toLower();
    QString slug;
    slug.reserve(lower.size());
    bool inRun = false;
    for (const QChar c : lower) {
        const bool keep
            = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
        if (keep) {
            slug.append(c);
            inRun = false;
        } else if (!inRun) {
            // Only the first character of a run adds the underscore: "Q1 / Q2" gives "q1_q2".
            slug.append(QLatin1Char('_'));
            inRun = true;
        }
    }
    return slug;
}
