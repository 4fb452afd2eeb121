#include "app_theme.h"
#include "cut_text_check.h"
#include "filled_buttons_check.h"
#include "painted_text.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include <memory>

namespace {

const QString kLong = QStringLiteral("Pending & Confirmed bookings of the whole week");
const QString kShort = QStringLiteral("Paid");

/// Paints its text through the layout hook, cut to its width.
class PaintedLine final : public QWidget
{
public:
    PaintedLine(const QString &text, bool elideOk) : _text(text), _elideOk(elideOk) { }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.drawText(rect(), Qt::AlignVCenter,
            PaintedText::elided(this, fontMetrics(), _text, width(), _elideOk));
    }

private:
    QString _text;
    bool _elideOk;
};

} // namespace

class TestCutTextCheck : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { AppTheme::apply(ThemeMode::light); }
    void findsCutText_data();
    void findsCutText();
    void cutColumnWithTooltipDeclared_isAllowed_data();
    void cutColumnWithTooltipDeclared_isAllowed();
    void describe_namesWidgetAndFullText();
    void filledButtons_moreThanOneInADialogIsFound_data();
    void filledButtons_moreThanOneInADialogIsFound();
    void everyDialogWithAList_hasALongLinesScene();
    void everyScrollingForm_hasAFocusWalk();
};

void TestCutTextCheck::findsCutText_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("cut");
    for (const char *kind : { "label", "button", "drop-down", "placeholder", "header", "cell", "painted", "clipped", "scroll area" }) {
        QTest::newRow(qPrintable(QStringLiteral("%1 whole").arg(QLatin1String(kind)))) << QString::fromLatin1(kind) << kShort << false;
        QTest::newRow(qPrintable(QStringLiteral("%1 cut").arg(QLatin1String(kind)))) << QString::fromLatin1(kind) << kLong << true;
    }
}

/// Each kind of text in a 140 px wide box: the short one fits, the long one does not.
void TestCutTextCheck::findsCutText()
{
    QFETCH(QString, kind);
    QFETCH(QString, text);
    QFETCH(bool, cut);
    QWidget window;
    auto *row = new QHBoxLayout(&window);
    QWidget *subject = nullptr;
    QStandardItemModel model(3, 2);
    if (kind == QLatin1String("label")) {
        subject = new QLabel(text);
    } else if (kind == QLatin1String("button")) {
        subject = new QPushButton(text);
    } else if (kind == QLatin1String("drop-down")) {
        auto *combo = new QComboBox;
        combo->addItems({ text, QStringLiteral("All") });
        combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        subject = combo;
    } else if (kind == QLatin1String("placeholder")) {
        auto *edit = new QLineEdit;
        edit->setPlaceholderText(text);
        subject = edit;
    } else if (kind == QLatin1String("header") || kind == QLatin1String("cell")) {
        auto *table = new QTableView;
        table->setModel(&model);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 2; ++c)
                model.setItem(r, c, new QStandardItem(QStringLiteral("12")));
        model.setHorizontalHeaderLabels({ kind == QLatin1String("header") ? text : QStringLiteral("A"), QStringLiteral("B") });
        if (kind == QLatin1String("cell"))
            model.item(1, 0)->setText(text);
        table->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        table->setColumnWidth(0, 120);
        table->setWordWrap(false);
        subject = table;
    } else if (kind == QLatin1String("painted")) {
        subject = new PaintedLine(text, false);
    } else if (kind == QLatin1String("clipped")) {
        // A label sized to its text but placed past the end of a narrow box.
        auto *box = new QWidget;
        box->setFixedSize(140, 40);
        auto *label = new QLabel(text, box);
        label->setObjectName(QStringLiteral("subject"));
        label->adjustSize();
        label->move(20, 4);
        row->addWidget(box);
        subject = nullptr;
    } else if (kind == QLatin1String("scroll area")) {
        // One line of text in an area as tall as the line: a scroll bar that
        // appears for a long text is laid over it.
        auto *area = new QScrollArea;
        auto *label = new QLabel(text);
        area->setWidget(label);
        area->setWidgetResizable(true);
        area->setFrameShape(QFrame::NoFrame);
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->setFixedHeight(label->sizeHint().height() + 2);
        area->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        area->setFixedWidth(140);
        area->setObjectName(QStringLiteral("subject"));
        row->addWidget(area);
    }
    if (subject) {
        subject->setObjectName(QStringLiteral("subject"));
        subject->setFixedWidth(kind == QLatin1String("header") || kind == QLatin1String("cell") ? 300 : 140);
        subject->setMinimumHeight(kind == QLatin1String("header") || kind == QLatin1String("cell") ? 200 : 36);
        row->addWidget(subject);
    }
    row->addStretch();
    window.resize(500, 260);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const QList<CutTextCheck::Cut> cuts = CutTextCheck::findCuts(&window);
    QStringList found;
    for (const CutTextCheck::Cut &c : cuts)
        if (c.widget.startsWith(QLatin1String("subject")) && c.text == text)
            found.append(c.part);
    QVERIFY2(cut == !found.isEmpty(), qPrintable(CutTextCheck::describe(cuts)));
    // Nothing else in the window is reported: the check does not cry wolf.
    for (const CutTextCheck::Cut &c : cuts)
        QVERIFY2(c.text == text, qPrintable(CutTextCheck::describe(cuts)));
}

