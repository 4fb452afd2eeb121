#pragma once

#include "ordered_json.h"
#include "purchase_row_data.h"

#include <QDate>
#include <QObject>
#include <QString>

#include <optional>

/// One line of a purchase bill as the user types it, live: its fields are a
/// `PurchaseRowData`, the texts kept exactly as typed; numbers are read from
/// them on every call.
/// Every setter that changes a value emits `changed`, so the editor's fields
/// can follow a row that a lookup, a draft or a stored bill filled.
class PurchaseRow final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PurchaseRow)

public:
    explicit PurchaseRow(QObject *parent = nullptr);
    ~PurchaseRow() override;

    QString nameText() const { return _data.name; }
    QString companyText() const { return _data.company; }
    QString batchText() const { return _data.batch; }
    QString packText() const { return _data.pack; }
    QString rateText() const { return _data.rate; }
    QString mrpText() const { return _data.mrp; }
    QString qtyText() const { return _data.qty; }
    QString unitsText() const { return _data.units; }
    QString barcodeText() const { return _data.barcode; }
    QString category() const { return _data.category; }
    std::optional<QDate> expiryDate() const { return _expiryDate; }
    double gstPercent() const { return _data.gst; }
    int freeQty() const { return _data.freeQty; }
    QString scheme() const { return _data.scheme; }
    double discountPercent() const { return _data.discount; }

    void setNameText(const QString &v) { _set(_data.name, v); }
    void setCompanyText(const QString &v) { _set(_data.company, v); }
    void setBatchText(const QString &v) { _set(_data.batch, v); }
    void setPackText(const QString &v) { _set(_data.pack, v); }
    void setRateText(const QString &v) { _set(_data.rate, v); }
    void setMrpText(const QString &v) { _set(_data.mrp, v); }
    void setQtyText(const QString &v) { _set(_data.qty, v); }
    void setUnitsText(const QString &v) { _set(_data.units, v); }
    void setBarcodeText(const QString &v) { _set(_data.barcode, v); }
    void setCategory(const QString &v) { _set(_data.category, v); }
    void setExpiryDate(const std::optional<QDate> &v);
    void setGstPercent(double v);
    void setFreeQty(int v);
    void setScheme(const QString &v) { _set(_data.scheme, v); }
    void setDiscountPercent(double v);

    /// Strips bought: "10" -> 10; "", "2.5", "abc", "1e3" -> 0.
    int quantity() const;
    /// Per strip; a text that is no finite number ("abc", "inf", "nan") reads 0.
    double purchaseRate() const;
    double mrpRate() const;
    /// The typed tabs per strip when it lies in 1..1000; else the pack text's
    /// last number, except for a liquid pack ("100ml" is one bottle, not 100 tabs); else 1.
    int unitsPerPack() const;
    double amount() const;
    double ratePerTab() const;
    double mrpPerTab() const;
    /// Tabs the line brings into stock, free strips included.
    qint64 totalTabs() const;
    /// "2028-07-31", or none without an expiry.
    std::optional<QString> expiryIso() const { return _data.expiryDate; }
    /// The first failed check, e.g. "“Dolo 650”: qty absurdly large".
    std::optional<QString> validationError() const;
    bool isValid() const { return !validationError().has_value(); }

    /// The line as "quick_add" and "update_purchase_bill" take it.
    OrderedJson toPayload() const;

    /// The line as typed, as a draft keeps it.
    const PurchaseRowData &data() const { return _data; }
    /// Takes every field of `data`; the expiry only when `data` has one (an
    /// unreadable text gives no date).
    void setData(const PurchaseRowData &data);

signals:
    void changed();

private:
    void _set(QString &field, const QString &value);

    PurchaseRowData _data;
    /// `_data.expiryDate` as a date.
    std::optional<QDate> _expiryDate;
};
