/*
 * Checks the desktop helpers with tables of input and expected output: which links may be opened,
 * which filter and start path a save dialog gets, and whether the icons draw. Each slot ending in
 * _data fills the rows that Qt Test then feeds, one at a time, to the slot of the same name. The
 * glyph rows are parsed from a header in the source tree, so that test needs VELORA_SOURCE_DIR in
 * its environment.
 */
#include "desktop_platform.h"
#include "material_icons.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTest>

class TestDesktopPlatform : public QObject
{
    Q_OBJECT

private slots:
    void canOpen_onlyKnownSchemes_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("https") << "https://example.com/contact" << true;
        QTest::newRow("http") << "http://example.com" << true;
        QTest::newRow("telephone") << "tel:+919876543210" << true;
        QTest::newRow("whatsapp") << "whatsapp://send?phone=919876543210&text=Hi" << true;
        QTest::newRow("mail") << "mailto:help@example.com" << true;
        // QUrl lower-cases the scheme as it parses, so this one arrives as https.
        QTest::newRow("upper-case scheme") << "HTTPS://example.com" << true;
        QTest::newRow("local file") << "file:///C:/Windows/System32/cmd.exe" << false;
        QTest::newRow("script") << "javascript:alert(1)" << false;
        // Without a scheme QUrl takes the text for a relative path, and its scheme is empty.
        QTest::newRow("no scheme") << "example.com" << false;
        QTest::newRow("empty") << "" << false;
    }
    void canOpen_onlyKnownSchemes()
    {
        QFETCH(QString, url);
        QFETCH(bool, allowed);
        QCOMPARE(desktopCanOpen(QUrl(url)), allowed);
    }

    void saveFilter_fromExtension_data()
    {
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("filter");
        QTest::newRow("pdf") << "pdf" << "PDF files (*.pdf)";
        // The leading dot is dropped and the label is upper case: .csv gives "CSV files (*.csv)".
        QTest::newRow("csv with dot") << ".csv" << "CSV files (*.csv)";
        QTest::newRow("none") << "" << "All files (*)";
    }
    void saveFilter_fromExtension()
    {
        QFETCH(QString, extension);
        QFETCH(QString, filter);
        QCOMPARE(saveFilterFor(extension), filter);
    }

    void saveDialogStart_opensInAnExistingFolder_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("start");
        const QString here = QDir::currentPath();
        const QString home = QDir::homePath();
        QTest::newRow("existing folder") << here << "sales.csv" << here + "/sales.csv";
        // Only the folder falls back to home; the suggested file name is kept.
        QTest::newRow("missing folder") << here + "/no-such-folder"
                                        << "sales.csv" << home + "/sales.csv";
        QTest::newRow("no folder") << ""
                                   << "invoice_INV-7.pdf" << home + "/invoice_INV-7.pdf";
        // The running test's own program file exists but is no folder, so a check for mere
        // existence would not be enough here.
        QTest::newRow("a file, not a folder") << QCoreApplication::applicationFilePath() << "a.pdf" << home + "/a.pdf";
        // Just the last part of the name is used: ../../etc/passwd becomes passwd inside the given
        // folder, so the name cannot lead out of it.
        QTest::newRow("path in the name ignored") << here << "../../etc/passwd" << here + "/passwd";
    }
    void saveDialogStart_opensInAnExistingFolder()
    {
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QFETCH(QString, start);
        // The test runs where the dialog would fall back to, so home must differ from it.
        QVERIFY(QDir::homePath() != QDir::currentPath());
        QCOMPARE(saveDialogStart(folder, name), start);
    }

    // Every glyph of the one list, read from its header, so that a new name
    // with a mistyped codepoint fails here rather than drawing nothing.
    void usedGlyphs_existAndDraw_data()
    {
        QTest::addColumn<uint>("glyph");
        // With the variable unset the path starts at /src and the open fails; the message then
        // shows the path that was tried.
        QFile header(qEnvironmentVariable("VELORA_SOURCE_DIR") + QStringLiteral("/src/core/material_glyphs.h"));
        QVERIFY2(header.open(QIODevice::ReadOnly), qPrintable(header.fileName()));
        static const QRegularExpression entry(QStringLiteral(R"(char32_t (\w+) = 0x([0-9a-fA-F]+);)"));
        int rows = 0;
        for (auto it = entry.globalMatch(QString::fromUtf8(header.readAll())); it.hasNext(); ++rows) {
            const QRegularExpressionMatch m = it.next();
            // The constant's name becomes the row's tag, so a failure names the glyph. A line
            // "char32_t sample = 0xE001;" would give the row "sample" with the value 57345.
            QTest::newRow(qPrintable(m.captured(1))) << m.captured(2).toUInt(nullptr, 16);
        }
        // If the header's layout no longer matched the pattern there would be no rows and no glyph
        // would be checked, so an empty table has to fail.
        QVERIFY(rows > 0);
    }
    void usedGlyphs_existAndDraw()
    {
        QFETCH(uint, glyph);
        QVERIFY(!MaterialIcons::fontPath().isEmpty());
        QVERIFY(MaterialIcons::hasGlyph(char32_t(glyph)));
        const QImage image = MaterialIcons::pixmap(char32_t(glyph), QColor(0x0F9D7A), 24, 1.0).toImage();
        // A font can hold a glyph with an empty outline, so hasGlyph() is not enough. Pixels more
        // than half opaque are counted, and more than ten are needed; faint edge pixels do not
        // count.
        int inked = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                inked += qAlpha(image.pixel(x, y)) > 128 ? 1 : 0;
        QVERIFY2(inked > 10, qPrintable(QString::number(inked)));
    }

    void missingGlyph_drawsNothing()
    {
        // A character the icon font lacks must leave the image wholly transparent, with no
        // placeholder box and no glyph from another font.
        QVERIFY(!MaterialIcons::hasGlyph(U'\U0001F600'));
        const QImage image = MaterialIcons::pixmap(U'\U0001F600', Qt::black, 24, 1.0).toImage();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                QCOMPARE(qAlpha(image.pixel(x, y)), 0);
    }
};

QTEST_MAIN(TestDesktopPlatform)
#include "test_desktop_platform.moc"
