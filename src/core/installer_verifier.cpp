/*
 * Checks a downloaded file against an update offer and gives the first reason to refuse it. Key
 * and signature lengths come first, then the file's size, and only then the costly hash. The
 * signature is verified over text rebuilt from the offer's version and size and the hash of the
 * file itself.
 */
#include "installer_verifier.h"

#include "update_info.h"

#include <QCryptographicHash>
#include <QFile>

#include <sodium.h>

namespace InstallerVerifier
{

QByteArray signedText(const QString &version, qint64 sizeBytes, const QByteArray &sha256)
{
    // These bytes must equal what was signed; a changed label, order or final line feed makes
    // every signature fail.
    return "velora-desk-installer\nversion=" + version.toUtf8() + "\nsize=" + QByteArray::number(sizeBytes)
        + "\nsha256=" + sha256.toHex() + '\n';
}

QByteArray builtInPublisherKey()
{
    return QByteArray::fromHex(QByteArrayLiteral(VELORA_UPDATE_PUBLIC_KEY));
}

std::optional<QString> problem(const QString &path, const UpdateInfo &offer, const QByteArray &publicKey)
{
    // A repeated call returns 1, so only a negative result is a failure.
    if (sodium_init() < 0)
        return QStringLiteral("the signature check could not start");
    // The verify call takes bare pointers and reads fixed lengths, so a shorter key or signature
    // would be read past its end.
    if (publicKey.size() != crypto_sign_PUBLICKEYBYTES)
        return QStringLiteral("this build has no publisher key to check updates with");
    if (offer.signature.size() != crypto_sign_BYTES)
        return QStringLiteral("the update carries no valid signature");

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("the installer cannot be read (%1)").arg(file.errorString());
    if (file.size() != offer.sizeBytes)
        return QStringLiteral("the installer is %1 bytes, not the offered %2").arg(file.size()).arg(offer.sizeBytes);
    // Hashing from the open file reads it in pieces, without holding the whole installer in
    // memory.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return QStringLiteral("the installer cannot be read (%1)").arg(file.errorString());

    const QByteArray text = signedText(offer.latestVersion, offer.sizeBytes, hash.result());
    const int verdict
        = crypto_sign_verify_detached(reinterpret_cast<const unsigned char *>(offer.signature.constData()),
            reinterpret_cast<const unsigned char *>(text.constData()), static_cast<unsigned long long>(text.size()),
            reinterpret_cast<const unsigned char *>(publicKey.constData()));
    if (verdict != 0)
        return QStringLiteral("the installer's signature does not match the publisher's key");
    return std::nullopt;
}

} // namespace InstallerVerifier
