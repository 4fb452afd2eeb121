#pragma once

#include "distributor_model.h"
#include "future.h"

#include <QJsonObject>
#include <QList>
#include <QString>

/// The id and the name the backend settled on for a distributor.
struct EnsuredDistributor {
    int id = 0;
    QString name;
};

/// Distributors, their payments, bills and ledgers on "/distributors.php".
/// Arguments go out unchanged: the callers trim and check them. Every answer
/// whose "success" is not exactly true fails with its "message" or "Request failed".
class DistributorService final
{
public:
    DistributorService() = default;

    Future<QList<DistributorModel>> list() const;
    /// Finds the distributor of that name or creates it; the name comes back as the backend keeps it.
    Future<EnsuredDistributor> ensure(const QString &name) const;
    /// The new distributor's id.
    Future<int> add(const QString &name, const QString &phone, const QString &address) const;
    Future<Done> update(int distributorId, const QString &name, const QString &phone, const QString &address) const;
    Future<Done> remove(int distributorId) const;
    /// `payDate` (year-month-day) and `note` are left out when empty.
    Future<Done> pay(
        int distributorId, double amount, const QString &payDate, const QString &method, const QString &note) const;
    /// `pay` with its answer left unchecked, so that a caller can tell a
    /// refused payment from one whose answer never came (and may be booked).
    Future<QJsonObject> payAnswer(
        int distributorId, double amount, const QString &payDate, const QString &method, const QString &note) const;
    /// The distributor's purchase bills, each the JSON object as sent.
    Future<QList<QJsonObject>> purchases(int distributorId) const;
    /// The whole ledger answer.
    Future<QJsonObject> ledger(int distributorId) const;
};
