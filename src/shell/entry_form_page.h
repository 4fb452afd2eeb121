#pragma once

#include <QObject>
#include <QString>

class QColor;
class QFrame;
class QHBoxLayout;
class QLabel;
class QScrollArea;
class QVBoxLayout;
class QWidget;

/// The page of a form that is filled line by line (a sale, a purchase bill):
/// a scrolling column at most 1000 px wide holding a header card with its
/// icon and title, the "Medicines (valid/all)" heading, the row cards and a
/// tip at the foot. The form adds its own fields to the card, the heading
/// line and below the rows.
class EntryFormPage final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EntryFormPage)

public:
    /// Builds the page into `host`, which must have no layout yet.
    EntryFormPage(QWidget *host, const QString &scrollName, const QString &cardName, char32_t glyph,
        const QColor &glyphColour, const QString &title, const QString &tip);
    ~EntryFormPage() override;

    QScrollArea *scroll() const { return _scroll; }
    /// The column's widget: the parent for what the form adds to the page.
    QWidget *content() const { return _content; }
    QFrame *card() const { return _card; }
    QVBoxLayout *cardLayout() const { return _cardLayout; }
    /// The card's first line: icon, title and a stretch; more may follow the stretch.
    QHBoxLayout *titleRow() const { return _titleRow; }
    QLabel *titleIcon() const { return _titleIcon; }
    /// The heading's line: the heading and a stretch; buttons may follow.
    QHBoxLayout *headingRow() const { return _headingRow; }
    QVBoxLayout *rowsLayout() const { return _rowsLayout; }
    /// Puts `widget` below the rows, above the tip.
    void addBelowRows(QWidget *widget);
    /// "Medicines (2/3)": two of three rows can be saved.
    void showCounts(int valid, int all);

private:
    QScrollArea *_scroll = nullptr;
    QWidget *_content = nullptr;
    QVBoxLayout *_column = nullptr;
    QFrame *_card = nullptr;
    QVBoxLayout *_cardLayout = nullptr;
    QHBoxLayout *_titleRow = nullptr;
    QLabel *_titleIcon = nullptr;
    QHBoxLayout *_headingRow = nullptr;
    QLabel *_heading = nullptr;
    QVBoxLayout *_rowsLayout = nullptr;
    QLabel *_tip = nullptr;
};
