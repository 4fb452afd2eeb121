#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

/// One saved bill header as the backend's bill detail, list and export send it.
/// Immutable once read; the invoice documents and the bill history read its
/// fields directly.
struct SaleInvoice {
    int invoiceId = 0;
    QString invoiceNo;
    /// Kept exactly as sent: a date, or a date and a time.
    QString saleDate;
    QString customerName = QStringLiteral("Walk-in");
    QString customerPhone;
    /// None when the key is missing or null; a present but unreadable value is 0.
    std::optional<int> patientId;
    double subtotal = 0;
    double discount = 0;
    double gstAmount = 0;
    double grandTotal = 0;
    double paidAmount = 0;
    double dueAmount = 0;
    /// "cash", "upi", "card" or "credit".
    QString paymentMethod = QStringLiteral("cash");
    /// "completed" or "cancelled".
    QString status = QStringLiteral("completed");
    /// In list and export answers, the number of lines of the bill ("items").
    int itemCount = 0;

    bool isCancelled() const { return status == QLatin1String("cancelled"); }

    /// What tells a bill in the history from the others, for a sale whose
    /// save got no clear answer: the number the backend named as the next one,
    /// the customer as sent, the payment, the number of lines and the total
    /// in paise. Empty where it cannot tell: no number known, or a walk-in
    /// customer, whose bill another counter may ring up alike.
    static QString markOf(const QString &invoiceNo, const QString &customerName, const QString &phone,
        const QString &paymentMethod, double paid, int lines, double total);
    QString mark() const;

    /// Numbers are read leniently; a text key holding another JSON kind
    /// (a number as the customer name) throws Sales::SaleReadError.
    static SaleInvoice fromJson(const QJsonObject &o);
};
