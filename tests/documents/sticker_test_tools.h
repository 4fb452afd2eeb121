#pragma once

#include "api_service.h"
#include "app_context.h"
#include "auth_provider.h"
#include "fake_backend.h"
#include "test_platform.h"
#include "toast_card.h"

#include "../shell/test_paged_pdf_tools.h"

#include <QLineEdit>
#include <QProcess>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

/// A logged-in pharmacy (id `pharmacyId`, or none) over a loopback fake backend,
/// with a window for the dialogs to open over.
struct StickerDesk {
    TestEnvironment env;
    FakeBackend backend;
    AppContext context;
    QWidget window;

    explicit StickerDesk(std::optional<QString> pharmacyId = QStringLiteral("12"))
    {
        ApiService::instance().setBaseUrlForTesting(backend.baseUrl());
        if (pharmacyId) {
            env.store.values = { { QStringLiteral("auth_token"), QStringLiteral("tok") },
                { QStringLiteral("pharmacy_id"), *pharmacyId },
                { QStringLiteral("pharmacy_name"), QStringLiteral("Shanti Medical") },
                { QStringLiteral("token_expiry"), env.clock.now().addDays(10).toString(Qt::ISODateWithMs) } };
        }
        AppContext::setInstance(&context);
        context.auth();
        QTRY_VERIFY(context.auth().status() != AuthStatus::uninitialized);
        ToastCard::setTimeScaleForTesting(20);
        window.resize(1000, 760);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    ~StickerDesk()
    {
        for (ToastCard *t : ToastCard::visibleToasts())
            t->dismiss();
        AppContext::setInstance(nullptr);
    }

    QList<FakeBackend::Request> saves() const
    {
        QList<FakeBackend::Request> out;
        for (const auto &r : backend.requestsTo(QStringLiteral("/bulk_inventory.php")))
            if (r.method == "POST")
                out.append(r);
        return out;
    }
    QList<FakeBackend::Request> gets(const QString &action) const
    {
        QList<FakeBackend::Request> out;
        for (const auto &r : backend.requestsTo(QStringLiteral("/bulk_inventory.php")))
            if (r.method == "GET" && r.query(QStringLiteral("action")) == action)
                out.append(r);
        return out;
    }
};

inline QStringList toastTexts()
{
    QStringList out;
    for (ToastCard *t : ToastCard::visibleToasts())
        out.append(t->message());
    return out;
}

template <typename T> T *child(QWidget *w, const char *name)
{
    T *c = w->findChild<T *>(QString::fromLatin1(name));
    if (!c)
        qFatal("no child %s", name);
    return c;
}

template <typename T> T *openDialog()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *d = qobject_cast<T *>(w); d && d->isVisible())
            return d;
    return nullptr;
}

/// The distinct Code 128 texts zbarimg reads from a 300-dpi rendering of one page, sorted
/// (zbarimg reports a text once however many stickers carry it).
inline QStringList decodeCode128(const QString &pdf, int page = 1)
{
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("page"));
    QProcess render;
    render.start(QStringLiteral("pdftoppm"),
        { QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-gray"), QStringLiteral("-png"),
            QStringLiteral("-singlefile"), QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
            QString::number(page), pdf, base });
    if (!render.waitForFinished(60000) || render.exitCode() != 0)
        return { QStringLiteral("<pdftoppm failed>") };
    QProcess scan;
    scan.start(QStringLiteral("zbarimg"),
        { QStringLiteral("-q"), QStringLiteral("--raw"), QStringLiteral("-Sdisable"),
            QStringLiteral("-Scode128.enable"), base + QStringLiteral(".png") });
    if (!scan.waitForFinished(60000))
        return { QStringLiteral("<zbarimg failed>") };
    QStringList out = QString::fromUtf8(scan.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    out.sort();
    return out;
}

/// How many stickers print `code`: each shows it twice, under the bars and at the end of its bottom line.
inline int stickersWithCode(const QString &pdf, const QString &code)
{
    int words = 0;
    for (const PdfTools::Word &w : PdfTools::words(pdf))
        words += w.text == code ? 1 : 0;
    return words / 2;
}

inline QString writeTemp(QTemporaryDir &dir, const QByteArray &bytes, const QString &name = QStringLiteral("s.pdf"))
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

/// Types `text` into the count cell of `row` as a clerk does: F2, select all, type, Enter.
inline bool typeCount(QTableView *view, int row, int column, const QString &text)
{
    view->setFocus();
    view->setCurrentIndex(view->model()->index(row, column));
    QTest::keyClick(view, Qt::Key_F2);
    QLineEdit *editor = nullptr;
    // A closed editor lingers hidden until deleted: take the open one.
    for (QLineEdit *e : view->findChildren<QLineEdit *>(QStringLiteral("stickerCountEditor")))
        if (e->isVisible())
            editor = e;
    if (!editor)
        return false;
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    // The view commits the editor's text on its next turn of the event loop.
    QCoreApplication::processEvents();
    const QString now = view->model()->index(row, column).data().toString();
    if (now != text)
        qWarning() << "count cell holds" << now;
    return now == text;
}
