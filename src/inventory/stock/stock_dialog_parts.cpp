/*
 * Builds the pieces the dialogs are assembled from: columns, labels, the batch search with its
 * failure bar, the action row, and the ways to open a dialog and send its change. A dialog lays
 * out a column, adds its row and hands that row to addSender or addPickSender before it is opened.
 * That order matters, since openModal looks for the sender inside the dialog to learn whether a
 * write ended without a clear answer. The result of opening arrives through a Future, resolved
 * when the dialog finishes.
 */
#include "stock_dialog_parts.h"
#include "app_theme.h"

#include "busy_button.h"
#include "stock_batch_search.h"
#include "stock_search_field.h"

#include "clock.h"
#include "date_box.h"
#include "outside_click_closer.h"
#include "platform.h"
#include "search_failure.h"
#include "write_sender.h"

#include <QBoxLayout>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <memory>

namespace StockDialogParts
{

QLabel *label(const QString &text, const QString &objectName, QWidget *parent)
{
    auto *l = new QLabel(parent);
    // Left to itself QLabel guesses the format, and a text with tags in it could be drawn as rich
    // text.
    l->setTextFormat(Qt::PlainText);
    l->setText(text);
    l->setObjectName(objectName);
    return l;
}

QLabel *hint(const QString &text, QWidget *parent)
{
    QLabel *l = label(text, QStringLiteral("dialogHint"), parent);
    l->setWordWrap(true);
    AppTheme::setSheet(l, QStringLiteral("color: @mutedText; font-size: 12px;"));
    return l;
}

QLabel *caption(const QString &text, QWidget *parent)
{
    QLabel *l = label(text, QString(), parent);
    AppTheme::setSheet(l, QStringLiteral("font-size: 12px; color: @mutedText;"));
    return l;
}

QVBoxLayout *addColumn(QDialog *dialog, QBoxLayout *outer, int width)
{
    auto *content = new QWidget(dialog);
    content->setFixedWidth(width);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(content, 1);
    return layout;
}

QVBoxLayout *addScrolledColumn(QDialog *dialog, QBoxLayout *outer, int width)
{
    auto *scroll = new QScrollArea(dialog);
    // Lets the scroll area size the content as its layout needs; otherwise the content would keep
    // its own size while fields are shown or hidden.
    scroll->setWidgetResizable(true);
    // Its fields are the stops; the frame around them is none.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget(scroll);
    content->setFixedWidth(width);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);
    return layout;
}

StockSearchField *addBatchSearch(QVBoxLayout *layout, const QString &placeholder, const QObject *context,
    std::function<void(const QList<StockBatch> &found)> found)
{
    auto *field = new StockSearchField(placeholder, layout->parentWidget());
    auto *search = new StockBatchSearch(field);
    // A failed search says so under the field, never as "nothing found".
    auto *failure = new SearchFailure(field->edit(), QStringLiteral("batchSearchFailure"), layout->parentWidget());
    // Connected ahead of `found`: slots run in the order they were connected, so an old failure is
    // cleared before the dialog fills its list.
    QObject::connect(search, &StockBatchSearch::resultsReplaced, failure, &SearchFailure::clear);
    QObject::connect(search, &StockBatchSearch::resultsReplaced, context, std::move(found));
    QObject::connect(search, &StockBatchSearch::failed, failure, &SearchFailure::show);
    // Retry searches the text the field holds at that moment, which may differ from the one that
    // failed.
    QObject::connect(failure, &SearchFailure::retryRequested, search, &StockBatchSearch::retry);
    layout->addWidget(field);
    layout->addWidget(failure->bar());
    return field;
}

QListWidget *addResultsList(QVBoxLayout *layout, const QString &objectName, int maxHeight)
{
    auto *list = new QListWidget(layout->parentWidget());
    list->setObjectName(objectName);
    list->setAccessibleName(QObject::tr("Batches found"));
    list->setMaximumHeight(maxHeight);
    list->setProperty("results", true);
    // A long medicine name wraps within the list rather than scroll it sideways.
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setWordWrap(true);
    // Lays the items out again when the list changes width, so wrapped names are broken anew.
    list->setResizeMode(QListView::Adjust);
    list->hide();
    layout->addWidget(list);
    return list;
}

void markPicked(QListWidgetItem *item, float alpha)
{
    QColor tint = AppTheme::current().primary;
    tint.setAlphaF(alpha);
    item->setBackground(tint);
    // Replaces whatever the item kept under Qt::UserRole, so a caller's own data needs another
    // role.
    item->setData(Qt::UserRole, true);
}

QByteArray requestKey(const QStringList &values)
{
    // A unit separator: no typed value holds one, so two forms never share a key.
    return values.join(QChar(0x1F)).toUtf8();
}

// The window title is copied once, so it has to be set before this call; later changes do not
// reach the heading.
QLabel *addTitle(QDialog *dialog, QBoxLayout *outer)
{
    QLabel *title = label(dialog->windowTitle(), QString(), dialog);
    title->setProperty("heading", "card");
    outer->addWidget(title);
    return title;
}

QDateEdit *dateField(const QString &objectName, const QString &accessibleName, QWidget *parent)
{
    // Read once, when the field is built: a dialog left open past midnight keeps the earlier day
    // and the limit derived from it.
    const QDate today = Platform::clock().now().date();
    auto *date = new DateBox(parent);
    date->setObjectName(objectName);
    date->setAccessibleName(accessibleName);
    date->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    date->setCalendarPopup(true);
    date->setDateRange(QDate(2020, 1, 1), today.addDays(365));
    date->setDate(today);
    return date;
}

