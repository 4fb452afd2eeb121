#pragma once

#include <QHash>
#include <QIconEngine>
#include <QPixmap>

/// The window icon: the application logo drawn at a size only when the
/// platform first asks for that size. A start-up that never shows a task
/// bar or a title-bar icon draws none of them.
class AppIconEngine final : public QIconEngine
{
public:
    AppIconEngine() = default;
    ~AppIconEngine() override = default;

    /// The icon as the window takes it.
    static QIcon icon();

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    QIconEngine *clone() const override;
    QString key() const override;
    bool isNull() override { return false; }

private:
    AppIconEngine(const AppIconEngine &other)
        : QIconEngine(other)
        , _drawn(other._drawn)
    {
    }
    AppIconEngine &operator=(const AppIconEngine &) = delete;

    QHash<int, QPixmap> _drawn;
};
