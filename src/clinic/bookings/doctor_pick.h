#pragma once

#include "doctor_model.h"

#include <QList>
#include <QStackedWidget>
#include <QString>

#include <functional>
#include <optional>

class QComboBox;
class RetryBar;

/// A booking dialog's choice of doctor: a spinner while the doctors are
/// read, then a box listing them, or the failure of the read with Retry
/// (never an empty box, which would say the pharmacy has no doctors). The box is filled again only when the
/// number of doctors changed, so a redraw keeps the open list and its keys.
class DoctorPick final : public QStackedWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DoctorPick)

public:
    struct Look {
        int height = 36;
        int spinnerDiameter = 18;
        qreal spinnerStroke = 2;
        QString boxName;
        QString placeholder;
        /// A doctor's line in the box.
        std::function<QString(const DoctorModel &)> itemText;
    };

    DoctorPick(const Look &look, QWidget *parent);
    ~DoctorPick() override;

    QComboBox *box() const { return _box; }
    /// The spinner while `loading`, else the box of `doctors` with `chosen`
    /// current (none leaves it blank); no signal.
    void showDoctors(const QList<DoctorModel> &doctors, bool loading, std::optional<int> chosen);
    /// The doctors could not be read: `message` and Retry in place of the box.
    void showFailure(const QString &message);
    RetryBar *failureBar() const { return _failure; }

signals:
    /// Retry on the failure.
    void retryRequested();
    /// The user picked the doctor of `doctorId` in the box.
    void doctorPicked(int doctorId);

private:
    Look _look;
    QComboBox *_box = nullptr;
    RetryBar *_failure = nullptr;
};
