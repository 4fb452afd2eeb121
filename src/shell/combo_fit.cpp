#include "combo_fit.h"

#include <QComboBox>
#include <QStyle>
#include <QStyleOptionComboBox>

void fitComboToLongestItem(QComboBox *combo)
{
    // The style sheet's padding and font apply once the box is polished.
    combo->ensurePolished();
    const QFontMetrics metrics(combo->font());
    int longest = 0;
    for (int i = 0; i < combo->count(); ++i)
        longest = std::max(longest, metrics.horizontalAdvance(combo->itemText(i)));
    // What the frame, the padding and the arrow take from a wide box.
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    option.frame = combo->hasFrame();
    constexpr int kProbe = 1000;
    option.rect = QRect(0, 0, kProbe, combo->sizeHint().height());
    const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    const int chrome = kProbe - field.width();
    // A few pixels for the label's own margin inside the field.
    combo->setMinimumWidth(longest + chrome + 8);
}
