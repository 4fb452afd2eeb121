#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace PlainLabel
{

/// A label that shows its text as plain text (backend texts are never
/// markup), at `pointSize` and `weight` when given, in the colour of the
/// theme's role `colorRole` ("mutedText") when given, in either look.
QLabel *create(const QString &objectName, QWidget *parent, int pointSize = 0, int weight = 0,
    const char *colorRole = nullptr);

} // namespace PlainLabel
