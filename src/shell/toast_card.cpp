#include "toast_card.h"

#include "material_icons.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace {

qreal g_timeScale = 1.0;
QList<QPointer<ToastCard>> g_toasts;

// Room around the card for its shadow (blur 12, 4 px down).
constexpr int kShadowSide = 12;
constexpr int kShadowTop = 8;
constexpr int kShadowBottom = 16;

constexpr Qt::WindowFlags kFlags = Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                                   | Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint;

} // namespace

ToastCard::ToastCard(const QString &message, const QColor &color, char32_t icon, int lifetimeSeconds, QWidget *anchor)
    : QWidget(nullptr), _message(message), _color(color), _lifetimeSeconds(lifetimeSeconds), _anchor(anchor)
{
    setObjectName(QStringLiteral("toast"));
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_DeleteOnClose);

    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(kShadowSide, kShadowTop, kShadowSide, kShadowBottom);
    _card = new QFrame(this);
    _card->setObjectName(QStringLiteral("toastCard"));
    _card->setStyleSheet(QStringLiteral("QFrame#toastCard { background: %1; border-radius: 10px; }"
                                        " QLabel { color: white; background: transparent; font-size: 13px; }"
                                        " QToolButton { border: none; background: transparent; padding: 0; }")
                             .arg(color.name()));
    auto *shadow = new QGraphicsDropShadowEffect(_card);
    shadow->setBlurRadius(12);
    shadow->setOffset(0, 4);
    shadow->setColor(QColor(0, 0, 0, 66));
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
    // As wide as the text needs, up to the card's limit; longer texts wrap.
    const int fixedParts = 14 + 18 + 10 + 10 + 16 + 10;
    const int textWidth = qMin(text->fontMetrics().horizontalAdvance(message) + 2, maxCardWidth - fixedParts);
    text->setFixedWidth(qMax(textWidth, 40));
    row->addWidget(text, 1);

    _close = new QToolButton(_card);
    _close->setObjectName(QStringLiteral("toastClose"));
    _close->setAccessibleName(QStringLiteral("Close"));
    _close->setCursor(Qt::PointingHandCursor);
    _close->setIcon(MaterialIcons::icon(MaterialIcons::Glyph::close, QColor(255, 255, 255, 179), 16));
    _close->setIconSize(QSize(16, 16));
    _close->setFixedSize(16, 16);
    _close->setFocusPolicy(Qt::NoFocus);
    connect(_close, &QToolButton::clicked, this, &ToastCard::dismiss);
    row->addWidget(_close, 0, Qt::AlignTop);

    _timer.setSingleShot(true);
    _timer.setTimerType(Qt::PreciseTimer);
    _timer.setInterval(qMax(1, qRound(lifetimeSeconds * 1000 * g_timeScale)));
    connect(&_timer, &QTimer::timeout, this, &ToastCard::dismiss);

    QWidget *modal = QApplication::activeModalWidget();
    _attachTo(modal && modal != _anchor ? modal : _anchor.data());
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
    g_toasts.removeAll(QPointer<ToastCard>(this));
    g_toasts.removeAll(QPointer<ToastCard>());
}

void ToastCard::_attachTo(QWidget *owner)
{
    if (_owner)
        _owner->removeEventFilter(this);
    _owner = owner;
    const bool wasVisible = isVisible();
    setParent(owner, kFlags);
    if (owner && owner != _anchor)
        owner->installEventFilter(this);
    if (wasVisible) {
        _place();
        show();
        raise();
    }
}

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
    _place();
}

void ToastCard::_place()
{
    if (!_anchor)
        return;
    const QRect area = _anchor->geometry();
    // The window's bottom right, less the shadow's room, is the card's corner.
    const QPoint cardBottomRight(area.right() + 1 - edgeMargin, area.bottom() + 1 - edgeMargin);
    move(cardBottomRight - QPoint(width() - kShadowSide, height() - kShadowBottom));
}

QRect ToastCard::cardGlobalRect() const
{
    return QRect(_card->mapToGlobal(QPoint(0, 0)), _card->size());
}

void ToastCard::dismiss()
{
    if (_dismissed)
        return;
    _dismissed = true;
    _timer.stop();
    if (_owner && _owner != _anchor)
        _owner->removeEventFilter(this);
    g_toasts.removeAll(QPointer<ToastCard>(this));
    hide();
    emit dismissed();
    deleteLater();
}

void ToastCard::setTimeScaleForTesting(qreal scale)
{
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
