#pragma once

#include <QDate>
#include <QObject>
#include <QSet>
#include <QString>

/// The days on which a doctor has a free slot, from today to the last day a
/// booking can be made, read page by page (a window of many hours holds
/// more than one). A later read drops the answers of an earlier one.
class AvailableDays final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AvailableDays)

public:
    explicit AvailableDays(QObject *parent = nullptr);
    ~AvailableDays() override;

    void load(int doctorId, int pharmacyId);
    /// The days as "yyyy-MM-dd".
    const QSet<QString> &days() const { return _days; }
    QSet<QDate> dates() const;
    bool isLoading() const { return _loading; }

signals:
    /// More days are known, or the read ended.
    void changed();

private:
    void _fetch(quint64 request, int doctorId, int pharmacyId, int offset);

    QSet<QString> _days;
    bool _loading = false;
    quint64 _request = 0;
};
