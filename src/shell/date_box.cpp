#include "date_box.h"

#include "date_pick_dialog.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionComboBox>

DateBox::DateBox(QWidget *parent)
    : QDateEdit(parent)
{
    // The popup flag draws the arrow (and takes the theme's arrow look); the
    // presses that would open Qt's own calendar are taken below.
    setCalendarPopup(true);
}

void DateBox::_openPicker()
{
    if (isReadOnly())
        return;
    const QString title = accessibleName().isEmpty() ? tr("Date") : accessibleName();
    DatePickDialog::pick(this, date(), minimumDate(), maximumDate(), title)
        .then(this, [this](const std::optional<QDate> &picked) {
            if (!picked)
                return;
            setDate(*picked);
            emit editingFinished();
        });
}

bool DateBox::_onArrow(const QPoint &pos) const
{
    // The arrow is laid out as a combo box's, so it is found as one.
    QStyleOptionComboBox option;
    option.initFrom(this);
    option.editable = true;
    option.subControls = QStyle::SC_All;
    return style()->hitTestComplexControl(QStyle::CC_ComboBox, &option, pos, this) == QStyle::SC_ComboBoxArrow;
}

void DateBox::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && _onArrow(event->position().toPoint())) {
        event->accept();
        _openPicker();
        return;
    }
    QDateEdit::mousePressEvent(event);
}

void DateBox::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const bool altArrow = (event->key() == Qt::Key_Down || event->key() == Qt::Key_Up) && mods == Qt::AltModifier;
    const bool f4 = event->key() == Qt::Key_F4 && mods == Qt::NoModifier;
    if (altArrow || f4) {
        event->accept();
        _openPicker();
        return;
    }
    QDateEdit::keyPressEvent(event);
}
