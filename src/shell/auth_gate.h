#pragma once

#include "auth_provider.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class AppContext;
class QStackedLayout;

/// Shows a spinner while the stored session is read, then the login screen
/// or the dashboard by the session status alone (at once, without the
/// spinner, when the store answers at once). Nothing else switches
/// between the two: login, logout and an expired session change the status.
class AuthGate final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AuthGate)

public:
    explicit AuthGate(AppContext &context, QWidget *parent = nullptr);
    ~AuthGate() override;

    /// The page shown now: the spinner page, the login screen or the dashboard.
    QWidget *currentPage() const;

private:
    void _sync();

    AppContext &_context;
    QStackedLayout *_stack = nullptr;
    QPointer<QWidget> _page;
    std::optional<AuthStatus> _shown;
};
