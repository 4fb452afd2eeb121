#pragma once

#include "future.h"

#include <QDialog>

#include <array>
#include <optional>

class ExpiryTableModel;
class FullWidthTable;
class QLabel;
class QPushButton;
class LoadStateView;

/// The batches that expire within 30, 60, 90 or 180 days, soonest first,
/// with their days left by colour, three summary cards and per row the
/// discount, return and write-off actions (which only say where they lead).
/// Changes nothing on the backend. Only the latest window's answer is shown.
class ExpiryDashboardDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ExpiryDashboardDialog)

public:
    static constexpr std::array<int, 4> windows { 30, 60, 90, 180 };

    explicit ExpiryDashboardDialog(QWidget *parent = nullptr);
    ~ExpiryDashboardDialog() override;

    int windowDays() const { return _days; }
    /// Selects the window and loads it (also when it is already selected).
    void chooseWindow(int days);
    bool isLoading() const { return _loading; }
    ExpiryTableModel *model() const { return _model; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _load();
    void _refresh();
    void _runAction(int action);

    int _days = 90;
    int _generation = 0;
    bool _loading = true;

    std::array<QPushButton *, 4> _chips {};
    QLabel *_batchesFigure = nullptr;
    QLabel *_qtyFigure = nullptr;
    QLabel *_valueFigure = nullptr;
    /// The message of the window's failed load, none while it reads or read.
    std::optional<QString> _error;
    LoadStateView *_body = nullptr;
    ExpiryTableModel *_model = nullptr;
    FullWidthTable *_table = nullptr;
};

/// Opens the dialog modally and returns at once; it always closes with false.
Future<bool> showExpiryDashboardDialog(QWidget *parent);
