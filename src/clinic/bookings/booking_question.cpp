/*
 * Builds a question with two buttons and delivers its outcome as a Future. ask() creates the
 * dialog, ties its finished signal to the Future and only then opens it; a button stores its
 * answer before it closes the dialog. A dialog closed without either button keeps the initial
 * answer, dismissed. confirm() folds the three answers into a bool.
 */
#include "booking_question.h"
#include "app_theme.h"

#include "material_icons.h"
#include "outside_click_closer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

BookingQuestion::BookingQuestion(QWidget *parent, const Wording &wording)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("bookingQuestion"));
    // The dialog frees itself once closed, so callers need not delete it; the answer has to be
    // read before that, when finished is emitted.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(wording.title);
    setMinimumWidth(380);

    auto *layout = new QVBoxLayout(this);
    auto *titleRow = new QHBoxLayout();
    if (wording.warningIcon) {
        auto *icon = new QLabel(this);
        icon->setPixmap(MaterialIcons::pixmap(MaterialIcons::Glyph::error, AppTheme::current().error, 22));
        titleRow->addWidget(icon);
    }
    auto *title = new QLabel(wording.title, this);
    title->setObjectName(QStringLiteral("questionTitle"));
    // Plain text, so that markup characters in a wording appear literally.
    title->setTextFormat(Qt::PlainText);
    title->setProperty("heading", "card");
    titleRow->addWidget(title, 1);
    layout->addLayout(titleRow);

    _text = new QLabel(wording.text, this);
    _text->setObjectName(QStringLiteral("questionText"));
    _text->setTextFormat(Qt::PlainText);
    _text->setWordWrap(true);
    layout->addWidget(_text);
    if (!wording.note.isEmpty()) {
        auto *note = new QLabel(wording.note, this);
        note->setObjectName(QStringLiteral("questionNote"));
        note->setTextFormat(Qt::PlainText);
        note->setWordWrap(true);
        AppTheme::setSheet(
            note, QStringLiteral("color: @warningText; background: @warningTint; border-radius: 6px; padding: 6px;"));
        layout->addWidget(note);
    }

    auto *buttons = new QHBoxLayout();
    buttons->addStretch(1);
    auto *decline = new QPushButton(wording.declineLabel, this);
    decline->setObjectName(QStringLiteral("declineButton"));
    // An auto-default button takes over as the default when it gets focus; with that off, the
    // confirming button stays the default.
    decline->setAutoDefault(false);
    // One filled action per question: the decline is plain, as a dialog's Cancel.
    decline->setProperty("variant", QStringLiteral("text"));
    auto *confirm = new QPushButton(wording.confirmLabel, this);
    confirm->setObjectName(QStringLiteral("confirmButton"));
    confirm->setDefault(true);
    if (wording.destructive)
        confirm->setProperty("variant", QStringLiteral("danger"));
    buttons->addWidget(decline);
    buttons->addWidget(confirm);
    layout->addLayout(buttons);

    connect(decline, &QPushButton::clicked, this, [this] {
        // Set before reject(), which emits finished and so has _answer read at once.
        _answer = Answer::declined;
        reject();
    });
    connect(confirm, &QPushButton::clicked, this, [this] {
        _answer = Answer::confirmed;
        accept();
    });
    confirm->setFocus();
}

QString BookingQuestion::text() const
{
    return _text->text();
}

Future<BookingQuestion::Answer> BookingQuestion::ask(QWidget *parent, const Wording &wording)
{
    Future<Answer> answer;
    auto *dialog = new BookingQuestion(parent, wording);
    // The result code cannot tell declined from dismissed, since the declining button and Esc both
    // end in reject(), so _answer is read instead. The lambda's copy of the Future has to share
    // its result with the returned one.
    connect(dialog, &QDialog::finished, dialog, [dialog, answer]() mutable { answer.resolve(dialog->_answer); });
    openClosingOnClickOutside(dialog);
    return answer;
}

Future<bool> BookingQuestion::confirm(QWidget *parent, const Wording &wording)
{
    // Declining and dismissing both give false; a caller that must tell them apart uses ask().
    return ask(parent, wording).map([](const Answer &a) { return a == Answer::confirmed; });
}
