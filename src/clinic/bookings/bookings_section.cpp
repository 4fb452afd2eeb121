/*
 * Runs the bookings screen: the list beside the chosen booking's detail, or one of the two when
 * the window is narrow. The provider holds the bookings, filters and paging. The controls only
 * hand changes to it, and its changed signal leads to _refresh, which redraws the list pane from
 * the provider's state. The constructor builds and draws the widgets, then leaves loading and
 * polling to _open, which runs from the event loop. Sections share one pointer naming the poll's
 * owner, and _statusInFlight holds the bookings whose status change is still unanswered.
 */
#include "bookings_section.h"

#include "booking_detail_panel.h"
#include "booking_form_dialog.h"
#include "booking_list_model.h"
#include "booking_list_view.h"
#include "bulk_edit_dialog.h"
#include "current_pharmacy.h"
#include "clock.h"
#include "date_pick_dialog.h"

#include "app_context.h"
#include "app_theme.h"
#include "auth_provider.h"
#include "booking_provider.h"
#include "booking_share.h"
#include "booking_status.h"
#include "busy_spinner.h"
#include "combo_fit.h"
#include "doctor_provider.h"
#include "load_state_view.h"
#include "material_icons.h"
#include "platform.h"
#include "retry_bar.h"
#include "section_keys.h"
#include "toast.h"
#include "write_sender.h"

#include <QComboBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{


/// The section whose poll runs. A section that goes is deleted after the
/// next one opened, so only the current owner may stop the poll.
QPointer<QObject> &pollingOwner()
{
    // The QPointer becomes null by itself when its section is destroyed, so a later comparison
    // never meets a dangling address.
    static QPointer<QObject> owner;
    return owner;
}

QLabel *plainLabel(const QString &text, QWidget *parent, const QString &name = QString())
{
    auto *l = new QLabel(text, parent);
    // QLabel guesses the format by default, so a patient name holding something like "<b>" would
    // otherwise be drawn as markup.
    l->setTextFormat(Qt::PlainText);
    if (!name.isEmpty())
        l->setObjectName(name);
    return l;
}

// Builds a page with the icon above the text, centred by a stretch at either end. It reparents
// `text` and `extra` to the page, which then owns them; this is why callers may create the label
// without a parent. `extra` may be null.
QWidget *iconMessage(char32_t glyph, const QColor &color, QLabel *text, QWidget *extra, QWidget *parent)
{
    auto *page = new QWidget(parent);
    auto *v = new QVBoxLayout(page);
    v->addStretch(1);
    auto *icon = new QLabel(page);
    icon->setPixmap(MaterialIcons::pixmap(glyph, color, 48));
    icon->setAlignment(Qt::AlignCenter);
    v->addWidget(icon);
    text->setParent(page);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    v->addWidget(text);
    if (extra) {
        extra->setParent(page);
        v->addWidget(extra, 0, Qt::AlignHCenter);
    }
    v->addStretch(1);
    return page;
}

} // namespace

