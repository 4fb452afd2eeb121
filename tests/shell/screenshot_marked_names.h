#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QWidget;

/// A run of the scenes in which every name the backend sends (medicines,
/// distributors, customers, patients, doctors) carries a right-to-left
/// override, an isolate and a control character, as a hostile or broken
/// record would: whatever a scene draws must read as if they were not there.
namespace MarkedNames
{

/// `body` with every non-empty name in it marked; a body that is not JSON is
/// left as it is. {"item_name":"Dolo"} -> {"item_name":"\u202ED\u0007olo\u2066"}
QByteArray markBody(const QByteArray &body);

/// The name `name` becomes in a marked answer.
QString marked(const QString &name);

/// Every text `window` shows (labels, buttons, drop-down entries, fields,
/// tabs, tooltips, the cells of its lists, what its painters draw) that still
/// holds a direction mark or a control character, one line each.
QStringList markedTexts(QWidget *window);

} // namespace MarkedNames
