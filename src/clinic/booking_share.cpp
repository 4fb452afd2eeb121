/*
 * Lets the user call a patient or send the appointment details over WhatsApp. Both ways first
 * reduce the patient's mobile to digits, stop with an error when none are left, then build a link
 * and pass it to the platform's link opener. The message is plain text put together from the
 * booking and a `BookingMessageSender`, which can be filled from the signed-in account. The
 * WhatsApp icon is drawn here too and kept by size and theme colour.
 */
#include "booking_share.h"
#include "app_theme.h"

#include "app_context.h"
#include "auth_provider.h"
#include "booking_status.h"
#include "clinic_json.h"
#include "formats.h"
#include "kept_icons.h"
#include "link_opener.h"
#include "material_icons.h"
#include "platform.h"
#include "toast.h"

#include <QDate>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QStringList>
#include <QWidget>

namespace
{

QString statusLine(const QString &status)
{
    if (status == BookingStatus::confirmed)
        return QStringLiteral("\u2705 Your appointment has been confirmed.");
    if (status == BookingStatus::pending)
        return QStringLiteral("\u23F3 Your appointment is pending confirmation.");
    if (status == BookingStatus::completed)
        return QStringLiteral("\u2705 Your appointment has been completed.");
    if (status == BookingStatus::cancelled)
        return QStringLiteral("\u274C Your appointment has been cancelled.");
    // A status outside the four known ones is shown as received, so the message always has a
    // status line.
    return QStringLiteral("\U0001F4CB Appointment status: ") + status;
}

// Writes day 3 of month 5 as 03/05 followed by the year. Text that can't be read as a date goes
// into the message unchanged.
QString messageDate(const QString &text)
{
    QDate date = QDate::fromString(text, Qt::ISODate);
    if (!date.isValid()) {
        // `replace` alters the string in place, so it works on a copy; the original is still
        // needed as the fallback below.
        QString t = text;
        date = QDateTime::fromString(t.replace(u' ', u'T'), Qt::ISODate).date();
    }
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : text;
}

QString doctorLine(const BookingModel &b)
{
    QString doctor = b.doctorName;
    if (b.doctorSpecialization && !b.doctorSpecialization->isEmpty())
        doctor += QStringLiteral(", ") + *b.doctorSpecialization;
    if (b.doctorQualification && !b.doctorQualification->isEmpty())
        doctor += QStringLiteral(", ") + *b.doctorQualification;
    return doctor;
}

bool openLink(QWidget *context, const QUrl &url, const QString &failure)
{
    // The view may be destroyed while the link opens. The guarded pointer then turns null, and the
    // error is skipped instead of being shown on a dead widget.
    QPointer<QWidget> view(context);
    if (Platform::linkOpener().open(url))
        return true;
    if (view)
        showError(view, failure);
    return false;
}

} // namespace

// Takes the texts at the moment of the call. Both bio texts are copied whatever `hasBio` says; the
// message builder checks the flag.
BookingMessageSender BookingMessageSender::fromAuth(const AuthProvider &auth)
{
    BookingMessageSender s;
    if (auto name = auth.pharmacyName())
        s.pharmacyName = *name;
    s.pharmacyMobile = auth.mobileNumber();
    s.hasBio = auth.hasBio();
    s.bio1 = auth.bio1();
    s.bio2 = auth.bio2();
    return s;
}

// Keeps only 0 to 9, dropping spaces, dashes and a plus sign. Exactly ten digits get 91 in front
// and become twelve; any other length, such as eleven, stays as it is, and a number without digits
// gives an empty string.
QString bookingDialNumber(const BookingModel &booking)
{
    QString digits;
    for (const QChar c : booking.patientMobile) {
        if (c >= u'0' && c <= u'9')
            digits.append(c);
    }
    return digits.size() == 10 ? QStringLiteral("91") + digits : digits;
}

