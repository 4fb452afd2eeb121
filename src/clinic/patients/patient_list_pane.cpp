/*
 * Builds the patients list with its search field, filters, count line and paging, and keeps it in
 * step with the provider. Filter and sort choices go straight to the provider, while searching,
 * refreshing, adding, loading more and choosing a patient leave as signals for the owner to act
 * on. Each change of the provider comes back through _refresh, which redraws the pane from the
 * provider's state. The widgets thus follow the provider rather than the click that caused the
 * change.
 */
#include "patient_list_pane.h"

#include "material_icons.h"
#include "patient_display.h"
#include "patient_form_rules.h"
#include "patient_list_model.h"
#include "patient_provider.h"
#include "patient_row_delegate.h"

#include "app_theme.h"
#include "busy_spinner.h"
#include "choice_chip.h"
#include "load_state_view.h"
#include "material_icons.h"
#include "message_page.h"
#include "retry_bar.h"
#include "search_list_keys.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{

// The plain format is set before the text and holds for later texts too, so a "<" in them is shown
// as typed and not read as markup.
QLabel *plainLabel(const QString &text, QWidget *parent, const char *objectName = nullptr)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    if (objectName)
        label->setObjectName(QString::fromLatin1(objectName));
    return label;
}

/// The box shows `value`, "All" when none; a value the box does not list is added.
void showFilter(QComboBox *box, const std::optional<QString> &value)
{
    // Syncing the box to the provider is not a choice by the clerk, so the box stays silent
    // meanwhile.
    const QSignalBlocker block(box);
    // Row 0 is "All". findData answers -1 for a value not listed, which can only happen when there
    // is a value, so reading it below is sound.
    int index = value ? box->findData(*value) : 0;
    if (index < 0) {
        box->addItem(*value, *value);
        index = box->count() - 1;
    }
    box->setCurrentIndex(index);
}

} // namespace

