#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

/// Lenient readings of request values, as a PHP server takes them.
namespace DemoJson {

int intOf(const QJsonValue &v);
double numberOf(const QJsonValue &v);
QString textOf(const QJsonValue &v);
QJsonArray arrayOf(const QList<QJsonObject> &objects);
/// `needle` in `hay`, letter case ignored; an empty needle is in everything.
bool contains(const QString &hay, const QString &needle);
/// The year-month-day part of a date or date-time text.
QString dayOf(const QJsonValue &v);

} // namespace DemoJson
