/*
 * Builds a clickable row and a shortcut for each sidebar item and reports the item's index through
 * one callback. The callback does not move the highlight here; setSelectedIndex() does, so the
 * owner has to call it when the section changes.
 */
#include "app_sidebar.h"

#include "app_theme.h"
#include "sidebar_item.h"
#include "sidebar_row.h"

#include <QKeySequence>
#include <QPainter>
#include <QShortcut>
#include <QVBoxLayout>

AppSidebar::AppSidebar(std::function<void(int index)> onTap, QWidget *parent)
    : QWidget(parent), _onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("appSidebar"));
    setFixedWidth(sidebarWidth);
    auto *layout = new QVBoxLayout(this);
    // The extra pixel on the right keeps the rows off the line that paintEvent() draws there.
    layout->setContentsMargins(10, 10, 11, 10);
    layout->setSpacing(2);
    const QList<SidebarItem> &items = SidebarItem::all();
    for (int i = 0; i < items.size(); ++i) {
        auto *row = new SidebarRow(items.at(i), this);
        row->setObjectName(QStringLiteral("sidebarItem%1").arg(i));
        connect(row, &SidebarRow::clicked, this, [this, i] {
            if (_onTap)
                _onTap(i);
        });
        // Ctrl+1 … Ctrl+8 open the sections in the sidebar's order, from
        // anywhere in the window, as a click on the row does.
        const QKeySequence keys(Qt::CTRL | Qt::Key(Qt::Key_1 + i));
        row->setToolTip(QStringLiteral("%1 (%2)").arg(items.at(i).label, keys.toString(QKeySequence::NativeText)));
        auto *shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, row, &SidebarRow::click);
        _rows.append(row);
        layout->addWidget(row);
    }
    layout->addStretch(1);
    // Matches the initial _selected of 0. The item list must not be empty, since first() needs an
    // element.
    _rows.first()->setSelected(true);
}

AppSidebar::~AppSidebar() = default;

void AppSidebar::setSelectedIndex(int index)
{
    // An index outside the list, such as -1, is stored as given and leaves no row highlighted.
    _selected = index;
    for (int i = 0; i < _rows.size(); ++i)
        _rows.at(i)->setSelected(i == index);
}

SidebarRow *AppSidebar::row(int index) const
{
    // Callers must expect null for an index out of range.
    return index >= 0 && index < _rows.size() ? _rows.at(index) : nullptr;
}

void AppSidebar::paintEvent(QPaintEvent *)
{
    const AppTheme::Colors &c = AppTheme::current();
    QPainter p(this);
    p.fillRect(rect(), c.surface);
    p.fillRect(QRect(width() - 1, 0, 1, height()), c.outlineVariant);
}
