#include "sale_confirm_dialog.h"
#include "app_theme.h"
#include "ok_cancel_buttons.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

SaleConfirmDialog::SaleConfirmDialog(const SaleSnapshot &sale, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("confirmSaleDialog"));
    setWindowTitle(QStringLiteral("Confirm Sale"));
    setFixedWidth(380);
    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(QStringLiteral("Confirm Sale"), this);
    title->setProperty("heading", "card");
    layout->addWidget(title);

    auto *grid = new QGridLayout();
    grid->setColumnMinimumWidth(0, 110);
    int r = 0;
    for (const auto &[label, value] : confirmationLines(sale)) {
        auto *l = new QLabel(label, this);
        l->setTextFormat(Qt::PlainText);
        AppTheme::setSheet(l, QStringLiteral("color: @mutedText; font-size: 13pt;"));
        auto *v = new QLabel(value, this);
        v->setTextFormat(Qt::PlainText);
        v->setObjectName(QStringLiteral("confirm_") + label);
        // A customer's name and the expired lines are as long as they come: they wrap in the narrow dialog.
        v->setWordWrap(true);
        // An expired line stands out: the clerk is about to hand it over.
        if (label == QLatin1String("Expired"))
            AppTheme::setSheet(v, QStringLiteral("color: @error; font-size: 13pt; font-weight: 600;"));
        else
            v->setStyleSheet(QStringLiteral("font-size: 13pt; font-weight: 600;"));
        grid->addWidget(l, r, 0);
        grid->addWidget(v, r, 1);
        ++r;
    }
    layout->addLayout(grid);
    auto *note = new QLabel(QStringLiteral("Stock will be reduced immediately."), this);
    note->setProperty("tone", "caption");
    layout->addWidget(note);

    auto *buttons = new QDialogButtonBox(this);
    auto *cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    // One filled action: the one that saves.
    setPlainCancel(cancel);
    auto *save = buttons->addButton(QStringLiteral("Save Sale"), QDialogButtonBox::AcceptRole);
    save->setObjectName(QStringLiteral("saveSaleButton"));
    save->setDefault(true);
    // Enter confirms: the focus starts on the button that saves.
    save->setFocus();
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

SaleConfirmDialog::~SaleConfirmDialog() = default;
