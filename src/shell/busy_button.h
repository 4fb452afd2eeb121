#pragma once

#include <QPushButton>

class BusySpinner;

/// A dialog's confirming button that shows a small white spinner in place
/// of its label while the work it started runs, and is disabled meanwhile.
class BusyButton final : public QPushButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BusyButton)

public:
    BusyButton(const QString &label, QWidget *parent = nullptr);
    ~BusyButton() override;

    void setBusy(bool busy);
    bool isBusy() const { return _busy; }
    /// What the button is called while it spins ("Saving" unless set).
    void setBusyName(const QString &name);
    /// A new label, kept when the button stops spinning.
    void setLabel(const QString &label);
    BusySpinner *spinner() const { return _spinner; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void _place();

    QString _label;
    QString _busyName;
    bool _busy = false;
    BusySpinner *_spinner = nullptr;
};
