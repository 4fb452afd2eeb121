#include "tab_chain.h"

#include <QWidget>

namespace TabChain
{

void set(const QList<QWidget *> &chain)
{
    for (qsizetype i = 0; i + 1 < chain.size(); ++i)
        QWidget::setTabOrder(chain.at(i), chain.at(i + 1));
}

} // namespace TabChain
