#pragma once

#include "doctor_model.h"
#include "future.h"

#include <QDialog>

#include <functional>

class BusyButton;
class QComboBox;
class QDateEdit;
class TimeInputField;
class WriteSender;

/// Asks the backend to cut one date of a doctor's working time into slots of
/// the chosen length. Closes with Accepted once the backend made them; a
/// refusal or an outcome nobody knows keeps the dialog open with what was
/// entered (the latter reloads the doctor's slots through `reloadSlots`).
class AddSlotsDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AddSlotsDialog)

public:
    explicit AddSlotsDialog(
        const DoctorModel &doctor, QWidget *parent = nullptr, std::function<void()> reloadSlots = {});
    ~AddSlotsDialog() override;

    bool isSubmitting() const;

    /// The slot lengths offered, in minutes.
    static const QList<int> &durations();

private:
    void _submit();

    DoctorModel _doctor;
    std::function<void()> _reloadSlots;
    QDateEdit *_date = nullptr;
    QComboBox *_duration = nullptr;
    TimeInputField *_start = nullptr;
    TimeInputField *_end = nullptr;
    BusyButton *_create = nullptr;
    WriteSender *_sender = nullptr;
};

/// Opens the dialog and returns at once; true only when slots were made.
/// `reloadSlots` runs when an attempt ended without a clear answer; it must
/// guard its own captures.
Future<bool> showAddSlotsDialog(QWidget *parent, const DoctorModel &doctor, std::function<void()> reloadSlots = {});
