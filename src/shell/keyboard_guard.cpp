#include "keyboard_guard.h"

#include "application_filter.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QToolButton>

namespace
{

QPointer<KeyboardGuard> &installedKeyboardGuard()
{
    static QPointer<KeyboardGuard> guard;
    return guard;
}

bool isEnter(const QKeyEvent *key)
{
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && mods == Qt::NoModifier;
}

/// A button Enter presses: a check box, a radio button or one choice of an
/// exclusive group (AM or PM, a segment) is a field, whose Enter is the
/// dialog's.
QAbstractButton *pressableButton(QObject *o)
{
    auto *b = qobject_cast<QAbstractButton *>(o);
    if (!b || qobject_cast<QCheckBox *>(b) || qobject_cast<QRadioButton *>(b) || !b->isEnabled() || !b->hasFocus())
        return nullptr;
    if (b->isCheckable() && (b->autoExclusive() || (b->group() && b->group()->exclusive())))
        return nullptr;
    return b;
}

bool takesText(const QObject *o)
{
    return qobject_cast<const QLineEdit *>(o) || qobject_cast<const QAbstractSpinBox *>(o)
        || qobject_cast<const QTextEdit *>(o) || qobject_cast<const QPlainTextEdit *>(o);
}

/// The key a button takes as its press, sent on to it in place of Enter.
void sendSpace(QAbstractButton *button, QEvent::Type type)
{
    QKeyEvent space(type, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QCoreApplication::sendEvent(button, &space);
}

} // namespace

void KeyboardGuard::press(QAbstractButton *button, const QKeyEvent *key)
{
    if (key->isAutoRepeat())
        return;
    _down = button;
    sendSpace(button, QEvent::KeyPress);
}

KeyboardGuard::KeyboardGuard(QObject *parent)
    : QObject(parent)
{
}

void KeyboardGuard::install()
{
    installOnApplication(installedKeyboardGuard(), [](QApplication *app) { return new KeyboardGuard(app); });
}

bool KeyboardGuard::isInstalled()
{
    return !installedKeyboardGuard().isNull();
}

bool KeyboardGuard::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Polish:
        if (auto *view = qobject_cast<QAbstractItemView *>(watched))
            view->setTabKeyNavigation(false);
        break;
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        if (isEnter(key)) {
            // A list answers Enter (it picks the row) and then lets the key
            // on to its dialog, whose default button would act as well: a
            // form sent before its last field was typed. The key stops at
            // the list's parent. A button of ours that answers Enter itself
            // (a card) keeps it; one that lets it on is pressed.
            auto *up = qobject_cast<QWidget *>(watched);
            const QPointer<QWidget> from = _keyFrom;
            const bool passedUp = _passedUp == key && from && up && up != from.data() && up->isAncestorOf(from);
            _passedUp = nullptr;
            _keyFrom.clear();
            if (passedUp) {
                if (auto *button = qobject_cast<QAbstractButton *>(from.data()))
                    press(button, key);
                key->accept();
                return true;
            }
            if (auto *view = qobject_cast<QAbstractItemView *>(watched);
                view && view->hasFocus() && view->currentIndex().isValid()) {
                _passedUp = key;
                _keyFrom = view;
                break;
            }
            if (QAbstractButton *button = pressableButton(watched)) {
                // Qt's own buttons: pressed here, so a default button or not, Enter does what Space does.
                if (qobject_cast<QPushButton *>(button) || qobject_cast<QToolButton *>(button)) {
                    press(button, key);
                    key->accept();
                    return true;
                }
                _passedUp = key;
                _keyFrom = button;
                break;
            }
        } else if (key->modifiers().testFlag(Qt::AltModifier) && !key->modifiers().testFlag(Qt::ControlModifier)
            && !key->text().isEmpty() && takesText(watched)) {
            key->accept();
            return true;
        }
        break;
    }
    case QEvent::KeyRelease: {
        auto *key = static_cast<QKeyEvent *>(event);
        _passedUp = nullptr;
        if (isEnter(key) && _down && watched == _down.data()) {
            QPointer<QAbstractButton> button = _down;
            _down.clear();
            if (!key->isAutoRepeat())
                sendSpace(button, QEvent::KeyRelease);
            key->accept();
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
