#pragma once

#include <QColor>
#include <QPointer>
#include <QTimer>
#include <QWidget>

class QFont;
class QFrame;
class QToolButton;

/// The width of a toast's message up to `maxWidth`: a short one on one line,
/// a long one wrapped into even lines whose last holds more than one word.
int toastTextWidth(const QString &message, const QFont &font, int maxWidth);

/// One toast: a frameless tool window holding the coloured card (icon,
/// message, close mark) that sits over the application window's bottom right
/// corner. It belongs to the open modal dialog when there is one, so it is
/// drawn above the dialog and its close mark stays usable. It removes itself
/// when its lifetime ends or its close mark is clicked, whichever comes first.
class ToastCard final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ToastCard)

public:
    /// `anchor` is the window whose corner the card sits in.
    ToastCard(const QString &message, const QColor &color, char32_t icon, int lifetimeSeconds, QWidget *anchor);
    ~ToastCard() override;

    static constexpr int edgeMargin = 16;
    static constexpr int maxCardWidth = 340;

    int lifetimeSeconds() const { return _lifetimeSeconds; }
    /// The running lifetime timer's interval in milliseconds.
    int lifetimeIntervalMs() const { return _timer.interval(); }
    QString message() const { return _message; }
    QColor color() const { return _color; }
    /// The card's rectangle in global coordinates.
    QRect cardGlobalRect() const;
    QWidget *anchor() const { return _anchor; }

    void dismiss();

    /// Every toast shown from now on lives `scale` times its lifetime (tests
    /// use a small scale to see the toasts leave); 1 restores real time.
    static void setTimeScaleForTesting(qreal scale);
    /// The toasts shown now, oldest first.
    static QList<ToastCard *> visibleToasts();

signals:
    void dismissed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void _place();
    void _attachTo(QWidget *owner);

    QString _message;
    QColor _color;
    int _lifetimeSeconds = 0;
    QPointer<QWidget> _anchor;
    QPointer<QWidget> _owner;
    QFrame *_card = nullptr;
    QToolButton *_close = nullptr;
    QTimer _timer;
    bool _dismissed = false;
};
