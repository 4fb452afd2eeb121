#pragma once

#include <QColor>
#include <QString>

class QLabel;
class QWidget;

namespace PlainLabel
{

/// A label that shows its text as plain text (backend texts are never
/// markup), at `pointSize` and `weight` when given, in `color` when valid.
QLabel *create(
    const QString &objectName, QWidget *parent, int pointSize = 0, int weight = 0, const QColor &color = QColor());

} // namespace PlainLabel
