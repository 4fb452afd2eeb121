/*
 * Builds a modal form of five fields, checks what was typed and sends it to the doctor provider as
 * an add or an update. Whether a doctor was passed in decides the titles, the prefilled text, the
 * wording and which provider call is made. A save runs from _save through DoctorFormRules to the
 * WriteSender, whose done step stores the id and then accepts the dialog. showDoctorFormDialog
 * turns the dialog's finished signal into the future that its caller holds.
 */
#include "doctor_form_dialog.h"

#include "app_context.h"
#include "auth_provider.h"
#include "dialog_footer.h"
#include "dialog_heading.h"
#include "doctor_form_rules.h"
#include "doctor_provider.h"
#include "form_field.h"
#include "form_scroll_area.h"
#include "material_icons.h"
#include "money_field.h"
#include "outside_click_closer.h"
#include "tab_chain.h"
#include "toast.h"
#include "write_sender.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStringListModel>
#include <QVBoxLayout>

namespace
{

// The form's height beyond which it scrolls, on a screen tall enough for it.
constexpr int kMostHeight = 480;

/// A line edit in its field; the message under it is named after the edit ("nameFieldProblem").
FormField *lineField(const QString &caption, FormField::Need need, const QString &hint, char32_t glyph,
    const char *name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setPlaceholderText(hint);
    auto *field = new FormField(caption, edit, parent, need, glyph);
    field->messageLine()->setObjectName(QLatin1String(name) + QStringLiteral("Problem"));
    return field;
}

// The cast is unchecked, so this holds only for fields made by lineField, which puts a QLineEdit
// in each.
QLineEdit *editOf(const FormField *field)
{
    return static_cast<QLineEdit *>(field->input());
}

} // namespace

