/*
 * Tests UpdaterScript through plain calls, without starting a script or an installer. The script's
 * text is compared with a golden file and searched for path fragments, because the paths travel as
 * separate interpreter arguments, which the next test checks. The last test covers the way back,
 * where the installer's exit code is read from the application's own arguments. The golden file is
 * found through VELORA_SOURCE_DIR, so that variable must be set.
 */
#include "updater_script.h"

#include <QTest>

class TestUpdaterScript : public QObject
{
    Q_OBJECT

private slots:
    void text_matchesGoldenFile()
    {
        QFile golden(
            qEnvironmentVariable("VELORA_SOURCE_DIR") + QStringLiteral("/tests/core/data/velora_updater.bat.golden"));
        QVERIFY2(golden.open(QIODevice::ReadOnly), qPrintable(golden.fileName()));
        // The file is opened without the Text flag, so line endings count in this comparison.
        QCOMPARE(UpdaterScript::text(), golden.readAll());
    }

    // No path is ever part of the script: whatever a path holds, the text is the same.
    void text_holdsNoPath()
    {
        const QByteArray text = UpdaterScript::text();
        QVERIFY(!text.contains(":\\"));
        QVERIFY(!text.contains("velora_desk_setup"));
    }

    void interpreterArguments_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("app");
        QTest::newRow("plain") << "C:/Users/asha/AppData/Local/Velora/Velora PC/updates"
                               << "C:/Program Files/Velora PC/velora_desk.exe";
        // Percent signs mark variables in batch text; as arguments they must come through
        // unchanged.
        QTest::newRow("percent") << "C:/Users/50%off%PATH%/AppData/Local/Velora/Velora PC/updates"
                                 << "D:/Apps/100% Velora/velora_desk.exe";
        QTest::newRow("ampersand") << "C:/Users/Tom & Jerry/AppData/Local/updates"
                                   << "C:/Shop & Co/velora_desk.exe";
        QTest::newRow("quotes-like and carets") << "C:/Users/a^b (x)/updates"
                                                << "C:/P!/velora_desk.exe";
    }
    void interpreterArguments()
    {
        QFETCH(QString, folder);
        QFETCH(QString, app);
        const QString script = folder + QStringLiteral("/velora_updater.bat");
        const QString installer = folder + QStringLiteral("/velora_desk_setup.exe");
        const QStringList args = UpdaterScript::interpreterArguments(script, installer, app, 7310);
        // No quotes are added to the arguments. The expected side calls toNativeSeparators too, so
        // the test holds whichever separator the platform uses.
        QCOMPARE(args,
            (QStringList { "/c", QDir::toNativeSeparators(script), QDir::toNativeSeparators(installer),
                QDir::toNativeSeparators(app), "7310" }));
    }

    void installerExitCode_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("code");
        QTest::newRow("none") << QStringList { "velora_desk.exe" } << -1;
        QTest::newRow("success") << QStringList { "velora_desk.exe", "--installer-exit=0" } << 0;
        QTest::newRow("failed") << QStringList { "velora_desk.exe", "--installer-exit=5" } << 5;
        QTest::newRow("negative") << QStringList { "velora_desk.exe", "--installer-exit=-1073741510" } << -1073741510;
        QTest::newRow("empty code") << QStringList { "velora_desk.exe", "--installer-exit=" } << -1;
        QTest::newRow("not a number") << QStringList { "velora_desk.exe", "--installer-exit=x" } << -1;
    }
    void installerExitCode()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, code);
        // Here -1 stands for no code at all, so a row cannot use it as a real exit code.
        QCOMPARE(UpdaterScript::installerExitCode(arguments).value_or(-1), code);
    }
};

QTEST_GUILESS_MAIN(TestUpdaterScript)
#include "test_updater_script.moc"