// `args` is read only during this call and its status is copied, so the map need not outlive the
// constructor.
BookingsSection::BookingsSection(const QVariantMap *args, QWidget *parent)
    : QWidget(parent)
    , _bookings(AppContext::instance().provider<BookingProvider>())
    , _doctors(AppContext::instance().provider<DoctorProvider>())
{
    setObjectName(QStringLiteral("bookingsSection"));
    // A status of another type is reported and ignored, which leaves the provider's present filter
    // in force.
    if (args && args->contains(QStringLiteral("status"))) {
        const QVariant status = args->value(QStringLiteral("status"));
        if (status.typeId() == QMetaType::QString)
            _argStatus = status.toString();
        else
            qWarning("BookingsSection: the \"status\" argument is not a text");
    }

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    // Back bar of the narrow layout.
    _backBar = new QWidget(this);
    _backBar->setObjectName(QStringLiteral("bookingBackBar"));
    auto *back = new QHBoxLayout(_backBar);
    auto *backButton = MaterialIcons::iconButton(MaterialIcons::Glyph::arrowBack, AppTheme::current().strongText,
        QStringLiteral("Back to bookings"), QStringLiteral("backToBookings"), _backBar);
    backButton->setFocusPolicy(Qt::StrongFocus);
    back->addWidget(backButton);
    _backTitle = plainLabel(QString(), _backBar, QStringLiteral("backTitle"));
    QFont semiBold = _backTitle->font();
    semiBold.setWeight(QFont::DemiBold);
    _backTitle->setFont(semiBold);
    back->addWidget(_backTitle, 1);
    // Going back means clearing the selection: selectBooking drops the detail panel and
    // _applyLayout brings the list back.
    connect(backButton, &QToolButton::clicked, this, [this] { selectBooking(std::nullopt); });
    root->addWidget(_backBar);

    auto *row = new QHBoxLayout();
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    root->addLayout(row, 1);

    _listPane = new QWidget(this);
    _listPane->setObjectName(QStringLiteral("bookingListPane"));
    _listPane->setFixedWidth(kListWidth);
    auto *pane = new QVBoxLayout(_listPane);
    pane->setContentsMargins(12, 12, 12, 8);
    pane->setSpacing(8);

    auto *header = new QHBoxLayout();
    _title = plainLabel(QString(), _listPane, QStringLiteral("bookingsTitle"));
    _title->setProperty("heading", "list");
    header->addWidget(_title, 1);
    auto *refresh = MaterialIcons::iconButton(MaterialIcons::Glyph::refresh, AppTheme::current().primary,
        QStringLiteral("Refresh"), QStringLiteral("refreshBookings"), _listPane);
    auto *bulk = MaterialIcons::iconButton(MaterialIcons::Glyph::editCalendar, AppTheme::current().primary,
        QStringLiteral("Bulk edit dates"), QStringLiteral("bulkEditDates"), _listPane);
    auto *add = new QPushButton(
        MaterialIcons::icon(MaterialIcons::Glyph::add, Qt::white, 18), QStringLiteral("Add"), _listPane);
    add->setObjectName(QStringLiteral("addBooking"));
    header->addWidget(refresh);
    header->addWidget(bulk);
    header->addWidget(add);
    pane->addLayout(header);
    connect(refresh, &QToolButton::clicked, this, [this] {
        if (const auto id = currentPharmacy())
            _bookings.load(*id);
    });
    connect(bulk, &QToolButton::clicked, this, &BookingsSection::_openBulkEdit);
    connect(add, &QPushButton::clicked, this, [this] { showBookingFormDialog(this, {}); });
    // The two callbacks do the same as the Add and Refresh buttons above, so a change to one has
    // to be made to the other.
    SectionKeys::install(
        this, [this] { showBookingFormDialog(this, {}); },
        [this] {
            if (const auto id = currentPharmacy())
                _bookings.load(*id);
        });

    _search = new QLineEdit(_listPane);
    _search->setObjectName(QStringLiteral("bookingSearch"));
    _search->setPlaceholderText(QStringLiteral("Search patient, mobile, doctor, code…"));
    _search->setAccessibleName(QStringLiteral("Search bookings"));
    _search->setClearButtonEnabled(true);
    _search->addAction(MaterialIcons::icon(MaterialIcons::Glyph::search, AppTheme::current().mutedText, 18),
        QLineEdit::LeadingPosition);
    pane->addWidget(_search);
    // Each change of the text goes straight to the provider. Code that sets the box itself must
    // block its signals, or the text would be sent back as a new query.
    connect(_search, &QLineEdit::textChanged, this, [this](const QString &text) { _bookings.setSearchQuery(text); });

    auto *filters = new QHBoxLayout();
    _statusBox = new QComboBox(_listPane);
    _statusBox->setObjectName(QStringLiteral("statusFilter"));
    _statusBox->setAccessibleName(QStringLiteral("Status"));
    // The second text is the item's data: it is what the provider receives as the filter and what
    // _refresh looks up to show the current one. A filter value absent from this table leaves the
    // box on its previous item.
    const std::pair<const char *, const char *> statuses[]
        = { { "All", "all" }, { "Pending", "pending" }, { "Pending & Confirmed", "pending_confirmed" },
              { "Confirmed", "confirmed" }, { "Completed", "completed" }, { "Cancelled", "cancelled" } };
    for (const auto &[label, value] : statuses)
        _statusBox->addItem(QString::fromUtf8(label), QString::fromUtf8(value));
    _doctorBox = new QComboBox(_listPane);
    _doctorBox->setObjectName(QStringLiteral("doctorFilter"));
    _doctorBox->setAccessibleName(QStringLiteral("Doctor"));
    _dateButton = new QToolButton(_listPane);
    _dateButton->setObjectName(QStringLiteral("dateFilter"));
    _dateButton->setAccessibleName(QStringLiteral("Date"));
    _dateButton->setFocusPolicy(Qt::StrongFocus);
    _dateClear = MaterialIcons::iconButton(MaterialIcons::Glyph::close, AppTheme::current().mutedText,
        QStringLiteral("Clear date"), QStringLiteral("clearDateFilter"), _listPane);
    // The status reads whole ("Pending & Confirmed") beside the date; the
    // doctor has a row of its own, a long name shortened there and whole in its tip.
    fitComboToLongestItem(_statusBox);
    _doctorBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    _doctorBox->setMinimumContentsLength(8);
    connect(_doctorBox, &QComboBox::currentTextChanged, _doctorBox, &QWidget::setToolTip);
    filters->addWidget(_statusBox, 1);
    filters->addWidget(_dateButton);
    filters->addWidget(_dateClear);
    pane->addLayout(filters);
    pane->addWidget(_doctorBox);
    // `activated` fires only when the user picks an item, not on setCurrentIndex, so _refresh can
    // move the box to the provider's filter without setting that filter again.
    connect(_statusBox, &QComboBox::activated, this,
        [this](int index) { _bookings.setStatus(_statusBox->itemData(index).toString()); });
    connect(_doctorBox, &QComboBox::activated, this, [this](int index) {
        const QVariant id = _doctorBox->itemData(index);
        // "All Doctors" carries an invalid QVariant as its data, and that becomes no filter.
        _bookings.setDoctorFilter(id.isValid() ? std::optional<int>(id.toInt()) : std::nullopt);
    });
    connect(_dateButton, &QToolButton::clicked, this, &BookingsSection::_pickDateFilter);
    connect(_dateClear, &QToolButton::clicked, this, [this] { _bookings.setDateFilter(std::nullopt); });

    _filterBar = new QWidget(_listPane);
    _filterBar->setObjectName(QStringLiteral("filterBar"));
    auto *bar = new QHBoxLayout(_filterBar);
    bar->setContentsMargins(0, 0, 0, 0);
    auto *filterIcon = new QLabel(_filterBar);
    filterIcon->setPixmap(MaterialIcons::pixmap(MaterialIcons::Glyph::filterAlt, AppTheme::current().primary, 16));
    bar->addWidget(filterIcon);
    _resultCount = plainLabel(QString(), _filterBar, QStringLiteral("resultCount"));
    bar->addWidget(_resultCount, 1);
    auto *clear = new QPushButton(QStringLiteral("Clear"), _filterBar);
    clear->setObjectName(QStringLiteral("clearFilters"));
    clear->setFlat(true);
    bar->addWidget(clear);
    pane->addWidget(_filterBar);
    connect(clear, &QPushButton::clicked, this, [this] {
        {
            // Blocked so that emptying the box does not send a query of its own ahead of
            // clearFilters.
            const QSignalBlocker block(_search);
            _search->clear();
        }
        _bookings.clearFilters();
    });

    _body = new LoadStateView(_listPane);
    _body->setObjectName(QStringLiteral("bookingBody"));
    _body->setErrorObjectName(QStringLiteral("bookingsError"));
    _body->retryButton()->setObjectName(QStringLiteral("retryBookings"));
    // The pharmacy is looked up at the press, not captured when the section is built; without one
    // nothing is loaded.
    auto retryLoad = [this] {
        if (const auto id = currentPharmacy())
            _bookings.load(*id);
    };
    connect(_body, &LoadStateView::retryRequested, this, retryLoad);
    _body->setEmptyPage(iconMessage(MaterialIcons::Glyph::eventAvailable, AppTheme::current().faintText,
        plainLabel(QStringLiteral("No bookings found"), nullptr, QStringLiteral("noBookings")), nullptr, _body));
    auto *listHost = new QWidget(_body);
    auto *lv = new QVBoxLayout(listHost);
    lv->setContentsMargins(0, 0, 0, 0);
    _model = new BookingListModel(this);
    _list = new BookingListView(listHost);
    _list->setModel(_model);
    lv->addWidget(_list, 1);
    auto *footer = new QHBoxLayout();
    auto *spinner = new BusySpinner(listHost);
    spinner->setDiameter(18, 2);
    _footerSpinner = spinner;
    _loadMore = new QPushButton(QStringLiteral("Load more"), listHost);
    _loadMore->setObjectName(QStringLiteral("loadMore"));
    _showing = plainLabel(QString(), listHost, QStringLiteral("showingCount"));
    _showing->setProperty("tone", "muted");
    footer->addStretch(1);
    footer->addWidget(_footerSpinner);
    footer->addWidget(_loadMore);
    footer->addWidget(_showing);
    footer->addStretch(1);
    lv->addLayout(footer);
    _body->setContent(listHost);
    // Above the body, so a failed reload says so over the filters' "no bookings" too.
    pane->addWidget(_body->retryBar());
    pane->addWidget(_body, 1);
    connect(_loadMore, &QPushButton::clicked, this, [this] {
        if (const auto id = currentPharmacy())
            _bookings.loadMore(*id);
    });
    connect(_list->verticalScrollBar(), &QScrollBar::valueChanged, this, &BookingsSection::_maybeLoadMore);
    // The row is turned into a booking id at once, because a reload can shift the rows while the
    // id keeps naming the same booking.
    connect(
        _list, &BookingListView::rowPicked, this, [this](int row) { selectBooking(_model->booking(row).bookingId); });
    connect(_list, &BookingListView::statusMenuAsked, this, &BookingsSection::_showStatusMenu);
    connect(
        _list, &BookingListView::callAsked, this, [this](int row) { callBookingPatient(this, _model->booking(row)); });
    connect(_list, &BookingListView::whatsAppAsked, this,
        [this](int row) { sendBookingWhatsApp(this, _model->booking(row)); });

    row->addWidget(_listPane);
    _divider = new QWidget(this);
    _divider->setFixedWidth(1);
    AppTheme::setSheet(_divider, QStringLiteral("background: @border;"));
    row->addWidget(_divider);

    _detailStack = new QStackedWidget(this);
    _detailStack->setObjectName(QStringLiteral("bookingDetailHost"));
    _prompt = iconMessage(MaterialIcons::Glyph::calendarToday, AppTheme::current().faintText,
        plainLabel(QStringLiteral("Select a booking to view details"), nullptr, QStringLiteral("selectPrompt")),
        nullptr, _detailStack);
    // The prompt stays in the stack for good, while detail panels come and go beside it;
    // _showDetail returns to it when nothing is selected.
    _detailStack->addWidget(_prompt);
    row->addWidget(_detailStack, 1);

    // Keyboard order follows the screen: status and date share a row, and the doctor box lies
    // below them.
    setTabOrder(_search, _statusBox);
    setTabOrder(_statusBox, _dateButton);
    setTabOrder(_dateButton, _doctorBox);
    setTabOrder(_doctorBox, _list);

    // The box shows the query that filters the list, also one kept from an earlier visit.
    {
        const QSignalBlocker block(_search);
        _search->setText(_bookings.searchQuery());
    }
    connect(&_bookings, &BookingProvider::changed, this, &BookingsSection::_refresh);
    connect(&_doctors, &DoctorProvider::changed, this, &BookingsSection::_refreshDoctors);
    // The first draw is made by hand, because the provider may already hold doctors, bookings and
    // filters and need not signal a change for them.
    _refreshDoctors();
    _refresh();
    _applyLayout();
    // Deferred to the event loop, so that the caller can place and show the section before _open
    // asks whether it is visible. With the section as receiver, the call lapses if the section is
    // destroyed first.
    QTimer::singleShot(0, this, &BookingsSection::_open);
}

