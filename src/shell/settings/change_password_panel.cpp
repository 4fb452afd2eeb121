/*
 * Builds the password form and carries one change from the fields to the session service and back.
 * Pressing the button, or Enter in the last field, runs `_submit`, which checks all three fields
 * through `_validate` and hands the service call to the `WriteSender`. The sender's
 * `sendingChanged` signal drives the button's waiting look through `_setSubmitting`, and its done
 * callback empties the form. Whether a change is under way is known only to the sender, so the
 * guard in `_submit` and `isSubmitting` both ask it.
 */
#include "change_password_panel.h"

#include "app_context.h"
#include "app_theme.h"
#include "auth_service.h"
#include "busy_spinner.h"
#include "material_icons.h"
#include "password_validation.h"
#include "plain_label.h"
#include "settings_page.h"
#include "toast.h"
#include "write_sender.h"

#include <QAction>
#include <QCryptographicHash>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace Glyph = MaterialIcons::Glyph;

namespace
{

// An empty message means the field is valid: it hides the label and takes the error look off the
// edit, so the same call both sets and clears a mark.
void markField(QLabel *label, QLineEdit *edit, const QString &message)
{
    label->setText(message);
    label->setVisible(!message.isEmpty());
    edit->setProperty("error", !message.isEmpty());
    // Qt does not re-evaluate style sheet rules when a dynamic property changes. Without this
    // unpolish and polish pair the edit would keep its former look.
    edit->style()->unpolish(edit);
    edit->style()->polish(edit);
}

} // namespace

ChangePasswordPanel::ChangePasswordPanel(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("changePasswordPanel"));
    QVBoxLayout *column = SettingsPage::frame(
        this, Glyph::lock, QStringLiteral("Change Password"), QStringLiteral("Update your login password"), 560);

    auto *card = new QFrame(this);
    card->setProperty("card", true);
    auto *form = new QVBoxLayout(card);
    form->setContentsMargins(20, 20, 20, 20);
    form->setSpacing(6);
    _current = _addField(card, form, QStringLiteral("currentPassword"), QStringLiteral("Current Password *"),
        Glyph::lockOutline, QString());
    _new = _addField(card, form, QStringLiteral("newPassword"), QStringLiteral("New Password *"), Glyph::restartAlt,
        QStringLiteral("Minimum 4 characters"));
    _confirm = _addField(card, form, QStringLiteral("confirmPassword"), QStringLiteral("Confirm New Password *"),
        MaterialIcons::Glyph::verifiedUser, QString());
    form->addSpacing(10);

    _button = new QPushButton(QStringLiteral("Update Password"), card);
    _button->setObjectName(QStringLiteral("updatePasswordButton"));
    _button->setIcon(MaterialIcons::icon(Glyph::done, Qt::white, 20));
    _button->setFixedHeight(50);
    // Inside a dialog an auto-default button can be clicked by Enter in any field, which would
    // submit from the first two instead of moving on.
    _button->setAutoDefault(false);
    // The spinner lies inside the button at its left edge, held there by the stretch after it, so
    // showing it does not move the form.
    auto *inside = new QHBoxLayout(_button);
    inside->setContentsMargins(16, 0, 0, 0);
    _spinner = new BusySpinner(_button);
    _spinner->setDiameter(16, 2);
    _spinner->setColor(Qt::white);
    _spinner->hide();
    inside->addWidget(_spinner, 0, Qt::AlignVCenter);
    inside->addStretch(1);
    form->addWidget(_button);
    column->addWidget(card);
    column->addStretch(1);

    _sender = new WriteSender(this,
        { QStringLiteral("the password"), QStringLiteral("changed"), QStringLiteral("which password logs in"),
            QStringLiteral("changing it"), QStringLiteral("Failed to change password") });
    _sender->holdWhileSending({ _button });
    // The signal reports changes only, so the idle look (text, icon, hidden spinner) is set by
    // hand above.
    connect(_sender, &WriteSender::sendingChanged, this, &ChangePasswordPanel::_setSubmitting);
    connect(_button, &QPushButton::clicked, this, &ChangePasswordPanel::_submit);
    connect(_current.edit, &QLineEdit::returnPressed, _new.edit, [this] { _new.edit->setFocus(); });
    connect(_new.edit, &QLineEdit::returnPressed, _confirm.edit, [this] { _confirm.edit->setFocus(); });
    connect(_confirm.edit, &QLineEdit::returnPressed, this, &ChangePasswordPanel::_submit);
    // Each call places its second widget right after its first, so the pairs have to be chained in
    // this order to give current, new, confirm, button.
    setTabOrder(_current.edit, _new.edit);
    setTabOrder(_new.edit, _confirm.edit);
    setTabOrder(_confirm.edit, _button);
}

ChangePasswordPanel::~ChangePasswordPanel() = default;

void ChangePasswordPanel::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Show events come again whenever the page is reopened. Only the first one sets the focus, so
    // a later return does not pull the cursor back to the first field.
    if (_focused)
        return;
    _focused = true;
    _current.edit->setFocus();
}

