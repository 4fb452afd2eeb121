#pragma once

#include <QWidget>

class AuthProvider;
class ElidedLabel;
class QHBoxLayout;

/// The dashboard's title bar: the logo and the pharmacy's name ("Velora PC"
/// while there is none), following the session's changes. `trailing` is the
/// row's right end, for indicators that other pieces place there.
class DashboardTitleBar final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DashboardTitleBar)

public:
    static constexpr int barHeight = 56;

    explicit DashboardTitleBar(AuthProvider &auth, QWidget *parent = nullptr);
    ~DashboardTitleBar() override;

    QString title() const;
    QHBoxLayout *trailing() const { return _trailing; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void _refresh();

    AuthProvider &_auth;
    ElidedLabel *_title = nullptr;
    QHBoxLayout *_trailing = nullptr;
};
