/*
 * Covers the window with a picture of its old look and fades that picture out over the new one.
 * The picture must be taken before apply runs, and the overlay is added after it. The fade goes on
 * once the function has returned.
 */
#include "theme_fade.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPropertyAnimation>
#include <QWidget>

void fadeThemeChange(QWidget *window, const std::function<void()> &apply, int durationMs)
{
    if (!window || !window->isVisible() || window->size().isEmpty() || durationMs <= 0) {
        apply();
        return;
    }
    // A fade already running is part of the picture; drop it so overlays do not pile up.
    QLabel *previous = window->findChild<QLabel *>(QStringLiteral("themeFadeOverlay"), Qt::FindDirectChildrenOnly);
    const QPixmap before = window->grab();
    // Its effect and animation are its children and go with it.
    delete previous;

    apply();

    auto *overlay = new QLabel(window);
    overlay->setObjectName(QStringLiteral("themeFadeOverlay"));
    // The window stays usable under the picture during the fade.
    overlay->setAttribute(Qt::WA_TransparentForMouseEvents);
    overlay->setPixmap(before);
    overlay->setGeometry(window->rect());
    auto *effect = new QGraphicsOpacityEffect(overlay);
    effect->setOpacity(1.0);
    overlay->setGraphicsEffect(effect);
    overlay->show();
    overlay->raise();

    auto *animation = new QPropertyAnimation(effect, "opacity", overlay);
    animation->setDuration(durationMs);
    animation->setStartValue(1.0);
    animation->setEndValue(0.0);
    animation->setEasingCurve(QEasingCurve::InOutQuad);
    // The overlay owns the effect and the animation, so deleting it ends all three.
    QObject::connect(animation, &QPropertyAnimation::finished, overlay, &QObject::deleteLater);
    animation->start();
}
