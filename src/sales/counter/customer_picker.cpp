/*
 * Lets a clerk choose who a sale is for: a walk-in buyer, a known customer or patient, or a new
 * patient typed in by hand. _committed holds the accepted name, while the text in the field may be
 * a search in progress. Typing in the name or mobile field starts a delayed patient search; its
 * matches and the customer list are merged into _shown, which the drop-down displays row by row.
 * pick() and walkIn() turn a choice into state, then _refresh() updates the widgets and changed()
 * tells the owner. A sequence number drops replies that newer input has overtaken.
 */
#include "customer_picker.h"

#include "app_context.h"
#include "app_theme.h"
#include "auth_provider.h"
#include "material_icons.h"
#include "search_failure.h"
#include "toast.h"

#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

namespace
{
// The timer restarts with each edit, so a search runs once the typing has paused for this long,
// not once per letter.
constexpr int kCustomerSearchDelayMs = 350;
constexpr int kDropWidth = 320;

/// The small caption over a field; its "&" letter with Alt reaches the field.
QLabel *pickerCaption(const QString &text, QWidget *field, QWidget *parent)
{
    auto *caption = new QLabel(text, parent);
    // The name is derived from the field's object name, so the field must be named before its
    // caption is made.
    caption->setObjectName(field->objectName() + QStringLiteral("Caption"));
    caption->setBuddy(field);
    caption->setProperty("tone", "caption");
    return caption;
}
} // namespace