BookingsSection::~BookingsSection()
{
    // Covers a section that is destroyed without being hidden first. If the poll was already
    // stopped or has passed to another section, this does nothing.
    _stopPolling();
}

BookingDetailPanel *BookingsSection::detailPanel() const
{
    return _detail;
}

// Without a pharmacy this returns before `_opened` is set, so showEvent starts no poll afterwards
// either.
void BookingsSection::_open()
{
    const auto id = currentPharmacy();
    if (!id)
        return;
    // From here on showEvent may start the poll. Until then it holds back, since this method
    // starts the poll itself after asking for the first load.
    _opened = true;
    // The filter is set before the load, so the status asked for is already in place when the
    // fetch starts.
    if (_argStatus)
        _bookings.setStatus(*_argStatus);
    _bookings.load(*id);
    // A section that is hidden at this moment gets its poll from showEvent later.
    if (isVisible())
        _startPolling();
    // Doctors are fetched only when the provider has none and is not already fetching them, so
    // reopening the section reuses the list.
    if (_doctors.doctors().isEmpty() && !_doctors.isLoading())
        _doctors.load(*id);
    _search->setFocus();
}

void BookingsSection::_startPolling()
{
    const auto id = currentPharmacy();
    if (!id)
        return;
    // Takes the poll over from whichever section had it, without asking that one to stop first.
    pollingOwner() = this;
    _bookings.startPolling(*id);
}

