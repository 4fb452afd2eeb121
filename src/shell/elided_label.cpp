/*
 * Keeps the whole text apart from the text QLabel draws, and derives the drawn one again whenever
 * the text, width, font or style changes. All of these paths end in _elide(), which also sets the
 * tooltip.
 */
#include "elided_label.h"

#include "clean_text.h"

#include <QEvent>

ElidedLabel::ElidedLabel(QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

ElidedLabel::~ElidedLabel() = default;

void ElidedLabel::setFullText(const QString &text)
{
    // It shows names the backend sends: drawn without their marks.
    _full = CleanText::line(text);
    _elide();
}

QSize ElidedLabel::minimumSizeHint() const
{
    // Zero width lets a layout squeeze the label below its text.
    return {0, QLabel::minimumSizeHint().height()};
}

QSize ElidedLabel::sizeHint() const
{
    // Measured on the whole text, since QLabel's own hint would follow the cut one.
    return {fontMetrics().horizontalAdvance(_full) + 2, QLabel::sizeHint().height()};
}

void ElidedLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    _elide();
}

void ElidedLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        _elide();
}

void ElidedLabel::_elide()
{
    const QString shown = fontMetrics().elidedText(_full, Qt::ElideRight, qMax(0, contentsRect().width()));
    if (shown != text())
        setText(shown);
    setToolTip(shown == _full ? QString() : _full);
}
