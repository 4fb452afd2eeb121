/*
 * Shows a toast as a small frameless window over the bottom right corner of another window. The
 * constructor builds the card, attaches, places and shows it, then starts the timer; the timer and
 * the close button both end in dismiss. _anchor decides the position, while _owner is the parent
 * window and may be a modal dialog. When that dialog goes, eventFilter hands the toast over to
 * _anchor.
 */
#include "toast_card.h"

#include "app_theme.h"

#include "material_icons.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QTextLayout>
#include <QToolButton>
#include <QtMath>

namespace {

// Read when a card is built, so cards already running keep their time.
qreal g_timeScale = 1.0;
// In the order the cards were made; dismiss and the destructor take entries out.
QList<QPointer<ToastCard>> g_toasts;

// Room around the card for its shadow (blur 12, 4 px down).
constexpr int kShadowSide = 12;
// The blur of 12 less the shift of 4 leaves 8 above, and 12 plus 4 needs 16 below.
constexpr int kShadowTop = 8;
constexpr int kShadowBottom = 16;

constexpr Qt::WindowFlags kFlags = Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                                   | Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint;

// Wraps the message at width without drawing it and counts the lines. lastWordAlone may be null;
// it is set to true when there are several lines and the last holds no space.
int lineCount(const QString &message, const QFont &font, int width, bool *lastWordAlone)
{
    QTextLayout layout(message, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    int lines = 0;
    QTextLine last;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        last = line;
        ++lines;
    }
    layout.endLayout();
    if (lastWordAlone) {
        // Without trimming, a space at the line's end would make a single word look like two.
        const QString tail = message.mid(last.textStart(), last.textLength()).trimmed();
        *lastWordAlone = lines > 1 && !tail.contains(QLatin1Char(' '));
    }
    return lines;
}

} // namespace

// A message that fits on one line gets its own width, but at least 40. A longer one is wrapped,
// and its width is found in two searches: first for the line count, then for the last line.
int toastTextWidth(const QString &message, const QFont &font, int maxWidth)
{
    const int minWidth = 40;
    // Rounded up with 2 px to spare, so the text does not wrap by a fraction: 100.3 gives 103.
    const int natural = qCeil(QFontMetricsF(font).horizontalAdvance(message)) + 2;
    if (natural <= maxWidth)
        return qMax(natural, minWidth);
    // A wrapped text takes the narrowest width that keeps its number of
    // lines, so the last line is as full as the others...
    const int lines = lineCount(message, font, maxWidth, nullptr);
    // Halving works because a narrower text does not take fewer lines. With 40 to 300 the first
    // try is 170: if the line count holds, high becomes 170, otherwise low becomes 171. high is a
    // width that keeps the count throughout.
    int low = minWidth;
    int high = maxWidth;
    while (low < high) {
        const int mid = (low + high) / 2;
        if (lineCount(message, font, mid, nullptr) <= lines)
            high = mid;
        else
            low = mid + 1;
    }
    // ...and never ends on one word alone while a narrower width can pull
    // another word down beside it.
    for (int width = high; width >= minWidth; width -= 4) {
        // A narrower width may take more lines than the first search allowed; here just the last
        // line counts.
        bool alone = false;
        lineCount(message, font, width, &alone);
        if (!alone)
            return width;
    }
    // No width down to 40 helped, so the result of the first search stands.
    return high;
}

ToastCard::ToastCard(const QString &message, const QColor &color, char32_t icon, int lifetimeSeconds, QWidget *anchor)
    : QWidget(nullptr), _message(message), _color(color), _lifetimeSeconds(lifetimeSeconds), _anchor(anchor)
{
    setObjectName(QStringLiteral("toast"));
    setAttribute(Qt::WA_TranslucentBackground);
    // The keyboard stays with the window the user is working in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_DeleteOnClose);

    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(kShadowSide, kShadowTop, kShadowSide, kShadowBottom);
    _card = new QFrame(this);
    _card->setObjectName(QStringLiteral("toastCard"));
    _card->setStyleSheet(QStringLiteral("QFrame#toastCard { background: %1; border-radius: 10px; }"
                                        " QLabel { color: white; background: transparent; }"
                                        " QToolButton { border: none; background: transparent; padding: 0; }")
                             .arg(color.name()));
    // Blur and offset belong with the kShadow margins: a larger shadow would be cut off at the
    // edge of the toast's window.
    auto *shadow = new QGraphicsDropShadowEffect(_card);
    shadow->setBlurRadius(12);
    shadow->setOffset(0, 4);
    shadow->setColor(AppTheme::withAlpha(AppTheme::current().shadow, 66));
    _card->setGraphicsEffect(shadow);
    outer->addWidget(_card);

    auto *row = new QHBoxLayout(_card);
    row->setContentsMargins(14, 12, 10, 12);
    row->setSpacing(10);
    auto *iconLabel = new QLabel(_card);
    iconLabel->setObjectName(QStringLiteral("toastIcon"));
    iconLabel->setPixmap(MaterialIcons::pixmap(icon, Qt::white, 18));
    iconLabel->setFixedSize(18, 18);
    row->addWidget(iconLabel, 0, Qt::AlignTop);

    auto *text = new QLabel(message, _card);
    text->setObjectName(QStringLiteral("toastMessage"));
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    // Measured in the font it is drawn in, so the width chosen is the width painted.
    QFont font = text->font();
    font.setPixelSize(13);
    text->setFont(font);
    // All that stands beside the text: left margin, icon, gap, gap, close button and right margin,
    // 78 in all. It must follow any change to those sizes.
    const int fixedParts = 14 + 18 + 10 + 10 + 16 + 10;
    text->setFixedWidth(toastTextWidth(message, font, maxCardWidth - fixedParts));
    row->addWidget(text, 1);

    _close = new QToolButton(_card);
    _close->setObjectName(QStringLiteral("toastClose"));
    _close->setAccessibleName(QStringLiteral("Close"));
    _close->setCursor(Qt::PointingHandCursor);
    _close->setIcon(MaterialIcons::icon(MaterialIcons::Glyph::close, AppTheme::withAlpha(Qt::white, 179), 16));
    _close->setIconSize(QSize(16, 16));
    _close->setFixedSize(16, 16);
    _close->setFocusPolicy(Qt::NoFocus);
    connect(_close, &QToolButton::clicked, this, &ToastCard::dismiss);
    row->addWidget(_close, 0, Qt::AlignTop);

    _timer.setSingleShot(true);
    _timer.setTimerType(Qt::PreciseTimer);
    // Never 0, however small the scale: 4 s at a scale of 0.01 gives 40 ms.
    _timer.setInterval(qMax(1, qRound(lifetimeSeconds * 1000 * g_timeScale)));
    connect(&_timer, &QTimer::timeout, this, &ToastCard::dismiss);

    QWidget *modal = QApplication::activeModalWidget();
    // A modal dialog blocks input to windows that are not its children, so the toast becomes its
    // child and its close button keeps working.
    _attachTo(modal && modal != _anchor ? modal : _anchor.data());
    // The order counts: the style must be applied before the size is measured, and _place needs
    // that size before the toast is shown.
    ensurePolished();
    adjustSize();
    _place();
    show();
    raise();
    _timer.start();
    g_toasts.append(this);
}

