#pragma once

#include "future.h"
#include "medicine_suggestion.h"

#include <QFrame>
#include <QList>
#include <QPointer>

#include <functional>
#include <optional>

class BusySpinner;
class MedicineNameField;
class PurchaseRow;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;
class QWidget;

/// One purchase line as a card: name with suggestions from the medicine
/// master, barcode with its look-up, company, batch, expiry, pack, rate, MRP,
/// strips, tabs per strip, the amount, the per-tab line and the GST, free
/// quantity, scheme and discount section. It writes straight into its row
/// and follows the row when the editor fills it; only typing starts a name
/// search.
class MedicineRowEditor final : public QFrame
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MedicineRowEditor)

public:
    /// Looks the row's barcode up; completes when the look-up has ended.
    using BarcodeLookup = std::function<Future<Done>()>;

    MedicineRowEditor(PurchaseRow *row, BarcodeLookup lookup, QWidget *parent = nullptr);
    ~MedicineRowEditor() override;

    PurchaseRow *row() const { return _row; }
    void setIndex(int index);
    void focusName();
    bool isSearching() const;
    bool isLookingUp() const { return _lookingUp; }
    bool isTaxOpen() const { return _taxOpen; }
    QList<MedicineSuggestion> suggestions() const;

    /// "10 strips × 15 = 150 tabs  •  ₹4.50/tab, MRP ₹6.00/tab", or the
    /// sold-whole line when a strip is one piece.
    static QString perTabLine(const PurchaseRow &row);
    /// "GST 12% • Free 1 • Eff ₹100.00", or the amber reminder without extras.
    static QString taxSummary(const PurchaseRow &row);
    static bool hasExtras(const PurchaseRow &row);

signals:
    void removeRequested();
    /// The clerk changed the line.
    void changed();
    /// The keyboard focus entered the card.
    void focused();
    /// Enter in the last field of the card.
    void finished();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _build();
    void _refresh();
    void _pick(const MedicineSuggestion &suggestion);
    void _submitBarcode();
    void _onPackEdited(const QString &text);
    void _onExpiryEdited(const QString &text);
    void _pickExpiry();
    void _enterTaxSection();
    void _setTaxOpen(bool open);
    void _changedAndRedraw();
    QLineEdit *_field(const QString &name, const QString &label, const QString &hint, bool numeric);

    QPointer<PurchaseRow> _row;
    BarcodeLookup _lookup;
    bool _lookingUp = false;
    bool _taxOpen = false;
    std::optional<QString> _expError;
    /// The tabs per strip were last written from the pack text, as this value.
    bool _autoUnits = false;
    QString _autoUnitsText;
    /// The field whose own edit is being handled.
    QLineEdit *_typing = nullptr;

    QLabel *_badge = nullptr;
    MedicineNameField *_nameField = nullptr;
    QLineEdit *_name = nullptr;
    QLineEdit *_barcode = nullptr;
    BusySpinner *_lookupSpinner = nullptr;
    QToolButton *_lookupButton = nullptr;
    QLineEdit *_company = nullptr;
    QLineEdit *_batch = nullptr;
    QLineEdit *_expiry = nullptr;
    QLabel *_expiryError = nullptr;
    QToolButton *_calendar = nullptr;
    QLineEdit *_pack = nullptr;
    QLineEdit *_rate = nullptr;
    QLineEdit *_mrp = nullptr;
    QLineEdit *_qty = nullptr;
    QLineEdit *_units = nullptr;
    QLabel *_amount = nullptr;
    QLabel *_perTab = nullptr;
    QToolButton *_taxToggle = nullptr;
    QWidget *_taxSection = nullptr;
    QComboBox *_gst = nullptr;
    QLineEdit *_free = nullptr;
    QLineEdit *_scheme = nullptr;
    QLineEdit *_discount = nullptr;
};
