/*
 * Builds a captioned input with one line of text under it and keeps that line in step with the
 * field's state. The constructor lays out caption, input and message; `setHint` and `setProblem`
 * store their text and both end in `_showMessage`, where a problem takes precedence over the hint.
 * The hint stays stored meanwhile, so it returns when the problem is cleared.
 */
#include "form_field.h"

#include "app_theme.h"
#include "material_icons.h"

#include <QAbstractScrollArea>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QVBoxLayout>

FormField::FormField(const QString &caption, QWidget *input, QWidget *parent, Need need, char32_t glyph)
    : QWidget(parent)
    , _input(input)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);

    _caption = new QLabel(this);
    _caption->setTextFormat(Qt::PlainText);
    _caption->setText(need == Need::Required ? caption + QStringLiteral(" *") : caption);
    _caption->setBuddy(input);
    input->setAccessibleName(caption);
    layout->addWidget(_caption);

    const QColor iconColor = palette().color(QPalette::PlaceholderText);
    auto *edit = qobject_cast<QLineEdit *>(input);
    if (glyph && edit) {
        edit->addAction(MaterialIcons::icon(glyph, iconColor, 18), QLineEdit::LeadingPosition);
    } else if (glyph) {
        auto *icon = new QLabel(this);
        icon->setPixmap(MaterialIcons::pixmap(glyph, iconColor, 18));
        auto *row = new QHBoxLayout();
        // Beside a text box of several lines the icon stands at its first line.
        const bool tall = qobject_cast<QAbstractScrollArea *>(input) != nullptr;
        row->addWidget(icon, 0, tall ? Qt::AlignTop : Qt::AlignVCenter);
        row->addWidget(input, 1);
        layout->addLayout(row);
    }
    // The input is added exactly once: with an icon beside it, it already sits in the row above,
    // and adding it here would take it out again.
    if (!glyph || edit)
        layout->addWidget(input);

    _message = new QLabel(this);
    _message->setTextFormat(Qt::PlainText);
    _message->setWordWrap(true);
    QFont small = _message->font();
    small.setPixelSize(12);
    _message->setFont(small);
    _message->hide();
    layout->addWidget(_message);
}

FormField::~FormField() = default;

void FormField::setHint(const QString &hint)
{
    _hint = hint;
    _showMessage();
}

void FormField::setProblem(const std::optional<QString> &problem)
{
    _problem = problem;
    // A style sheet rule that selects on a property is not matched again when the property
    // changes. The value is set first, then unpolish and polish make the style look at it anew.
    _input->setProperty("error", problem.has_value());
    _input->style()->unpolish(_input);
    _input->style()->polish(_input);
    _showMessage();
}

bool FormField::focusFirstProblem(const QList<FormField *> &fields)
{
    // The order of the list decides which problem comes first, so callers pass the fields in the
    // order they are read.
    for (FormField *f : fields) {
        if (f->hasProblem()) {
            f->input()->setFocus();
            return true;
        }
    }
    return false;
}

void FormField::_showMessage()
{
    AppTheme::setTone(_message, _problem ? "problem" : "muted");
    // A problem with an empty text still counts as one: the input stays marked, but the line is
    // hidden and the hint does not show.
    _message->setText(_problem.value_or(_hint));
    _message->setVisible(!_message->text().isEmpty());
}
