#pragma once

#include <QJsonObject>
#include <QList>
#include <QTimer>
#include <QWidget>

#include <optional>

class BusySpinner;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStandardItemModel;
class SearchFailure;

/// The "Purchase bill *" field of the reprint dialog: typing searches the
/// stored purchase bills after a pause, the bills found are listed under the
/// field, and a picked bill shows as a card with "Change". Only the answer
/// to the latest search is listed.
class ReprintBillPicker final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReprintBillPicker)

public:
    /// The search waits this long after the last change of the field.
    static constexpr int searchDelayMs = 400;

    explicit ReprintBillPicker(QWidget *parent = nullptr);
    ~ReprintBillPicker() override;

    const QList<QJsonObject> &bills() const { return _bills; }
    std::optional<QJsonObject> pickedBill() const { return _bill; }
    /// A search is waiting for its delay or its answer.
    bool isLoading() const { return _loading; }

    QLineEdit *field() const { return _field; }
    QListView *list() const { return _list; }
    QPushButton *changeButton() const { return _change; }

    /// Searches for `text` after the delay, whatever the field holds.
    void startSearch(const QString &text);
    /// Forgets the bills found and the picked bill; the field keeps its text.
    void reset();
    /// A search waiting for its delay is not sent.
    void cancelPendingSearch();

signals:
    /// The user changed the field: any picked bill is let go and a new search waits.
    void searchRestarted();
    void billPicked(const QJsonObject &bill);
    /// "Clear bill" or "Change": the field, the bills and the pick are emptied.
    void cleared();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _runSearch();
    void _pick(const QJsonObject &bill);
    void _clear();
    void _setFieldText(const QString &text);
    void _fillModel();
    void _refresh();

    QTimer _debounce;
    QString _pendingText;
    QList<QJsonObject> _bills;
    /// The field's text that `_bills` answers.
    std::optional<QString> _billsText;
    bool _loading = false;
    bool _searched = false;
    /// Why the latest search gave no list; none after any other answer.
    std::optional<QString> _searchError;
    std::optional<QJsonObject> _bill;
    /// Bumped by every change that makes a search answer on the way stale.
    int _generation = 0;
    bool _settingText = false;

    QLineEdit *_field = nullptr;
    BusySpinner *_spinner = nullptr;
    SearchFailure *_failure = nullptr;
    QPushButton *_clearButton = nullptr;
    QListView *_list = nullptr;
    QStandardItemModel *_model = nullptr;
    QLabel *_noBills = nullptr;
    QWidget *_card = nullptr;
    QLabel *_cardTitle = nullptr;
    QLabel *_cardSub = nullptr;
    QPushButton *_change = nullptr;
};
