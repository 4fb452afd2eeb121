/*
 * Runs as two kinds of process from one binary. A child, marked by an environment variable, draws
 * the application's sections, an icon, invoices and stickers into a folder; the parent starts that
 * child under three font configurations and compares what the folders hold. The three folders are
 * filled once in initTestCase, and the later tests read them, so a picture or PDF is found by the
 * same file name in each run. Pictures are compared for ink and by blocks of mean grey, PDFs by
 * the names of the faces they embed. One group of tests needs no child: it recomputes the
 * checksums inside renamed font files.
 */
#include "app_setup.h"

#include "built_in_fonts.h"
#include "font_family_rename.h"

#include "api_service.h"
#include "app_context.h"
#include "auth_gate.h"
#include "dashboard_screen.h"
#include "fake_backend.h"
#include "invoice_design.h"
#include "material_icons.h"
#include "platform.h"
#include "sidebar_row.h"
#include "stickers/sticker_label.h"
#include "stickers/sticker_sheet.h"
#include "test_platform.h"
#include "velora_desk_app.h"

#include "../documents/invoice_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

/// The application draws with its own faces: with no font installed at all
/// (a font configuration without font folders) every section, its icons and
/// the invoices look as they do on a desktop that has the usual fonts.
namespace
{

// Shared by the child's loop and the parent's data rows, so every picture the child writes has a
// row that reads it.
constexpr int kSections = 8;
// Set only for the child. main() takes a non-empty value as the order to render, and the value is
// the folder to write into.
const char *const kSceneDirVariable = "VELORA_FONT_SCENE_DIR";

// --- the child process: renders what the parent compares ---------------------

bool inked(const QImage &image, const QRect &rect)
{
    // Clipped first, so that no pixel outside the picture is read. A rectangle wholly outside
    // becomes empty and counts as not inked.
    const QRect r = rect.intersected(image.rect());
    if (r.isEmpty())
        return false;
    // The top left pixel stands for the background, so the check needs no fixed colour and works
    // on light and dark surfaces.
    const QColor corner = image.pixelColor(r.topLeft());
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const int d = std::abs(c.red() - corner.red()) + std::abs(c.green() - corner.green())
                + std::abs(c.blue() - corner.blue());
            // The three channel differences are added, giving 0 to 765. Grey 200 on grey 230 gives
            // 90 and does not count; grey 199 gives 93 and does.
            n += d > 90 ? 1 : 0;
        }
    }
    return n >= 6;
}

/// The places of the icons in the window: the sidebar's (painted from the
/// icon font) and every picture label of the section (icons, the logo).
QList<QRect> iconRects(QWidget *window, QWidget *section)
{
    QList<QRect> rects;
    for (SidebarRow *row : window->findChildren<SidebarRow *>()) {
        if (!row->isVisible())
            continue;
        // The icon square is 21 pixels wide, 14 from the row's left edge and centred in its
        // height: a row 45 high puts it at (45 - 21) / 2 = 12.
        const QPoint topLeft = row->mapTo(window, QPoint(14, (row->height() - 21) / 2));
        rects.append(QRect(topLeft, QSize(21, 21)));
    }
    for (QLabel *label : section->findChildren<QLabel *>()) {
        // A label exactly 80 wide is still taken; wider pictures are left out, as are hidden
        // labels and labels with text only.
        if (!label->isVisible() || label->pixmap().isNull() || label->width() > 80)
            continue;
        // Mapped to the window, because the rectangles are later looked up in a picture of the
        // whole window.
        rects.append(QRect(label->mapTo(window, QPoint(0, 0)), label->size()));
    }
    return rects;
}

