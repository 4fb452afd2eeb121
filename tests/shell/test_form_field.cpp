/*
 * Checks how FormField combines a caption, an input and one message line shared by hints and
 * problems. The tests set a hint or a problem and read the outcome from the line's text and
 * visibility and from properties set on the line and the input. A child of a hidden window never
 * counts as visible, so tests that look at visibility or focus show the form first.
 */
#include "form_field.h"
#include "test_platform.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QTest>

class TestFormField : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<QWidget> form;

private slots:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        form = std::make_unique<QWidget>();
        form->setLayout(new QVBoxLayout());
    }
    void cleanup()
    {
        form.reset();
        env.reset();
    }

    void caption_marksARequiredField_andNamesTheInputWithoutTheMark_data()
    {
        QTest::addColumn<bool>("required");
        QTest::addColumn<QString>("shown");
        QTest::newRow("required") << true << "Doctor Name *";
        QTest::newRow("optional") << false << "Doctor Name";
    }
    void caption_marksARequiredField_andNamesTheInputWithoutTheMark()
    {
        QFETCH(bool, required);
        QFETCH(QString, shown);
        auto *edit = new QLineEdit();
        // On the stack although it has a parent: it is destroyed before form and removes itself
        // from the parent, so it is not deleted twice.
        FormField field(QStringLiteral("Doctor Name"), edit, form.get(),
            required ? FormField::Need::Required : FormField::Need::Optional);
        QCOMPARE(field.captionLabel()->text(), shown);
        // Plain text keeps a caption with characters such as < from being read as markup.
        QCOMPARE(field.captionLabel()->textFormat(), Qt::PlainText);
        QCOMPARE(field.captionLabel()->buddy(), edit);
        // Assistive tools read this name, so the asterisk stays out of it even when the field is
        // required.
        QCOMPARE(edit->accessibleName(), QStringLiteral("Doctor Name"));
        // The field becomes the input's parent and so frees it; the tests never delete the input
        // themselves.
        QCOMPARE(edit->parentWidget(), &field);
    }

    void problem_replacesTheHint_andClearingBringsItBack()
    {
        auto *edit = new QLineEdit();
        auto *field = new FormField(QStringLiteral("Return Qty"), edit, form.get());
        form->layout()->addWidget(field);
        form->show();
        QLabel *line = field->messageLine();
        // With neither hint nor problem the line is hidden rather than shown empty.
        QVERIFY(!line->isVisible());
        field->setHint(QStringLiteral("= 2 strips"));
        QVERIFY(line->isVisible());
        QCOMPARE(line->text(), QStringLiteral("= 2 strips"));
        QCOMPARE(line->property("tone").toString(), QStringLiteral("muted"));

        field->setProblem(QStringLiteral("Enter a quantity"));
        QVERIFY(field->hasProblem());
        QCOMPARE(line->text(), QStringLiteral("Enter a quantity"));
        QCOMPARE(line->property("tone").toString(), QStringLiteral("problem"));
        QVERIFY(edit->property("error").toBool());

        // nullopt clears the problem. The hint was only covered, not lost: "= 2 strips" returns
        // without being set again.
        field->setProblem(std::nullopt);
        QVERIFY(!field->hasProblem());
        QCOMPARE(line->text(), QStringLiteral("= 2 strips"));
        QCOMPARE(line->property("tone").toString(), QStringLiteral("muted"));
        QVERIFY(!edit->property("error").toBool());

        // An empty hint counts as no hint, so the line hides again.
        field->setHint(QString());
        QVERIFY(!line->isVisible());
    }

    void problem_withoutHint_hidesTheLineWhenCleared()
    {
        auto *field = new FormField(QStringLiteral("Name"), new QLineEdit(), form.get(), FormField::Need::Required);
        form->layout()->addWidget(field);
        form->show();
        field->setProblem(QStringLiteral("Name is required"));
        QVERIFY(field->messageLine()->isVisible());
        // No hint was ever set, so there is nothing to return to and the old problem text must not
        // linger in the hidden line.
        field->setProblem(std::nullopt);
        QVERIFY(!field->messageLine()->isVisible());
        QVERIFY(field->messageLine()->text().isEmpty());
    }

    void focusFirstProblem_takesTheFirstInTheFormsOrder()
    {
        auto *name = new FormField(QStringLiteral("Name"), new QLineEdit(), form.get());
        auto *mobile = new FormField(QStringLiteral("Mobile"), new QLineEdit(), form.get());
        auto *gender = new FormField(QStringLiteral("Gender"), new QComboBox(), form.get());
        for (FormField *f : { name, mobile, gender })
            form->layout()->addWidget(f);
        form->show();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        // With no problem in the list the result is false, which tells a caller that the form may
        // go on.
        QVERIFY(!FormField::focusFirstProblem({ name, mobile, gender }));
        // Gender gets its problem before mobile, yet mobile is focused below: the time at which a
        // problem was set plays no part.
        gender->setProblem(QStringLiteral("Pick one"));
        mobile->setProblem(QStringLiteral("Enter a valid mobile number"));
        QVERIFY(FormField::focusFirstProblem({ name, mobile, gender }));
        QTRY_VERIFY(mobile->input()->hasFocus());
        // The order of the list passed in decides, not the layout: gender comes first here
        // although it sits below mobile on the form.
        QVERIFY(FormField::focusFirstProblem({ gender, mobile }));
        QTRY_VERIFY(gender->input()->hasFocus());
    }
};

QTEST_MAIN(TestFormField)
#include "test_form_field.moc"
