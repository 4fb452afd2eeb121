/*
 * Lays an icon and a plain-text label in a row inside a rounded frame; the text stays empty until
 * setText is called.
 */
#include "info_chip.h"

#include "app_theme.h"
#include "icon_label.h"

#include <QHBoxLayout>
#include <QLabel>

InfoChip::InfoChip(char32_t glyph, const QString &name, QWidget *parent)
    : QFrame(parent)
{
    setObjectName(name);
    // The selector holds the chip's own name because QLabel is a QFrame too: a bare QFrame rule
    // would also paint the box behind the icon and the text.
    AppTheme::setSheet(
        this, QStringLiteral("QFrame#%1 { background-color: @mutedText:0.1; border-radius: 8px; }").arg(name));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 10, 4);
    row->setSpacing(5);
    row->addWidget(iconLabel(glyph, AppTheme::current().mutedText, 15, this));
    _text = new QLabel(this);
    _text->setObjectName(name + QStringLiteral("Text"));
    _text->setTextFormat(Qt::PlainText);
    QFont f = _text->font();
    f.setPixelSize(12);
    _text->setFont(f);
    row->addWidget(_text);
}

InfoChip::~InfoChip() = default;

void InfoChip::setText(const QString &text)
{
    _text->setText(text);
    // Set along with the label, so that a screen reader reads the fact now shown.
    setAccessibleName(text);
}

QString InfoChip::text() const
{
    return _text->text();
}
