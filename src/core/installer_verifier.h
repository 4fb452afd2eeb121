#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

struct UpdateInfo;

/// The proof that a downloaded installer is the publisher's, for the version
/// and size the feed offered. The publisher signs, with Ed25519, the text
///
///   velora-desk-installer\n
///   version=<latest_version>\n
///   size=<size_bytes>\n
///   sha256=<lower-case hex of the installer's SHA-256>\n
///
/// so an installer signed for another version or size (an old release
/// offered again as new) fails as surely as an altered one.
namespace InstallerVerifier
{

QByteArray signedText(const QString &version, qint64 sizeBytes, const QByteArray &sha256);

/// The publisher key built into the application (raw 32 bytes; empty when the
/// build was configured without one).
QByteArray builtInPublisherKey();

/// Why the file is not the offered installer, or none when it is.
std::optional<QString> problem(const QString &path, const UpdateInfo &offer, const QByteArray &publicKey);

} // namespace InstallerVerifier
