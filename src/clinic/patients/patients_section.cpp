/*
 * Joins the patient list to the detail of the patient chosen in it, and shows them side by side or
 * one at a time by width. The list's signals and the section's keys become calls on the shared
 * provider, whose `changed` signal leads back to `_refreshDetail`. That method looks the selected
 * id up in the loaded rows, then shows, updates or drops the panel and settles the layout. The
 * selection changes only through `select`. Loading needs a pharmacy id and is skipped without one.
 */
#include "patients_section.h"
#include "app_theme.h"

#include "patient_detail_panel.h"
#include "patient_form_dialog.h"
#include "patient_list_pane.h"
#include "patient_provider.h"

#include "app_context.h"
#include "auth_provider.h"
#include "back_bar.h"
#include "elided_label.h"
#include "material_icons.h"
#include "message_page.h"
#include "modal_hold.h"
#include "section_keys.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QShortcut>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{

// Positions in the `_detail` stack. The constructor adds the prompt first, and an old panel is
// removed before a new one is added, so the panel is at 1 whenever there is one.
enum DetailPage { PromptPage, PanelPage };

// Asked for at each request, not stored, so a load uses the id of that moment.
std::optional<int> pharmacyId()
{
    return AppContext::instance().auth().pharmacyId();
}

} // namespace

