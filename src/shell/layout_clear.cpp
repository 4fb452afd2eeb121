/*
 * Takes items from the front, so the ones left at the end are those to keep.
 */
#include "layout_clear.h"

#include <QLayout>
#include <QWidget>

void clearLayoutLater(QLayout *layout, int keepLast)
{
    while (layout->count() > keepLast) {
        QLayoutItem *item = layout->takeAt(0);
        if (QWidget *w = item->widget()) {
            w->hide();
            w->setObjectName(QString());
            w->deleteLater();
        }
        // takeAt gave up the item to us; deleting it does not delete its widget.
        delete item;
    }
}
