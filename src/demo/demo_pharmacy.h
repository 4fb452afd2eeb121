#pragma once

#include "demo_stock_index.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

/// How much data the demo pharmacy starts with.
enum class DemoSize { Standard, Large };

/// Everything the demo's stand-in server holds, as the server's own records:
/// each a JSON object under the keys the answers carry. Changes made during a
/// run live here until the application ends.
struct DemoPharmacy
{
    QDate today;
    /// The clock's time when the pharmacy was made: none of today's bills is later.
    QTime clockTime = QTime(23, 59, 59);

    int pharmacyId = 101;
    QString mobile;
    QString password;
    QString token;
    QJsonObject profile;
    QString bio1;
    QString bio2;
    int templateId = 1;
    /// Uploaded logos by the path the upload answered with.
    QHash<QString, QByteArray> logos;

    /// Batches: "stock_id", "purchase_id", "item_name", "batch_number", "expiry_date", "current_quantity",
    /// "units_per_pack", "sales_price", "purchase_rate", "gst_percent", "manufacturer", "category", "pack_size"
    /// and "barcode", as the stock list sends them.
    QList<QJsonObject> stock;
    /// The generic name of a batch by its stock id, searched but not sent.
    QHash<int, QString> genericNames;
    /// Every change of a batch's quantity that is not a purchase, a sale or a return: counts,
    /// adjustments, edits and merges, with "stock_id", "change" (tabs, signed), "reason", "note" and
    /// "moved_at". A batch holds what its purchase lines brought, less its sold and returned tabs,
    /// plus these.
    QList<QJsonObject> stockMoves;
    DemoStockIndex stockIndex;
    /// Purchase lines with the bill's "invoice_no", "merchant_name", "purchase_date" and "distributor_id".
    QList<QJsonObject> purchaseLines;
    QList<QJsonObject> distributors;
    QList<QJsonObject> payments;
    QList<QJsonObject> returns;

    /// Sale bills, oldest first; their lines by "invoice_id".
    QList<QJsonObject> invoices;
    QHash<int, QList<QJsonObject>> invoiceItems;
    int invoiceSequence = 0;

    QList<QJsonObject> doctors;
    QList<QJsonObject> timeSlots;
    /// "booking_id", "booking_code", "booking_date", "booking_time", "status", "payment_status",
    /// "consultation_fee", "paid_amount", "booking_notes", "patient_id", "doctor_id", "slot_id", "booking_source".
    QList<QJsonObject> bookings;
    QList<QJsonObject> patients;

    int nextStockId = 1;
    int nextPurchaseId = 1;
    int nextDistributorId = 1;
    int nextPaymentId = 1;
    int nextReturnId = 1;
    int nextInvoiceId = 1;
    int nextDoctorId = 1;
    int nextSlotId = 1;
    int nextBookingId = 1;
    int nextPatientId = 1;

    /// The pharmacy as it stands at the start of every run: built from a fixed
    /// seed, its dates counted from `today`. It is `account`, then
    /// `buildClinic`, then `buildShop`.
    static DemoPharmacy build(const QDate &today, DemoSize size, const QTime &clockTime = QTime(23, 59, 59));
    /// The login's part: the account, profile, texts and invoice design, made
    /// at once, so the login is answered while the rest is built.
    static DemoPharmacy account(const QDate &today, const QTime &clockTime = QTime(23, 59, 59));
    /// The clinic's records (patients, doctors, slots, bookings), what the
    /// home's figures count: built first.
    static void buildClinic(DemoPharmacy &p, DemoSize size);
    /// The shop's records (stock, purchases, distributors, returns, sales),
    /// onto a pharmacy whose clinic is built (a sale names a patient).
    static void buildShop(DemoPharmacy &p, DemoSize size);
    /// Takes the clinic's records of `built`, or the shop's, leaving every
    /// other record as it stands. Every record belongs to the account, the
    /// clinic or the shop.
    void takeClinic(DemoPharmacy &&built);
    void takeShop(DemoPharmacy &&built);

    /// The demo's login, filled in on the login screen before the pharmacy is built.
    static QString loginMobile() { return QStringLiteral("9876500000"); }
    static QString loginPassword() { return QStringLiteral("demo1234"); }

    /// The record of `list` whose `key` holds `id`, or null.
    static QJsonObject *find(QList<QJsonObject> &list, const QString &key, int id);

    /// A bill number as the counter prints it.
    static QString invoiceNumber(int sequence);
};
