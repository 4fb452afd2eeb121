#pragma once

#include <QWidget>

#include <optional>

class AppContext;
class BusySpinner;
class QAction;
class QBoxLayout;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;

/// The login form for the pharmacy's mobile number and password. It only
/// calls the login; the root gate shows the dashboard once it succeeds.
/// From 900 pixels of width it shows the wide card with the brand pane,
/// below that the narrow card.
class LoginScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LoginScreen)

public:
    explicit LoginScreen(AppContext &context, QWidget *parent = nullptr);
    ~LoginScreen() override;

    static constexpr int wideBreakpoint = 900;

    bool isWide() const { return _wide; }
    bool isLoading() const { return _loading; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QFrame *_buildWideCard();
    QFrame *_buildNarrowCard();
    QWidget *_buildForm(QWidget *page);
    void _applyWidth(int width);
    void _submit();
    void _setLoading(bool loading);
    void _setError(const std::optional<QString> &text);
    void _togglePasswordVisibility();
    static void _showFieldError(QLineEdit *field, QLabel *message, const std::optional<QString> &error);
    QLineEdit *_startField() const;

    AppContext &_context;
    QScrollArea *_scroll = nullptr;
    QBoxLayout *_pageLayout = nullptr;
    QFrame *_wideCard = nullptr;
    QFrame *_narrowCard = nullptr;
    QBoxLayout *_wideFormSlot = nullptr;
    QBoxLayout *_narrowFormSlot = nullptr;
    QWidget *_form = nullptr;
    QLineEdit *_mobile = nullptr;
    QLineEdit *_password = nullptr;
    QLabel *_mobileError = nullptr;
    QLabel *_passwordError = nullptr;
    QAction *_eye = nullptr;
    QWidget *_errorLine = nullptr;
    QLabel *_errorText = nullptr;
    QLabel *_errorIcon = nullptr;
    QPushButton *_button = nullptr;
    BusySpinner *_spinner = nullptr;
    bool _wide = false;
    bool _layoutKnown = false;
    bool _focusedOnce = false;
    bool _passwordHidden = true;
    bool _loading = false;
};
