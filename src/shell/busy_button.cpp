/*
 * Swaps a push button's text for a centred spinner and back. The label and the busy name are
 * stored apart from what the button shows, so either can be changed in any state. The spinner is a
 * child placed by hand rather than by a layout, so it is centred again on each resize and each
 * change of state.
 */
#include "busy_button.h"

#include "busy_spinner.h"

BusyButton::BusyButton(const QString &label, QWidget *parent)
    : QPushButton(label, parent)
    , _label(label)
    , _busyName(tr("Saving"))
{
    _spinner = new BusySpinner(this);
    _spinner->setObjectName(QStringLiteral("busySpinner"));
    _spinner->setAccessibleName(_busyName);
    _spinner->setColor(Qt::white);
    _spinner->setDiameter(16, 2);
    _spinner->hide();
    // Measured while the label is still the text, so the button does not collapse when the text is
    // cleared.
    setMinimumWidth(sizeHint().width());
}

BusyButton::~BusyButton() = default;

void BusyButton::setBusy(bool busy)
{
    _busy = busy;
    setText(busy ? QString() : _label);
    setAccessibleName(busy ? _busyName : _label);
    _place();
    _spinner->setVisible(busy);
}

void BusyButton::setLabel(const QString &label)
{
    _label = label;
    if (!_busy) {
        setText(label);
        setAccessibleName(label);
    }
}

void BusyButton::setBusyName(const QString &name)
{
    _busyName = name;
    _spinner->setAccessibleName(name);
    if (_busy)
        setAccessibleName(name);
}

void BusyButton::resizeEvent(QResizeEvent *event)
{
    QPushButton::resizeEvent(event);
    _place();
}

void BusyButton::_place()
{
    const QSize s = _spinner->sizeHint();
    // In a button of 100 by 36 a spinner of 16 lands at (42, 10).
    _spinner->setGeometry(QRect(QPoint((width() - s.width()) / 2, (height() - s.height()) / 2), s));
}
