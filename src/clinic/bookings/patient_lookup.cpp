/*
 * Runs the patient search of a booking form and shows its state. An edit of the number, a retry or
 * a preset goes through _search, which numbers the request, and its answer fills `_patients` or
 * `_searchError`. Every change of state ends in _redraw, which works out from those fields alone
 * which parts are visible and then emits `changed`. A picked patient hides the whole search part
 * behind the card until clearPatient brings it back. New-patient mode keeps the found patients but
 * hides them, and lasts until the number is edited, a patient is picked or the lookup is cleared.
 */
#include "patient_lookup.h"

#include "patient_auto_pick.h"

#include "app_context.h"
#include "app_theme.h"
#include "auth_provider.h"
#include "focus_in_view.h"
#include "material_icons.h"
#include "patient_service.h"
#include "patients/patient_list_model.h"
#include "patients/patient_row_delegate.h"
#include "search_failure.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{

/// Patients in view in the search results before the list scrolls.
constexpr int kVisiblePatients = 5;

// Plain text matters here: a number or name put into such a label must show as typed, never be
// read as markup.
QLabel *mutedLabel(const QString &text, QWidget *parent, const QString &name)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setTextFormat(Qt::PlainText);
    l->setProperty("tone", "muted");
    return l;
}

} // namespace

