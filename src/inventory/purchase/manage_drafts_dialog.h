#pragma once

#include "purchase_draft.h"

#include <QDialog>
#include <QList>

class QListWidget;

/// The stored drafts, newest first, each with Load and Delete. Choosing
/// either closes the dialog first; Enter loads the selected draft and the
/// Delete key deletes it.
class ManageDraftsDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ManageDraftsDialog)

public:
    explicit ManageDraftsDialog(const QList<PurchaseDraft> &drafts, QWidget *parent = nullptr);
    ~ManageDraftsDialog() override;

    /// "Acme • INV-7" / "No Distributor • No Invoice".
    static QString firstLine(const PurchaseDraft &draft);
    /// "3 items • 2025-01-15 10:30:45 • Discount: 2.5%".
    static QString secondLine(const PurchaseDraft &draft);

signals:
    void loadRequested(const PurchaseDraft &draft);
    void deleteRequested(int id);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _load(int index);
    void _delete(int index);

    QList<PurchaseDraft> _drafts;
    QListWidget *_list = nullptr;
};
