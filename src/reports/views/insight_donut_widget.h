#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

/// The ring chart of booking channels in a 150 × 150 box, the total in its
/// centre over "bookings".
class InsightDonutWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InsightDonutWidget)

public:
    /// One colour per fraction, in the same order.
    InsightDonutWidget(
        const QList<double> &fractions, const QList<QColor> &colors, int total, QWidget *parent = nullptr);
    ~InsightDonutWidget() override;

    /// The theme's chart colour the channel of this label keeps in every
    /// period, in the ring and in its legend alike.
    static QColor channelColor(const QString &label);

    const QList<double> &fractions() const { return _fractions; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<double> _fractions;
    QList<QColor> _colors;
    int _total = 0;
};

/// One bar row of the insights page: the label in a 44 px column, a 10 px
/// rounded bar filled to count / maximum on a light track, the count at the right.
class InsightBarRow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InsightBarRow)

public:
    InsightBarRow(const QString &label, int count, int maximum, const QColor &color, QWidget *parent = nullptr);
    ~InsightBarRow() override;

    /// The filled part of the bar, 0..1.
    double fill() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString _label;
    int _count = 0;
    int _maximum = 0;
    QColor _color;
};
