/*
 * Checks the plain functions behind the patient screens, without windows or a backend: the rules
 * for typed mobile numbers and ages, the step from form input to details, and the texts and
 * colours used for display. Most tests take their inputs and expected results from a table in the
 * matching _data slot, call one or two functions and compare. Nothing is shared between tests, so
 * a new case is usually just one more row.
 */
#include "patients/patient_display.h"
#include "patients/patient_form_rules.h"

#include <QTest>

// Qt Test stores column values as variants, so a type has to be known to the meta-type system
// before addColumn() can use it.
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<int>)

namespace
{

// The result is dereferenced unchecked, so the object must hold what fromJson() needs to accept a
// patient.
PatientModel patient(const QJsonObject &o)
{
    return *PatientModel::fromJson(o);
}

} // namespace

class TestPatientsRules : public QObject
{
    Q_OBJECT

private slots:
    // An empty optional means that the number is accepted. The rule counts digits, not characters,
    // and takes ten to fifteen: nine and sixteen are refused. "+91 98765 43210" has twelve digits,
    // while "98765abc43" has ten characters but only seven digits. A blank text gets its own
    // message.
    void mobileRule_data()
    {
        QTest::addColumn<QString>("mobile");
        QTest::addColumn<std::optional<QString>>("error");
        const std::optional<QString> invalid = QStringLiteral("Enter a valid mobile number");
        QTest::newRow("ten digits and a space") << "98765 43210" << std::optional<QString>();
        QTest::newRow("country code, 15 characters") << "+91 98765 43210" << std::optional<QString>();
        QTest::newRow("seven digits with a dash") << "9876-543" << invalid;
        QTest::newRow("nine digits") << "987654321" << invalid;
        QTest::newRow("fifteen digits") << "123456789012345" << std::optional<QString>();
        QTest::newRow("sixteen digits") << "1234567890123456" << invalid;
        QTest::newRow("letters do not count") << "98765abc43" << invalid;
        QTest::newRow("blank") << "   " << std::optional<QString>(QStringLiteral("Mobile number is required"));
    }
    void mobileRule()
    {
        QFETCH(QString, mobile);
        QFETCH(std::optional<QString>, error);
        QCOMPARE(patientMobileError(mobile), error);
    }

    // Leaving the age out is allowed, so a blank text is neither refused nor sent, while "0" is a
    // real age and is sent as 0. A refused text must also yield no value to send.
    void ageRule_data()
    {
        QTest::addColumn<QString>("age");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<std::optional<int>>("sent");
        QTest::newRow("left out") << "" << false << std::optional<int>();
        QTest::newRow("blank") << "  " << false << std::optional<int>();
        QTest::newRow("leading zero") << "045" << false << std::optional<int>(45);
        QTest::newRow("newborn") << "0" << false << std::optional<int>(0);
        QTest::newRow("spaces around") << " 7 " << false << std::optional<int>(7);
        QTest::newRow("letter") << "4a" << true << std::optional<int>();
        QTest::newRow("negative") << "-3" << true << std::optional<int>();
        QTest::newRow("fraction") << "4.5" << true << std::optional<int>();
        // QChar::isDigit() holds for these digits too, so a check built on it would let them
        // through; the rule takes only 0 to 9.
        QTest::newRow("other script digits") << QStringLiteral("४५") << true << std::optional<int>();
    }
    void ageRule()
    {
        QFETCH(QString, age);
        QFETCH(bool, refused);
        QFETCH(std::optional<int>, sent);
        QCOMPARE(patientAgeError(age).has_value(), refused);
        if (refused)
            QCOMPARE(*patientAgeError(age), QStringLiteral("Enter a valid age"));
        QCOMPARE(patientAgeValue(age), sent);
    }

    void formValues_trimsAndLeavesOutEmpty()
    {
        // The values stand in the order name, mobile, age, address, gender, blood group. The name
        // is blank on purpose: it must be the one error, and the details are still worked out from
        // the same input.
        const PatientFormInput input { QStringLiteral("  "), QStringLiteral("98765 43210"), QString(),
            QStringLiteral("  Flat 4, Baner \n"), std::nullopt, QStringLiteral("O-") };
        const PatientFormErrors errors = validatePatientForm(input);
        QCOMPARE(errors.name, std::optional<QString>(QStringLiteral("Name is required")));
        QVERIFY(!errors.mobile && !errors.age);
        const PatientDetails details = patientFormDetails(input);
        QCOMPARE(details.address, std::optional<QString>(QStringLiteral("Flat 4, Baner")));
        QCOMPARE(details.age, std::optional<int>());
        QCOMPARE(details.gender, std::optional<QString>());
        QCOMPARE(details.bloodGroup, std::optional<QString>(QStringLiteral("O-")));
        // An address of spaces trims to nothing, so no detail is left and any() is false.
        QVERIFY(!patientFormDetails(PatientFormInput { {}, {}, {}, QStringLiteral("   "), {}, {} }).any());
    }

