/*
 * Runs DraftService against a real INI preferences file and checks both what its futures give back
 * and the text left in the file. Helper functions read and write the two stored keys directly
 * through QSettings, so the stored form is tested apart from the service's own reading. Calls go
 * through newly made service objects, so drafts have to survive from one object to the next. The
 * clock in the test environment supplies the creation and update times, which makes whole stored
 * texts and the order of drafts predictable.
 */
#include "draft_service.h"
#include "purchase_row.h"
#include "test_platform.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QSettings>
#include <QTest>

namespace
{

// Runs the event loop until the future settles and hands back its value. QVERIFY leaves with a
// bare return and so cannot be used in a function that returns T; qFatal ends the whole test
// program instead. A test that expects a failure must therefore wait by itself, as
// unwritableStore_failsTheSave does.
template <typename T> T await(const Future<T> &f)
{
    if (!QTest::qWaitFor([&] { return f.isFinished(); }, TestWait::acrossProcessMs))
        qFatal("future never settled");
    if (f.isFailed())
        qFatal("unexpected failure: %s", qPrintable(f.error().message));
    return f.value();
}

QStringList storedTexts()
{
    QSettings s(DraftService::preferencesPath(), QSettings::IniFormat);
    // QSettings may hand a list of one entry back as a plain string; toStringList turns that into
    // a list of one again.
    return s.value(QStringLiteral("purchase_drafts")).toStringList();
}

// Returned as a QVariant so that tests can tell a missing key, which is invalid, from a stored
// number.
QVariant currentId()
{
    QSettings s(DraftService::preferencesPath(), QSettings::IniFormat);
    return s.value(QStringLiteral("current_purchase_draft_id"));
}

void store(const QStringList &texts)
{
    // The settings object writes its pending changes when it is destroyed, so the texts are in the
    // file once this function returns.
    QSettings s(DraftService::preferencesPath(), QSettings::IniFormat);
    s.setValue(QStringLiteral("purchase_drafts"), texts);
}

// Only the distributor varies; invoice number, date, rows and discount are the same for each draft
// made here, so tests tell drafts apart by that name or by id.
PurchaseDraft draftNamed(const QString &distributor)
{
    PurchaseDraft d = PurchaseDraft::fromEditor(
        distributor, QDateTime(QDate(2025, 3, 31), QTime(15, 20)), QStringLiteral("INV-1"), {}, 0);
    return d;
}

} // namespace

// QtTest columns hold their values as QVariant, so the optional date must be a known metatype
// before addColumn and QFETCH use it.
Q_DECLARE_METATYPE(std::optional<QDate>)

