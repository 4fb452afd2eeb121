#pragma once

#include "sale_customer.h"

#include "patient_model.h"

#include <QList>
#include <QString>

#include <optional>

/// One suggestion of the customer drop-down. Its display text is `name`.
struct CustomerOption
{
    QString name;
    QString phone;
    QString subtitle;
    /// Set only for a directory patient.
    std::optional<int> patientId;
    /// The "add new patient" option.
    bool isNew = false;

    bool isWalkIn() const { return !isNew && name.toLower() == QLatin1String("walk-in"); }
};

namespace CustomerOptions {

/// Walk-in first, then the directory's matches as the backend chose them,
/// then earlier customers whose name or phone contains the text, at most 8
/// in all; one person who is both shows once, as the patient. A text of two
/// characters or more (not "walk-in") adds the add-new option after them:
///   "0171" -> "Add new patient for 0171" (a number goes to Mobile),
///   "Test Patient" -> "Add new patient" (a name goes to Patient Name).
QList<CustomerOption> dropOptions(const QString &text, const QList<PatientModel> &patients,
                                  const QList<SaleCustomer> &customers);

/// The option Enter in the customer field picks: the first ordinary option
/// whose name equals the text (trimmed, any case) or whose phone is the text.
std::optional<CustomerOption> exactMatch(const QString &text, const QList<CustomerOption> &options);

/// Empty or "walk-in" in any letter case.
bool isWalkIn(const QString &customerText);

/// The name the sale carries: a new patient's typed name, else the customer,
/// else "Walk-in".
QString customerName(const QString &customerText, bool newPatient, const QString &patientName);

} // namespace CustomerOptions