DoctorFormDialog::DoctorFormDialog(const std::optional<DoctorModel> &doctor, QWidget *parent)
    : QDialog(parent)
    , _doctor(doctor)
{
    setObjectName(QStringLiteral("doctorFormDialog"));
    const QString title = doctor ? tr("Edit Doctor") : tr("Add Doctor");
    setWindowTitle(title);
    setModal(true);

    auto *outer = new QVBoxLayout(this);
    outer->addWidget(new DialogHeading(MaterialIcons::Glyph::localHospital, title, this));
    _scroll = new FormScrollArea(460, this);
    QWidget *form = _scroll->form();
    QVBoxLayout *layout = _scroll->formLayout();

    const auto optional = FormField::Need::Optional;
    _nameField = lineField(
        tr("Doctor Name"), FormField::Need::Required, QString(), MaterialIcons::Glyph::person, "nameField", form);
    _name = editOf(_nameField);
    layout->addWidget(_nameField);

    auto *row1 = new QHBoxLayout();
    FormField *specialty = lineField(
        tr("Specialization"), optional, tr("Type or pick\u2026"), MaterialIcons::Glyph::work, "specialtyField", form);
    _specialty = editOf(specialty);
    FormField *qual = lineField(
        tr("Qualification"), optional, tr("e.g. MD, MBBS"), MaterialIcons::Glyph::school, "qualField", form);
    _qual = editOf(qual);
    row1->addWidget(specialty, 1, Qt::AlignTop);
    row1->addWidget(qual, 1, Qt::AlignTop);
    layout->addLayout(row1);

    auto *row2 = new QHBoxLayout();
    _mobileField = lineField(
        tr("Mobile Number"), optional, tr("e.g. 9876543210"), MaterialIcons::Glyph::phone, "mobileField", form);
    _mobile = editOf(_mobileField);
    // The limit counts characters, not digits: "+91 98765 43210" takes exactly 15 with its plus
    // sign and two spaces.
    _mobile->setMaxLength(15);
    // This only advises a virtual keyboard and refuses nothing typed; mobileProblem judges the
    // number when the form is saved.
    _mobile->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    _feeField
        = lineField(tr("Fee (\u20B9)"), optional, QString(), MaterialIcons::Glyph::currencyRupee, "feeField", form);
    _fee = editOf(_feeField);
    MoneyField::install(_fee);
    row2->addWidget(_mobileField, 1, Qt::AlignTop);
    row2->addWidget(_feeField, 1, Qt::AlignTop);
    layout->addLayout(row2);
    layout->addStretch();
    _scroll->fitToForm(kMostHeight);
    outer->addWidget(_scroll, 1);

    // The options follow the text as typed; an empty field offers them all.
    _specialtyOptions = new QStringListModel(DoctorFormRules::specializations(), this);
    _specialtyCompleter = new QCompleter(_specialtyOptions, this);
    // The completer shows its model as it stands and filters nothing itself. The filtering is done
    // in _offerSpecializations, which finds the text anywhere in an option, so "surgeon" offers
    // both "Orthopedic Surgeon" and "General Surgeon".
    _specialtyCompleter->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    _specialtyCompleter->setCaseSensitivity(Qt::CaseInsensitive);
    _specialtyCompleter->setMaxVisibleItems(8);
    _specialtyCompleter->popup()->setObjectName(QStringLiteral("specializationOptions"));
    _specialty->setCompleter(_specialtyCompleter);
    QAction *dropDown = _specialty->addAction(
        MaterialIcons::icon(MaterialIcons::Glyph::arrowDropDown, palette().color(QPalette::PlaceholderText), 18),
        QLineEdit::TrailingPosition);
    dropDown->setToolTip(tr("Show specializations"));
    // The arrow filters by the text already there: with "derm" in the field it offers one option,
    // and the full list only when the field is empty.
    connect(dropDown, &QAction::triggered, this, [this] {
        _offerSpecializations(_specialty->text());
        _specialty->setFocus();
    });
    // textEdited reports the user's typing and not setText, so neither prefilling the form nor
    // taking an option opens the list again.
    connect(_specialty, &QLineEdit::textEdited, this, &DoctorFormDialog::_offerSpecializations);
    // The field links itself to its completer only while it holds the focus, which an open popup may take.
    connect(
        _specialtyCompleter, qOverload<const QString &>(&QCompleter::activated), this, [this](const QString &picked) {
            _specialty->setText(picked);
            _specialty->setFocus();
        });

    auto *footer = new DialogFooter(this, doctor ? tr("Update") : tr("Add Doctor"), QStringLiteral("saveButton"));
    _submit = footer->actionButton();
    outer->addWidget(footer);

    // Optional values that are absent become empty fields. A doctor without a fee starts with an
    // empty fee field, which parseFee reads as 0 on saving.
    if (doctor) {
        _name->setText(doctor->doctorName);
        _specialty->setText(doctor->specialization);
        _qual->setText(doctor->qualification.value_or(QString()));
        _mobile->setText(doctor->mobileNumber.value_or(QString()));
        if (doctor->consultationFee)
            _fee->setText(DoctorFormRules::feeFieldText(*doctor->consultationFee));
    }

    // Set once the footer exists, because the chain runs from the name through the fields to
    // Cancel and the save button.
    TabChain::set({ _name, _specialty, _qual, _mobile, _fee, footer->cancelButton(), _submit });

    _sender = new WriteSender(this,
        doctor ? WriteWording { tr("the changes"), tr("saved"), tr("the doctor's details"), tr("saving"),
            tr("Failed to save doctor") }
               : WriteWording {
                   tr("the doctor"), tr("added"), tr("the doctors list"), tr("adding"), tr("Failed to save doctor") });
    footer->holdWhileSending(_sender);

    connect(_submit, &QPushButton::clicked, this, &DoctorFormDialog::_save);
    // Enter moves on field by field; in the fee field it saves.
    connect(_name, &QLineEdit::returnPressed, _specialty, qOverload<>(&QWidget::setFocus));
    // While the list is open, Enter belongs to picking an option, so the focus moves on only when
    // the list is hidden.
    connect(_specialty, &QLineEdit::returnPressed, this, [this] {
        if (!_specialtyCompleter->popup()->isVisible())
            _qual->setFocus();
    });
    connect(_qual, &QLineEdit::returnPressed, _mobile, qOverload<>(&QWidget::setFocus));
    connect(_mobile, &QLineEdit::returnPressed, _fee, qOverload<>(&QWidget::setFocus));
    connect(_fee, &QLineEdit::returnPressed, this, &DoctorFormDialog::_save);
    _name->setFocus();
}

DoctorFormDialog::~DoctorFormDialog() = default;

bool DoctorFormDialog::isSaving() const
{
    return _sender->isSending();
}

// Refills the completer's model with the matches for the text and opens the list under the field.
// Text that matches nothing, such as "xyz", closes a list left open by an earlier letter instead
// of showing an empty one.
void DoctorFormDialog::_offerSpecializations(const QString &typed)
{
    const QStringList options = DoctorFormRules::suggestions(typed);
    _specialtyOptions->setStringList(options);
    if (options.isEmpty()) {
        _specialtyCompleter->popup()->hide();
        return;
    }
    _specialtyCompleter->complete();
}

