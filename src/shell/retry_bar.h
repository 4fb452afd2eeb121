#pragma once

#include <QFrame>
#include <QString>

#include <optional>

class QLabel;
class QPushButton;

/// The failure of a reload over rows that stay on screen: its message and
/// Retry in a strip above them, so a refused or failed read never takes
/// away what the user was looking at. Hidden while there is no message.
class RetryBar final : public QFrame
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RetryBar)

public:
    explicit RetryBar(QWidget *parent = nullptr);
    ~RetryBar() override;

    /// Shows the bar with `message`, or hides it for none.
    void setMessage(const std::optional<QString> &message);
    QString message() const;

signals:
    void retryRequested();

private:
    void _applyLook();

    QLabel *_icon = nullptr;
    QLabel *_text = nullptr;
    QPushButton *_retry = nullptr;
};
