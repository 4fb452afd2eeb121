/*
 * Turns the maps of a bill and its lines into the short texts and figures that the bills list and
 * the bill dialog show. The functions keep no state and work only on the map they are given, so
 * both places show the same wording. The title and the subtitle share one rule about the
 * distributor, and the line amount is built on the line rate.
 */
#include "purchase_bill_texts.h"
#include "formats.h"

#include "json_read.h"

#include <cmath>

namespace PurchaseBillTexts
{

namespace
{

QString text(const QJsonObject &o, const char *key)
{
    return Json::textForm(o.value(QString::fromLatin1(key))).trimmed();
}

int whole(const QJsonObject &o, const char *key)
{
    return Json::toInt(o.value(QString::fromLatin1(key)));
}

QString counted(int n, const char *unit)
{
    return QString::number(n) + QLatin1Char(' ') + QString::fromLatin1(unit)
        + (n == 1 ? QString() : QStringLiteral("s"));
}

} // namespace

QString title(const QJsonObject &bill)
{
    const QString invoice = text(bill, "invoice_no");
    if (!invoice.isEmpty())
        return invoice;
    const QString name = text(bill, "merchant_name");
    const QString date = text(bill, "purchase_date");
    if (!name.isEmpty())
        return date.isEmpty() ? name : name + QStringLiteral(" • ") + date;
    return date.isEmpty() ? QStringLiteral("No invoice") : date;
}

QString subtitle(const QJsonObject &bill)
{
    QStringList parts;
    const QString invoice = text(bill, "invoice_no");
    const QString name = text(bill, "merchant_name");
    const QString date = text(bill, "purchase_date");
    // Without an invoice number the title already carries the distributor, so it is not repeated
    // here.
    if (!invoice.isEmpty() && !name.isEmpty())
        parts.append(name);
    // Ten characters keep the day and drop the time: "2024-06-01 10:15:00" becomes "2024-06-01".
    if (!date.isEmpty())
        parts.append(date.left(10));
    // The counts are added for every bill, so the subtitle is never empty.
    parts.append(
        counted(whole(bill, "items"), "item") + QStringLiteral(" • ") + counted(whole(bill, "strips"), "strip"));
    return parts.join(QStringLiteral(" • "));
}

QString money(double v)
{
    return fmtAmount(v);
}

double lineRate(const QJsonObject &line)
{
    const QJsonValue rate = line.value(QStringLiteral("purchase_rate"));
    // The fallback hangs on the key, not on its value: a "purchase_rate" that is there but null or
    // 0 is still used, and "rate" is read only when the key is absent.
    return Json::toDouble(rate.isUndefined() ? line.value(QStringLiteral("rate")) : rate);
}

QString lineQty(const QJsonObject &line)
{
    const int free = whole(line, "free_qty");
    const QString qty = QString::number(whole(line, "quantity"));
    return free >= 1 ? qty + QLatin1Char('+') + QString::number(free) : qty;
}

double lineAmount(const QJsonObject &line)
{
    return whole(line, "quantity") * lineRate(line);
}

} // namespace PurchaseBillTexts
