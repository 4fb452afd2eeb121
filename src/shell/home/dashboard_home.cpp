/*
 * Builds the dashboard's home page once and refills it from two answers: the overview figures and
 * the doctors' booking counts. The first show, the refresh button, the shortcut, a retry and a
 * saved booking from a doctor's card lead to reload(), which asks for the overview, then the
 * doctors, and ends in _showState(). That picks loading, error or content, and the content path
 * writes the figures and rebuilds the doctor cards. _data, _doctors and _filter are the shared
 * state; _generation keeps late answers out. Resizes of _body drive the tile and card layout.
 */
#include "dashboard_home.h"

#include "app_context.h"
#include "app_theme.h"
#include "auth_provider.h"
#include "booking_form_opener.h"
#include "busy_spinner.h"
#include "choice_chip.h"
#include "clock.h"
#include "dashboard_screen.h"
#include "formats.h"
#include "plain_label.h"
#include "home_text.h"
#include "load_state_view.h"
#include "material_icons.h"
#include "platform.h"
#include "retry_bar.h"
#include "tap_card.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

namespace Glyph = MaterialIcons::Glyph;

namespace
{

constexpr int kBookingsSection = 1;

struct TileLook {
    const char *objectName;
    const char *label;
    char32_t glyph;
    /// The theme's role for the tile's icon and the tint behind it.
    const char *role;
};

} // namespace

// Builds the page with an empty callback and fills it in afterwards. That is early enough because
// the tiles read _onNavigate when clicked, not when connected.
DashboardHome::DashboardHome(QWidget *parent)
    : DashboardHome(Navigate {}, parent)
{
    // The screen is looked up at each click, so the page may get its parent later; without a
    // DashboardScreen the click does nothing.
    _onNavigate = [this](int index, const std::optional<QVariantMap> &args) {
        if (DashboardScreen *screen = DashboardScreen::of(this))
            screen->goTo(index, args);
    };
}

