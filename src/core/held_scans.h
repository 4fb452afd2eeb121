#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <utility>

/// Scans from the paired phone that reach a form while it confirms or saves:
/// held, then applied in the order they came once the form opens again, so
/// none goes into what was already confirmed and none is lost to the reset.
class HeldScans final
{
public:
    using Apply = std::function<void(const QString &code, int qty)>;

    explicit HeldScans(Apply apply);

    /// Applies the scan now, or holds it while the form is `busy`.
    void receive(const QString &code, int qty, bool busy);
    /// Applies what was held; a scan that arrives meanwhile is held for the next release.
    void release();

private:
    Apply _apply;
    QList<std::pair<QString, int>> _held;
};
