/*
 * Supplies the common page of the report panels and the building blocks they fill it with. A panel
 * calls fill() once to put a page inside itself, then adds tables, cards and notes to the returned
 * page in the order they should appear. Tables and grey notes pass through add(), which keeps them
 * above the last item of the body. The static helpers make labels and cells in one style and need
 * no page.
 */
#include "more_report_page.h"

#include "app_theme.h"
#include "data/report_period.h"
#include "material_icons.h"

#include "formats.h"
#include "full_width_table.h"
#include "material_icons.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

MoreReportPage::MoreReportPage(
    const QString &title, const QString &subtitle, ExportButtons::TableBuilder builder, QWidget *parent)
    : ReportPanelFrame(title, subtitle, std::move(builder), parent)
{
}

MoreReportPage::~MoreReportPage() = default;

// The panel must not have a layout yet, as Qt refuses a second one. The page becomes the panel's
// child and lives as long as it does, so callers hold the returned pointer without owning it. A
// capped note is added first and so precedes the sections the caller adds later.
MoreReportPage *MoreReportPage::fill(QWidget *panel, const QString &title, const QString &subtitle,
    ExportButtons::TableBuilder builder, const QString &cappedNote)
{
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *page = new MoreReportPage(title, subtitle, std::move(builder), panel);
    layout->addWidget(page);
    if (!cappedNote.isEmpty())
        page->addNote(cappedNote, QStringLiteral("cappedNote"));
    return page;
}

void MoreReportPage::add(QWidget *section)
{
    // The page scrolls as one: a table on it shows all its rows.
    if (auto *table = qobject_cast<FullWidthTable *>(section))
        table->setFitsRows(true);
    // Inserts before the body's last item, which therefore stays last: with 3 items the section
    // goes in at index 2. Sections appear in the order they were added.
    body()->insertWidget(body()->count() - 1, section);
}

FullWidthTable *MoreReportPage::addTable(const QStringList &headers, const QList<int> &flexes,
    const QSet<int> &rightAligned, QList<QList<FlexCell>> rows, std::optional<QList<FlexCell>> footer,
    const QString &objectName)
{
    auto *table = new FullWidthTable(headers, flexes, rightAligned, std::move(rows), std::move(footer), page());
    table->setObjectName(objectName);
    add(table);
    return table;
}

void MoreReportPage::setHead(const QString &title, const QString &subtitle)
{
    // The title label is found by its object name, so renaming it would leave the old title in
    // place without an error.
    if (auto *t = page()->findChild<QLabel *>(QStringLiteral("panelTitle")))
        t->setText(title);
    subtitleLabel()->setText(subtitle);
}

QFrame *MoreReportPage::addMessageCard(const QString &text, const QColor &color, const QString &objectName)
{
    QFrame *card = addCard();
    QLabel *line = label(text, card, color, true);
    line->setAlignment(Qt::AlignCenter);
    line->setObjectName(objectName);
    // The taller margins, 28 px above and below, replace the card's own for this single centred
    // line.
    card->layout()->setContentsMargins(16, 28, 16, 28);
    card->layout()->addWidget(line);
    return card;
}

QLabel *MoreReportPage::addGreyNote(const QString &text, const QString &objectName)
{
    QLabel *note = label(text, page(), grey(), false, 11);
    note->setObjectName(objectName);
    note->setWordWrap(true);
    add(note);
    return note;
}

// Only the parts asked for go into the style: bold at 11 px without a colour gives "font-weight:
// 700;font-size: 11px;". A size of zero or less adds no font size.
QLabel *MoreReportPage::label(
    const QString &text, QWidget *parent, std::optional<QColor> color, bool bold, int pixelSize)
{
    QString style;
    // The colour is written with its alpha, so a translucent one keeps its transparency in the
    // style sheet.
    if (color)
        style += QStringLiteral("color: %1;").arg(color->name(QColor::HexArgb));
    if (bold)
        style += QStringLiteral("font-weight: 700;");
    if (pixelSize > 0)
        style += QStringLiteral("font-size: %1px;").arg(pixelSize);
    return reportLabel(text, style, parent);
}

QColor MoreReportPage::grey()
{
    return AppTheme::current().mutedText;
}

FlexCell MoreReportPage::dateCell(const QString &date)
{
    // The date is captured by value because the cell is built later, when the factory is called
    // with its parent. The same formatted date also goes along as the cell's text.
    const auto cell = [date](QWidget *parent) -> QWidget * {
        auto *box = new QWidget(parent);
        auto *row = new QHBoxLayout(box);
        row->setContentsMargins(8, 0, 4, 0);
        row->setSpacing(6);
        auto *icon = new QLabel(box);
        icon->setPixmap(MaterialIcons::pixmap(MaterialIcons::Glyph::calendarMonth, grey(), 16));
        row->addWidget(icon);
        row->addWidget(label(fmtDate(date), box, std::nullopt, true), 1);
        return box;
    };
    return FlexCell::withChild(cell, fmtDate(date));
}

// The parts are joined by bullets, and an empty note is skipped with its bullet, so the label is
// then followed directly by the "Generated" stamp.
QString MoreReportPage::periodSubtitle(const QString &rangeLabel, const QDateTime &at, const QString &cappedNote)
{
    QString s = rangeLabel;
    if (!cappedNote.isEmpty())
        s += QStringLiteral(" \u2022 ") + cappedNote;
    return s + QStringLiteral(" \u2022 Generated ") + ReportPeriod::generatedStamp(at);
}