// Builds the list, the divider and the right side, then connects them. No panel is made here:
// `_refreshDetail` creates one once a selected patient is found among the rows.
PatientsSection::PatientsSection(QWidget *parent)
    : QWidget(parent)
    , _provider(AppContext::instance().provider<PatientProvider>())
{
    setObjectName(QStringLiteral("patientsSection"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    _list = new PatientListPane(_provider, this);
    _list->setFixedWidth(kListWidth);
    row->addWidget(_list);
    _divider = new QFrame(this);
    _divider->setObjectName(QStringLiteral("paneDivider"));
    _divider->setFixedWidth(1);
    AppTheme::setSheet(_divider, QStringLiteral("QFrame { background-color: @border; }"));
    row->addWidget(_divider);

    auto *right = new QWidget(this);
    // The detail never widens the window: below 720 pixels it takes the list's place instead.
    right->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(0);
    _backBar = new BackBar(tr("Back to patients"), right);
    _backBar->setObjectName(QStringLiteral("backBar"));
    _backBar->title()->setObjectName(QStringLiteral("backName"));
    _backBar->hide();
    rightLayout->addWidget(_backBar);

    _detail = new QStackedWidget(right);
    _detail->setObjectName(QStringLiteral("detailPane"));
    auto *prompt = new MessagePage(
        MaterialIcons::Glyph::personSearch, 64, QString(), tr("Select a patient to view details"), _detail);
    prompt->setObjectName(QStringLiteral("detailPrompt"));
    _detail->addWidget(prompt);
    rightLayout->addWidget(_detail, 1);
    row->addWidget(right, 1);

    connect(_list, &PatientListPane::searchRequested, this, &PatientsSection::_onSearch);
    connect(_list, &PatientListPane::refreshRequested, this, &PatientsSection::_load);
    connect(_list, &PatientListPane::loadMoreRequested, this, [this] {
        if (const auto id = pharmacyId())
            _provider.loadMore(*id);
    });
    connect(_list, &PatientListPane::addRequested, this, &PatientsSection::_onAdd);
    connect(_list, &PatientListPane::patientChosen, this, [this](int id) { select(id); });
    // Going back is clearing the selection; the layout follows from that.
    connect(_backBar, &BackBar::backClicked, this, [this] { select(std::nullopt); });
    connect(&_provider, &PatientProvider::changed, this, &PatientsSection::_refreshDetail);

    SectionKeys::install(
        this, [this] { _onAdd(); }, [this] { _load(); });
    auto *find = new QShortcut(QKeySequence::Find, this, _list, &PatientListPane::focusSearch);
    find->setContext(Qt::WidgetWithChildrenShortcut);
    // Only while the detail fills the section: elsewhere Esc is the field's or the dialog's.
    _backShortcut = new QShortcut(QKeySequence(Qt::Key_Escape), this, this, [this] { select(std::nullopt); });
    _backShortcut->setContext(Qt::WidgetWithChildrenShortcut);
    // The section starts with both panes; `_updateLayout` turns the key on and off together with
    // the back bar.
    _backShortcut->setEnabled(false);

    _list->focusSearch();
    // Each visit loads the first page, with the search the register still holds.
    QTimer::singleShot(0, this, &PatientsSection::_load);
}

PatientsSection::~PatientsSection() = default;

// Goes by the page in front, not by the pointer: the panel is kept behind the prompt when a reload
// no longer holds its patient.
PatientDetailPanel *PatientsSection::detailPanel() const
{
    return _detail->currentIndex() == PanelPage ? _panel.data() : nullptr;
}

// The back bar's own flag is the record of the layout. `isVisible` would not do, as it is also
// false while the whole section is off screen.
bool PatientsSection::isSinglePane() const
{
    return !_backBar->isHidden();
}

// Empty both when nothing is selected and when the selected id is not among the loaded rows.
std::optional<PatientModel> PatientsSection::_selectedPatient() const
{
    if (!_selectedId)
        return std::nullopt;
    for (const PatientModel &p : _provider.patients()) {
        if (p.patientId() == *_selectedId)
            return p;
    }
    return std::nullopt;
}

void PatientsSection::_load()
{
    if (const auto id = pharmacyId())
        _provider.load(*id);
}

// The text must be set before the load, which passes on nothing but the pharmacy id.
void PatientsSection::_onSearch(const QString &text)
{
    _provider.setSearch(text);
    _load();
}

// A dialog closed without an id changes nothing. Otherwise the search and filters are cleared
// first, so they cannot keep the new patient out of the list, and the selection waits for the
// load, because the detail is found only among the loaded rows.
void PatientsSection::_onAdd()
{
    showPatientFormDialog(this).then(this, [this](const std::optional<int> &id) {
        if (!id)
            return;
        _list->clearSearchField();
        _provider.setSearch(QString());
        _provider.clearFilters();
        const auto pid = pharmacyId();
        // Nothing can be loaded without a pharmacy, but the choice is still recorded and shows
        // once the rows hold that patient.
        if (!pid) {
            select(*id);
            return;
        }
        const int added = *id;
        _provider.load(*pid).then(this, [this, added](const Done &) { select(added); });
    });
}

// The id is stored before the detail is refreshed, which reads it. Nothing is loaded here: an id
// outside the loaded rows leaves the prompt up, and an empty one closes the panel.
void PatientsSection::select(std::optional<int> patientId)
{
    _selectedId = patientId;
    _list->setSelectedId(patientId);
    _refreshDetail();
}

void PatientsSection::_refreshDetail()
{
    // A reload waits for a dialog or question the panel has open.
    if (ModalHold::deferWhileOpen(_panel, [this] { _refreshDetail(); }))
        return;
    const std::optional<PatientModel> patient = _selectedPatient();
    // A panel belongs to one patient. Another choice, or none, drops it; for the same patient the
    // widget stays and is given the reloaded record.
    if (_panel && (!_selectedId || _panel->patientId() != *_selectedId)) {
        _detail->removeWidget(_panel);
        // This can run from the panel's own `deleted` signal, so the panel must outlive the call.
        // Clearing the pointer at once lets the code below build a new one.
        _panel->deleteLater();
        _panel = nullptr;
    }
    if (patient) {
        if (_panel) {
            _panel->setPatient(*patient);
        } else {
            _panel = new PatientDetailPanel(*patient, _detail);
            _detail->addWidget(_panel);
            connect(_panel, &PatientDetailPanel::deleted, this, [this] { select(std::nullopt); });
        }
        _detail->setCurrentWidget(_panel);
        _backBar->setTitle(patient->patientName());
    } else {
        // A reload without the patient shows the prompt; the choice stays for when it returns.
        _detail->setCurrentIndex(PromptPage);
    }
    // Comes last because the layout depends on the page just chosen.
    _updateLayout();
}

void PatientsSection::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    _updateLayout();
}

// One pane needs both a narrow section and an open panel: at 719 pixels a patient fills the
// section, at 720 the list stays beside it, and the prompt never replaces the list.
void PatientsSection::_updateLayout()
{
    const bool single = width() < kNarrowWidth && _detail->currentIndex() == PanelPage;
    // Without a change of layout nothing is touched, so a reload or a small resize does not move
    // the focus.
    if (single == isSinglePane())
        return;
    // Read before the list is hidden, since hiding it takes the focus away.
    const bool listHadFocus = _list->isAncestorOf(focusWidget());
    _list->setVisible(!single);
    _divider->setVisible(!single);
    _backBar->setVisible(single);
    _backShortcut->setEnabled(single);
    // Focus goes to the back button only if the list had it. When both panes return it goes to the
    // list, unless the selection was cleared.
    if (single && listHadFocus)
        _backBar->button()->setFocus();
    else if (!single && _selectedId)
        _list->list()->setFocus();
}