// Checks the fields, then the session, and only then builds the draft and sends it. Each early
// return leaves the dialog open with its text untouched.
void DoctorFormDialog::_save()
{
    // Enter in the fee field while a save runs must not send it twice.
    if (isSaving())
        return;
    const DoctorFormRules::Fee fee = DoctorFormRules::parseFee(_fee->text());
    // All three problems are set before any return, so the user sees them together. A field that
    // passes is given none, which replaces the message of an earlier attempt.
    _nameField->setProblem(DoctorFormRules::nameProblem(_name->text()));
    _mobileField->setProblem(DoctorFormRules::mobileProblem(_mobile->text()));
    _feeField->setProblem(fee.problem);
    // The messages under the fields take room that the dialog grows by.
    _scroll->fitToForm(kMostHeight);
    // The fields are listed in the order they stand in the form, so the focus goes to the topmost
    // one with a problem.
    if (FormField::focusFirstProblem({ _nameField, _mobileField, _feeField }))
        return;
    const std::optional<int> pharmacyId = AppContext::instance().auth().pharmacyId();
    if (!pharmacyId) {
        showError(this, tr("Session expired. Please login again."));
        return;
    }
    DoctorDraft draft;
    draft.doctorName = _name->text().trimmed();
    draft.specialization = _specialty->text().trimmed();
    draft.qualification = _qual->text().trimmed();
    draft.mobileNumber = _mobile->text().trimmed();
    draft.consultationFee = fee.value;
    // No id means an add. The id comes from the doctor the dialog was opened with, so it cannot
    // change while the form is open.
    const std::optional<int> editedId = _doctor ? std::optional<int>(_doctor->doctorId) : std::nullopt;
    // The text joins the id, 0 for a new doctor, with the five values of the draft. The control
    // character keeps neighbouring fields apart: without it "AB", "C" and "A", "BC" would give the
    // same bytes.
    const QByteArray request = QStringList { QString::number(editedId.value_or(0)), draft.doctorName,
        draft.specialization, draft.qualification, draft.mobileNumber, DoctorService::feeText(draft.consultationFee) }
                                   .join(QChar(0x1F))
                                   .toUtf8();
    const int pid = *pharmacyId;
    WriteSender::Steps steps;
    // Captures the flag by value and not the dialog, so the text can be made without reading any
    // member.
    steps.doneText = [editing = editedId.has_value()](const QJsonObject &) -> QString {
        return editing ? tr("Doctor updated successfully") : tr("Doctor added successfully");
    };
    steps.done = [this](const QJsonObject &answer) {
        // The id must be stored before accept(), because accept() emits finished, and the handler
        // in showDoctorFormDialog reads savedDoctorId there. A missing "doctor_id" reads as 0.
        _savedId = answer.value(QStringLiteral("doctor_id")).toInt();
        accept();
    };
    // The state holder reloads the list itself, before it answers and after an unknown outcome.
    _sender->send(
        request,
        [draft, editedId, pid] {
            // The step captures copies of the draft and the ids, so it depends neither on the
            // dialog nor on later edits to its fields.
            DoctorProvider &doctors = AppContext::instance().provider<DoctorProvider>();
            // An update answers without an id, so the edited doctor's id is put in its place. Both
            // branches then give a Future<int> and share the code below.
            const Future<int> saved = editedId
                ? doctors.updateDoctor(*editedId, draft, pid).map([id = *editedId](const Done &) { return id; })
                : doctors.addDoctor(draft, pid);
            // Wraps the id in the JSON form that the done step reads, so the key "doctor_id" must
            // be the same in both places.
            return saved.map([](const int &id) {
                return QJsonObject { { QStringLiteral("success"), true }, { QStringLiteral("doctor_id"), id } };
            });
        },
        steps);
}

Future<std::optional<int>> showDoctorFormDialog(QWidget *parent, const std::optional<DoctorModel> &doctor)
{
    Future<std::optional<int>> result;
    auto *dialog = new DoctorFormDialog(doctor, parent);
    // The dialog deletes itself after closing, so no caller has to own it. The finished handler
    // still reads it, which works because the deletion is deferred.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The lambda is mutable because resolve changes the captured future. Cancelling, or any other
    // code than Accepted, resolves it with none, so the caller gets an answer either way.
    QObject::connect(dialog, &QDialog::finished, dialog, [result, dialog](int code) mutable {
        result.resolve(code == QDialog::Accepted ? std::optional<int>(dialog->savedDoctorId()) : std::nullopt);
    });
    openClosingOnClickOutside(dialog);
    return result;
}
