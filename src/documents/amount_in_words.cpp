/*
 * Turns an amount into whole paise, splits that into rupees and paise, and spells each through the
 * same Indian grouping. The number speller cuts its input into crore, lakh, thousand and a rest
 * below a thousand, and skips groups that are zero. The small helpers rely on that: they give an
 * empty string for 0, and their range is not checked.
 */
#include "amount_in_words.h"

#include "json_read.h"

#include <QStringList>

#include <cmath>

namespace
{

const char *const kUnits[20] = { "", "One", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight", "Nine", "Ten",
    "Eleven", "Twelve", "Thirteen", "Fourteen", "Fifteen", "Sixteen", "Seventeen", "Eighteen", "Nineteen" };
const char *const kTens[10] = { "", "", "Twenty", "Thirty", "Forty", "Fifty", "Sixty", "Seventy", "Eighty", "Ninety" };

// 1 to 99, no hyphen: 42 -> "Forty Two".
QString two(unsigned k)
{
    if (k < 20)
        return QString::fromLatin1(kUnits[k]);
    QString words = QString::fromLatin1(kTens[k / 10]);
    if (k % 10 != 0)
        words += QLatin1Char(' ') + QString::fromLatin1(kUnits[k % 10]);
    return words;
}

// 1 to 999, no "and": 105 -> "One Hundred Five".
QString three(unsigned k)
{
    QStringList parts;
    if (k >= 100)
        parts << QString::fromLatin1(kUnits[k / 100]) + QStringLiteral(" Hundred");
    if (k % 100 != 0)
        parts << two(k % 100);
    return parts.join(QLatin1Char(' '));
}

} // namespace

QString numberToIndianWords(std::uint64_t n)
{
    if (n == 0)
        return QStringLiteral("Zero");
    // 1234567 gives crore 0, lakh 12, thousand 34 and rest 567. The remainders keep lakh and
    // thousand at 99 or less, the most `two` can index.
    const std::uint64_t crore = n / 10000000;
    const auto lakh = unsigned((n % 10000000) / 100000);
    const auto thousand = unsigned((n % 100000) / 1000);
    const auto rest = unsigned(n % 1000);
    QStringList parts;
    // Crores have no upper group, so their count is spelled by the same function: 1000000000 is
    // 100 crore, "One Hundred Crore". Each call divides by 10^7, so the recursion ends.
    if (crore > 0)
        parts << numberToIndianWords(crore) + QStringLiteral(" Crore");
    if (lakh > 0)
        parts << two(lakh) + QStringLiteral(" Lakh");
    if (thousand > 0)
        parts << two(thousand) + QStringLiteral(" Thousand");
    if (rest > 0)
        parts << three(rest);
    return parts.join(QLatin1Char(' '));
}

bool spellsAmount(double amount)
{
    // Negative finite amounts pass here; `amountInWords` turns them into zero rupees before its
    // unsigned cast.
    return std::isfinite(amount) && amount <= Json::kAmountLimit;
}

QString amountInWords(double amount)
{
    if (!spellsAmount(amount))
        return QString();
    if (amount <= 0)
        return QStringLiteral("Zero Rupees Only");
    // Round the whole amount once, halves away from zero, then split; up to
    // 10^12 rupees a double holds every paisa exactly.
    const auto totalPaise = std::uint64_t(std::llround(amount * 100.0));
    // 99.996 has become 10000 paise by now, so it splits into 100 rupees and 0 paise.
    const std::uint64_t rupees = totalPaise / 100;
    const auto paise = unsigned(totalPaise % 100);
    if (rupees == 0 && paise == 0)
        return QStringLiteral("Zero Rupees Only");
    if (paise == 0)
        return QStringLiteral("Rupees ") + numberToIndianWords(rupees) + QStringLiteral(" Only");
    return QStringLiteral("Rupees ") + numberToIndianWords(rupees) + QStringLiteral(" and ")
        + numberToIndianWords(paise) + QStringLiteral(" Paise Only");
}
