#pragma once

#include <QList>
#include <QString>
#include <QWidget>

/// A share of a table's total in its cell: a bar filled to the share on a
/// light track, the percentage beside it.
class ShareBarCell final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ShareBarCell)

public:
    /// `tenths` of a percent: 334 is 33.4 %.
    explicit ShareBarCell(int tenths, QWidget *parent = nullptr);
    ~ShareBarCell() override;

    /// The filled part of the bar, 0..1.
    double fill() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int _tenths = 0;
};

/// One day of the sales trend, in paise: the bar's height is the day's
/// revenue, collected below and still due above.
struct TrendDay {
    QString date;
    qint64 collected = 0;
    qint64 due = 0;
};

/// Each day's collected and due amounts as stacked bars, oldest day at the
/// left, with the largest day's revenue on the scale. Its accessible
/// description reads every day's figures.
class DailyTrendChart final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DailyTrendChart)

public:
    explicit DailyTrendChart(QList<TrendDay> days, QWidget *parent = nullptr);
    ~DailyTrendChart() override;

    const QList<TrendDay> &days() const { return _days; }
    /// The bar of day `index` inside the widget (collected and due together).
    QRectF barRect(int index) const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRectF _plot() const;
    qint64 _largest() const;

    QList<TrendDay> _days;
};
