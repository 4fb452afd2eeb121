/*
 * Builds the scrolling page that report panels fill: a head row of title, subtitle and export
 * buttons, then whatever is added below. The constructor creates the content widget and its column
 * layout, and the add methods append to that column in the order they are called. Text goes
 * through label(), which sets weight, size and colour in one place.
 */
#include "more_report_page.h"

#include "report_period.h"

#include "app_theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

MoreReportPage::MoreReportPage(
    const QString &title, const QString &subtitle, ExportButtons::TableBuilder builder, QWidget *parent)
    : QScrollArea(parent)
{
    // The content follows the width of the viewport. With the horizontal scroll bar off, text that
    // is too long has to wrap, hence the word wrap on the subtitle and notes.
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _content = new QWidget(this);
    _content->setObjectName(QStringLiteral("reportPageContent"));
    _body = new QVBoxLayout(_content);
    _body->setContentsMargins(24, 24, 24, 24);
    _body->setSpacing(16);

    auto *head = new QHBoxLayout;
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    _title = label(title, _content, std::nullopt, true, 1.35);
    _title->setObjectName(QStringLiteral("reportTitle"));
    _subtitle = label(subtitle, _content, grey());
    _subtitle->setObjectName(QStringLiteral("reportSubtitle"));
    _subtitle->setWordWrap(true);
    texts->addWidget(_title);
    texts->addWidget(_subtitle);
    // The stretch gives the texts the spare width and so pushes the buttons to the right edge.
    head->addLayout(texts, 1);
    _buttons = new ExportButtons(std::move(builder), _content);
    head->addWidget(_buttons, 0, Qt::AlignTop);
    _body->addLayout(head);
    // QScrollArea needs the layout to be in place before setWidget(), or the content would not
    // show.
    setWidget(_content);
}

MoreReportPage::~MoreReportPage() = default;

// Changes only the labels on screen; the export takes its title and subtitle from the table
// builder.
void MoreReportPage::setHead(const QString &title, const QString &subtitle)
{
    _title->setText(title);
    _subtitle->setText(subtitle);
}

QFrame *MoreReportPage::addCard(const QString &objectName)
{
    auto *card = new QFrame(_content);
    card->setObjectName(objectName);
    card->setProperty("card", true);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(10);
    _body->addWidget(card);
    return card;
}

QFrame *MoreReportPage::addMessageCard(const QString &text, const QColor &color, const QString &objectName)
{
    QFrame *card = addCard(objectName);
    QLabel *line = label(text, card, color, true);
    line->setAlignment(Qt::AlignCenter);
    line->setObjectName(objectName + QStringLiteral("Text"));
    // Replaces the even 16 px set by addCard() with more room above and below the single line.
    card->layout()->setContentsMargins(16, 28, 16, 28);
    card->layout()->addWidget(line);
    return card;
}

QLabel *MoreReportPage::addNote(const QString &text, const QString &objectName)
{
    QLabel *note = label(text, _content, grey(), false, 0.85);
    note->setObjectName(objectName);
    note->setWordWrap(true);
    _body->addWidget(note);
    return note;
}

QLabel *MoreReportPage::addHeading(const QString &text)
{
    QLabel *heading = label(text, _content, std::nullopt, true, 1.1);
    _body->addWidget(heading);
    return heading;
}

QLabel *MoreReportPage::label(
    const QString &text, QWidget *parent, std::optional<QColor> color, bool bold, qreal pointScale)
{
    auto *l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    QFont f = l->font();
    f.setBold(bold);
    // pointSizeF() is -1 for a font sized in pixels, which cannot be scaled this way and keeps its
    // size.
    if (pointScale != 1.0 && f.pointSizeF() > 0)
        f.setPointSizeF(f.pointSizeF() * pointScale);
    l->setFont(f);
    // Without a colour the palette is left alone and the label keeps its inherited text colour.
    if (color) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, *color);
        l->setPalette(p);
    }
    return l;
}

QColor MoreReportPage::grey()
{
    // The theme is read at the time of the call, so the colour returned does not follow a later
    // switch of theme.
    return AppTheme::current().mode == ThemeMode::dark ? QColor(0x9CA3AF) : QColor(0x6B7280);
}

QString MoreReportPage::periodSubtitle(const QString &rangeLabel, const QDateTime &at, const QString &cappedNote)
{
    QString s = rangeLabel;
    // An empty note leaves out its separator too: "March 2026" is then followed directly by " •
    // Generated " and the stamp.
    if (!cappedNote.isEmpty())
        s += QStringLiteral(" \u2022 ") + cappedNote;
    return s + QStringLiteral(" \u2022 Generated ") + ReportPeriod::generatedStamp(at);
}
