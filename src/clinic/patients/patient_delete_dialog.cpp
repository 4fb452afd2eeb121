/*
 * Builds a modal yes/no question about one patient and hands the answer back as a future. The
 * constructor wires Cancel to reject and Delete to accept, and askPatientDelete creates the
 * dialog, opens it and returns without waiting.
 */
#include "patient_delete_dialog.h"
#include "app_theme.h"

#include "outside_click_closer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

PatientDeleteDialog::PatientDeleteDialog(const QString &patientName, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("patientDeleteDialog"));
    setWindowTitle(tr("Delete Patient"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(tr("Delete Patient"), this);
    title->setTextFormat(Qt::PlainText);
    QFont titleFont = title->font();
    titleFont.setPixelSize(18);
    titleFont.setBold(true);
    title->setFont(titleFont);
    auto *text = new QLabel(this);
    text->setObjectName(QStringLiteral("deleteQuestion"));
    // Set before the name goes in, so a name such as "<b>A</b>" is shown as typed and not rendered
    // as markup.
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setText(tr("Delete %1? This cannot be undone.").arg(patientName));
    text->setMinimumWidth(320);
    layout->addWidget(title);
    layout->addWidget(text);

    auto *buttons = new QHBoxLayout();
    _cancel = new QPushButton(tr("Cancel"), this);
    _cancel->setObjectName(QStringLiteral("cancelButton"));
    _cancel->setProperty("variant", QStringLiteral("text"));
    _cancel->setDefault(true);
    _delete = new QPushButton(tr("Delete"), this);
    _delete->setObjectName(QStringLiteral("confirmDeleteButton"));
    // Push buttons in a dialog are auto-default, and one that gains focus takes over Enter.
    // Turning this off leaves Cancel as the button Enter presses.
    _delete->setAutoDefault(false);
    _delete->setProperty("variant", QStringLiteral("danger"));
    buttons->addStretch();
    buttons->addWidget(_cancel);
    buttons->addWidget(_delete);
    layout->addLayout(buttons);

    connect(_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(_delete, &QPushButton::clicked, this, &QDialog::accept);
    _cancel->setFocus();
}

PatientDeleteDialog::~PatientDeleteDialog() = default;

Future<bool> askPatientDelete(QWidget *parent, const QString &patientName)
{
    auto *dialog = new PatientDeleteDialog(patientName, parent);
    // No caller keeps the pointer; the dialog deletes itself once it is closed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    return openForAcceptance(dialog);
}
