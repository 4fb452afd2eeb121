#pragma once

#include <QListView>

/// The bookings list: a click on a card selects its booking, a click on
/// its status control, call or WhatsApp button asks for that action. By
/// keys: arrows move, Enter selects, F2 or the menu key opens the status menu.
class BookingListView final : public QListView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BookingListView)

public:
    explicit BookingListView(QWidget *parent = nullptr);
    ~BookingListView() override;

signals:
    void rowPicked(int row);
    /// `at` is where the status menu opens, in global coordinates.
    void statusMenuAsked(int row, const QPoint &at);
    void callAsked(int row);
    void whatsAppAsked(int row);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};
