#pragma once

#include "booking_model.h"
#include "export_table.h"
#include "views/period_report_panel.h"

#include <QList>

class MoreReportPage;

/// Who still owes part of a consultation fee in the period, largest due first.
class DueListPanel final : public PeriodReportPanel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DueListPanel)

public:
    /// `cappedNote` is empty unless the bookings are only the first part of the period's.
    DueListPanel(const QList<BookingModel> &bookings, const QString &rangeLabel, const QString &cappedNote,
        QWidget *parent = nullptr);
    ~DueListPanel() override;

    /// What "Print" and "CSV" hand over, stamped with the clock's time.
    ExportTable table() const;

private:
    QList<BookingModel> _dues;
    MoreReportPage *_page = nullptr;
};
