#pragma once

#include <QLineEdit>

class BusySpinner;
class QToolButton;

/// The batch search of the stock dialogs: a field with a search icon in
/// front and, at its end, a search button that a small spinner replaces
/// while a search runs. Enter or the button asks for a search.
class StockSearchField final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StockSearchField)

public:
    StockSearchField(const QString &placeholder, QWidget *parent = nullptr);
    ~StockSearchField() override;

    QLineEdit *edit() const { return _edit; }
    QString text() const;
    void setText(const QString &text);
    void setSearching(bool searching);
    /// True while the spinner stands in for the search button.
    bool isSearching() const;

signals:
    void searchRequested();

private:
    QLineEdit *_edit = nullptr;
    QToolButton *_button = nullptr;
    BusySpinner *_spinner = nullptr;
};
