#pragma once

#include <QWidget>

#include <functional>

class SidebarRow;

/// The dashboard's column of the eight sections. A tap calls back with the
/// item's index, also for the item already selected.
class AppSidebar final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AppSidebar)

public:
    explicit AppSidebar(std::function<void(int index)> onTap, QWidget *parent = nullptr);
    ~AppSidebar() override;

    static constexpr int sidebarWidth = 208;

    void setSelectedIndex(int index);
    int selectedIndex() const { return _selected; }
    /// The entry's row; tests tap it.
    SidebarRow *row(int index) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::function<void(int)> _onTap;
    QList<SidebarRow *> _rows;
    int _selected = 0;
};
