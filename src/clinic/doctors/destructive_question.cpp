/*
 * Asks a question in a message box without blocking the caller: the answer comes through the
 * Future, resolved when the box finishes, and the box then deletes itself.
 */
#include "destructive_question.h"

#include <QMessageBox>
#include <QPushButton>

namespace DoctorsUi
{

Future<bool> askDestructive(QWidget *parent, const QString &title, const QString &text, const QString &confirmLabel)
{
    Future<bool> result;
    auto *box = new QMessageBox(parent);
    box->setObjectName(QStringLiteral("destructiveQuestion"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowTitle(title);
    box->setText(title);
    box->setInformativeText(text);
    // Names and texts appear as typed; a "<b>" in them is not taken as markup.
    box->setTextFormat(Qt::PlainText);
    box->setIcon(QMessageBox::Warning);
    QPushButton *cancel = box->addButton(QObject::tr("Cancel"), QMessageBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    QPushButton *confirm = box->addButton(confirmLabel, QMessageBox::AcceptRole);
    confirm->setObjectName(QStringLiteral("confirmButton"));
    confirm->setStyleSheet(QStringLiteral("QPushButton { background: #C62828; color: white; }"));
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    // The clicked button is compared because the number passed by the signal is no reliable yes or
    // no for buttons with custom labels.
    QObject::connect(box, &QMessageBox::finished, box,
        [result, box, confirm](int) mutable { result.resolve(box->clickedButton() == confirm); });
    box->open();
    return result;
}

} // namespace DoctorsUi
