#include "csv_text.h"

#include "clean_text.h"

#include "json_read.h"

#include <QRegularExpression>

namespace
{

/// The rest of a signed cell read as an amount: "₹1,200.50", "91 98765 43210", "12%".
bool isNumberText(QString rest)
{
    rest.remove(QChar(0x20B9)); // ₹
    if (rest.startsWith(QLatin1String("Rs."), Qt::CaseInsensitive))
        rest.remove(0, 3);
    rest.remove(QLatin1Char(','));
    rest.remove(QLatin1Char(' '));
    if (rest.endsWith(QLatin1Char('%')))
        rest.chop(1);
    if (rest.isEmpty())
        return false;
    for (const QChar c : std::as_const(rest)) {
        // parseDoubleText would also take exponents; a number here is digits and one point.
        if (!(c.isDigit() && c.unicode() < 128) && c != QLatin1Char('.'))
            return false;
    }
    // own number rule: a spreadsheet cell, not a typed amount
    return Json::parseDoubleText(rest).has_value();
}

/// The rest of a signed cell holds what a spreadsheet would compute or
/// follow: a call or a link ("SUM(", "cmd|", "!A0"), a cell reference ("A1",
/// "$B$2"), a lone name ("-x") or arithmetic on figures ("2+3"). Words
/// between dashes (a section's title, "--- Footfall ---") are none of these.
bool looksLikeExpression(const QString &rest)
{
    static const QRegularExpression expression(QStringLiteral(
        R"([()!|=@:&^*/"]|(?<![A-Za-z])\$?[A-Za-z]{1,3}\$?[0-9])"
        R"(|[0-9.]\s*[-+]\s*[0-9.]|^[-+]*[A-Za-z_][A-Za-z0-9_.]*$)"));
    return expression.match(rest).hasMatch();
}

} // namespace

namespace Csv
{

bool needsFormulaGuard(const QString &cell)
{
    if (cell.isEmpty())
        return false;
    const QChar first = cell.front();
    if (first == QLatin1Char('=') || first == QLatin1Char('@') || first == QLatin1Char('\t')
        || first == QLatin1Char('\r'))
        return true;
    if (first == QLatin1Char('+') || first == QLatin1Char('-')) {
        // A lone sign is the usual "no value" mark of a report, a signed
        // figure a number, and a title between dashes text: none is run.
        if (cell.size() == 1)
            return false;
        const QString rest = cell.mid(1);
        return !isNumberText(rest) && looksLikeExpression(rest);
    }
    return false;
}

QString escapeCell(const QString &raw)
{
    // A spreadsheet draws a name's override as the screen would, and a mark
    // in front of "=" would hide a formula from the guard.
    const QString cell = CleanText::marksRemoved(raw);
    const QString text = needsFormulaGuard(cell) ? QLatin1Char('\'') + cell : cell;
    const bool quote = text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"'))
        || text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
    if (!quote)
        return text;
    QString inner = text;
    inner.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

QByteArray tableText(const ExportTable &table)
{
    const auto line = [](const QStringList &cells) -> QString {
        QStringList escaped;
        escaped.reserve(cells.size());
        for (const QString &c : cells)
            escaped.append(escapeCell(c));
        return escaped.join(QLatin1Char(',')) + QLatin1Char('\n');
    };
    // The byte-order mark tells a spreadsheet on Windows the file is UTF-8;
    // without it "₹" reads as the ANSI code page's "â‚¹".
    QString text(QChar(0xFEFF));
    text += QLatin1String("# ") + table.title + QLatin1Char('\n');
    text += QLatin1String("# ") + table.subtitle + QLatin1Char('\n');
    text += line(table.csvHeaders());
    for (int r = 0; r < table.rows.size(); ++r)
        text += line(table.csvRow(r));
    if (table.footer)
        text += line(table.csvRow(-1));
    return text.toUtf8();
}

} // namespace Csv
