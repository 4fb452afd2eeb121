#pragma once

#include "api_service.h"
#include "app_context.h"
#include "auth_provider.h"
#include "fake_backend.h"
#include "test_platform.h"
#include "toast_card.h"

#include "../shell/test_paged_pdf_tools.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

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

/// The Code 128 symbols zbarimg reads from a 300-dpi rendering of one page, in reading order.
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
    return out;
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
    auto *editor = view->findChild<QLineEdit *>(QStringLiteral("stickerCountEditor"));
    if (!editor || !editor->isVisible())
        return false;
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    return view->model()->index(row, column).data().toString() == text;
}
