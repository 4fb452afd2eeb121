#pragma once

#include <QFrame>

class QWidget;

namespace DividerLine
{

/// The thin line between the parts of a view (under a section's header, above
/// a dialog's totals), in the theme's line colour. `shape` is HLine or VLine.
QFrame *create(QWidget *parent, QFrame::Shape shape = QFrame::HLine);

} // namespace DividerLine