CustomerPicker::CustomerPicker(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("customerPicker"));
    _searchTimer = new QTimer(this);
    _searchTimer->setSingleShot(true);
    _searchTimer->setInterval(kCustomerSearchDelayMs);
    connect(_searchTimer, &QTimer::timeout, this, &CustomerPicker::_runPatientSearch);

    // Captions over the two fields; the buttons sit level with the fields.
    auto *line = new QGridLayout(this);
    line->setContentsMargins(0, 0, 0, 0);
    line->setHorizontalSpacing(6);
    line->setVerticalSpacing(2);
    _field = new QLineEdit(this);
    _field->setObjectName(QStringLiteral("customerField"));
    _field->setPlaceholderText(QStringLiteral("Search name or mobile…"));
    _field->setAccessibleName(QStringLiteral("Customer *"));
    _field->setText(_committed);
    _field->installEventFilter(this);
    // textEdited fires for typing but not for setText(), so putting the accepted name back into
    // the field starts no search.
    connect(_field, &QLineEdit::textEdited, this, &CustomerPicker::_onFieldEdited);
    connect(_field, &QLineEdit::returnPressed, this, &CustomerPicker::_submitField);
    _field->addAction(MaterialIcons::icon(MaterialIcons::Glyph::personSearch, AppTheme::current().mutedText, 18),
        QLineEdit::LeadingPosition);
    line->addWidget(pickerCaption(QStringLiteral("&Customer *"), _field, this), 0, 0);
    line->addWidget(_field, 1, 0);
    line->setColumnStretch(0, 3);

    _clear = MaterialIcons::iconButton(MaterialIcons::Glyph::close, AppTheme::current().mutedText,
        QStringLiteral("Clear customer"), QStringLiteral("clearCustomerButton"), this);
    // Tab still reaches the button, but a mouse click leaves the focus where it was.
    _clear->setFocusPolicy(Qt::TabFocus);
    connect(_clear, &QToolButton::clicked, this, &CustomerPicker::walkIn);
    line->addWidget(_clear, 1, 1);

    _walkIn = new QPushButton(QStringLiteral("Walk-in"), this);
    _walkIn->setObjectName(QStringLiteral("walkInButton"));
    _walkIn->setProperty("variant", QStringLiteral("outlined"));
    _walkIn->setIconSize(QSize(18, 18));
    connect(_walkIn, &QPushButton::clicked, this, &CustomerPicker::walkIn);
    line->addWidget(_walkIn, 1, 2);

    _mobile = new QLineEdit(this);
    _mobile->setObjectName(QStringLiteral("mobileField"));
    _mobile->setPlaceholderText(QStringLiteral("01XXXXXXXXX"));
    _mobile->setAccessibleName(QStringLiteral("Mobile"));
    // Allows up to 11 digits and nothing else. An incomplete or empty number is accepted here,
    // since the pattern sets no minimum.
    _mobile->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,11}")), _mobile));
    _mobile->setMaxLength(11);
    // textChanged also fires when code sets the text. That is why pick() and walkIn() block
    // signals around their writes to this field.
    connect(_mobile, &QLineEdit::textChanged, this, &CustomerPicker::_onMobileChanged);
    _mobile->addAction(MaterialIcons::icon(MaterialIcons::Glyph::phone, AppTheme::current().mutedText, 18),
        QLineEdit::LeadingPosition);
    line->addWidget(pickerCaption(QStringLiteral("&Mobile"), _mobile, this), 0, 3);
    line->addWidget(_mobile, 1, 3);
    line->setColumnStretch(3, 2);

    // The row has no parent and isn't added to the grid here, so it can be placed elsewhere. The
    // destructor frees it if nobody adopted it.
    _patientRow = new QWidget();
    _patientRow->setObjectName(QStringLiteral("patientNameRow"));
    auto *prow = new QGridLayout(_patientRow);
    prow->setContentsMargins(0, 0, 0, 0);
    prow->setHorizontalSpacing(6);
    prow->setVerticalSpacing(2);
    _patientName = new QLineEdit(_patientRow);
    _patientName->setObjectName(QStringLiteral("patientNameField"));
    _patientName->setAccessibleName(QStringLiteral("Patient Name *"));
    _patientName->addAction(MaterialIcons::icon(MaterialIcons::Glyph::person, AppTheme::current().mutedText, 18),
        QLineEdit::LeadingPosition);
    connect(_patientName, &QLineEdit::textEdited, this, [this](const QString &t) {
        // Words start with capitals, as names are written.
        QString cap = t;
        // Raises the first letter of each word and leaves the others alone: "ana de silva" becomes
        // "Ana De Silva", while capitals inside a word are kept.
        for (int i = 0; i < cap.size(); ++i) {
            if ((i == 0 || cap.at(i - 1).isSpace()) && cap.at(i).isLower())
                cap[i] = cap.at(i).toUpper();
        }
        if (cap != t) {
            // setText() moves the cursor to the end, so it is put back to keep editing in mid-name
            // possible. The old position remains valid because letters are replaced one for one.
            // setText() doesn't emit textEdited, so this handler isn't entered again.
            const int pos = _patientName->cursorPosition();
            _patientName->setText(cap);
            _patientName->setCursorPosition(pos);
        }
        emit changed();
    });
    prow->addWidget(pickerCaption(QStringLiteral("Patient &Name *"), _patientName, _patientRow), 0, 0);
    prow->addWidget(_patientName, 1, 0);
    prow->setColumnStretch(0, 1);
    auto *cancelNew = MaterialIcons::iconButton(MaterialIcons::Glyph::close, AppTheme::current().mutedText,
        QStringLiteral("Cancel new patient"), QStringLiteral("cancelNewPatientButton"), _patientRow);
    cancelNew->setFocusPolicy(Qt::TabFocus);
    // Leaves new-patient mode without touching the accepted name or the mobile number; _refresh()
    // then hides the row.
    connect(cancelNew, &QToolButton::clicked, this, [this] {
        _newPatient = false;
        _patientName->clear();
        _refresh();
        emit changed();
    });
    prow->addWidget(cancelNew, 1, 1);
    _patientRow->hide();

    // A failed search is no "no such customer": it says so under the line.
    _searchFailure = new SearchFailure(_field, QStringLiteral("customerSearchFailure"), this);
    // The two sources can fail independently, so each one with an error is tried again. The owner
    // reloads the customers on the signal, while the patient search repeats the last query at
    // once, without the typing delay.
    connect(_searchFailure, &SearchFailure::retryRequested, this, [this] {
        if (_customersError)
            emit customersRetryRequested();
        if (_patientsError && _pendingQuery.size() >= 2)
            _runPatientSearch();
    });
    line->addWidget(_searchFailure->bar(), 2, 0, 1, 4);

    // Starts without a parent; _showDrop() moves it into the window, so that it can lie over the
    // widgets below and isn't cut off at the edge of this one.
    _drop = new QListWidget();
    _drop->setObjectName(QStringLiteral("customerDropDown"));
    _drop->setFocusPolicy(Qt::NoFocus);
    _drop->setFixedWidth(kDropWidth);
    _drop->hide();
    connect(_drop, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        // Rows and _shown have the same order, so the row number finds the option. The bounds
        // check covers a row that no longer has one.
        const int i = _drop->row(item);
        if (i >= 0 && i < _shown.size())
            pick(_shown.at(i));
    });
    _refresh();
}

