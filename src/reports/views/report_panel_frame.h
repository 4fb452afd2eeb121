#pragma once

#include "export_buttons.h"

#include <QScrollArea>

class QFrame;
class QLabel;
class QVBoxLayout;

/// The page every report panel shares: it scrolls vertically, is padded
/// 24 px and starts with the head row (bold title, one grey subtitle line,
/// and on the right the "Print" and "CSV" buttons, whose table is built at
/// the press). The panel adds its sections below with `addCard` and `body`.
class ReportPanelFrame : public QScrollArea
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReportPanelFrame)

public:
    ReportPanelFrame(const QString &title, const QString &subtitle, ExportButtons::TableBuilder tableBuilder,
        QWidget *parent = nullptr);
    ~ReportPanelFrame() override;

    QVBoxLayout *body() const { return _body; }
    QWidget *page() const { return _page; }
    ExportButtons *exportButtons() const { return _export; }
    QLabel *subtitleLabel() const { return _subtitle; }

    /// A white rounded card with an optional bold heading; its layout is a QVBoxLayout.
    QFrame *addCard(const QString &heading = QString());
    /// A bold section heading outside the cards.
    QLabel *addHeading(const QString &text);
    /// An amber information line (a capped list, figures of another period).
    QLabel *addNote(const QString &text, const QString &objectName);

private:
    QWidget *_page = nullptr;
    QVBoxLayout *_body = nullptr;
    QLabel *_subtitle = nullptr;
    ExportButtons *_export = nullptr;
};

/// A plain text label (backend text is never rich text).
QLabel *reportLabel(const QString &text, const QString &style, QWidget *parent);
