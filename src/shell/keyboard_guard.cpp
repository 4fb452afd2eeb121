#include "keyboard_guard.h"

#include "application_filter.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextEdit>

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

/// A button Enter presses: a check box or a radio button is a field, whose
/// Enter is the dialog's.
QAbstractButton *pressableButton(QObject *o)
{
    auto *b = qobject_cast<QAbstractButton *>(o);
    if (!b || qobject_cast<QCheckBox *>(b) || qobject_cast<QRadioButton *>(b) || !b->isEnabled() || !b->hasFocus())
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
            // the list's parent.
            if (_enterOnView == key && _view && watched != _view.data()) {
                _enterOnView = nullptr;
                key->accept();
                return true;
            }
            _enterOnView = nullptr;
            if (auto *view = qobject_cast<QAbstractItemView *>(watched);
                view && view->hasFocus() && view->currentIndex().isValid()) {
                _enterOnView = key;
                _view = view;
                break;
            }
            if (QAbstractButton *button = pressableButton(watched)) {
                if (!key->isAutoRepeat()) {
                    _down = button;
                    sendSpace(button, QEvent::KeyPress);
                }
                key->accept();
                return true;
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
