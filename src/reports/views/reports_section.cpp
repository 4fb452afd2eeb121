/*
 * Shows one chosen report next to, or in place of, the list of reports, and keeps that view in
 * step with the booking, business and doctor providers. User choices go to the providers, whose
 * change signals come back to the refresh methods; these rewrite the bar, body, list, layout and
 * detail from provider state. The costly parts (both combos, the body cover, the detail) each
 * remember a key of what they show and are rebuilt only when it differs. Layout and detail depend
 * on each other, since the panel's width needs decide whether the list stays visible. Sales follow
 * a period choice only after the bookings' load.
 */
#include "reports_section.h"
#include "app_theme.h"

#include "report_catalogue.h"
#include "report_list_card.h"
#include "report_panel_frame.h"
#include "report_range_picker.h"

#include "data/business_report_provider.h"
#include "data/report_provider.h"
#include "figures/report_stats.h"
#include "report_panels.h"

#include "app_context.h"
#include "auth_provider.h"
#include "busy_spinner.h"
#include "clock.h"
#include "doctor_provider.h"
#include "flow_layout.h"
#include "full_width_table.h"
#include "icon_label.h"
#include "material_icons.h"
#include "modal_hold.h"
#include "platform.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDateTime>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{

/// A chip: an icon and a plain text in the colour of the theme's `role`, lightly tinted.
QWidget *chip(char32_t glyph, const QString &role, const QString &name, QLabel **text, QWidget *parent)
{
    const QColor color = AppTheme::role(AppTheme::current(), role);
    auto *box = new QFrame(parent);
    // The frame gets a name of its own because a QLabel is a QFrame too: a rule without the id
    // would tint the text label inside as well.
    box->setObjectName(name + QStringLiteral("Box"));
    AppTheme::setSheet(
        box, QStringLiteral("QFrame#%1Box { background: @%2:0.10; border-radius: 14px; }").arg(name, role));
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(10, 4, 12, 4);
    row->setSpacing(6);
    row->addWidget(iconLabel(glyph, color, 16, box));
    *text = reportLabel(QString(), QStringLiteral("color: @%1; font-weight: 600;").arg(role), box);
    (*text)->setObjectName(name);
    row->addWidget(*text);
    return box;
}

/// The scrolling page of a report panel (the panel itself, or inside it).
ReportPanelFrame *reportPageOf(const QWidget *panel)
{
    // findChild looks only at descendants, so the panel itself is tested first. The result is null
    // for a panel without such a frame, and callers check for that.
    if (auto *frame = qobject_cast<ReportPanelFrame *>(const_cast<QWidget *>(panel)))
        return frame;
    return panel->findChild<ReportPanelFrame *>();
}

} // namespace

