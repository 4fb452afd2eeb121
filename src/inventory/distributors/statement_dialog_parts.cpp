/*
 * Builds the shared frame of the read-only distributor views and switches its body between
 * spinner, error and content. `build` comes first, as the other functions that take a Frame use
 * the body and content layout it creates. `startRead` in the header then calls `showRead` as the
 * read changes, and the caller's `fill` puts the answer into the content.
 */
#include "statement_dialog_parts.h"

#include "app_theme.h"
#include "clean_text.h"

#include "statement_list.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace StatementDialogParts
{

Frame build(QDialog *dialog, const QString &objectName, const QString &title)
{
    Frame f;
    dialog->setObjectName(objectName);
    // The title carries the distributor's name as the backend keeps it.
    const QString shownTitle = CleanText::shown(title);
    dialog->setWindowTitle(shownTitle);
    auto *outer = new QVBoxLayout(dialog);
    auto *heading = new QLabel(dialog);
    heading->setObjectName(QStringLiteral("dialogTitle"));
    heading->setTextFormat(Qt::PlainText);
    heading->setText(shownTitle);
    heading->setProperty("heading", "card");
    // A distributor's full trading name wraps rather than being cut.
    heading->setWordWrap(true);
    outer->addWidget(heading);

    f.body = new LoadStateView(dialog);
    f.body->setFixedWidth(560);
    f.body->setMinimumHeight(420);
    f.body->setErrorObjectName(QStringLiteral("loadError"));
    // This is the body's own label, handed out for reading the failure text, not a second one.
    f.errorText = f.body->errorLabel();
    auto *contentPage = new QWidget(f.body);
    f.content = new QVBoxLayout(contentPage);
    f.content->setContentsMargins(0, 0, 0, 0);
    f.body->setContent(contentPage);
    outer->addWidget(f.body, 1);

    auto *buttons = new QHBoxLayout();
    buttons->addStretch(1);
    auto *close = new QPushButton(QStringLiteral("Close"), dialog);
    close->setObjectName(QStringLiteral("closeButton"));
    // As the default button, Close also answers Enter; it rejects the dialog, as there is nothing
    // here to accept.
    close->setDefault(true);
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::reject);
    buttons->addWidget(close);
    outer->addLayout(buttons);
    return f;
}

// The style names the box by its object name because a plain `QFrame` rule would also tint the
// labels inside it, QLabel being a QFrame.
QWidget *tintedBox(QWidget *parent)
{
    auto *box = new QFrame(parent);
    box->setObjectName(QStringLiteral("tintedBox"));
    AppTheme::setSheet(box, QStringLiteral("QFrame#tintedBox { background: @primary:0.08; border-radius: 8px; }"));
    return box;
}

// Loading is tested before the error, so a retry shows the spinner even if an earlier failure's
// text is still set.
void showRead(const Frame &frame, bool loading, const QString &error, const std::function<void()> &fill)
{
    if (loading) {
        frame.body->showLoading();
        return;
    }
    if (!error.isEmpty()) {
        frame.body->showError(error);
        return;
    }
    // The content is filled before it is shown, so the page does not appear empty first.
    fill();
    frame.body->showContent();
}

// The list is created under the dialog, but adding it to the content layout moves it under the
// body's content page. Its stretch of 1 gives it the height that the summary above leaves.
StatementList *addList(QDialog *dialog, const Frame &frame, const QString &objectName, const QString &accessibleName)
{
    auto *list = new StatementList(dialog);
    list->setObjectName(objectName);
    list->setAccessibleName(accessibleName);
    frame.content->addWidget(list, 1);
    return list;
}

} // namespace StatementDialogParts
