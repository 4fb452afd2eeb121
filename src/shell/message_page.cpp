#include "message_page.h"

#include "app_theme.h"
#include "icon_label.h"

#include <QLabel>
#include <QVBoxLayout>

namespace
{

QLabel *line(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setText(text);
    label->setVisible(!text.isEmpty());
    return label;
}

} // namespace

MessagePage::MessagePage(char32_t glyph, int iconSize, const QString &text, const QString &hint, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->addStretch();
    if (glyph)
        layout->addWidget(iconLabel(glyph, AppTheme::current().faintText, iconSize, this), 0, Qt::AlignHCenter);
    // A wrapping line takes the page's width and centres itself: held to its
    // own hint it would be given one line's height and its second line cut.
    _text = line(text, this);
    QFont f = _text->font();
    f.setPixelSize(15);
    f.setBold(true);
    _text->setFont(f);
    layout->addWidget(_text);
    _hint = line(hint, this);
    _hint->setProperty("tone", QStringLiteral("muted"));
    layout->addWidget(_hint);
    layout->addStretch();
}

MessagePage::~MessagePage() = default;
