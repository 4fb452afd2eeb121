#pragma once

#include "export_buttons.h"

#include <QColor>
#include <QDateTime>
#include <QScrollArea>
#include <QString>

class QFrame;
class QLabel;
class QVBoxLayout;

/// The frame that the due, doctor, daily, insight, register, medicine and
/// stock report panels share: a vertically scrolling page padded 24 px, a
/// head row with the title, a grey subtitle and the export buttons, then the
/// panel's cards one under the other.
class MoreReportPage : public QScrollArea
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MoreReportPage)

public:
    MoreReportPage(const QString &title, const QString &subtitle, ExportButtons::TableBuilder builder, QWidget *parent);
    ~MoreReportPage() override;

    QVBoxLayout *body() const { return _body; }
    QWidget *content() const { return _content; }
    QLabel *titleLabel() const { return _title; }
    QLabel *subtitleLabel() const { return _subtitle; }
    ExportButtons *exportButtons() const { return _buttons; }
    void setHead(const QString &title, const QString &subtitle);

    /// A card (the theme's rounded surface) with its own column layout.
    QFrame *addCard(const QString &objectName);
    /// A card holding one centred line, for the empty states.
    QFrame *addMessageCard(const QString &text, const QColor &color, const QString &objectName);
    /// The small grey line under a table.
    QLabel *addNote(const QString &text, const QString &objectName);
    QLabel *addHeading(const QString &text);

    /// A plain-text label (backend texts never render as markup).
    static QLabel *label(const QString &text, QWidget *parent, std::optional<QColor> color = std::nullopt,
        bool bold = false, qreal pointScale = 1.0);
    static QColor grey();

    /// The subtitle of a period report's export: the label of the figures'
    /// period, the capped-list note when the figures cover only the first
    /// part of the bookings, then " • Generated " and the moment.
    static QString periodSubtitle(
        const QString &rangeLabel, const QDateTime &at, const QString &cappedNote = QString());

private:
    QWidget *_content = nullptr;
    QVBoxLayout *_body = nullptr;
    QLabel *_title = nullptr;
    QLabel *_subtitle = nullptr;
    ExportButtons *_buttons = nullptr;
};
