#pragma once

#include <QObject>

class QAbstractItemView;
class QLineEdit;

/// Down in a search field walks into the list of what it found, onto the
/// current row or else the first, as a clerk expects; the arrows go on from
/// there. While the list is not shown or holds no rows, Down stays with the
/// field. Owned by the field.
class SearchListKeys final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SearchListKeys)

public:
    SearchListKeys(QLineEdit *field, QAbstractItemView *list);
    ~SearchListKeys() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAbstractItemView *_list;
};
