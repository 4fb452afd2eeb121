#include "form_scroll_area.h"

#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

FormScrollArea::FormScrollArea(int formWidth, QWidget *parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The form scrolls to the field Tab reaches; the area itself is no stop.
    setFocusPolicy(Qt::NoFocus);
    _form = new QWidget(this);
    _form->setFixedWidth(formWidth);
    _layout = new QVBoxLayout(_form);
    _layout->setContentsMargins(0, 8, 0, 8);
    setWidget(_form);
    // Room for the scroll bar, so a short window never cuts the fields.
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    setMinimumWidth(formWidth + std::max(scrollBar, verticalScrollBar()->sizeHint().width()) + 4);
}

FormScrollArea::~FormScrollArea() = default;

void FormScrollArea::fitToForm(int most, int slack)
{
    setMinimumHeight(std::min(_form->sizeHint().height() + slack, most));
    if (QWidget *dialog = window(); dialog->isVisible())
        dialog->adjustSize();
}
