#pragma once

#include <QScrollArea>

class QVBoxLayout;

/// A dialog's form of a fixed width that scrolls only when the window is too
/// short for all of it; the dialog asks for the form's whole height up to a
/// limit, so on a usual screen it opens with every field in sight.
class FormScrollArea final : public QScrollArea
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FormScrollArea)

public:
    FormScrollArea(int formWidth, QWidget *parent);
    ~FormScrollArea() override;

    /// The form's own widget, parent of its fields.
    QWidget *form() const { return _form; }
    QVBoxLayout *formLayout() const { return _layout; }

    /// Asks for the form's height plus `slack`, at most `most`; an open
    /// dialog grows or shrinks to it (messages under the fields came or went).
    void fitToForm(int most, int slack = 0);

private:
    QWidget *_form = nullptr;
    QVBoxLayout *_layout = nullptr;
};
