#pragma once

#include "booking_model.h"

#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QUrl>

#include <optional>

class AuthProvider;
class QWidget;

/// Who signs a booking message: the logged-in pharmacy.
struct BookingMessageSender {
    /// "Pharmacy" when the pharmacy has no name.
    QString pharmacyName = QStringLiteral("Pharmacy");
    std::optional<QString> pharmacyMobile;
    bool hasBio = false;
    QString bio1;
    QString bio2;

    static BookingMessageSender fromAuth(const AuthProvider &auth);
};

/// The patient's number to dial: the ASCII digits of the mobile, with "91"
/// in front of exactly ten. "98765 43210" -> "919876543210",
/// "+91 98765-43210" -> "919876543210", "09876543210" -> "09876543210".
QString bookingDialNumber(const BookingModel &booking);

/// The appointment message, lines joined by "\n", no final line break.
QString buildBookingWhatsAppMessage(const BookingModel &booking, const QString &pharmacyName,
    const std::optional<QString> &pharmacyMobile, bool hasBio, const QString &bio1, const QString &bio2);
QString buildBookingWhatsAppMessage(const BookingModel &booking, const BookingMessageSender &sender);

/// WhatsApp's click-to-chat link with the message percent-encoded whole
/// (everything but letters, digits and - _ . ! ~ * ' ( )), so "&", "#", "+"
/// and "%" in names and pharmacy texts reach the chat as typed.
QUrl bookingWhatsAppUrl(const QString &dialNumber, const QString &message);
/// "tel:" and the dial digits, nothing else.
QUrl bookingTelUrl(const QString &dialNumber);

/// Opens the telephone link through the platform's link opener. Without a
/// dial number the toast "No valid mobile number" and nothing opens; a
/// refused launch shows "Could not place call" while `context` lives.
/// True when a link was opened.
bool callBookingPatient(QWidget *context, const BookingModel &booking);
/// Opens WhatsApp with the prepared message, signed by `sender`; the toasts
/// are "No valid mobile number" and "Could not open WhatsApp".
bool sendBookingWhatsApp(QWidget *context, const BookingModel &booking, const BookingMessageSender &sender);
/// Signed by the logged-in pharmacy of the window's context.
bool sendBookingWhatsApp(QWidget *context, const BookingModel &booking);

/// The WhatsApp mark at `size` pixels, clipped to a circle, from the asset
/// ":/whatsapp.png"; a chat bubble in WhatsApp green without it.
QPixmap whatsappPixmap(int size);
QIcon whatsappIcon(int size);

/// "2025-03-05" and "2025-03-05 10:30:00" -> "05/03/2025"; shorter texts
/// and texts whose date part is no three dash-separated pieces come back unchanged.
QString formatDate(const QString &text);