// Adds title, edit and error label to the column in that order and returns the two that are needed
// later. The object names of the title, the eye and the error label are derived from `objectName`,
// for example `newPasswordError`. The widgets belong to `card`, so the returned struct holds plain
// pointers and owns nothing.
ChangePasswordPanel::Field ChangePasswordPanel::_addField(QWidget *card, QVBoxLayout *column, const QString &objectName,
    const QString &label, char32_t glyph, const QString &hint)
{
    QLabel *title = PlainLabel::create(objectName + QStringLiteral("Label"), card, 0, QFont::DemiBold);
    title->setText(label);
    column->addWidget(title);
    Field field;
    field.edit = new QLineEdit(card);
    field.edit->setObjectName(objectName);
    field.edit->setEchoMode(QLineEdit::Password);
    field.edit->setAccessibleName(label);
    field.edit->setPlaceholderText(hint);
    field.edit->setMinimumHeight(40);
    field.edit->addAction(MaterialIcons::icon(glyph, AppTheme::current().mutedText, 20), QLineEdit::LeadingPosition);
    QAction *eye = field.edit->addAction(
        MaterialIcons::icon(Glyph::visibilityOff, AppTheme::current().mutedText, 20), QLineEdit::TrailingPosition);
    eye->setObjectName(objectName + QStringLiteral("Eye"));
    eye->setToolTip(QStringLiteral("Show password"));
    // `field` is gone once this method returns, so the lambda below captures copies of the
    // pointers.
    QLineEdit *edit = field.edit;
    connect(eye, &QAction::triggered, edit, [edit, eye] {
        // The echo mode itself is the state, with no separate flag: a field now showing dots is
        // about to be shown, and the icon and tool tip follow from the same value.
        const bool show = edit->echoMode() == QLineEdit::Password;
        edit->setEchoMode(show ? QLineEdit::Normal : QLineEdit::Password);
        eye->setIcon(
            MaterialIcons::icon(show ? Glyph::visibility : Glyph::visibilityOff, AppTheme::current().mutedText, 20));
        eye->setToolTip(show ? QStringLiteral("Hide password") : QStringLiteral("Show password"));
    });
    column->addWidget(field.edit);
    field.error = PlainLabel::create(objectName + QStringLiteral("Error"), card, 0, 0, "error");
    // A hidden label takes no room in the layout, so the form grows only when there is an error to
    // show.
    field.error->hide();
    column->addWidget(field.error);
    column->addSpacing(8);
    return field;
}

bool ChangePasswordPanel::_validate()
{
    // All three messages are worked out and marked before the result is formed, so one submit
    // shows every wrong field at once instead of stopping at the first.
    const QString current = PasswordValidation::current(_current.edit->text());
    const QString fresh = PasswordValidation::newPassword(_new.edit->text());
    const QString confirm = PasswordValidation::confirmation(_confirm.edit->text(), _new.edit->text());
    markField(_current.error, _current.edit, current);
    markField(_new.error, _new.edit, fresh);
    markField(_confirm.error, _confirm.edit, confirm);
    return current.isEmpty() && fresh.isEmpty() && confirm.isEmpty();
}

void ChangePasswordPanel::_submit()
{
    // Enter in the last field while a change is on its way would send it twice.
    if (_sender->isSending() || !_validate())
        return;
    // Copies are taken here and captured by value, so typing in the fields after this point cannot
    // alter what is sent.
    const QString current = _current.edit->text();
    const QString fresh = _new.edit->text();
    // The passwords themselves are not kept past the fields.
    const QByteArray request
        = QCryptographicHash::hash((current + QChar(0x1F) + fresh).toUtf8(), QCryptographicHash::Sha256);
    _sender->send(request,
        [current, fresh] {
            return AuthService::instance().changePassword(current, fresh).map([](const Done &) {
                // A login screen filled in beforehand would offer the old
                // password, which no longer works; the number still does.
                AppContext *context = AppContext::installed();
                // Without an installed context, or with no prefill in it, there is nothing to
                // rewrite.
                if (const auto prefill = context ? context->loginPrefill() : std::nullopt)
                    context->setLoginPrefill({ prefill->mobile, QString() });
                return WriteSender::doneAnswer();
            });
        },
        { .doneText = [](const QJsonObject &) { return QStringLiteral("Password changed successfully"); },
            .done =
                [this](const QJsonObject &) {
                    // Clearing does not mark the empty fields as errors, because validation runs
                    // on submit only and not on text changes.
                    _current.edit->clear();
                    _new.edit->clear();
                    _confirm.edit->clear();
                    _current.edit->setFocus();
                } });
}

bool ChangePasswordPanel::isSubmitting() const
{
    return _sender->isSending();
}

void ChangePasswordPanel::_setSubmitting(bool submitting)
{
    _button->setText(submitting ? QStringLiteral("Updating…") : QStringLiteral("Update Password"));
    // The check mark goes when the spinner comes, so the two are not shown together.
    _button->setIcon(submitting ? QIcon() : MaterialIcons::icon(Glyph::done, Qt::white, 20));
    _spinner->setVisible(submitting);
}
