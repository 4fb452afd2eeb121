/*
 * Turns a batch's stored expiry text, quantity and price into the verdicts, texts and colours the
 * stock views show. An expiry text is read by expiryMoment, and the moment it gives feeds
 * isExpiring and, through daysLeft, expiryColor; the two cell texts are cut straight from the
 * stored text without reading it as a date. Nothing is kept between calls and `now` is handed in,
 * so rows judged with one `now` agree with each other.
 */
#include "stock_rules.h"
#include "formats.h"

#include "app_theme.h"

#include <cmath>

namespace StockRules
{

int lowLimit(int unitsPerPack)
{
    return 10 * unitsPerPack;
}

bool isLow(int qty, int unitsPerPack)
{
    // With 15 tabs per pack the limit is 150: 149 is low, 150 is not.
    return qty > 0 && qty < lowLimit(unitsPerPack);
}

bool isOut(int qty)
{
    return qty == 0;
}

std::optional<QDateTime> expiryMoment(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0)
        return std::nullopt;
    // Eight characters that name no real day fall through to backendDate below.
    if (t.size() == 8) {
        const QDate d = QDate::fromString(t, QStringLiteral("yyyyMMdd"));
        if (d.isValid())
            return QDateTime(d, QTime(0, 0));
    }
    // Longer than ten characters means index 10, the place between date and time, exists.
    if (t.size() > 10) {
        QString iso = t;
        if (iso.at(10) == u' ')
            iso[10] = u'T';
        const QDateTime dt = QDateTime::fromString(iso, Qt::ISODate);
        if (dt.isValid())
            return dt;
    }
    const std::optional<QDate> d = backendDate(t);
    if (!d)
        return std::nullopt;
    return QDateTime(*d, QTime(0, 0));
}

qint64 daysLeft(const QDateTime &expiry, const QDateTime &now)
{
    return now.secsTo(expiry) / (24 * 3600);
}

bool isExpiring(const StockBatch &batch, const QDateTime &now, qint64 windowSecs)
{
    const std::optional<QDateTime> e = expiryMoment(batch.expiryText());
    // The bound itself counts as expiring; an unreadable expiry does not.
    return e && *e <= now.addSecs(windowSecs);
}

bool passes(const StockBatch &batch, Filter filter, const QDateTime &now)
{
    switch (filter) {
    case Filter::all:
        return true;
    case Filter::low:
        return isLow(batch.currentQuantity(), batch.unitsPerPack());
    case Filter::out:
        return isOut(batch.currentQuantity());
    case Filter::expiring:
        return isExpiring(batch, now);
    }
    return true;
}

QString listExpiryText(const QString &text)
{
    if (text.size() < 10)
        return QStringLiteral("—");
    const QString head = text.left(10);
    const QStringList parts = head.split(u'-');
    if (parts.size() != 3)
        return head;
    return parts.at(2) + u'/' + parts.at(1) + u'/' + parts.at(0);
}

QString batchLineExpiry(const QString &text)
{
    if (text.isEmpty() || text == QLatin1String("null"))
        return QStringLiteral("—");
    return text.size() < 10 ? text : text.left(10);
}

QString batchOrDash(const StockBatch &batch)
{
    return batch.batchNumber().value_or(QStringLiteral("—"));
}

QString money(double amount)
{
    return fmtMoneyPaise(amount);
}

QColor expiryColor(const std::optional<QDateTime> &expiry, const QDateTime &now, const QColor &normal)
{
    if (!expiry)
        return normal;
    const qint64 days = daysLeft(*expiry, now);
    if (days < 0)
        return AppTheme::current().stockExpired;
    if (days <= 90)
        return AppTheme::current().stockNearExpiry;
    return normal;
}

QColor quantityColor(int qty, int unitsPerPack)
{
    if (qty == 0)
        return AppTheme::current().stockOut;
    // The same bounds as isLow, so the amber cells are the ones the low filter keeps.
    if (qty > 0 && qty < lowLimit(unitsPerPack))
        return AppTheme::current().stockLow;
    return AppTheme::current().stockInHand;
}

} // namespace StockRules
