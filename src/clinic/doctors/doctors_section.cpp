/*
 * Shows the doctors held by DoctorProvider as a filtered list next to a panel for the selected
 * one. Data comes in one way: reload() asks the provider to load, its changed signal runs
 * _onProviderChanged, and that redraws the list, then the detail. Typing changes _query and
 * redraws just the list, while a pick goes through select(), which stores _selectedId before both
 * redraws read it. _panel is set or cleared in _refreshDetail, and _refreshLayout then uses it to
 * decide between one pane and two.
 */
#include "doctors_section.h"
#include "app_theme.h"

#include "app_context.h"
#include "auth_provider.h"
#include "back_bar.h"
#include "doctor_detail_panel.h"
#include "doctor_filter.h"
#include "doctor_form_dialog.h"
#include "doctor_list_model.h"
#include "doctor_provider.h"
#include "doctor_row_delegate.h"
#include "elided_label.h"
#include "load_state_view.h"
#include "material_icons.h"
#include "message_page.h"
#include "modal_hold.h"
#include "retry_bar.h"
#include "search_list_keys.h"
#include "section_focus.h"
#include "section_keys.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{

// Hands the label back so that a page's own label can be named and stored in a member in one
// statement.
QLabel *named(QLabel *label, const char *name)
{
    label->setObjectName(QLatin1String(name));
    return label;
}

} // namespace

