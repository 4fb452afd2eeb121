#pragma once

#include <QColor>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

/// One cell of a FullWidthTable.
struct FlexCell {
    /// Replaces the table's body style for this cell; unset parts keep the body style.
    struct Style {
        std::optional<QColor> color;
        std::optional<bool> bold;
        std::optional<bool> italic;
        std::optional<qreal> pointSize;
    };

    /// Makes the control shown instead of the text (a button, a badge). It is
    /// made when the row is shown, and only cells that need a control carry one.
    /// A control whose horizontal size policy expands (a bar) fills its cell.
    using ChildFactory = std::function<QWidget *(QWidget *parent)>;

    QString text;
    std::optional<Style> style;
    ChildFactory child;

    FlexCell() = default;
    FlexCell(const QString &t)
        : text(t)
    {
    }
    FlexCell(const char *t)
        : text(QString::fromUtf8(t))
    {
    }
    FlexCell(const QString &t, const Style &s)
        : text(t)
        , style(s)
    {
    }
    static FlexCell withChild(ChildFactory factory, const QString &text = QString())
    {
        FlexCell c(text);
        c.child = std::move(factory);
        return c;
    }
};