CustomerPicker::~CustomerPicker()
{
    _searchTimer->stop();
    // The list may be parentless or belong to the window, so it is deleted here in either case.
    // Deleting a child widget also removes it from its parent.
    delete _drop;
    if (!_patientRow->parent())
        delete _patientRow;
}

QList<QWidget *> CustomerPicker::tabChain() const
{
    return { _field, _walkIn, _mobile };
}

QWidget *CustomerPicker::patientNameField() const
{
    return _patientName;
}

QList<QWidget *> CustomerPicker::buttons() const
{
    // The cancel button isn't kept in a member and is found by its object name, so renaming it
    // there must be repeated here or this list will hold a null.
    return { _clear, _patientRow->findChild<QToolButton *>(QStringLiteral("cancelNewPatientButton")) };
}

QString CustomerPicker::mobile() const
{
    return _mobile->text().trimmed();
}

QString CustomerPicker::patientName() const
{
    return _patientName->text().trimmed();
}

// A delivered list ends the customers' error state. An open drop-down is rebuilt at once, so new
// entries appear without further typing.
void CustomerPicker::setCustomers(const QList<SaleCustomer> &customers)
{
    _customers = customers;
    _customersError.reset();
    _showFailure();
    if (_drop->isVisible())
        _showDrop();
}

void CustomerPicker::setCustomersFailure(const QString &words)
{
    // Customers loaded earlier stay in _customers and can still be offered.
    _customersError = words;
    _showFailure();
}

void CustomerPicker::_showFailure()
{
    // There is room for one message, and the patient search goes first. Once its error is gone, a
    // customers' error that still stands shows again.
    if (_patientsError)
        _searchFailure->show(*_patientsError);
    else if (_customersError)
        _searchFailure->show(*_customersError);
    else
        _searchFailure->clear();
}

// Turns an option into state in one of three ways. Walk-in goes to walkIn(); a new patient opens
// the name row and leaves _committed as it was; any other option becomes the accepted customer. In
// the last two cases the mobile number comes from the option.
void CustomerPicker::pick(const CustomerOption &option)
{
    if (option.isWalkIn()) {
        walkIn();
        return;
    }
    if (option.isNew) {
        // Unblocked, this write would reach _onMobileChanged(), which schedules a search and may
        // replace or drop the patient being picked.
        _mobile->blockSignals(true);
        _mobile->setText(option.phone);
        _mobile->blockSignals(false);
        _patientName->setText(option.name);
        _newPatient = true;
        _patientId.reset();
        _hideDrop();
        // The row has to be visible before its field can take the focus, so _refresh() comes
        // before setFocus().
        _refresh();
        _patientName->setFocus();
        emit changed();
        return;
    }
    _committed = option.name;
    _mobile->blockSignals(true);
    _mobile->setText(option.phone);
    _mobile->blockSignals(false);
    // An option without a patient id clears the link, so an id from an earlier pick can't stay
    // attached to this name.
    _patientId = option.patientId;
    _newPatient = false;
    _patientName->clear();
    _hideDrop();
    _refresh();
    emit changed();
}

// The state for a buyer without a record: no number, no patient id and no new-patient name. It
// also serves as the clear action.
void CustomerPicker::walkIn()
{
    _committed = QStringLiteral("Walk-in");
    _mobile->blockSignals(true);
    _mobile->clear();
    _mobile->blockSignals(false);
    _patientId.reset();
    _newPatient = false;
    _patientName->clear();
    _hideDrop();
    _refresh();
    emit changed();
}