ToastCard::~ToastCard()
{
    // Covers a card deleted without dismiss, such as together with its owner; the next line clears
    // entries whose card is already gone.
    g_toasts.removeAll(QPointer<ToastCard>(this));
    g_toasts.removeAll(QPointer<ToastCard>());
}

void ToastCard::_attachTo(QWidget *owner)
{
    if (_owner)
        _owner->removeEventFilter(this);
    _owner = owner;
    // setParent hides a widget, so the state is read before it and a visible toast is shown again
    // below.
    const bool wasVisible = isVisible();
    setParent(owner, kFlags);
    // Just a dialog is watched; from the anchor there is no other window to move to.
    if (owner && owner != _anchor)
        owner->installEventFilter(this);
    if (wasVisible) {
        _place();
        show();
        raise();
    }
}

// Moving at Hide or Close also saves the toast, a child of the dialog, from being deleted with it
// later.
bool ToastCard::eventFilter(QObject *watched, QEvent *event)
{
    // The dialog the toast sat on is closing: the toast stays over the window.
    if (watched == _owner && (event->type() == QEvent::Hide || event->type() == QEvent::Close))
        _attachTo(_anchor);
    return QWidget::eventFilter(watched, event);
}

void ToastCard::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The bottom right corner is the fixed one, so a new size needs a new position.
    _place();
}

void ToastCard::_place()
{
    if (!_anchor)
        return;
    // The window's part on its screen: a window reaching past the screen's
    // edge keeps its toasts where they can be read.
    QRect area = _anchor->geometry();
    if (const QScreen *screen = _anchor->screen()) {
        // If nothing of the window lies on the screen's free area, the whole window is used
        // instead.
        const QRect onScreen = area.intersected(screen->availableGeometry());
        if (!onScreen.isEmpty())
            area = onScreen;
    }
    // The window's bottom right, less the shadow's room, is the card's corner.
    const QPoint cardBottomRight(area.right() + 1 - edgeMargin, area.bottom() + 1 - edgeMargin);
    // right() and bottom() are the last pixels inside, hence the + 1 above. A toast 300 wide
    // starts 288 left of the card's corner, and the 12 px of shadow reach past it.
    move(cardBottomRight - QPoint(width() - kShadowSide, height() - kShadowBottom));
}

QRect ToastCard::cardGlobalRect() const
{
    // The card alone in screen coordinates, without the room for the shadow.
    return QRect(_card->mapToGlobal(QPoint(0, 0)), _card->size());
}

void ToastCard::dismiss()
{
    // The timer and a click can both arrive; the flag lets dismissed go out once.
    if (_dismissed)
        return;
    _dismissed = true;
    _timer.stop();
    if (_owner && _owner != _anchor)
        _owner->removeEventFilter(this);
    g_toasts.removeAll(QPointer<ToastCard>(this));
    hide();
    emit dismissed();
    // Deleted later, since the close button's own signal may still be running and receivers of
    // dismissed may still use the card.
    deleteLater();
}

void ToastCard::setTimeScaleForTesting(qreal scale)
{
    // Zero or less restores the normal speed.
    g_timeScale = scale > 0 ? scale : 1.0;
}

QList<ToastCard *> ToastCard::visibleToasts()
{
    QList<ToastCard *> out;
    for (const auto &t : g_toasts) {
        if (t && !t->_dismissed)
            out.append(t);
    }
    return out;
}
