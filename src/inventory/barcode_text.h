#pragma once

#include <QString>

/// The longest barcode the application keeps; scanners and phones send far
/// shorter codes, so anything longer is noise or an attack on the views.
inline constexpr int kMaxBarcodeLength = 128;

/// A scanned or typed code made safe to look up and show: control and
/// formatting characters removed, blanks around it trimmed, at most
/// `kMaxBarcodeLength` characters.  " 890\t123\r\n" -> "890123"
QString cleanBarcode(const QString &code);
