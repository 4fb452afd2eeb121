#pragma once

#include "inventory_service.h"
#include "medicine_suggestion.h"

#include <QList>
#include <QWidget>

class BusySpinner;
class QLineEdit;
class QListWidget;
class QTimer;
class SearchFailure;

/// The medicine name of a purchase line with its suggestions from the
/// medicine master: typing two letters or more asks, after a pause, and
/// only the latest question's answer is shown. Down enters the list, Esc
/// closes it, Enter or a click picks.
class MedicineNameField final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MedicineNameField)

public:
    explicit MedicineNameField(QWidget *parent = nullptr);
    ~MedicineNameField() override;

    QLineEdit *lineEdit() const { return _name; }
    QListWidget *suggestionList() const { return _list; }
    bool isSearching() const { return _searching; }
    QList<MedicineSuggestion> suggestions() const { return _suggestions; }

signals:
    /// The clerk typed; the text as capitalised.
    void edited(const QString &text);
    /// A suggestion was picked; the list is closed.
    void picked(const MedicineSuggestion &suggestion);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _onEdited(const QString &text);
    void _search();
    /// Forgets the suggestions and any question still out.
    void _close();
    void _show();
    void _pick(int index);

    InventoryService _inventory;
    QTimer *_debounce = nullptr;
    QList<MedicineSuggestion> _suggestions;
    bool _searching = false;
    int _searchSeq = 0;

    QLineEdit *_name = nullptr;
    BusySpinner *_spinner = nullptr;
    QListWidget *_list = nullptr;
    SearchFailure *_searchFailure = nullptr;
};
