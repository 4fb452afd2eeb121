/*
 * Turns a failed search into a bar with Retry and lets Enter in the field act as that Retry. show
 * and clear keep _shown and the bar's message in step, and the event filter reads _shown to decide
 * whether Enter is its own. Asking again leaves the bar up until clear is called or the user
 * types.
 */
#include "search_failure.h"

#include "clean_text.h"
#include "retry_bar.h"

#include <QKeyEvent>
#include <QLineEdit>

SearchFailure::SearchFailure(QWidget *field, const QString &name, QWidget *barParent)
    : QObject(barParent)
    , _field(field)
    , _bar(new RetryBar(barParent))
{
    _bar->setObjectName(name);
    connect(_bar, &RetryBar::retryRequested, this, &SearchFailure::retryRequested);
    _field->installEventFilter(this);
    // textEdited fires for the user's typing and not for setText, so a text set by code leaves the
    // failure standing.
    if (auto *edit = qobject_cast<QLineEdit *>(_field))
        connect(edit, &QLineEdit::textEdited, this, &SearchFailure::clear);
}

SearchFailure::~SearchFailure() = default;

QString SearchFailure::text(const QString &words)
{
    const QString said = CleanText::line(words).trimmed();
    // The service's own words may say it already.
    if (said.startsWith(QLatin1String("Search failed")))
        return said;
    // "timeout" gives "Search failed — timeout"; blank words give "Search failed — the server gave
    // no reason".
    return QStringLiteral("Search failed — %1")
        .arg(said.isEmpty() ? QStringLiteral("the server gave no reason") : said);
}

void SearchFailure::show(const QString &words)
{
    _shown = true;
    _bar->setMessage(text(words));
}

void SearchFailure::clear()
{
    _shown = false;
    _bar->setMessage(std::nullopt);
}

bool SearchFailure::eventFilter(QObject *watched, QEvent *event)
{
    // Enter on a failed search asks again rather than picking from, or
    // sending, a list the clerk has not seen.
    if (watched == _field && _shown && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            emit retryRequested();
            // Swallowed, so the field does not emit returnPressed as well.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
