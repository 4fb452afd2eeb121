#pragma once

#include <QByteArray>

struct InvoiceData;

/// The text every invoice's QR code holds: the whole bill as compact JSON in
/// a fixed key order, UTF-8. Amounts keep one decimal for whole values and
/// the tablet counts are plain integers:
///   {"t":"inv","inv":"INV-7","date":"…","shop":"…","addr":"…","phone":"…",
///    "gstin":"…","cust":"Walk-in","cphone":"","pay":"cash","sub":120.0,
///    "disc":0.0,"gst":6.0,"total":126.0,"paid":126.0,"due":0.0,
///    "items":[{"n":"…","b":"…","e":"…","q":3,"m":40.0,"a":120.0}]}
namespace InvoiceQr {

/// Above this many UTF-8 bytes the code holds the invoice number alone.
constexpr int maxPayloadBytes = 2000;

QByteArray payload(const InvoiceData &data);
/// What the code encodes: the payload, or the bare invoice number when the
/// payload is longer than `maxPayloadBytes`.
QByteArray content(const InvoiceData &data);

} // namespace InvoiceQr
