#pragma once

#include <QDialog>
#include <QJsonObject>
#include <QList>

/// One stored bill with its lines, and the ways to hand it to the editor:
/// "Duplicate" as the start of a new bill, "Edit in Purchase" to replace it.
/// Editing is offered only for a bill with an invoice number and refused,
/// with the reason, when a line has no purchase id.
class PurchaseBillDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PurchaseBillDialog)

public:
    PurchaseBillDialog(const QJsonObject &bill, const QList<QJsonObject> &lines, QWidget *parent = nullptr);
    ~PurchaseBillDialog() override;

signals:
    /// The dialog has closed; `editing` is false for a duplicate.
    void handOver(const QJsonObject &bill, const QList<QJsonObject> &lines, bool editing);

private:
    QJsonObject _bill;
    QList<QJsonObject> _lines;
};