DoctorsSection::DoctorsSection(const QVariantMap *args, QWidget *parent)
    : QWidget(parent)
    , _provider(AppContext::instance().provider<DoctorProvider>())
{
    setObjectName(QStringLiteral("doctorsSection"));
    // Both args and the entry may be absent, and then nothing is selected. The id is stored
    // without asking whether the doctor exists; _refreshDetail shows the prompt until the provider
    // knows that id.
    if (args && args->value(QStringLiteral("doctorId")).canConvert<int>()
        && args->value(QStringLiteral("doctorId")).isValid())
        _selectedId = args->value(QStringLiteral("doctorId")).toInt();

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The list pane.
    _listPane = new QWidget(this);
    _listPane->setObjectName(QStringLiteral("doctorListPane"));
    _listPane->setFixedWidth(kListWidth);
    auto *listLayout = new QVBoxLayout(_listPane);
    listLayout->setContentsMargins(12, 12, 12, 12);
    auto *titleRow = new QHBoxLayout();
    _title = new QLabel(_listPane);
    _title->setObjectName(QStringLiteral("doctorsTitle"));
    _title->setTextFormat(Qt::PlainText);
    _title->setProperty("heading", "list");
    QToolButton *refresh = MaterialIcons::iconButton(MaterialIcons::Glyph::refresh, AppTheme::current().primary,
        tr("Refresh"), QStringLiteral("refreshButton"), _listPane);
    // With Tab focus alone, a mouse click on Refresh leaves the keyboard focus where it was, for
    // instance in the search.
    refresh->setFocusPolicy(Qt::TabFocus);
    auto *add = new QPushButton(MaterialIcons::icon(MaterialIcons::Glyph::add, Qt::white, 18), tr("Add"), _listPane);
    add->setObjectName(QStringLiteral("addDoctorButton"));
    add->setAutoDefault(false);
    titleRow->addWidget(_title, 1);
    titleRow->addWidget(refresh);
    titleRow->addWidget(add);
    listLayout->addLayout(titleRow);

    _search = new QLineEdit(_listPane);
    _search->setObjectName(QStringLiteral("doctorSearch"));
    _search->setPlaceholderText(tr("Search name, specialization, mobile\u2026"));
    _search->setAccessibleName(tr("Search doctors"));
    _search->setClearButtonEnabled(true);
    _search->addAction(MaterialIcons::icon(MaterialIcons::Glyph::search, AppTheme::current().faintText, 18),
        QLineEdit::LeadingPosition);
    listLayout->addWidget(_search);

    _body = new LoadStateView(_listPane);
    _body->setObjectName(QStringLiteral("doctorListBody"));
    _body->spinner()->setObjectName(QStringLiteral("doctorsSpinner"));
    _body->spinner()->setAccessibleName(tr("Loading doctors"));
    _body->setErrorObjectName(QStringLiteral("doctorsError"));

    auto *emptyPage = new MessagePage(MaterialIcons::Glyph::localHospital, 48, tr("No doctors yet"),
        tr("Click \"Add\" to add your first doctor"), _body);
    _empty = named(emptyPage->textLabel(), "doctorsEmpty");
    named(emptyPage->hintLabel(), "doctorsEmptyHint");
    auto *noMatchPage = new MessagePage(0, 0, tr("No doctors match your search"), QString(), _body);
    _noMatch = named(noMatchPage->textLabel(), "doctorsNoMatch");

    _model = new DoctorListModel(this);
    _delegate = new DoctorRowDelegate(this);
    _list = new QListView(_body);
    _list->setObjectName(QStringLiteral("doctorList"));
    _list->setAccessibleName(tr("Doctors"));
    _list->setModel(_model);
    _list->setItemDelegate(_delegate);
    _list->setFrameShape(QFrame::NoFrame);
    _list->setUniformItemSizes(true);
    _list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    _list->setSelectionMode(QAbstractItemView::SingleSelection);
    _list->viewport()->setAutoFillBackground(false);

    // No doctors at all, or none that the search finds.
    _emptyPages = new QStackedWidget(_body);
    // The order counts: _refreshList shows index 0 when there are no doctors at all and index 1
    // when the search finds none.
    _emptyPages->addWidget(emptyPage);
    _emptyPages->addWidget(noMatchPage);
    _body->setEmptyPage(_emptyPages);
    _body->setContent(_list);
    // Above the body, so a failed reload says so over the search's "no match" too.
    listLayout->addWidget(_body->retryBar());
    listLayout->addWidget(_body, 1);
    new SearchListKeys(_search, _list);
    layout->addWidget(_listPane);

    _divider = new QFrame(this);
    _divider->setObjectName(QStringLiteral("doctorsDivider"));
    _divider->setFixedWidth(1);
    AppTheme::setSheet(_divider, QStringLiteral("background: @mutedText:0.24;"));
    layout->addWidget(_divider);

    // The detail side.
    auto *detailSide = new QWidget(this);
    // The detail never widens the section: below the narrow width it takes the whole width instead.
    detailSide->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto *detailLayout = new QVBoxLayout(detailSide);
    detailLayout->setContentsMargins(0, 0, 0, 0);
    detailLayout->setSpacing(0);
    _backBar = new BackBar(tr("Back to doctors"), detailSide);
    _backBar->setObjectName(QStringLiteral("doctorBackBar"));
    _backBar->title()->setObjectName(QStringLiteral("backTitle"));
    _backBar->hide();
    detailLayout->addWidget(_backBar);

    _detail = new QStackedWidget(detailSide);
    auto *prompt = new MessagePage(
        MaterialIcons::Glyph::localHospital, 56, QString(), tr("Select a doctor to view details"), _detail);
    named(prompt->hintLabel(), "selectPrompt");
    _prompt = prompt;
    _detail->addWidget(_prompt);
    detailLayout->addWidget(_detail, 1);
    layout->addWidget(detailSide, 1);

    connect(&_provider, &DoctorProvider::changed, this, &DoctorsSection::_onProviderChanged);
    connect(refresh, &QToolButton::clicked, this, &DoctorsSection::reload);
    connect(_body, &LoadStateView::retryRequested, this, &DoctorsSection::reload);
    connect(add, &QPushButton::clicked, this, &DoctorsSection::_onAdd);
    SectionKeys::install(
        this, [this] { _onAdd(); }, [this] { reload(); });
    connect(_backBar, &BackBar::backClicked, this, [this] { select(std::nullopt); });
    connect(_search, &QLineEdit::textChanged, this, [this](const QString &text) {
        _query = text;
        _refreshList();
    });
    // One gesture can raise both clicked and activated; the second call ends at once in select(),
    // because the id is already selected.
    auto pick = [this](const QModelIndex &index) {
        if (index.isValid())
            select(index.data(DoctorListModel::DoctorIdRole).toInt());
    };
    connect(_list, &QListView::clicked, this, pick);
    connect(_list, &QListView::activated, this, pick);

    // The search is where the work starts; a focus proxy would instead make
    // Tab step over the search, Refresh and Add.
    SectionFocus::setLanding(this, _search->objectName());
    // Fills the widgets from what the provider holds now. It has to come after they are built,
    // since the two refreshes reach the list, the pages, the prompt and the back bar.
    _onProviderChanged();
    // Loaded once the section is on screen, with the pharmacy of that moment.
    QTimer::singleShot(0, this, &DoctorsSection::reload);
}

DoctorsSection::~DoctorsSection() = default;

// Does nothing without a pharmacy id. The result is not read here; it arrives with the provider's
// changed signal.
void DoctorsSection::reload()
{
    if (const std::optional<int> pid = AppContext::instance().auth().pharmacyId())
        _provider.load(*pid);
}

// std::nullopt closes the detail. An unchanged id returns early, so picking the same doctor again
// leaves the panel untouched.
void DoctorsSection::select(std::optional<int> doctorId)
{
    if (doctorId == _selectedId)
        return;
    _selectedId = doctorId;
    _refreshList();
    _refreshDetail();
}

void DoctorsSection::_onProviderChanged()
{
    _refreshList();
    _refreshDetail();
}

