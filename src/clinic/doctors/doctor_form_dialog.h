#pragma once

#include "doctor_model.h"
#include "future.h"

#include <QDialog>

#include <optional>

class FormField;
class FormScrollArea;
class QCompleter;
class QLineEdit;
class QPushButton;
class QStringListModel;
class WriteSender;

/// Adds a doctor, or edits the one given, through the window's doctor list,
/// which has reloaded by the time the dialog closes with Accepted. A refused
/// save or one of unknown outcome keeps the dialog open with what was typed;
/// while a save is on its way the dialog cannot be left.
class DoctorFormDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DoctorFormDialog)

public:
    explicit DoctorFormDialog(const std::optional<DoctorModel> &doctor, QWidget *parent = nullptr);
    ~DoctorFormDialog() override;

    bool isSaving() const;
    /// The saved doctor's id once accepted: the id the backend gave a new
    /// doctor (0 when it gave none), or the edited doctor's.
    int savedDoctorId() const { return _savedId; }

private:
    void _save();
    void _offerSpecializations(const QString &typed);

    std::optional<DoctorModel> _doctor;
    int _savedId = 0;
    FormScrollArea *_scroll = nullptr;
    FormField *_nameField = nullptr;
    QLineEdit *_name = nullptr;
    QLineEdit *_specialty = nullptr;
    QCompleter *_specialtyCompleter = nullptr;
    QStringListModel *_specialtyOptions = nullptr;
    QLineEdit *_qual = nullptr;
    FormField *_mobileField = nullptr;
    QLineEdit *_mobile = nullptr;
    FormField *_feeField = nullptr;
    QLineEdit *_fee = nullptr;
    QPushButton *_submit = nullptr;
    WriteSender *_sender = nullptr;
};

/// Opens the form and returns at once: the saved doctor's id (see
/// `savedDoctorId`), or none when nothing was saved.
Future<std::optional<int>> showDoctorFormDialog(
    QWidget *parent, const std::optional<DoctorModel> &doctor = std::nullopt);
