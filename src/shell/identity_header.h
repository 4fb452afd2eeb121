#pragma once

#include <QWidget>

class FlowLayout;
class QLabel;
class QVBoxLayout;

/// The head of a profile card: a round avatar holding an initial, the lines
/// naming who it is beside it, and the card's buttons as one group at the
/// right edge. A card too narrow for both puts the buttons under the name,
/// still together, so the name keeps its room and no button is squeezed.
class IdentityHeader final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(IdentityHeader)

public:
    /// `shownButtons`: how many of the buttons are shown at a time (a view
    /// may swap one set for another, as while slots are picked).
    IdentityHeader(int avatarSize, int shownButtons, QWidget *parent);
    ~IdentityHeader() override;

    QLabel *avatar() const { return _avatar; }
    /// The column beside the avatar, for the view's lines.
    QVBoxLayout *lines() const { return _lines; }
    void addButton(QWidget *button);

private:
    FlowLayout *_flow = nullptr;
    QLabel *_avatar = nullptr;
    QVBoxLayout *_lines = nullptr;
};
