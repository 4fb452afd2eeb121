#pragma once

#include "patient_model.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class BackBar;
class PatientDetailPanel;
class PatientListPane;
class PatientProvider;
class QFrame;
class QShortcut;
class QStackedWidget;

/// The patient register of the dashboard: the list with search, filters and
/// paging beside the selected patient's detail, or a prompt while none is
/// open. Below 720 pixels an open patient fills the section under a bar that
/// leads back to the list. Everything but the selection lives in the
/// window's `PatientProvider`, so it outlasts a visit to another section.
class PatientsSection final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PatientsSection)

public:
    static constexpr int kNarrowWidth = 720;
    static constexpr int kListWidth = 400;

    explicit PatientsSection(QWidget *parent = nullptr);
    ~PatientsSection() override;

    std::optional<int> selectedId() const { return _selectedId; }
    /// The open patient's panel while that patient is among the loaded rows.
    PatientDetailPanel *detailPanel() const;
    PatientListPane *listPane() const { return _list; }
    /// One pane: the open patient over the back bar.
    bool isSinglePane() const;

    void select(std::optional<int> patientId);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    std::optional<PatientModel> _selectedPatient() const;
    void _load();
    void _onSearch(const QString &text);
    void _onAdd();
    void _refreshDetail();
    void _updateLayout();

    PatientProvider &_provider;
    std::optional<int> _selectedId;

    PatientListPane *_list = nullptr;
    QFrame *_divider = nullptr;
    BackBar *_backBar = nullptr;
    QShortcut *_backShortcut = nullptr;
    QStackedWidget *_detail = nullptr;
    QPointer<PatientDetailPanel> _panel;
};
