#pragma once

#include "future.h"

#include <QJsonObject>
#include <QString>

class SalesService;
struct SaleSnapshot;

/// How a confirmed sale reaches the backend.
namespace SaleSend
{

/// Stores the sale. A new patient is found or made by phone first, and
/// without one no sale is sent; a new patient without a phone, or with no
/// pharmacy signed in, is sold to without a patient record.
Future<QJsonObject> start(const SalesService &sales, const SaleSnapshot &sale);

/// "Sale INV-0042 saved!".
QString doneText(const QJsonObject &answer);

} // namespace SaleSend
