#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;

/// A form's field: its caption above the input, the input, and a line under
/// it for a hint or, once a check failed, the field's problem. A required
/// field's caption carries the mark; the input is named by the caption alone,
/// so a screen reader says "Doctor Name", not "Doctor Name star".
///
///   FormField(tr("Doctor Name"), edit, parent, FormField::Need::Required)
///   -> caption "Doctor Name *", edit->accessibleName() "Doctor Name"
///
/// A glyph shows before the input: inside a line edit, beside anything else
/// (at the top of a text box that holds several lines).
class FormField final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FormField)

public:
    enum class Need { Optional, Required };

    /// `input` moves into the field; `glyph` 0 shows no icon.
    FormField(const QString &caption, QWidget *input, QWidget *parent, Need need = Need::Optional, char32_t glyph = 0);
    ~FormField() override;

    QWidget *input() const { return _input; }
    QLabel *captionLabel() const { return _caption; }
    /// The line under the input; forms name it for their tests ("nameError").
    QLabel *messageLine() const { return _message; }

    /// A quiet line under the input while the field has no problem; empty for none.
    void setHint(const QString &hint);
    /// Shows `problem` under the input and marks the input; none clears both
    /// and brings the hint back.
    void setProblem(const std::optional<QString> &problem);
    bool hasProblem() const { return _problem.has_value(); }

    /// Focuses the first of `fields` that shows a problem; false when none does.
    static bool focusFirstProblem(const QList<FormField *> &fields);

private:
    void _showMessage();

    QWidget *_input = nullptr;
    QLabel *_caption = nullptr;
    QLabel *_message = nullptr;
    QString _hint;
    std::optional<QString> _problem;
};
