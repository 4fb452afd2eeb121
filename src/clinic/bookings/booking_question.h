#pragma once

#include "future.h"

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

/// A question of the booking views: a title, a text, an optional amber
/// note, a declining and a confirming button. A click outside it or Esc
/// dismisses it, which is neither answer.
class BookingQuestion final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BookingQuestion)

public:
    enum class Answer { dismissed, declined, confirmed };

    struct Wording {
        QString title;
        QString text;
        QString declineLabel = QStringLiteral("Cancel");
        QString confirmLabel;
        /// Shown in amber under the text when not empty.
        QString note;
        /// A red confirming button, for what cannot be undone.
        bool destructive = false;
        bool warningIcon = false;
    };

    /// Shows the question over `parent` and returns at once.
    static Future<Answer> ask(QWidget *parent, const Wording &wording);
    /// True only for the confirming button.
    static Future<bool> confirm(QWidget *parent, const Wording &wording);

    QString text() const;

private:
    BookingQuestion(QWidget *parent, const Wording &wording);

    QLabel *_text = nullptr;
    Answer _answer = Answer::dismissed;
};
