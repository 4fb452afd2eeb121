#pragma once

#include "purchase_math.h"

#include <QDate>
#include <QList>
#include <QString>

#include <utility>

class PurchaseRow;

/// The figures a purchase bill is confirmed with before it is sent.
struct PurchaseSummary {
    QString distributor;
    QString invoiceNo;
    QDate date;
    int medicines = 0;
    /// Rows left out because they are incomplete.
    int skipped = 0;
    /// Edit mode: lines of the stored bill that the update would remove.
    int storedLinesRemoved = 0;
    int totalQty = 0;
    BillTotals totals;
    double billDiscountPercent = 0;
    double billDiscount = 0;
    double taxable = 0;
    bool editing = false;

    /// The bill discount applies to the taxable value; GST stays on each
    /// line's own amount, as the distributor's paper shows it.
    static PurchaseSummary of(const QList<const PurchaseRow *> &rows, const QString &billDiscountText);

    double grandTotal() const { return taxable + totals.gst; }
    QString title() const;
    /// Label and value; an empty pair stands for the dividing line.
    QList<std::pair<QString, QString>> lines() const;
    /// What will not be stored, said before it happens; empty when all goes.
    QString warning() const;
    QString note() const;

    /// "₹" and whole rupees, halves away from zero, no grouping: 1019.5 -> "₹1020".
    static QString rupees(double v);
    /// 5 -> "5", 2.5 -> "2.5".
    static QString percent(double v);
    /// A bill discount text as a percent: blanks, "abc" and NaN read 0.
    static double readPercent(const QString &text);
};