QString buildBookingWhatsAppMessage(const BookingModel &b, const QString &pharmacyName,
    const std::optional<QString> &pharmacyMobile, bool hasBio, const QString &bio1, const QString &bio2)
{
    // "10:30:00" is cut to "10:30". A text under five characters, such as "9:30", counts as no
    // time, and the time line then ends after its label.
    const QString time = b.bookingTime && b.bookingTime->size() >= 5 ? b.bookingTime->left(5) : QString();
    // Each entry is one line and an empty string a blank one. Asterisks around a text make
    // WhatsApp show it in bold.
    QStringList lines;
    lines << QStringLiteral("Dear *") + b.patientName + QStringLiteral("*,") << QString() << statusLine(b.status)
          << QString() << QStringLiteral("\U0001F4CB Appointment Details") << QString(14, QChar(0x2501))
          << QStringLiteral("\U0001F468\u200D\u2695\uFE0F Doctor: *") + doctorLine(b) + u'*'
          << QStringLiteral("\U0001F4C5 Date: ") + messageDate(b.bookingDate) << QStringLiteral("\u23F0 Time: ") + time;
    if (b.slotNumber)
        lines << QStringLiteral("\U0001F3AB Slot No: #") + QString::number(*b.slotNumber);
    lines << QString()
          << QStringLiteral("\U0001F4B0 Consultation Fee: ") + fmtAmountPaise(ClinicJson::paise(b.consultationFee))
          << QStringLiteral("\U0001F4CA Status: *") + BookingStatus::label(b.status).toUpper() + u'*' << QString()
          << QStringLiteral("\U0001F3E5 *") + pharmacyName + u'*' << QString()
          << QStringLiteral("Kindly arrive 10 minutes before your scheduled appointment.");
    // The blank line is added together with its text, so a part left out leaves no gap behind.
    if (hasBio && !bio1.isEmpty())
        lines << QString() << bio1;
    if (hasBio && !bio2.isEmpty())
        lines << QString() << bio2;
    if (pharmacyMobile && !pharmacyMobile->isEmpty())
        lines << QString() << QStringLiteral("\U0001F4DE For assistance, contact: *") + *pharmacyMobile + u'*';
    return lines.join(u'\n');
}

QString buildBookingWhatsAppMessage(const BookingModel &booking, const BookingMessageSender &sender)
{
    return buildBookingWhatsAppMessage(
        booking, sender.pharmacyName, sender.pharmacyMobile, sender.hasBio, sender.bio1, sender.bio2);
}

// Encoding the message keeps an "&" or a line break from ending the query: they become %26 and
// %0A. The characters in the second argument stay literal. `fromEncoded` is needed because the
// text is already encoded; it must not be encoded twice.
QUrl bookingWhatsAppUrl(const QString &dialNumber, const QString &message)
{
    const QByteArray text = QUrl::toPercentEncoding(message, QByteArrayLiteral("!*'()"));
    return QUrl::fromEncoded(
        QByteArrayLiteral("https://wa.me/") + dialNumber.toLatin1() + QByteArrayLiteral("?text=") + text,
        QUrl::StrictMode);
}

// Filters the digits again, since it accepts any string and not just the result of
// `bookingDialNumber`.
QUrl bookingTelUrl(const QString &dialNumber)
{
    QString digits;
    for (const QChar c : dialNumber) {
        if (c >= u'0' && c <= u'9')
            digits.append(c);
    }
    return QUrl::fromEncoded(QByteArrayLiteral("tel:") + digits.toLatin1(), QUrl::StrictMode);
}

// True means the link opener took the link, not that a call was made.
bool callBookingPatient(QWidget *context, const BookingModel &booking)
{
    const QString dial = bookingDialNumber(booking);
    if (dial.isEmpty()) {
        showError(context, QStringLiteral("No valid mobile number"));
        return false;
    }
    return openLink(context, bookingTelUrl(dial), QStringLiteral("Could not place call"));
}

bool sendBookingWhatsApp(QWidget *context, const BookingModel &booking, const BookingMessageSender &sender)
{
    const QString dial = bookingDialNumber(booking);
    if (dial.isEmpty()) {
        showError(context, QStringLiteral("No valid mobile number"));
        return false;
    }
    return openLink(context, bookingWhatsAppUrl(dial, buildBookingWhatsAppMessage(booking, sender)),
        QStringLiteral("Could not open WhatsApp"));
}

// Reads the account when the message is sent, so a changed name or bio shows up in the next
// message.
bool sendBookingWhatsApp(QWidget *context, const BookingModel &booking)
{
    return sendBookingWhatsApp(context, booking, BookingMessageSender::fromAuth(AppContext::instance().auth()));
}

QPixmap whatsappPixmap(int size)
{
    const QPixmap asset(QStringLiteral(":/whatsapp.png"));
    if (asset.isNull())
        return MaterialIcons::pixmap(MaterialIcons::Glyph::chat, AppTheme::current().chatShare, size);
    QPixmap round(size, size);
    // A new pixmap has undefined contents; without this fill the corners outside the circle could
    // show garbage.
    round.fill(Qt::transparent);
    QPainter p(&round);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath circle;
    circle.addEllipse(0, 0, size, size);
    // The clip must be set before drawing, as it only limits what is painted afterwards. The image
    // is stretched to the full square, so one that isn't square loses its proportions.
    p.setClipPath(circle);
    p.drawPixmap(0, 0, asset.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    return round;
}

QIcon whatsappIcon(int size)
{
    // The picture depends on the theme only where the asset is missing.
    return KeptIcons::icon(QStringLiteral("whatsapp/%1/%2").arg(size).arg(AppTheme::current().chatShare.rgba()),
        [size] { return QIcon(whatsappPixmap(size)); });
}

QString formatDate(const QString &text)
{
    return fmtDate(text);
}
