#pragma once

#include <functional>

class QWidget;

/// Changes the look of `window` by `apply` and fades from a picture of the
/// old look to the new one over `durationMs`. A hidden window changes at
/// once. A change during a running fade starts from what is on screen then.
void fadeThemeChange(QWidget *window, const std::function<void()> &apply, int durationMs = 200);
