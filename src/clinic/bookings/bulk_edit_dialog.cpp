/*
 * Moves a doctor's appointments from one day to another with a single request. Doctor and date
 * decide what loadRows fetches, the clerk ticks rows, and submit has the move confirmed before
 * _sendMove posts it. The methods change the fields first and then call _redraw, which brings the
 * widgets in line with them. A request counter discards answers for a doctor or date no longer
 * chosen. After a partial move the dialog stays open with the failed appointments ticked, and
 * showBulkEditDialog tells its caller at closing whether anything may have moved.
 */
#include "bulk_edit_dialog.h"

#include "api_service.h"
#include "app_context.h"
#include "app_theme.h"
#include "auth_provider.h"
#include "booking_provider.h"
#include "booking_question.h"
#include "bulk_move_answer.h"
#include "busy_spinner.h"
#include "clean_text.h"
#include "clock.h"
#include "date_pick_dialog.h"
#include "doctor_pick.h"
#include "doctor_provider.h"
#include "json_read.h"
#include "material_icons.h"
#include "ordered_json.h"
#include "outside_click_closer.h"
#include "platform.h"
#include "query_params.h"
#include "read_answer.h"
#include "retry_bar.h"
#include "tab_chain.h"
#include "toast.h"
#include "write_sender.h"

