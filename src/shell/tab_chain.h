#pragma once

#include <QList>

class QWidget;

namespace TabChain
{

/// Tab walks `chain` in its order, each widget to the next; what the chain
/// leaves out keeps its place, and so does a widget of it that takes no
/// focus. Call it again when the chain changes (a row added or removed).
void set(const QList<QWidget *> &chain);

} // namespace TabChain
