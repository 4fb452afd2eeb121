#pragma once

#include "future.h"
#include "patient_form_rules.h"
#include "patient_model.h"

#include <QDialog>

#include <optional>

class FormField;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class WriteSender;

/// Registers a new patient, or edits the one given. Adding finds or creates
/// the patient through the register; editing sends the record and reloads
/// the register. Closes with the patient's id once saved; a refused save or
/// one of unknown outcome keeps the dialog open with everything typed, and
/// while a save is on its way the dialog cannot be left.
class PatientFormDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PatientFormDialog)

public:
    static constexpr int kMobileMaxLength = 15;
    static constexpr int kAgeMaxLength = 3;

    explicit PatientFormDialog(const std::optional<PatientModel> &patient, QWidget *parent = nullptr);
    ~PatientFormDialog() override;

    bool isEdit() const { return _patient.has_value(); }
    bool isSaving() const;
    /// The saved patient's id; none until a save succeeded.
    std::optional<int> savedId() const { return _savedId; }
    /// The values as the fields hold them now.
    PatientFormInput input() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _save();
    void _showErrors(const PatientFormErrors &errors);

    std::optional<PatientModel> _patient;
    std::optional<QString> _gender;
    std::optional<QString> _bloodGroup;
    std::optional<int> _savedId;
    /// The patient an earlier press added whose details were not saved: the
    /// next press saves only the details, never a second patient.
    std::optional<int> _addedId;

    QLineEdit *_name = nullptr;
    FormField *_nameField = nullptr;
    QLineEdit *_mobile = nullptr;
    FormField *_mobileField = nullptr;
    QLineEdit *_age = nullptr;
    FormField *_ageField = nullptr;
    QComboBox *_genderBox = nullptr;
    QComboBox *_bloodBox = nullptr;
    QPlainTextEdit *_address = nullptr;
    QPushButton *_submit = nullptr;
    WriteSender *_sender = nullptr;
};

/// Opens the form (add mode without a patient) and returns at once. The
/// answer is the added or edited patient's id, none when the form was
/// cancelled or dismissed.
Future<std::optional<int>> showPatientFormDialog(
    QWidget *parent, const std::optional<PatientModel> &patient = std::nullopt);