// Draws everything into `dir` and returns the process's exit code: 0 when complete, otherwise a
// number for the stage that failed (3 dashboard, 4 section, 5 greeting, 6 invoice, 7 stickers, 8
// font list). The parent accepts only 0, so a half-filled folder is never compared.
int renderScenes(const QString &dir)
{
    prepareToolkit();
    TestEnvironment env;
    FakeBackend backend;
    // Done before the window exists, so that requests made while it starts already go to the fake
    // backend.
    ApiService::instance().setBaseUrlForTesting(backend.baseUrl());
    backend.on("GET", "/dashboard_overview.php",
        FakeBackend::Reply::json(QByteArray(R"({"success":true,"bookings":{"today":3,"pending":1}})")));
    backend.on("GET", "/doctor_bookings_summary.php", FakeBackend::Reply::json(QByteArray(R"({"doctors":[]})")));
    // A stored session, since nothing here logs in. The expiry is counted from the platform's
    // clock, not written as a fixed date, so it lies 20 days ahead whenever the test runs.
    env.store.values
        = { { "auth_token", "fixture-token" }, { "pharmacy_id", "12" }, { "pharmacy_name", "Shanti Medical Hall" },
              { "token_expiry", Platform::clock().now().addDays(20).toString(Qt::ISODateWithMs) } };

    AppContext context;
    registerSubsystems(context);
    VeloraDeskApp window(&context);
    window.resize(1200, 760);
    window.show();
    DashboardScreen *dashboard = nullptr;
    // The condition assigns as it polls: `dashboard` stays null until the gate's current page is a
    // DashboardScreen, and holds that page once the wait succeeds.
    if (!QTest::qWaitFor([&] { return (dashboard = qobject_cast<DashboardScreen *>(window.gate()->currentPage())); },
            TestWait::acrossProcessMs))
        return 3;
    for (int i = 0; i < kSections; ++i) {
        dashboard->goTo(i);
        // Keeps the event loop running for half a second, so that replies and repaints are handled
        // before the picture is taken.
        QTest::qWait(500);
        const QImage image = window.grab().toImage();
        if (!image.save(dir + QStringLiteral("/section_%1.png").arg(i)))
            return 4;
        // One line for each icon, "x y width height", in the form readRects() parses. It is
        // written right after the grab, with no event loop between, so the places belong to the
        // picture.
        QFile rects(dir + QStringLiteral("/section_%1.txt").arg(i));
        if (!rects.open(QIODevice::WriteOnly))
            return 4;
        for (const QRect &r : iconRects(&window, dashboard->currentSection()))
            rects.write(QStringLiteral("%1 %2 %3 %4\n").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toUtf8());
        // The greeting is grabbed on its own, so that warm colours elsewhere in the section cannot
        // be counted as the waving hand.
        if (i == 0) {
            auto *greeting = dashboard->currentSection()->findChild<QLabel *>(QStringLiteral("homeGreeting"));
            if (!greeting || !greeting->grab().save(dir + QStringLiteral("/greeting.png")))
                return 5;
        }
    }
    // A standalone icon as the views draw it, outside any window.
    MaterialIcons::pixmap(MaterialIcons::Glyph::settings, Qt::black, 48, 1.0).save(dir + QStringLiteral("/icon.png"));

    InvoiceData data = fixtureInvoice();
    // One name in two scripts, Devanagari and Bengali, so that each invoice needs a face for both.
    // The invoice tests look for those two faces by name.
    data.invoice.customerName = QString::fromUtf8("राहुल দাস");
    for (int design = 1; design <= 5; ++design) {
        const std::optional<QByteArray> pdf = Invoice::toPdf(Invoice::buildDesign(data, design));
        QFile file(dir + QStringLiteral("/invoice_%1.pdf").arg(design));
        // The order matters: the PDF is tested before it is dereferenced, and a short write fails
        // like a missing PDF does.
        if (!pdf || !file.open(QIODevice::WriteOnly) || file.write(*pdf) != pdf->size())
            return 6;
    }
    const QByteArray stickers = buildStickerPdfBytes({ StickerLabel(9, QStringLiteral("Crocin 500"), 30,
        QStringLiteral("P12-9"), QStringLiteral("AB123"), QStringLiteral("2026-03-31"), 2) });
    QFile stickerFile(dir + QStringLiteral("/stickers.pdf"));
    if (stickers.isEmpty() || !stickerFile.open(QIODevice::WriteOnly) || stickerFile.write(stickers) != stickers.size())
        return 7;
    // Every font file the run holds open, after drawing every section and document.
    QFile maps(QStringLiteral("/proc/self/maps"));
    // The list comes from the process's own memory map, which Linux offers as a text file. It
    // names font files that are mapped into memory at this point.
    QFile opened(dir + QStringLiteral("/opened_fonts.txt"));
    if (!maps.open(QIODevice::ReadOnly) || !opened.open(QIODevice::WriteOnly))
        return 8;
    for (const QByteArray &line : maps.readAll().split('\n')) {
        // The path is the rest of the line from its first slash. Lines without a slash, such as
        // those of anonymous memory, are dropped by the test below. A file mapped in several
        // pieces appears several times, which does not matter because the parent checks each path
        // by itself.
        const QByteArray path = line.mid(line.indexOf('/'));
        if (line.contains('/') && QRegularExpression(QStringLiteral("\\.(ttf|otf|ttc)$"), QRegularExpression::CaseInsensitiveOption)
                                      .match(QString::fromUtf8(path))
                                      .hasMatch())
            opened.write(path + '\n');
    }
    return 0;
}

