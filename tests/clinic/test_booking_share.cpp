/*
 * Checks how a booking is shared with its patient: the WhatsApp text, the wa.me and tel links, and
 * the toast shown when a link can't be opened. It also covers date formatting, the status badge
 * and the WhatsApp icon. Each test gets a new TestEnvironment and a shown parent widget; opened
 * links are read from env->links and error messages from the visible toasts. In the data-driven
 * tests a _data slot fills the columns and the slot of the same name fetches them by column name,
 * so the two must change together.
 */
#include "booking_share.h"
#include "booking_status_badge.h"
#include "test_platform.h"
#include "toast_card.h"

#include <QHBoxLayout>
#include <QJsonDocument>
#include <QTest>

namespace
{

// The result of fromJson is dereferenced unchecked, so the text must be one it accepts. A typo in
// the JSON is not reported here: QJsonDocument then gives an empty object.
BookingModel bookingFrom(const char *json)
{
    return *BookingModel::fromJson(QJsonDocument::fromJson(QByteArray(json)).object());
}

// Tests compare the whole list, so a second, unexpected toast fails them just as a missing one
// does.
QStringList toastTexts()
{
    QStringList out;
    for (ToastCard *t : ToastCard::visibleToasts())
        out.append(t->message());
    return out;
}

} // namespace

// Lets the sender travel as a QTest column, which stores its values in a QVariant. The macro has
// to stand at global scope, outside the anonymous namespace.
Q_DECLARE_METATYPE(BookingMessageSender)

class TestBookingShare : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;
    // Declared after env, so that it is also destroyed before it if the object goes away without
    // cleanup().
    std::unique_ptr<QWidget> view;

