#include "screenshot_registry.h"

#include "app_theme.h"
#include "toast_card.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QPainter>
#include <QTest>
#include <QWidget>

namespace {

QList<ScreenshotScene> &registry()
{
    static QList<ScreenshotScene> list;
    return list;
}

FakeBackend *g_backend = nullptr;
bool g_darkLook = false;

} // namespace

namespace Screenshots {

bool add(const QString &name, std::function<QImage()> render)
{
    registry().append({name, std::move(render)});
    return true;
}

const QList<ScreenshotScene> &scenes()
{
    return registry();
}

void applySceneLook()
{
    AppTheme::apply(g_darkLook ? ThemeMode::dark : ThemeMode::light);
}

void setSceneLook(bool dark)
{
    g_darkLook = dark;
}

FakeBackend &sceneBackend()
{
    Q_ASSERT(g_backend);
    return *g_backend;
}

void setSceneBackend(FakeBackend *backend)
{
    g_backend = backend;
}

bool waitFor(const std::function<bool()> &ready, int timeoutMs)
{
    return QTest::qWaitFor(ready, timeoutMs);
}

QImage grabWindow(QWidget *window, int settleMs)
{
    window->show();
    QTest::qWaitForWindowExposed(window);
    QTest::qWait(settleMs);
    QImage image = window->grab().toImage();
    QPainter painter(&image);
    const QPoint origin = window->mapToGlobal(QPoint(0, 0));
    for (ToastCard *toast : ToastCard::visibleToasts()) {
        const QPixmap shot = toast->grab();
        painter.drawPixmap(toast->pos() - origin, shot);
    }
    return image;
}

} // namespace Screenshots
