/*
 * Moves the focus from a search field into its result list on Down, by filtering the field's key
 * presses before the field sees them.
 */
#include "search_list_keys.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>

SearchListKeys::SearchListKeys(QLineEdit *field, QAbstractItemView *list)
    : QObject(field)
    , _list(list)
{
    field->installEventFilter(this);
}

SearchListKeys::~SearchListKeys() = default;

bool SearchListKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Down
        && _list->isVisible() && _list->model() && _list->model()->rowCount() > 0) {
        _list->setFocus();
        // A row that is already current is kept, so coming back to the list goes on where it was
        // left.
        if (!_list->currentIndex().isValid())
            _list->setCurrentIndex(_list->model()->index(0, 0));
        return true;
    }
    return QObject::eventFilter(watched, event);
}
