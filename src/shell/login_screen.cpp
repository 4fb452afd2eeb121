/*
 * Builds one login form and moves it between a wide and a narrow card as the width crosses the
 * breakpoint. The constructor leaves the form hidden and without a card; the first resize or show
 * goes through `_applyWidth`, which builds the card that fits, puts the form in its slot and shows
 * it. The button, or Enter in the password field, runs `_submit`, which checks both fields, turns
 * loading on and starts the login. A failure turns loading off and shows a message; a success
 * leaves it on.
 */
#include "login_screen.h"

#include "app_context.h"
#include "app_logo.h"
#include "app_theme.h"
#include "auth_provider.h"
#include "busy_spinner.h"
#include "card_shadow.h"
#include "login_brand_panel.h"
#include "login_validation.h"
#include "material_icons.h"

#include <QAction>
#include <QEvent>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

namespace
{

/// A label of the screen, looked by the screen's one style sheet under `name`.
QLabel *plainLabel(const QString &text, const QString &name, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setObjectName(name);
    return label;
}

// One sheet for the whole screen, parsed once: a sheet of each label's own
// was parsed and styled label by label before the first frame.
const QString kScreenSheet = QStringLiteral(
    "QLabel#loginFieldLabel { font-size: 13px; font-weight: 600; margin-bottom: 6px; }\n"
    "QLabel#mobileError, QLabel#passwordError { color: @error; font-size: 12px; margin: 4px 12px 0 12px; }\n"
    "QLabel#loginErrorText { color: @error; font-size: 13px; }\n"
    "QLabel#loginHint { color: @faintText; font-size: 12px; }\n"
    "QLabel#loginFooter { color: @faintText; font-size: 11px; }\n"
    "QLabel#loginHeading { font-size: 24px; font-weight: 700; }\n"
    "QLabel#loginSubheading { color: @mutedText; font-size: 14px; }\n"
    "QLabel#loginNarrowTitle { color: @primary; font-size: 24px; font-weight: 700; }\n"
    "QLabel#loginNarrowLogo { background: white; border-radius: 48px; }\n");

void addCardShadow(QWidget *card)
{
    new CardShadow(card, 9, 2, AppTheme::withAlpha(AppTheme::current().shadow, 40), 12);
}

/// The card that holds the form in one of the two layouts; the screen places
/// it on `page`. Made on the page before anything is put in it: a card
/// filled first and moved onto the page after had every widget of it styled
/// over again for its new place.
QFrame *loginCard(const QString &objectName, int minWidth, int maxWidth, QWidget *page)
{
    auto *card = new QFrame(page);
    card->setObjectName(objectName);
    card->setProperty("card", true);
    card->setMaximumWidth(maxWidth);
    card->setMinimumWidth(minWidth);
    return card;
}

/// The error line takes the height its words need at the width it gets: the
/// card is centred, so its layout asks the label only for its usual height,
/// and a long message (a certificate failure with the reason in brackets)
/// lost its first and last lines.
class LoginErrorHeight final : public QObject
{
public:
    explicit LoginErrorHeight(QLabel *label)
        : QObject(label)
        , _label(label)
    {
        // The label is also the parent, so the filter lives exactly as long as the label it
        // watches and nobody has to keep a pointer to it.
        label->installEventFilter(this);
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        // The label already has its new width when a Resize arrives. Show matters too: a text set
        // while the line was hidden was measured at whatever width the label had then.
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
            _fit();
        // The label still has to handle the event itself, so it is never swallowed.
        return false;
    }

    void _fit()
    {
        const int needed = neededHeight(_label);
        // A changed minimum makes the layout run again and may send another Resize; leaving an
        // equal height alone ends that loop.
        if (_label->minimumHeight() != needed)
            _label->setMinimumHeight(needed);
    }

