/*
 * Judges names and mobile numbers itself and leaves the reading and writing of money to MoneyInput
 * and fmtAmount. Each check returns the message to show, or none when the field passes. The
 * functions keep no state apart from the fixed list of specializations.
 */
#include "doctor_form_rules.h"
#include "formats.h"

#include "money_input.h"

#include "clinic_json.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace DoctorFormRules
{

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid.
const QStringList &specializations()
{
    static const QStringList list { QStringLiteral("General Physician"), QStringLiteral("Medicine Specialist"),
        QStringLiteral("Cardiologist"), QStringLiteral("Dermatologist"), QStringLiteral("Orthopedic Surgeon"),
        QStringLiteral("Pediatrician"), QStringLiteral("Gynecologist"), QStringLiteral("Neurologist"),
        QStringLiteral("ENT Specialist"), QStringLiteral("Ophthalmologist"), QStringLiteral("General Surgeon"),
        QStringLiteral("Dentist"), QStringLiteral("Psychiatrist"), QStringLiteral("Urologist"),
        QStringLiteral("Nephrologist"), QStringLiteral("Endocrinologist"), QStringLiteral("Gastroenterologist"),
        QStringLiteral("Pulmonologist"), QStringLiteral("Oncologist"), QStringLiteral("Rheumatologist"),
        QStringLiteral("Hematologist"), QStringLiteral("Physiotherapist"), QStringLiteral("Nutritionist"),
        QStringLiteral("Homeopathic Doctor"), QStringLiteral("Ayurvedic Doctor"), QStringLiteral("Unani Doctor"),
        QStringLiteral("Radiologist"), QStringLiteral("Pathologist") };
    return list;
}

QStringList suggestions(const QString &typed)
{
    // The text is not trimmed, so a typed space counts: "general p" leaves only "General
    // Physician", while " derm" finds nothing.
    const QString query = typed.toLower();
    if (query.isEmpty())
        return specializations();
    QStringList out;
    for (const QString &s : specializations()) {
        if (s.toLower().contains(query))
            out.append(s);
    }
    return out;
}

std::optional<QString> nameProblem(const QString &name)
{
    if (name.trimmed().isEmpty())
        return QStringLiteral("Name is required");
    return std::nullopt;
}

std::optional<QString> mobileProblem(const QString &mobile)
{
    const QString trimmed = mobile.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    // Only the digits 0 to 9 count, so "+91 98765 43210" has 12 and passes, while "12345" has 5
    // and is refused.
    int digits = 0;
    for (const QChar c : trimmed) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            ++digits;
    }
    if (digits < 10 || digits > 15)
        return QStringLiteral("Enter a valid mobile number");
    return std::nullopt;
}

Fee parseFee(const QString &text)
{
    const MoneyInput::Reading r = MoneyInput::read(text, QStringLiteral("fee"));
    // A refused text also carries the value 0, so a caller must look at the problem before using
    // the value.
    if (r.refused())
        return { 0, r.problem };
    return { r.value.value_or(0), std::nullopt };
}

QString feeFieldText(double fee)
{
    return MoneyInput::fieldText(fee);
}

QString feeLabel(double fee)
{
    return fmtAmount(fee);
}

} // namespace DoctorFormRules
