/*
 * Collects a patient's data in one form and saves it as a new patient or as changes to a stored
 * one. _save validates the input, builds the steps for the write sender and picks one of two
 * requests: an add through the provider, or an update followed by a reload of the register. An add
 * can store the patient and still lose its details; the new id is then kept in _addedId, and later
 * saves become updates of that patient. A successful save stores the id and accepts the dialog,
 * which resolves the future of showPatientFormDialog.
 */
#include "patient_form_dialog.h"

#include "patient_provider.h"

#include "app_context.h"
#include "auth_provider.h"
#include "dialog_footer.h"
#include "dialog_heading.h"
#include "form_field.h"
#include "busy_button.h"
#include "form_scroll_area.h"
#include "material_icons.h"
#include "outside_click_closer.h"
#include "tab_chain.h"
#include "toast.h"
#include "write_sender.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

/// Shows a stored value in the box: the entry that matches in any letter case,
/// else nothing chosen.
void showValue(QComboBox *box, const std::optional<QString> &value)
{
    // MatchFixedString ignores letter case, so a stored "male" selects an entry "Male". findText
    // gives -1 when nothing matches, the same index that shows the placeholder.
    box->setCurrentIndex(value ? box->findText(*value, Qt::MatchFixedString) : -1);
}

/// How the saving of a patient's details is named, by the edit form and by
/// the add when its details step got no clear answer.
WriteWording detailsWording(const QString &thing)
{
    // tr is taken from the dialog class because a free function has none, and this keeps the texts
    // in the dialog's translation context.
    return { thing, PatientFormDialog::tr("saved"), PatientFormDialog::tr("the patient's details"),
        PatientFormDialog::tr("saving"), PatientFormDialog::tr("Failed to save patient") };
}

} // namespace

