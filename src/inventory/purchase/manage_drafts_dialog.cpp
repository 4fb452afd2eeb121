/*
 * Lists purchase drafts and lets the user load or delete one. A row's number in the list is also
 * the draft's index, as rows are added in order and none is moved or removed later. Buttons,
 * activation and keys lead to the same two methods, which close the dialog first and then emit a
 * signal. The loading or deleting itself is left to whoever is connected, so one opening of the
 * dialog serves one action.
 */
#include "manage_drafts_dialog.h"
#include "app_theme.h"

#include "elided_label.h"
#include "material_icons.h"
#include "purchase_summary.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

ManageDraftsDialog::ManageDraftsDialog(const QList<PurchaseDraft> &drafts, QWidget *parent)
    : QDialog(parent)
    , _drafts(drafts)
{
    setObjectName(QStringLiteral("manageDraftsDialog"));
    setWindowTitle(QStringLiteral("Manage Drafts"));
    setFixedWidth(400);
    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(QStringLiteral("Manage Drafts"), this);
    title->setProperty("heading", "card");
    layout->addWidget(title);

    _list = new QListWidget(this);
    _list->setObjectName(QStringLiteral("draftList"));
    _list->setAccessibleName(QStringLiteral("Drafts"));
    // A light selection ground, on which the grey second line still reads.
    _list->setProperty("results", true);
    // Each row is a widget with its own margins: the results' item padding
    // would take its height from the row's two lines.
    AppTheme::setSheet(_list, QStringLiteral("QListWidget::item { padding: 0px; }"));
    // The filter sees key presses before the list handles them, which lets Enter and Delete act on
    // the current row.
    _list->installEventFilter(this);
    for (qsizetype i = 0; i < _drafts.size(); ++i) {
        const PurchaseDraft &d = _drafts.at(i);
        // Creating the item with the list as its parent appends it at once, so item i stands at
        // row i.
        auto *item = new QListWidgetItem(_list);
        auto *row = new QWidget(_list);
        auto *h = new QHBoxLayout(row);
        h->setContentsMargins(6, 4, 6, 4);
        auto *texts = new QVBoxLayout();
        // A distributor's full name gives way to the buttons, whole in the tooltip.
        auto *first = new ElidedLabel(row);
        first->setFullText(firstLine(d));
        first->setObjectName(QStringLiteral("draftFirstLine"));
        QFont semiBold = first->font();
        semiBold.setWeight(QFont::DemiBold);
        first->setFont(semiBold);
        auto *second = new QLabel(secondLine(d), row);
        second->setObjectName(QStringLiteral("draftSecondLine"));
        second->setTextFormat(Qt::PlainText);
        second->setProperty("tone", "caption");
        texts->addWidget(first);
        texts->addWidget(second);
        // The stretch gives the texts the spare width and keeps the buttons at the right edge.
        h->addLayout(texts, 1);
        // Captured by value in both button handlers, so each keeps its own row's index after the
        // loop has moved on.
        const int index = static_cast<int>(i);
        auto *load = MaterialIcons::iconButton(MaterialIcons::Glyph::fileDownload, AppTheme::current().primary,
            QStringLiteral("Load"), QStringLiteral("loadDraftButton"), row);
        connect(load, &QToolButton::clicked, this, [this, index] { _load(index); });
        auto *del = MaterialIcons::iconButton(MaterialIcons::Glyph::deleteOutline, AppTheme::current().error,
            QStringLiteral("Delete"), QStringLiteral("deleteDraftButton"), row);
        connect(del, &QToolButton::clicked, this, [this, index] { _delete(index); });
        h->addWidget(load);
        h->addWidget(del);
        // As tall as the row, and no wider than the list: a long line never
        // pushes the buttons past its edge.
        // Measured in the fonts the style sheet gives the two lines.
        row->ensurePolished();
        item->setSizeHint(QSize(1, row->sizeHint().height()));
        // The row is drawn by its widgets; a screen reader reads the item.
        item->setData(Qt::AccessibleTextRole, QString(firstLine(d) + QStringLiteral(", ") + secondLine(d)));
        _list->setItemWidget(item, row);
    }
    // With no drafts there is no row 0 and the current row stays -1; the range checks in `_load`
    // and `_delete` then ignore the keys.
    _list->setCurrentRow(0);
    connect(_list, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) { _load(_list->row(item)); });
    layout->addWidget(_list);

    auto *buttons = new QDialogButtonBox(this);
    auto *close = buttons->addButton(QStringLiteral("Close"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("closeButton"));
    // Push buttons in a dialog are auto-default, so Enter pressed outside the list could otherwise
    // close the dialog.
    close->setAutoDefault(false);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    _list->setFocus();
}

ManageDraftsDialog::~ManageDraftsDialog() = default;

// Names each missing part, so a draft with neither reads "No Distributor • No Invoice" instead of
// a lone dot.
QString ManageDraftsDialog::firstLine(const PurchaseDraft &draft)
{
    return (draft.distributorName.isEmpty() ? QStringLiteral("No Distributor") : draft.distributorName)
        + QStringLiteral(" • ") + (draft.invoiceNo.isEmpty() ? QStringLiteral("No Invoice") : draft.invoiceNo);
}

// The count is of the draft's rows, not of units bought. The date pattern is fixed and does not
// follow the locale.
QString ManageDraftsDialog::secondLine(const PurchaseDraft &draft)
{
    return QString::number(draft.rows.size()) + QStringLiteral(" items • ")
        + draft.updatedAt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral(" • Discount: ")
        + PurchaseSummary::percent(draft.billDiscount) + QStringLiteral("%");
}

void ManageDraftsDialog::_load(int index)
{
    if (index < 0 || index >= _drafts.size())
        return;
    // Taken out before closing, because `accept` runs connected slots at once. The signal comes
    // last, so its receiver acts with this dialog already closed.
    const PurchaseDraft draft = _drafts.at(index);
    accept();
    emit loadRequested(draft);
}

void ManageDraftsDialog::_delete(int index)
{
    if (index < 0 || index >= _drafts.size())
        return;
    // The id is optional: without one the dialog closes and no delete signal is sent.
    const std::optional<int> id = _drafts.at(index).id;
    accept();
    if (id)
        emit deleteRequested(*id);
}

bool ManageDraftsDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _list && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Return is the main key and Enter the one on the number pad. Returning true ends the
        // event here, so the list does not activate the row for the same press and the dialog
        // never sees it.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            _load(_list->currentRow());
            return true;
        }
        if (key == Qt::Key_Delete) {
            _delete(_list->currentRow());
            return true;
        }
    }
    // Other keys and events go on to their usual handling, so the arrow keys still move the
    // current row.
    return QDialog::eventFilter(watched, event);
}
