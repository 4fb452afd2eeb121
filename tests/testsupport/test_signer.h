#pragma once

#include "installer_verifier.h"

#include <QByteArray>
#include <QCryptographicHash>

#include <sodium.h>

/// A publisher's Ed25519 key pair made for one test run only: no private key
/// is ever stored.
struct TestSigner {
    TestSigner()
    {
        if (sodium_init() < 0)
            qFatal("libsodium does not start");
        publicKey.resize(crypto_sign_PUBLICKEYBYTES);
        secretKey.resize(crypto_sign_SECRETKEYBYTES);
        crypto_sign_keypair(
            reinterpret_cast<unsigned char *>(publicKey.data()), reinterpret_cast<unsigned char *>(secretKey.data()));
    }

    QByteArray sign(const QByteArray &message) const
    {
        QByteArray signature(crypto_sign_BYTES, '\0');
        crypto_sign_detached(reinterpret_cast<unsigned char *>(signature.data()), nullptr,
            reinterpret_cast<const unsigned char *>(message.constData()),
            static_cast<unsigned long long>(message.size()),
            reinterpret_cast<const unsigned char *>(secretKey.constData()));
        return signature;
    }

    /// The signature a publisher puts in the feed for these installer bytes.
    QByteArray signInstaller(const QString &version, const QByteArray &bytes) const
    {
        return sign(InstallerVerifier::signedText(
            version, bytes.size(), QCryptographicHash::hash(bytes, QCryptographicHash::Sha256)));
    }

    QByteArray publicKey;
    QByteArray secretKey;
};
