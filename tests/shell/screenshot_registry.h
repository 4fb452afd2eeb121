#pragma once

#include "app_theme.h"

#include <QImage>
#include <QList>
#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>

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
struct ScreenshotScene {
    QString name;
    std::function<QImage()> render;
};

class FakeBackend;

namespace Screenshots
{

bool add(const QString &name, std::function<QImage()> render);
const QList<ScreenshotScene> &scenes();

/// The fake backend of the running scene (already set as the client's base URL).
FakeBackend &sceneBackend();
void setSceneBackend(FakeBackend *backend);

/// The screen the scenes render for (the offscreen screen is set to it) and
/// the theme of this pass.
QSize screenSize();
ThemeMode theme();
void setTheme(ThemeMode mode);
/// What a section gets on that screen: the window less the sidebar and the title bar.
QSize sectionSize();

/// Sizes `window` for the screen, lets it settle for `settleMs` (layouts,
/// fades, replies of the fake backend), lists the texts it paints cut and
/// grabs it with the toasts over it. A dialog keeps the size it opened at (it
/// is a fault if that is larger than the screen), the application's window
/// fills the screen and any other view gets a section's size.
QImage grabWindow(QWidget *window, int settleMs = 400);
/// Like `grabWindow` for a piece of a section shown alone at the size it gets
/// inside the section (derived from `sectionSize`; a fault if larger).
QImage grabPart(QWidget *part, QSize size, int settleMs = 400);
/// Waits for the date picker `owner` opened, grabs it as `grabWindow` does and
/// closes it; an empty image when none opened.
QImage grabDatePicker(QWidget *owner, int settleMs = 300);
/// Applies this pass's theme (scenes call it before they build their views).
void applyTheme();

/// Whether this run marks the names the backend sends (see
/// screenshot_marked_names.h): each grabbed window is then read for a text
/// that still shows a mark.
void setMarkedNames(bool on);
bool markedNames();
/// A name a scene hands a view as if the backend had sent it: marked as the
/// backend's answers are in such a run, so that it still matches them.
QString backendName(const QString &name);

/// What the check found in the scenes grabbed since the last call: one line
/// per fault, and whether the running scene grabbed a window at all.
QStringList takeFaults();
/// The dialog classes whose keys a grab walked (each once a run).
QSet<QString> walkedDialogs();
bool grabbedSinceReset();
void resetGrabbed();
/// Spins the event loop until `ready` holds or `timeoutMs` passed.
bool waitFor(const std::function<bool()> &ready, int timeoutMs = 3000);

/// Runs `render` with the focus walk on: each window it grabs is then walked
/// by Tab from its focused field, and every stop must be in sight. A null
/// image (the scene fails) unless, for each of `classNames` (separated by
/// commas), a window holding a widget of that class was grabbed and walked.
QImage walkingFocus(const char *classNames, const std::function<QImage()> &render);
/// Records a fault when the focused widget is not in sight; scenes that drive
/// a form by its own keys (Enter, Ctrl+N, a picked suggestion) call it after each.
void checkFocusInSight(const QString &step);
/// The same for a widget shown with the focused one (its open suggestions).
void checkWidgetInSight(QWidget *widget, const QString &step);

} // namespace Screenshots

#define VELORA_SCREENSHOT_CONCAT2(a, b) a##b
#define VELORA_SCREENSHOT_CONCAT(a, b) VELORA_SCREENSHOT_CONCAT2(a, b)
#define VELORA_SCREENSHOT_SCENE(name, fn)                                                                              \
    static const bool VELORA_SCREENSHOT_CONCAT(velora_scene_, __LINE__) = Screenshots::add(QStringLiteral(name), fn)

/// A scene of a form that can outgrow the window, grown past it (ten sale
/// lines, six purchase lines), walked by Tab with every stop in sight. Every
/// class that builds a scrolling form has one (or a long-lines scene, which
/// walks too, or a test of its own that walks it), found from the sources by
/// test_cut_text_check. The classes the scene's windows hold follow `fn`.
///
///   VELORA_FOCUS_WALK_SCENE("sales_ten_lines", tenLines, SaleEditor);
#define VELORA_FOCUS_WALK_SCENE(name, fn, ...)                                                                         \
    VELORA_SCREENSHOT_SCENE(name, [] { return Screenshots::walkingFocus(#__VA_ARGS__, fn); })