// --- the test process --------------------------------------------------------

QList<QRect> readRects(const QString &path)
{
    QList<QRect> rects;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return rects;
    for (const QByteArray &line : f.readAll().split('\n')) {
        const QList<QByteArray> n = line.split(' ');
        // "14 52 21 21" becomes a rectangle at 14,52 of 21 by 21. The empty piece after the last
        // line break has one field, not four, and is skipped.
        if (n.size() == 4)
            rects.append(QRect(n[0].toInt(), n[1].toInt(), n[2].toInt(), n[3].toInt()));
    }
    return rects;
}

/// The faces a PDF embeds, without the subset prefix ("ABCDEF+DejaVuSans" -> "DejaVuSans").
QStringList embeddedFaces(const QString &pdf)
{
    QProcess p;
    // Needs the pdffonts command on the search path. If it cannot be started there is no output,
    // and the list comes back empty.
    p.start(QStringLiteral("pdffonts"), { pdf });
    p.waitForFinished(30000);
    QStringList faces;
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'));
    // The first two lines are the table's heading and its rule of dashes.
    for (const QString &line : lines.mid(2)) {
        QString name = line.section(QLatin1Char(' '), 0, 0);
        name.remove(QRegularExpression(QStringLiteral("^[A-Z]{6}\\+")));
        // A PDF may embed several subsets of one face; without the prefix they share a name, and
        // the name is kept once.
        if (!name.isEmpty() && !faces.contains(name))
            faces.append(name);
    }
    // Sorted, so that two lists compare equal whatever order the PDFs name their faces in.
    faces.sort();
    return faces;
}

/// Blocks of 8 by 8 pixels whose mean grey differs by more than a sixth.
int differingBlocks(const QImage &a, const QImage &b)
{
    int differing = 0;
    // Only whole blocks are visited; a strip narrower than 8 pixels at the right or bottom edge is
    // not compared. `b` is read at the coordinates of `a`, so callers check first that the sizes
    // are equal.
    for (int by = 0; by + 8 <= a.height(); by += 8)
        for (int bx = 0; bx + 8 <= a.width(); bx += 8) {
            int sumA = 0;
            int sumB = 0;
            for (int y = by; y < by + 8; ++y)
                for (int x = bx; x < bx + 8; ++x) {
                    sumA += qGray(a.pixel(x, y));
                    sumB += qGray(b.pixel(x, y));
                }
            // The sums cover 64 pixels, so the limit is 64 * 255 / 6 = 2720, a mean difference of
            // 42.5. Means of 250 and 200 differ by 3200 in sum and count; 250 and 210 differ by
            // 2560 and do not.
            differing += std::abs(sumA - sumB) > 64 * 255 / 6 ? 1 : 0;
        }
    return differing;
}

/// Pixels of a warm, saturated colour: the waving hand's yellow skin.
int colourPixels(const QImage &image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The low blue limit keeps white out: (255, 200, 60) counts, (255, 255, 255) does not.
            // Pixels that are mostly transparent are left out too.
            n += c.alpha() > 200 && c.red() > 200 && c.green() > 120 && c.blue() < 110 ? 1 : 0;
        }
    return n;
}

} // namespace

