#pragma once

#include <QString>
#include <QWidget>

/// A report panel of one period's figures. It keeps what titles the export:
/// the label of the figures' period and, when they cover only the first
/// part of the bookings, the capped-list note (otherwise empty).
class PeriodReportPanel : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PeriodReportPanel)

public:
    ~PeriodReportPanel() override;

protected:
    PeriodReportPanel(const QString &rangeLabel, const QString &cappedNote, QWidget *parent);

    /// `MoreReportPage::periodSubtitle` of the period, the note and the
    /// platform clock's present moment.
    QString exportSubtitle() const;

private:
    QString _rangeLabel;
    QString _cappedNote;
};
