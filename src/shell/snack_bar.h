#pragma once

#include <QLabel>
#include <QTimer>

/// The plain message bar at the bottom of a window, used for a toast whose
/// caller is in no shown window. Only one is shown at a time: a new one
/// replaces the one before. It stays 4 seconds.
class SnackBar final : public QLabel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SnackBar)

public:
    ~SnackBar() override;

    static constexpr int durationMs = 4000;

    /// Shows `message` at the bottom of `window` (nothing when there is none).
    static SnackBar *showIn(QWidget *window, const QString &message);
    /// The bar shown now, or nullptr.
    static SnackBar *current();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    SnackBar(const QString &message, QWidget *window);
    void _place();

    QTimer _timer;
};
