#include "patient_form_dialog.h"

#include "patient_provider.h"

#include "app_context.h"
#include "auth_provider.h"
#include "busy_spinner.h"
#include "material_icons.h"
#include "outside_click_closer.h"
#include "patient_glyphs.h"
#include "toast.h"
#include "write_sender.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace
{

QLabel *plainLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}

QLabel *errorLabel(const char *objectName, QWidget *parent)
{
    auto *label = plainLabel(QString(), parent);
    label->setObjectName(QString::fromLatin1(objectName));
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, QColor(0xEF, 0x44, 0x44));
    label->setPalette(p);
    QFont f = label->font();
    f.setPixelSize(12);
    label->setFont(f);
    label->hide();
    return label;
}

void setError(QLineEdit *field, QLabel *label, const std::optional<QString> &message)
{
    label->setText(message.value_or(QString()));
    label->setVisible(message.has_value());
    field->setProperty("error", message.has_value());
    field->style()->unpolish(field);
    field->style()->polish(field);
}

/// Shows a stored value in the box: the entry that matches in any letter case,
/// else nothing chosen.
void showValue(QComboBox *box, const std::optional<QString> &value)
{
    box->setCurrentIndex(value ? box->findText(*value, Qt::MatchFixedString) : -1);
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
        if (patient->gender() && !patient->gender()->isEmpty())
            _gender = patient->gender();
        if (patient->bloodGroup() && !patient->bloodGroup()->isEmpty())
            _bloodGroup = patient->bloodGroup();
    }

    auto *outer = new QVBoxLayout(this);
    auto *titleRow = new QHBoxLayout();
    auto *titleIcon = new QLabel(this);
    titleIcon->setFixedSize(36, 36);
    titleIcon->setAlignment(Qt::AlignCenter);
    titleIcon->setPixmap(MaterialIcons::pixmap(MaterialIcons::Glyph::personAdd, QColor(0x3B, 0xAF, 0xDA), 22));
    titleIcon->setStyleSheet(
        QStringLiteral("QLabel { background-color: rgba(59, 175, 218, 38); border-radius: 8px; }"));
    auto *titleText = plainLabel(title, this);
    titleText->setObjectName(QStringLiteral("formTitle"));
    QFont titleFont = titleText->font();
    titleFont.setPixelSize(18);
    titleFont.setBold(true);
    titleText->setFont(titleFont);
    titleRow->addWidget(titleIcon);
    titleRow->addWidget(titleText, 1);
    outer->addLayout(titleRow);

    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget(scroll);
    content->setFixedWidth(480);
    auto *form = new QVBoxLayout(content);
    form->setContentsMargins(0, 8, 0, 8);
    form->setSpacing(4);
    const QColor iconColor = palette().color(QPalette::PlaceholderText);

    _name = new QLineEdit(content);
    _name->setObjectName(QStringLiteral("nameField"));
    _name->setPlaceholderText(tr("Patient Name *"));
    _name->setAccessibleName(tr("Patient Name"));
    _name->addAction(MaterialIcons::icon(MaterialIcons::Glyph::person, iconColor, 18), QLineEdit::LeadingPosition);
    _nameError = errorLabel("nameError", content);
    form->addWidget(plainLabel(tr("Patient Name *"), content));
    form->addWidget(_name);
    form->addWidget(_nameError);

    _mobile = new QLineEdit(content);
    _mobile->setObjectName(QStringLiteral("mobileField"));
    _mobile->setPlaceholderText(tr("e.g. 9876543210"));
    _mobile->setAccessibleName(tr("Mobile Number"));
    _mobile->setMaxLength(kMobileMaxLength);
    _mobile->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    _mobile->addAction(MaterialIcons::icon(MaterialIcons::Glyph::phone, iconColor, 18), QLineEdit::LeadingPosition);
    _mobileError = errorLabel("mobileError", content);
    _age = new QLineEdit(content);
    _age->setObjectName(QStringLiteral("ageField"));
    _age->setPlaceholderText(tr("Age"));
    _age->setAccessibleName(tr("Age"));
    _age->setMaxLength(kAgeMaxLength);
    _age->setInputMethodHints(Qt::ImhDigitsOnly);
    _age->addAction(MaterialIcons::icon(PatientGlyph::cake, iconColor, 18), QLineEdit::LeadingPosition);
    _ageError = errorLabel("ageError", content);
    auto *row1 = new QGridLayout();
    row1->setHorizontalSpacing(12);
    row1->setVerticalSpacing(4);
    row1->addWidget(plainLabel(tr("Mobile Number *"), content), 0, 0);
    row1->addWidget(plainLabel(tr("Age"), content), 0, 1);
    row1->addWidget(_mobile, 1, 0);
    row1->addWidget(_age, 1, 1);
    row1->addWidget(_mobileError, 2, 0);
    row1->addWidget(_ageError, 2, 1);
    row1->setColumnStretch(0, 3);
    row1->setColumnStretch(1, 2);
    form->addLayout(row1);

    _genderBox = new QComboBox(content);
    _genderBox->setObjectName(QStringLiteral("genderBox"));
    _genderBox->setAccessibleName(tr("Gender"));
    _genderBox->setPlaceholderText(tr("Gender"));
    for (const QString &g : patientGenderValues())
        _genderBox->addItem(MaterialIcons::icon(PatientGlyph::wc, iconColor, 16), g, g);
    _bloodBox = new QComboBox(content);
    _bloodBox->setObjectName(QStringLiteral("bloodGroupBox"));
    _bloodBox->setAccessibleName(tr("Blood Group"));
    _bloodBox->setPlaceholderText(tr("Blood Group"));
    for (const QString &b : patientBloodGroupValues())
        _bloodBox->addItem(MaterialIcons::icon(PatientGlyph::bloodtype, iconColor, 16), b, b);
    showValue(_genderBox, _gender);
    showValue(_bloodBox, _bloodGroup);
    auto *row2 = new QGridLayout();
    row2->setHorizontalSpacing(12);
    row2->setVerticalSpacing(4);
    row2->addWidget(plainLabel(tr("Gender"), content), 0, 0);
    row2->addWidget(plainLabel(tr("Blood Group"), content), 0, 1);
    row2->addWidget(_genderBox, 1, 0);
    row2->addWidget(_bloodBox, 1, 1);
    row2->setColumnStretch(0, 1);
    row2->setColumnStretch(1, 1);
    form->addSpacing(6);
    form->addLayout(row2);

    _address = new QPlainTextEdit(content);
    _address->setObjectName(QStringLiteral("addressField"));
    _address->setPlaceholderText(tr("Address"));
    _address->setAccessibleName(tr("Address"));
    _address->setTabChangesFocus(true);
    _address->setInputMethodHints(Qt::ImhNone);
    const int lineHeight = _address->fontMetrics().lineSpacing();
    _address->setFixedHeight(lineHeight * 2 + 2 * int(_address->document()->documentMargin()) + 8);
    _address->installEventFilter(this);
    auto *addressIcon = new QLabel(content);
    addressIcon->setPixmap(MaterialIcons::pixmap(PatientGlyph::home, iconColor, 18));
    auto *addressRow = new QHBoxLayout();
    addressRow->addWidget(addressIcon, 0, Qt::AlignTop);
    addressRow->addWidget(_address, 1);
    form->addSpacing(6);
    form->addWidget(plainLabel(tr("Address"), content));
    form->addLayout(addressRow);
    form->addStretch();
    scroll->setWidget(content);
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll);
    scroll->setMinimumWidth(480 + scrollBar + 4);
    // Tall enough for every field and its message; the scroll bar is for small screens.
    _nameError->setText(QStringLiteral(" "));
    _nameError->show();
    _mobileError->setText(QStringLiteral(" "));
    _mobileError->show();
    scroll->setMinimumHeight(std::min(content->sizeHint().height() + 48, 600));
    _nameError->hide();
    _mobileError->hide();
    outer->addWidget(scroll, 1);

    auto *buttons = new QHBoxLayout();
    _cancel = new QPushButton(tr("Cancel"), this);
    _cancel->setObjectName(QStringLiteral("cancelButton"));
    _cancel->setProperty("variant", QStringLiteral("text"));
    _cancel->setAutoDefault(false);
    const QString mainLabel = isEdit() ? tr("Save Changes") : tr("Add Patient");
    _submit = new QPushButton(mainLabel, this);
    _submit->setObjectName(QStringLiteral("saveButton"));
    _submit->setAutoDefault(false);
    _submit->setMinimumWidth(_submit->sizeHint().width() + 16);
    _spinner = new BusySpinner(_submit);
    _spinner->setObjectName(QStringLiteral("saveSpinner"));
    _spinner->setAccessibleName(tr("Saving"));
    _spinner->setColor(Qt::white);
    _spinner->setDiameter(16, 2);
    _spinner->hide();
    buttons->addStretch();
    buttons->addWidget(_cancel);
    buttons->addWidget(_submit);
    outer->addLayout(buttons);

    if (patient) {
        _name->setText(patient->patientName());
        _mobile->setText(patient->mobileNumber());
        if (patient->age())
            _age->setText(QString::number(*patient->age()));
        _address->setPlainText(patient->address().value_or(QString()));
    }

    setTabOrder(_name, _mobile);
    setTabOrder(_mobile, _age);
    setTabOrder(_age, _genderBox);
    setTabOrder(_genderBox, _bloodBox);
    setTabOrder(_bloodBox, _address);
    setTabOrder(_address, _cancel);
    setTabOrder(_cancel, _submit);

    connect(_name, &QLineEdit::returnPressed, _mobile, [this] { _mobile->setFocus(); });
    connect(_mobile, &QLineEdit::returnPressed, _age, [this] { _age->setFocus(); });
    connect(_age, &QLineEdit::returnPressed, _genderBox, [this] { _genderBox->setFocus(); });
    connect(_genderBox, &QComboBox::activated, this,
        [this](int index) { _gender = _genderBox->itemData(index).toString(); });
    connect(_bloodBox, &QComboBox::activated, this,
        [this](int index) { _bloodGroup = _bloodBox->itemData(index).toString(); });
    _sender = new WriteSender(this,
        isEdit() ? WriteWording { tr("the changes"), tr("saved"), tr("the patient's details"), tr("saving"),
            tr("Failed to save patient") }
                 : WriteWording { tr("the patient"), tr("added"), tr("the patient list"), tr("adding"),
                     tr("Failed to save patient") });
    _sender->holdOpen(this);
    connect(_sender, &WriteSender::sendingChanged, this, &PatientFormDialog::_setSaving);
    connect(_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(_submit, &QPushButton::clicked, this, &PatientFormDialog::_save);
    _name->setFocus();
}

