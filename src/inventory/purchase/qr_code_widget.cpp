/*
 * Encodes a payload when it changes and keeps the resulting matrix, so that painting only has to
 * draw it.
 */
#include "qr_code_widget.h"

#include <QPainter>

QrCodeWidget::QrCodeWidget(QWidget *parent)
    : QWidget(parent)
{
    setAccessibleName(tr("QR code"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QrCodeWidget::~QrCodeWidget() = default;

void QrCodeWidget::setPayload(const QByteArray &payload)
{
    // The same payload again costs neither a new encoding nor a repaint.
    if (payload == _payload)
        return;
    _payload = payload;
    _matrix = encodeQr(payload);
    setAccessibleDescription(_matrix.isNull() ? tr("No code") : tr("Code for the phone to scan"));
    update();
}

QSize QrCodeWidget::sizeHint() const
{
    return { 220, 220 };
}

void QrCodeWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintQr(painter, QRectF(rect()), _matrix, 2);
}
