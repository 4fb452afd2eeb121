#include "ok_cancel_buttons.h"

#include "app_theme.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

void setPlainCancel(QPushButton *button)
{
    // The hook re-polishes, so a button its box has polished already changes too.
    AppTheme::setHook(button, "variant", QStringLiteral("text"));
}

QDialogButtonBox *okCancelButtons(QDialog *dialog)
{
    auto *box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    box->button(QDialogButtonBox::Ok)->setDefault(true);
    box->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("okButton"));
    box->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancelButton"));
    // The box has sized, and so polished, its buttons already: the hook re-polishes.
    setPlainCancel(box->button(QDialogButtonBox::Cancel));
    QObject::connect(box, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return box;
}
