#pragma once

#include <QWidget>

#include <functional>

class LoadStateView;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QToolButton;
class QVBoxLayout;

/// The frame of a list tab: a card at its top with the title, a muted
/// detail (a line under the title, or beside it), Refresh and the tab's own
/// buttons; room for a search under it; and the body that reads the list:
/// the spinner, the failure with Retry, the empty text or the cards.
/// Refresh and Retry call `reload`.
class CardListPanel : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CardListPanel)

public:
    /// The object names the parts are found by.
    struct Names {
        QString panel, detail, body, error, empty, list;
    };
    struct Look {
        QString title;
        QString emptyText;
        QString listAccessibleName;
        Names names;
        /// An icon before the title, or 0.
        char32_t titleGlyph = 0;
        /// The detail beside the title ("(12)") rather than under it.
        bool detailBeside = false;
        /// The widest the column grows, centred; 0 for the full width.
        int maxWidth = 0;
    };

    ~CardListPanel() override;

    /// Reads the list anew.
    virtual void reload() = 0;

protected:
    CardListPanel(const Look &look, QWidget *parent);

    /// Adds a button at the heading card's right, after Refresh.
    void addHeaderButton(QWidget *button);
    /// Adds `widget` under the heading card, above the body.
    void addAboveBody(QWidget *widget);
    /// A search field above the body, with the search icon at its start.
    QLineEdit *addSearch(const QString &objectName, const QString &accessibleName, const QString &placeholder);
    /// Shows a read's state: the spinner while it runs (Refresh off meanwhile),
    /// its failure, or the cards that `fill` adds to the emptied list, and the
    /// empty text when it adds none.
    void showRead(bool loading, const QString &error, const std::function<void()> &fill);

    QLabel *detail() const { return _detail; }
    QToolButton *refreshButton() const { return _refresh; }
    LoadStateView *body() const { return _body; }
    QListWidget *cardList() const { return _list; }

private:
    QWidget *_column = nullptr;
    QVBoxLayout *_layout = nullptr;
    QHBoxLayout *_header = nullptr;
    QLabel *_detail = nullptr;
    QToolButton *_refresh = nullptr;
    LoadStateView *_body = nullptr;
    QListWidget *_list = nullptr;
};