#include <QComboBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace
{

const QString kPrompt = QStringLiteral("Pick a doctor + date, then press Get");
// The values are page indexes of `_box`, so their order must match the order of the addWidget
// calls in the constructor.
enum BoxPage { spinnerPage, errorPage, promptPage, listPage };

/// A date field: dark text once chosen, grey while it prompts.
void showFieldDate(QPushButton *field, const std::optional<QDate> &date, const QString &prompt)
{
    field->setText(date ? BulkEditDialog::displayDate(*date) : prompt);
    AppTheme::setHook(field, "empty", !date);
}

QString apiDate(const QDate &d)
{
    // The form the server gets in the query and in the body, as in "2024-03-05"; _moveRequest uses
    // it too.
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace

QString BulkEditDialog::displayDate(const QDate &date)
{
    // The C locale keeps the month names English whatever the system's language: "05 Mar 2024".
    return QLocale::c().toString(date, QStringLiteral("dd MMM yyyy"));
}

BulkEditDialog::BulkEditDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("bulkEditDialog"));
    // The dialog frees itself after closing, so nobody may keep its pointer beyond that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Bulk Edit Dates"));
    setFixedWidth(620 + 40);
    auto *layout = new QVBoxLayout(this);

    auto *titleRow = new QHBoxLayout();
    auto *icon = new QLabel(this);
    icon->setPixmap(MaterialIcons::pixmap(MaterialIcons::Glyph::editCalendar, AppTheme::current().primary, 20));
    AppTheme::setSheet(icon, QStringLiteral("background: @primary:0.12; border-radius: 6px; padding: 4px;"));
    titleRow->addWidget(icon);
    auto *title = new QLabel(QStringLiteral("Bulk Edit Dates"), this);
    title->setProperty("heading", "card");
    titleRow->addWidget(title, 1);
    layout->addLayout(titleRow);

    auto *pickRow = new QHBoxLayout();
    _doctorPick
        = new DoctorPick(DoctorPick::Look { 48, 20, 3, QStringLiteral("bulkDoctor"), QStringLiteral("Doctor"),
                             [](const DoctorModel &d) -> QString { return QStringLiteral("Dr. ") + d.doctorName; } },
            this);
    pickRow->addWidget(_doctorPick, 3);
    _fromButton = new QPushButton(
        MaterialIcons::icon(MaterialIcons::Glyph::calendarToday, AppTheme::current().mutedText, 18), QString(), this);
    _fromButton->setProperty("field", true);
    _fromButton->setObjectName(QStringLiteral("bulkFromDate"));
    _fromButton->setAccessibleName(QStringLiteral("From Date"));
    pickRow->addWidget(_fromButton, 2);
    _get = new QPushButton(QStringLiteral("Get"), this);
    _get->setObjectName(QStringLiteral("bulkGet"));
    // Update Dates is the dialog's one filled action.
    AppTheme::setHook(_get, "variant", QStringLiteral("outlined"));
    pickRow->addWidget(_get);
    layout->addLayout(pickRow);
    connect(_doctorPick, &DoctorPick::doctorPicked, this, &BulkEditDialog::chooseDoctor);
    connect(_doctorPick, &DoctorPick::retryRequested, this, &BulkEditDialog::_loadDoctors);
    connect(_fromButton, &QPushButton::clicked, this, [this] { _pickDate(true); });
    connect(_get, &QPushButton::clicked, this, &BulkEditDialog::loadRows);

    _box = new QStackedWidget(this);
    _box->setObjectName(QStringLiteral("bulkBox"));
    _box->setMinimumHeight(120);
    _box->setMaximumHeight(320);
    AppTheme::setSheet(_box, QStringLiteral("#bulkBox { border: 1px solid @border; border-radius: 8px; }"));
    auto *spinnerHost = new QWidget(_box);
    auto *sv = new QVBoxLayout(spinnerHost);
    sv->addWidget(new BusySpinner(spinnerHost), 0, Qt::AlignCenter);
    _box->addWidget(spinnerHost);
    // A failed read of the appointments is no empty day: its words and Retry.
    auto *errorHost = new QWidget(_box);
    auto *ev = new QVBoxLayout(errorHost);
    _rowsFailure = new RetryBar(errorHost);
    _rowsFailure->setObjectName(QStringLiteral("bulkRowsFailure"));
    connect(_rowsFailure, &RetryBar::retryRequested, this, &BulkEditDialog::loadRows);
    ev->addStretch(1);
    ev->addWidget(_rowsFailure);
    ev->addStretch(1);
    _box->addWidget(errorHost);
    auto *prompt = new QLabel(kPrompt, _box);
    prompt->setObjectName(QStringLiteral("bulkPrompt"));
    prompt->setAlignment(Qt::AlignCenter);
    prompt->setProperty("tone", "muted");
    _box->addWidget(prompt);
    _list = new QListWidget(_box);
    _list->setObjectName(QStringLiteral("bulkRows"));
    _list->setAccessibleName(QStringLiteral("Appointments"));
    _box->addWidget(_list);
    layout->addWidget(_box, 1);
    // An item carries its booking id, which is what toggleRow needs. The item is null when Space
    // is pressed while the list has no current row.
    auto toggleItem = [this](QListWidgetItem *item) {
        if (item)
            toggleRow(item->data(Qt::UserRole).toInt());
    };
    connect(_list, &QListWidget::itemClicked, this, toggleItem);
    connect(_list, &QListWidget::itemActivated, this, toggleItem);
    // Space ticks the row the clerk stands on, as in any list of boxes.
    auto *tick = new QShortcut(QKeySequence(Qt::Key_Space), _list);
    // Restricts the shortcut to the moment the list itself has the focus, so Space still presses
    // the dialog's buttons.
    tick->setContext(Qt::WidgetShortcut);
    connect(tick, &QShortcut::activated, this, [this, toggleItem] { toggleItem(_list->currentItem()); });

    auto *moveRow = new QHBoxLayout();
    _newButton = new QPushButton(
        MaterialIcons::icon(MaterialIcons::Glyph::calendarToday, AppTheme::current().mutedText, 18), QString(), this);
    _newButton->setProperty("field", true);
    _newButton->setObjectName(QStringLiteral("bulkNewDate"));
    _newButton->setAccessibleName(QStringLiteral("Move To"));
    moveRow->addWidget(_newButton, 1);
    _selectedBadge = new QLabel(this);
    _selectedBadge->setObjectName(QStringLiteral("bulkSelectedCount"));
    AppTheme::setSheet(_selectedBadge,
        QStringLiteral("background: @primary:0.12; color: @primary; border-radius: 10px; padding: 2px 8px;"));
    moveRow->addWidget(_selectedBadge);
    _all = new QPushButton(this);
    _all->setObjectName(QStringLiteral("bulkAll"));
    _all->setProperty("variant", QStringLiteral("text"));
    moveRow->addWidget(_all);
    layout->addLayout(moveRow);
    connect(_newButton, &QPushButton::clicked, this, [this] { _pickDate(false); });
    connect(_all, &QPushButton::clicked, this, &BulkEditDialog::toggleSelectAll);

    auto *actions = new QHBoxLayout();
    actions->addStretch(1);
    _close = new QPushButton(QStringLiteral("Close"), this);
    _close->setObjectName(QStringLiteral("bulkClose"));
    _close->setProperty("variant", QStringLiteral("text"));
    // Push buttons in a QDialog are auto-default, so without this Enter could press Close.
    _close->setAutoDefault(false);
    _update = new QPushButton(
        MaterialIcons::icon(MaterialIcons::Glyph::sync, Qt::white, 18), QStringLiteral("Update Dates"), this);
    _update->setObjectName(QStringLiteral("bulkUpdate"));
    actions->addWidget(_close);
    actions->addWidget(_update);
    layout->addLayout(actions);
    _sender = new WriteSender(this,
        WriteWording { QStringLiteral("the appointments"), QStringLiteral("moved"), QStringLiteral("the bookings list"),
            QStringLiteral("moving them"), QStringLiteral("Update failed") });
    _sender->holdOpen(this);
    // While a request runs the sender drives `_submitting`; submit sets it by hand only for the
    // time its question is open.
    connect(_sender, &WriteSender::sendingChanged, this, [this](bool sending) {
        _submitting = sending;
        _redraw();
    });
    connect(_close, &QPushButton::clicked, this, &QDialog::reject);
    connect(_update, &QPushButton::clicked, this, &BulkEditDialog::submit);
    TabChain::set({ _doctorPick->box(), _fromButton, _get, _list, _newButton, _all, _close, _update });

    _redraw();
    _loadDoctors();
}