DashboardHome::DashboardHome(Navigate onNavigate, QWidget *parent)
    : QWidget(parent)
    , _onNavigate(std::move(onNavigate))
{
    setObjectName(QStringLiteral("dashboardHome"));
    const AppTheme::Colors &c = AppTheme::current();
    auto *pages = new QVBoxLayout(this);
    pages->setContentsMargins(0, 0, 0, 0);
    _state = new LoadStateView(this);
    _state->spinner()->setObjectName(QStringLiteral("homeSpinner"));
    _state->spinner()->setColor(c.primary);
    _state->setErrorObjectName(QStringLiteral("homeError"));
    _state->retryButton()->setObjectName(QStringLiteral("homeRetry"));
    connect(_state, &LoadStateView::retryRequested, this, &DashboardHome::reload);
    pages->addWidget(_state);

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("homeScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    _content = new QWidget(scroll);
    auto *centre = new QHBoxLayout(_content);
    centre->setContentsMargins(24, 24, 24, 24);
    _body = new QWidget(_content);
    _body->setMaximumWidth(1100);
    // The scroll area and the maximum width decide how wide _body gets, so its own resize is
    // watched; the page's resizeEvent would not tell that width.
    _body->installEventFilter(this);
    centre->addWidget(_body, 1, Qt::AlignTop);
    scroll->setWidget(_content);
    _state->setContent(scroll);

    auto *column = new QVBoxLayout(_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);

    // Header: the greeting and the date, the refresh at the right.
    auto *header = new QHBoxLayout;
    auto *titles = new QVBoxLayout;
    titles->setSpacing(4);
    _greeting = PlainLabel::create(QStringLiteral("homeGreeting"), _body, 24, QFont::Bold);
    _greeting->setWordWrap(true);
    titles->addWidget(_greeting);
    _date = PlainLabel::create(QStringLiteral("homeDate"), _body, 0, 0, "mutedText");
    titles->addWidget(_date);
    header->addLayout(titles, 1);
    QToolButton *refresh = MaterialIcons::iconButton(
        Glyph::refresh, c.onSurface, QStringLiteral("Refresh dashboard"), QStringLiteral("refreshDashboard"), _body);
    refresh->setFocusPolicy(Qt::StrongFocus);
    connect(refresh, &QToolButton::clicked, this, &DashboardHome::reload);
    // The home has no field that holds the focus, so the key works wherever
    // the focus is in the window; one section is shown at a time.
    auto *reloadKey = new QShortcut(QKeySequence::Refresh, this);
    reloadKey->setContext(Qt::WindowShortcut);
    connect(reloadKey, &QShortcut::activated, this, &DashboardHome::reload);
    header->addWidget(refresh, 0, Qt::AlignTop);
    _refresh = refresh;
    column->addLayout(header);
    // The failure of a reload reads under the greeting, the figures it left below it.
    _state->retryBar()->setObjectName(QStringLiteral("homeRetryBar"));
    column->addWidget(_state->retryBar());

    // The four tiles.
    const TileLook tiles[] = {
        { "tileToday", "Today's Bookings", Glyph::calendarToday, "primary" },
        { "tilePending", "Pending Action", MaterialIcons::Glyph::pendingActions, "warning" },
        { "tileCollection", "Today's Collection", MaterialIcons::Glyph::payments, "success" },
        { "tileTomorrow", "Tomorrow", Glyph::event, "info" },
    };
    _tileGrid = new QGridLayout;
    _tileGrid->setSpacing(12);
    for (const TileLook &look : tiles) {
        auto *tile = new TapCard(_body);
        tile->setObjectName(QLatin1String(look.objectName));
        // The grid decides the tiles' width: their content must not hold the page wide.
        tile->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        tile->setLook(QColor(), c.border, 1);
        auto *row = new QHBoxLayout(tile);
        row->setContentsMargins(12, 10, 12, 10);
        row->setSpacing(10);
        auto *iconBox = new QLabel(tile);
        const QString role = QLatin1String(look.role);
        iconBox->setFixedSize(44, 44);
        iconBox->setAlignment(Qt::AlignCenter);
        iconBox->setPixmap(MaterialIcons::pixmap(look.glyph, AppTheme::role(c, role), 24, devicePixelRatioF()));
        AppTheme::setSheet(iconBox, QStringLiteral("background: @%1:0.14; border-radius: 10px;").arg(role));
        row->addWidget(iconBox);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(0);
        QLabel *value = PlainLabel::create(QStringLiteral("tileValue"), tile, 19, QFont::Bold);
        texts->addWidget(value);
        QLabel *label = PlainLabel::create(QStringLiteral("tileLabel"), tile, 11, 0, "mutedText");
        label->setText(QLatin1String(look.label));
        // Four tiles in a row on a 1024 x 768 screen leave a long label two lines.
        label->setWordWrap(true);
        texts->addWidget(label);
        row->addLayout(texts, 1);
        tile->setAccessibleName(QLatin1String(look.label));
        // The order of the tiles array becomes the index used by the connections below and by
        // _fillFigures: 0 today, 1 pending, 2 collection, 3 tomorrow.
        _tiles.append(tile);
        _tileValues.append(value);
    }
    // The collection tile only shows a figure; the others open the bookings.
    _tiles[2]->setFocusPolicy(Qt::NoFocus);
    _tiles[2]->setCursor(Qt::ArrowCursor);
    connect(_tiles[0], &TapCard::clicked, this, [this] { _onNavigate(kBookingsSection, std::nullopt); });
    connect(_tiles[1], &TapCard::clicked, this, [this] {
        _onNavigate(kBookingsSection, QVariantMap { { QStringLiteral("status"), QStringLiteral("pending") } });
    });
    connect(_tiles[3], &TapCard::clicked, this, [this] { _onNavigate(kBookingsSection, std::nullopt); });
    column->addLayout(_tileGrid);

    // The revenue strip.
    auto *strip = new QFrame(_body);
    strip->setObjectName(QStringLiteral("revenueStrip"));
    strip->setProperty("card", true);
    auto *stripRow = new QHBoxLayout(strip);
    stripRow->setContentsMargins(16, 14, 16, 14);
    // Each pair is object name and caption. Their order gives the indexes of _revenue: 0 today, 1
    // week, 2 month.
    const char *periods[][2]
        = { { "revenueToday", "Today" }, { "revenueWeek", "This Week" }, { "revenueMonth", "This Month" } };
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            auto *line = new QFrame(strip);
            line->setFrameShape(QFrame::VLine);
            AppTheme::setSheet(line, QStringLiteral("color: @neutral:0.35;"));
            stripRow->addWidget(line);
        }
        auto *cell = new QVBoxLayout;
        cell->setSpacing(2);
        QLabel *label = PlainLabel::create(QStringLiteral("revenueLabel"), strip, 10, 0, "mutedText");
        label->setText(QLatin1String(periods[i][1]));
        label->setAlignment(Qt::AlignCenter);
        cell->addWidget(label);
        QLabel *value = PlainLabel::create(QLatin1String(periods[i][0]), strip, 19, QFont::Bold, "success");
        value->setAlignment(Qt::AlignCenter);
        cell->addWidget(value);
        stripRow->addLayout(cell, 1);
        _revenue.append(value);
    }
    column->addWidget(strip);

    // Quick booking.
    auto *quick = new QFrame(_body);
    quick->setObjectName(QStringLiteral("quickBooking"));
    quick->setProperty("card", true);
    auto *quickColumn = new QVBoxLayout(quick);
    quickColumn->setContentsMargins(18, 16, 18, 18);
    quickColumn->setSpacing(10);
    QLabel *quickTitle = PlainLabel::create(QStringLiteral("quickBookingTitle"), quick, 15, QFont::Bold);
    quickTitle->setText(QStringLiteral("Quick Booking"));
    quickColumn->addWidget(quickTitle);
    QLabel *quickHint = PlainLabel::create(QStringLiteral("quickBookingHint"), quick, 0, 0, "mutedText");
    quickHint->setText(QStringLiteral("Tap a doctor to add a booking"));
    quickColumn->addWidget(quickHint);
    auto *chips = new QHBoxLayout;
    chips->setSpacing(8);
    // Kept in the order of the enum, since _setFilter compares a chip's index with the filter's
    // number: today 0, tomorrow 1, thisWeek 2.
    const std::pair<const char *, BookingFilter> chipSpecs[] = { { "chipToday", BookingFilter::today },
        { "chipTomorrow", BookingFilter::tomorrow }, { "chipThisWeek", BookingFilter::thisWeek } };
    for (const auto &[name, filter] : chipSpecs) {
        auto *chip = new ChoiceChip(bookingFilterLabel(filter), quick);
        chip->setObjectName(QLatin1String(name));
        chip->setProperty("variant", QStringLiteral("outlined"));
        // A plain copy for the lambda: before C++20 a structured binding cannot be captured.
        const BookingFilter f = filter;
        connect(chip, &QPushButton::clicked, this, [this, f] { _setFilter(f); });
        chips->addWidget(chip);
        _chips.append(chip);
    }
    chips->addStretch(1);
    quickColumn->addLayout(chips);
    _doctorsEmpty = PlainLabel::create(QStringLiteral("quickBookingEmpty"), quick, 0, 0, "mutedText");
    quickColumn->addWidget(_doctorsEmpty);
    _doctorArea = new QWidget(quick);
    _doctorArea->setObjectName(QStringLiteral("doctorGrid"));
    // The cards are sized from the width they get, so they never hold the page wide.
    _doctorArea->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    _doctorGrid = new QGridLayout(_doctorArea);
    _doctorGrid->setContentsMargins(0, 0, 0, 0);
    _doctorGrid->setSpacing(10);
    quickColumn->addWidget(_doctorArea);
    column->addWidget(quick);
    column->addStretch(1);

    // In no layout, so it floats over the scroll area: resizeEvent puts it in the corner, and
    // _showState hides or raises it.
    _addBooking = new QToolButton(this);
    _addBooking->setObjectName(QStringLiteral("addBookingButton"));
    _addBooking->setToolTip(QStringLiteral("Add Booking"));
    _addBooking->setAccessibleName(QStringLiteral("Add Booking"));
    _addBooking->setIcon(MaterialIcons::icon(Glyph::add, Qt::white, 26));
    _addBooking->setIconSize(QSize(26, 26));
    _addBooking->setFixedSize(56, 56);
    AppTheme::setSheet(
        _addBooking, QStringLiteral("QToolButton { background: @primary; border: none; border-radius: 16px; }"));
    connect(_addBooking, &QToolButton::clicked, this, &DashboardHome::_bookFree);

    _setFilter(BookingFilter::today);
    _showState();
}