class TestDraftService : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;

    // Ids in the order loadDrafts gives them. A draft without an id shows up as -1, so it breaks a
    // comparison instead of going unnoticed.
    QList<int> savedIds()
    {
        QList<int> ids;
        for (const PurchaseDraft &d : await(DraftService().loadDrafts()))
            ids.append(d.id.value_or(-1));
        return ids;
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        QFile::remove(DraftService::preferencesPath());
        QDir().mkpath(QFileInfo(DraftService::preferencesPath()).absolutePath());
        // When a check fails in init, QtTest does not run the test function, so no test body works
        // on a path without this part.
        QVERIFY(DraftService::preferencesPath().contains(QStringLiteral(".qttest")));
    }
    void cleanup()
    {
        // The path is asked for while the environment still exists, as it was in init.
        QFile::remove(DraftService::preferencesPath());
        env.reset();
    }

    // Follows one draft from the editor to the stored text and back into a row. Texts must stay as
    // typed, with outer blanks and the unfinished number "1." kept.
    void firstSave_getsIdOneAndStoresTheExactText()
    {
        QVERIFY(await(DraftService().loadDrafts()).isEmpty());

        PurchaseRow row;
        row.setNameText(" Dolo 650 ");
        row.setRateText("12.50");
        row.setMrpText("1.");
        row.setQtyText("");
        row.setUnitsText("");
        row.setExpiryDate(QDate(2026, 3, 31));
        row.setGstPercent(12);
        row.setFreeQty(1);
        row.setScheme("10+1");
        // The milliseconds are set so that the comparison below also shows that they are stored.
        env->clock.current = QDateTime(QDate(2025, 1, 31), QTime(14, 5, 9, 123));
        const PurchaseDraft draft = PurchaseDraft::fromEditor(
            QStringLiteral("Sun"), QDateTime(QDate(2025, 3, 31), QTime(15, 20)), QStringLiteral("INV-1"), { &row }, 5);
        const PurchaseDraft saved = await(DraftService().saveDraft(draft));
        QCOMPARE(saved.id, std::optional<int>(1));
        QCOMPARE(currentId().toInt(), 1);
        // Comparing the whole text fixes the key order and the number forms: discount 5 is written
        // as 5.0 and GST 12 as 12.0, while the free quantity stays 1.
        QCOMPARE(storedTexts(),
            QStringList {
                QStringLiteral(R"({"id":1,"distributor_name":"Sun","invoice_no":"INV-1","invoice_date":"2025-03-31",)"
                               R"("bill_discount":5.0,"rows":[{"name":" Dolo 650 ","company":"","batch":"","pack":"",)"
                               R"("rate":"12.50","mrp":"1.","qty":"","units":"","barcode":"","category":"",)"
                               R"("expiry_date":"2026-03-31","gst":12.0,"free_qty":1,"scheme":"10+1","discount":0.0}],)"
                               R"("created_at":"2025-01-31T14:05:09.123","updated_at":"2025-01-31T14:05:09.123"})") });

        const QList<PurchaseDraft> loaded = await(DraftService().loadDrafts());
        QCOMPARE(loaded.size(), 1);
        // Only the date of the invoice is stored, so 15:20 comes back as midnight.
        QCOMPARE(loaded[0].invoiceDate, QDateTime(QDate(2025, 3, 31), QTime(0, 0)));
        QCOMPARE(loaded[0].billDiscount, 5.0);
        QCOMPARE(loaded[0].createdAt, env->clock.current);
        PurchaseRow back;
        loaded[0].rows.at(0).applyToRow(back);
        QCOMPARE(back.nameText(), QStringLiteral(" Dolo 650 "));
        QCOMPARE(back.rateText(), QStringLiteral("12.50"));
        QCOMPARE(back.mrpText(), QStringLiteral("1."));
        // An empty quantity that was stored stays empty. Only a missing key reads as "1", see
        // missingKeys_readAsDefaults.
        QCOMPARE(back.qtyText(), QString());
        QCOMPARE(back.unitsText(), QString());
        QCOMPARE(back.expiryDate(), std::optional<QDate>(QDate(2026, 3, 31)));
        QCOMPARE(back.freeQty(), 1);
        QCOMPARE(back.gstPercent(), 12.0);
    }

    // The next id is the largest stored id plus one. After saving 1, 2 and 3, deleting 3 leaves 2
    // as the largest and gives 3 again; deleting 2 leaves 3 and gives 4.
    void newIds_followTheLargestStoredId_data()
    {
        QTest::addColumn<int>("deleted");
        QTest::addColumn<int>("nextId");
        QTest::newRow("delete 3, next is 3 again") << 3 << 3;
        QTest::newRow("delete 2, next is 4") << 2 << 4;
        QTest::newRow("delete an unknown id") << 9 << 4;
    }
    void newIds_followTheLargestStoredId()
    {
        QFETCH(int, deleted);
        QFETCH(int, nextId);
        for (int i = 0; i < 3; ++i)
            await(DraftService().saveDraft(draftNamed(QStringLiteral("D%1").arg(i))));
        QCOMPARE(currentId().toInt(), 3);
        await(DraftService().deleteDraft(deleted));
        // The current id names the draft saved last, here 3, and is cleared only when that very
        // draft is deleted.
        QCOMPARE(currentId().isValid(), deleted != 3);
        QCOMPARE(await(DraftService().saveDraft(draftNamed(QStringLiteral("new")))).id, std::optional<int>(nextId));
    }

    void saveWithUnknownId_appendsUnderANewId()
    {
        await(DraftService().saveDraft(draftNamed(QStringLiteral("A"))));
        PurchaseDraft d = draftNamed(QStringLiteral("B"));
        // No stored draft has id 7, so there is nothing to replace. The given number is dropped
        // and the draft gets 1 + 1 = 2.
        d.id = 7;
        QCOMPARE(await(DraftService().saveDraft(d)).id, std::optional<int>(2));
    }

    // Two orders are at work: loadDrafts puts the latest update first, while the stored list keeps
    // its places. Saving draft 1 again moves it to the top of the loaded list, yet its text stays
    // at index 0 in the file.
    void replacing_keepsPlaceAndCreationTimeAndMovesToTop()
    {
        const QDateTime t0 = env->clock.current;
        const PurchaseDraft first = await(DraftService().saveDraft(draftNamed(QStringLiteral("A"))));
        // Without a later time both drafts would have the same update time, and the expected order
        // would not follow from it.
        env->clock.advanceSecs(60);
        await(DraftService().saveDraft(draftNamed(QStringLiteral("B"))));
        QCOMPARE(savedIds(), (QList<int> { 2, 1 }));

        env->clock.advanceSecs(60);
        PurchaseDraft changed = first;
        changed.distributorName = QStringLiteral("A2");
        changed.createdAt = env->clock.current; // the stored creation time wins
        const PurchaseDraft saved = await(DraftService().saveDraft(changed));
        QCOMPARE(saved.id, std::optional<int>(1));
        QCOMPARE(saved.createdAt, t0);
        QCOMPARE(saved.updatedAt, env->clock.current);
        QCOMPARE(savedIds(), (QList<int> { 1, 2 }));
        QVERIFY(storedTexts().at(0).contains(QStringLiteral("\"distributor_name\":\"A2\"")));
        QVERIFY(storedTexts().at(1).contains(QStringLiteral("\"distributor_name\":\"B\"")));
    }

    void missingKeys_readAsDefaults()
    {
        env->clock.current = QDateTime(QDate(2026, 1, 2), QTime(9, 0));
        // The 5 among the rows is no object and is skipped, which leaves two rows. The second
        // draft has no id at all.
        store({ QStringLiteral(R"({"id":4,"rows":[{"name":"X"},5,{"qty":"3"}]})"), QStringLiteral(R"({"rows":[]})") });
        const QList<PurchaseDraft> drafts = await(DraftService().loadDrafts());
        QCOMPARE(drafts.size(), 2);
        // Both drafts take their times from the same clock value, so the test finds them by id and
        // does not rely on their order.
        const PurchaseDraft &d = drafts[0].id ? drafts[0] : drafts[1];
        QCOMPARE(d.rows.size(), 2);
        QCOMPARE(d.rows[0].qty, QStringLiteral("1"));
        QCOMPARE(d.rows[0].units, QStringLiteral("1"));
        QCOMPARE(d.rows[0].expiryDate, std::optional<QString>());
        QCOMPARE(d.rows[1].qty, QStringLiteral("3"));
        QCOMPARE(d.createdAt, env->clock.current);
        QCOMPARE(d.distributorName, QString());
        QVERIFY((drafts[0].id ? drafts[1] : drafts[0]).rows.isEmpty());

        // A stored draft without id counts as 0 for the next id.
        QCOMPARE(await(DraftService().saveDraft(draftNamed(QStringLiteral("N")))).id, std::optional<int>(5));
    }

    // An unreadable entry still blocks its id when that is a number: 6 leads to 7, and 8.5 counts
    // as 8 and leads to 9. An id given as text does not count, so the good draft's 1 leads to 2.
    void corruptEntry_isSkippedAndKeptAsItWas_data()
    {
        QTest::addColumn<QString>("corrupt");
        QTest::addColumn<int>("nextId");
        QTest::newRow("empty") << "" << 2;
        QTest::newRow("blanks") << "  " << 2;
        QTest::newRow("not json") << "{broken" << 2;
        QTest::newRow("not an object") << "[1,2]" << 2;
        QTest::newRow("id as text") << R"({"id":"9"})" << 2;
        QTest::newRow("id with a fraction keeps its number taken") << R"({"id":8.5})" << 9;
        QTest::newRow("numeric distributor keeps its id taken") << R"({"id":6,"distributor_name":5})" << 7;
        QTest::newRow("rows as object") << R"({"id":3,"rows":{}})" << 4;
        QTest::newRow("row qty as number") << R"({"id":3,"rows":[{"qty":2}]})" << 4;
        QTest::newRow("gst as text") << R"({"id":3,"rows":[{"gst":"12"}]})" << 4;
        QTest::newRow("bill discount as text") << R"({"id":3,"bill_discount":"5"})" << 4;
        QTest::newRow("created_at as number") << R"({"id":3,"created_at":1})" << 4;
    }
    // The entry must be missing from the loaded list, yet its text has to survive both a save and
    // a delete unchanged.
    void corruptEntry_isSkippedAndKeptAsItWas()
    {
        QFETCH(QString, corrupt);
        QFETCH(int, nextId);
        const QString good = QStringLiteral(R"({"id":1,"distributor_name":"Good"})");
        store({ good, corrupt });
        QCOMPARE(savedIds(), QList<int> { 1 });

        const PurchaseDraft saved = await(DraftService().saveDraft(draftNamed(QStringLiteral("N"))));
        QCOMPARE(saved.id, std::optional<int>(nextId));
        QStringList texts = storedTexts();
        QCOMPARE(texts.size(), 3);
        QCOMPARE(texts.at(1), corrupt);

        // With the good draft gone, the corrupt text moves up to index 0 and the new draft is the
        // only readable one.
        await(DraftService().deleteDraft(1));
        texts = storedTexts();
        QCOMPARE(texts.size(), 2);
        QCOMPARE(texts.at(0), corrupt);
        QCOMPARE(savedIds(), QList<int> { nextId });
    }

    // Deleting draft 2 also writes draft 1 anew, so its missing keys appear with their defaults.
    // The dates come from the clock, and 10 milliseconds are written as .010.
    void rewrite_fillsMissingKeysFromTheirDefaults()
    {
        env->clock.current = QDateTime(QDate(2026, 5, 6), QTime(7, 8, 9, 10));
        store({ QStringLiteral(R"({"id":1})"), QStringLiteral(R"({"id":2})") });
        await(DraftService().deleteDraft(2));
        QCOMPARE(storedTexts(),
            QStringList { QStringLiteral(R"({"id":1,"distributor_name":"","invoice_no":"","invoice_date":"2026-05-06",)"
                                         R"("bill_discount":0.0,"rows":[],"created_at":"2026-05-06T07:08:09.010",)"
                                         R"("updated_at":"2026-05-06T07:08:09.010"})") });
    }

    void deletingTheLastDraft_leavesAnEmptyList()
    {
        await(DraftService().saveDraft(draftNamed(QStringLiteral("A"))));
        await(DraftService().deleteDraft(1));
        QVERIFY(await(DraftService().loadDrafts()).isEmpty());
        QVERIFY(!currentId().isValid());
        // With no stored ids left, numbering starts at 1 again.
        QCOMPARE(await(DraftService().saveDraft(draftNamed(QStringLiteral("B")))).id, std::optional<int>(1));
    }

    // A missing key leaves the row's own date alone, while a key with an unreadable date clears
    // it.
    void applyToRow_setsTheExpiryOnlyWhenTheRowHasOne_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<std::optional<QDate>>("expected");
        // Must equal the date the test sets on the row before applying the data.
        const std::optional<QDate> before = QDate(2027, 1, 31);
        QTest::newRow("no expiry keeps the row's") << QByteArray(R"({"name":"A"})") << before;
        QTest::newRow("stored expiry") << QByteArray(R"({"expiry_date":"2026-03-31"})")
                                       << std::optional<QDate>(QDate(2026, 3, 31));
        QTest::newRow("unreadable expiry gives no date")
            << QByteArray(R"({"expiry_date":"31/31/2026"})") << std::optional<QDate>();
    }
    void applyToRow_setsTheExpiryOnlyWhenTheRowHasOne()
    {
        QFETCH(QByteArray, json);
        QFETCH(std::optional<QDate>, expected);
        const auto data = PurchaseRowData::fromJson(QJsonDocument::fromJson(json).object());
        QVERIFY(data);
        PurchaseRow row;
        row.setExpiryDate(QDate(2027, 1, 31));
        data->applyToRow(row);
        QCOMPARE(row.expiryDate(), expected);
        QCOMPARE(row.qtyText(), QStringLiteral("1"));
    }

    void unwritableStore_failsTheSave()
    {
        // A folder where the preferences file should be: nothing can be written.
        QVERIFY(QDir().mkpath(DraftService::preferencesPath()));
        // await would end the program on the expected failure, so the future is kept and checked
        // here.
        auto f = DraftService().saveDraft(draftNamed(QStringLiteral("A")));
        QVERIFY(QTest::qWaitFor([&] { return f.isFinished(); }, TestWait::acrossProcessMs));
        QVERIFY(f.isFailed());
        QVERIFY(!f.error().message.isEmpty());
        // QFile::remove in init and cleanup does not remove folders, so the folder has to go here
        // before the next test needs a file at this path.
        QDir(DraftService::preferencesPath()).removeRecursively();
    }
};

// Provides a main with an event loop but no GUI. The moc output is included below because the
// Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestDraftService)
#include "test_draft_service.moc"