// Builds every widget first, then connects the signals, then refreshes once. The refresh methods
// use the widgets without null checks, so a new widget they touch must be created before the final
// call.
ReportsSection::ReportsSection(const QVariantMap *args, QWidget *parent)
    : QWidget(parent)
    , _reports(AppContext::instance().provider<ReportProvider>())
    , _business(AppContext::instance().provider<BusinessReportProvider>())
    , _doctors(AppContext::instance().provider<DoctorProvider>())
{
    setObjectName(QStringLiteral("reportsSection"));
    // A missing, non-numeric or out-of-range value leaves the first report selected. For example
    // "abc" fails the conversion and -1 fails the lower bound, so the arguments cannot open the
    // page with nothing chosen.
    if (args && args->contains(QStringLiteral("report"))) {
        bool ok = false;
        const int wanted = args->value(QStringLiteral("report")).toInt(&ok);
        if (ok && wanted >= 0 && wanted < ReportCatalogue::kCount)
            _selected = wanted;
    }

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Filter bar: a row that wraps on narrow windows.
    auto *barHost = new QWidget(this);
    barHost->setObjectName(QStringLiteral("filterBar"));
    auto *bar = new FlowLayout(barHost, 10);
    bar->setContentsMargins(16, 10, 16, 10);
    // Each label stays on the line of its list when the row wraps.
    const auto labelled = [barHost](const QString &label, QWidget *field) {
        auto *pair = new QWidget(barHost);
        auto *row = new QHBoxLayout(pair);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        QLabel *text = reportLabel(label, QStringLiteral("color: @mutedText;"), pair);
        text->setBuddy(field);
        row->addWidget(text);
        // Adding the field to this row makes it a child of the pair, although it was created with
        // the section as parent; the label and its list then wrap as one item.
        row->addWidget(field);
        return pair;
    };
    _period = new QComboBox(this);
    _period->setObjectName(QStringLiteral("periodCombo"));
    _period->setAccessibleName(QStringLiteral("Period"));
    _period->setFixedWidth(200);
    bar->addWidget(labelled(QStringLiteral("Period"), _period));
    bar->addWidget(chip(
        MaterialIcons::Glyph::dateRange, QStringLiteral("primary"), QStringLiteral("rangeChip"), &_rangeChip, this));
    // The function returns the chip's frame, while the member receives the text label inside it.
    // _refreshBar reaches the frame again through the label's parent, so the label must stay its
    // direct child.
    QWidget *capped
        = chip(MaterialIcons::Glyph::info, QStringLiteral("warning"), QStringLiteral("cappedChip"), &_cappedChip, this);
    bar->addWidget(capped);
    _doctor = new QComboBox(this);
    _doctor->setObjectName(QStringLiteral("doctorCombo"));
    _doctor->setAccessibleName(QStringLiteral("Doctor"));
    _doctor->setFixedWidth(230);
    bar->addWidget(labelled(QStringLiteral("Doctor"), _doctor));
    _refreshButton = new QToolButton(this);
    _refreshButton->setObjectName(QStringLiteral("refreshButton"));
    _refreshButton->setIcon(MaterialIcons::icon(MaterialIcons::Glyph::refresh, AppTheme::current().primary, 20));
    _refreshButton->setToolTip(QStringLiteral("Refresh report"));
    _refreshButton->setAccessibleName(QStringLiteral("Refresh report"));
    _refreshButton->setAutoRaise(true);
    bar->addWidget(_refreshButton);
    layout->addWidget(barHost);

    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setProperty("divider", true);
    layout->addWidget(line);

    // Body: the list and detail panes; with no bookings held, a booking report
    // still loading or failed stands in their place, list heading included.
    _body = new QStackedWidget(this);
    _body->setObjectName(QStringLiteral("reportsBody"));
    // A resize of the body, not of the section, is what decides between the two arrangements;
    // eventFilter picks it up from here.
    _body->installEventFilter(this);
    _content = new QWidget(_body);
    _content->setObjectName(QStringLiteral("reportsContent"));
    _body->addWidget(_content);
    auto *contentLayout = new QHBoxLayout(_content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(0);

    auto *listScroll = new QScrollArea(_content);
    listScroll->setObjectName(QStringLiteral("reportList"));
    listScroll->setWidgetResizable(true);
    listScroll->setFrameShape(QFrame::NoFrame);
    listScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *listPage = new QWidget(listScroll);
    auto *listLayout = new QVBoxLayout(listPage);
    listLayout->setContentsMargins(12, 12, 12, 12);
    listLayout->setSpacing(8);
    _listHeading = reportLabel(QString(), QStringLiteral("font-weight: 700; font-size: 14px;"), listPage);
    _listHeading->setObjectName(QStringLiteral("listHeading"));
    listLayout->addWidget(_listHeading);
    // A card's position is its report's index: select, the due badge and the highlight in
    // _refreshList all rely on the cards having the order of the catalogue.
    const QList<ReportCatalogueEntry> &entries = ReportCatalogue::entries();
    for (int i = 0; i < entries.size(); ++i) {
        auto *card = new ReportListCard(entries[i].title, entries[i].subtitle, entries[i].glyph, listPage);
        card->setObjectName(QStringLiteral("reportCard%1").arg(i));
        connect(card, &QAbstractButton::clicked, this, [this, i] { select(i); });
        listLayout->addWidget(card);
        _cards.append(card);
    }
    listLayout->addStretch(1);
    listScroll->setWidget(listPage);
    _listPane = listScroll;
    contentLayout->addWidget(_listPane);

    auto *divider = new QFrame(_content);
    divider->setFrameShape(QFrame::VLine);
    divider->setProperty("divider", true);
    _divider = divider;
    contentLayout->addWidget(_divider);

    _detailColumn = new QWidget(_content);
    auto *column = new QVBoxLayout(_detailColumn);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    _backBar = new QWidget(_detailColumn);
    _backBar->setObjectName(QStringLiteral("backBar"));
    auto *back = new QHBoxLayout(_backBar);
    back->setContentsMargins(8, 6, 8, 6);
    auto *backButton = new QToolButton(_backBar);
    backButton->setObjectName(QStringLiteral("backButton"));
    backButton->setIcon(MaterialIcons::icon(MaterialIcons::Glyph::arrowBack, AppTheme::current().primary, 20));
    backButton->setToolTip(QStringLiteral("Back to reports"));
    backButton->setAccessibleName(QStringLiteral("Back to reports"));
    backButton->setAutoRaise(true);
    back->addWidget(backButton);
    _backTitle = reportLabel(QString(), QStringLiteral("font-weight: 700; font-size: 15px;"), _backBar);
    _backTitle->setObjectName(QStringLiteral("backTitle"));
    back->addWidget(_backTitle, 1);
    column->addWidget(_backBar);
    // -1 clears the selection, which in the narrow arrangement brings the list back in place of
    // the report.
    connect(backButton, &QToolButton::clicked, this, [this] { select(-1); });
    _heldNoticeLabel = reportLabel(
        QString(), QStringLiteral("color: @warningText; background: @warning:0.12; padding: 6px 12px;"), _detailColumn);
    _heldNoticeLabel->setObjectName(QStringLiteral("heldNotice"));
    _heldNoticeLabel->setWordWrap(true);
    column->addWidget(_heldNoticeLabel);
    _detail = new QWidget(_detailColumn);
    _detail->setObjectName(QStringLiteral("reportDetail"));
    _detailLayout = new QVBoxLayout(_detail);
    _detailLayout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(_detail, 1);
    contentLayout->addWidget(_detailColumn, 1);
    layout->addWidget(_body, 1);

    // The activated signal comes from user action only, so setting the index from
    // _rebuildPeriodCombo starts no load. It is emitted while eventFilter is still passing the
    // event on, which is why the stepping flag can be read here.
    connect(_period, &QComboBox::activated, this, [this](int index) {
        if (_periodStepping) {
            // Stepping through the closed list: load once the choice settles.
            _periodSettle->start();
            return;
        }
        // A choice made from the open list replaces a step still waiting; left running, the timer
        // would choose the period a second time.
        _periodSettle->stop();
        _onPeriodChosen(index);
    });
    _periodSettle = new QTimer(this);
    // Starting a running timer restarts it, so a burst of steps ends in one load. Steps at 0, 150
    // and 300 ms lead to one choice at about 700 ms.
    _periodSettle->setSingleShot(true);
    _periodSettle->setInterval(kPeriodSettleMs);
    // The index is read when the timer fires, so the entry where the stepping ended counts and the
    // ones passed on the way do not.
    connect(_periodSettle, &QTimer::timeout, this, [this] { _onPeriodChosen(_period->currentIndex()); });
    _period->installEventFilter(this);
    connect(_doctor, &QComboBox::activated, this, [this](int index) {
        // The "All Doctors" entry carries no data, which gives an invalid QVariant here and so no
        // doctor filter.
        const QVariant id = _doctor->itemData(index);
        _reports.setDoctor(id.isValid() ? std::optional<int>(id.toInt()) : std::nullopt, _pharmacyId());
    });
    connect(_refreshButton, &QToolButton::clicked, this, &ReportsSection::_reloadAll);
    // F5 reloads as the button does, wherever the focus is in the section.
    auto *reload = new QShortcut(QKeySequence(Qt::Key_F5), this);
    reload->setContext(Qt::WidgetWithChildrenShortcut);
    connect(reload, &QShortcut::activated, this, [this] {
        if (_refreshButton->isEnabled())
            _reloadAll();
    });
    // Bookings and doctors feed the bar, the list and the detail alike, so their changes refresh
    // everything. The business figures appear only in the detail. The lambda there supplies the
    // default argument of _refreshDetail, which a plain member pointer would not carry.
    connect(&_reports, &ReportProvider::changed, this, &ReportsSection::_refresh);
    connect(&_business, &BusinessReportProvider::changed, this, [this] { _refreshDetail(); });
    connect(&_doctors, &DoctorProvider::changed, this, &ReportsSection::_refresh);

    setTabOrder(_period, _doctor);
    setTabOrder(_doctor, _refreshButton);
    // Fills the view from what the providers already hold, before the section asks for anything
    // itself.
    _refresh();
}

ReportsSection::~ReportsSection() = default;

std::optional<int> ReportsSection::_pharmacyId() const
{
    return AppContext::instance().auth().pharmacyId();
}

// Only the first show starts the loads; showing the section again later keeps what is there. The
// flag is set before the loads are queued, so a second show in between does not queue them twice.
void ReportsSection::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (_started)
        return;
    _started = true;
    // The period list is where a clerk starts.
    if (!focusWidget())
        _period->setFocus();
    // After the first frame: the section paints before any request goes out.
    QTimer::singleShot(0, this, &ReportsSection::_startLoads);
}

