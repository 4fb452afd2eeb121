#pragma once

#include "sale_math.h"
#include "sale_row.h"

#include "ordered_json.h"

#include <QList>
#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

/// What the form holds when the clerk asks to save.
struct SaleFormInput
{
    QString invoiceNo;
    QString customerText = QStringLiteral("Walk-in");
    QString mobile;
    std::optional<int> patientId;
    bool newPatient = false;
    QString patientName;
    QString paymentMethod = QStringLiteral("cash");
    QString discountText;
    QString paidText;
    /// The counter's day: a line whose batch expired before it is named in the confirmation.
    QDate today;
};

/// The sale as confirmed: the confirmation shows it and exactly it is sent,
/// whatever happens to the form meanwhile.
struct SaleSnapshot
{
    QString invoiceNo;
    QString customerName;
    /// Trimmed; sent only when not empty.
    QString phone;
    std::optional<int> patientId;
    bool newPatient = false;
    QString patientName;
    QString paymentMethod;
    double discount = 0;
    double paid = 0;
    SaleTotals totals;
    int itemCount = 0;
    QList<OrderedJson> items;
    /// The lines of expired batches, each "Name — batch, expired MM/yyyy".
    QStringList expiredLines;
};

struct SaleCheck
{
    /// The first refusal, empty when the sale may go on.
    QString error;
    std::optional<SaleSnapshot> snapshot;
};

/// The save's checks in order, then the snapshot. An empty Paid field is the
/// whole total, except on credit, where it is nothing paid.
SaleCheck checkSale(const QList<const SaleRow *> &rows, const SaleFormInput &form);

/// The same sale as sent: customer, patient, payment, amounts and items
/// alike (the announced invoice number aside).
bool sameSale(const SaleSnapshot &a, const SaleSnapshot &b);
/// The sale as sent, in one text: equal for two sales exactly when `sameSale`.
QByteArray saleKey(const SaleSnapshot &sale);

/// The confirmation's lines as label and value, in order; "Change" only when
/// more was paid than the total; "Expired" with every expired line, one a
/// line, when the sale holds any.
QList<std::pair<QString, QString>> confirmationLines(const SaleSnapshot &sale);