    /// The label's height for its text at its width (the label's own answer
    /// counts its minimum height in, so it cannot shrink back).
    static int neededHeight(const QLabel *label)
    {
        if (label->text().isEmpty())
            return 0;
        const QMargins m = label->contentsMargins();
        // At least one pixel stays for the text, even in a label narrower than its margins. With
        // no margins, a 300 pixel label whose text wraps to two lines of 16 pixels needs 32.
        const int width = std::max(1, label->width() - m.left() - m.right() - 2 * label->margin());
        return label->fontMetrics().boundingRect(QRect(0, 0, width, 0), Qt::TextWordWrap, label->text()).height()
            + m.top() + m.bottom() + 2 * label->margin();
    }

private:
    QLabel *_label;
};

} // namespace

LoginScreen::LoginScreen(AppContext &context, QWidget *parent)
    : QWidget(parent)
    , _context(context)
{
    setObjectName(QStringLiteral("loginScreen"));
    AppTheme::setSheet(this, kScreenSheet);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);

    _scroll = new QScrollArea(this);
    _scroll->setObjectName(QStringLiteral("loginScroll"));
    _scroll->setFrameShape(QFrame::NoFrame);
    // The page grows with the viewport, which lets its stretches centre the card, and scrolls once
    // the card needs more height than the window has.
    _scroll->setWidgetResizable(true);
    outer->addWidget(_scroll);

    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("loginPage"));
    _pageLayout = new QVBoxLayout(page);
    _pageLayout->setContentsMargins(24, 24, 24, 24);
    // Two equal stretches with nothing between them yet: `_applyWidth` inserts a card at index 1,
    // between the two, which centres it vertically.
    _pageLayout->addStretch(1);
    _pageLayout->addStretch(1);
    _scroll->setWidget(page);
    // The window's own background (the palette's window colour) shows
    // through: the viewport and the page filling the whole window again
    // each cost a full-window fill on every frame, the first one included.
    _scroll->viewport()->setAutoFillBackground(false);
    page->setAutoFillBackground(false);

    // The form moves between the cards; each card is built when its width is
    // first shown, so a start-up builds only the one on screen.
    _form = _buildForm(page);
    // No layout holds the form yet, so it would show loose in the page's corner; `_applyWidth`
    // shows it once it sits in a card.
    _form->hide();
    // Needs the fields made by `_buildForm`, and comes before `_startField`, which picks the field
    // by whether the mobile is filled in.
    if (const auto &prefill = _context.loginPrefill()) {
        _mobile->setText(prefill->mobile);
        _password->setText(prefill->password);
    }
    _startField()->setFocus();
}

QLineEdit *LoginScreen::_startField() const
{
    // A filled-in mobile leaves the password to type (or, filled in too,
    // to confirm with one Enter).
    return _mobile->text().trimmed().isEmpty() ? _mobile : _password;
}

LoginScreen::~LoginScreen() = default;

