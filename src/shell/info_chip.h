#pragma once

#include <QFrame>

class QLabel;

/// A quiet rounded box with an icon and a one-line fact (a doctor's fee, a
/// patient's blood group), as the profile cards show them in a row. Its
/// text is its accessible name; the text's label is named after the chip
/// with "Text" appended ("feeChip" -> "feeChipText").
class InfoChip final : public QFrame
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InfoChip)

public:
    InfoChip(char32_t glyph, const QString &name, QWidget *parent);
    ~InfoChip() override;

    void setText(const QString &text);
    QString text() const;

private:
    QLabel *_text = nullptr;
};
