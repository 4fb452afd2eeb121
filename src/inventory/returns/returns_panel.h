#pragma once

#include "purchase_return.h"
#include "return_service.h"

#include <QList>
#include <QWidget>

class LoadStateView;
class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;

/// The Returns tab: the debit notes of goods returned to suppliers, in the
/// order the backend lists them, with their count and value, and "New
/// Return" (also Ctrl+N) to record one.
class ReturnsPanel final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReturnsPanel)

public:
    explicit ReturnsPanel(QWidget *parent = nullptr);
    ~ReturnsPanel() override;

    bool isLoading() const { return _loading; }
    const QList<PurchaseReturn> &returns() const { return _returns; }
    void reload();

private:
    void _load();
    void _show();
    void _newReturn();

    ReturnService _service;
    QList<PurchaseReturn> _returns;
    bool _loading = true;
    QString _error;
    int _generation = 0;

    QLabel *_summary = nullptr;
    QToolButton *_refresh = nullptr;
    QPushButton *_newButton = nullptr;
    LoadStateView *_body = nullptr;
    QListWidget *_list = nullptr;
};