private slots:
    void init()
    {
        // The environment is set up before any widget exists, and cleanup() takes the two down in
        // the opposite order.
        env = std::make_unique<TestEnvironment>();
        view = std::make_unique<QWidget>();
        view->resize(600, 400);
        view->show();
    }
    void cleanup()
    {
        // A toast left on screen would turn up in the next test's toastTexts(), so they are
        // dismissed first.
        for (ToastCard *t : ToastCard::visibleToasts())
            t->dismiss();
        view.reset();
        env.reset();
    }

    // The rows fix the rule: everything but digits is dropped, then a number of exactly ten digits
    // gets 91 in front. "98765 43210" has ten and becomes 919876543210; "09876543210" has eleven
    // and keeps its 0.
    void dialNumber_data()
    {
        QTest::addColumn<QString>("mobile");
        QTest::addColumn<QString>("dial");
        QTest::newRow("+91, spaces and a dash: 12 digits unchanged") << "+91 98765-43210"
                                                                     << "919876543210";
        QTest::newRow("10 digits with a space get 91") << "98765 43210"
                                                       << "919876543210";
        QTest::newRow("11 digits with a leading 0") << "09876543210"
                                                    << "09876543210";
        QTest::newRow("no digits") << "n/a"
                                   << "";
        // Ten Devanagari digits. QChar::isDigit() accepts them, so a filter built on it would find
        // ten digits and add 91; the expected result is empty.
        QTest::newRow("other scripts' digits are no dial digits") << QString::fromUtf8("९८७६५४३२१०") << "";
    }
    void dialNumber()
    {
        QFETCH(QString, mobile);
        QFETCH(QString, dial);
        BookingModel b;
        b.patientMobile = mobile;
        QCOMPARE(bookingDialNumber(b), dial);
    }

    void message_data()
    {
        QTest::addColumn<QByteArray>("booking");
        QTest::addColumn<BookingMessageSender>("sender");
        QTest::addColumn<QString>("expected");

        // Without a status the booking reads as pending, and a default sender signs as "Pharmacy".
        // With no specialization the qualification follows the doctor's name, 10:30:00 loses its
        // seconds, and the fee 300.0 is written without decimals. The slot line and the contact
        // line are left out altogether.
        QTest::newRow("pending, no slot, no name, no bio, no mobile")
            << QByteArray(R"({"patient_name":"Asha Rao","doctor_name":"Dr. Mehta","doctor_qualification":"MBBS",)"
                          R"("booking_date":"2025-03-05","booking_time":"10:30:00","consultation_fee":300.0})")
            << BookingMessageSender()
            << QString::fromUtf8("Dear *Asha Rao*,\n"
                                 "\n"
                                 "⏳ Your appointment is pending confirmation.\n"
                                 "\n"
                                 "📋 Appointment Details\n"
                                 "━━━━━━━━━━━━━━\n"
                                 "👨‍⚕️ Doctor: *Dr. Mehta, MBBS*\n"
                                 "📅 Date: 05/03/2025\n"
                                 "⏰ Time: 10:30\n"
                                 "\n"
                                 "💰 Consultation Fee: ₹300\n"
                                 "📊 Status: *PENDING*\n"
                                 "\n"
                                 "🏥 *Pharmacy*\n"
                                 "\n"
                                 "Kindly arrive 10 minutes before your scheduled appointment.");

        // bio2 stays unset here, so only one bio paragraph may appear. The mobile is printed as
        // typed, with its space, not in dial form.
        BookingMessageSender shop;
        shop.pharmacyName = QStringLiteral("Shanti & Sons #1");
        shop.pharmacyMobile = QStringLiteral("98765 00000");
        shop.hasBio = true;
        shop.bio1 = QStringLiteral("Open 9 AM to 9 PM");
        // Here the qualification is empty and the specialization follows the name. The fee comes
        // as a string and keeps its decimals: "499.99" gives ₹499.99.
        QTest::newRow("confirmed with slot, bio1 only, contact line")
            << QByteArray(R"({"status":"confirmed","patient_name":"Ravi","doctor_name":"Dr. Iyer",)"
                          R"("doctor_specialization":"ENT","doctor_qualification":"","booking_date":"2025-12-31",)"
                          R"("booking_time":"17:05","slot_number":"3","consultation_fee":"499.99"})")
            << shop
            << QString::fromUtf8("Dear *Ravi*,\n"
                                 "\n"
                                 "✅ Your appointment has been confirmed.\n"
                                 "\n"
                                 "📋 Appointment Details\n"
                                 "━━━━━━━━━━━━━━\n"
                                 "👨‍⚕️ Doctor: *Dr. Iyer, ENT*\n"
                                 "📅 Date: 31/12/2025\n"
                                 "⏰ Time: 17:05\n"
                                 "🎫 Slot No: #3\n"
                                 "\n"
                                 "💰 Consultation Fee: ₹499.99\n"
                                 "📊 Status: *CONFIRMED*\n"
                                 "\n"
                                 "🏥 *Shanti & Sons #1*\n"
                                 "\n"
                                 "Kindly arrive 10 minutes before your scheduled appointment.\n"
                                 "\n"
                                 "Open 9 AM to 9 PM\n"
                                 "\n"
                                 "📞 For assistance, contact: *98765 00000*");

        // Both bio texts are filled in to show that hasBio alone decides: while it is false
        // neither may reach the message.
        BookingMessageSender bioOff;
        bioOff.hasBio = false;
        bioOff.bio1 = QStringLiteral("hidden");
        bioOff.bio2 = QStringLiteral("hidden too");
        bioOff.pharmacyMobile = QString();
        // The fallbacks: an unknown status is quoted as it came, a date in another order is passed
        // through, "9:30" leaves the time empty (the space after the colon stays), and a missing
        // fee counts as 0.
        QTest::newRow("no_show, short time, odd date, no fee, bios off")
            << QByteArray(R"({"status":"no_show","patient_name":"Om","doctor_name":"Dr. Sen",)"
                          R"("booking_date":"05-03-2025","booking_time":"9:30"})")
            << bioOff
            << QString::fromUtf8("Dear *Om*,\n"
                                 "\n"
                                 "📋 Appointment status: no_show\n"
                                 "\n"
                                 "📋 Appointment Details\n"
                                 "━━━━━━━━━━━━━━\n"
                                 "👨‍⚕️ Doctor: *Dr. Sen*\n"
                                 "📅 Date: 05-03-2025\n"
                                 "⏰ Time: \n"
                                 "\n"
                                 "💰 Consultation Fee: ₹0\n"
                                 "📊 Status: *NO_SHOW*\n"
                                 "\n"
                                 "🏥 *Pharmacy*\n"
                                 "\n"
                                 "Kindly arrive 10 minutes before your scheduled appointment.");
    }
    void message()
    {
        QFETCH(QByteArray, booking);
        QFETCH(BookingMessageSender, sender);
        QFETCH(QString, expected);
        const QString text = buildBookingWhatsAppMessage(bookingFrom(booking.constData()), sender);
        // Compared line by line, so a failure names the first line that differs instead of
        // printing two long texts.
        QCOMPARE(text.split(u'\n'), expected.split(u'\n'));
    }

    void message_bioTwoWithoutBioOne()
    {
        BookingMessageSender s;
        s.hasBio = true;
        s.bio2 = QStringLiteral("Free BP check");
        const QString text = buildBookingWhatsAppMessage(bookingFrom(R"({"status":"cancelled"})"), s);
        QVERIFY(text.contains(QString::fromUtf8("\n❌ Your appointment has been cancelled.\n")));
        // The ending includes the closing sentence, so this also proves that the missing bio1
        // leaves no extra blank line: one empty line, then bio2.
        QVERIFY(text.endsWith(QStringLiteral("appointment.\n\nFree BP check")));
    }

    void whatsAppLink_encodesTheWholeMessage()
    {
        // The text holds the characters with a meaning of their own in a query. A bare & would end
        // the text parameter after "A", # would start the fragment, and + may be read as a space.
        // The expected bytes show them as %26, %23 and %2B, the line break as %0A, and ₹ as its
        // three UTF-8 bytes.
        const QUrl url = bookingWhatsAppUrl(
            QStringLiteral("919876543210"), QString::fromUtf8("A&B #1 +2 100% ok!*'()~-_. ₹\nx=y?"));
        QCOMPARE(url.toEncoded(),
            QByteArray(
                "https://wa.me/919876543210?text=A%26B%20%231%20%2B2%20100%25%20ok!*'()~-_.%20%E2%82%B9%0Ax%3Dy%3F"));
    }

    void sendWhatsApp_opensTheEncodedLink()
    {
        BookingModel b;
        // Both names carry reserved characters, so the encoding is tested with values that come
        // from the booking and from the sender.
        b.patientName = QStringLiteral("Meera & Co #2");
        b.patientMobile = QStringLiteral("98765 43210");
        BookingMessageSender s;
        s.pharmacyName = QStringLiteral("Care+ 50%");
        QVERIFY(sendBookingWhatsApp(view.get(), b, s));
        QCOMPARE(env->links.opened.size(), 1);
        const QUrl url = env->links.opened.first();
        QCOMPARE(url.host(), QStringLiteral("wa.me"));
        QCOMPARE(url.path(), QStringLiteral("/919876543210"));
        // FullyEncoded keeps the percent escapes; a decoded form would hide whether & and # had
        // been escaped. The result is plain ASCII, so toLatin1() loses nothing.
        const QByteArray query = url.query(QUrl::FullyEncoded).toLatin1();
        QVERIFY(query.startsWith("text="));
        // Skips the five characters of "text=".
        const QByteArray text = query.mid(5);
        // The percent sign is not in this list, because the escapes themselves contain it.
        for (const char *raw : { "&", "+", "#" })
            QVERIFY2(!text.contains(raw), raw);
        // Decoding must give back exactly what the message builder returns for the same booking
        // and sender.
        QCOMPARE(QString::fromUtf8(QByteArray::fromPercentEncoding(text)), buildBookingWhatsAppMessage(b, s));
        QVERIFY(toastTexts().isEmpty());
    }

    // An empty "opened" means the opener must not be reached at all, and an empty "toast" means
    // success. The rows without digits let the opener accept, so that their failure can come only
    // from the number.
    void links_failuresAndMissingNumbers_data()
    {
        QTest::addColumn<bool>("whatsApp");
        QTest::addColumn<QString>("mobile");
        QTest::addColumn<bool>("openerAccepts");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QString>("toast");
        QTest::newRow("call") << false << "+91 98765-43210" << true << "tel:919876543210" << QString();
        QTest::newRow("call refused") << false << "9876543210" << false << "tel:919876543210"
                                      << "Could not place call";
        QTest::newRow("call without digits") << false << "none" << true << QString() << "No valid mobile number";
        QTest::newRow("WhatsApp refused") << true << "9876543210" << false << "https://wa.me/919876543210"
                                          << "Could not open WhatsApp";
        QTest::newRow("WhatsApp without digits") << true << "" << true << QString() << "No valid mobile number";
    }
    void links_failuresAndMissingNumbers()
    {
        QFETCH(bool, whatsApp);
        QFETCH(QString, mobile);
        QFETCH(bool, openerAccepts);
        QFETCH(QString, opened);
        QFETCH(QString, toast);
        // Sets the answer of the fake opener. A refused link is still recorded, which is why the
        // refused rows expect an opened link as well as a toast.
        env->links.openAnswer = openerAccepts;
        BookingModel b;
        b.patientMobile = mobile;
        const bool done
            = whatsApp ? sendBookingWhatsApp(view.get(), b, BookingMessageSender()) : callBookingPatient(view.get(), b);
        // The return value and the toast must agree: true exactly when nothing is shown.
        QCOMPARE(done, toast.isEmpty());
        if (opened.isEmpty()) {
            QVERIFY(env->links.opened.isEmpty());
        } else {
            QCOMPARE(env->links.opened.size(), 1);
            // The WhatsApp link carries the message as its query; removing it leaves the part that
            // the row spells out.
            QVERIFY(env->links.opened.first().toString(QUrl::RemoveQuery).startsWith(opened));
        }
        QCOMPARE(toastTexts(), toast.isEmpty() ? QStringList() : QStringList { toast });
    }

    void telLink_onlyDigits()
    {
        // Digits are kept wherever they stand, even the 1 after "ext=": 9198765 and 1 give
        // 91987651. The separators ; = # must not get into the link.
        QCOMPARE(bookingTelUrl(QStringLiteral("91 98765;ext=1#")).toEncoded(), QByteArray("tel:91987651"));
    }

    // A text that starts with yyyy-MM-dd is turned round to dd/MM/yyyy and whatever follows the
    // date is dropped. The other two rows come back unchanged.
    void formatDate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("date") << "2025-03-05"
                              << "05/03/2025";
        QTest::newRow("date and time: its date part") << "2025-03-05 10:30:00"
                                                      << "05/03/2025";
        QTest::newRow("short") << "2025-3"
                               << "2025-3";
        QTest::newRow("no dashes") << "05/03/2025"
                                   << "05/03/2025";
    }
    void formatDate()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        // The leading :: is needed: inside the class the plain name finds this test slot, which
        // takes no argument.
        QCOMPARE(::formatDate(text), expected);
    }

    void badge_plainCapitalsInTheStatusColour_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("color");
        QTest::newRow("pending") << "pending"
                                 << "PENDING"
                                 << "#f59e0b";
        QTest::newRow("no_show in grey") << "no_show"
                                         << "NO_SHOW"
                                         << "#6b7280";
        // The capitals reach the tags too, so <b> becomes <B>. As no known status matches, the
        // colour is the grey.
        QTest::newRow("markup stays text") << "<b>odd</b>"
                                           << "<B>ODD</B>"
                                           << "#6b7280";
    }
    void badge_plainCapitalsInTheStatusColour()
    {
        QFETCH(QString, status);
        QFETCH(QString, text);
        QFETCH(QString, color);
        // On the stack although it has a parent: it is destroyed at the end of the test and leaves
        // the view's children then, so the view doesn't delete it again.
        BookingStatusBadge badge(status, 12, view.get());
        QCOMPARE(badge.text(), text);
        // A QLabel's default, AutoText, would take the markup row for rich text and swallow its
        // tags.
        QCOMPARE(badge.textFormat(), Qt::PlainText);
        QVERIFY(badge.styleSheet().contains(QStringLiteral("color: ") + color));
        QCOMPARE(badge.font().pixelSize(), 12);
        QVERIFY(badge.font().bold());
        QVERIFY(!badge.accessibleName().isEmpty());
    }

    void badge_widensToItsText_data()
    {
        QTest::addColumn<QString>("status");
        QTest::newRow("confirmed") << "confirmed";
        QTest::newRow("a long one from the backend") << "rescheduled_by_doctor";
    }
    void badge_widensToItsText()
    {
        QFETCH(QString, status);
        // As the detail card holds it: a card with a style sheet of its own, on screen already when
        // the badge of the booking is put in, in a row that gives the badge its size hint.
        QFrame card(view.get());
        card.setObjectName(QStringLiteral("card"));
        card.setStyleSheet(QStringLiteral("#card { border: 1px solid gray; }"));
        auto *layout = new QHBoxLayout(&card);
        // The stretch takes the spare width, so the badge put in before it gets no more than it
        // asks for. In a row of its own it would be stretched and a hint that is too small would
        // go unnoticed.
        layout->addStretch(1);
        card.resize(400, 40);
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        auto *badge = new BookingStatusBadge(status, 12, &card);
        layout->insertWidget(0, badge);
        QTRY_VERIFY(badge->isVisible());
        // Leaves time for pending style and layout events, so that the final width is measured.
        QTest::qWait(20);
        // Measured with the font the badge really has after styling, so the check doesn't depend
        // on the fonts of the machine.
        const int needed = QFontMetrics(badge->font()).size(0, badge->text()).width();
        QVERIFY2(badge->contentsRect().width() >= needed,
            qPrintable(QStringLiteral("%1 < %2").arg(badge->contentsRect().width()).arg(needed)));
    }

    void whatsappIcon_ofTheAskedSize()
    {
        const QPixmap p = whatsappPixmap(19);
        // The pixmap holds device pixels: at a ratio of 2 it is 38 by 38, which still counts as
        // the 19 asked for.
        QCOMPARE(p.size() / p.devicePixelRatio(), QSize(19, 19));
        QVERIFY(!whatsappIcon(20).isNull());
    }
};

// The tests show widgets, so they need the full application object that QTEST_MAIN creates here.
QTEST_MAIN(TestBookingShare)
#include "test_booking_share.moc"
