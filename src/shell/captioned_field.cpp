/*
 * Stacks a caption over a field in one column. Both public constructors first run the private one,
 * which builds the column and the caption, so the field always lands below it.
 */
#include "captioned_field.h"

#include <QLabel>
#include <QVBoxLayout>

CaptionedField::CaptionedField(const QString &caption, QWidget *parent)
    : QWidget(parent)
{
    _column = new QVBoxLayout(this);
    _column->setContentsMargins(0, 0, 0, 0);
    _column->setSpacing(2);
    auto *label = new QLabel(caption, this);
    label->setProperty("tone", "caption");
    _column->addWidget(label);
}

CaptionedField::CaptionedField(const QString &caption, QWidget *field, QWidget *parent)
    : CaptionedField(caption, parent)
{
    // Adding the field to the column also makes this widget its parent.
    _column->addWidget(field);
}

CaptionedField::CaptionedField(const QString &caption, QLayout *line, QWidget *parent)
    : CaptionedField(caption, parent)
{
    _column->addLayout(line);
}

CaptionedField::~CaptionedField() = default;