BulkEditDialog::~BulkEditDialog() = default;

// Uses the provider's doctors when it has any and otherwise fetches them for this dialog alone,
// without filling the provider. It also serves the Retry of the doctor field.
void BulkEditDialog::_loadDoctors()
{
    const DoctorProvider &provider = AppContext::instance().provider<DoctorProvider>();
    if (!provider.doctors().isEmpty()) {
        _doctors = provider.doctors();
        _loadingDoctors = false;
        _redraw();
        return;
    }
    _loadingDoctors = true;
    // Cleared before the redraw, because _redraw prefers a stored failure to the loading state and
    // would go on showing the old one.
    _doctorsError.reset();
    _redraw();
    ApiService::instance()
        .get(QStringLiteral("/doctors.php"))
        .then(
            this,
            [this](const QJsonObject &answer) {
                _doctors.clear();
                _loadingDoctors = false;
                // An answer that arrived can still report a fault; its message is then shown just
                // like that of a failed request.
                if (auto fault = ReadAnswer::listFault(
                        answer, QStringLiteral("doctors"), QStringLiteral("Failed to load doctors"))) {
                    _doctorsError = fault->message;
                    _redraw();
                    return;
                }
                for (const QJsonValue &v : answer.value(QStringLiteral("doctors")).toArray()) {
                    // An entry that is not an object is skipped and does not spoil the rest of the
                    // list.
                    if (v.isObject())
                        _doctors.append(DoctorModel::fromJson(v.toObject()));
                }
                _redraw();
            },
            [this](const ApiException &e) {
                _loadingDoctors = false;
                _doctorsError = e.message.isEmpty() ? QStringLiteral("Failed to load doctors") : e.message;
                _redraw();
            });
}

bool BulkEditDialog::_allSelected() const
{
    // Only the counts are compared, which relies on `_selected` holding no id twice and none from
    // outside `_rows`. Without rows the answer is false, so the button reads "All".
    return !_rows.isEmpty() && _selected.size() == _rows.size();
}

