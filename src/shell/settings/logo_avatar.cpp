/*
 * Loads and paints a round logo button. A new path drops the old image and any running direct
 * request, then loads the picture either through the API transport or with a plain GET; both ways
 * end by storing the decoded image, repainting and emitting imageSettled. Each answer is first
 * checked against the current path or reply, so a late one for an earlier path changes nothing.
 * Painting depends on the stored image and the uploading flag.
 */
#include "logo_avatar.h"

#include "api_service.h"
#include "app_theme.h"
#include "busy_spinner.h"
#include "material_icons.h"

#include <QKeyEvent>
#include <QLinearGradient>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <QPainterPath>

namespace
{

/// A logo is a small picture; anything past this is not one.
constexpr qint64 kMaxImageBytes = 8 * 1024 * 1024;
// Both ways of loading share this limit: 30000 ms is 30 seconds.
constexpr int kImageTimeoutMs = 30000;

} // namespace

LogoAvatar::LogoAvatar(QWidget *parent)
    : QAbstractButton(parent)
    , _network(new QNetworkAccessManager(this))
{
    setObjectName(QStringLiteral("logoAvatar"));
    setFixedSize(sizeHint());
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setToolTip(QStringLiteral("Click to change logo"));
    setAccessibleName(QStringLiteral("Click to change logo"));
    // Images carry no cookies or credentials of any kind.
    _network->setCookieJar(nullptr);
    _spinner = new BusySpinner(this);
    _spinner->setDiameter(22, 2.5);
    _spinner->setColor(AppTheme::current().primary);
    // Centres the spinner from the fixed size set above; before setFixedSize, width() and height()
    // would not yet be 76.
    _spinner->move((width() - _spinner->sizeHint().width()) / 2, (height() - _spinner->sizeHint().height()) / 2);
    _spinner->hide();
}

LogoAvatar::~LogoAvatar()
{
    // Aborting emits finished, whose handler uses this object's members, so it has to happen while
    // they still exist.
    if (_reply)
        _reply->abort();
}

void LogoAvatar::setPath(const QString &path)
{
    // Setting the same path again starts no load and emits no imageSettled, even if the earlier
    // load failed.
    if (path == _path)
        return;
    _path = path;
    _image = QImage();
    if (_reply) {
        QNetworkReply *old = _reply;
        // Cleared before abort(), which emits finished: the handler then sees a reply that is no
        // longer current and leaves without emitting imageSettled for the old path.
        _reply = nullptr;
        old->abort();
    }
    update();
    // With no path the signal comes before setPath returns, so a listener must be connected
    // beforehand.
    if (path.isEmpty()) {
        emit imageSettled();
        return;
    }
    const QUrl url(ApiService::instance().imageUrl(path));
    if (!ApiService::instance().usesNetwork()) {
        // A stand-in backend serves its own images: the picture comes from where the answers come from,
        // within the session like every other request.
        ApiService::instance().transport().send(
            { ApiRequest::Kind::Get, path, url, ApiService::instance().headers(), {}, kImageTimeoutMs }, this,
            [this, path](ApiTransportResult r) {
                if (path != _path)
                    return;
                QImage image;
                // A body of exactly 8388608 bytes still passes. Any other outcome leaves the image
                // null, which paints the store icon.
                if (r.outcome == ApiTransportResult::Outcome::Answered && r.status == 200
                    && r.body.size() <= kMaxImageBytes)
                    image.loadFromData(r.body);
                _image = image;
                update();
                emit imageSettled();
            });
        return;
    }
    QNetworkRequest request(url);
    request.setTransferTimeout(kImageTimeoutMs);
    // A redirect to another scheme, host or port ends the request with an error.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    QNetworkReply *reply = _network->get(request);
    _reply = reply;
    // Stops an oversized download while it runs. The abort ends in finished with an error, so the
    // partial data is not decoded.
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if (received > kMaxImageBytes)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        // Comes before the check so that outdated replies are freed too.
        reply->deleteLater();
        if (reply != _reply)
            return;
        _reply = nullptr;
        QImage image;
        if (reply->error() == QNetworkReply::NoError)
            image.loadFromData(reply->readAll());
        _image = image;
        update();
        emit imageSettled();
    });
}

void LogoAvatar::setUploading(bool uploading)
{
    // Changes only the look: the button still takes clicks, so its owner has to ignore them during
    // an upload.
    _uploading = uploading;
    _spinner->setVisible(uploading);
    setCursor(uploading ? Qt::BusyCursor : Qt::PointingHandCursor);
    update();
}

void LogoAvatar::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void LogoAvatar::paintEvent(QPaintEvent *)
{
    const AppTheme::Colors &c = AppTheme::current();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // At 76 by 76 the ring is 72 wide and the inner disc 64, which leaves a gradient band of 4 on
    // each side.
    const QRectF ring(2, 2, width() - 4, height() - 4);
    QLinearGradient gradient(ring.topLeft(), ring.bottomRight());
    gradient.setColorAt(0, c.primary);
    gradient.setColorAt(1, c.secondary);
    p.setPen(hasFocus() ? QPen(c.primary.darker(140), 2) : Qt::NoPen);
    p.setBrush(gradient);
    p.drawEllipse(ring);
    const QRectF inner(ring.center().x() - 32, ring.center().y() - 32, 64, 64);
    p.setPen(Qt::NoPen);
    p.setBrush(c.card);
    p.drawEllipse(inner);
    if (!_uploading) {
        if (!_image.isNull()) {
            QPainterPath clip;
            clip.addEllipse(inner);
            // The saved state limits the clip to the picture; without the restore the camera badge
            // would be cut off as well.
            p.save();
            p.setClipPath(clip);
            p.drawImage(inner,
                _image.scaled(
                    QSize(64, 64) * devicePixelRatioF(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation));
            p.restore();
        } else {
            MaterialIcons::paint(p, inner, MaterialIcons::Glyph::store, c.primary, 32);
        }
    }
    // The camera badge says a click changes the logo.
    const QRectF badge(width() - 24, height() - 24, 22, 22);
    p.setBrush(AppTheme::current().strongText);
    p.setPen(QPen(Qt::white, 1.5));
    p.drawEllipse(badge);
    MaterialIcons::paint(p, badge, MaterialIcons::Glyph::photoCamera, Qt::white, 13);
}