void TestCutTextCheck::cutColumnWithTooltipDeclared_isAllowed_data()
{
    QTest::addColumn<bool>("declared");
    QTest::addColumn<bool>("tooltip");
    QTest::addColumn<bool>("reported");
    QTest::newRow("declared with tooltip") << true << true << false;
    QTest::newRow("declared without tooltip") << true << false << true;
    QTest::newRow("tooltip, not declared") << false << true << true;
}

void TestCutTextCheck::cutColumnWithTooltipDeclared_isAllowed()
{
    QFETCH(bool, declared);
    QFETCH(bool, tooltip);
    QFETCH(bool, reported);
    QStandardItemModel model(1, 1);
    auto *item = new QStandardItem(kLong);
    if (tooltip)
        item->setToolTip(kLong);
    model.setItem(0, 0, item);
    QTableView table;
    table.setObjectName(QStringLiteral("subject"));
    table.setModel(&model);
    table.setWordWrap(false);
    table.setColumnWidth(0, 80);
    if (declared)
        table.setProperty("elideOkColumns", QVariantList { 0 });
    table.resize(300, 120);
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    const QList<CutTextCheck::Cut> cuts = CutTextCheck::findCuts(&table);
    QCOMPARE(!cuts.isEmpty(), reported);
}

void TestCutTextCheck::describe_namesWidgetAndFullText()
{
    QWidget window;
    auto *label = new QLabel(kLong, &window);
    label->setObjectName(QStringLiteral("statusFilterLabel"));
    label->setGeometry(0, 0, 60, 30);
    auto *painted = new PaintedLine(kLong, true);
    painted->setParent(&window);
    painted->setGeometry(0, 40, 60, 30);
    window.resize(200, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QList<CutTextCheck::Cut> cuts = CutTextCheck::findCuts(&window);
    QCOMPARE(cuts.size(), 1); // the painted line declares its cut
    const QString text = CutTextCheck::describe(cuts);
    QVERIFY2(text.contains(QStringLiteral("statusFilterLabel")) && text.contains(kLong), qPrintable(text));
}

void TestCutTextCheck::filledButtons_moreThanOneInADialogIsFound_data()
{
    QTest::addColumn<QString>("cancelVariant");
    QTest::addColumn<bool>("printShown");
    QTest::addColumn<QStringList>("filled");
    QTest::newRow("Cancel filled beside the action") << QString() << false << QStringList { "Cancel", "Save" };
    QTest::newRow("Cancel plain") << QStringLiteral("text") << false << QStringList { "Save" };
    QTest::newRow("Cancel outlined") << QStringLiteral("outlined") << false << QStringList { "Save" };
    QTest::newRow("a second filled action") << QStringLiteral("text") << true << QStringList { "Print", "Save" };
}

void TestCutTextCheck::filledButtons_moreThanOneInADialogIsFound()
{
    QFETCH(QString, cancelVariant);
    QFETCH(bool, printShown);
    QFETCH(QStringList, filled);
    QWidget window;
    window.resize(300, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *dialog = new QDialog(&window);
    dialog->setObjectName(QStringLiteral("saveDialog"));
    auto *layout = new QHBoxLayout(dialog);
    auto *box = new QDialogButtonBox(dialog);
    QPushButton *cancel = box->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    if (!cancelVariant.isEmpty())
        cancel->setProperty("variant", cancelVariant);
    box->addButton(QStringLiteral("Save"), QDialogButtonBox::AcceptRole);
    QPushButton *print = box->addButton(QStringLiteral("Print"), QDialogButtonBox::ActionRole);
    print->setVisible(printShown);
    layout->addWidget(box);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    QStringList got = FilledButtonsCheck::filledButtons(dialog);
    got.sort();
    QCOMPARE(got, filled);
    // Found from the window the dialog opened over, as a scene holds it.
    const QStringList doubles = FilledButtonsCheck::findDoubles(&window);
    QCOMPARE(doubles.size(), filled.size() > 1 ? 1 : 0);
    if (!doubles.isEmpty())
        QVERIFY2(doubles.first().startsWith(QStringLiteral("saveDialog: 2 filled buttons (")), qPrintable(doubles.first()));
}

namespace
{

/// Every file under `dir` matching `patterns`, by path, with its text.
QMap<QString, QString> sources(const QString &dir, const QStringList &patterns)
{
    QMap<QString, QString> out;
    QDirIterator it(dir, patterns, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly))
            out.insert(f.fileName(), QString::fromUtf8(f.readAll()));
    }
    return out;
}

/// The classes deriving, directly or not, from any of `roots`.
QSet<QString> derived(const QMap<QString, QString> &bases, QSet<QString> roots)
{
    for (bool grew = true; grew;) {
        grew = false;
        for (auto it = bases.cbegin(); it != bases.cend(); ++it) {
            if (roots.contains(it.value()) && !roots.contains(it.key())) {
                roots.insert(it.key());
                grew = true;
            }
        }
    }
    return roots;
}

} // namespace

