#pragma once

#include "slot_groups.h"
#include "slot_model.h"

#include <QAbstractScrollArea>
#include <QDate>
#include <QList>
#include <QRect>
#include <QSet>

/// A tab's slots as chips under their date labels, wrapping across lines,
/// drawn as one view however many there are. In selection mode a chip that
/// is not booked toggles when clicked, or with Space on the chip the arrow
/// keys reached; booked chips never react.
class SlotBoard final : public QAbstractScrollArea
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SlotBoard)

public:
    explicit SlotBoard(QWidget *parent = nullptr);
    ~SlotBoard() override;

    void setSlots(const QList<SlotModel> &list, const QDate &today);
    void setSelection(bool active, const QList<int> &selectedIds);
    /// A line under the chips ("450 of 450 loaded"); empty shows none.
    void setFooter(const QString &text);
    QString footer() const { return _footer; }

    const QList<SlotGroup> &groups() const { return _groups; }
    /// The labels of the groups in order ("Today", "07 Mar", "unknown").
    QStringList groupLabels() const;
    /// Where the chip of `slotId` is drawn in the viewport (scrolled into
    /// view first); empty when the slot is not shown.
    QRect chipRect(int slotId);

signals:
    void toggled(int slotId);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    struct Chip {
        SlotModel slot;
        QRect rect;
    };
    struct Header {
        QString label;
        QString date;
        int y = 0;
    };

    void _relayout();
    int _chipAt(const QPoint &viewportPos) const;
    void _ensureVisible(int chipIndex);

    QList<SlotGroup> _groups;
    QList<Chip> _chips;
    QList<Header> _headers;
    QDate _today;
    bool _selecting = false;
    QSet<int> _selected;
    QString _footer;
    int _footerY = 0;
    int _contentHeight = 0;
    int _current = -1;
};