QWidget *LoginScreen::_buildForm(QWidget *page)
{
    auto *form = new QWidget(page);
    form->setObjectName(QStringLiteral("loginForm"));
    auto *layout = new QVBoxLayout(form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    layout->addWidget(plainLabel(QStringLiteral("Mobile Number"), QStringLiteral("loginFieldLabel"), form));
    _mobile = new QLineEdit(form);
    _mobile->setObjectName(QStringLiteral("mobileField"));
    _mobile->setAccessibleName(QStringLiteral("Mobile Number"));
    _mobile->setPlaceholderText(QStringLiteral("Enter 10-digit mobile"));
    _mobile->setMaxLength(10);
    // A hint for on-screen keyboards; letters can still be typed on a real one, so
    // `validateLoginMobile` does the actual check for digits.
    _mobile->setInputMethodHints(Qt::ImhDigitsOnly);
    _mobile->addAction(MaterialIcons::icon(MaterialIcons::Glyph::phone, AppTheme::current().mutedText, 20),
        QLineEdit::LeadingPosition);
    layout->addWidget(_mobile);
    _mobileError = plainLabel(QString(), QStringLiteral("mobileError"), form);
    _mobileError->hide();
    layout->addWidget(_mobileError);
    layout->addSpacing(16);

    layout->addWidget(plainLabel(QStringLiteral("Password"), QStringLiteral("loginFieldLabel"), form));
    _password = new QLineEdit(form);
    _password->setObjectName(QStringLiteral("passwordField"));
    _password->setAccessibleName(QStringLiteral("Password"));
    _password->setPlaceholderText(QStringLiteral("Enter your password"));
    _password->setEchoMode(QLineEdit::Password);
    _password->addAction(MaterialIcons::icon(MaterialIcons::Glyph::lockOutline, AppTheme::current().mutedText, 20),
        QLineEdit::LeadingPosition);
    _eye = _password->addAction(
        MaterialIcons::icon(MaterialIcons::Glyph::visibilityOff, AppTheme::current().mutedText, 20),
        QLineEdit::TrailingPosition);
    _eye->setObjectName(QStringLiteral("togglePasswordVisibility"));
    _eye->setToolTip(QStringLiteral("Show password"));
    connect(_eye, &QAction::triggered, this, &LoginScreen::_togglePasswordVisibility);
    layout->addWidget(_password);
    _passwordError = plainLabel(QString(), QStringLiteral("passwordError"), form);
    _passwordError->hide();
    layout->addWidget(_passwordError);
    layout->addSpacing(16);

    _errorLine = new QWidget(form);
    _errorLine->setObjectName(QStringLiteral("loginErrorLine"));
    auto *errorRow = new QHBoxLayout(_errorLine);
    // The gap of 12 above the button belongs to the error line, so it goes away with the line when
    // there is no error.
    errorRow->setContentsMargins(0, 0, 0, 12);
    errorRow->setSpacing(8);
    // Its picture is drawn when an error is first shown: most starts show none.
    _errorIcon = new QLabel(_errorLine);
    _errorIcon->setObjectName(QStringLiteral("loginErrorIcon"));
    _errorIcon->setFixedSize(18, 18);
    errorRow->addWidget(_errorIcon, 0, Qt::AlignTop);
    _errorText = plainLabel(QString(), QStringLiteral("loginErrorText"), _errorLine);
    _errorText->setWordWrap(true);
    new LoginErrorHeight(_errorText);
    errorRow->addWidget(_errorText, 1);
    _errorLine->hide();
    layout->addWidget(_errorLine);

    _button = new QPushButton(QStringLiteral("Login"), form);
    _button->setObjectName(QStringLiteral("loginButton"));
    _button->setFixedHeight(50);
    _button->setAutoDefault(false);
    // A child of the button but in no layout: `_setLoading` centres it by hand over the emptied
    // button text.
    _spinner = new BusySpinner(_button);
    _spinner->setObjectName(QStringLiteral("loginSpinner"));
    _spinner->setAccessibleName(QStringLiteral("Logging in"));
    _spinner->setColor(Qt::white);
    _spinner->setDiameter(22, 2.5);
    _spinner->hide();
    connect(_button, &QPushButton::clicked, this, &LoginScreen::_submit);
    layout->addWidget(_button);
    layout->addSpacing(14);

    auto *hint = plainLabel(QStringLiteral("Press Enter to login"), QStringLiteral("loginHint"), form);
    hint->setAlignment(Qt::AlignHCenter);
    layout->addWidget(hint);
    layout->addSpacing(18);

    auto *footer = plainLabel(QStringLiteral("v1.0.2 • Desktop"), QStringLiteral("loginFooter"), form);
    footer->setAlignment(Qt::AlignHCenter);
    layout->addWidget(footer);

    // Enter in the mobile field moves on instead of submitting. The Tab reason makes the line edit
    // select its text, so typing replaces a password already there.
    connect(_mobile, &QLineEdit::returnPressed, _password, [this] { _password->setFocus(Qt::TabFocusReason); });
    connect(_password, &QLineEdit::returnPressed, this, &LoginScreen::_submit);
    return form;
}

QFrame *LoginScreen::_buildWideCard()
{
    // The page's side margins of 24 leave 852 pixels at the breakpoint of 900, so the minimum of
    // 760 still fits there.
    QFrame *card = loginCard(QStringLiteral("loginWideCard"), 760, 880, _pageLayout->parentWidget());
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The brand pane and the form's pane share the width 5 to 6: about 400 and 480 pixels in a
    // card of 880, as far as their minimum widths allow.
    row->addWidget(new LoginBrandPanel(card), 5);

    auto *pane = new QWidget(card);
    auto *paneLayout = new QVBoxLayout(pane);
    paneLayout->setContentsMargins(40, 44, 40, 36);
    paneLayout->setSpacing(0);
    paneLayout->addWidget(plainLabel(QStringLiteral("Welcome Back"), QStringLiteral("loginHeading"), pane));
    paneLayout->addSpacing(6);
    paneLayout->addWidget(
        plainLabel(QStringLiteral("Login to your pharmacy account"), QStringLiteral("loginSubheading"), pane));
    paneLayout->addSpacing(28);
    // An empty place for the shared form; `_applyWidth` fills it whenever this card is the one
    // shown.
    _wideFormSlot = new QVBoxLayout;
    paneLayout->addLayout(_wideFormSlot);
    paneLayout->addStretch(1);
    row->addWidget(pane, 6);
    return card;
}

QFrame *LoginScreen::_buildNarrowCard()
{
    QFrame *card = loginCard(QStringLiteral("loginNarrowCard"), 320, 440, _pageLayout->parentWidget());
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(32, 32, 32, 28);
    layout->setSpacing(0);

    auto *logo = new QLabel(card);
    logo->setObjectName(QStringLiteral("loginNarrowLogo"));
    logo->setPixmap(appLogoPixmap(72, 36));
    // Half of 96 is the 48 pixel radius in the screen's sheet, which makes the white ground a
    // circle.
    logo->setFixedSize(96, 96);
    logo->setAlignment(Qt::AlignCenter);
    auto *glow = new QGraphicsDropShadowEffect(logo);
    glow->setBlurRadius(24);
    glow->setOffset(0, 0);
    QColor teal = AppTheme::brandPrimary();
    teal.setAlphaF(0.35);
    glow->setColor(teal);
    // The label takes ownership of the effect.
    logo->setGraphicsEffect(glow);
    layout->addWidget(logo, 0, Qt::AlignHCenter);
    layout->addSpacing(16);

    auto *title = plainLabel(QStringLiteral("Velora PC"), QStringLiteral("loginNarrowTitle"), card);
    title->setAlignment(Qt::AlignHCenter);
    layout->addWidget(title);
    layout->addSpacing(24);
    _narrowFormSlot = new QVBoxLayout;
    layout->addLayout(_narrowFormSlot);
    return card;
}

// Picks the card for `width`, building it on first use, and moves the form into it. 899 gives the
// narrow card, 900 the wide one; a resize that stays on the same side returns at once.
void LoginScreen::_applyWidth(int width)
{
    const bool wide = width >= wideBreakpoint;
    // `_wide` starts as false, so without `_layoutKnown` a first narrow width would look already
    // applied and no card would be built.
    if (_layoutKnown && wide == _wide)
        return;
    _layoutKnown = true;
    _wide = wide;
    // A reference to the member itself, so a card built below is kept and found again at the next
    // crossing.
    QFrame *&card = wide ? _wideCard : _narrowCard;
    if (!card) {
        card = wide ? _buildWideCard() : _buildNarrowCard();
        _pageLayout->insertWidget(1, card, 0, Qt::AlignHCenter);
        addCardShadow(card);
    }
    // Read before the move: giving the form a new parent takes the keyboard focus from its fields,
    // and it is handed back at the end. Someone typing while resizing the window stays in the same
    // field.
    QWidget *focused = _form->focusWidget();
    (wide ? _wideFormSlot : _narrowFormSlot)->addWidget(_form);
    if (_wideCard)
        _wideCard->setVisible(wide);
    if (_narrowCard)
        _narrowCard->setVisible(!wide);
    // Changing the parent hides a widget, and the constructor hid the form as well, so it has to
    // be shown explicitly.
    _form->show();
    if (focused)
        focused->setFocus();
}

void LoginScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    _applyWidth(event->size().width());
}

void LoginScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Covers a show with no resize before it; if a resize has already chosen the card, this call
    // changes nothing. It must precede the focus below, so that the field is in a visible card by
    // then.
    _applyWidth(width());
    // At the first show alone, so showing the screen again does not pull the focus from the field
    // the user left it in.
    if (!_focusedOnce) {
        _focusedOnce = true;
        _startField()->setFocus();
    }
}

void LoginScreen::_showFieldError(QLineEdit *field, QLabel *message, const std::optional<QString> &error)
{
    message->setText(error.value_or(QString()));
    message->setVisible(error.has_value());
    // Style sheet rules that test a property are matched when the widget is polished, so the new
    // value shows after the unpolish and polish below. Passing no error clears the mark the same
    // way.
    field->setProperty("error", error.has_value());
    field->style()->unpolish(field);
    field->style()->polish(field);
}

void LoginScreen::_submit()
{
    // The disabled button stops clicks, but Enter in the password field still arrives here during
    // a login.
    if (_loading)
        return;
    // Both checks run before either can end the submit, so two empty fields show both messages at
    // once, and a corrected field loses its old one.
    const auto mobileError = validateLoginMobile(_mobile->text());
    const auto passwordError = validateLoginPassword(_password->text());
    _showFieldError(_mobile, _mobileError, mobileError);
    _showFieldError(_password, _passwordError, passwordError);
    if (mobileError || passwordError)
        return;

    // Set before the login starts, so the reset in the continuation comes after it even when the
    // result is ready immediately.
    _setLoading(true);
    _setError(std::nullopt);
    AuthProvider &auth = _context.auth();
    // The mobile is sent trimmed, as it was checked; the password goes exactly as typed, since
    // blanks count in it. With the screen as context, the continuation does not run once the
    // screen is destroyed.
    auth.login(_mobile->text().trimmed(), _password->text()).then(this, [this](const bool &ok) {
        // Loading stays on after a success, which keeps the form from sending a second login while
        // the screen is still up.
        if (ok)
            return;
        _setLoading(false);
        _setError(_context.auth().errorMessage().value_or(QStringLiteral("Login failed. Please try again.")));
    });
}

