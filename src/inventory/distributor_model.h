#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

/// One distributor as the list action returns it.
class DistributorModel final
{
public:
    /// None when "name", "phone" or "address" hold something other than a
    /// text or null: such an answer is malformed and fails its whole list.
    ///   {"distributor_id":"7","name":null,"due":"1250.50","bills":3} -> id 7, name "", due 1250.5, bills 3
    static std::optional<DistributorModel> fromJson(const QJsonObject &json);

    int id = 0;
    QString name;
    QString phone;
    QString address;
    double paid = 0;
    /// Still owed to the distributor; below 0 when paid in advance.
    double due = 0;
    int bills = 0;
};
