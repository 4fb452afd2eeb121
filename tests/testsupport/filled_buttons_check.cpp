/*
 * Collects a dialog's filled push buttons in reading order and reports each dialog that has more
 * than one. `findDoubles` picks the dialogs and hands each to `filledButtons`, which judges every
 * button by its flat state and dynamic properties.
 */
#include "filled_buttons_check.h"

#include <QDialog>
#include <QPushButton>

#include <algorithm>

namespace FilledButtonsCheck {

namespace {

bool isFilled(const QPushButton *button)
{
    if (button->isFlat())
        return false;
    static const QStringList plain { QStringLiteral("text"), QStringLiteral("outlined"), QStringLiteral("dangerText"),
        QStringLiteral("dangerOutlined") };
    // A button without a `variant` matches none of these and goes on to the next test.
    if (plain.contains(button->property("variant").toString()))
        return false;
    for (const char *hook : { "chip", "field", "filter" })
        if (button->property(hook).toBool())
            return false;
    return true;
}

QString nameOf(const QWidget *w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

} // namespace

QStringList filledButtons(QWidget *dialog)
{
    QList<QPushButton *> buttons;
    for (QPushButton *b : dialog->findChildren<QPushButton *>())
        // A button of a dialog opened from this one belongs to that dialog.
        if (b->isVisibleTo(dialog) && b->window() == dialog && isFilled(b))
            buttons.append(b);
    std::sort(buttons.begin(), buttons.end(), [dialog](const QPushButton *a, const QPushButton *b) {
        const QPoint pa = a->mapTo(dialog, QPoint());
        const QPoint pb = b->mapTo(dialog, QPoint());
        // Top to bottom, then left to right: (300, 10) comes before (20, 40).
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    QStringList texts;
    for (const QPushButton *b : std::as_const(buttons))
        texts.append(b->text().isEmpty() ? nameOf(b) : b->text());
    return texts;
}

QStringList findDoubles(QWidget *root)
{
    QList<QWidget *> dialogs;
    // `findChildren` leaves out the root itself. The root is checked even while hidden, the
    // dialogs below it only when visible.
    if (qobject_cast<QDialog *>(root))
        dialogs.append(root);
    for (QDialog *d : root->findChildren<QDialog *>())
        if (d->isVisible())
            dialogs.append(d);
    QStringList faults;
    for (QWidget *d : std::as_const(dialogs)) {
        const QStringList filled = filledButtons(d);
        if (filled.size() > 1)
            faults.append(QStringLiteral("%1: %2 filled buttons (%3)")
                              .arg(nameOf(d))
                              .arg(filled.size())
                              .arg(filled.join(QStringLiteral(", "))));
    }
    return faults;
}

} // namespace FilledButtonsCheck