// Builds every part once, whatever the state; from then on _redraw only shows, hides and fills
// them, so no pointer to a part changes during the widget's life.
PatientLookup::PatientLookup(QWidget *parent)
    : QWidget(parent)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    _card = new QFrame(this);
    _card->setObjectName(QStringLiteral("selectedPatientCard"));
    AppTheme::setSheet(_card, QStringLiteral("#selectedPatientCard { background: @primaryTint; border-radius: 8px; }"));
    auto *cardRow = new QHBoxLayout(_card);
    auto *cardText = new QVBoxLayout();
    _cardName = new QLabel(_card);
    _cardName->setObjectName(QStringLiteral("selectedPatientName"));
    _cardName->setTextFormat(Qt::PlainText);
    QFont bold = _cardName->font();
    bold.setBold(true);
    _cardName->setFont(bold);
    _cardMobile = mutedLabel(QString(), _card, QStringLiteral("selectedPatientMobile"));
    cardText->addWidget(_cardName);
    cardText->addWidget(_cardMobile);
    cardRow->addLayout(cardText, 1);
    auto *clear = MaterialIcons::iconButton(MaterialIcons::Glyph::close, AppTheme::current().iconText,
        QStringLiteral("Change patient"), QStringLiteral("clearPatient"), _card);
    clear->setFocusPolicy(Qt::StrongFocus);
    cardRow->addWidget(clear);
    connect(clear, &QToolButton::clicked, this, &PatientLookup::clearPatient);
    _clear = clear;
    outer->addWidget(_card);

    _lookup = new QWidget(this);
    auto *look = new QVBoxLayout(_lookup);
    look->setContentsMargins(0, 0, 0, 0);
    _mobile = new QLineEdit(_lookup);
    _mobile->setObjectName(QStringLiteral("patientMobile"));
    _mobile->setAccessibleName(QStringLiteral("Mobile Number"));
    _mobile->setPlaceholderText(QStringLiteral("Search by mobile number"));
    _mobile->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    look->addWidget(mutedLabel(QStringLiteral("Mobile Number"), _lookup, QStringLiteral("mobileLabel")));
    look->addWidget(_mobile);
    // Typing never picks a patient by itself. textChanged also fires for setText and clear in
    // code, which is why preset and clearPatient block the field's signals.
    connect(_mobile, &QLineEdit::textChanged, this, [this] { _search(false); });
    _mobile->installEventFilter(this);
    _searchBar = new QProgressBar(_lookup);
    _searchBar->setObjectName(QStringLiteral("patientSearching"));
    // A range of 0 to 0 makes the bar a busy indicator, as the length of a search is not known.
    _searchBar->setRange(0, 0);
    _searchBar->setFixedHeight(3);
    _searchBar->setTextVisible(false);
    look->addWidget(_searchBar);
    // A search that failed is no "No patient found", which would invite a second record.
    _searchFailure = new SearchFailure(_mobile, QStringLiteral("patientSearchFailure"), _lookup);
    connect(_searchFailure, &SearchFailure::retryRequested, this, [this] { _search(false); });
    look->addWidget(_searchFailure->bar());
    _multipleWarning = new QLabel(_lookup);
    _multipleWarning->setObjectName(QStringLiteral("multiplePatients"));
    _multipleWarning->setTextFormat(Qt::PlainText);
    _multipleWarning->setWordWrap(true);
    AppTheme::setSheet(_multipleWarning,
        QStringLiteral("color: @warningText; background: @warningTint; border-radius: 6px; padding: 6px;"));
    look->addWidget(_multipleWarning);
    _resultsBox = new QFrame(_lookup);
    _resultsBox->setObjectName(QStringLiteral("patientResultsBox"));
    AppTheme::setSheet(
        _resultsBox, QStringLiteral("#patientResultsBox { border: 1px solid @border; border-radius: 8px; }"));
    auto *rb = new QVBoxLayout(_resultsBox);
    _resultsHeader = mutedLabel(QString(), _resultsBox, QStringLiteral("patientsFound"));
    rb->addWidget(_resultsHeader);
    // Drawn like the patient register, one line a patient, five in view.
    _resultsModel = new PatientListModel(this);
    auto *rowLook = new PatientRowDelegate(this, PatientRowDelegate::Density::line);
    _results = new QListView(_resultsBox);
    _results->setObjectName(QStringLiteral("patientResults"));
    _results->setAccessibleName(QStringLiteral("Patients found"));
    _results->setModel(_resultsModel);
    _results->setItemDelegate(rowLook);
    _results->setFrameShape(QFrame::NoFrame);
    _results->setUniformItemSizes(true);
    // The height is fixed, so a shorter list leaves blank room and a longer one scrolls. With rows
    // of 40 and no frame it is 5 * 40 + 0 + 2 = 202.
    _results->setFixedHeight(kVisiblePatients * rowLook->rowHeight() + 2 * _results->frameWidth() + 2);
    rb->addWidget(_results);
    // The row is used as an index into `_patients`, so the model must keep that list's order.
    // Where the platform activates on a single click both signals arrive, and the second merely
    // picks the same patient again.
    connect(_results, &QListView::activated, this, [this](const QModelIndex &index) { selectPatient(index.row()); });
    connect(_results, &QListView::clicked, this, [this](const QModelIndex &index) { selectPatient(index.row()); });
    look->addWidget(_resultsBox);
    FocusInView::keepWith(_mobile, _resultsBox);
    // Beside the list, never inside it: a long list never hides it.
    _createNew = new QPushButton(QStringLiteral("Create New Patient"), _lookup);
    _createNew->setObjectName(QStringLiteral("createNewPatient"));
    _createNew->setProperty("variant", QStringLiteral("outlined"));
    // In a dialog a push button is auto-default unless told otherwise, and Enter in a field could
    // then press this one.
    _createNew->setAutoDefault(false);
    connect(_createNew, &QPushButton::clicked, this, &PatientLookup::startNewPatient);
    look->addWidget(_createNew);
    _noPatient = new QWidget(_lookup);
    _noPatient->setObjectName(QStringLiteral("noPatientPanel"));
    auto *np = new QVBoxLayout(_noPatient);
    np->setContentsMargins(0, 0, 0, 0);
    auto *npTitle = new QLabel(QStringLiteral("No patient found"), _noPatient);
    npTitle->setProperty("heading", "group");
    np->addWidget(npTitle);
    np->addWidget(
        mutedLabel(QStringLiteral("No records match this mobile number"), _noPatient, QStringLiteral("noPatientText")));
    _createNewEmpty = new QPushButton(QStringLiteral("Create New Patient"), _noPatient);
    _createNewEmpty->setObjectName(QStringLiteral("createNewPatientEmpty"));
    np->addWidget(_createNewEmpty);
    connect(_createNewEmpty, &QPushButton::clicked, this, &PatientLookup::startNewPatient);
    look->addWidget(_noPatient);
    _nameBox = new QWidget(_lookup);
    auto *nb = new QVBoxLayout(_nameBox);
    nb->setContentsMargins(0, 0, 0, 0);
    nb->addWidget(mutedLabel(QStringLiteral("Patient Name *"), _nameBox, QStringLiteral("nameLabel")));
    _name = new QLineEdit(_nameBox);
    _name->setObjectName(QStringLiteral("patientName"));
    _name->setAccessibleName(QStringLiteral("Patient Name"));
    nb->addWidget(_name);
    look->addWidget(_nameBox);
    outer->addWidget(_lookup);
    // Sets the first visibility: with no text and no patients, only the number field and its label
    // are left in view.
    _redraw();
}

