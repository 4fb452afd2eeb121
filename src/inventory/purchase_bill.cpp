/*
 * Wraps one bill's JSON object and converts a member anew on each getter call, keeping no parsed
 * copy. The counts are checked once in fromJson, before a bill exists, and the text members are
 * not checked there. The getters also feed mark, so a stored bill and loose values given to markOf
 * yield comparable keys.
 */
#include "purchase_bill.h"

#include "json_read.h"

#include <QStringList>

std::optional<PurchaseBill> PurchaseBill::fromJson(const QJsonObject &json)
{
    Json::Checked c;
    c.count(json.value(QStringLiteral("items")));
    c.count(json.value(QStringLiteral("strips")));
    return c.ok() ? std::optional<PurchaseBill>(PurchaseBill(json)) : std::nullopt;
}

QString PurchaseBill::invoiceNo() const
{
    return Json::textForm(_json.value(QStringLiteral("invoice_no")));
}

QString PurchaseBill::merchantName() const
{
    return Json::textForm(_json.value(QStringLiteral("merchant_name")));
}

QString PurchaseBill::purchaseDate() const
{
    return Json::toText(_json.value(QStringLiteral("purchase_date"))).left(10);
}

int PurchaseBill::items() const
{
    return Json::toInt(_json.value(QStringLiteral("items")));
}

int PurchaseBill::strips() const
{
    return Json::toInt(_json.value(QStringLiteral("strips")));
}

// " City Traders ", "A7", "2025-03-31 00:00:00" and 3 join as "city traders", "A7", "2025-03-31"
// and "3"; the invoice number keeps its case.
QString PurchaseBill::markOf(
    const QString &merchantName, const QString &invoiceNo, const QString &purchaseDate, int items)
{
    if (invoiceNo.trimmed().isEmpty())
        return QString();
    // A unit separator: no typed value holds one.
    return QStringList { merchantName.trimmed().toCaseFolded(), invoiceNo.trimmed(), purchaseDate.left(10),
        QString::number(items) }
        .join(QChar(0x1F));
}

QString PurchaseBill::mark() const
{
    return markOf(merchantName(), invoiceNo(), purchaseDate(), items());
}