void CustomerPicker::resetAfterSave()
{
    // Raising the number makes a reply still on its way from the previous sale count as outdated.
    // Stopping the timer does the same for a search that hasn't started, and the old matches go
    // before the field is reset.
    ++_searchSeq;
    _searchTimer->stop();
    _matches.clear();
    walkIn();
}

void CustomerPicker::setLocked(bool locked)
{
    // Disabling the patient row also disables the field and button inside it. The casts give the
    // list one common element type.
    for (QWidget *w : { static_cast<QWidget *>(_field), static_cast<QWidget *>(_clear), static_cast<QWidget *>(_walkIn),
             static_cast<QWidget *>(_mobile), _patientRow })
        w->setEnabled(!locked);
    if (locked)
        _hideDrop();
}

void CustomerPicker::_onFieldEdited(const QString &text)
{
    // The search is scheduled first because text under two characters empties _matches, and the
    // drop-down built next must not show them. With longer text the list appears at once from what
    // is held and is rebuilt when the reply comes.
    _schedulePatientSearch(text);
    _showDrop();
}

// Decides what Enter means, in this order: a highlighted row, then empty text or "walk-in" in any
// case, then an exact match, and otherwise a hint to choose from the list.
void CustomerPicker::_submitField()
{
    // A line highlighted by the arrows is the clerk's pick.
    const int highlighted = _drop->isVisible() ? _drop->currentRow() : -1;
    if (highlighted >= 0 && highlighted < _shown.size()) {
        pick(_shown.at(highlighted));
        return;
    }
    const QString t = _field->text().trimmed().toLower();
    if (t.isEmpty() || t == QLatin1String("walk-in")) {
        walkIn();
        return;
    }
    // The options are worked out afresh from the current text, so an exact match is found even
    // when the drop-down is closed.
    const auto match = CustomerOptions::exactMatch(
        _field->text(), CustomerOptions::dropOptions(_field->text(), _matches, _customers));
    if (match) {
        pick(*match);
        return;
    }
    _revertField();
    showInfo(this, QStringLiteral("Select from the list or use Add New"));
}

// Switches the field between searching and display. With the focus, it clears the accepted name so
// typing starts from nothing, but keeps any other text as a search in progress. Without the focus,
// it shows the accepted name again in place of an abandoned search.
void CustomerPicker::_revertField()
{
    if (_field->hasFocus()) {
        if (_field->text() == _committed) {
            _field->clear();
            _field->setCursorPosition(0);
        }
    } else if (_field->text() != _committed) {
        _field->setText(_committed);
        _field->end(false);
    }
}

void CustomerPicker::_schedulePatientSearch(const QString &text)
{
    _searchTimer->stop();
    const QString q = text.trimmed();
    if (q.size() < 2) {
        // Text too short to search also cancels what went before: the raised number drops a reply
        // on its way, and the old matches and error are cleared.
        ++_searchSeq;
        _matches.clear();
        _patientsError.reset();
        _showFailure();
        if (_drop->isVisible())
            _showDrop();
        return;
    }
    // The query is kept for the timer and for a later retry; start() begins the full delay again.
    _pendingQuery = q;
    _searchTimer->start();
}

void CustomerPicker::_runPatientSearch()
{
    const auto pharmacyId = AppContext::instance().auth().pharmacyId();
    // Without a pharmacy id no request is made, and the present matches stay as they are.
    if (!pharmacyId)
        return;
    // Each request remembers its own number. If request 4 starts while 3 is running, the reply to
    // 3 finds _searchSeq at 4 and is ignored, so a slow answer can't replace a newer one.
    const int seq = ++_searchSeq;
    _patientService.getPatients(*pharmacyId, _pendingQuery, 10)
        .then(
            this,
            [this, seq](const PaginatedPatients &page) {
                // The last typing in either field decides the matches.
                if (seq != _searchSeq)
                    return;
                _matches = page.patients;
                _patientsError.reset();
                _showFailure();
                if (_drop->isVisible())
                    _showDrop();
            },
            [this, seq](const ApiException &e) {
                if (seq != _searchSeq)
                    return;
                // Matches from an earlier query are removed, so they aren't taken for results of
                // the failed one. The customer list can still fill the drop-down.
                _matches.clear();
                _patientsError = e.message;
                _showFailure();
                if (_drop->isVisible())
                    _showDrop();
            });
}

