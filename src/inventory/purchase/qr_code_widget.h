#pragma once

#include "qr_code.h"

#include <QByteArray>
#include <QWidget>

/// Shows one QR code as vector modules on white, as large as the widget allows.
class QrCodeWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(QrCodeWidget)

public:
    explicit QrCodeWidget(QWidget *parent = nullptr);
    ~QrCodeWidget() override;

    void setPayload(const QByteArray &payload);
    QByteArray payload() const { return _payload; }
    const QrMatrix &matrix() const { return _matrix; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QByteArray _payload;
    QrMatrix _matrix;
};