DashboardHome::~DashboardHome() = default;

// Loads on the first show only. Coming back to the section keeps the figures it had until
// something else calls reload().
void DashboardHome::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (_loadedOnce)
        return;
    _loadedOnce = true;
    // After the first frame: the section appears at once, the figures follow.
    QMetaObject::invokeMethod(this, &DashboardHome::reload, Qt::QueuedConnection);
}

void DashboardHome::reload()
{
    // Without a pharmacy there is nothing to ask for; leaving before the counter and _loading
    // change keeps the page as it was.
    const std::optional<int> pharmacyId = AppContext::instance().auth().pharmacyId();
    if (!pharmacyId)
        return;
    // Each load takes its own number. If load 2 starts while load 1 waits, the late answer carries
    // 1, no longer equals _generation and is dropped, so older figures cannot cover newer ones.
    const quint64 generation = ++_generation;
    _loading = true;
    _error.reset();
    _showState();
    const int id = *pharmacyId;
    // Shared because the callbacks outlive this call: the overview's answer is kept here until the
    // doctors' answer lets finish use both.
    auto overviewError = std::make_shared<std::optional<QString>>();
    auto overview = std::make_shared<std::optional<DashboardModel>>();
    // Either answer's failure is shown; what an earlier load showed stays, never zeros in its place.
    using Doctors = std::optional<QList<DoctorBookingsSummary>>;
    // Ends the load once, whichever way the answers went. An overview that failed leaves _data
    // alone while good doctors are still stored, so one failure does not discard the other answer.
    auto finish = [this, generation, overview, overviewError](
                      const Doctors &doctors, const std::optional<QString> &doctorsError) {
        if (generation != _generation)
            return;
        _loading = false;
        if (*overview)
            _data = (*overview)->bookings;
        if (doctors) {
            _doctors = *doctors;
            // Stays true from the first good read on, so a later failure still has a list to show,
            // even an empty one.
            _doctorsRead = true;
        }
        // The overview's failure comes first: if both fail, the doctors' message is not shown. Its
        // own text is used when there is one, else the general sentence.
        if (!*overview)
            _error = overviewError->value_or(QStringLiteral("Failed to load dashboard"));
        else if (doctorsError)
            _error = *doctorsError;
        _showState();
    };
    // One after the other: the doctors' counts are asked once the overview has answered.
    auto askDoctors = [this, id, generation, finish] {
        if (generation != _generation)
            return;
        _service.getDoctorSummary(id).then(
            this, [finish](const QList<DoctorBookingsSummary> &doctors) { finish(doctors, std::nullopt); },
            [finish](const ApiException &e) {
                finish(std::nullopt, e.message.isEmpty() ? QStringLiteral("Failed to load dashboard") : e.message);
            });
    };
    _service.getOverview(id).then(
        this,
        [overview, askDoctors](const DashboardModel &model) {
            *overview = model;
            askDoctors();
        },
        [overviewError, askDoctors](const ApiException &e) {
            // An empty message stays unset, and finish then puts the general text in its place.
            if (!e.message.isEmpty())
                *overviewError = e.message;
            askDoctors();
        });
}