void CustomerPicker::_onMobileChanged(const QString &text)
{
    const QString m = text.trimmed();
    // Both fields share one timer, one query and one set of matches. Under two digits the earlier
    // matches are cleared, so the loop below finds nothing.
    _schedulePatientSearch(m.size() >= 2 ? m : QString());
    if (!m.isEmpty()) {
        for (const PatientModel &p : std::as_const(_matches)) {
            // Compares against the matches already held, since the search just scheduled hasn't
            // run yet. The whole number must be equal; a shared beginning isn't enough.
            if (p.mobileNumber().trimmed() == m) {
                _committed = p.patientName();
                _patientId = p.patientId();
                _newPatient = false;
                _refresh();
                emit changed();
                return;
            }
        }
    }
    // The number no longer leads to the linked patient, so the link is dropped while the accepted
    // name stays. changed() is sent here just when there was a link to drop.
    if (_patientId) {
        _patientId.reset();
        _refresh();
        emit changed();
    }
    _refresh();
}

// Derives the look of the widgets from the state and emits nothing, so callers change the state
// first, call this next and then report the change themselves.
void CustomerPicker::_refresh()
{
    _clear->setVisible(!isWalkIn());
    // Green text and border while the sale is for a walk-in buyer; the
    // theme's plain outlined look otherwise.
    const bool walkIn = isWalkIn();
    _walkIn->setIcon(MaterialIcons::icon(MaterialIcons::Glyph::directionsWalk,
        walkIn ? AppTheme::current().success : AppTheme::current().onSurfaceVariant, 18));
    // Sized like the fields beside it rather than like a main action.
    AppTheme::setSheet(_walkIn,
        walkIn ? QStringLiteral("QPushButton { color: @success; border: 1px solid @success;"
                                " padding: 7px 12px; font-size: 13px; }")
               : QStringLiteral("QPushButton { padding: 7px 12px; font-size: 13px; }"));
    _patientRow->setVisible(_newPatient);
    const QString m = _mobile->text().trimmed();
    // The hint repeats the number the name will belong to, such as "Name for 01712" while that
    // much is typed.
    _patientName->setPlaceholderText(
        m.isEmpty() ? QStringLiteral("New patient name…") : QStringLiteral("Name for ") + m);
    // A field with the focus is left alone, so a refresh can't overwrite what the clerk is typing.
    if (!_field->hasFocus() && _field->text() != _committed) {
        _field->setText(_committed);
        _field->end(false);
    }
}