// The provider is kept by reference and must outlive the pane. The order inside matters: widgets
// first, then connections, then the first _refresh, which touches nearly all of them.
PatientListPane::PatientListPane(PatientProvider &provider, QWidget *parent)
    : QWidget(parent)
    , _provider(provider)
{
    setObjectName(QStringLiteral("patientListPane"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 8);
    layout->setSpacing(10);
    const QColor primary = AppTheme::brandPrimary();

    auto *titleRow = new QHBoxLayout();
    _title = plainLabel(QString(), this, "patientsTitle");
    _title->setProperty("heading", "list");
    _refreshButton = MaterialIcons::iconButton(MaterialIcons::Glyph::refresh, AppTheme::current().mutedText,
        tr("Refresh"), QStringLiteral("refreshButton"), this);
    _add = new QPushButton(MaterialIcons::icon(MaterialIcons::Glyph::add, Qt::white, 18), tr("Add"), this);
    _add->setObjectName(QStringLiteral("addButton"));
    _add->setToolTip(tr("Add patient (Ctrl+N)"));
    // Inside a dialog an auto-default button would be pressed by Enter, which here belongs to the
    // search field.
    _add->setAutoDefault(false);
    titleRow->addWidget(_title, 1);
    titleRow->addWidget(_refreshButton);
    titleRow->addWidget(_add);
    layout->addLayout(titleRow);

    _search = new QLineEdit(this);
    _search->setObjectName(QStringLiteral("searchField"));
    _search->setPlaceholderText(tr("Search name, mobile or code… (Enter)"));
    _search->setAccessibleName(tr("Search patients"));
    _search->addAction(MaterialIcons::icon(MaterialIcons::Glyph::search, AppTheme::current().mutedText, 18),
        QLineEdit::LeadingPosition);
    _clearSearch
        = _search->addAction(MaterialIcons::icon(MaterialIcons::Glyph::close, AppTheme::current().mutedText, 16),
            QLineEdit::TrailingPosition);
    _clearSearch->setObjectName(QStringLiteral("clearSearch"));
    _clearSearch->setToolTip(tr("Clear search"));
    // The field shows the search the list is filtered by, also when it was
    // typed on an earlier visit.
    _search->setText(provider.search());
    layout->addWidget(_search);

    // Each drop-down under its label, so both fit the pane beside the sort and Clear.
    auto *filters = new QGridLayout();
    filters->setHorizontalSpacing(6);
    filters->setVerticalSpacing(2);
    _gender = new QComboBox(this);
    _gender->setObjectName(QStringLiteral("genderFilter"));
    _gender->setAccessibleName(tr("Gender"));
    // The invalid QVariant stands for no filter: the handler for a pick turns it into nullopt.
    // "All" has to stay the first item, because showFilter selects it by index 0.
    _gender->addItem(tr("All"), QVariant());
    // The value is stored as item data beside the text, so filtering and findData do not depend on
    // what is displayed.
    for (const QString &g : patientGenderValues())
        _gender->addItem(g, g);
    _blood = new QComboBox(this);
    _blood->setObjectName(QStringLiteral("bloodFilter"));
    _blood->setAccessibleName(tr("Blood"));
    _blood->addItem(tr("All"), QVariant());
    for (const QString &b : patientBloodGroupValues())
        _blood->addItem(b, b);
    _sort = new ChoiceChip(QString(), this);
    _sort->setObjectName(QStringLiteral("sortToggle"));
    _sort->setProperty("chip", true);
    _sort->setToolTip(tr("Sort by bookings (high → low)"));
    _sort->setAccessibleName(tr("Sort by bookings (high → low)"));
    _sort->setIcon(MaterialIcons::toggleIcon(
        MaterialIcons::Glyph::sort, AppTheme::current().mutedText, AppTheme::current().primary, 18));
    _clearFilters = new QPushButton(tr("Clear"), this);
    _clearFilters->setObjectName(QStringLiteral("clearFilters"));
    _clearFilters->setProperty("variant", QStringLiteral("text"));
    _clearFilters->setAutoDefault(false);
    for (QComboBox *box : { _gender, _blood }) {
        box->setMinimumContentsLength(5);
        // The width hint follows the 5 characters set above and not the longest item, so a value
        // added by showFilter does not widen the pane.
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    }
    _clearFilters->setStyleSheet(QStringLiteral("QPushButton { padding: 4px 6px; }"));
    // Its place stays when it hides, so the drop-downs do not jump.
    QSizePolicy clearPolicy = _clearFilters->sizePolicy();
    clearPolicy.setRetainSizeWhenHidden(true);
    _clearFilters->setSizePolicy(clearPolicy);
    QLabel *genderLabel = plainLabel(tr("Gender"), this);
    QLabel *bloodLabel = plainLabel(tr("Blood"), this);
    for (QLabel *label : { genderLabel, bloodLabel }) {
        QFont f = label->font();
        f.setPixelSize(12);
        label->setFont(f);
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, AppTheme::current().mutedText);
        label->setPalette(p);
    }
    genderLabel->setBuddy(_gender);
    bloodLabel->setBuddy(_blood);
    filters->addWidget(genderLabel, 0, 0);
    filters->addWidget(bloodLabel, 0, 1);
    filters->addWidget(_gender, 1, 0);
    filters->addWidget(_blood, 1, 1);
    filters->addWidget(_sort, 1, 2);
    filters->addWidget(_clearFilters, 1, 3);
    filters->setColumnStretch(0, 1);
    filters->setColumnStretch(1, 1);
    layout->addLayout(filters);

    _countLine = plainLabel(QString(), this, "countLine");
    QPalette countPalette = _countLine->palette();
    countPalette.setColor(QPalette::WindowText, AppTheme::current().mutedText);
    _countLine->setPalette(countPalette);
    layout->addWidget(_countLine);

    _body = new LoadStateView(this);
    _body->setObjectName(QStringLiteral("listBody"));
    _body->spinner()->setObjectName(QStringLiteral("listSpinner"));
    _body->spinner()->setAccessibleName(tr("Loading patients"));
    _body->setErrorObjectName(QStringLiteral("errorText"));
    // No patients at all, or none that the search and filters find.
    _emptyPages = new QStackedWidget(_body);
    // The order of these two pages is relied on elsewhere: index 0 is no patients, index 1 is no
    // match. _refresh picks by it and bodyPage reads it back.
    _emptyPages->addWidget(new MessagePage(MaterialIcons::Glyph::peopleOutline, 48, tr("No patients yet"),
        tr("Click \"Add\" to add your first patient"), _emptyPages));
    _emptyPages->addWidget(new MessagePage(
        MaterialIcons::Glyph::personSearch, 48, tr("No patients match your search/filters"), QString(), _emptyPages));
    _body->setEmptyPage(_emptyPages);

    auto *listPage = new QWidget(_body);
    auto *listLayout = new QVBoxLayout(listPage);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->setSpacing(4);
    _model = new PatientListModel(this);
    _list = new QListView(listPage);
    _list->setObjectName(QStringLiteral("patientList"));
    _list->setAccessibleName(tr("Patients"));
    _list->setModel(_model);
    _list->setItemDelegate(new PatientRowDelegate(_list));
    _list->setFrameShape(QFrame::NoFrame);
    // The view measures one row and uses that height for the rest, so the delegate has to give
    // equal heights.
    _list->setUniformItemSizes(true);
    // The chosen patient is marked through the model's SelectedRole, not by the view's selection.
    // The view still has a current row, which the keyboard moves and _refresh looks after.
    _list->setSelectionMode(QAbstractItemView::NoSelection);
    _list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    _list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _list->viewport()->setAutoFillBackground(false);
    listLayout->addWidget(_list, 1);
    auto *footer = new QVBoxLayout();
    footer->setSpacing(4);
    _footerCount = plainLabel(QString(), listPage, "footerCount");
    _footerCount->setAlignment(Qt::AlignCenter);
    _footerCount->setPalette(countPalette);
    _moreSpinner = new BusySpinner(listPage);
    _moreSpinner->setObjectName(QStringLiteral("loadMoreSpinner"));
    _moreSpinner->setAccessibleName(tr("Loading more patients"));
    _moreSpinner->setDiameter(20, 2);
    _loadMore = new QPushButton(
        MaterialIcons::icon(MaterialIcons::Glyph::expandMore, primary, 18), tr("Load more"), listPage);
    _loadMore->setObjectName(QStringLiteral("loadMoreButton"));
    _loadMore->setProperty("variant", QStringLiteral("text"));
    _loadMore->setAutoDefault(false);
    footer->addWidget(_footerCount);
    footer->addWidget(_moreSpinner, 0, Qt::AlignCenter);
    footer->addWidget(_loadMore, 0, Qt::AlignCenter);
    listLayout->addLayout(footer);
    _body->setContent(listPage);
    // Above the body, so a failed reload says so over the filters' "no match" too.
    layout->addWidget(_body->retryBar());
    layout->addWidget(_body, 1);

    new SearchListKeys(_search, _list);
    // Each call places the second widget right after the first, so the chain has to be built from
    // front to back.
    setTabOrder(_search, _gender);
    setTabOrder(_gender, _blood);
    setTabOrder(_blood, _sort);
    setTabOrder(_sort, _clearFilters);
    setTabOrder(_clearFilters, _list);
    setTabOrder(_list, _loadMore);

    // Refresh and the retry of a failed load ask for the same thing, so the owner handles one
    // signal.
    connect(_refreshButton, &QToolButton::clicked, this, &PatientListPane::refreshRequested);
    connect(_body, &LoadStateView::retryRequested, this, &PatientListPane::refreshRequested);
    connect(_add, &QPushButton::clicked, this, &PatientListPane::addRequested);
    connect(_loadMore, &QPushButton::clicked, this, &PatientListPane::loadMoreRequested);
    // Only Enter sends the search. Typing runs _refresh, which here just brings the clear button
    // in or out, as the provider still holds the previous search.
    connect(_search, &QLineEdit::returnPressed, this, [this] { emit searchRequested(_search->text()); });
    // Connected after the field got its initial text, so that text does not run _refresh on a
    // half-built pane.
    connect(_search, &QLineEdit::textChanged, this, [this] { _refresh(); });
    connect(_clearSearch, &QAction::triggered, this, [this] {
        // Clearing the field runs _refresh at once, while the provider may still hold the old
        // search; the empty request that follows asks for the unsearched list.
        _search->clear();
        emit searchRequested(QString());
    });
    // `activated` comes from a pick by the clerk and not from setCurrentIndex, so syncing the box
    // in _refresh cannot loop back into the provider.
    connect(_gender, &QComboBox::activated, this, [this](int index) {
        const QVariant v = _gender->itemData(index);
        _provider.setGenderFilter(v.isValid() ? std::optional<QString>(v.toString()) : std::nullopt);
    });
    connect(_blood, &QComboBox::activated, this, [this](int index) {
        const QVariant v = _blood->itemData(index);
        _provider.setBloodGroupFilter(v.isValid() ? std::optional<QString>(v.toString()) : std::nullopt);
    });
    // The new state is taken from the provider, not from the button, whose checked look _refresh
    // then sets.
    connect(_sort, &QPushButton::clicked, this, [this] { _provider.setSortByBookings(!_provider.sortByBookings()); });
    connect(_clearFilters, &QPushButton::clicked, this, [this] { _provider.clearFilters(); });
    auto choose = [this](const QModelIndex &index) {
        if (index.isValid())
            emit patientChosen(index.data(PatientListModel::IdRole).toInt());
    };
    // A double click gives `clicked` and then `activated`, so patientChosen can come twice with
    // the same id and listeners have to accept that. `activated` also covers the keyboard.
    connect(_list, &QListView::clicked, this, choose);
    connect(_list, &QListView::activated, this, choose);
    connect(&_provider, &PatientProvider::changed, this, &PatientListPane::_refresh);
    // The provider may hold patients already, and no change signal would announce them.
    _refresh();
}

