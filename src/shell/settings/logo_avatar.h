#pragma once

#include <QAbstractButton>
#include <QImage>
#include <QPointer>
#include <QString>

class BusySpinner;
class QNetworkAccessManager;
class QNetworkReply;

/// The pharmacy's logo in a ring: the image of the stored path, the store
/// icon when there is none or it cannot be loaded, a spinner during an
/// upload. The image is fetched as a plain request: the session token
/// belongs to the backend's API, never to image addresses.
class LogoAvatar final : public QAbstractButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LogoAvatar)

public:
    explicit LogoAvatar(QWidget *parent = nullptr);
    ~LogoAvatar() override;

    /// Shows the image of `path` (empty: the store icon). Only the latest
    /// path's image is ever shown; a load for an older one is dropped.
    void setPath(const QString &path);
    QString path() const { return _path; }
    bool hasImage() const { return !_image.isNull(); }
    void setUploading(bool uploading);
    bool isUploading() const { return _uploading; }

    QSize sizeHint() const override { return { 76, 76 }; }

signals:
    /// The image of the current path arrived or failed.
    void imageSettled();

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QNetworkAccessManager *_network = nullptr;
    QPointer<QNetworkReply> _reply;
    BusySpinner *_spinner = nullptr;
    QString _path;
    QImage _image;
    bool _uploading = false;
};
