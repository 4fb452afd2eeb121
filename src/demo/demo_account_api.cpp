/*
 * Answers the account requests of a demo server from state held in one DemoPharmacy. `answer`
 * picks a branch by path, reads the request fields and either changes the pharmacy or copies
 * values out of it into a DemoReply. Changes carry over between requests: a new password is what
 * the next login compares against, and an uploaded logo's path appears in later login and profile
 * replies. `handles` lists the same paths, so the two must be kept in step.
 */
#include "demo_account_api.h"

#include "demo_pharmacy.h"
#include "demo_request.h"

#include <QCoreApplication>

namespace {

DemoReply login(DemoPharmacy &p, const DemoRequest &r)
{
    if (r.action() != QLatin1String("login"))
        return DemoReply::unknown(QStringLiteral("/flutter_auth.php action ") + r.action());
    // One message covers both mismatches, so the reply does not tell which field was wrong.
    if (r.text(QStringLiteral("mobile")) != p.mobile || r.text(QStringLiteral("password")) != p.password)
        return DemoReply::refused(QStringLiteral("Invalid mobile number or password"));
    return DemoReply::success({{QStringLiteral("data"),
                                QJsonObject{{QStringLiteral("pharmacy_id"), p.pharmacyId},
                                            {QStringLiteral("pharmacy_name"), p.profile.value(QStringLiteral("name"))},
                                            {QStringLiteral("logo"), p.profile.value(QStringLiteral("logo"))},
                                            {QStringLiteral("mobile_number"), p.mobile},
                                            {QStringLiteral("token"), p.token}}}});
}

/// The single file part of a multipart upload.
QByteArray uploadedFile(const QByteArray &body)
{
    // The part's headers end at the first blank line; the content starts 4 bytes later, after that
    // CRLF pair.
    const qsizetype headerEnd = body.indexOf("\r\n\r\n");
    const qsizetype firstLineEnd = body.indexOf("\r\n");
    if (headerEnd < 0 || firstLineEnd < 0)
        return {};
    // The body's first line is the delimiter. For "--X", the content ends before the next
    // "\r\n--X"; that line break belongs to the delimiter, so it is not counted as file data.
    const QByteArray boundary = "\r\n" + body.left(firstLineEnd);
    const qsizetype end = body.indexOf(boundary, headerEnd + 4);
    // Without a closing delimiter the result is empty, which the caller reports as no file, just
    // as it does for an empty upload.
    return end < 0 ? QByteArray() : body.mid(headerEnd + 4, end - headerEnd - 4);
}

} // namespace

bool DemoAccountApi::handles(const QString &path)
{
    static const QStringList paths{QStringLiteral("/flutter_auth.php"),   QStringLiteral("/profile.php"),
                                   QStringLiteral("/bio.php"),            QStringLiteral("/change_password.php"),
                                   QStringLiteral("/upload_logo.php"),    QStringLiteral("/invoice_template.php"),
                                   QStringLiteral("/check_update.php")};
    return paths.contains(path);
}

std::optional<DemoReply> DemoAccountApi::answer(DemoPharmacy &p, const DemoRequest &r)
{
    const QString &path = r.path;
    if (path == QLatin1String("/flutter_auth.php"))
        return login(p, r);
    if (path == QLatin1String("/profile.php")) {
        // A copy, so that adding the mobile number shapes the reply without writing it into the
        // stored profile.
        QJsonObject pharmacy = p.profile;
        pharmacy.insert(QStringLiteral("mobile_number"), p.mobile);
        return DemoReply::success({{QStringLiteral("pharmacy"), pharmacy}});
    }
    if (path == QLatin1String("/bio.php"))
        return DemoReply::success(
            {{QStringLiteral("data"), QJsonObject{{QStringLiteral("bio1"), p.bio1}, {QStringLiteral("bio2"), p.bio2}}}});
    if (path == QLatin1String("/change_password.php")) {
        if (r.text(QStringLiteral("current_password")) != p.password)
            return DemoReply::refused(QStringLiteral("Current password is incorrect"));
        const QString next = r.text(QStringLiteral("new_password"));
        // Checked before anything is stored, so a refused change leaves the old password in force.
        if (next.size() < 6)
            return DemoReply::refused(QStringLiteral("New password must be at least 6 characters"));
        p.password = next;
        return DemoReply::success({{QStringLiteral("message"), QStringLiteral("Password changed successfully")}});
    }
    if (path == QLatin1String("/upload_logo.php")) {
        const QByteArray file = uploadedFile(r.raw);
        if (file.isEmpty())
            return DemoReply::refused(QStringLiteral("No file uploaded"));
        // Numbered from the count of logos held: with two stored, the next is demo_logo_3.png.
        const QString stored = QStringLiteral("uploads/logos/demo_logo_%1.png").arg(p.logos.size() + 1);
        p.logos.insert(stored, file);
        // The profile holds the path while the bytes stay in `logos` under the same key, so both
        // writes belong together.
        p.profile.insert(QStringLiteral("logo"), stored);
        return DemoReply::success({{QStringLiteral("logo"), stored}});
    }
    if (path == QLatin1String("/invoice_template.php")) {
        if (r.action() == QLatin1String("get"))
            return DemoReply::success({{QStringLiteral("template_id"), p.templateId}});
        if (r.action() == QLatin1String("set")) {
            const int id = r.integer(QStringLiteral("template_id"));
            // Templates run from 1 to 5; a refused id leaves the current choice in place.
            if (id < 1 || id > 5)
                return DemoReply::refused(QStringLiteral("Invalid template"));
            p.templateId = id;
            return DemoReply::success({{QStringLiteral("template_id"), id}});
        }
        return DemoReply::unknown(QStringLiteral("/invoice_template.php action ") + r.action());
    }
    if (path == QLatin1String("/check_update.php"))
        // The running version is the newest there is.
        return DemoReply::success({{QStringLiteral("latest_version"), QCoreApplication::applicationVersion()},
                                   {QStringLiteral("notes"), QString()}});
    // No value means the path is not served here, unlike an unknown action on a known path, which
    // does get a reply.
    return std::nullopt;
}
