/*
 * Turns the text of the customer field into suggestions, and later into the customer of the sale.
 * dropOptions() merges directory patients and earlier customers into one list, and exactMatch()
 * searches such a list for the entry the text names outright. The functions keep no state, so the
 * result depends on the arguments alone.
 */
#include "customer_options.h"

#include <QSet>

namespace CustomerOptions {

namespace {
constexpr int kMaxSuggestions = 8;

// Accepts ASCII digits only, so a number typed with a plus sign or spaces, such as "+0171", is
// treated as a name. Empty text is not a number.
bool allDigits(const QString &s)
{
    if (s.isEmpty())
        return false;
    for (const QChar c : s) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}
} // namespace

QList<CustomerOption> dropOptions(const QString &text, const QList<PatientModel> &patients,
                                  const QList<SaleCustomer> &customers)
{
    const QString t = text.trimmed().toLower();
    QList<CustomerOption> out;
    out.append({QStringLiteral("Walk-in"), QString(), QStringLiteral("Anonymous counter sale"), std::nullopt, false});
    QSet<QString> seen{QStringLiteral("walk-in")};

    for (const PatientModel &p : patients) {
        // The limit counts the Walk-in entry, which leaves seven places for patients and customers
        // together. The add-new option is appended later without this check, so the list can reach
        // nine.
        if (out.size() >= kMaxSuggestions)
            break;
        const QString name = p.patientName().trimmed();
        if (name.isEmpty())
            continue;
        const QString mobile = p.mobileNumber().trimmed();
        // Name and phone together identify a person: " Asha " with 0171 gives "asha|0171", while
        // another Asha with a different phone stays a separate entry.
        const QString key = name.toLower() + QLatin1Char('|') + mobile;
        if (seen.contains(key))
            continue;
        seen.insert(key);
        const QString subtitle = mobile.isEmpty() ? QStringLiteral("Patient — tap to select")
                                                  : mobile + QStringLiteral(" • Patient — tap to select");
        out.append({p.patientName(), p.mobileNumber(), subtitle, p.patientId(), false});
    }

    for (const SaleCustomer &c : customers) {
        if (out.size() >= kMaxSuggestions)
            break;
        const QString name = c.name.trimmed();
        if (name.isEmpty())
            continue;
        // Empty text lets every named customer through. The patients above get no such test, as
        // they arrive already matched.
        if (!t.isEmpty() && !c.name.toLower().contains(t) && !c.phone.contains(t))
            continue;
        const QString key = name.toLower() + QLatin1Char('|') + c.phone.trimmed();
        // Patients were entered first, so for a person in both lists the entry that carries the
        // patient id is kept.
        if (seen.contains(key))
            continue;
        seen.insert(key);
        const QString bills = QString::number(c.bills) + QStringLiteral(" bill(s)");
        out.append({c.name, c.phone, c.phone.isEmpty() ? bills : c.phone + QStringLiteral(" • ") + bills,
                    std::nullopt, false});
    }

    const QString s = text.trimmed();
    if (s.size() >= 2 && s.toLower() != QLatin1String("walk-in")) {
        if (allDigits(s))
            out.append({QString(), s, QStringLiteral("Add new patient for ") + s, std::nullopt, true});
        else
            out.append({s, QString(), QStringLiteral("Add new patient"), std::nullopt, true});
    }
    return out;
}

std::optional<CustomerOption> exactMatch(const QString &text, const QList<CustomerOption> &options)
{
    const QString t = text.trimmed().toLower();
    const QString raw = text.trimmed();
    for (const CustomerOption &o : options) {
        // The add-new option repeats the typed text as its name or phone, so without this skip it
        // would match itself.
        if (o.isNew)
            continue;
        const QString phone = o.phone.trimmed();
        // The first match wins, so of two people with the same name the one earlier in the list is
        // returned. An empty phone is never compared.
        if (o.name.trimmed().toLower() == t || (!phone.isEmpty() && phone == raw))
            return o;
    }
    return std::nullopt;
}

bool isWalkIn(const QString &customerText)
{
    const QString t = customerText.trimmed();
    return t.isEmpty() || t.compare(QLatin1String("walk-in"), Qt::CaseInsensitive) == 0;
}

QString customerName(const QString &customerText, bool newPatient, const QString &patientName)
{
    // A new patient whose name is still blank falls through to the customer text, so typing "0171"
    // alone sells under the name "0171".
    if (newPatient && !patientName.trimmed().isEmpty())
        return patientName.trimmed();
    const QString t = customerText.trimmed();
    return t.isEmpty() ? QStringLiteral("Walk-in") : t;
}

} // namespace CustomerOptions
