#pragma once

#include <QVariantMap>
#include <QWidget>

#include <optional>

class BackBar;
class DoctorDetailPanel;
class DoctorListModel;
class DoctorProvider;
class DoctorRowDelegate;
class LoadStateView;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStackedWidget;

/// The doctors of the chamber: the searchable list beside the selected
/// doctor's detail, or beside a prompt when none is selected. Below 720
/// pixels a selected doctor's detail fills the section under a back bar.
///
/// The selection is an id: a search that hides the doctor keeps the detail
/// open, and a reload that no longer lists the doctor shows the prompt until
/// a later reload lists the doctor again. "doctorId" in the section's
/// arguments selects that doctor as soon as the list holds it.
class DoctorsSection final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DoctorsSection)

public:
    static constexpr int kNarrowWidth = 720;
    static constexpr int kListWidth = 380;

    explicit DoctorsSection(const QVariantMap *args = nullptr, QWidget *parent = nullptr);
    ~DoctorsSection() override;

    std::optional<int> selectedId() const { return _selectedId; }
    void select(std::optional<int> doctorId);
    /// The detail panel of the selected doctor, when one is shown.
    DoctorDetailPanel *detailPanel() const { return _panel; }
    bool isNarrow() const { return width() < kNarrowWidth; }

    void reload();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void _onProviderChanged();
    void _refreshList();
    void _refreshDetail();
    void _refreshLayout();
    void _onAdd();

    DoctorProvider &_provider;
    std::optional<int> _selectedId;
    QString _query;

    QWidget *_listPane = nullptr;
    QWidget *_divider = nullptr;
    QLabel *_title = nullptr;
    QLineEdit *_search = nullptr;
    LoadStateView *_body = nullptr;
    QStackedWidget *_emptyPages = nullptr;
    QLabel *_empty = nullptr;
    QLabel *_noMatch = nullptr;
    QListView *_list = nullptr;
    DoctorListModel *_model = nullptr;
    DoctorRowDelegate *_delegate = nullptr;

    BackBar *_backBar = nullptr;
    QStackedWidget *_detail = nullptr;
    QWidget *_prompt = nullptr;
    DoctorDetailPanel *_panel = nullptr;
};