// The layout check sees a list's longest lines only if a scene shows them:
// every dialog of the product whose constructor builds a list (an item view
// of the toolkit, or a class of ours deriving from one, or the wide table)
// has a long-lines scene. Found from the sources, so a new one cannot escape.
void TestCutTextCheck::everyDialogWithAList_hasALongLinesScene()
{
    const QString root = qEnvironmentVariable("VELORA_SOURCE_DIR");
    QVERIFY(!root.isEmpty());
    const QMap<QString, QString> headers = sources(root + QStringLiteral("/src"), { QStringLiteral("*.h") });
    const QMap<QString, QString> impls = sources(root + QStringLiteral("/src"), { QStringLiteral("*.cpp") });
    QMap<QString, QString> bases;
    const QRegularExpression declared(QStringLiteral(R"(class\s+(\w+)\s+(?:final\s+)?:\s*public\s+(\w+))"));
    for (const QString &text : headers)
        for (const QRegularExpressionMatch &m : declared.globalMatch(text))
            bases.insert(m.captured(1), m.captured(2));
    QSet<QString> views = derived(bases,
        { QStringLiteral("QAbstractItemView"), QStringLiteral("QListView"), QStringLiteral("QListWidget"),
            QStringLiteral("QTableView"), QStringLiteral("QTableWidget"), QStringLiteral("QTreeView"),
            QStringLiteral("QTreeWidget"), QStringLiteral("QColumnView") });
    views.insert(QStringLiteral("FullWidthTable")); // the wide table: a card around a table view
    QStringList viewNames = views.values();
    const QRegularExpression anyView(QStringLiteral("\\b(%1)\\b").arg(viewNames.join(u'|')));
    QSet<QString> dialogs = derived(bases, { QStringLiteral("QDialog") });
    dialogs.remove(QStringLiteral("QDialog"));

    QSet<QString> withList;
    for (const QString &dialog : std::as_const(dialogs)) {
        const QString constructor = dialog + QStringLiteral("::") + dialog + u'(';
        for (const QString &text : impls)
            if (text.contains(constructor) && anyView.match(text).hasMatch())
                withList.insert(dialog);
    }
    // The scan must find the dialogs known to hold lists, or it proves nothing.
    for (const char *known : { "DistributorLedgerDialog", "ManageDraftsDialog", "ReturnDialog" })
        QVERIFY2(withList.contains(QLatin1String(known)), known);

    QSet<QString> covered;
    const QRegularExpression scene(QStringLiteral(R"(VELORA_LONG_LINES_SCENE\(\s*"[^"]+"\s*,\s*(\w+))"));
    for (const QString &text : sources(root + QStringLiteral("/tests"), { QStringLiteral("screenshot_scenes*.cpp") }))
        for (const QRegularExpressionMatch &m : scene.globalMatch(text))
            covered.insert(m.captured(1));
    QStringList missing = (withList - covered).values();
    missing.sort();
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("no long-lines scene for: ") + missing.join(QStringLiteral(", "))));
}