void LoginScreen::_setLoading(bool loading)
{
    _loading = loading;
    _button->setEnabled(!loading);
    _button->setText(loading ? QString() : QStringLiteral("Login"));
    // Worked out at each change, because the button's width differs between the cards. In a button
    // 360 wide and 50 high, a spinner of 22 by 22 goes to 169, 14.
    _spinner->move((_button->width() - _spinner->width()) / 2, (_button->height() - _spinner->height()) / 2);
    _spinner->setVisible(loading);
}

void LoginScreen::_setError(const std::optional<QString> &text)
{
    _errorText->setText(text.value_or(QString()));
    // A new text at the same width needs its own height.
    _errorText->setMinimumHeight(LoginErrorHeight::neededHeight(_errorText));
    if (text)
        _errorIcon->setPixmap(MaterialIcons::pixmap(MaterialIcons::Glyph::errorOutline, AppTheme::current().error, 18));
    _errorLine->setVisible(text.has_value());
}

void LoginScreen::_togglePasswordVisibility()
{
    // The icon shows the present state, a crossed-out eye while the password is hidden, whereas
    // the tooltip names what the next click does.
    _passwordHidden = !_passwordHidden;
    _password->setEchoMode(_passwordHidden ? QLineEdit::Password : QLineEdit::Normal);
    _eye->setIcon(
        MaterialIcons::icon(_passwordHidden ? MaterialIcons::Glyph::visibilityOff : MaterialIcons::Glyph::visibility,
            AppTheme::current().mutedText, 20));
    _eye->setToolTip(_passwordHidden ? QStringLiteral("Show password") : QStringLiteral("Hide password"));
}