void BookingsSection::_stopPolling()
{
    QPointer<QObject> &owner = pollingOwner();
    // For example, section A polls, B opens and becomes the owner, then A is hidden or deleted: A
    // finds B here and returns, and B's poll goes on.
    if (owner != this)
        return;
    owner = nullptr;
    _bookings.stopPolling();
}

void BookingsSection::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, for instance when a minimised window is
    // restored. hideEvent skips them too, so minimising does not stop the poll and restoring does
    // not start it anew.
    if (_opened && !event->spontaneous())
        _startPolling();
}

void BookingsSection::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous())
        _stopPolling();
}

void BookingsSection::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The width decides between the two layouts, so it is judged again at each resize.
    _applyLayout();
}

void BookingsSection::selectBooking(std::optional<int> bookingId)
{
    // Picking the selected booking again keeps its open panel instead of building a new one.
    if (bookingId == _selectedId)
        return;
    // Set before the calls below, because _showDetail and _applyLayout both read it.
    _selectedId = bookingId;
    _model->setSelectedId(bookingId);
    _showDetail();
    _applyLayout();
}

void BookingsSection::_showDetail()
{
    if (_detail) {
        _detailStack->removeWidget(_detail);
        // Deleted later, not at once: the callback handed to the panel leads back here through
        // selectBooking, so the panel's own code may still be running. Clearing the pointer now
        // keeps detailPanel() from returning a panel that is on its way out.
        _detail->deleteLater();
        _detail = nullptr;
    }
    if (!_selectedId) {
        _detailStack->setCurrentWidget(_prompt);
        return;
    }
    // A panel is built for one booking id and never switched to another; a new selection means a
    // new panel.
    _detail = new BookingDetailPanel(
        *_selectedId, [this] { selectBooking(std::nullopt); }, _detailStack);
    _detailStack->addWidget(_detail);
    _detailStack->setCurrentWidget(_detail);
}

