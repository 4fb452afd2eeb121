#pragma once

#include <QWidget>

class ElidedLabel;
class QToolButton;

/// The bar over a section's detail while the detail fills a narrow section
/// alone: a back button (its tooltip `backText`, "Back to patients") and the
/// name of what is open, ending in "…" when long.
class BackBar final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BackBar)

public:
    BackBar(const QString &backText, QWidget *parent);
    ~BackBar() override;

    QToolButton *button() const { return _button; }
    ElidedLabel *title() const { return _title; }
    void setTitle(const QString &title);

signals:
    void backClicked();

private:
    QToolButton *_button = nullptr;
    ElidedLabel *_title = nullptr;
};