// Rebuilds the rows from the provider and _query, then chooses the page. Replacing the rows can
// drop the current row, the scroll position and the focus, so these are read before setDoctors and
// put back after it.
void DoctorsSection::_refreshList()
{
    const QList<DoctorModel> &all = _provider.doctors();
    _title->setText(tr("Doctors (%1)").arg(all.size()));
    const QList<DoctorModel> shown = filterDoctors(all, _query);
    const int currentId = _list->currentIndex().data(DoctorListModel::DoctorIdRole).toInt();
    const bool hadFocus = _list->hasFocus();
    const int scrolled = _list->verticalScrollBar()->value();
    _model->setDoctors(shown);
    // Put back before setCurrentIndex, which may still scroll to bring the current row into view.
    _list->verticalScrollBar()->setValue(scrolled);
    _delegate->setSelectedId(_selectedId.value_or(-1));
    // The selected doctor wins over the row the arrow keys had reached. A doctor the filter hides
    // gives a negative row, and then no row is made current here.
    const int row = _model->rowOf(_selectedId ? *_selectedId : currentId);
    if (row >= 0)
        _list->setCurrentIndex(_model->index(row, 0));
    if (hadFocus)
        _list->setFocus();
    _list->viewport()->update();

    // A failed reload keeps the doctors shown, with its message above them.
    const bool keptOnFailure = !_provider.isLoading() && _provider.error() && !all.isEmpty();
    // The first match wins: loading comes before a filled list, and an error takes the whole page
    // just when no doctors are held. With 12 doctors, a failed reload and a search that finds
    // none, the page is index 1 and the retry bar above carries the error.
    if (_provider.isLoading()) {
        _body->showLoading();
    } else if (_provider.error() && all.isEmpty()) {
        _body->showError(*_provider.error());
    } else if (shown.isEmpty()) {
        _emptyPages->setCurrentIndex(all.isEmpty() ? 0 : 1);
        _body->showEmpty();
    } else {
        _body->showContent();
    }
    // std::nullopt while loading or after a success takes an old message away.
    _body->retryBar()->setMessage(keptOnFailure ? _provider.error() : std::nullopt);
}

// Brings the panel in line with _selectedId: the prompt without a doctor, an update for the same
// doctor, a new panel for another. A deferred call carries no doctor with it, so it reads the
// selection of the moment it runs.
void DoctorsSection::_refreshDetail()
{
    // A reload waits for a dialog or question the panel has open.
    if (ModalHold::deferWhileOpen(_panel, [this] { _refreshDetail(); }))
        return;
    const std::optional<DoctorModel> doctor = _selectedId ? _provider.doctor(*_selectedId) : std::nullopt;
    if (!doctor) {
        if (_panel) {
            // This can run from the panel's own doctorDeactivated signal, by way of select(), so
            // the panel must outlive the call; deleteLater destroys it back in the event loop.
            _panel->deleteLater();
            _detail->removeWidget(_panel);
            _panel = nullptr;
        }
        _detail->setCurrentWidget(_prompt);
    } else if (_panel && _panel->doctor().doctorId == doctor->doctorId) {
        // Same doctor, perhaps with fresh data: the panel object stays, so a reload does not
        // rebuild it.
        _panel->setDoctor(*doctor);
    } else {
        if (_panel) {
            _panel->deleteLater();
            _detail->removeWidget(_panel);
        }
        _panel = new DoctorDetailPanel(*doctor, _detail);
        connect(_panel, &DoctorDetailPanel::doctorDeactivated, this, [this] { select(std::nullopt); });
        _detail->addWidget(_panel);
        _detail->setCurrentWidget(_panel);
    }
    if (doctor)
        _backBar->setTitle(tr("Dr. %1").arg(doctor->doctorName));
    _refreshLayout();
}

// Tests _panel, not _selectedId, so an id whose doctor is not found leaves the list in view beside
// the prompt. At 700 pixels an open panel stands alone under the back bar; at 720 both panes show.
void DoctorsSection::_refreshLayout()
{
    const bool onePane = isNarrow() && _panel;
    _listPane->setVisible(!onePane);
    _divider->setVisible(!onePane);
    _backBar->setVisible(onePane);
}

void DoctorsSection::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    _refreshLayout();
}

// The dialog answers later. The continuation is tied to this section and is dropped if the section
// is destroyed first.
void DoctorsSection::_onAdd()
{
    showDoctorFormDialog(this).then(this, [this](const std::optional<int> &savedId) {
        const QList<DoctorModel> &doctors = _provider.doctors();
        // Without an id there is nothing to select, and last() below needs a non-empty list.
        if (!savedId || doctors.isEmpty())
            return;
        // The new doctor by the id the backend gave; without one, the last of the reloaded list.
        if (*savedId != 0 && _provider.doctor(*savedId))
            select(*savedId);
        else
            select(doctors.last().doctorId);
    });
}