PatientFormDialog::~PatientFormDialog() = default;

PatientFormInput PatientFormDialog::input() const
{
    return PatientFormInput { _name->text(), _mobile->text(), _age->text(), _address->toPlainText(), _gender,
        _bloodGroup };
}

bool PatientFormDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _address && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !(key->modifiers() & Qt::ShiftModifier)) {
            _save();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void PatientFormDialog::_showErrors(const PatientFormErrors &errors)
{
    setError(_name, _nameError, errors.name);
    setError(_mobile, _mobileError, errors.mobile);
    setError(_age, _ageError, errors.age);
    if (errors.name)
        _name->setFocus();
    else if (errors.mobile)
        _mobile->setFocus();
    else if (errors.age)
        _age->setFocus();
}

void PatientFormDialog::_setSaving(bool saving)
{
    _saving = saving;
    _cancel->setEnabled(!saving);
    _submit->setEnabled(!saving);
    _submit->setText(saving ? QString() : (isEdit() ? tr("Save Changes") : tr("Add Patient")));
    if (saving) {
        const QSize s = _spinner->sizeHint();
        _spinner->setGeometry(
            QRect(QPoint((_submit->width() - s.width()) / 2, (_submit->height() - s.height()) / 2), s));
    }
    _spinner->setVisible(saving);
}

void PatientFormDialog::_save()
{
    if (_saving)
        return;
    const PatientFormInput values = input();
    const PatientFormErrors errors = validatePatientForm(values);
    _showErrors(errors);
    if (errors.any())
        return;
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
    const int id = editing ? _patient->patientId() : 0;
    QStringList key { QString::number(id), name, mobile, details.address.value_or(QString()),
        details.age ? QString::number(*details.age) : QString(), details.gender.value_or(QString()),
        details.bloodGroup.value_or(QString()) };
    WriteSender::Steps steps;
    steps.doneText = [editing](const QJsonObject &) -> QString {
        return editing ? tr("Patient updated") : tr("Patient added successfully");
    };
    steps.done = [this](const QJsonObject &answer) {
        _savedId = answer.value(QStringLiteral("patient_id")).toInt();
        accept();
    };
    if (!editing) {
        // The register reloads itself, before it answers and after an unknown outcome.
        _sender->send(
            key.join(QChar(0x1F)).toUtf8(),
            [name, mobile, pid, details] {
                return AppContext::instance()
                    .provider<PatientProvider>()
                    .addPatient(name, mobile, pid, details)
                    .map([](const int &id) {
                        return QJsonObject { { QStringLiteral("success"), true },
                            { QStringLiteral("patient_id"), id } };
                    });
            },
            steps);
        return;
    }
    QPointer<PatientProvider> provider(&AppContext::instance().provider<PatientProvider>());
    // The changed record shows in the register, whatever the answer was.
    steps.unknown = [provider, pid] {
        if (provider)
            provider->load(pid);
    };
    _sender->send(
        key.join(QChar(0x1F)).toUtf8(),
        [id, name, mobile, pid, details, provider] {
            return PatientService()
                .updatePatient(id, name, mobile, pid, details)
                .map([provider, pid, id](const QJsonObject &) {
                    const QJsonObject done { { QStringLiteral("success"), true },
                        { QStringLiteral("patient_id"), id } };
                    if (!provider)
                        return Future<QJsonObject>::resolved(done);
                    return provider->load(pid).map([done](const Done &) { return done; });
                });
        },
        steps);
}

Future<std::optional<int>> showPatientFormDialog(QWidget *parent, const std::optional<PatientModel> &patient)
{
    Future<std::optional<int>> result;
    auto *dialog = new PatientFormDialog(patient, parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QDialog::finished, dialog, [result, dialog](int code) mutable {
        result.resolve(code == QDialog::Accepted ? dialog->savedId() : std::nullopt);
    });
    openClosingOnClickOutside(dialog);
    return result;
}