// Chooses one of three faces in this order: loading, then the error alone when there are no
// figures, then the content. A first load without an overview gives the error; a failed reload
// keeps the earlier figures and passes the message to showContent.
void DashboardHome::_showState()
{
    if (_loading) {
        _state->showLoading();
        _addBooking->hide();
        return;
    }
    if (_error && !_data) {
        _state->showError(*_error);
        _addBooking->hide();
        return;
    }
    _fillFigures();
    _fillDoctors();
    _state->showContent(_error);
    _addBooking->show();
    // Raised above the sibling that holds the scroll area, which could otherwise cover it.
    _addBooking->raise();
}

void DashboardHome::_fillFigures()
{
    // One reading of the clock serves the greeting and the date, so they cannot fall on two sides
    // of midnight.
    const QDateTime now = Platform::clock().now();
    const QString name = AppContext::instance().auth().pharmacyName().value_or(QStringLiteral("Pharmacy"));
    _greeting->setText(HomeText::greeting(now.time()) + QStringLiteral(", ") + name + QStringLiteral(" 👋"));
    _fitGreeting();
    _date->setText(HomeText::dateLine(now.date()));
    // _showState comes here without data only when nothing is loading and no error is set; the
    // default BookingsData then shows zeros.
    const BookingsData d = _data.value_or(BookingsData {});
    _tileValues[0]->setText(QString::number(d.today));
    _tileValues[1]->setText(QString::number(d.pending));
    _tileValues[2]->setText(fmtMoney(d.revenueToday));
    _tileValues[3]->setText(QString::number(d.tomorrow));
    _revenue[0]->setText(fmtMoney(d.revenueToday));
    _revenue[1]->setText(fmtMoney(d.revenueWeek));
    _revenue[2]->setText(fmtMoney(d.revenueMonth));
}

