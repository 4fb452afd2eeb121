#pragma once

#include <QWidget>

class QLayout;
class QVBoxLayout;

/// A field under its small caption ("Invoice No" over its line edit), the
/// way the entry forms label what the clerk types. What goes under the
/// caption is a widget or a line of them.
class CaptionedField final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CaptionedField)

public:
    CaptionedField(const QString &caption, QWidget *field, QWidget *parent);
    CaptionedField(const QString &caption, QLayout *line, QWidget *parent);
    ~CaptionedField() override;

    /// The column below the caption, for what follows the field (a message, a list).
    QVBoxLayout *column() const { return _column; }

private:
    explicit CaptionedField(const QString &caption, QWidget *parent);

    QVBoxLayout *_column = nullptr;
};
