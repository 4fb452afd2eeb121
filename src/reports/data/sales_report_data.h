#pragma once

#include "payment_breakdown.h"
#include "sales_summary.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

struct TopMedicine {
    QString itemName;
    int qtySold = 0;
    double revenue = 0;
};

struct DailySales {
    /// As the backend sent it, year-month-day first.
    QString date;
    int bills = 0;
    double revenue = 0;
    double due = 0;
};

/// One bill of the period's invoice list.
struct SaleInvoiceRow {
    QString invoiceNo;
    QString saleDate;
    QString customerName;
    QString paymentMethod = QStringLiteral("cash");
    double grandTotal = 0;
    double paidAmount = 0;
    double dueAmount = 0;
    QString status = QStringLiteral("completed");

    /// Only the exact "cancelled"; "Cancelled" is not.
    bool isCancelled() const { return status == QLatin1String("cancelled"); }
};

/// The sales report of one period, totalled by the backend. Numbers are
/// lenient; texts must be texts, null or missing; lists must be lists of
/// objects, null or missing; entries keep the answer's order.
struct SalesReportData {
    SalesSummary summary;
    QList<PaymentBreakdown> byPayment;
    QList<DailySales> daily;
    QList<TopMedicine> topMedicines;
    QList<SaleInvoiceRow> invoices;
    /// "invoice_count" as an integer or its text, else the rows listed.
    int invoiceCount = 0;
    /// "invoices_capped" is the JSON value true, or fewer rows than `invoiceCount`.
    bool invoicesCapped = false;

    /// None for an answer of the wrong shape.
    static std::optional<SalesReportData> fromJson(const QJsonObject &answer);
};