void BookingsSection::_applyLayout()
{
    // Searches the provider's bookings and not the filtered rows, so the back bar keeps its title
    // when a filter hides the selected booking. If the booking is not among those held, the title
    // is empty.
    const std::optional<BookingModel> selected = [this]() -> std::optional<BookingModel> {
        if (!_selectedId)
            return std::nullopt;
        for (const BookingModel &b : _bookings.bookings()) {
            if (b.bookingId == *_selectedId)
                return b;
        }
        return std::nullopt;
    }();
    // At a width of 719 a selected booking takes the whole section and the list is hidden; at 720
    // both are shown. Without a selection the list stays visible at any width, as there would be
    // nothing to put in its place.
    const bool narrow = width() < kWideFrom && _selectedId.has_value();
    _backBar->setVisible(narrow);
    _listPane->setVisible(!narrow);
    _divider->setVisible(!narrow);
    if (narrow)
        _backTitle->setText(
            selected ? selected->patientName + QStringLiteral(" • ") + selected->bookingDate : QString());
}

// Draws the list pane from the provider's whole state and not from what changed, so it serves for
// filters, loads and paging alike. It does not check the widget pointers and may run only once the
// constructor has built them.
void BookingsSection::_refresh()
{
    const BookingProvider &p = _bookings;
    _title->setText(QStringLiteral("Bookings (%1)").arg(p.totalCount()));
    if (const int i = _statusBox->findData(p.statusFilter()); i >= 0)
        _statusBox->setCurrentIndex(i);
    // Until the doctors arrive, a filtered doctor is missing from the box and the lookup gives -1.
    // The index is then left alone, and _refreshDoctors makes the same lookup once the box is
    // filled.
    if (const int i = _doctorBox->findData(p.doctorFilter() ? QVariant(*p.doctorFilter()) : QVariant()); i >= 0)
        _doctorBox->setCurrentIndex(i);
    const std::optional<QString> date = p.dateFilter();
    if (date && !date->isEmpty()) {
        const QDate d = QDate::fromString(*date, QStringLiteral("yyyy-MM-dd"));
        // A filter of "2024-03-05" reads "05/03" on the button; a text that does not parse as a
        // date is shown unchanged.
        _dateButton->setText(d.isValid() ? d.toString(QStringLiteral("dd/MM")) : *date);
        AppTheme::setSheet(_dateButton,
            QStringLiteral("QToolButton { background: @successTint; color: @successText; border-radius: "
                           "6px; padding: 4px 8px; font-weight: 600; }"));
        _dateClear->show();
    } else {
        _dateButton->setText(QStringLiteral("Date"));
        // Through the theme as the chosen date's look is, so a change of look does not bring that back.
        AppTheme::setSheet(_dateButton, QStringLiteral("QToolButton { padding: 4px 8px; }"));
        _dateClear->hide();
    }

    const QList<BookingModel> &rows = p.filteredBookings();
    // An empty date text counts as no filter, by the same test that decides the look of the date
    // button above.
    const bool filtered = p.doctorFilter().has_value() || (date && !date->isEmpty())
        || p.statusFilter() != QLatin1String("all") || !p.searchQuery().isEmpty();
    _filterBar->setVisible(filtered);
    // This is the number of rows left after filtering what has been loaded, whereas the title
    // shows the provider's total.
    _resultCount->setText(QStringLiteral("%1 result(s)").arg(rows.size()));

    // A failed reload or next page keeps the bookings shown, with its message above them.
    if (p.isLoading() && p.bookings().isEmpty())
        _body->showLoading();
    else if (p.error() && p.bookings().isEmpty())
        _body->showError(*p.error());
    else if (rows.isEmpty())
        _body->showEmpty();
    else
        _body->showContent();
    // The bar speaks only when there are bookings to keep below it. With none, the body's own
    // error page has the message, and while a new load runs the bar is emptied.
    _body->retryBar()->setMessage(!p.isLoading() && p.error() && !p.bookings().isEmpty() ? p.error() : std::nullopt);
    // New data can move the rows, so the current one is remembered by its booking id. If booking 7
    // stood in row 2 and one more arrives above it, the cursor goes to row 3. If the booking is
    // gone, nothing is restored.
    const int current = _list->currentIndex().isValid() ? _model->booking(_list->currentIndex().row()).bookingId : -1;
    _model->setBookings(rows);
    if (current >= 0) {
        if (const auto row = _model->rowOf(current))
            _list->setCurrentIndex(_model->index(*row));
    }
    // Handed over again with the new rows, so that the busy marks match the changes still
    // unanswered.
    _model->setBusyIds(_statusInFlight);
    _footerSpinner->setVisible(p.isLoadingMore());
    // Paging compares the loaded bookings with the total, not the filtered rows: with 50 of 120
    // loaded, more is offered even if the filter leaves 3 rows.
    _loadMore->setVisible(!p.isLoadingMore() && p.bookings().size() < p.totalCount());
    _showing->setVisible(!p.isLoadingMore() && p.bookings().size() >= p.totalCount());
    // With all 40 bookings loaded and a filter that leaves 3, this reads "Showing 3 of 40".
    _showing->setText(QStringLiteral("Showing %1 of %2").arg(rows.size()).arg(p.totalCount()));
    _applyLayout();
}

