/*
 * Turns the JSON of bills and ledger lines into display texts and sums, without keeping any state.
 * Values go through `number`, `objects` and `cutDate`, which settle what a missing or wrongly
 * typed field becomes, so the functions built on them need no checks of their own for that. Ledger
 * lines carry no type field that is read here: their kind is told from the keys they contain.
 */
#include "statement_texts.h"

#include "formats.h"
#include "json_read.h"

#include <QJsonArray>

namespace StatementTexts
{

namespace
{

// Cuts by length without parsing: "2025-04-07T10:30:00" becomes "2025-04-07", and a shorter text
// is returned whole.
QString cutDate(const QJsonValue &v, const QString &missing)
{
    if (v.isUndefined() || v.isNull())
        return missing;
    const QString text = Json::textForm(v);
    return text.size() >= 10 ? text.left(10) : text;
}

} // namespace

double number(const QJsonValue &v)
{
    return v.isDouble() ? v.toDouble() : 0.0;
}

QList<QJsonObject> objects(const QJsonObject &owner, const QString &key)
{
    QList<QJsonObject> out;
    const QJsonValue v = owner.value(key);
    if (!v.isArray())
        return out;
    // Entries that are not objects are skipped, so the result can be shorter than the array.
    for (const QJsonValue &e : v.toArray())
        if (e.isObject())
            out.append(e.toObject());
    return out;
}

double billsTotal(const QList<QJsonObject> &bills)
{
    double sum = 0;
    for (const QJsonObject &b : bills)
        sum += number(b.value(QStringLiteral("total")));
    return sum;
}

QString billHeader(const QJsonObject &bill)
{
    const QJsonValue no = bill.value(QStringLiteral("invoice_no"));
    const QString number = no.isUndefined() || no.isNull() ? QStringLiteral("\u2014") : Json::textForm(no);
    return QStringLiteral("Invoice #") + number + QStringLiteral(" \u2022 ")
        + cutDate(bill.value(QStringLiteral("purchase_date")), QStringLiteral("\u2014"));
}

QString quantityText(double quantity)
{
    // The 'f' format avoids exponents, so 100000 gives "100000" and then "100000.0".
    QString text = QString::number(quantity, 'f', QLocale::FloatingPointShortest);
    if (!text.contains(u'.'))
        text += QStringLiteral(".0");
    return text;
}

QString billLineText(const QJsonObject &line)
{
    return Json::textForm(line.value(QStringLiteral("item_name"))) + QStringLiteral(" x")
        + quantityText(number(line.value(QStringLiteral("quantity"))));
}

double billLineAmount(const QJsonObject &line)
{
    return number(line.value(QStringLiteral("quantity"))) * number(line.value(QStringLiteral("purchase_rate")));
}

double ledgerTotal(const QJsonObject &ledger, const QString &key)
{
    // If "totals" is missing or not an object, it reads as an empty one and the result is 0.
    return number(ledger.value(QStringLiteral("totals")).toObject().value(key));
}

// The order of the tests matters: a return also has "item_name", so a purchase is recognised by
// the absence of "return_date" too. What is neither a purchase nor a payment is written as a
// return.
QString ledgerLineText(const QJsonObject &line)
{
    const auto text = [&line](const char *key) { return Json::textForm(line.value(QLatin1String(key))); };
    if (line.contains(QStringLiteral("item_name")) && !line.contains(QStringLiteral("return_date")))
        return text("item_name") + QStringLiteral(" \u2022 ")
            + cutDate(line.value(QStringLiteral("purchase_date")), QString());
    if (line.contains(QStringLiteral("pay_date")))
        return QString(text("pay_date") + QStringLiteral(" \u2022 ") + text("method") + u' ' + text("note")).trimmed();
    return text("item_name") + QStringLiteral(" \u2022 ") + text("return_date");
}

QString ledgerLineAmount(const QJsonObject &line)
{
    // Quantity 10 at rate 2.5 shows 25 even if "amount" says 30. One factor above 0 is enough, so
    // 10 at rate 0 shows 0; with both at 0 the stored amount is used. Payments skip this step.
    if (line.contains(QStringLiteral("amount")) && !line.contains(QStringLiteral("pay_date"))) {
        const double q = number(line.value(QStringLiteral("quantity")));
        const double r = number(line.value(QStringLiteral("purchase_rate")));
        if (q > 0 || r > 0)
            return fmtMoney(q * r);
    }
    // "amount" wins over "paid_amount", but one that is not a number is passed over for the next.
    for (const char *key : { "amount", "paid_amount" }) {
        const QJsonValue v = line.value(QLatin1String(key));
        if (v.isDouble())
            return fmtMoney(v.toDouble());
    }
    return QString();
}

} // namespace StatementTexts