// Only acceptance gives true here; unlike openModal, it does not look at how a write ended.
Future<bool> openClosingOutside(QDialog *dialog)
{
    Future<bool> result;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(
        dialog, &QDialog::finished, dialog, [result](int code) mutable { result.resolve(code == QDialog::Accepted); });
    openClosingOnClickOutside(dialog);
    return result;
}

std::function<void()> whileAlive(QWidget *owner, std::function<void()> reload)
{
    // Turns null when the owner is destroyed, so a callback kept longer than the view does not
    // call into it.
    QPointer<QWidget> guard(owner);
    return [guard, reload = std::move(reload)] {
        if (guard && reload)
            reload();
    };
}

Future<bool> openModal(QDialog *dialog)
{
    Future<bool> result;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setModal(true);
    // Shared by the two handlers below; a plain bool captured by value would leave each with its
    // own copy.
    auto unsure = std::make_shared<bool>(false);
    // Looked up once, and for a single sender: one created after this call would not be watched.
    if (auto *sender = dialog->findChild<WriteSender *>()) {
        QObject::connect(sender, &WriteSender::finished, dialog, [unsure](WriteOutcome outcome) {
            // Never set back, so cancelling after an unclear answer still resolves to true, even
            // if a later attempt got a clear one.
            if (outcome == WriteOutcome::Unknown)
                *unsure = true;
        });
    }
    QObject::connect(dialog, &QDialog::finished, dialog,
        [result, unsure](int code) mutable { result.resolve(code == QDialog::Accepted || *unsure); });
    // Unlike exec(), open() returns at once, so the caller gets the future while the dialog is
    // still showing.
    dialog->open();
    return result;
}

QWidget *toastTarget(QDialog *dialog)
{
    // A dialog that deletes itself on close would take its toast along; it serves only when it has
    // no parent.
    return dialog->parentWidget() ? dialog->parentWidget() : dialog;
}

ActionRow addActionRow(QDialog *dialog, QBoxLayout *outer, const QString &actionText, const QString &actionName)
{
    auto *buttons = new QHBoxLayout();
    buttons->addStretch(1);
    ActionRow row;
    row.cancel = new QPushButton(QObject::tr("Cancel"), dialog);
    row.cancel->setObjectName(QStringLiteral("cancelButton"));
    row.cancel->setProperty("variant", QStringLiteral("text"));
    // Inside a QDialog push buttons are auto-default unless told otherwise, and Enter in a line
    // edit would then press one.
    row.cancel->setAutoDefault(false);
    row.action = new BusyButton(actionText, dialog);
    row.action->setObjectName(actionName);
    row.action->setAutoDefault(false);
    buttons->addWidget(row.cancel);
    buttons->addWidget(row.action);
    outer->addLayout(buttons);
    QObject::connect(row.cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return row;
}

// Must be called with false on failure as well as success, or both buttons stay disabled.
void setSending(const ActionRow &row, bool sending)
{
    row.cancel->setEnabled(!sending);
    row.action->setEnabled(!sending);
    row.action->setBusy(sending);
}

// Disabling the action button does not stop Enter in a field, so `submit` has to check for itself
// whether a change is already being sent.
void submitOn(
    const ActionRow &row, const QList<QLineEdit *> &fields, const QObject *context, const std::function<void()> &submit)
{
    QObject::connect(row.action, &QPushButton::clicked, context, submit);
    for (QLineEdit *field : fields)
        QObject::connect(field, &QLineEdit::returnPressed, context, submit);
}

WriteSender *addSender(QDialog *dialog, const ActionRow &row, const WriteWording &wording)
{
    auto *sender = new WriteSender(dialog, wording);
    sender->holdWhileSending({ row.cancel, row.action });
    sender->holdOpen(dialog);
    // Checked before use because the signal could arrive after the button is gone, for instance
    // while the dialog is being torn down.
    QPointer<BusyButton> action = row.action;
    QObject::connect(sender, &WriteSender::sendingChanged, dialog, [action](bool sending) {
        if (action)
            action->setBusy(sending);
    });
    return sender;
}

// Does not hand the buttons to the sender as addSender does: what is picked decides whether the
// action may be pressed again, and only the dialog knows that.
WriteSender *addPickSender(
    QDialog *dialog, const ActionRow &row, const WriteWording &wording, std::function<void()> refresh)
{
    auto *sender = new WriteSender(dialog, wording);
    sender->holdOpen(dialog);
    QPointer<BusyButton> action = row.action;
    QObject::connect(sender, &WriteSender::sendingChanged, dialog, [action, refresh = std::move(refresh)](bool on) {
        if (action)
            action->setBusy(on);
        // Called unchecked, so `refresh` must not be empty: an empty std::function throws when
        // called.
        refresh();
    });
    return sender;
}

// Sending outweighs ready. The spinning is left alone here, since addPickSender switches it.
void setPickReady(const ActionRow &row, bool sending, bool ready)
{
    row.cancel->setEnabled(!sending);
    row.action->setEnabled(!sending && ready);
}

// A count of 3 under the key "updated" becomes {"success": true, "updated": 3}; a count of 0 is a
// success too.
Future<QJsonObject> countAnswer(const Future<int> &count, const QString &key)
{
    return count.map([key](const int &n) { return QJsonObject { { QStringLiteral("success"), true }, { key, n } }; });
}

} // namespace StockDialogParts
