/*
 * Shows one of three stock lists at a time, chosen with a bar of three buttons by mouse or arrow
 * keys. The chosen index lives in a shared integer, so it can outlast the panel. Clicks and keys
 * go through setSegment(), which stores the index and calls _showList(); setData() replaces the
 * figures and calls it too. That method brings heading, button states and list in line with the
 * index, building the list afresh each time. The export reads the same index and data when called.
 */
#include "stock_alerts_panel.h"

#include "more_report_page.h"
#include "report_tone_look.h"

#include "app_theme.h"
#include "choice_chip.h"
#include "clock.h"
#include "formats.h"
#include "full_width_table.h"
#include "platform.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

// A null pointer gives the panel a private integer starting at 0. The parameter may be moved from
// here, so the body has to read _segment and not segment.
StockAlertsPanel::StockAlertsPanel(const InventoryReportData &data, std::shared_ptr<int> segment, QWidget *parent)
    : QWidget(parent)
    , _data(data)
    , _segment(segment ? std::move(segment) : std::make_shared<int>(0))
{
    setObjectName(QStringLiteral("stockAlertsPanel"));
    // An index outside 0 to 2 falls back to the first list. The correction is written to the
    // shared integer, so its other holders see it as well.
    if (*_segment < 0 || *_segment > 2)
        *_segment = 0;
    // The callback calls table() at export time, so it follows later changes of segment and data.
    // The heading set here is set again by _showList().
    _page = MoreReportPage::fill(this, StockAlertsFigures::title(*_segment), StockAlertsFigures::subtitle(*_segment),
        [this] { return table(); });

    auto *bar = new QFrame(_page->page());
    bar->setObjectName(QStringLiteral("segmentBar"));
    AppTheme::setSheet(bar,
        QStringLiteral(
            "QFrame#segmentBar { background: @mutedText:0.14; border-radius: 10px; }"
            "QFrame#segmentBar QPushButton { border: none; background: transparent; color: @mutedText; padding: 8px; "
            "border-radius: 8px; }"
            "QFrame#segmentBar QPushButton:checked { background: @surface; color: @primary; font-weight: bold; }"
            "QFrame#segmentBar QPushButton:focus { outline: 1px solid @primary; }"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(4);
    for (int i = 0; i < 3; ++i) {
        auto *part = new ChoiceChip(StockAlertsFigures::switchLabel(i, _data.summary), bar);
        part->setObjectName(QStringLiteral("segment%1").arg(i));
        part->setCursor(Qt::PointingHandCursor);
        part->setAccessibleName(StockAlertsFigures::title(i));
        // Key presses on each button pass through eventFilter() of this panel, which turns Left
        // and Right into a change of segment.
        part->installEventFilter(this);
        connect(part, &QPushButton::clicked, this, [this, i] { setSegment(i); });
        row->addWidget(part, 1);
        _parts.append(part);
    }
    _page->add(bar);
    _showList();
}

StockAlertsPanel::~StockAlertsPanel() = default;

QPushButton *StockAlertsPanel::segmentButton(int segment) const
{
    // value() gives a null pointer for an index outside the bar, where at() would assert.
    return _parts.value(segment);
}

void StockAlertsPanel::setSegment(int segment)
{
    // An index out of range is ignored, and the current choice stays. Choosing the current segment
    // again is allowed and simply rebuilds its list.
    if (segment < 0 || segment > 2)
        return;
    *_segment = segment;
    _showList();
}

void StockAlertsPanel::setData(const InventoryReportData &data)
{
    // The data must be replaced first, because both the button labels and the rebuilt list read
    // from _data. The buttons themselves are kept, so keyboard focus on the bar survives a
    // refresh.
    _data = data;
    for (int i = 0; i < _parts.size(); ++i)
        _parts.at(i)->setText(StockAlertsFigures::switchLabel(i, _data.summary));
    _showList();
}

// Brings the page in line with *_segment and _data. It relies on _page and the buttons existing,
// so the constructor calls it last.
void StockAlertsPanel::_showList()
{
    const int seg = *_segment;
    _page->setHead(StockAlertsFigures::title(seg), StockAlertsFigures::subtitle(seg));
    // Every button is set, not just the new one, so the previous choice is released and a click on
    // the chosen button can't leave the bar with none checked.
    for (int i = 0; i < _parts.size(); ++i)
        _parts.at(i)->setChecked(i == seg);

    // On the first call _list is null and the delete does nothing. Later it destroys the old list
    // with its children, which also takes it out of the page's layout before the new one is added.
    delete _list;
    _list = new QWidget(_page->page());
    _list->setObjectName(QStringLiteral("alertList"));
    auto *column = new QVBoxLayout(_list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    const QList<StockAlertRow> &alerts = StockAlertsFigures::rows(seg, _data);
    if (alerts.isEmpty()) {
        auto *card = new QFrame(_list);
        card->setObjectName(QStringLiteral("alertsEmpty"));
        card->setProperty("card", true);
        auto *inner = new QVBoxLayout(card);
        inner->setContentsMargins(16, 28, 16, 28);
        QLabel *text = MoreReportPage::label(
            QStringLiteral("Nothing here \u2014 all clear"), card, AppTheme::current().success, true);
        text->setObjectName(QStringLiteral("alertsEmptyText"));
        text->setAlignment(Qt::AlignCenter);
        inner->addWidget(text);
        column->addWidget(card);
    } else {
        const QColor qtyColor = ReportToneLook::color(StockAlertsFigures::qtyTone(seg));
        // Today is read once, so all rows are judged against the same date even when the build
        // runs across midnight.
        const QDate today = Platform::clock().now().date();
        QList<QList<FlexCell>> rows;
        for (const StockAlertRow &r : alerts) {
            FlexCell expiry(StockAlertsFigures::expiryText(r, today));
            // The expiry text is shown for each batch; red and bold are kept for those counted as
            // expired today.
            if (StockAlertsFigures::isExpired(r, today))
                expiry.style = cellStyle(AppTheme::current().error, true);
            rows.append({ FlexCell(r.itemName, cellStyle(std::nullopt, true)), FlexCell(r.batchNumber),
                FlexCell(StockAlertsFigures::qtyLabel(r.qty, r.unitsPerPack), cellStyle(qtyColor, true)), expiry,
                FlexCell(fmtMoneyPaise(r.salesPrice)) });
        }
        auto *t
            = new FullWidthTable(StockAlertsFigures::headers(), { 4, 2, 2, 3, 2 }, { 2, 4 }, rows, std::nullopt, _list);
        t->setObjectName(QStringLiteral("alertsTable"));
        t->setFitsRows(true);
        column->addWidget(t);
    }
    QLabel *note = MoreReportPage::label(
        QStringLiteral("Qty shown as strips + loose tabs when the batch has a pack size; otherwise plain tablets."),
        _list, MoreReportPage::grey(), false, 11);
    note->setObjectName(QStringLiteral("alertsNote"));
    note->setWordWrap(true);
    column->addWidget(note);
    // The stretch takes up spare height, so a short list stays at the top.
    column->addStretch(1);
    _page->add(_list);
}

bool StockAlertsPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && _parts.contains(watched)) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Left || key == Qt::Key_Right) {
            // The step counts from the chosen segment, not from the button that has the focus. The
            // clamp stops at the ends without wrapping: Left on 0 gives -1 and stays 0, Right on 2
            // gives 3 and stays 2.
            const int next = std::clamp(*_segment + (key == Qt::Key_Right ? 1 : -1), 0, 2);
            setSegment(next);
            // Focus follows the choice, so repeated presses keep arriving at the bar. Returning
            // true keeps the button from handling the arrow itself.
            _parts.at(next)->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

ExportTable StockAlertsPanel::table() const
{
    // Exports the segment chosen at this moment, stamped with the current time.
    return StockAlertsFigures::table(*_segment, _data, Platform::clock().now());
}
