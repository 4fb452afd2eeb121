#include "doctor_form_dialog.h"

#include "app_context.h"
#include "app_theme.h"
#include "auth_provider.h"
#include "busy_spinner.h"
#include "doctor_form_rules.h"
#include "doctor_provider.h"
#include "doctors_glyphs.h"
#include "material_icons.h"
#include "outside_click_closer.h"
#include "toast.h"
#include "write_sender.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringListModel>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace
{

/// A caption, the field and the message under it, stacked.
struct Field {
    QWidget *box = nullptr;
    QLineEdit *edit = nullptr;
    QLabel *problem = nullptr;
};

Field makeField(const QString &label, const QString &hint, char32_t glyph, const char *name, QWidget *parent)
{
    Field f;
    f.box = new QWidget(parent);
    auto *layout = new QVBoxLayout(f.box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto *caption = new QLabel(f.box);
    caption->setTextFormat(Qt::PlainText);
    caption->setText(label);
    f.edit = new QLineEdit(f.box);
    f.edit->setObjectName(QLatin1String(name));
    f.edit->setPlaceholderText(hint);
    f.edit->setAccessibleName(label);
    f.edit->addAction(
        MaterialIcons::icon(glyph, f.box->palette().color(QPalette::PlaceholderText), 18), QLineEdit::LeadingPosition);
    caption->setBuddy(f.edit);
    f.problem = new QLabel(f.box);
    f.problem->setObjectName(QLatin1String(name) + QStringLiteral("Problem"));
    f.problem->setTextFormat(Qt::PlainText);
    f.problem->setWordWrap(true);
    QPalette errorPalette = f.problem->palette();
    errorPalette.setColor(QPalette::WindowText, QColor(0xC62828));
    f.problem->setPalette(errorPalette);
    f.problem->hide();
    layout->addWidget(caption);
    layout->addWidget(f.edit);
    layout->addWidget(f.problem);
    return f;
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
    auto *titleRow = new QHBoxLayout();
    auto *icon = new QLabel(this);
    icon->setFixedSize(40, 40);
    icon->setAlignment(Qt::AlignCenter);
    icon->setPixmap(MaterialIcons::pixmap(MaterialIcons::Glyph::localHospital, AppTheme::brandPrimary(), 22));
    icon->setStyleSheet(QStringLiteral("background: rgba(15,157,122,26); border-radius: 10px;"));
    titleRow->addWidget(icon);
    auto *titleLabel = new QLabel(this);
    titleLabel->setObjectName(QStringLiteral("dialogTitle"));
    titleLabel->setTextFormat(Qt::PlainText);
    titleLabel->setText(title);
    QFont bold = titleLabel->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.15);
    titleLabel->setFont(bold);
    titleRow->addWidget(titleLabel, 1);
    outer->addLayout(titleRow);

    auto *scroll = _scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto *form = _form = new QWidget(scroll);
    form->setFixedWidth(460);
    auto *layout = new QVBoxLayout(form);
    layout->setContentsMargins(0, 8, 0, 8);

    Field name = makeField(tr("Doctor Name *"), QString(), MaterialIcons::Glyph::person, "nameField", form);
    _name = name.edit;
    _nameProblem = name.problem;
    layout->addWidget(name.box);

    auto *row1 = new QHBoxLayout();
    Field specialty
        = makeField(tr("Specialization"), tr("Type or pick\u2026"), DoctorsGlyph::work, "specialtyField", form);
    _specialty = specialty.edit;
    Field qual = makeField(tr("Qualification"), tr("e.g. MD, MBBS"), DoctorsGlyph::school, "qualField", form);
    _qual = qual.edit;
    row1->addWidget(specialty.box, 1, Qt::AlignTop);
    row1->addWidget(qual.box, 1, Qt::AlignTop);
    layout->addLayout(row1);

    auto *row2 = new QHBoxLayout();
    Field mobile
        = makeField(tr("Mobile Number"), tr("e.g. 9876543210"), MaterialIcons::Glyph::phone, "mobileField", form);
    _mobile = mobile.edit;
    _mobileProblem = mobile.problem;
    _mobile->setMaxLength(15);
    _mobile->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    Field fee = makeField(tr("Fee (\u20B9)"), QString(), MaterialIcons::Glyph::currencyRupee, "feeField", form);
    _fee = fee.edit;
    _feeProblem = fee.problem;
    _fee->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    row2->addWidget(mobile.box, 1, Qt::AlignTop);
    row2->addWidget(fee.box, 1, Qt::AlignTop);
    layout->addLayout(row2);
    layout->addStretch();
    scroll->setWidget(form);
    // Scrolls only when the window is too short for the whole form.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setMinimumWidth(form->width() + scroll->verticalScrollBar()->sizeHint().width() + 4);
    _fitToForm();
    outer->addWidget(scroll, 1);

    // The options follow the text as typed; an empty field offers them all.
    _specialtyOptions = new QStringListModel(DoctorFormRules::specializations(), this);
    _specialtyCompleter = new QCompleter(_specialtyOptions, this);
    _specialtyCompleter->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    _specialtyCompleter->setCaseSensitivity(Qt::CaseInsensitive);
    _specialtyCompleter->setMaxVisibleItems(8);
    _specialtyCompleter->popup()->setObjectName(QStringLiteral("specializationOptions"));
    _specialty->setCompleter(_specialtyCompleter);
    QAction *dropDown = _specialty->addAction(
        MaterialIcons::icon(MaterialIcons::Glyph::arrowDropDown, palette().color(QPalette::PlaceholderText), 18),
        QLineEdit::TrailingPosition);
    dropDown->setToolTip(tr("Show specializations"));
    connect(dropDown, &QAction::triggered, this, [this] {
        _offerSpecializations(_specialty->text());
        _specialty->setFocus();
    });
    connect(_specialty, &QLineEdit::textEdited, this, &DoctorFormDialog::_offerSpecializations);
    // The field links itself to its completer only while it holds the focus, which an open popup may take.
    connect(
        _specialtyCompleter, qOverload<const QString &>(&QCompleter::activated), this, [this](const QString &picked) {
            _specialty->setText(picked);
            _specialty->setFocus();
        });

    auto *buttons = new QHBoxLayout();
    _cancel = new QPushButton(tr("Cancel"), this);
    _cancel->setObjectName(QStringLiteral("cancelButton"));
    _cancel->setProperty("variant", QStringLiteral("text"));
    _cancel->setAutoDefault(false);
    _submit = new QPushButton(doctor ? tr("Update") : tr("Add Doctor"), this);
    _submit->setObjectName(QStringLiteral("saveButton"));
    _submit->setAutoDefault(false);
    _submit->setMinimumWidth(120);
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

    if (doctor) {
        _name->setText(doctor->doctorName);
        _specialty->setText(doctor->specialization);
        _qual->setText(doctor->qualification.value_or(QString()));
        _mobile->setText(doctor->mobileNumber.value_or(QString()));
        if (doctor->consultationFee)
            _fee->setText(DoctorFormRules::feeFieldText(*doctor->consultationFee));
    }

    setTabOrder(_name, _specialty);
    setTabOrder(_specialty, _qual);
    setTabOrder(_qual, _mobile);
    setTabOrder(_mobile, _fee);
    setTabOrder(_fee, _submit);

    _sender = new WriteSender(this,
        doctor ? WriteWording { tr("the changes"), tr("saved"), tr("the doctor's details"), tr("saving"),
            tr("Failed to save doctor") }
               : WriteWording {
                   tr("the doctor"), tr("added"), tr("the doctors list"), tr("adding"), tr("Failed to save doctor") });
    _sender->holdOpen(this);
    connect(_sender, &WriteSender::sendingChanged, this, &DoctorFormDialog::_setSaving);

    connect(_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(_submit, &QPushButton::clicked, this, &DoctorFormDialog::_save);
    // Enter moves on field by field; in the fee field it saves.
    connect(_name, &QLineEdit::returnPressed, _specialty, qOverload<>(&QWidget::setFocus));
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

void DoctorFormDialog::_fitToForm()
{
    _scroll->setMinimumHeight(std::min(_form->sizeHint().height(), 480));
    if (isVisible())
        adjustSize();
}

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

bool DoctorFormDialog::_check(QLineEdit *field, QLabel *problemLabel, const std::optional<QString> &problem)
{
    problemLabel->setVisible(problem.has_value());
    problemLabel->setText(problem.value_or(QString()));
    field->setProperty("error", problem.has_value());
    field->style()->polish(field);
    return !problem;
}

void DoctorFormDialog::_setSaving(bool saving)
{
    _saving = saving;
    _cancel->setEnabled(!saving);
    _submit->setEnabled(!saving);
    _submit->setText(saving ? QString() : (_doctor ? tr("Update") : tr("Add Doctor")));
    if (saving) {
        const QSize s = _spinner->sizeHint();
        _spinner->setGeometry(
            QRect(QPoint((_submit->width() - s.width()) / 2, (_submit->height() - s.height()) / 2), s));
    }
    _spinner->setVisible(saving);
}

void DoctorFormDialog::_save()
{
    // Enter in the fee field while a save runs must not send it twice.
    if (_saving)
        return;
    const DoctorFormRules::Fee fee = DoctorFormRules::parseFee(_fee->text());
    const bool nameOk = _check(_name, _nameProblem, DoctorFormRules::nameProblem(_name->text()));
    const bool mobileOk = _check(_mobile, _mobileProblem, DoctorFormRules::mobileProblem(_mobile->text()));
    const bool feeOk = _check(_fee, _feeProblem, fee.problem);
    _fitToForm();
    if (!nameOk || !mobileOk || !feeOk) {
        (!nameOk ? _name : !mobileOk ? _mobile : _fee)->setFocus();
        return;
    }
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
    const std::optional<int> editedId = _doctor ? std::optional<int>(_doctor->doctorId) : std::nullopt;
    const QByteArray request = QStringList { QString::number(editedId.value_or(0)), draft.doctorName,
        draft.specialization, draft.qualification, draft.mobileNumber, DoctorService::feeText(draft.consultationFee) }
                                   .join(QChar(0x1F))
                                   .toUtf8();
    const int pid = *pharmacyId;
    WriteSender::Steps steps;
    steps.doneText = [editing = editedId.has_value()](const QJsonObject &) -> QString {
        return editing ? tr("Doctor updated successfully") : tr("Doctor added successfully");
    };
    steps.done = [this](const QJsonObject &answer) {
        _savedId = answer.value(QStringLiteral("doctor_id")).toInt();
        accept();
    };
    // The state holder reloads the list itself, before it answers and after an unknown outcome.
    _sender->send(
        request,
        [draft, editedId, pid] {
            DoctorProvider &doctors = AppContext::instance().provider<DoctorProvider>();
            const Future<int> saved = editedId
                ? doctors.updateDoctor(*editedId, draft, pid).map([id = *editedId](const Done &) { return id; })
                : doctors.addDoctor(draft, pid);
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
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QDialog::finished, dialog, [result, dialog](int code) mutable {
        result.resolve(code == QDialog::Accepted ? std::optional<int>(dialog->savedDoctorId()) : std::nullopt);
    });
    openClosingOnClickOutside(dialog);
    return result;
}