// Holds the folders of the three child runs and the tests that compare them. The tests only read
// those folders, so they do not depend on one another's order, but all of them come after
// initTestCase.
class TestBuiltInFonts : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir _work;
    // This and the next two are the output folders of the three runs; render() leaves one empty
    // when its child failed.
    QString _usual;
    QString _bare;
    QString _impostor;

    QString _impostors;

    enum class Fonts { usual, none, impostors };

    // Runs this same program as a child under the given fonts and returns its output folder, or an
    // empty string on failure. `name` must differ between runs, since it names the output folder,
    // the configuration file and the font cache.
    QString render(const QString &name, Fonts fonts)
    {
        const QString dir = _work.filePath(name);
        QDir().mkpath(dir);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kSceneDirVariable), dir);
        // The usual run keeps the inherited configuration, and with it whatever fonts this machine
        // has.
        if (fonts != Fonts::usual) {
            // No font folder (the machine has no fonts at all), or only the
            // folder of faces that take the built-in faces' names.
            const QString conf = _work.filePath(name + QStringLiteral(".conf"));
            QFile f(conf);
            if (!f.open(QIODevice::WriteOnly))
                return {};
            const QByteArray folder
                = fonts == Fonts::impostors ? "<dir>" + _impostors.toUtf8() + "</dir>" : QByteArray();
            // This file takes the place of the system's configuration, so only the folder named in
            // it, if there is one, is searched. The cache folder is the run's own, which keeps one
            // run's font cache out of another's.
            f.write("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>" + folder
                + "<cachedir>" + _work.filePath(name + QStringLiteral("-fc-cache")).toUtf8()
                + "</cachedir></fontconfig>\n");
            // Closed before the child starts, so that the buffered text is on disk when it is
            // read.
            f.close();
            env.insert(QStringLiteral("FONTCONFIG_FILE"), conf);
        }
        QProcess child;
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {});
        // The exit code means something only after a normal end, so a crash is tested for
        // separately. A child still running after two minutes is killed when `child` goes out of
        // scope.
        if (!child.waitForFinished(120000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
            qWarning("scene renderer ended with %d", child.exitCode());
            return {};
        }
        return dir;
    }

