/*
 * Asks whether a bill should really be cancelled and reports the answer only as the dialog's
 * result. Nothing is cancelled here: the caller has to act on acceptance and leave the bill alone
 * on rejection.
 */
#include "bill_cancel_confirm_dialog.h"
#include "app_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

BillCancelConfirmDialog::BillCancelConfirmDialog(const QString &invoiceNo, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("billCancelConfirm"));
    setWindowTitle(QStringLiteral("Cancel bill?"));
    setModal(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(12);

    auto *title = new QLabel(QStringLiteral("Cancel bill?"), this);
    title->setObjectName(QStringLiteral("confirmTitle"));
    title->setTextFormat(Qt::PlainText);
    QFont f = title->font();
    f.setBold(true);
    // Scales the inherited font instead of fixing a size, so a 10 point font gives a 12 point
    // title.
    f.setPointSizeF(f.pointSizeF() * 1.2);
    title->setFont(f);
    layout->addWidget(title);

    auto *text = new QLabel(invoiceNo + QStringLiteral(" will be cancelled and stock restored."), this);
    text->setObjectName(QStringLiteral("confirmText"));
    // Plain text shows the invoice number as it is, even if it holds characters that look like
    // markup.
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    layout->addWidget(text);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *keep = new QPushButton(QStringLiteral("Keep"), this);
    keep->setObjectName(QStringLiteral("keepButton"));
    keep->setProperty("variant", QStringLiteral("text"));
    // Enter must never cancel a bill by accident: the safe answer is the default.
    keep->setDefault(true);
    connect(keep, &QPushButton::clicked, this, &QDialog::reject);
    auto *confirm = new QPushButton(QStringLiteral("Cancel bill"), this);
    confirm->setObjectName(QStringLiteral("confirmCancelButton"));
    // Push buttons in a dialog are auto-default and become the default one when they get the
    // focus. Turning that off leaves "Keep" as the default even after tabbing to this button.
    confirm->setAutoDefault(false);
    confirm->setProperty("variant", QStringLiteral("danger"));
    connect(confirm, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(keep);
    buttons->addWidget(confirm);
    layout->addLayout(buttons);
}

BillCancelConfirmDialog::~BillCancelConfirmDialog() = default;