// Rebuilds the visible state from the fields and asks the widgets only for the current row.
// Methods therefore set all their fields first and call this last.
void BulkEditDialog::_redraw()
{
    if (_doctorsError)
        _doctorPick->showFailure(*_doctorsError);
    else
        _doctorPick->showDoctors(_doctors, _loadingDoctors, _doctorId);
    showFieldDate(_fromButton, _fromDate, QStringLiteral("Select…"));
    // The same three conditions guard loadRows, which can also be reached through Retry.
    _get->setEnabled(!_loadingRows && _doctorId && _fromDate);
    _get->setText(_loadingRows ? QStringLiteral("…") : QStringLiteral("Get"));

    // The order matters, because these states can overlap: while a repeated fetch runs, the rows
    // of the previous one are still held, and the spinner has to win over them.
    if (_loadingRows) {
        _box->setCurrentIndex(spinnerPage);
    } else if (_error) {
        _rowsFailure->setMessage(*_error);
        _box->setCurrentIndex(errorPage);
    } else if (_rows.isEmpty()) {
        _box->setCurrentIndex(promptPage);
    } else {
        _box->setCurrentIndex(listPage);
    }
    // The list is emptied and refilled on each redraw, so the current row is put back by its
    // number. Without this a clerk ticking with Space would lose their place after each tick.
    const int current = _list->currentRow();
    _list->clear();
    for (const BulkRow &row : std::as_const(_rows)) {
        auto *item = new QListWidgetItem(row.title() + QLatin1Char('\n') + row.subtitle(), _list);
        item->setData(Qt::UserRole, row.bookingId);
        const bool ticked = _selected.contains(row.bookingId);
        item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
        // ItemIsUserCheckable is left out on purpose: the list cannot flip a box by itself, and
        // the tick shown comes from `_selected` alone.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        if (ticked)
            item->setBackground(AppTheme::withAlpha(AppTheme::current().primary, 18));
    }
    if (current >= 0 && current < _list->count())
        _list->setCurrentRow(current);

    showFieldDate(_newButton, _newDate, QStringLiteral("Select new date…"));
    // The target is locked while the question is open or the request runs, so that it cannot drift
    // from the date being confirmed.
    _newButton->setEnabled(!_submitting);
    _selectedBadge->setText(QStringLiteral("%1 selected").arg(_selected.size()));
    const bool all = _allSelected();
    _all->setText(all ? QStringLiteral("None") : QStringLiteral("All"));
    _all->setIcon(MaterialIcons::icon(
        all ? MaterialIcons::Glyph::backspace : MaterialIcons::Glyph::selectAll, AppTheme::current().primary, 18));
    _all->setEnabled(!_rows.isEmpty());
    _close->setEnabled(!_submitting);
    _update->setEnabled(!_submitting && !_rows.isEmpty());
    _update->setText(_submitting ? QStringLiteral("Updating…") : QStringLiteral("Update Dates"));
}

void BulkEditDialog::chooseDoctor(int doctorId)
{
    // Rows and ticks belong to the previous doctor and go together with them; otherwise a later
    // submit could move appointments the clerk no longer means.
    _doctorId = doctorId;
    _rows.clear();
    _selected.clear();
    // A fetch still on its way is for the doctor no longer chosen.
    ++_rowsRequest;
    _loadingRows = false;
    _redraw();
}

void BulkEditDialog::setFromDate(const QDate &date)
{
    _fromDate = date;
    _rows.clear();
    _selected.clear();
    // Makes an answer still on its way stale, as in chooseDoctor. A stale answer returns before it
    // touches the loading flag, which is why the flag has to be cleared here, or Get would stay
    // disabled.
    ++_rowsRequest;
    _loadingRows = false;
    _redraw();
}

void BulkEditDialog::setNewDate(const QDate &date)
{
    // Only the target changes; rows and ticks stay as they are.
    _newDate = date;
    _redraw();
}

void BulkEditDialog::_pickDate(bool from)
{
    if (!from && _submitting)
        return;
    const QDate today = Platform::clock().now().date();
    // "Move To" opens on the date already chosen for it, else on the from date, else on today.
    // With a from date of 5 March and no target yet, the calendar starts at 5 March.
    const QDate initial = from ? _fromDate.value_or(today) : _newDate.value_or(_fromDate.value_or(today));
    DatePickDialog::pick(this, initial, QDate(2020, 1, 1), Platform::clock().now().addDays(365).date(),
        from ? QStringLiteral("From Date") : QStringLiteral("Move To"))
        .then(this, [this, from](const std::optional<QDate> &picked) {
            if (!picked)
                return;
            if (from)
                setFromDate(*picked);
            else
                setNewDate(*picked);
        });
}

