#include "tab_chain.h"

#include <QWidget>

namespace TabChain
{

void set(const QList<QWidget *> &chain)
{
    // Qt links no widget that takes no focus (a bar that only holds a
    // button), and the chain would break there: such a widget is left out.
    QList<QWidget *> stops;
    for (QWidget *w : chain) {
        QWidget *stop = w;
        while (stop && stop->focusProxy())
            stop = stop->focusProxy();
        if (stop && stop->focusPolicy() != Qt::NoFocus)
            stops.append(w);
    }
    for (qsizetype i = 0; i + 1 < stops.size(); ++i)
        QWidget::setTabOrder(stops.at(i), stops.at(i + 1));
}

} // namespace TabChain
