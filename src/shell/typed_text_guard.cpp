/*
 * Hooks text fields as they are polished and rewrites their content when an edit brings in
 * characters that CleanText rejects. An application-wide event filter watches for Polish events,
 * marks a field with a dynamic property and connects its cleaning handler. The handler replaces
 * the text and puts the cursor back among the kept characters.
 */
#include "typed_text_guard.h"

#include "clean_text.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>

namespace
{

const char *const kGuarded = "typedTextGuarded";

/// The position in the cleaned text of `position` in `text`.
int cleanedPosition(const QString &text, int position, bool keepBreaks)
{
    // Cleaning just the part before the cursor and counting what is left gives the new position:
    // when two of five characters are dropped, the cursor goes from 5 to 3.
    const QString before = text.left(position);
    return int((keepBreaks ? CleanText::lines(before) : CleanText::line(before)).size());
}

void guardLineEdit(QLineEdit *edit)
{
    // textEdited is not emitted for setText, so the replacement below does not call this handler
    // again, and text set by the program is left alone.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &text) {
        // A password is the clerk's own, every character of it.
        if (edit->echoMode() != QLineEdit::Normal || !CleanText::needsCleaning(text))
            return;
        const int cursor = cleanedPosition(text, edit->cursorPosition(), false);
        edit->setText(CleanText::line(text));
        edit->setCursorPosition(cursor);
    });
}

void guardPlainTextEdit(QPlainTextEdit *edit)
{
    // textChanged is also emitted for setPlainText, so the handler runs again inside its own
    // replacement; that inner run ends at the needsCleaning test.
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [edit] {
        if (edit->isReadOnly())
            return;
        const QString text = edit->toPlainText();
        if (!CleanText::needsCleaning(text, true))
            return;
        const int cursor = cleanedPosition(text, edit->textCursor().position(), true);
        // Changed again, clean this time: the listeners after this one read the kept text.
        edit->setPlainText(CleanText::lines(text));
        QTextCursor at = edit->textCursor();
        at.setPosition(cursor);
        edit->setTextCursor(at);
    });
}

class TypedTextGuard final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The property keeps a field that is polished again from getting a second handler.
        if (event->type() == QEvent::Polish && !watched->property(kGuarded).toBool()) {
            if (auto *line = qobject_cast<QLineEdit *>(watched)) {
                line->setProperty(kGuarded, true);
                guardLineEdit(line);
            } else if (auto *plain = qobject_cast<QPlainTextEdit *>(watched)) {
                plain->setProperty(kGuarded, true);
                guardPlainTextEdit(plain);
            }
        }
        // False lets the event go on to the widget, which still needs it for its own polishing.
        return false;
    }
};

} // namespace

void installTypedTextGuard()
{
    static TypedTextGuard *guard = nullptr;
    // A call before the application object exists does nothing and leaves the pointer null, so a
    // later call can still install the guard.
    if (guard || !qApp)
        return;
    guard = new TypedTextGuard(qApp);
    qApp->installEventFilter(guard);
}