void BookingsSection::_refreshDoctors()
{
    // Emptying and refilling the box changes its current item on the way, and nobody should hear
    // of that. The choice itself lives in the provider and is looked up again at the end.
    const QSignalBlocker block(_doctorBox);
    _doctorBox->clear();
    _doctorBox->addItem(QStringLiteral("All Doctors"), QVariant());
    for (const DoctorModel &d : _doctors.doctors())
        _doctorBox->addItem(QStringLiteral("Dr. ") + d.doctorName, d.doctorId);
    const std::optional<int> chosen = _bookings.doctorFilter();
    if (const int i = _doctorBox->findData(chosen ? QVariant(*chosen) : QVariant()); i >= 0)
        _doctorBox->setCurrentIndex(i);
}

void BookingsSection::_pickDateFilter()
{
    const QDate today = Platform::clock().now().date();
    QDate initial = today;
    // The calendar opens on the date already filtered by, or on today when there is none or it
    // does not parse.
    if (const auto date = _bookings.dateFilter()) {
        const QDate d = QDate::fromString(*date, QStringLiteral("yyyy-MM-dd"));
        if (d.isValid())
            initial = d;
    }
    DatePickDialog::pick(
        this, initial, QDate(2023, 1, 1), Platform::clock().now().addDays(365).date(), QStringLiteral("Date"))
        .then(this, [this](const std::optional<QDate> &picked) {
            // No picked date leaves the filter as it was; taking it off is the work of the clear
            // button.
            if (picked)
                _bookings.setDateFilter(picked->toString(QStringLiteral("yyyy-MM-dd")));
        });
}

