#pragma once

#include "card_list_panel.h"
#include "latest_load.h"
#include "purchase_return.h"
#include "return_service.h"

#include <QList>

/// The Returns tab: the debit notes of goods returned to suppliers, in the
/// order the backend lists them, with their count and value, and "New
/// Return" (also Ctrl+N) to record one.
class ReturnsPanel final : public CardListPanel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReturnsPanel)

public:
    explicit ReturnsPanel(QWidget *parent = nullptr);
    ~ReturnsPanel() override;

    bool isLoading() const { return _read.isLoading(); }
    const QList<PurchaseReturn> &returns() const { return _read.value(); }
    void reload() override;

private:
    void _show();
    void _newReturn();

    ReturnService _service;
    LatestLoad<QList<PurchaseReturn>> _read;
};
