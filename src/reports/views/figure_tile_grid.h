#pragma once

#include "figures/figure_tile.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <utility>

/// Figure tiles in as many columns as the width allows, 12 px apart, each
/// 2.6 times as wide as high up to 96 px of height.
///   breakpoints {{800, 3}, {500, 2}}: 3 columns from 800 px, 2 from 500, else 1
class FigureTileGrid final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FigureTileGrid)

public:
    FigureTileGrid(QList<FigureTile> tiles, QList<std::pair<int, int>> breakpoints, QWidget *parent = nullptr);
    ~FigureTileGrid() override;

    int columns() const { return figureTileColumns(width(), _breakpoints); }
    const QList<FigureTile> &tiles() const { return _tiles; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<FigureTile> _tiles;
    QList<std::pair<int, int>> _breakpoints;
};
