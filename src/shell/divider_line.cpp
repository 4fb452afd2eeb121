#include "divider_line.h"

namespace DividerLine
{

QFrame *create(QWidget *parent, QFrame::Shape shape)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(shape);
    line->setFrameShadow(QFrame::Plain);
    // The theme's style sheet draws every frame so marked.
    line->setProperty("divider", true);
    return line;
}

} // namespace DividerLine