private slots:
    /// Faces that take the names of the built-in ones but draw other glyphs
    /// (a monospaced face under each name), as a machine may have installed.
    void makeImpostors()
    {
        _impostors = _work.filePath(QStringLiteral("impostors"));
        QDir().mkpath(_impostors);
        BuiltInFonts::registerAll();
        QFile mono(QStringLiteral(":/fonts/LiberationMono-Regular.ttf"));
        QVERIFY(mono.open(QIODevice::ReadOnly));
        const QByteArray bytes = mono.readAll();
        const QStringList names = { "Noto Sans", "DejaVu Sans", "Liberation Sans", "Liberation Mono",
            "Noto Sans Devanagari", "Noto Sans Bengali", "Material Icons", "Noto Color Emoji" };
        for (int i = 0; i < names.size(); ++i) {
            const QString family = names.at(i);
            // The callback is given an old name and returns the new one. Names without "Liberation
            // Mono" in them pass unchanged, and for the family "Liberation Mono" itself the
            // replacement changes nothing.
            const FontFamilyRename::Renamed renamed = FontFamilyRename::withNames(bytes, [&family](const QString &old) {
                QString name = old;
                return name.replace(QStringLiteral("Liberation Mono"), family);
            });
            QCOMPARE(FontFamilyRename::familyOf(renamed.font), family);
            QFile out(_impostors + QStringLiteral("/impostor-%1.ttf").arg(i));
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(renamed.font);
        }
    }

    // Takes an argument and returns a value, so Qt Test does not run it as a test although it
    // stands among the slots.
    static QStringList openedFonts(const QString &dir)
    {
        QFile f(dir + QStringLiteral("/opened_fonts.txt"));
        if (!f.open(QIODevice::ReadOnly))
            return { QStringLiteral("<no list>") };
        return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

    void initTestCase()
    {
        QVERIFY(_work.isValid());
        // Must come before the impostor run, whose configuration names the folder filled here.
        makeImpostors();
        _usual = render(QStringLiteral("usual"), Fonts::usual);
        _bare = render(QStringLiteral("bare"), Fonts::none);
        _impostor = render(QStringLiteral("impostor"), Fonts::impostors);
        // A failed check here makes Qt Test skip the test functions, so none of them meets an
        // empty folder name.
        QVERIFY(!_usual.isEmpty());
        QVERIFY(!_bare.isEmpty());
        QVERIFY(!_impostor.isEmpty());
    }

    /// Installed faces of the built-in faces' names are never opened: not
    /// the usual ones of this machine, not stand-ins under those names.
    /// A renamed face keeps valid checksums: its new name table's record and
    /// the whole file's adjustment in the head table, whatever the length of
    /// the new names (the sum reads whole words, the last one padded). The
    /// screens' faces, renamed by the build, are shipped so.
    void renamedFaces_keepValidChecksums_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<bool>("shippedRenamed");
        const QList<std::pair<QString, bool>> files = { { QStringLiteral(":/fonts/NotoSans-Regular.ttf"), true },
            { QStringLiteral(":/fonts/NotoSans-Bold.ttf"), true },
            { QStringLiteral(":/fonts/MaterialIcons-Regular.ttf"), true },
            { QStringLiteral(":/fonts/NotoColorEmoji-WavingHand.ttf"), true },
            { QStringLiteral(":/fonts/DejaVuSans.ttf"), false },
            { QStringLiteral(":/fonts/LiberationMono-Regular.ttf"), false } };
        // Six files with three prefixes make 18 rows. The prefixes are 7, 1 and 3 characters long,
        // so the name tables differ in length.
        for (const auto &[file, shipped] : files)
            for (const QString &prefix : { QStringLiteral("Velora "), QStringLiteral("V"), QStringLiteral("Ab ") })
                QTest::addRow("%s, \"%s\"", qPrintable(file.section(u'/', -1)), qPrintable(prefix))
                    << file << prefix << shipped;
    }

    void renamedFaces_keepValidChecksums()
    {
        QFETCH(QString, file);
        QFETCH(QString, prefix);
        QFETCH(bool, shippedRenamed);
        BuiltInFonts::registerScreenFaces();
        QFile in(file);
        QVERIFY(in.open(QIODevice::ReadOnly));
        const QByteArray shipped = in.readAll();
        const QString shippedFamily = FontFamilyRename::familyOf(shipped);
        QCOMPARE(shippedFamily.startsWith(FontFamilyRename::builtInPrefix()), shippedRenamed);
        // QVERIFY and QCOMPARE return only from this lambda when they fail, so each call is
        // followed by a look at currentTestFailed().
        const auto check = [](const QByteArray &font) {
            QVERIFY(!font.isEmpty());
            // Reading past the end gives 0, which serves as the padding of a last, incomplete
            // word.
            const auto byte = [&font](qsizetype at) { return at < font.size() ? quint32(uchar(font.at(at))) : 0u; };
            // Font files store their numbers with the highest byte first.
            const auto word = [&](qsizetype at) {
                return byte(at) << 24 | byte(at + 1) << 16 | byte(at + 2) << 8 | byte(at + 3);
            };
            // Summed a byte at a time here, so a fault of the word-wise sum shows.
            const auto sum = [&](qsizetype from, qsizetype length) {
                quint32 s = 0;
                for (qsizetype i = 0; i < length; i += 4) {
                    quint32 w = 0;
                    // Bytes beyond `length` count as zero even where the file goes on with another
                    // table. For a length of 6 the second word is bytes 4 and 5 followed by two
                    // zeros.
                    for (int b = 0; b < 4; ++b)
                        w = w << 8 | (i + b < length ? byte(from + i + b) : 0u);
                    s += w;
                }
                return s;
            };
            // The head table's adjustment is chosen so that the words of the whole file add up to
            // this constant, modulo 2 to the power of 32. A byte changed after the adjustment was
            // set would normally show here.
            QCOMPARE(sum(0, font.size()), 0xB1B0AFBAu);
            // The number of tables is a 16-bit value at offset 4, the upper half of the word read
            // there.
            const quint32 tables = word(4) >> 16;
            bool sawName = false;
            for (quint32 i = 0; i < tables; ++i) {
                // The table directory follows a 12-byte header, 16 bytes to a record, so record 2
                // starts at 12 + 32 = 44. In a record the tag comes first, then the checksum at 4,
                // the offset at 8 and the length at 12.
                const qsizetype record = 12 + qsizetype(i) * 16;
                if (font.mid(record, 4) != "name")
                    continue;
                sawName = true;
                QCOMPARE(word(record + 4), sum(word(record + 8), word(record + 12)));
            }
            // Without this a font lacking a name table would pass, as the loop would have compared
            // nothing.
            QVERIFY(sawName);
        };
        if (shippedRenamed) {
            check(shipped);
            if (QTest::currentTestFailed())
                return;
        }
        const QByteArray renamed = FontFamilyRename::withPrefix(shipped, prefix).font;
        check(renamed);
        if (QTest::currentTestFailed())
            return;
        // The prefix goes before the family as shipped, even if that already carries one: "V" and
        // "DejaVu Sans" give "VDejaVu Sans".
        QCOMPARE(FontFamilyRename::familyOf(renamed), prefix + shippedFamily);
    }

    void installedFacesOfTheSameNames_areNeverOpened()
    {
        const QStringList builtInFiles = { "NotoSans-Regular.ttf", "NotoSans-Bold.ttf", "DejaVuSans.ttf",
            "DejaVuSans-Bold.ttf", "LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf",
            "LiberationMono-Regular.ttf", "MaterialIcons-Regular.ttf", "NotoColorEmoji.ttf",
            "NotoSansDevanagari-Regular.ttf", "NotoSansBengali-Regular.ttf" };
        // The machine's fonts may lie in any folder, so this run is judged by file name; the
        // impostors lie in a known folder, so the next loop goes by path.
        for (const QString &path : openedFonts(_usual))
            QVERIFY2(!builtInFiles.contains(QFileInfo(path).fileName()), qPrintable(path));
        for (const QString &path : openedFonts(_impostor))
            QVERIFY2(!path.startsWith(_impostors), qPrintable(path));
    }

    /// With same-named faces installed, every section draws as it does with
    /// none installed: the built-in faces are the ones drawn.
    void sameNamedInstalledFaces_drawTheBuiltInFaces_data()
    {
        QTest::addColumn<int>("section");
        for (int i = 0; i < kSections; ++i)
            QTest::newRow(qPrintable(QString::number(i))) << i;
    }
    void sameNamedInstalledFaces_drawTheBuiltInFaces()
    {
        QFETCH(int, section);
        const QString png = QStringLiteral("/section_%1.png").arg(section);
        const QImage impostor(_impostor + png);
        const QImage bare(_bare + png);
        QVERIFY(!impostor.isNull() && !bare.isNull());
        QCOMPARE(impostor.size(), bare.size());
        const int blocks = differingBlocks(impostor, bare);
        // A small allowance, not equality: a picture of 1200 by 760 has 150 * 95 = 14250 blocks,
        // of which 12 may differ.
        QVERIFY2(blocks <= 12, qPrintable(QStringLiteral("%1 blocks differ").arg(blocks)));
        QCOMPARE(embeddedFaces(_impostor + QStringLiteral("/invoice_1.pdf")),
            embeddedFaces(_bare + QStringLiteral("/invoice_1.pdf")));
    }

    void noInstalledFonts_reallyNone()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The very file render() wrote for the run named "bare". An empty list from fc-list shows
        // that the comparisons with that run really are made against a machine without fonts.
        env.insert(QStringLiteral("FONTCONFIG_FILE"), _work.filePath(QStringLiteral("bare.conf")));
        QProcess list;
        list.setProcessEnvironment(env);
        list.start(QStringLiteral("fc-list"), {});
        QVERIFY(list.waitForFinished(30000));
        QCOMPARE(list.readAllStandardOutput().trimmed(), QByteArray());
    }

    void sections_drawTheirIconsAndTextWithoutInstalledFonts_data()
    {
        QTest::addColumn<int>("section");
        // Titles for the rows only; the test goes by the index, which is also the number in the
        // file names.
        const char *names[kSections]
            = { "home", "bookings", "doctors", "patients", "inventory", "sales", "reports", "settings" };
        for (int i = 0; i < kSections; ++i)
            QTest::newRow(names[i]) << i;
    }
    void sections_drawTheirIconsAndTextWithoutInstalledFonts()
    {
        QFETCH(int, section);
        const QString png = QStringLiteral("/section_%1.png").arg(section);
        const QString txt = QStringLiteral("/section_%1.txt").arg(section);
        const QImage usual(_usual + png);
        const QImage bare(_bare + png);
        QVERIFY(!usual.isNull() && !bare.isNull());
        QCOMPARE(bare.size(), usual.size());

        const QList<QRect> usualIcons = readRects(_usual + txt);
        const QList<QRect> bareIcons = readRects(_bare + txt);
        QVERIFY(usualIcons.size() >= 8); // the sidebar's at least
        QCOMPARE(bareIcons.size(), usualIcons.size());
        // The usual run is checked as well, so that a rectangle which misses its icon is reported
        // there and not blamed on the lack of fonts.
        for (const QRect &r : usualIcons)
            QVERIFY2(inked(usual, r),
                qPrintable(QStringLiteral("no icon at %1,%2 with the usual fonts").arg(r.x()).arg(r.y())));
        for (const QRect &r : bareIcons)
            QVERIFY2(
                inked(bare, r), qPrintable(QStringLiteral("no icon at %1,%2 without fonts").arg(r.x()).arg(r.y())));

        // The text too: the same faces draw the same words in the same places.
        // Hinting differs between the two configurations, so the pictures are
        // compared in blocks of 8 by 8 pixels, where a missing word shows and a
        // pixel's shift does not.
        const int blocks = differingBlocks(usual, bare);
        // Printed when the test passes too, so the log shows how near the limit a section is.
        qInfo("%d blocks differ", blocks);
        QVERIFY2(blocks <= 12, qPrintable(QStringLiteral("%1 blocks differ").arg(blocks)));
    }

    void icon_drawsPixelsWithoutInstalledFonts()
    {
        const QImage icon(_bare + QStringLiteral("/icon.png"));
        QVERIFY(!icon.isNull());
        int opaque = 0;
        for (int y = 0; y < icon.height(); ++y)
            for (int x = 0; x < icon.width(); ++x)
                opaque += qAlpha(icon.pixel(x, y)) > 128 ? 1 : 0;
        QVERIFY2(opaque > 100, qPrintable(QString::number(opaque)));
    }

    void greeting_drawsTheWavingHandInColour()
    {
        const QImage usual(_usual + QStringLiteral("/greeting.png"));
        const QImage bare(_bare + QStringLiteral("/greeting.png"));
        QVERIFY(!usual.isNull() && !bare.isNull());
        QVERIFY2(colourPixels(bare) > 20, qPrintable(QString::number(colourPixels(bare))));
        QVERIFY2(colourPixels(usual) > 20, qPrintable(QString::number(colourPixels(usual))));
    }

    void invoice_embedsTheSameFacesWithoutInstalledFonts_data()
    {
        QTest::addColumn<int>("design");
        for (int d = 1; d <= 5; ++d)
            QTest::newRow(qPrintable(QStringLiteral("design %1").arg(d))) << d;
    }
    void invoice_embedsTheSameFacesWithoutInstalledFonts()
    {
        QFETCH(int, design);
        const QString pdf = QStringLiteral("/invoice_%1.pdf").arg(design);
        const QStringList usual = embeddedFaces(_usual + pdf);
        const QStringList bare = embeddedFaces(_bare + pdf);
        QVERIFY2(usual.contains(QStringLiteral("DejaVuSans")), qPrintable(usual.join(QLatin1Char(','))));
        // The bold faces of both scripts come from the customer's name that renderScenes() puts in
        // the invoice.
        QVERIFY2(usual.contains(QStringLiteral("NotoSansDevanagari-Bold")), qPrintable(usual.join(u',')));
        QVERIFY2(usual.contains(QStringLiteral("NotoSansBengali-Bold")), qPrintable(usual.join(u',')));
        QCOMPARE(bare, usual);
    }

    void stickers_embedTheSameFacesWithoutInstalledFonts()
    {
        const QStringList usual = embeddedFaces(_usual + QStringLiteral("/stickers.pdf"));
        const QStringList bare = embeddedFaces(_bare + QStringLiteral("/stickers.pdf"));
        // Written in alphabetical order, the order embeddedFaces() returns. The exact list is
        // required, so an additional face fails the test as a missing one does.
        QCOMPARE(usual, (QStringList { "LiberationMono", "LiberationSans", "LiberationSans-Bold" }));
        QCOMPARE(bare, usual);
    }
};

// Written out in place of Qt Test's own main, because the same program must also serve as the
// renderer. The application object is made for both roles, since drawing widgets and fonts needs
// it, and the variable then decides.
int main(int argc, char *argv[])
{
    const QString sceneDir = qEnvironmentVariable(kSceneDirVariable);
    QApplication app(argc, argv);
    if (!sceneDir.isEmpty())
        return renderScenes(sceneDir);
    TestBuiltInFonts test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_built_in_fonts.moc"