// Switches the period without a new request: the doctors already read give a count for the chosen
// filter.
void DashboardHome::_setFilter(BookingFilter filter)
{
    _filter = filter;
    // The chosen period's chip is filled with the primary colour and reads white, unlike the
    // tinted filter chips elsewhere: it doubles as the heading of the doctors below it.
    for (int i = 0; i < _chips.size(); ++i) {
        const bool on = static_cast<int>(filter) == i;
        _chips[i]->setChecked(on);
        AppTheme::setSheet(_chips[i],
            on ? QStringLiteral("QPushButton { background: @primary; color: white; border: none; "
                                "border-radius: 14px; padding: 4px 14px; }")
               : QStringLiteral("QPushButton { background: transparent; color: @onSurface; border: 1px "
                                "solid @neutral:0.45; border-radius: 14px; padding: 4px 14px; }"));
    }
    // During a load the cards are left alone; _showState builds them at the end with the filter
    // stored above.
    if (!_loading && _data)
        _fillDoctors();
}

// Rebuilds the cards for the chosen period from _doctors. Doctors with no booking in it are left
// out, so one with 2 today and 0 tomorrow vanishes when Tomorrow is chosen.
void DashboardHome::_fillDoctors()
{
    // Deleting a widget also takes it out of its layout, so _doctorGrid holds no trace of the old
    // cards when the new ones are placed.
    qDeleteAll(_doctorCards);
    _doctorCards.clear();
    QList<DoctorBookingsSummary> shown;
    for (const DoctorBookingsSummary &d : std::as_const(_doctors))
        if (d.countFor(_filter) > 0)
            shown.append(d);
    // Two reasons for an empty grid: no doctors at all, or none with a booking in this period.
    // When cards are shown the label keeps its old text and is hidden below.
    if (_doctors.isEmpty())
        _doctorsEmpty->setText(QStringLiteral("No doctors added yet."));
    else if (shown.isEmpty())
        _doctorsEmpty->setText(HomeText::noBookings(_filter));
    // A failed read of the doctors says so in the bar above, never "No doctors added yet".
    _doctorsEmpty->setVisible(shown.isEmpty() && _doctorsRead);
    _doctorArea->setVisible(!shown.isEmpty());

    const AppTheme::Colors &c = AppTheme::current();
    for (const DoctorBookingsSummary &d : shown) {
        auto *card = new TapCard(_doctorArea);
        card->setObjectName(QStringLiteral("doctorCard"));
        card->setLook(QColor(), c.border, 1);
        const QString doctor = QStringLiteral("Dr. ") + d.doctorName;
        const QString pill = HomeText::bookingPill(d.countFor(_filter));
        card->setAccessibleName(doctor + QStringLiteral(", ") + pill);
        auto *inside = new QVBoxLayout(card);
        inside->setContentsMargins(8, 10, 8, 10);
        inside->setSpacing(6);
        inside->addStretch(1);
        QLabel *badge = PlainLabel::create(QStringLiteral("doctorInitial"), card, 14, QFont::Bold);
        badge->setText(HomeText::initial(d.doctorName));
        badge->setAlignment(Qt::AlignCenter);
        badge->setFixedSize(40, 40);
        AppTheme::setSheet(badge, QStringLiteral("background: @primary:0.15; color: @primary; border-radius: 20px;"));
        inside->addWidget(badge, 0, Qt::AlignHCenter);
        QLabel *name = PlainLabel::create(QStringLiteral("doctorName"), card, 0, QFont::DemiBold);
        name->setText(doctor);
        name->setWordWrap(true);
        name->setAlignment(Qt::AlignCenter);
        // At most two lines of the name: a line spacing of 16 allows 34 pixels, so a long name
        // cannot take the room of the badge and the count.
        name->setMaximumHeight(name->fontMetrics().lineSpacing() * 2 + 2);
        inside->addWidget(name);
        QLabel *count = PlainLabel::create(QStringLiteral("doctorCount"), card, 9, QFont::DemiBold);
        count->setText(pill);
        AppTheme::setSheet(count,
            QStringLiteral("background: @success:0.16; color: @successText; border-radius: 9px; padding: 2px 8px;"));
        inside->addWidget(count, 0, Qt::AlignHCenter);
        inside->addStretch(1);
        // The id is copied, as d belongs to the local list that is gone by the time of a click.
        const int doctorId = d.doctorId;
        connect(card, &TapCard::clicked, this, [this, doctorId] { _bookWithDoctor(doctorId); });
        _doctorCards.append(card);
    }
    _layoutDoctors();
}