PatientLookup::~PatientLookup() = default;

QString PatientLookup::mobileText() const
{
    return _mobile->text().trimmed();
}

QString PatientLookup::nameText() const
{
    return _name->text().trimmed();
}

// Fills both fields first and searches afterwards, because the search reads the number and the
// name back from them.
void PatientLookup::preset(const QString &mobile, const QString &name)
{
    {
        // Without the block, textChanged would start a plain search as well, ahead of the one that
        // may pick.
        const QSignalBlocker block(_mobile);
        _mobile->setText(mobile);
    }
    if (!name.isEmpty())
        _name->setText(name);
    // The search waits for the next turn of the event loop, so the caller can finish setting up
    // before `changed` is emitted.
    QTimer::singleShot(0, this, [this] { _search(true); });
}

// Starts a search for the number as it stands. `autoPick` lets the answer choose a patient, and
// only preset asks for that.
void PatientLookup::_search(bool autoPick)
{
    const QString text = mobileText();
    // Raised before the length check too, so shortening the number to one character also drops the
    // answer still on its way.
    const quint64 request = ++_searchRequest;
    _searchError.reset();
    // The trimmed text counts: "9" or " 9 " clears the results without a request, while "98"
    // searches.
    if (text.size() < 2) {
        _patients.clear();
        _newPatientMode = false;
        _searching = false;
        _redraw();
        return;
    }
    const auto id = AppContext::instance().auth().pharmacyId();
    if (!id)
        return;
    // `_patients` is left alone here, so the former results stay on screen and can still be picked
    // until the answer comes.
    _searching = true;
    _newPatientMode = false;
    _redraw();
    // The name is taken now, with the number it belongs to; later typing in the name field does
    // not alter what this search picks.
    const QString presetName = autoPick ? nameText() : QString();
    PatientService().getPatients(*id, text).then(
        this,
        [this, request, autoPick, text, presetName](const PaginatedPatients &page) {
            // Typing "98" and then "987" makes two requests; if the first answers last, its number
            // no longer matches and the newer list stays.
            if (request != _searchRequest)
                return;
            _patients = page.patients;
            // A patient picked from the former results while this search ran is kept; the answer
            // then only replaces the list.
            if (autoPick && !_patient) {
                if (const auto pick = autoPickPatient(_patients, text, presetName)) {
                    _patient = _patients[*pick];
                    _newPatientMode = false;
                }
            }
            _searching = false;
            _redraw();
        },
        [this, request](const ApiException &e) {
            if (request != _searchRequest)
                return;
            // The list on screen belonged to an earlier number and must not be offered as the
            // result of this one.
            _patients.clear();
            _searching = false;
            // An empty message gets a general text, so the failure bar has something to say.
            _searchError = e.message.isEmpty() ? QStringLiteral("Failed to load patients") : e.message;
            _redraw();
        });
}

// Picks by position in the current results; an index outside them, such as -1, changes nothing.
void PatientLookup::selectPatient(int index)
{
    if (index < 0 || index >= _patients.size())
        return;
    // The patient is copied, so a later answer that replaces `_patients` does not touch the
    // choice.
    _patient = _patients[index];
    _newPatientMode = false;
    _redraw();
}