void CustomerPicker::_showDrop()
{
    // The list belongs to a focused field. Without the focus, a call hides it in place of showing
    // it.
    if (!_field->hasFocus() || !window()) {
        _hideDrop();
        return;
    }
    // A highlighted line stays highlighted while the list refreshes around it.
    std::optional<CustomerOption> highlighted;
    // Copied before _shown is replaced below, because the row number means nothing in the new
    // list.
    if (_drop->isVisible() && _drop->currentRow() >= 0 && _drop->currentRow() < _shown.size())
        highlighted = _shown.at(_drop->currentRow());
    _shown = CustomerOptions::dropOptions(_field->text(), _matches, _customers);
    _drop->clear();
    for (const CustomerOption &o : std::as_const(_shown)) {
        // The add line shows its subtitle, or "Add New" when it has none; other options show the
        // name with the subtitle on a second line.
        const QString text = o.isNew ? (o.subtitle.isEmpty() ? QStringLiteral("Add New") : o.subtitle)
                                     : o.name + QLatin1Char('\n') + o.subtitle;
        auto *item = new QListWidgetItem(text, _drop);
        // The first condition that holds decides: new, then walk-in, then an option with a patient
        // id. What is left gets the history icon.
        const char32_t glyph = o.isNew ? MaterialIcons::Glyph::personAdd
            : o.isWalkIn()             ? MaterialIcons::Glyph::directionsWalk
            : o.patientId              ? MaterialIcons::Glyph::person
                                       : MaterialIcons::Glyph::history;
        item->setIcon(
            MaterialIcons::icon(glyph, o.isWalkIn() ? AppTheme::current().success : AppTheme::current().primary, 20));
        if (o.isNew)
            item->setForeground(AppTheme::current().primary);
    }
    // Done when the list is first shown and again if the picker has moved to another window.
    // setParent() hides a widget, so the show() at the end is needed.
    if (_drop->parentWidget() != window()) {
        _drop->setParent(window());
        _drop->setFocusPolicy(Qt::NoFocus);
    }
    // The position is worked out on each call in the window's coordinates, placing the list at the
    // field's lower left corner wherever the layout has put it.
    const QPoint at = _field->mapTo(window(), QPoint(0, _field->height()));
    _drop->move(at);
    // Allows 40 pixels per row plus 6, up to nine rows: three options give 126, nine or more give
    // 366 and the rest is reached by scrolling.
    _drop->setFixedHeight(std::min<int>(_shown.size(), 9) * 40 + 6);
    // No row is highlighted after a rebuild, so Enter doesn't pick something the clerk never
    // chose. The loop below restores an earlier highlight by content, as its row may have moved;
    // if the option is gone, nothing is highlighted.
    _drop->setCurrentRow(-1);
    if (highlighted) {
        for (qsizetype i = 0; i < _shown.size(); ++i) {
            const CustomerOption &o = _shown.at(i);
            if (o.name == highlighted->name && o.phone == highlighted->phone && o.isNew == highlighted->isNew
                && o.patientId == highlighted->patientId) {
                _drop->setCurrentRow(static_cast<int>(i));
                break;
            }
        }
    }
    _drop->show();
    _drop->raise();
}

void CustomerPicker::_moveHighlight(int step)
{
    const int count = _drop->count();
    if (count == 0)
        return;
    const int current = _drop->currentRow();
    // From no highlight, Down goes to the first row and Up to the last. After that the step stops
    // at the ends: with five rows, Down on row 4 stays on 4.
    _drop->setCurrentRow(current < 0 ? (step > 0 ? 0 : count - 1) : std::clamp(current + step, 0, count - 1));
}

void CustomerPicker::_hideDrop()
{
    _drop->hide();
}

// Handles keys and focus changes of the name field. Handled keys return true and go no further,
// while focus events fall through to the base class so the field still reacts to them. Enter isn't
// caught here; it reaches _submitField() through returnPressed.
bool CustomerPicker::eventFilter(QObject *watched, QEvent *event)
{
    // The list never takes the focus: the arrows move its highlight while
    // the clerk keeps typing in the field, Esc closes it and picks nothing.
    if (watched == _field && event->type() == QEvent::KeyPress && !_drop->isVisible()
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Down) {
        _showDrop(); // a list closed by Esc opens again
        return true;
    }
    // Esc belongs to the open list before any window-wide shortcut.
    if (watched == _field && event->type() == QEvent::ShortcutOverride && _drop->isVisible()
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        // Accepting the override makes Qt send Esc on as a normal key press, not as a shortcut;
        // the branch below then closes the list.
        event->accept();
        return true;
    }
    if (watched == _field && event->type() == QEvent::KeyPress && _drop->isVisible()) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Down || key == Qt::Key_Up) {
            _moveHighlight(key == Qt::Key_Down ? 1 : -1);
            return true;
        }
        if (key == Qt::Key_Escape) {
            _hideDrop();
            return true;
        }
    }
    if (watched == _field) {
        if (event->type() == QEvent::FocusIn) {
            // Clearing the accepted name comes first, so the list opens with the options for an
            // empty search and not for that name.
            _revertField();
            _showDrop();
        } else if (event->type() == QEvent::FocusOut) {
            _revertField();
            // A click on the drop-down lands before the field loses the focus;
            // hiding later lets that click pick.
            QTimer::singleShot(0, this, [this] {
                // The focus may have come back by the time this runs, and then the list stays
                // open.
                if (!_field->hasFocus())
                    _hideDrop();
            });
        }
    }
    return QWidget::eventFilter(watched, event);
}
