#pragma once

#include "future.h"
#include "pharmacy_model.h"

#include <QWidget>

#include <optional>

class LoadStateView;
class LogoAvatar;
class QFrame;
class QLabel;
class QVBoxLayout;
class WriteSender;

/// The "Profile" page: the pharmacy's identity as "/profile.php" holds it,
/// and the logo, replaced by uploading an image file. Only the latest load
/// applies, so a refresh during an upload never brings back the old logo.
class ProfilePanel final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProfilePanel)

public:
    explicit ProfilePanel(QWidget *parent = nullptr);
    ~ProfilePanel() override;

    /// Completes when this load has ended (also when a newer one overtook it).
    Future<Done> loadProfile();
    bool isLoading() const { return _loading; }
    LogoAvatar *avatar() const { return _avatar; }

    /// The part of a chosen file's path after its last separator, "/" or "\".
    static QString uploadName(const QString &chosenPath);

private:
    void _pickAndUploadLogo();
    void _showState();
    void _fillIdentity();
    void _fillDetails();

    std::optional<PharmacyModel> _record;
    bool _loading = true;
    std::optional<QString> _error;
    bool _uploading = false;
    WriteSender *_sender = nullptr;
    quint64 _generation = 0;

    LoadStateView *_state = nullptr;
    LogoAvatar *_avatar = nullptr;
    QLabel *_name = nullptr;
    QLabel *_code = nullptr;
    QFrame *_mobileChip = nullptr;
    QFrame *_addressChip = nullptr;
    QFrame *_licenseChip = nullptr;
    QWidget *_contactRows = nullptr;
    QVBoxLayout *_contactLayout = nullptr;
    QWidget *_metaRows = nullptr;
    QVBoxLayout *_metaLayout = nullptr;
};
