#pragma once

#include "future.h"

#include <QDialog>

class QPushButton;

/// "Delete <name>? This cannot be undone." with "Cancel" and a red
/// "Delete". Cancel is the default, so a stray Enter deletes nothing.
class PatientDeleteDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PatientDeleteDialog)

public:
    explicit PatientDeleteDialog(const QString &patientName, QWidget *parent = nullptr);
    ~PatientDeleteDialog() override;

    QPushButton *deleteButton() const { return _delete; }
    QPushButton *cancelButton() const { return _cancel; }

private:
    QPushButton *_cancel = nullptr;
    QPushButton *_delete = nullptr;
};

/// Opens the question and returns at once: true only for "Delete"; Cancel,
/// Esc and a click outside answer false.
Future<bool> askPatientDelete(QWidget *parent, const QString &patientName);
