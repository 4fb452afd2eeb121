#pragma once

#include "busy_spinner.h"

#include <QStackedWidget>
#include <QString>

#include <optional>

class QLabel;
class QPushButton;
class RetryBar;

/// The body of a panel that loads: a spinner while it reads, the failure with
/// Retry in place of rows it never had, the empty text, or the content. A
/// failed reload over rows already shown keeps them and says so in the
/// `RetryBar` above them:
///   showLoading(); showError("Down")          -> the error page, "Down", Retry
///   showContent(); showContent("Down")        -> the rows stay, the bar says "Down"
class LoadStateView final : public QStackedWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LoadStateView)

public:
    enum class State { loading, error, empty, content };

    explicit LoadStateView(QWidget *parent = nullptr);
    ~LoadStateView() override;

    /// The widget shown for `State::content`; the view takes it over.
    void setContent(QWidget *content);
    QWidget *content() const { return _content; }
    /// The text shown for `State::empty`, in a card, and the label's object name.
    void setEmptyText(const QString &text, const QString &objectName = QString());
    /// A page of the panel's own for `State::empty`, in place of the card.
    void setEmptyPage(QWidget *page);
    /// The object name of the error message, for the panel's tests and readers.
    void setErrorObjectName(const QString &objectName);

    void showLoading();
    /// The failure of a load with nothing to show: its message and Retry.
    void showError(const QString &message);
    void showEmpty();
    /// The content, with `reloadError` in the bar above it when a reload failed.
    void showContent(const std::optional<QString> &reloadError = std::nullopt);

    State state() const { return _state; }
    QLabel *errorLabel() const { return _errorText; }
    QLabel *emptyLabel() const { return _emptyText; }
    QPushButton *retryButton() const { return _retry; }
    BusySpinner *spinner() const { return _spinner; }
    /// The bar above the content; a panel may place it elsewhere in its own layout.
    RetryBar *retryBar() const { return _retryBar; }

signals:
    /// Retry on the error page or on the bar.
    void retryRequested();

private:
    void _applyLook();

    State _state = State::loading;
    BusySpinner *_spinner = nullptr;
    QWidget *_errorPage = nullptr;
    QLabel *_errorIcon = nullptr;
    QLabel *_errorText = nullptr;
    QPushButton *_retry = nullptr;
    QWidget *_emptyPage = nullptr;
    QLabel *_emptyText = nullptr;
    QWidget *_contentPage = nullptr;
    QWidget *_content = nullptr;
    RetryBar *_retryBar = nullptr;
};