// A form that scrolls keeps the clerk's field in sight only if something
// walks it: every class that builds a scrolling area (a scroll area, a form
// scroll area, an entry form page, or a helper that builds one for it) has a
// focus-walk scene, or a test of its own that walks it by Tab (the walk checks
// every stop is in sight). Found from the sources, so a new form cannot escape.
void TestCutTextCheck::everyScrollingForm_hasAFocusWalk()
{
    const QString root = qEnvironmentVariable("VELORA_SOURCE_DIR");
    QVERIFY(!root.isEmpty());
    const QMap<QString, QString> impls = sources(root + QStringLiteral("/src"), { QStringLiteral("*.cpp") });
    const QMap<QString, QString> headers = sources(root + QStringLiteral("/src"), { QStringLiteral("*.h") });
    const QRegularExpression builds(QStringLiteral(R"(new\s+(QScrollArea|FormScrollArea|EntryFormPage)\b)"));
    const QRegularExpression constructor(QStringLiteral(R"(\b(\w+)::\1\()"));
    // A definition at the start of a line: "QVBoxLayout *addColumn(", "SaleEditor::SaleEditor(".
    const QRegularExpression function(
        QStringLiteral(R"(^(?:[\w:<>]+[\s*&]+)?((?:\w+::)*\w+)\()"), QRegularExpression::MultilineOption);
    // The shared pieces that build the area for a form are found through their users.
    const QSet<QString> builders { QStringLiteral("EntryFormPage"), QStringLiteral("FormScrollArea") };
    QSet<QString> owners;
    const auto classesIn = [&](const QString &text) {
        QSet<QString> found;
        for (const QRegularExpressionMatch &m : constructor.globalMatch(text))
            found.insert(m.captured(1));
        return found;
    };
    for (auto it = impls.cbegin(); it != impls.cend(); ++it) {
        const QString &text = it.value();
        for (const QRegularExpressionMatch &m : builds.globalMatch(text)) {
            // The function the area is built in: a member of a class made in
            // this file belongs to that class; any other is a helper, and the
            // classes of the files that call it own the area.
            QString enclosing;
            for (const QRegularExpressionMatch &f : function.globalMatch(text.left(m.capturedStart())))
                enclosing = f.captured(1);
            QVERIFY2(!enclosing.isEmpty(), qPrintable(it.key()));
            const QString cls = enclosing.section(QStringLiteral("::"), 0, -2);
            if (builders.contains(cls))
                continue;
            if (!cls.isEmpty() && classesIn(text).contains(cls)) {
                owners.insert(cls);
                continue;
            }
            const QRegularExpression call(QStringLiteral("\\b%1\\(").arg(enclosing));
            for (auto user = impls.cbegin(); user != impls.cend(); ++user)
                if (user.key() != it.key() && call.match(user.value()).hasMatch())
                    owners += classesIn(user.value()) - builders;
        }
    }
    // A class deriving from a scroll area scrolls too.
    const QRegularExpression derives(QStringLiteral(R"(class\s+(\w+)\s+(?:final\s+)?:\s*public\s+QScrollArea\b)"));
    for (const QString &text : headers)
        for (const QRegularExpressionMatch &m : derives.globalMatch(text))
            owners.insert(m.captured(1));
    owners -= builders;
    // The scan must find the forms known to scroll, or it proves nothing.
    for (const char *known : { "SaleEditor", "PurchaseEditor", "PatientFormDialog", "ProfilePanel", "LoginScreen" })
        QVERIFY2(owners.contains(QLatin1String(known)), known);

    // A walk scene names its classes last: VELORA_FOCUS_WALK_SCENE("name", fn, ClassA, ClassB);
    // a long-lines scene walks its dialog too.
    QSet<QString> covered;
    const QRegularExpression walkScene(QStringLiteral(R"(VELORA_FOCUS_WALK_SCENE\((.*?)\);\s*$)"),
        QRegularExpression::MultilineOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpression longLines(QStringLiteral(R"(VELORA_LONG_LINES_SCENE\(\s*"[^"]+"\s*,\s*(\w+))"));
    const QRegularExpression bareName(QStringLiteral(R"(^\s*([A-Z]\w*)\s*$)"));
    for (const QString &text : sources(root + QStringLiteral("/tests"), { QStringLiteral("screenshot_scenes*.cpp") })) {
        for (const QRegularExpressionMatch &m : walkScene.globalMatch(text)) {
            QStringList args = m.captured(1).split(u',');
            while (!args.isEmpty() && bareName.match(args.last()).hasMatch())
                covered.insert(bareName.match(args.takeLast()).captured(1));
        }
        for (const QRegularExpressionMatch &m : longLines.globalMatch(text))
            covered.insert(m.captured(1));
    }
    const QMap<QString, QString> tests = sources(root + QStringLiteral("/tests"), { QStringLiteral("test_*.cpp") });
    for (auto it = tests.cbegin(); it != tests.cend(); ++it) {
        const QString &text = it.value();
        if (it.key().endsWith(QLatin1String("/test_cut_text_check.cpp"))
            || !text.contains(QLatin1String("TabWalk::walk(")))
            continue;
        for (const QString &owner : std::as_const(owners))
            if (QRegularExpression(QStringLiteral("\\b%1\\b").arg(owner)).match(text).hasMatch())
                covered.insert(owner);
    }
    QStringList missing = (owners - covered).values();
    missing.sort();
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("no focus walk for: ") + missing.join(QStringLiteral(", "))));
}

QTEST_MAIN(TestCutTextCheck)
#include "test_cut_text_check.moc"