PatientListPane::~PatientListPane() = default;

// Read from the widgets on each call, so there is no second state to keep in step. The empty state
// splits in two by the page on show.
PatientListPane::BodyPage PatientListPane::bodyPage() const
{
    switch (_body->state()) {
    case LoadStateView::State::loading:
        return LoadingPage;
    case LoadStateView::State::error:
        return ErrorPage;
    case LoadStateView::State::empty:
        return _emptyPages->currentIndex() == 0 ? EmptyPage : NoMatchPage;
    case LoadStateView::State::content:
        break;
    }
    return ListPage;
}

void PatientListPane::setSelectedId(std::optional<int> id)
{
    // Kept here as well as in the model, because _refresh needs it to find a current row when the
    // list has none.
    _selectedId = id;
    _model->setSelectedId(id);
    if (id) {
        const int row = _model->rowOf(*id);
        // The current row follows the selection when the patient is listed. If a filter hides the
        // patient, rowOf gives -1 and the current row stays; the mark appears once the row does.
        // Passing none removes the mark but leaves the current row.
        if (row >= 0 && _list->currentIndex().row() != row)
            _list->setCurrentIndex(_model->index(row, 0));
    }
}

// Empties the field without asking for a new search. If the provider still has one, its clear
// button stays visible.
void PatientListPane::clearSearchField()
{
    _search->clear();
}

