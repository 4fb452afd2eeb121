#pragma once

#include <QWidget>

#include <optional>

class BusySpinner;
class ChoiceChip;
class LoadStateView;
class PatientListModel;
class PatientProvider;
class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStackedWidget;
class QToolButton;

/// The left pane of the patients section: title with refresh and add, the
/// search (sent on Enter), the local filters and sort, the count line and
/// the list with its paging. It shows the register's state and sends the
/// clerk's choices to it; which patient is open is the section's business.
class PatientListPane final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PatientListPane)

public:
    enum BodyPage { LoadingPage, ErrorPage, EmptyPage, NoMatchPage, ListPage };

    explicit PatientListPane(PatientProvider &provider, QWidget *parent = nullptr);
    ~PatientListPane() override;

    /// Marks the open patient's row and makes it the list's current row.
    void setSelectedId(std::optional<int> id);
    void clearSearchField();
    void focusSearch();

    QLineEdit *searchField() const { return _search; }
    QListView *list() const { return _list; }
    const PatientListModel &model() const { return *_model; }
    BodyPage bodyPage() const;

signals:
    void searchRequested(const QString &text);
    void refreshRequested();
    void loadMoreRequested();
    void addRequested();
    void patientChosen(int patientId);

private:
    void _refresh();

    PatientProvider &_provider;
    PatientListModel *_model = nullptr;
    std::optional<int> _selectedId;

    QLabel *_title = nullptr;
    QToolButton *_refreshButton = nullptr;
    QPushButton *_add = nullptr;
    QLineEdit *_search = nullptr;
    QAction *_clearSearch = nullptr;
    QComboBox *_gender = nullptr;
    QComboBox *_blood = nullptr;
    ChoiceChip *_sort = nullptr;
    QPushButton *_clearFilters = nullptr;
    QLabel *_countLine = nullptr;
    LoadStateView *_body = nullptr;
    QStackedWidget *_emptyPages = nullptr;
    QListView *_list = nullptr;
    QLabel *_footerCount = nullptr;
    BusySpinner *_moreSpinner = nullptr;
    QPushButton *_loadMore = nullptr;
};
