#pragma once

#include "views/report_panel_frame.h"

#include "flex_cell.h"

#include <QColor>
#include <QDateTime>
#include <QString>

#include <optional>

class FullWidthTable;
class QFrame;
class QLabel;

/// A table cell's style: a colour, bold or both.
inline FlexCell::Style cellStyle(std::optional<QColor> color, bool bold = false)
{
    FlexCell::Style s;
    s.color = color;
    if (bold)
        s.bold = true;
    return s;
}

/// The report panel frame with the few pieces the due, doctor, daily,
/// insight, register, medicine and stock panels add to it: sections placed
/// in order above the frame's closing stretch, a centred message card for
/// the empty states, the small grey note under a table, a head that can
/// change (the stock alerts' segment) and the export subtitle of a period.
class MoreReportPage final : public ReportPanelFrame
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MoreReportPage)

public:
    MoreReportPage(const QString &title, const QString &subtitle, ExportButtons::TableBuilder builder, QWidget *parent);
    ~MoreReportPage() override;

    /// A page filling `panel` edge to edge, the one content of a report
    /// panel; when the figures cover only the first part of the bookings,
    /// `cappedNote` heads it (object name "cappedNote").
    static MoreReportPage *fill(QWidget *panel, const QString &title, const QString &subtitle,
        ExportButtons::TableBuilder builder, const QString &cappedNote = QString());

    /// Places a section; a table shows all its rows and leaves the scrolling to the page.
    void add(QWidget *section);
    /// Places a table of the given columns and rows, named `objectName`.
    FullWidthTable *addTable(const QStringList &headers, const QList<int> &flexes, const QSet<int> &rightAligned,
        QList<QList<FlexCell>> rows, std::optional<QList<FlexCell>> footer, const QString &objectName);
    void setHead(const QString &title, const QString &subtitle);
    QFrame *addMessageCard(const QString &text, const QColor &color, const QString &objectName);
    QLabel *addGreyNote(const QString &text, const QString &objectName);

    /// A plain-text label (backend texts never render as markup).
    static QLabel *label(const QString &text, QWidget *parent, std::optional<QColor> color = std::nullopt,
        bool bold = false, int pixelSize = 0);
    static QColor grey();
    /// A register's date cell: the calendar icon and the day, bold; the day
    /// as day/month/year is the cell's text.
    static FlexCell dateCell(const QString &date);

    /// The subtitle of a period report's export: the label of the figures'
    /// period, the capped-list note when the figures cover only the first
    /// part of the bookings, then " • Generated " and the moment.
    static QString periodSubtitle(
        const QString &rangeLabel, const QDateTime &at, const QString &cappedNote = QString());
};