void PatientListPane::focusSearch()
{
    _search->setFocus();
    _search->selectAll();
}

// Rebuilds what the pane shows from the provider alone, so it can run at any time and any number
// of times. It runs on each provider change and on typing in the search field.
void PatientListPane::_refresh()
{
    const PatientProvider &p = _provider;
    const QList<PatientModel> rows = p.filteredPatients();
    const int total = p.totalCount();
    // Looks at the patients before filtering, which tells a list emptied by the filters from one
    // where nothing is loaded.
    const bool anyLoaded = !p.patients().isEmpty();
    _title->setText(PatientDisplay::sectionTitle(total, p.isLoading(), anyLoaded));
    // Visible for text not yet sent, and also for a search still in force after the field was
    // emptied by hand.
    _clearSearch->setVisible(!_search->text().isEmpty() || !p.search().isEmpty());

    showFilter(_gender, p.genderFilter());
    showFilter(_blood, p.bloodGroupFilter());
    _sort->setChecked(p.sortByBookings());
    // Sorting counts as a filter here, so Clear is offered for it as well.
    const bool filtering = p.genderFilter() || p.bloodGroupFilter() || p.sortByBookings();
    _clearFilters->setVisible(filtering);

    const QString showing = tr("Showing %1 of %2").arg(rows.size()).arg(total);
    _countLine->setText(showing);
    // The line appears when the list may be partial. With no search or filter, 50 rows of 120 show
    // it and 120 of 120 do not.
    _countLine->setVisible(!p.isLoading() && (!p.search().isEmpty() || filtering || rows.size() != total));

    // A failed reload or next page keeps the patients shown, with its message above them.
    if (p.isLoading()) {
        _body->showLoading();
    } else if (p.error() && !anyLoaded) {
        _body->showError(*p.error());
    } else if (rows.isEmpty()) {
        // Patients are loaded but no row is left: the filters hide them, so page 1. With nothing
        // loaded it is page 0.
        _emptyPages->setCurrentIndex(anyLoaded ? 1 : 0);
        _body->showEmpty();
    } else {
        _body->showContent();
    }
    // The counterpart of the error page: with patients loaded the message goes to the bar, and
    // none clears an earlier one.
    _body->retryBar()->setMessage(!p.isLoading() && p.error() && anyLoaded ? p.error() : std::nullopt);

    // Read before the rows are replaced, since a model reset drops the current index. -1 means no
    // current row, so ids are taken to be 0 or more.
    const int currentId
        = _list->currentIndex().isValid() ? _list->currentIndex().data(PatientListModel::IdRole).toInt() : -1;
    _model->setPatients(rows);
    _model->setSelectedId(_selectedId);
    // The row the clerk was on comes first, found again by id as it may have moved; the selected
    // patient is used only when there was no current row. A current patient no longer listed gives
    // -1, and no row is chosen instead.
    const int keep = currentId >= 0 ? _model->rowOf(currentId) : (_selectedId ? _model->rowOf(*_selectedId) : -1);
    // After rows were only added the current row is still right, and setting it again could scroll
    // the list.
    if (keep >= 0 && _list->currentIndex().row() != keep)
        _list->setCurrentIndex(_model->index(keep, 0));

    _footerCount->setText(showing);
    _moreSpinner->setVisible(p.isLoadingMore());
    // The spinner takes the button's place while a page is on its way, so a second request cannot
    // be clicked meanwhile.
    _loadMore->setVisible(!p.isLoadingMore() && p.hasMore());
}
