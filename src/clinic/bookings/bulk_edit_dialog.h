#pragma once

#include "bulk_row.h"
#include "doctor_model.h"
#include "future.h"

#include <QDate>
#include <QDialog>
#include <QList>

#include <optional>

class DoctorPick;
class QLabel;
class RetryBar;
class QListWidget;
class QPushButton;
class QStackedWidget;
class WriteSender;

/// Moves many appointments of one doctor from one date to another in one
/// request: pick the doctor and the date, Get the day's appointments, tick
/// them, pick the new date and confirm. The backend moves what it can.
class BulkEditDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BulkEditDialog)

public:
    explicit BulkEditDialog(QWidget *parent = nullptr);
    ~BulkEditDialog() override;

    const QList<DoctorModel> &doctors() const { return _doctors; }
    const QList<BulkRow> &rows() const { return _rows; }
    const QList<int> &selectedIds() const { return _selected; }
    std::optional<QDate> fromDate() const { return _fromDate; }
    std::optional<QDate> newDate() const { return _newDate; }
    bool isLoadingRows() const { return _loadingRows; }
    bool isSubmitting() const { return _submitting; }
    /// True once any appointment was moved, also by a partial move: the
    /// bookings list must be reloaded however the dialog closes.
    bool movedAny() const { return _movedAny; }

    /// After a partial move, leaving says what moved and where, beside the list it reloads.
    void reject() override;

    void chooseDoctor(int doctorId);
    void setFromDate(const QDate &date);
    void setNewDate(const QDate &date);
    void loadRows();
    void toggleRow(int bookingId);
    void toggleSelectAll();
    void submit();

    /// "05 Mar 2025".
    static QString displayDate(const QDate &date);

private:
    void _loadDoctors();
    void _redraw();
    void _pickDate(bool from);
    bool _allSelected() const;
    static QByteArray _moveRequest(const QList<int> &ids, const QDate &target);
    void _sendMove(const QList<int> &ids, const QDate &target);

    QList<DoctorModel> _doctors;
    std::optional<int> _doctorId;
    std::optional<QDate> _fromDate;
    std::optional<QDate> _newDate;
    QList<BulkRow> _rows;
    QList<int> _selected;
    bool _loadingRows = false;
    bool _loadingDoctors = true;
    /// Why the doctors could not be read; none while they read or read.
    std::optional<QString> _doctorsError;
    bool _submitting = false;
    std::optional<QString> _error;
    bool _movedAny = false;
    /// What partial moves took, for the word on leaving.
    int _movedCount = 0;
    QDate _movedTo;
    /// Counts fetches: an answer for a doctor or date no longer chosen is dropped.
    quint64 _rowsRequest = 0;
    WriteSender *_sender = nullptr;

    DoctorPick *_doctorPick = nullptr;
    QPushButton *_fromButton = nullptr;
    QPushButton *_get = nullptr;
    QStackedWidget *_box = nullptr;
    RetryBar *_rowsFailure = nullptr;
    QListWidget *_list = nullptr;
    QPushButton *_newButton = nullptr;
    QLabel *_selectedBadge = nullptr;
    QPushButton *_all = nullptr;
    QPushButton *_close = nullptr;
    QPushButton *_update = nullptr;
};

/// True when anything was moved while the dialog was open.
Future<bool> showBulkEditDialog(QWidget *context);
