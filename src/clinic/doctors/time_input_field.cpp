/*
 * Lays out a caption, a line edit with AM and PM toggles, and a hidden problem line. A user's edit
 * runs through _onEdited, which rewrites the text with TimeText and puts the cursor back;
 * _followHour then moves the toggle if the typed hour changed. Both it and the toggles act through
 * setPm, so _isPm and the checked button stay in step. time24 joins the text with _isPm and checks
 * nothing, so validate belongs before it.
 */
#include "time_input_field.h"
#include "app_theme.h"

#include "material_icons.h"
#include "time_text.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

TimeInputField::TimeInputField(const QString &label, const QString &hint, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);

    auto *caption = new QLabel(this);
    caption->setTextFormat(Qt::PlainText);
    caption->setText(label);
    layout->addWidget(caption);

    auto *row = new QHBoxLayout();
    row->setSpacing(6);
    _edit = new QLineEdit(this);
    _edit->setObjectName(QStringLiteral("timeText"));
    _edit->setPlaceholderText(hint);
    _edit->setAccessibleName(label);
    _edit->setMaxLength(5);
    _edit->setInputMethodHints(Qt::ImhDigitsOnly);
    _edit->addAction(
        MaterialIcons::icon(MaterialIcons::Glyph::accessTime, palette().color(QPalette::PlaceholderText), 18),
        QLineEdit::LeadingPosition);
    caption->setBuddy(_edit);
    row->addWidget(_edit, 1);

    auto makeToggle = [this](const QString &text, const char *name) {
        auto *b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setText(text);
        b->setAccessibleName(text);
        b->setCheckable(true);
        b->setAutoRaise(false);
        // Tab reaches the toggles but a click does not take the focus, so the clerk can press PM
        // and go on typing.
        b->setFocusPolicy(Qt::TabFocus);
        b->setMinimumSize(40, 32);
        AppTheme::setSheet(b,
            QStringLiteral("QToolButton { border: 1px solid @mutedText:0.35; border-radius: 6px; "
                           "padding: 2px 6px; } QToolButton:checked { background: @primary; "
                           "color: white; border-color: @primary; }"));
        return b;
    };
    _am = makeToggle(tr("AM"), "amButton");
    _pm = makeToggle(tr("PM"), "pmButton");
    auto *group = new QButtonGroup(this);
    group->setExclusive(true);
    group->addButton(_am);
    group->addButton(_pm);
    _am->setChecked(true);
    row->addWidget(_am);
    row->addWidget(_pm);
    layout->addLayout(row);

    _problem = new QLabel(this);
    _problem->setObjectName(QStringLiteral("timeProblem"));
    _problem->setTextFormat(Qt::PlainText);
    QPalette errorPalette = _problem->palette();
    errorPalette.setColor(QPalette::WindowText, AppTheme::current().dangerStrong);
    _problem->setPalette(errorPalette);
    _problem->hide();
    layout->addWidget(_problem);

    setFocusProxy(_edit);
    // textEdited comes from the user alone, while textChanged also follows setText, so a time set
    // by code moves the toggle without being reformatted.
    connect(_edit, &QLineEdit::textEdited, this, &TimeInputField::_onEdited);
    connect(_edit, &QLineEdit::textChanged, this, &TimeInputField::_followHour);
    // setChecked does not raise clicked, so a toggle moved by _followHour does not count as chosen
    // by hand.
    connect(_am, &QToolButton::clicked, this, [this] {
        _chosenByHand = true;
        setPm(false);
    });
    connect(_pm, &QToolButton::clicked, this, [this] {
        _chosenByHand = true;
        setPm(true);
    });
    _followHour();
}

TimeInputField::~TimeInputField() = default;

QString TimeInputField::text() const
{
    return _edit->text();
}

void TimeInputField::setPm(bool pm)
{
    _isPm = pm;
    (pm ? _pm : _am)->setChecked(true);
}

void TimeInputField::_onEdited(const QString &typed)
{
    const TimeText::Edit edit = TimeText::reformat(typed, _edit->cursorPosition());
    if (edit.text != typed) {
        // The blocker keeps setText from sending textChanged, so _followHour is called directly.
        // setText also moves the cursor to the end, hence the repositioning below: "093" with the
        // cursor at 3 becomes "09:3" with it at 4.
        const QSignalBlocker blocker(_edit);
        _edit->setText(edit.text);
        _followHour();
    }
    _edit->setCursorPosition(edit.cursor);
}

void TimeInputField::_followHour()
{
    const std::optional<int> hour = TimeText::typedHour(_edit->text());
    if (!hour) {
        // Forgetting the hour lets the same one be followed afresh when it is retyped.
        _followedHour.reset();
        // An empty field shows the half of the day its hint stands for.
        if (_edit->text().isEmpty() && !_chosenByHand)
            if (const std::optional<int> hinted = TimeText::typedHour(_edit->placeholderText()))
                setPm(*hinted > 11);
        return;
    }
    // A first digit alone is no hour yet: the "0" of "09" is not midnight.
    const bool wholeHour = QString(_edit->text()).remove(QLatin1Char(':')).size() >= 2;
    // With PM pressed by hand, "0" is kept as 0 and "00" as 100; without the added 100 the second
    // digit would look like no change, and 00 could not move the toggle to AM.
    const int seen = *hour + (wholeHour ? 100 : 0);
    if (_followedHour == seen)
        return;
    _followedHour = seen;
    // 12 is left out because it can be noon or midnight, and 1 to 11 fit both halves.
    const bool readsOneWayOnly = wholeHour && (*hour == 0 || *hour > 12);
    if (_chosenByHand && !readsOneWayOnly)
        return;
    setPm(*hour > 11);
}

bool TimeInputField::validate()
{
    const std::optional<QString> problem = TimeText::problem(_edit->text());
    if (problem) {
        showProblem(*problem);
        return false;
    }
    _problem->hide();
    _edit->setProperty("error", false);
    // Setting a dynamic property does not restyle the widget by itself; polish makes the style
    // look at it again.
    _edit->style()->polish(_edit);
    return true;
}

void TimeInputField::showProblem(const QString &message)
{
    _problem->setText(message);
    _problem->show();
    _edit->setProperty("error", true);
    _edit->style()->polish(_edit);
}

QString TimeInputField::time24() const
{
    return TimeText::to24Hour(_edit->text(), _isPm);
}

QList<QWidget *> TimeInputField::tabStops() const
{
    return { _edit, _am, _pm };
}
