/*
 * Builds a scrolling page with a head row at the top and a stretch at the bottom, and puts each
 * added card, heading or note just above that stretch. The stretch must therefore stay the last
 * item of `_body`, also when a caller adds sections through `body()`. The page owns the widgets
 * returned here.
 */
#include "report_panel_frame.h"
#include "app_theme.h"

#include "material_icons.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

QLabel *reportLabel(const QString &text, const QString &style, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    // Styles may hold names such as @mutedText, which Qt's own style sheets do not know, so they
    // go through the theme.
    if (!style.isEmpty())
        AppTheme::setSheet(label, style);
    return label;
}

ReportPanelFrame::ReportPanelFrame(
    const QString &title, const QString &subtitle, ExportButtons::TableBuilder tableBuilder, QWidget *parent)
    : QScrollArea(parent)
{
    setObjectName(QStringLiteral("reportPanel"));
    // Lets the page grow with the viewport; otherwise it would keep its own size and not fill a
    // wide pane.
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    // A page whose cards need more than a narrow pane scrolls sideways rather than cut them.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    _page = new QWidget(this);
    _page->setObjectName(QStringLiteral("reportPanelPage"));
    _body = new QVBoxLayout(_page);
    _body->setContentsMargins(24, 24, 24, 24);
    _body->setSpacing(16);

    auto *head = new QHBoxLayout();
    auto *texts = new QVBoxLayout();
    texts->setSpacing(2);
    QLabel *titleLabel = reportLabel(title, QStringLiteral("font-size: 18px; font-weight: 700;"), _page);
    titleLabel->setObjectName(QStringLiteral("panelTitle"));
    _subtitle = reportLabel(subtitle, QStringLiteral("font-size: 12px; color: @mutedText;"), _page);
    _subtitle->setObjectName(QStringLiteral("panelSubtitle"));
    texts->addWidget(titleLabel);
    texts->addWidget(_subtitle);
    head->addLayout(texts, 1);
    _export = new ExportButtons(std::move(tableBuilder), _page);
    head->addWidget(_export, 0, Qt::AlignTop);
    _body->addLayout(head);
    // Takes up the spare height so that sections stay together at the top. With only the head and
    // this stretch the count is 2, so the first section goes in at index 1, the next at 2.
    _body->addStretch(1);
    // Comes last, as a scroll area wants the page's layout in place when it takes the page over.
    setWidget(_page);
}

ReportPanelFrame::~ReportPanelFrame() = default;

QFrame *ReportPanelFrame::addCard(const QString &heading)
{
    auto *card = new QFrame(_page);
    card->setObjectName(QStringLiteral("reportCard"));
    // The selector names the card itself, so the border does not spread to the labels and frames
    // inside it.
    AppTheme::setSheet(card,
        QStringLiteral("QFrame#reportCard { background: palette(base); border: 1px solid @border;"
                       " border-radius: 12px; }"));
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(10);
    if (!heading.isEmpty())
        layout->addWidget(reportLabel(heading, QStringLiteral("font-weight: 700; font-size: 14px;"), card));
    _body->insertWidget(_body->count() - 1, card);
    return card;
}

QLabel *ReportPanelFrame::addHeading(const QString &text)
{
    QLabel *label = reportLabel(text, QStringLiteral("font-weight: 700; font-size: 14px;"), _page);
    _body->insertWidget(_body->count() - 1, label);
    return label;
}

QLabel *ReportPanelFrame::addNote(const QString &text, const QString &objectName)
{
    QLabel *label = reportLabel(text,
        QStringLiteral("color: @warningText; background: @warning:0.12; border-radius: 8px; padding: 6px 10px;"),
        _page);
    label->setObjectName(objectName);
    label->setWordWrap(true);
    _body->insertWidget(_body->count() - 1, label);
    return label;
}
