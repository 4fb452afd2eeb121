#pragma once

#include <QStyledItemDelegate>

/// Paints one patient of the list as a card: the avatar letter, the name
/// with the patient code, the mobile with the booking count, a chevron. The
/// selected patient's card is tinted and edged in the primary colour.
/// `Density::line` draws the same tighter, with a "Select" for the chevron,
/// for lists that show several patients in little room (the booking form's
/// search results); the mobile and booking count keep the row's width.
class PatientRowDelegate final : public QStyledItemDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PatientRowDelegate)

public:
    enum class Density { card, line };

    explicit PatientRowDelegate(QObject *parent = nullptr, Density density = Density::card);
    ~PatientRowDelegate() override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    int rowHeight() const;

private:
    Density _density;
};
