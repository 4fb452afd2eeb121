/*
 * Runs a medicine name box that looks up suggestions as the clerk types and reports the one
 * chosen. An edit is capitalised, announced through edited and, from two characters on, starts a
 * pause timer; _search then asks the service, and the answer goes through _suggestions to _show,
 * which rebuilds the list. _searchSeq ties each answer to its question, so a stale one is dropped.
 * _pick maps a list row back to _suggestions by index, so the two must change together, which is
 * why the handlers call _show after touching _suggestions.
 */
#include "medicine_name_field.h"

#include "busy_spinner.h"
#include "captioned_field.h"
#include "focus_in_view.h"
#include "purchase_math.h"
#include "search_failure.h"
#include "two_line_item_delegate.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace
{

// The timer restarts on each edit, so keys at 100 ms and 200 ms give one search at 600 ms, not
// two.
constexpr int kSearchDelayMs = 400;

} // namespace

MedicineNameField::MedicineNameField(QWidget *parent)
    : QWidget(parent)
{
    _debounce = new QTimer(this);
    _debounce->setSingleShot(true);
    _debounce->setInterval(kSearchDelayMs);
    connect(_debounce, &QTimer::timeout, this, &MedicineNameField::_search);

    auto *line = new QHBoxLayout();
    _name = new QLineEdit(this);
    _name->setObjectName(QStringLiteral("nameField"));
    _name->setAccessibleName(QStringLiteral("Medicine Name"));
    _name->setPlaceholderText(QStringLiteral("Type to search master…"));
    _name->installEventFilter(this);
    line->addWidget(_name, 1);
    _spinner = new BusySpinner(this);
    _spinner->setObjectName(QStringLiteral("searchSpinner"));
    _spinner->setDiameter(14, 2);
    _spinner->hide();
    line->addWidget(_spinner);
    auto *box = new CaptionedField(QStringLiteral("Medicine Name *"), line, this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(box);
    _list = new QListWidget(this);
    _list->setObjectName(QStringLiteral("suggestionList"));
    _list->setAccessibleName(QStringLiteral("Medicine suggestions"));
    _list->setMaximumHeight(160);
    _list->installEventFilter(this);
    _list->hide();
    _list->setItemDelegate(new TwoLineItemDelegate(_list));
    connect(_list, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) { _pick(_list->row(item)); });
    // One click picks, whatever the platform's habit; where a click already activates, activation picks.
    connect(_list, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        if (!_list->style()->styleHint(QStyle::SH_ItemView_ActivateItemOnSingleClick, nullptr, _list))
            _pick(_list->row(item));
    });
    box->column()->addWidget(_list);
    _searchFailure = new SearchFailure(_name, QStringLiteral("medicineSearchFailure"), this);
    connect(_searchFailure, &SearchFailure::retryRequested, this, &MedicineNameField::_search);
    box->column()->addWidget(_searchFailure->bar());
    FocusInView::keepWith(_name, _list);
    // textEdited fires for typing but not for setText, so a name written by the owner starts no
    // search.
    connect(_name, &QLineEdit::textEdited, this, &MedicineNameField::_onEdited);
}

MedicineNameField::~MedicineNameField() = default;

void MedicineNameField::_onEdited(const QString &text)
{
    const QString c = capitaliseWords(text);
    if (c != text) {
        // setText moves the cursor to the end; putting it back lets the clerk go on typing in the
        // middle of a word.
        const int pos = _name->cursorPosition();
        _name->setText(c);
        _name->setCursorPosition(pos);
    }
    emit edited(c);
    _debounce->stop();
    if (c.trimmed().size() >= 2) {
        // Set before the timer fires, so isSearching() covers the pause as well as the request.
        _searching = true;
        _spinner->show();
        _debounce->start();
        return;
    }
    _close();
}

void MedicineNameField::_search()
{
    const int seq = ++_searchSeq;
    const auto answered = [this, seq](const QList<MedicineSuggestion> &list) {
        if (seq != _searchSeq)
            return;
        _suggestions = list;
        _searching = false;
        _spinner->hide();
        _show();
    };
    _inventory.autocomplete(_name->text().trimmed()).then(this, answered, [this, seq, answered](const ApiException &e) {
        if (seq != _searchSeq)
            return;
        answered({});
        // Must follow answered(), because _show clears the failure bar and would wipe this message
        // at once.
        _searchFailure->show(e.message);
    });
}

void MedicineNameField::_close()
{
    // Makes the number held by a request still out stale, so its answer cannot reopen the list.
    ++_searchSeq;
    _debounce->stop();
    _suggestions.clear();
    _searching = false;
    _spinner->hide();
    _show();
}

void MedicineNameField::_show()
{
    _searchFailure->clear();
    _list->clear();
    for (const MedicineSuggestion &s : _suggestions) {
        auto *item = new QListWidgetItem(s.name, _list);
        item->setData(TwoLineItemDelegate::SubtitleRole, s.genericName);
    }
    _list->setVisible(!_suggestions.isEmpty());
}

void MedicineNameField::_pick(int index)
{
    if (index < 0 || index >= _suggestions.size())
        return;
    // A copy, since _close empties _suggestions and a reference would dangle before picked is
    // emitted.
    const MedicineSuggestion s = _suggestions.at(index);
    _close();
    emit picked(s);
}

bool MedicineNameField::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (watched == _name && key == Qt::Key_Down && !_suggestions.isEmpty()) {
            _list->setFocus();
            _list->setCurrentRow(0);
            return true;
        }
        if (watched == _list && key == Qt::Key_Escape) {
            _suggestions.clear();
            _show();
            _name->setFocus();
            return true;
        }
        // Escape is swallowed only while suggestions are showing; otherwise it travels on, for
        // instance to a surrounding dialog.
        if (watched == _name && key == Qt::Key_Escape && !_suggestions.isEmpty()) {
            _suggestions.clear();
            _show();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