PatientFormDialog::PatientFormDialog(const std::optional<PatientModel> &patient, QWidget *parent)
    : QDialog(parent)
    , _patient(patient)
{
    setObjectName(QStringLiteral("patientFormDialog"));
    const QString title = isEdit() ? tr("Edit Patient") : tr("Add Patient");
    setWindowTitle(title);
    setModal(true);
    if (patient) {
        // An empty stored string counts as no value, so it is kept as an unset option and not as a
        // chosen blank.
        if (patient->gender() && !patient->gender()->isEmpty())
            _gender = patient->gender();
        if (patient->bloodGroup() && !patient->bloodGroup()->isEmpty())
            _bloodGroup = patient->bloodGroup();
    }

    auto *outer = new QVBoxLayout(this);
    auto *heading = new DialogHeading(MaterialIcons::Glyph::personAdd, title, this, QStringLiteral("info"));
    heading->titleLabel()->setObjectName(QStringLiteral("formTitle"));
    outer->addWidget(heading);
    auto *scroll = new FormScrollArea(480, this);
    QWidget *content = scroll->form();
    QVBoxLayout *form = scroll->formLayout();
    form->setSpacing(10);
    const QColor iconColor = palette().color(QPalette::PlaceholderText);

    _name = new QLineEdit(content);
    _name->setObjectName(QStringLiteral("nameField"));
    _name->setPlaceholderText(tr("Patient Name *"));
    _nameField
        = new FormField(tr("Patient Name"), _name, content, FormField::Need::Required, MaterialIcons::Glyph::person);
    _nameField->messageLine()->setObjectName(QStringLiteral("nameError"));
    form->addWidget(_nameField);

    _mobile = new QLineEdit(content);
    _mobile->setObjectName(QStringLiteral("mobileField"));
    _mobile->setPlaceholderText(tr("e.g. 9876543210"));
    _mobile->setMaxLength(kMobileMaxLength);
    _mobile->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    _mobileField
        = new FormField(tr("Mobile Number"), _mobile, content, FormField::Need::Required, MaterialIcons::Glyph::phone);
    _mobileField->messageLine()->setObjectName(QStringLiteral("mobileError"));
    _age = new QLineEdit(content);
    _age->setObjectName(QStringLiteral("ageField"));
    _age->setPlaceholderText(tr("Age"));
    _age->setMaxLength(kAgeMaxLength);
    _age->setInputMethodHints(Qt::ImhDigitsOnly);
    _ageField = new FormField(tr("Age"), _age, content, FormField::Need::Optional, MaterialIcons::Glyph::cake);
    _ageField->messageLine()->setObjectName(QStringLiteral("ageError"));
    auto *row1 = new QHBoxLayout();
    row1->setSpacing(12);
    // Aligned to the top, so the two fields stay level when only one of them shows a message. The
    // width is shared 3 to 2.
    row1->addWidget(_mobileField, 3, Qt::AlignTop);
    row1->addWidget(_ageField, 2, Qt::AlignTop);
    form->addLayout(row1);

    _genderBox = new QComboBox(content);
    _genderBox->setObjectName(QStringLiteral("genderBox"));
    _genderBox->setPlaceholderText(tr("Gender"));
    for (const QString &g : patientGenderValues())
        _genderBox->addItem(MaterialIcons::icon(MaterialIcons::Glyph::wc, iconColor, 16), g, g);
    _bloodBox = new QComboBox(content);
    _bloodBox->setObjectName(QStringLiteral("bloodGroupBox"));
    _bloodBox->setPlaceholderText(tr("Blood Group"));
    for (const QString &b : patientBloodGroupValues())
        _bloodBox->addItem(MaterialIcons::icon(MaterialIcons::Glyph::bloodtype, iconColor, 16), b, b);
    // Runs after the entries are added, because it searches them. It only moves the selection; the
    // values that get saved are in _gender and _bloodGroup.
    showValue(_genderBox, _gender);
    showValue(_bloodBox, _bloodGroup);
    auto *row2 = new QHBoxLayout();
    row2->setSpacing(12);
    row2->addWidget(new FormField(tr("Gender"), _genderBox, content), 1, Qt::AlignTop);
    row2->addWidget(new FormField(tr("Blood Group"), _bloodBox, content), 1, Qt::AlignTop);
    form->addLayout(row2);

    _address = new QPlainTextEdit(content);
    _address->setObjectName(QStringLiteral("addressField"));
    _address->setPlaceholderText(tr("Address"));
    // Tab moves on to the next field instead of putting a tab character into the address.
    _address->setTabChangesFocus(true);
    _address->setInputMethodHints(Qt::ImhNone);
    const int lineHeight = _address->fontMetrics().lineSpacing();
    // Room for two lines of text: with a line spacing of 16 and a document margin of 4 this is 32
    // + 8 + 8 = 48 pixels.
    _address->setFixedHeight(lineHeight * 2 + 2 * int(_address->document()->documentMargin()) + 8);
    // A plain text edit has no returnPressed signal, so Enter is caught in eventFilter.
    _address->installEventFilter(this);
    form->addWidget(
        new FormField(tr("Address"), _address, content, FormField::Need::Optional, MaterialIcons::Glyph::home));
    form->addStretch();
    // Tall enough for every field and its message; the scroll bar is for small screens.
    _nameField->setProblem(QStringLiteral(" "));
    _mobileField->setProblem(QStringLiteral(" "));
    scroll->fitToForm(600, 48);
    // The blank messages were there for measuring only; they are removed before the user sees the
    // form, and the height stays.
    _nameField->setProblem(std::nullopt);
    _mobileField->setProblem(std::nullopt);
    outer->addWidget(scroll, 1);

    auto *footer
        = new DialogFooter(this, isEdit() ? tr("Save Changes") : tr("Add Patient"), QStringLiteral("saveButton"));
    _submit = footer->actionButton();
    outer->addWidget(footer);

    if (patient) {
        _name->setText(patient->patientName());
        _mobile->setText(patient->mobileNumber());
        // Without a stored age the field stays empty, which is different from an age of 0.
        if (patient->age())
            _age->setText(QString::number(*patient->age()));
        _address->setPlainText(patient->address().value_or(QString()));
    }

    // Follows the order on screen and ends with the buttons.
    TabChain::set({ _name, _mobile, _age, _genderBox, _bloodBox, _address, footer->cancelButton(), _submit });

    // Enter walks from name to mobile to age to the gender box, so the first fields can be filled
    // in without the mouse.
    connect(_name, &QLineEdit::returnPressed, _mobile, [this] { _mobile->setFocus(); });
    connect(_mobile, &QLineEdit::returnPressed, _age, [this] { _age->setFocus(); });
    connect(_age, &QLineEdit::returnPressed, _genderBox, [this] { _genderBox->setFocus(); });
    // The activated signal comes from a user's choice, not from setCurrentIndex. A stored value
    // that is not in the list therefore shows as nothing chosen but stays in _gender and is saved
    // unchanged unless the user picks an entry.
    connect(_genderBox, &QComboBox::activated, this,
        [this](int index) { _gender = _genderBox->itemData(index).toString(); });
    connect(_bloodBox, &QComboBox::activated, this,
        [this](int index) { _bloodGroup = _bloodBox->itemData(index).toString(); });
    _sender = new WriteSender(this,
        isEdit() ? detailsWording(tr("the changes"))
                 : WriteWording { tr("the patient"), tr("added"), tr("the patient list"), tr("adding"),
                     tr("Failed to save patient") });
    footer->holdWhileSending(_sender);
    // Once a patient is added without its details, only the details are left to save.
    connect(_sender, &WriteSender::finished, this, [this] {
        // _addedId is set by the check step of an add, so this applies only after the patient was
        // stored without its details. From then on the sender's messages speak of the details and
        // no longer of adding a patient.
        if (_addedId) {
            _sender->setWording(detailsWording(tr("the details")));
            if (auto *busy = qobject_cast<BusyButton *>(_submit))
                busy->setLabel(tr("Save Details"));
            else
                _submit->setText(tr("Save Details"));
        }
    });
    connect(_submit, &QPushButton::clicked, this, &PatientFormDialog::_save);
    _name->setFocus();
}

