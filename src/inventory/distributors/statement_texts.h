#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

/// The texts of a distributor's purchase bills and ledger, read from the
/// JSON maps as the backend sent them. Numbers are JSON numbers; anything
/// else (missing, null, a text) counts 0.
namespace StatementTexts
{

/// How many bills, bill lines and ledger lines are drawn; counts and sums
/// take every entry.
inline constexpr int kShownBills = 100;
inline constexpr int kShownBillLines = 8;
inline constexpr int kShownLedgerLines = 30;

/// A JSON number, else 0.
double number(const QJsonValue &v);
/// The JSON objects of `owner[key]` in order; a missing key, null or another kind give none.
QList<QJsonObject> objects(const QJsonObject &owner, const QString &key);

/// The sum of every bill's "total".
double billsTotal(const QList<QJsonObject> &bills);
/// "Invoice #INV-7 • 2025-04-07"; "—" for a missing number or date, the
/// date cut to its first ten characters.
QString billHeader(const QJsonObject &bill);
/// A quantity in its shortest form with at least one decimal: 10 -> "10.0", 2.5 -> "2.5".
QString quantityText(double quantity);
/// "Dolo 650 x10.0"
QString billLineText(const QJsonObject &line);
/// Quantity × purchase rate.
double billLineAmount(const QJsonObject &line);

/// A ledger total under "totals" ("purchased", "paid", "returned", "due").
double ledgerTotal(const QJsonObject &ledger, const QString &key);
/// The left text of a ledger line: a purchase ("item • date"), a payment
/// ("2025-04-07 • cash note", trimmed) or a return ("item • return date").
QString ledgerLineText(const QJsonObject &line);
/// The right text: `fmtMoney` of quantity × rate for a line with "amount"
/// and a quantity or rate above 0, else of "amount" or "paid_amount"; "" when none is a number.
QString ledgerLineAmount(const QJsonObject &line);

} // namespace StatementTexts