// The clock comes first: the business load takes start() and end() as they stand after the period
// has moved. Without a pharmacy id nothing is requested.
void ReportsSection::_reloadAll()
{
    const auto pid = _pharmacyId();
    if (!pid)
        return;
    _reports.followClock();
    _reports.load(*pid);
    _business.loadAll(*pid, _reports.start(), _reports.end());
}

// Normally reloads only the set that failed. With sales failed and the period unchanged, only the
// sales load; if followClock moved "Today" on to a new day, the bookings load too, so both sets
// belong to the same period.
void ReportsSection::_retry(bool bookings)
{
    const auto pid = _pharmacyId();
    if (!pid)
        return;
    // A retry after midnight asks for today's "Today", as a refresh does;
    // when the period moved, both sets of figures follow it.
    const DateRange before = _reports.period();
    _reports.followClock();
    const bool moved = _reports.period() != before;
    if (bookings || moved)
        _reports.load(*pid);
    if (!bookings || moved)
        _business.loadSales(*pid, _reports.start(), _reports.end());
}

// Runs once from the event loop after the first show. The doctors are requested only when none are
// held and no load of them is under way; the figures are requested each time this runs.
void ReportsSection::_startLoads()
{
    const auto pid = _pharmacyId();
    if (!pid)
        return;
    _reports.followClock();
    _reports.load(*pid);
    if (_doctors.doctors().isEmpty() && !_doctors.isLoading())
        _doctors.load(*pid);
    _business.loadAll(*pid, _reports.start(), _reports.end());
}