PatientFormDialog::~PatientFormDialog() = default;

// Returns the texts as typed, without trimming; _save trims name and mobile itself. Gender and
// blood group come from the members, not from what the boxes show.
PatientFormInput PatientFormDialog::input() const
{
    return PatientFormInput { _name->text(), _mobile->text(), _age->text(), _address->toPlainText(), _gender,
        _bloodGroup };
}

bool PatientFormDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _address && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Return and the keypad's Enter both save, and returning true keeps the line break out of
        // the text. With Shift held the key goes on to the editor and starts a new line.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !(key->modifiers() & Qt::ShiftModifier)) {
            _save();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool PatientFormDialog::isSaving() const
{
    return _sender->isSending();
}

// Sets all three fields on each call, so a field that is now valid loses its old message. The list
// order decides the focus: with mobile and age both wrong, the cursor goes to mobile.
void PatientFormDialog::_showErrors(const PatientFormErrors &errors)
{
    _nameField->setProblem(errors.name);
    _mobileField->setProblem(errors.mobile);
    _ageField->setProblem(errors.age);
    FormField::focusFirstProblem({ _nameField, _mobileField, _ageField });
}

void PatientFormDialog::_save()
{
    // Enter in the address field calls this directly, without going through the submit button, so
    // a save already under way has to be refused here.
    if (isSaving())
        return;
    const PatientFormInput values = input();
    const PatientFormErrors errors = validatePatientForm(values);
    // Called before the test for errors, so messages from the previous attempt also disappear when
    // everything is valid.
    _showErrors(errors);
    if (errors.any())
        return;
    // Without a pharmacy id nothing is sent, and the dialog stays open with the input in place.
    const std::optional<int> pharmacyId = AppContext::instance().auth().pharmacyId();
    if (!pharmacyId) {
        showError(this, tr("Session expired. Please login again."));
        return;
    }
    const QString name = values.name.trimmed();
    const QString mobile = values.mobile.trimmed();
    const PatientDetails details = patientFormDetails(values);
    const int pid = *pharmacyId;
    const bool editing = isEdit();
    // After an add whose details were lost, only the details are left to save.
    const bool detailsOnly = !editing && _addedId.has_value();
    // Editing patient 42 gives 42, a first add gives 0, and saving the details after an add that
    // returned 57 gives 57.
    const int id = editing ? _patient->patientId() : _addedId.value_or(0);
    // Names this write by its target and all its values, so a repeat with the same input has the
    // same key and any edited field gives another. The parts are joined with a control character
    // rather than directly; otherwise "ab" + "c" and "a" + "bc" would give one key.
    QStringList key { QString::number(id), name, mobile, details.address.value_or(QString()),
        details.age ? QString::number(*details.age) : QString(), details.gender.value_or(QString()),
        details.bloodGroup.value_or(QString()) };
    WriteSender::Steps steps;
    // The mode is captured by value, so the text fits the request that was sent even though
    // _addedId may be set while it runs.
    steps.doneText = [editing, detailsOnly](const QJsonObject &) -> QString {
        if (detailsOnly)
            return tr("Patient details saved");
        return editing ? tr("Patient updated") : tr("Patient added successfully");
    };
    steps.done = [this](const QJsonObject &answer) {
        // Stored before accept, because accepting emits finished, and the handler in
        // showPatientFormDialog reads savedId there.
        _savedId = answer.value(QStringLiteral("patient_id")).toInt();
        accept();
    };
    // Only a first add can end half done, so only it gets the check step; an edit and a save of
    // lost details go on to the update below.
    if (!editing && !detailsOnly) {
        QPointer<PatientFormDialog> self(this);
        // The patient is stored but the details are not: no success, and the
        // next press saves the details on that patient.
        steps.check = [self](const QJsonObject &answer) -> std::optional<ApiException> {
            // A string here means that the patient exists but its details were not stored. Any
            // other value, or none, lets the answer pass on to the done step.
            const QJsonValue lost = answer.value(QStringLiteral("details_error"));
            if (!lost.isString())
                return std::nullopt;
            // The answer can arrive after the dialog is gone. The error text is still built then,
            // but there is no form left to switch over.
            if (self) {
                // This is what prevents a duplicate: with 57 stored here, the next _save sees
                // detailsOnly and updates patient 57 instead of adding a second one.
                self->_addedId = answer.value(QStringLiteral("patient_id")).toInt();
                if (auto *busy = qobject_cast<BusyButton *>(self->_submit))
                    busy->setLabel(tr("Save Details"));
            }
            // No clear answer on the details: said as the edit form says it, never "not saved".
            if (answer.value(QStringLiteral("details_unknown")).toBool())
                return ApiException(tr("The patient was added. %1 Press Save Details to save them again.")
                                        .arg(detailsWording(tr("the details")).unknownText()),
                    std::nullopt, ApiException::Outcome::Refused);
            // The text from the answer goes into the brackets, so the user sees why the details
            // were not saved.
            return ApiException(tr("The patient was added, but the details were not saved (%1). "
                                   "Press Save Details to save them again.")
                                    .arg(lost.toString()),
                std::nullopt, ApiException::Outcome::Refused);
        };
        // The register reloads itself, before it answers and after an unknown outcome.
        _sender->send(
            key.join(QChar(0x1F)).toUtf8(),
            [name, mobile, pid, details] {
                return AppContext::instance().provider<PatientProvider>().addPatient(name, mobile, pid, details);
            },
            steps);
        return;
    }
    // The reload starts after the update has answered, possibly when the provider no longer
    // exists, so it is held by a pointer that turns null and is tested before use.
    QPointer<PatientProvider> provider(&AppContext::instance().provider<PatientProvider>());
    // The changed record shows in the register, whatever the answer was.
    steps.unknown = [provider, pid] {
        if (provider)
            provider->load(pid);
    };
    // An added patient is stored with the canonical mobile; the details go with it, as on the add.
    const QString sentMobile = detailsOnly ? PatientService::normalizeMobile(mobile) : mobile;
    _sender->send(
        key.join(QChar(0x1F)).toUtf8(),
        [id, name, sentMobile, pid, details, provider] {
            return PatientService()
                .updatePatient(id, name, sentMobile, pid, details)
                .map([provider, pid, id](const QJsonObject &) {
                    // Gives the update the same answer shape as the add. The done step reads
                    // patient_id from it, and without that entry the saved id would become 0.
                    const QJsonObject done { { QStringLiteral("success"), true },
                        { QStringLiteral("patient_id"), id } };
                    // With no register left to reload, the finished answer is returned at once.
                    if (!provider)
                        return Future<QJsonObject>::resolved(done);
                    // The answer is passed on after the reload, so by the time the dialog closes,
                    // the register has been loaded again.
                    return provider->load(pid).map([done](const Done &) { return done; });
                });
        },
        steps);
}

// Returns at once; the future resolves when the dialog finishes. A patient opens the form for
// editing, and no patient opens it for adding.
Future<std::optional<int>> showPatientFormDialog(QWidget *parent, const std::optional<PatientModel> &patient)
{
    Future<std::optional<int>> result;
    auto *dialog = new PatientFormDialog(patient, parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The handler resolves its own copy of the future, which answers the one returned to the
    // caller. It is mutable because resolve changes the captured copy.
    QObject::connect(dialog, &QDialog::finished, dialog, [result, dialog](int code) mutable {
        // Any end other than acceptance gives no id, so a caller can tell a cancelled form from a
        // saved one.
        result.resolve(code == QDialog::Accepted ? dialog->savedId() : std::nullopt);
    });
    openClosingOnClickOutside(dialog);
    return result;
}