void BookingsSection::_openBulkEdit()
{
    showBulkEditDialog(this).then(this, [this](const bool &moved) {
        // The dialog also counts an attempt with an unknown outcome as a move, so the list is
        // reloaded in that case too.
        if (!moved)
            return;
        if (const auto id = currentPharmacy())
            _bookings.load(*id);
    });
}

void BookingsSection::_showStatusMenu(int row, const QPoint &at)
{
    // A copy, because the list may get new rows while the menu is open.
    const BookingModel b = _model->booking(row);
    if (_statusInFlight.contains(b.bookingId))
        return;
    const QStringList next = BookingStatus::nextStatuses(b.status);
    if (next.isEmpty())
        return;
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("rowStatusMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The present status heads the menu with a tick, followed by those it may change to. Picking
    // the ticked one does nothing.
    for (const QString &status : QStringList { b.status } + next) {
        QAction *action = menu->addAction(BookingStatus::label(status));
        action->setData(status);
        action->setCheckable(true);
        action->setChecked(status == b.status);
    }
    const int bookingId = b.bookingId;
    const QString current = b.status;
    // Captures the booking's id and status and not its row, which may hold another booking by the
    // time an entry is picked.
    connect(menu, &QMenu::triggered, this, [this, bookingId, current](QAction *action) {
        const QString status = action->data().toString();
        if (status != current)
            _changeStatusInline(bookingId, status);
    });
    // popup returns at once; the menu deletes itself when it closes.
    menu->popup(at);
}

void BookingsSection::_changeStatusInline(int bookingId, const QString &status)
{
    const auto id = currentPharmacy();
    // Asked again although _showStatusMenu has checked it, since a change to the same booking may
    // have started while the menu was open.
    if (!id || _statusInFlight.contains(bookingId))
        return;
    // One sender a row: rows change at once, and each remembers its own unanswered change.
    WriteSender *&sender = _statusSenders[bookingId];
    // operator[] has put a null pointer in the hash for a booking not met before, and `sender`
    // refers to that slot, so the assignment stores the new sender. Entries are not removed, so
    // the next change to this booking meets the same sender.
    if (!sender) {
        sender = new WriteSender(this,
            WriteWording { QStringLiteral("the status change"), QStringLiteral("saved"),
                QStringLiteral("the bookings list"), QStringLiteral("changing it"),
                QStringLiteral("Failed to update status") });
        // Keeps the set in step with the sender. _showStatusMenu, _refresh and the guard above
        // consult the set, not the senders.
        connect(sender, &WriteSender::sendingChanged, this, [this, bookingId](bool sending) {
            if (sending)
                _statusInFlight.insert(bookingId);
            else
                _statusInFlight.remove(bookingId);
            _model->setBusyIds(_statusInFlight);
        });
    }
    // The first argument of send names the change: "42 confirmed" for booking 42. The same change
    // asked twice has the same name, and another status has a different one. The request lambda
    // holds its values by copy, so it stays usable after this method returns.
    WriteSender::Steps steps;
    steps.doneText = [status](const QJsonObject &) -> QString { return QStringLiteral("Booking ") + status; };
    // The state holder reloads the list itself after an unknown outcome.
    sender->send(
        QByteArray::number(bookingId) + ' ' + status.toUtf8(),
        [this, bookingId, status, pharmacyId = *id] { return _bookings.updateStatus(bookingId, pharmacyId, status); },
        steps);
}

void BookingsSection::_maybeLoadMore()
{
    QScrollBar *bar = _list->verticalScrollBar();
    // With a maximum of 1000, a value of 850 leaves 150 and goes on to the next page, while 700
    // leaves 300 and does not. A list too short to scroll sends no such signal, and there the
    // "Load more" button does the work.
    if (bar->maximum() - bar->value() > 200)
        return;
    // Scrolling calls this many times in a row. The first test prevents a second request while a
    // page is on its way, the other ends the paging once everything is loaded.
    if (_bookings.isLoadingMore() || _bookings.bookings().size() >= _bookings.totalCount())
        return;
    if (const auto id = currentPharmacy())
        _bookings.loadMore(*id);
}
