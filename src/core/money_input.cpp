/*
 * Turns typed money into a number or into the words that refuse it, and turns a number back into
 * field text. `read` strips the blanks and rupee sign, matches the rest against one pattern, then
 * refuses in a fixed order: shape, sign, decimals, size. `mayBecomeAmount` is the looser test for
 * half-typed text, so passing it does not mean `read` will accept the text.
 */
#include "money_input.h"

#include "formats.h"
#include "json_read.h"

#include <QRegularExpression>

#include <cmath>

namespace MoneyInput
{

namespace
{

constexpr QChar kRupee(0x20B9);

// Drops one sign only: " ₹ 500" gives "500", while "₹₹5" keeps a sign and fails the pattern.
QString withoutRupee(const QString &text)
{
    QString t = text.trimmed();
    if (t.startsWith(kRupee))
        t = t.mid(1).trimmed();
    return t;
}

QString article(const QString &what)
{
    static const QString vowels = QStringLiteral("aeiouAEIOU");
    return !what.isEmpty() && vowels.contains(what.at(0)) ? QStringLiteral("an") : QStringLiteral("a");
}

} // namespace

Reading read(const QString &text, const QString &what)
{
    Reading r;
    const QString t = withoutRupee(text);
    // A lone "₹" is not empty: it goes on and is refused as no number.
    if (t.isEmpty() && !text.trimmed().startsWith(kRupee)) {
        r.empty = true;
        return r;
    }
    // Commas only between digit groups, the last of three digits (Western
    // 1,000,000 or Indian 10,00,000), so "1,00" or "1,,000" stay unread.
    static const QRegularExpression shape(
        QStringLiteral("^(-?)(\\d*|\\d{1,3}(?:,\\d{3})+|\\d{1,2}(?:,\\d{2})*,\\d{3})(?:\\.(\\d*))?$"));
    const QRegularExpressionMatch m = shape.match(t);
    const QString whole = m.captured(2);
    const QString fraction = m.captured(3);
    // The pattern also matches "", "-" and ".", which hold no digit.
    if (!m.hasMatch() || (whole.isEmpty() && fraction.isEmpty())) {
        r.problem = QStringLiteral("Enter the %1 as a number, such as 500 or 1,000").arg(what);
        return r;
    }
    if (!m.captured(1).isEmpty()) {
        r.problem = QStringLiteral("Enter %1 %2 of 0 or more").arg(article(what), what);
        return r;
    }
    if (fraction.size() > 2) {
        r.problem = QStringLiteral("Enter the %1 with at most 2 decimals").arg(what);
        return r;
    }
    QString plain = whole;
    plain.remove(QLatin1Char(','));
    // Zeros fill a missing side: ".5" is parsed as "0.5", "1,50,000." as "150000.0".
    const double value = (plain.isEmpty() ? QStringLiteral("0") : plain)
                             .append(QLatin1Char('.'))
                             .append(fraction.isEmpty() ? QStringLiteral("0") : fraction)
                             .toDouble();
    // The pattern sets no limit on plain digits; exactly 1e12 still passes.
    if (!std::isfinite(value) || value > Json::kAmountLimit) {
        r.problem = QStringLiteral("The %1 is too large").arg(what);
        return r;
    }
    r.value = value;
    return r;
}

bool mayBecomeAmount(const QString &text)
{
    static const QRegularExpression typing(QStringLiteral("^\\s*(?:\u20B9\\s*)?-?[\\d,]*(?:\\.\\d{0,2})?\\s*$"));
    return typing.match(text).hasMatch();
}

QString fieldText(double amount)
{
    if (!std::isfinite(amount))
        return QString();
    return amountDigits(toPaise(amount));
}

} // namespace MoneyInput