// Puts the tiles into the columns chosen for the width and gives them one height. With width 1100
// and 4 columns, a tile is (1100 - 36) / 4 = 266 wide, and 266 / 2.2 gives a height of 120 unless
// some content needs more.
void DashboardHome::_layoutTiles()
{
    const int width = _body->width();
    const int columns = HomeText::tileColumns(width);
    for (TapCard *tile : std::as_const(_tiles))
        _tileGrid->removeWidget(tile);
    const int tileWidth = (width - 12 * (columns - 1)) / columns;
    // As tall as the tallest content (a label on two lines), all alike.
    int height = std::max(64, static_cast<int>(tileWidth / 2.2));
    for (TapCard *tile : std::as_const(_tiles))
        height = std::max(height, tile->layout()->totalHeightForWidth(tileWidth));
    for (int i = 0; i < _tiles.size(); ++i) {
        _tiles[i]->setFixedHeight(height);
        _tileGrid->addWidget(_tiles[i], i / columns, i % columns);
    }
    // A grid keeps the stretch of columns no longer used. Going from 4 columns to 2 sets columns 2
    // and 3 back to 0, or they would go on taking width.
    for (int col = 0; col < 4; ++col)
        _tileGrid->setColumnStretch(col, col < columns ? 1 : 0);
}

// Places the cards as squares, after a rebuild and at each resize of _body. The 36 pixels taken
// off the width are the quick booking card's two side margins of 18.
void DashboardHome::_layoutDoctors()
{
    // The grid spans the quick booking card, inside its margins.
    const int width = _body->width() - 36;
    const int columns = HomeText::doctorColumns(width);
    for (TapCard *card : std::as_const(_doctorCards))
        _doctorGrid->removeWidget(card);
    // The spacing between columns is 10. A width of 1064 with 6 columns gives (1064 - 50) / 6 =
    // 169; in a narrow space the side stops at 90 pixels.
    const int side = std::max(90, (width - 10 * (columns - 1)) / columns);
    for (int i = 0; i < _doctorCards.size(); ++i) {
        _doctorCards[i]->setFixedSize(side, side);
        _doctorGrid->addWidget(_doctorCards[i], i / columns, i % columns, Qt::AlignLeft | Qt::AlignTop);
        _doctorCards[i]->show();
    }
    for (int col = 0; col < 6; ++col)
        _doctorGrid->setColumnStretch(col, 0);
    // The column after the last one takes the spare width, so the squares stay together at the
    // left.
    _doctorGrid->setColumnStretch(columns, 1);
}

void DashboardHome::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Keeps the button 24 pixels from the right and bottom edges: a page of 1000 x 700 puts the 56
    // pixel button at 920, 620.
    _addBooking->move(width() - _addBooking->width() - 24, height() - _addBooking->height() - 24);
}

void DashboardHome::_fitGreeting()
{
    // One line, the hand included: a long pharmacy name on a narrow screen
    // takes a smaller size before it would wrap.
    const int room = _body->width() - _refresh->width() - _body->layout()->spacing() - 2;
    QFont f = _greeting->font();
    const int size = HomeText::greetingPointSize(f, _greeting->text(), room);
    if (f.pointSize() != size) {
        f.setPointSize(size);
        _greeting->setFont(f);
    }
}

// Follows the width of _body with the parts whose size is worked out from it. The event is passed
// on, so _body still handles its own resize.
bool DashboardHome::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _body && event->type() == QEvent::Resize) {
        _fitGreeting();
        _layoutTiles();
        _layoutDoctors();
    }
    return QWidget::eventFilter(watched, event);
}

// Opens the booking form with the doctor and a start date filled in, and loads the figures again
// only if a booking was saved.
void DashboardHome::_bookWithDoctor(int doctorId)
{
    BookingFormPresets presets;
    presets.initialDoctorId = doctorId;
    QDateTime when = Platform::clock().now();
    // Tomorrow's chip books for tomorrow; today and the week start from now.
    if (_filter == BookingFilter::tomorrow)
        when = when.addDays(1);
    presets.initialDate = when;
    openBookingForm(this, presets).then(this, [this](const bool &saved) {
        if (saved)
            reload();
    });
}

void DashboardHome::_bookFree()
{
    // Empty presets: no doctor or period is taken from the home, whichever chip is chosen.
    openBookingForm(this, {});
}