// Watches the body, the page inside the current report and the period combo. The first two are
// only observed and go on to their widget; a step of the combo is carried out here and its result
// returned. The page's request is answered by a queued call, so the layout is judged after the
// page has handled it.
bool ReportsSection::eventFilter(QObject *watched, QEvent *event)
{
    // The new width is already set when the resize event arrives, so isWide can read it here.
    if (watched == _body && event->type() == QEvent::Resize)
        _refreshLayout();
    // The report's page asks for another size (its charts or texts came).
    if (event->type() == QEvent::LayoutRequest && _panel && reportPageOf(_panel)
        && watched == reportPageOf(_panel)->widget())
        QMetaObject::invokeMethod(this, &ReportsSection::_refreshLayout, Qt::QueuedConnection);
    if (watched == _period && !_periodStepping
        && (event->type() == QEvent::KeyPress || event->type() == QEvent::Wheel)) {
        // The closed list steps on arrows, paging keys and the wheel, each
        // step a choice of its own; the step runs here, marked as a step.
        bool step = event->type() == QEvent::Wheel;
        // Alt with an arrow opens the list instead of choosing an entry, so it does not count as a
        // step. Any other key goes through to the combo untouched.
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            const bool popup = key->modifiers().testFlag(Qt::AltModifier);
            step = !popup
                && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down || key->key() == Qt::Key_PageUp
                    || key->key() == Qt::Key_PageDown || key->key() == Qt::Key_Home || key->key() == Qt::Key_End);
        }
        // With the list open, keys and wheel only move the highlight, and the pick at the end must
        // load at once rather than wait for the timer.
        if (step && !_period->view()->isVisible()) {
            // The flag covers exactly this synchronous call, in which the combo emits activated.
            // Calling event() directly goes past the event filters, so this method is not entered
            // again. The cast is there because event() is public in QObject.
            _periodStepping = true;
            const bool handled = static_cast<QObject *>(_period)->event(event);
            _periodStepping = false;
            return handled;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// With nothing selected only the body width counts. While a spinner or an error is shown there is
// no panel, its needs are 0, and the answer again rests on the width alone.
bool ReportsSection::isWide() const
{
    return _selected < 0 ? _body->width() >= kWideFrom : fitsBeside(_body->width(), _panel);
}

// Both conditions must hold. At 720 px the report gets 720 - 300 - 1 = 419 px, so a panel needing
// 420 is shown alone there and stands beside the list from 721 px.
bool ReportsSection::fitsBeside(int bodyWidth, const QWidget *panel)
{
    // The divider between the list and the report is one pixel.
    return bodyWidth >= kWideFrom && detailNeeds(panel) <= bodyWidth - kListWidth - 1;
}

// Takes the largest of the page's own minimum width and the needs of each table in it, not their
// sum, as they stand one below another. The answer can grow after the panel is shown, so callers
// must ask again.
int ReportsSection::detailNeeds(const QWidget *panel)
{
    if (!panel)
        return 0;
    // A table's page and card edges around it, on both sides, and the page's scroll bar.
    const int scrollBar = panel->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, panel);
    int needs = 0;
    // What the page's cards need (tiles, charts) besides the tables.
    if (const ReportPanelFrame *page = reportPageOf(panel); page && page->widget())
        needs = page->widget()->minimumSizeHint().width() + scrollBar;
    for (FullWidthTable *table : panel->findChildren<FullWidthTable *>()) {
        // A hidden table takes no room and must not force the report out of the side-by-side view.
        if (table->isHidden())
            continue;
        // The table's left offset stands for both sides, with 40 px as the least. A table at x =
        // 20 needing 600 px, with a 16 px scroll bar, gives 600 + 2 * 40 + 16 = 696, which fits
        // beside the list from a body width of 997.
        const int edge = std::max(40, table->mapTo(panel, QPoint(0, 0)).x());
        needs = std::max(needs, table->neededWidth() + 2 * edge + scrollBar);
    }
    return needs;
}

// Any index outside the catalogue becomes -1, so later lookups by _selected need to check only for
// a negative value. The layout runs once before the detail is rebuilt, still measuring the old
// panel, and once after it with the new one.
void ReportsSection::select(int index)
{
    _selected = index >= 0 && index < ReportCatalogue::kCount ? index : -1;
    _refreshList();
    _refreshLayout();
    _refreshDetail();
    // The new report's tables decide whether it fits beside the list.
    _refreshLayout();
    // When the report replaces the list, the card that was clicked disappears; the focus goes to
    // the panel so that the keyboard works on what is visible.
    if (_selected >= 0 && _panel && !isWide())
        _panel->setFocus();
}

