#pragma once

#include "ordered_json.h"

#include <QDate>
#include <QObject>
#include <QString>

#include <optional>

/// One line of a purchase bill as the user types it. The nine field texts are
/// kept exactly as typed; numbers are read from them on every call.
/// Every setter that changes a value emits `changed`, so the editor's fields
/// can follow a row that a lookup, a draft or a stored bill filled.
class PurchaseRow final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PurchaseRow)

public:
    explicit PurchaseRow(QObject *parent = nullptr);
    ~PurchaseRow() override;

    QString nameText() const { return _name; }
    QString companyText() const { return _company; }
    QString batchText() const { return _batch; }
    QString packText() const { return _pack; }
    QString rateText() const { return _rate; }
    QString mrpText() const { return _mrp; }
    QString qtyText() const { return _qty; }
    QString unitsText() const { return _units; }
    QString barcodeText() const { return _barcode; }
    QString category() const { return _category; }
    std::optional<QDate> expiryDate() const { return _expiryDate; }
    double gstPercent() const { return _gstPercent; }
    int freeQty() const { return _freeQty; }
    QString scheme() const { return _scheme; }
    double discountPercent() const { return _discountPercent; }

    void setNameText(const QString &v) { _set(_name, v); }
    void setCompanyText(const QString &v) { _set(_company, v); }
    void setBatchText(const QString &v) { _set(_batch, v); }
    void setPackText(const QString &v) { _set(_pack, v); }
    void setRateText(const QString &v) { _set(_rate, v); }
    void setMrpText(const QString &v) { _set(_mrp, v); }
    void setQtyText(const QString &v) { _set(_qty, v); }
    void setUnitsText(const QString &v) { _set(_units, v); }
    void setBarcodeText(const QString &v) { _set(_barcode, v); }
    void setCategory(const QString &v) { _set(_category, v); }
    void setExpiryDate(const std::optional<QDate> &v);
    void setGstPercent(double v);
    void setFreeQty(int v);
    void setScheme(const QString &v) { _set(_scheme, v); }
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
    std::optional<QString> expiryIso() const;
    /// The first failed check, e.g. "“Dolo 650”: qty absurdly large".
    std::optional<QString> validationError() const;
    bool isValid() const { return !validationError().has_value(); }

    /// The line as "quick_add" and "update_purchase_bill" take it.
    OrderedJson toPayload() const;

signals:
    void changed();

private:
    void _set(QString &field, const QString &value);

    QString _name;
    QString _company;
    QString _batch;
    QString _pack;
    QString _rate;
    QString _mrp;
    QString _qty = QStringLiteral("1");
    QString _units = QStringLiteral("1");
    QString _barcode;
    QString _category;
    std::optional<QDate> _expiryDate;
    double _gstPercent = 0;
    int _freeQty = 0;
    QString _scheme;
    double _discountPercent = 0;
};
