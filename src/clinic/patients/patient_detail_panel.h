#pragma once

#include "patient_model.h"

#include <QWidget>

class BusySpinner;
class ElidedLabel;
class FlowLayout;
class PatientHistoryModel;
class QLabel;
class QListView;
class QPushButton;
class QStackedWidget;
class QToolButton;
class WriteSender;

/// The selected patient of the patients section: the register's data with
/// edit and delete, and the patient's booking history from the backend. The
/// section makes one panel per patient; a changed record of the same patient
/// goes to `setPatient` and the history is not fetched again.
class PatientDetailPanel final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PatientDetailPanel)

public:
    explicit PatientDetailPanel(const PatientModel &patient, QWidget *parent = nullptr);
    ~PatientDetailPanel() override;

    int patientId() const { return _patient.patientId(); }
    const PatientModel &patient() const { return _patient; }
    void setPatient(const PatientModel &patient);

    bool isHistoryLoading() const { return _historyLoading; }
    /// The last history request failed; the header says so until a refresh succeeds.
    bool historyFailed() const { return _historyFailed; }
    const PatientHistoryModel &history() const { return *_history; }
    bool isDeleting() const { return _deleting; }

    /// Fetches the history again; ignored while a request runs.
    void refreshHistory();

signals:
    /// The patient was deleted and the register reloaded.
    void deleted();

private:
    void _buildProfile(class QVBoxLayout *layout);
    void _buildHistory(QVBoxLayout *layout);
    void _showProfile();
    void _showHistory();
    void _loadBookingHistory();
    void _onEdit();
    void _confirmDelete();
    void _sendDelete();
    void _setDeleting(bool deleting);

    PatientModel _patient;
    bool _historyLoading = false;
    bool _historyFailed = false;
    bool _deleting = false;
    WriteSender *_deleter = nullptr;
    quint64 _historyRequest = 0;

    QLabel *_avatar = nullptr;
    ElidedLabel *_name = nullptr;
    QLabel *_code = nullptr;
    QLabel *_mobile = nullptr;
    QPushButton *_edit = nullptr;
    QPushButton *_delete = nullptr;
    QWidget *_chips = nullptr;
    FlowLayout *_chipLayout = nullptr;

    QLabel *_historyCount = nullptr;
    QLabel *_historyError = nullptr;
    QToolButton *_historyRefresh = nullptr;
    QStackedWidget *_historyBody = nullptr;
    BusySpinner *_historySpinner = nullptr;
    QListView *_historyList = nullptr;
    PatientHistoryModel *_history = nullptr;
};
