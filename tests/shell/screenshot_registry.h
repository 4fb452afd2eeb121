#pragma once

#include <QImage>
#include <QList>
#include <QString>

#include <functional>

class QWidget;

/// The named scenes that the screenshots tool renders. A subsystem adds a
/// scene with one function in its tests/<subsystem>/screenshot_scenes.cpp:
///
///   static QImage stockPanel() { ...build the view from fixture data...; return grabWindow(&view); }
///   VELORA_SCREENSHOT_SCENE("inventory_stock_panel", stockPanel);
///
/// Each scene runs in a fresh test environment (in-memory store, recording
/// platform, reset client) with a loopback fake backend at `sceneBackend()`.
struct ScreenshotScene
{
    QString name;
    std::function<QImage()> render;
};

class FakeBackend;

namespace Screenshots {

bool add(const QString &name, std::function<QImage()> render);
const QList<ScreenshotScene> &scenes();

/// The fake backend of the running scene (already set as the client's base URL).
FakeBackend &sceneBackend();
void setSceneBackend(FakeBackend *backend);

/// Shows `window` at `size`, lets it settle for `settleMs` (layouts, fades,
/// replies of the fake backend) and grabs it with the toasts over it.
QImage grabWindow(QWidget *window, int settleMs = 400);
/// Applies the look the scene renders in: light, or dark in the dark pass of
/// `screenshots --dark`. Scenes call it instead of choosing the light look.
void applySceneLook();
void setSceneLook(bool dark);

/// Spins the event loop until `ready` holds or `timeoutMs` passed.
bool waitFor(const std::function<bool()> &ready, int timeoutMs = 3000);

} // namespace Screenshots

#define VELORA_SCREENSHOT_CONCAT2(a, b) a##b
#define VELORA_SCREENSHOT_CONCAT(a, b) VELORA_SCREENSHOT_CONCAT2(a, b)
#define VELORA_SCREENSHOT_SCENE(name, fn) \
    static const bool VELORA_SCREENSHOT_CONCAT(velora_scene_, __LINE__) = Screenshots::add(QStringLiteral(name), fn)