    // The first ten characters are turned round when they split at the dashes into three parts:
    // "2024-05-17 10:20:00" gives "17-05-2024". Ten characters that split otherwise stay as they
    // are, such as "2024-05-1-", whose fourth part is empty. "2024-5-7" has only eight and shows
    // nothing.
    void registeredDate_data()
    {
        QTest::addColumn<std::optional<QString>>("createdAt");
        QTest::addColumn<QString>("shown");
        QTest::newRow("date and time") << std::optional<QString>(QStringLiteral("2024-05-17 10:20:00")) << "17-05-2024";
        QTest::newRow("slashes stay") << std::optional<QString>(QStringLiteral("2024/05/17")) << "2024/05/17";
        QTest::newRow("too short") << std::optional<QString>(QStringLiteral("2024-5-7")) << "";
        QTest::newRow("none") << std::optional<QString>() << "";
        QTest::newRow("four dashes in ten") << std::optional<QString>(QStringLiteral("2024-05-1-")) << "2024-05-1-";
    }
    void registeredDate()
    {
        QFETCH(std::optional<QString>, createdAt);
        QFETCH(QString, shown);
        QCOMPARE(PatientDisplay::registeredDate(createdAt), shown);
    }

    // The booking count is left out at zero, together with the bullet, and "1 booking" has no
    // plural. The initial is put in upper case, and a patient without a name gets "P".
    void rowTexts_data()
    {
        QTest::addColumn<int>("bookings");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QString>("initial");
        QTest::newRow("one booking") << 1 << "asha" << QStringLiteral("9876500001 • 1 booking") << "A";
        QTest::newRow("two bookings") << 2 << "Ravi" << QStringLiteral("9876500001 • 2 bookings") << "R";
        QTest::newRow("none") << 0 << ""
                              << "9876500001"
                              << "P";
    }
    void rowTexts()
    {
        QFETCH(int, bookings);
        QFETCH(QString, name);
        QFETCH(QString, subtitle);
        QFETCH(QString, initial);
        const PatientModel p = patient(QJsonObject { { "patient_id", 1 }, { "patient_name", name },
            { "mobile_number", "9876500001" }, { "total_bookings", bookings } });
        QCOMPARE(PatientDisplay::rowSubtitle(p), subtitle);
        QCOMPARE(PatientDisplay::initial(p.patientName()), initial);
    }

    // A status is matched exactly, case included, so "Confirmed" counts as unknown and gets the
    // same grey as no_show. QColor made from a bare RGB number is opaque, so these values need no
    // alpha part.
    void historyTexts_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QColor>("color");
        QTest::newRow("pending") << "pending" << QColor(0xF59E0B);
        QTest::newRow("confirmed is teal here") << "confirmed" << QColor(0x0F9D7A);
        QTest::newRow("completed") << "completed" << QColor(0x10B981);
        QTest::newRow("cancelled") << "cancelled" << QColor(0xEF4444);
        QTest::newRow("no_show") << "no_show" << QColor(0x6B7280);
        QTest::newRow("unknown") << "Confirmed" << QColor(0x6B7280);
    }
    void historyTexts()
    {
        QFETCH(QString, status);
        QFETCH(QColor, color);
        QCOMPARE(PatientDisplay::historyStatusColor(status), color);
    }

    void titleAndTimes()
    {
        // The first call shows an ellipsis in place of a count of 0, so a clerk doesn't take a
        // list that is still to come for an empty register.
        QCOMPARE(PatientDisplay::sectionTitle(0, true, false), QStringLiteral("Patients (…)"));
        QCOMPARE(PatientDisplay::sectionTitle(37, true, true), QStringLiteral("Patients (37)"));
        // The time is cut to its first five characters, which drops the seconds. "9:30" has only
        // four and comes back whole, with no zero put in front.
        QCOMPARE(PatientDisplay::historyTime(QStringLiteral("09:30:00")), QStringLiteral("09:30"));
        QCOMPARE(PatientDisplay::historyTime(QStringLiteral("9:30")), QStringLiteral("9:30"));
    }
};

// Nothing here creates a widget, so a core application without a GUI is enough.
QTEST_GUILESS_MAIN(TestPatientsRules)
#include "test_patients_rules.moc"
