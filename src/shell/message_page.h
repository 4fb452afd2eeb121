#pragma once

#include <QWidget>

class QLabel;

/// A pane that says one thing in its middle: an icon over a line and, when
/// given, a quieter line under it ("No patients yet" / "Click \"Add\" to add
/// your first patient"), or only the quiet line for a prompt ("Select a
/// doctor to view details"). Both lines wrap and stay centred.
class MessagePage final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MessagePage)

public:
    /// `glyph` 0: no icon. An empty `text` or `hint` shows no line for it.
    MessagePage(char32_t glyph, int iconSize, const QString &text, const QString &hint, QWidget *parent);
    ~MessagePage() override;

    QLabel *textLabel() const { return _text; }
    QLabel *hintLabel() const { return _hint; }

private:
    QLabel *_text = nullptr;
    QLabel *_hint = nullptr;
};