void BulkEditDialog::loadRows()
{
    if (!_doctorId || !_fromDate || _loadingRows)
        return;
    // Each fetch remembers its own number. If this one is 4 and another doctor is chosen
    // meanwhile, the counter goes to 5, and answer 4 is dropped when it comes.
    const quint64 request = ++_rowsRequest;
    _loadingRows = true;
    _error.reset();
    // Ticks and target belonged to the earlier fetch, so a new one starts without either.
    _selected.clear();
    _newDate.reset();
    _redraw();
    QueryParams query;
    query.add(QStringLiteral("doctor_id"), QString::number(*_doctorId));
    query.add(QStringLiteral("booking_date"), apiDate(*_fromDate));
    ApiService::instance()
        .get(QStringLiteral("/bulk_update_date.php"), query)
        .then(
            this,
            [this, request](const QJsonObject &answer) {
                if (request != _rowsRequest)
                    return;
                _rows.clear();
                const QJsonValue list = answer.value(QStringLiteral("appointments"));
                // Both are needed: a success without an array counts as a failure, while an empty
                // array is a valid answer that leaves no rows.
                if (Json::isSuccess(answer) && list.isArray()) {
                    for (const QJsonValue &v : list.toArray()) {
                        if (v.isObject())
                            _rows.append(BulkRow::fromJson(v.toObject()));
                    }
                } else {
                    const QJsonValue said = answer.value(QStringLiteral("message"));
                    // A message that is not text, or is blank once cleaned, gives way to the
                    // general sentence below, so the error page always has words.
                    const QString words = said.isString() ? CleanText::line(said.toString()).trimmed() : QString();
                    _error = words.isEmpty() ? QStringLiteral("Failed to load appointments") : words;
                }
                _loadingRows = false;
                _redraw();
            },
            [this, request](const ApiException &e) {
                // Failures are checked for staleness as well, or a late one could replace the rows
                // of a newer fetch.
                if (request != _rowsRequest)
                    return;
                _rows.clear();
                _error = e.message.trimmed().isEmpty() ? QStringLiteral("Failed to load appointments") : e.message;
                _loadingRows = false;
                _redraw();
            });
}

void BulkEditDialog::toggleRow(int bookingId)
{
    // `_selected` is a list, so the ids keep the order in which they were ticked, and they are
    // sent in that order.
    if (_selected.contains(bookingId))
        _selected.removeAll(bookingId);
    else
        _selected.append(bookingId);
    _redraw();
}

void BulkEditDialog::toggleSelectAll()
{
    // From a partial selection the first press completes it and the next one clears it: with 2 of
    // 5 rows ticked, the other 3 are added behind those 2.
    if (_allSelected()) {
        _selected.clear();
    } else {
        for (const BulkRow &row : std::as_const(_rows)) {
            if (!_selected.contains(row.bookingId))
                _selected.append(row.bookingId);
        }
    }
    _redraw();
}

// Checks the input, has the move confirmed once, either here or by the sender, and passes it to
// _sendMove.
void BulkEditDialog::submit()
{
    if (_submitting)
        return;
    if (_selected.isEmpty()) {
        showError(this, QStringLiteral("Please select at least one appointment"));
        return;
    }
    if (!_newDate) {
        showError(this, QStringLiteral("Please select a new date"));
        return;
    }
    // Copies, so that the move sent is the one named in the question, whatever happens to the
    // ticks while it is open.
    const QList<int> ids = _selected;
    const QDate target = *_newDate;
    // After an attempt without a clear answer the sender's own question stands in for this one.
    if (_sender->wouldAsk(_moveRequest(ids, target))) {
        _sendMove(ids, target);
        return;
    }
    BookingQuestion::Wording wording;
    wording.title = QStringLiteral("Confirm Bulk Update");
    wording.text = QStringLiteral("Move %1 appointment(s) to %2?").arg(ids.size()).arg(displayDate(target));
    wording.confirmLabel = QStringLiteral("Confirm");
    // The sender is not sending yet, so the flag is set here to lock the buttons and turn away a
    // second submit while the question is open.
    _submitting = true;
    _redraw();
    BookingQuestion::confirm(this, wording).then(this, [this, ids, target](const bool &yes) {
        // Released whatever the answer was; if the move goes ahead, the sender's signal sets the
        // flag again.
        _submitting = false;
        _redraw();
        if (yes)
            _sendMove(ids, target);
    });
}

