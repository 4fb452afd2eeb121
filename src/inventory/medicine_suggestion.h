#pragma once

#include <QJsonObject>
#include <QString>

/// One answer of the medicine-name autocomplete.
struct MedicineSuggestion {
    QString name;
    QString genericName;
    QString category;

    /// Each value in its text form (a number becomes its decimal text); missing or null is "".
    static MedicineSuggestion fromJson(const QJsonObject &json);
};