// Runs on each booking or doctor notification, so it has to be cheap when nothing relevant
// changed; the keys kept by the individual methods see to that.
void ReportsSection::_refresh()
{
    _refreshBar();
    _refreshBody();
    _refreshList();
    _refreshLayout();
    _refreshDetail();
}

void ReportsSection::_refreshBar()
{
    _rebuildPeriodCombo();
    _rebuildDoctorCombo();
    _rangeChip->setText(_reports.rangeLabel());
    const bool capped = _reports.listCapped();
    // Hides the whole chip with its icon and background, not just the text. With 500 rows held of
    // 740 it reads "First 500 of 740 rows".
    _cappedChip->parentWidget()->setVisible(capped);
    _cappedChip->setText(QStringLiteral("First %1 of %2 rows \u2014 totals are full-period")
                             .arg(_reports.bookings().size())
                             .arg(_reports.summary().total));
    // Follows the booking load alone; F5 checks this same state, so neither way starts a second
    // reload while the bookings are loading.
    _refreshButton->setEnabled(!_reports.isLoading());
}

void ReportsSection::_rebuildPeriodCombo()
{
    // A choice still settling is the clerk's; a notification does not undo it.
    if (_periodSettle && _periodSettle->isActive())
        return;
    // Rebuilt only when the stored preset changed, so a list the clerk has
    // open is not torn down by a load notifying.
    const QStringList names = ReportPeriod::presetNames();
    // A stored preset that is not among the names is shown as the custom entry, so indexOf below
    // always finds a match.
    const QString shown = names.contains(_reports.preset()) ? _reports.preset() : ReportPeriod::customPreset();
    // The current text is compared as well as the remembered preset: the user may have moved the
    // combo to an entry that was never stored, and then it has to be set back.
    if (_period->count() == names.size() && _periodComboPreset == shown && _period->currentText() == shown)
        return;
    _periodComboPreset = shown;
    const QSignalBlocker block(_period);
    _period->clear();
    _period->addItems(names);
    _period->setCurrentIndex(int(names.indexOf(shown)));
}

// Tries the doctor list first, then the name on a held booking, then the bare number. A doctor
// with id 17 known to neither reads "Doctor #17" until a name arrives.
QString ReportsSection::_doctorLabel(int doctorId) const
{
    if (auto d = _doctors.doctor(doctorId))
        return QStringLiteral("Dr. ") + d->doctorName;
    for (const BookingModel &b : _reports.bookings()) {
        if (b.doctorId == doctorId && !b.doctorName.isEmpty())
            return QStringLiteral("Dr. ") + b.doctorName;
    }
    return QStringLiteral("Doctor #%1").arg(doctorId);
}

void ReportsSection::_rebuildDoctorCombo()
{
    const std::optional<int> chosen = _reports.doctorId();
    // The key starts with the label of the chosen doctor, then lists each id and name. Doctors 3
    // and 5 named A and B, with 3 chosen, give "Dr. A|3:A|5:B". Using the label rather than the id
    // makes the combo follow when a better name for the choice turns up.
    QStringList keyParts { chosen ? _doctorLabel(*chosen) : QString() };
    for (const DoctorModel &d : _doctors.doctors())
        keyParts.append(QString::number(d.doctorId) + QLatin1Char(':') + d.doctorName);
    const QString key = keyParts.join(QLatin1Char('|'));
    if (key == _doctorComboKey)
        return;
    _doctorComboKey = key;
    const QSignalBlocker block(_doctor);
    _doctor->clear();
    // This entry is given no data on purpose: the handler in the constructor reads its absence as
    // "no doctor filter".
    _doctor->addItem(QStringLiteral("All Doctors"));
    for (const DoctorModel &d : _doctors.doctors())
        _doctor->addItem(QStringLiteral("Dr. ") + d.doctorName, d.doctorId);
    if (!chosen) {
        _doctor->setCurrentIndex(0);
        return;
    }
    int index = _doctor->findData(*chosen);
    if (index < 0) {
        // A doctor no longer (or not yet) listed keeps an entry of its own:
        // "All Doctors" never stands over one doctor's figures.
        _doctor->addItem(_doctorLabel(*chosen), *chosen);
        index = _doctor->count() - 1;
    }
    _doctor->setCurrentIndex(index);
}

void ReportsSection::_refreshList()
{
    // The heading counts the bookings of the whole period from the summary, while the due badge
    // below counts only among the rows held, which may be capped.
    _listHeading->setText(QStringLiteral("Reports (%1 bookings)").arg(_reports.summary().total));
    const int due = ReportStats::dueCount(_reports.bookings());
    for (int i = 0; i < _cards.size(); ++i) {
        _cards[i]->setSelected(i == _selected);
        if (i == ReportCatalogue::kDueList)
            _cards[i]->setBadge(due);
    }
    _backTitle->setText(_selected >= 0 ? ReportCatalogue::entries().at(_selected).title : QStringLiteral("Reports"));
}

