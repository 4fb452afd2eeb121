#pragma once

#include "doctor_model.h"
#include "future.h"

#include <QDialog>

#include <optional>

class BusySpinner;
class QCompleter;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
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

    bool isSaving() const { return _saving; }
    /// The saved doctor's id once accepted: the id the backend gave a new
    /// doctor (0 when it gave none), or the edited doctor's.
    int savedDoctorId() const { return _savedId; }

private:
    void _save();
    void _setSaving(bool saving);
    void _offerSpecializations(const QString &typed);
    /// Grows the dialog with the messages under the fields, scrolling only past a short window's height.
    void _fitToForm();
    bool _check(QLineEdit *field, QLabel *problemLabel, const std::optional<QString> &problem);

    std::optional<DoctorModel> _doctor;
    bool _saving = false;
    int _savedId = 0;
    QScrollArea *_scroll = nullptr;
    QWidget *_form = nullptr;
    QLineEdit *_name = nullptr;
    QLabel *_nameProblem = nullptr;
    QLineEdit *_specialty = nullptr;
    QCompleter *_specialtyCompleter = nullptr;
    QStringListModel *_specialtyOptions = nullptr;
    QLineEdit *_qual = nullptr;
    QLineEdit *_mobile = nullptr;
    QLabel *_mobileProblem = nullptr;
    QLineEdit *_fee = nullptr;
    QLabel *_feeProblem = nullptr;
    QPushButton *_cancel = nullptr;
    QPushButton *_submit = nullptr;
    BusySpinner *_spinner = nullptr;
    WriteSender *_sender = nullptr;
};

/// Opens the form and returns at once: the saved doctor's id (see
/// `savedDoctorId`), or none when nothing was saved.
Future<std::optional<int>> showDoctorFormDialog(
    QWidget *parent, const std::optional<DoctorModel> &doctor = std::nullopt);