// Returns to an empty search, including the typed name and any error, so that nothing of the
// former patient carries over to the next.
void PatientLookup::clearPatient()
{
    _patient.reset();
    // A search may still be running behind the card; its answer would otherwise fill the list of
    // the emptied field.
    ++_searchRequest;
    {
        const QSignalBlocker block(_mobile);
        _mobile->clear();
    }
    _name->clear();
    _patients.clear();
    _newPatientMode = false;
    _searching = false;
    _searchError.reset();
    _redraw();
    // Comes after the redraw because the number field is hidden for as long as the card shows.
    _mobile->setFocus();
}

// Enters the mode without touching the results, which _redraw merely hides.
void PatientLookup::startNewPatient()
{
    _newPatientMode = true;
    _redraw();
    // The name box stays hidden during a search, so it may not be there yet to take the focus.
    if (_nameBox->isVisible())
        _name->setFocus();
}

// Lists all six, hidden ones included: Qt passes over hidden widgets on Tab, so the chain holds in
// every state.
QList<QWidget *> PatientLookup::tabStops() const
{
    return { _mobile, _clear, _results, _createNew, _createNewEmpty, _name };
}

// Carries the Down key from the number field into the results, making the first row current so
// that the arrow keys go on from there. Returning true keeps the key from the field; with no
// visible rows the field gets it as usual.
bool PatientLookup::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _mobile && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Down && _results->isVisible()
        && _resultsModel->rowCount() > 0) {
        _results->setFocus(Qt::TabFocusReason);
        _results->setCurrentIndex(_resultsModel->index(0, 0));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Derives the whole display from the state fields, so callers set those first and call this last.
// `changed` goes out on every call, even when nothing looks different.
void PatientLookup::_redraw()
{
    _card->setVisible(_patient.has_value());
    _lookup->setVisible(!_patient);
    // With a patient picked the search part is hidden as a whole, so its children may stay stale
    // until clearPatient redraws them.
    if (_patient) {
        _cardName->setText(_patient->patientName());
        _cardMobile->setText(_patient->mobileNumber());
        emit changed();
        return;
    }
    const QString mobile = mobileText();
    _searchBar->setVisible(_searching);
    // One result needs no warning. With two or more it goes away once the user has chosen to enter
    // a new patient.
    const bool several = _patients.size() >= 2 && !_newPatientMode;
    _multipleWarning->setVisible(several);
    if (several) {
        const QString name = nameText();
        _multipleWarning->setText(QStringLiteral("Multiple patients share ") + mobile
            + QStringLiteral(". Tap Select on the correct name — or Create New Patient for \"")
            + (name.isEmpty() ? QStringLiteral("new name") : name) + QStringLiteral("\" as a separate entry."));
    }
    _resultsBox->setVisible(!_patients.isEmpty() && !_newPatientMode);
    _createNew->setVisible(!_patients.isEmpty() && !_newPatientMode);
    _resultsHeader->setText(QStringLiteral("%1 patient(s) found").arg(_patients.size()));
    _resultsModel->setPatients(_patients);
    // The error stays stored in new-patient mode and is only kept out of sight, as a name can be
    // entered without a list.
    const bool failed = _searchError && !_searching && !_newPatientMode;
    if (failed)
        _searchFailure->show(*_searchError);
    else
        _searchFailure->clear();
    // Says there is nobody only after a search has answered with an empty list: for "98" it stays
    // hidden while the search runs, and also if it fails.
    _noPatient->setVisible(
        mobile.size() >= 2 && !_searching && _patients.isEmpty() && !_newPatientMode && !_searchError);
    // When new-patient mode starts during a search, the name box appears only with the answer,
    // since the redraw then finds `_searching` false.
    _nameBox->setVisible(_newPatientMode && !_searching && mobile.size() >= 2);
    _name->setPlaceholderText(QStringLiteral("Name for ") + mobile);
    emit changed();
}