void ReportsSection::_refreshLayout()
{
    const bool wide = isWide();
    if (wide) {
        _listPane->setFixedWidth(kListWidth);
        _listPane->show();
        _divider->show();
        _detailColumn->show();
        _backBar->hide();
        return;
    }
    // setFixedWidth set both the minimum and the maximum; without undoing them the list would stay
    // 300 px wide when it has the body to itself.
    _listPane->setMinimumWidth(0);
    _listPane->setMaximumWidth(QWIDGETSIZE_MAX);
    _divider->hide();
    // Exactly one of list and report is visible here, and the back bar goes with the report
    // because it is then the only way shown to return to the list.
    const bool showDetail = _selected >= 0;
    _listPane->setVisible(!showDetail);
    _detailColumn->setVisible(showDetail);
    _backBar->setVisible(showDetail);
}

// Built from the held period and doctor, not the requested ones, so the label keeps matching the
// figures while another load is running.
QString ReportsSection::_bookingPanelLabel() const
{
    QString label = _reports.heldRangeLabel();
    if (auto doctor = _reports.heldDoctorId())
        label += QStringLiteral(" \u2022 ") + _doctorLabel(*doctor);
    return label;
}

// Compares what the shown figures were loaded for with what the filter bar asks for, and returns
// an empty text when they agree or nothing is held. The inventory report matches neither branch,
// has no period to compare, and so never gets a note.
QString ReportsSection::_heldNotice() const
{
    if (_selected < 0)
        return QString();
    std::optional<DateRange> held;
    bool differs = false;
    bool loading = false;
    std::optional<QString> error;
    if (ReportCatalogue::readsBookings(_selected)) {
        if (!_reports.heldPeriod())
            return QString();
        held = _reports.heldPeriod();
        // Bookings also depend on the doctor; the sales load takes only a period, so the sales
        // branch leaves the doctor out.
        differs = *held != _reports.period() || _reports.heldDoctorId() != _reports.doctorId();
        loading = _reports.isLoading();
        error = _reports.error();
    } else if (ReportCatalogue::readsSales(_selected)) {
        if (!_business.salesPeriod())
            return QString();
        held = _business.salesPeriod();
        differs = *held != _reports.period();
        loading = _business.salesLoading();
        error = _business.salesError();
    }
    if (!held || !differs)
        return QString();
    const QString shown
        = ReportCatalogue::readsBookings(_selected) ? _bookingPanelLabel() : ReportPeriod::rangeLabel(*held);
    // An error is named ahead of a running load. The plain text at the end covers the time
    // between, such as sales still waiting for the booking load of a new period to finish.
    if (error)
        return QStringLiteral("%1 \u2014 showing the figures of %2").arg(*error, shown);
    if (loading)
        return QStringLiteral("Loading %1 \u2014 showing the figures of %2").arg(_reports.rangeLabel(), shown);
    return QStringLiteral("Showing the figures of %1").arg(shown);
}

// The key is "w" for loading, "e" plus the message for a failure, and empty for the normal page.
// Held bookings always give the empty key, so a reload or a failure does not cover figures already
// on screen.
void ReportsSection::_refreshBody()
{
    const bool held = !_reports.bookings().isEmpty();
    QString key;
    if (!held && _reports.isLoading())
        key = QStringLiteral("w");
    else if (!held && _reports.error())
        key = QStringLiteral("e") + *_reports.error();
    if (key == _bodyKey)
        return;
    // A dialog opened from a panel stays over the panel it came from.
    if (ModalHold::deferWhileOpen(_content, [this] { _refreshBody(); }))
        return;
    // Stored only after the dialog check: if it were set before, the postponed call would find its
    // key unchanged and leave the old page standing.
    _bodyKey = key;
    // removeWidget takes the page out of the stack without deleting it. The deletion waits for the
    // event loop because the cover's own Retry button may still be handling the click that led
    // here.
    if (_bodyCover) {
        _body->removeWidget(_bodyCover);
        _bodyCover->deleteLater();
        _bodyCover = nullptr;
    }
    if (key.isEmpty()) {
        _body->setCurrentWidget(_content);
        return;
    }
    // A non-empty key without a load running means that an error is set, so reading its value in
    // the second branch is allowed.
    _bodyCover = _reports.isLoading()
        ? _spinnerView(QStringLiteral("bookingSpinner"), _body)
        : _errorView(
            *_reports.error(), QStringLiteral("bookingRetry"), [this] { _retry(true); }, _body);
    _body->addWidget(_bodyCover);
    _body->setCurrentWidget(_bodyCover);
}

QWidget *ReportsSection::_spinnerView(const QString &name, QWidget *parent)
{
    auto *page = new QWidget(parent);
    auto *layout = new QVBoxLayout(page);
    auto *spinner = new BusySpinner(page);
    spinner->setObjectName(name);
    layout->addWidget(spinner, 0, Qt::AlignCenter);
    return page;
}

