/*
 * Builds the fixed frame of an entry form once, in the constructor: a scroll area in the host, a
 * centred column in it, then card, heading, rows and tip from top to bottom. The form then fills
 * the layouts that the accessors hand out. Later changes here are limited to the heading's counts
 * and to widgets inserted above the tip.
 */
#include "entry_form_page.h"

#include "material_icons.h"

#include <QColor>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

EntryFormPage::EntryFormPage(QWidget *host, const QString &scrollName, const QString &cardName, char32_t glyph,
    const QColor &glyphColour, const QString &title, const QString &tip)
    : QObject(host)
{
    auto *outer = new QVBoxLayout(host);
    outer->setContentsMargins(0, 0, 0, 0);
    _scroll = new QScrollArea(host);
    _scroll->setObjectName(scrollName);
    _scroll->setWidgetResizable(true);
    _scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(_scroll);

    // Created without a parent because setWidget() below hands it to the scroll area.
    auto *page = new QWidget();
    auto *centre = new QHBoxLayout(page);
    _content = new QWidget(page);
    _content->setMaximumWidth(1000);
    // The empty stretches take width only once the content has reached its 1000 px: in a row of
    // 1400 px about 200 px go to each side.
    centre->addStretch(0);
    centre->addWidget(_content, 1);
    centre->addStretch(0);
    _scroll->setWidget(page);
    _column = new QVBoxLayout(_content);

    _card = new QFrame(_content);
    _card->setObjectName(cardName);
    _card->setProperty("card", true);
    _cardLayout = new QVBoxLayout(_card);
    _titleRow = new QHBoxLayout();
    _titleIcon = new QLabel(_card);
    _titleIcon->setPixmap(MaterialIcons::pixmap(glyph, glyphColour, 20));
    _titleRow->addWidget(_titleIcon);
    auto *titleLabel = new QLabel(title, _card);
    titleLabel->setProperty("heading", "card");
    _titleRow->addWidget(titleLabel);
    _titleRow->addStretch(1);
    _cardLayout->addLayout(_titleRow);
    _column->addWidget(_card);

    _headingRow = new QHBoxLayout();
    _heading = new QLabel(_content);
    _heading->setObjectName(QStringLiteral("medicinesHeading"));
    _heading->setProperty("heading", "group");
    _headingRow->addWidget(_heading);
    _headingRow->addStretch(1);
    _column->addLayout(_headingRow);

    _rowsLayout = new QVBoxLayout();
    _rowsLayout->setSpacing(6);
    _column->addLayout(_rowsLayout);

    _tip = new QLabel(tip, _content);
    _tip->setProperty("tone", "caption");
    _column->addWidget(_tip);
    // Takes up spare height at the bottom, so a short form stays at the top.
    _column->addStretch(1);
}

EntryFormPage::~EntryFormPage() = default;

void EntryFormPage::addBelowRows(QWidget *widget)
{
    // The tip's index is looked up at each call because it moves: the first widget goes in at 3,
    // after card, heading and rows, which puts the tip at 4, where the next one goes. Widgets thus
    // stand in call order.
    _column->insertWidget(_column->indexOf(_tip), widget);
}

void EntryFormPage::showCounts(int valid, int all)
{
    _heading->setText(QStringLiteral("Medicines (%1/%2)").arg(valid).arg(all));
}