// Names a move for the sender: appointments 7 and 9 going to 5 March 2024 give "2024-03-05 7 9".
// submit and _sendMove must both build the name here, or the sender would not recognise an attempt
// it is asked about.
QByteArray BulkEditDialog::_moveRequest(const QList<int> &ids, const QDate &target)
{
    QByteArray key = apiDate(target).toUtf8();
    for (int id : ids)
        key += ' ' + QByteArray::number(id);
    return key;
}

void BulkEditDialog::_sendMove(const QList<int> &ids, const QDate &target)
{
    OrderedJson list = OrderedJson::array();
    for (int id : ids)
        list.append(id);
    // For the same move the body is {"booking_ids":[7,9],"new_date":"2024-03-05"}.
    OrderedJson body = OrderedJson::object();
    body.insert(QStringLiteral("booking_ids"), list);
    body.insert(QStringLiteral("new_date"), apiDate(target));
    WriteSender::Steps steps;
    steps.done = [this, target](const QJsonObject &answer) {
        const BulkMoveAnswer moved = BulkMoveAnswer::fromJson(answer);
        switch (moved.outcome()) {
        case BulkMoveAnswer::Outcome::partial:
            _movedAny = true;
            // Adds up over repeated tries, since the dialog stays open; reject reports the sum at
            // closing.
            _movedCount += int(moved.movedIds.size());
            _movedTo = target;
            // The appointments that stayed behind become the new selection, so pressing Update
            // again tries just those, if need be with another date.
            _selected = moved.failedIds();
            _redraw();
            showInfo(this, moved.summary());
            return;
        case BulkMoveAnswer::Outcome::nothingMoved:
            // The backend answered and kept every appointment where it was:
            // news to act on (another date), not a failure.
            showInfo(this, moved.nothingMovedText());
            return;
        case BulkMoveAnswer::Outcome::moved:
            // Set before accept(), because `finished` is emitted inside it and showBulkEditDialog
            // reads the flag at that point.
            _movedAny = true;
            showSuccess(this, moved.message.value_or(QStringLiteral("Updated successfully")));
            // accept does not pass through reject, so the closing summary there does not follow
            // this message.
            accept();
            return;
        }
    };
    // The ticks and the new date stay for a deliberate second try; the bookings list shows what moved.
    steps.unknown = [this] {
        // Whether anything moved is not known, so it counts as moved and the caller reloads at
        // closing. The bookings are also loaded right here, while the dialog is still open.
        _movedAny = true;
        if (const auto pharmacyId = AppContext::instance().auth().pharmacyId())
            AppContext::instance().provider<BookingProvider>().load(*pharmacyId);
    };
    // The lambda holds the body by value, because the sender may call it after this method has
    // returned.
    _sender->send(
        _moveRequest(ids, target),
        [body] { return ApiService::instance().post(QStringLiteral("/bulk_update_date.php"), body); }, steps);
}

// Esc and the window's close button end up here as well as Close. Ignoring them during a request
// keeps the dialog, and with it the handlers above, until the answer is in.
void BulkEditDialog::reject()
{
    if (_sender->isSending())
        return;
    // Only partial moves raise the count, so this recalls what they achieved, as in "3
    // appointment(s) moved to 05/03/2024". It is shown on the parent because the dialog is about
    // to disappear.
    if (_movedCount > 0 && isVisible() && parentWidget())
        showInfo(parentWidget(),
            QStringLiteral("%1 appointment(s) moved to %2")
                .arg(_movedCount)
                .arg(_movedTo.toString(QStringLiteral("dd/MM/yyyy"))));
    QDialog::reject();
}

Future<bool> showBulkEditDialog(QWidget *context)
{
    Future<bool> done;
    auto *dialog = new BulkEditDialog(context);
    // `finished` comes after accept and reject alike, so the caller gets an answer either way. The
    // dialog still exists at that point, as its deletion follows later from the event loop.
    QObject::connect(
        dialog, &QDialog::finished, dialog, [dialog, done]() mutable { done.resolve(dialog->movedAny()); });
    openClosingOnClickOutside(dialog);
    return done;
}