// The button takes the given name and the message label the same name plus "Message", so
// "salesRetry" gives "salesRetryMessage". The caller decides what the retry loads.
QWidget *ReportsSection::_errorView(
    const QString &message, const QString &retryName, std::function<void()> retry, QWidget *parent)
{
    auto *page = new QWidget(parent);
    auto *layout = new QVBoxLayout(page);
    layout->addStretch(1);
    layout->addWidget(iconLabel(MaterialIcons::Glyph::error, AppTheme::current().error, 40, page), 0, Qt::AlignHCenter);
    QLabel *text = reportLabel(message, QStringLiteral("color: @error;"), page);
    text->setObjectName(retryName + QStringLiteral("Message"));
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    layout->addWidget(text);
    auto *button = new QPushButton(QStringLiteral("Retry"), page);
    button->setObjectName(retryName);
    connect(button, &QPushButton::clicked, this, std::move(retry));
    layout->addWidget(button, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    return page;
}

// Works out a view and a key first, and touches the widgets only when the key changed or force is
// set. This keeps scroll position and focus in a panel when a notification brings nothing new for
// it.
void ReportsSection::_refreshDetail(bool force)
{
    // The note is updated ahead of the key check, because a load can start or fail while the panel
    // beneath it stays the same.
    const QString notice = _heldNotice();
    _heldNoticeLabel->setText(notice);
    _heldNoticeLabel->setVisible(!notice.isEmpty());

    // The detail is rebuilt only when what it shows changed.
    QString key = QString::number(_selected);
    enum class View { Placeholder, Panel, Spinner, Error, Empty, Covered } view = View::Placeholder;
    QString errorText;
    if (_selected < 0) {
        view = View::Placeholder;
    } else if (ReportCatalogue::readsBookings(_selected)) {
        // With no bookings held, a load or a failure covers the whole body.
        if (_reports.bookings().isEmpty() && (_reports.isLoading() || _reports.error())) {
            view = View::Covered;
            key += QStringLiteral("/c");
        } else {
            view = View::Panel;
            // The version changes the key when new figures arrive, and the label does so when only
            // a doctor's name became known. Report 0 at version 4 gives "0/b4/" followed by the
            // label.
            key += QStringLiteral("/b%1/%2").arg(_reports.heldVersion()).arg(_bookingPanelLabel());
        }
    } else {
        const bool sales = ReportCatalogue::readsSales(_selected);
        const bool held = sales ? _business.sales().has_value() : _business.inventory().has_value();
        const bool loading = sales ? _business.salesLoading() : _business.inventoryLoading();
        const auto &error = sales ? _business.salesError() : _business.inventoryError();
        // Held figures win over a running load and over an error, so the old panel stays up under
        // the note instead of giving way to a spinner.
        if (held) {
            view = View::Panel;
            key += QStringLiteral("/s%1").arg(sales ? _business.salesVersion() : _business.inventoryVersion());
        } else if (!loading && error) {
            view = View::Error;
            errorText = *error;
            key += QStringLiteral("/e") + errorText;
        } else {
            // Also reached before the first request has gone out, when nothing is held, loading or
            // failed yet.
            view = View::Spinner;
            key += QStringLiteral("/w");
        }
    }
    const ReportPanelFactory factory = _selected >= 0 ? ReportPanels::factory(_selected) : ReportPanelFactory();
    if (view == View::Panel && !factory)
        view = View::Empty;
    if (!force && key == _detailKey)
        return;
    // A save or print dialog opened from the panel hangs on it: the new
    // figures replace the panel once the clerk has closed the dialog.
    if (ModalHold::deferWhileOpen(_detail, [this, force] { _refreshDetail(force); }))
        return;
    // Set after the dialog check for the same reason as the body's key. The postponed call works
    // out view and key anew, so it shows the state at the time the dialog closes.
    _detailKey = key;

    // takeAt hands over the layout item but not the widget in it, so the two are freed separately,
    // the widget later because one of its buttons may be the caller.
    while (QLayoutItem *item = _detailLayout->takeAt(0)) {
        if (QWidget *w = item->widget())
            w->deleteLater();
        delete item;
    }
    // Cleared before the new view is built: the old panel is about to be deleted, and for the
    // views without a panel isWide and eventFilter must find null.
    _panel = nullptr;

    QWidget *shown = nullptr;
    switch (view) {
    case View::Placeholder: {
        shown = new QWidget(_detail);
        shown->setObjectName(QStringLiteral("selectReport"));
        auto *layout = new QVBoxLayout(shown);
        layout->addStretch(1);
        layout->addWidget(
            iconLabel(MaterialIcons::Glyph::assessment, AppTheme::current().faintText, 64, shown), 0, Qt::AlignHCenter);
        layout->addWidget(reportLabel(QStringLiteral("Select a report"), QStringLiteral("color: @mutedText;"), shown),
            0, Qt::AlignHCenter);
        layout->addStretch(1);
        break;
    }
    case View::Empty:
        shown = new QWidget(_detail);
        shown->setObjectName(QStringLiteral("emptyReport"));
        break;
    case View::Covered:
        shown = new QWidget(_detail);
        break;
    case View::Spinner:
        shown = _spinnerView(ReportCatalogue::readsSales(_selected) ? QStringLiteral("salesSpinner")
                                                                    : QStringLiteral("inventorySpinner"),
            _detail);
        break;
    case View::Error:
        if (ReportCatalogue::readsSales(_selected)) {
            shown = _errorView(
                errorText, QStringLiteral("salesRetry"), [this] { _retry(false); }, _detail);
        } else {
            // The inventory has no period, so its retry needs neither the clock nor the other
            // figures.
            shown = _errorView(
                errorText, QStringLiteral("inventoryRetry"),
                [this] {
                    if (auto pid = _pharmacyId())
                        _business.loadInventory(*pid);
                },
                _detail);
        }
        break;
    case View::Panel: {
        QString label;
        if (ReportCatalogue::readsBookings(_selected))
            label = _bookingPanelLabel();
        else if (ReportCatalogue::readsSales(_selected))
            label = _business.salesRangeLabel();
        const ReportPanelInputs inputs { _reports, _business, label };
        shown = factory(inputs, _detail);
        _panel = shown;
        // Its tables measure their controls once shown: the side-by-side
        // question is asked again as their needs grow.
        for (FullWidthTable *table : shown->findChildren<FullWidthTable *>())
            connect(table, &FullWidthTable::neededWidthChanged, this, &ReportsSection::_refreshLayout,
                Qt::QueuedConnection);
        if (ReportPanelFrame *page = reportPageOf(shown); page && page->widget())
            page->widget()->installEventFilter(this);
        // Measures again once control is back in the event loop, since the panel has only just
        // been created and is not laid out yet.
        QMetaObject::invokeMethod(this, &ReportsSection::_refreshLayout, Qt::QueuedConnection);
        break;
    }
    }
    if (shown)
        _detailLayout->addWidget(shown);
}

void ReportsSection::_onPeriodChosen(int index)
{
    if (index < 0)
        return;
    const QString name = _period->itemText(index);
    // The custom entry stores nothing yet; the provider keeps its preset until the picker is
    // accepted.
    if (name == ReportPeriod::customPreset()) {
        _openRangePicker();
        return;
    }
    // Each choice takes the next number and hands it to its continuation. If choice 5 is still
    // loading when 6 is made, the end of 5 finds 6 in the counter and requests no sales.
    const quint64 choice = ++_periodChoice;
    // The sales follow whatever the result says, as the bool is not read. The range is taken from
    // the provider at that point, because the preset's dates are worked out there and not here.
    _reports.setPreset(name, _pharmacyId()).then(this, [this, choice](const bool &) {
        _reloadSalesAfter(_reports.start(), _reports.end(), choice);
    });
}

void ReportsSection::_reloadSalesAfter(const QDateTime &from, const QDateTime &to, quint64 choice)
{
    // A booking load that a newer period choice overtook leaves the sales to
    // that choice: an older period's sales are never requested last. (A
    // doctor change in between overtakes it too, but keeps the period.)
    if (choice != _periodChoice)
        return;
    // The pharmacy id is read again, as it may have gone while the bookings were loading.
    if (auto pid = _pharmacyId())
        _business.loadSales(*pid, from, to);
}

void ReportsSection::_openRangePicker()
{
    // The picker deletes itself on closing and the QPointer then turns null, so this check blocks
    // a second picker only while one exists.
    if (_picker)
        return;
    const QDate today = Platform::clock().now().date();
    _picker = new ReportRangePicker(_reports.start().date(), _reports.end().date(), QDate(2023, 1, 1), today, this);
    _picker->setAttribute(Qt::WA_DeleteOnClose);
    // finished comes for both acceptance and cancelling, so the combo is put right here in either
    // case. Clearing the remembered preset makes the comparison in _rebuildPeriodCombo fail and
    // forces the rebuild.
    connect(_picker, &QDialog::finished, this, [this](int result) {
        ReportRangePicker *picker = _picker;
        if (result != QDialog::Accepted || !picker) {
            // Cancelled: the list shows the stored preset again.
            _periodComboPreset.clear();
            _rebuildPeriodCombo();
            return;
        }
        // Both ends start as copies of the clock's time, which keeps its time zone setting; only
        // date and time of day are replaced.
        const QDateTime now = Platform::clock().now();
        QDateTime start = now;
        start.setDate(picker->startDate());
        start.setTime(QTime(0, 0));
        QDateTime end = now;
        end.setDate(picker->endDate());
        end.setTime(QTime(0, 0));
        // The counter moves on acceptance, not when the picker opens, so a cancelled picker leaves
        // an earlier choice's sales load valid.
        const quint64 choice = ++_periodChoice;
        _reports.setCustomRange(start, end, _pharmacyId()).then(this, [this, start, end, choice](const bool &) {
            _reloadSalesAfter(start, end, choice);
        });
    });
    // open() returns at once instead of waiting for the dialog, which is why the result is handled
    // in the connection above.
    _picker->open();
}
