#pragma once

#include <QAbstractButton>

class UpdateProvider;

/// The title bar's update button: the system-update glyph, or while a
/// download runs a ring that fills with it; a red dot while an update waits
/// (offered, downloading or downloaded). It opens the update dialog.
class UpdateIndicator final : public QAbstractButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UpdateIndicator)

public:
    explicit UpdateIndicator(UpdateProvider &provider, QWidget *parent = nullptr);
    ~UpdateIndicator() override;

    bool showsRing() const;
    bool showsDot() const;

    QSize sizeHint() const override { return { 40, 40 }; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void _refresh();

    UpdateProvider &_provider;
};
