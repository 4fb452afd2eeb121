#include "distributor_form_dialog.h"
#include "app_theme.h"

#include "busy_spinner.h"
#include "distributor_service.h"
#include "material_icons.h"
#include "outside_click_closer.h"
#include "toast.h"
#include "write_sender.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace
{

QLabel *fieldLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}

} // namespace

DistributorFormDialog::DistributorFormDialog(
    const std::optional<DistributorModel> &existing, QWidget *parent, std::function<void()> reloadList)
    : QDialog(parent)
    , _existing(existing)
    , _reloadList(std::move(reloadList))
{
    setObjectName(QStringLiteral("distributorFormDialog"));
    setWindowTitle(existing ? tr("Edit Distributor") : tr("Add Distributor"));
    setModal(true);

    auto *outer = new QVBoxLayout(this);
    auto *form = new QWidget(this);
    form->setFixedWidth(400);
    auto *layout = new QVBoxLayout(form);
    layout->setContentsMargins(0, 0, 0, 0);

    const QColor iconColor = palette().color(QPalette::PlaceholderText);
    _name = new QLineEdit(form);
    _name->setObjectName(QStringLiteral("nameField"));
    _name->setPlaceholderText(tr("Name *"));
    _name->setAccessibleName(tr("Name"));
    _name->addAction(MaterialIcons::icon(MaterialIcons::Glyph::business, iconColor, 18), QLineEdit::LeadingPosition);
    _nameError = new QLabel(form);
    _nameError->setObjectName(QStringLiteral("nameError"));
    _nameError->setTextFormat(Qt::PlainText);
    QPalette errorPalette = _nameError->palette();
    errorPalette.setColor(QPalette::WindowText, AppTheme::current().error);
    _nameError->setPalette(errorPalette);
    _nameError->hide();

    _phone = new QLineEdit(form);
    _phone->setObjectName(QStringLiteral("phoneField"));
    _phone->setPlaceholderText(tr("Phone"));
    _phone->setAccessibleName(tr("Phone"));
    _phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    _phone->addAction(MaterialIcons::icon(MaterialIcons::Glyph::phone, iconColor, 18), QLineEdit::LeadingPosition);

    _address = new QPlainTextEdit(form);
    _address->setObjectName(QStringLiteral("addressField"));
    _address->setPlaceholderText(tr("Address"));
    _address->setAccessibleName(tr("Address"));
    _address->setTabChangesFocus(true);
    auto *addressIcon = new QLabel(form);
    addressIcon->setPixmap(MaterialIcons::pixmap(MaterialIcons::Glyph::place, iconColor, 18));
    addressIcon->setAccessibleName(tr("Address"));
    const int lineHeight = _address->fontMetrics().lineSpacing();
    _address->setFixedHeight(lineHeight * 3 + 2 * int(_address->document()->documentMargin()) + 6);
    _address->installEventFilter(this);

    layout->addWidget(fieldLabel(tr("Name *"), form));
    layout->addWidget(_name);
    layout->addWidget(_nameError);
    layout->addWidget(fieldLabel(tr("Phone"), form));
    layout->addWidget(_phone);
    layout->addWidget(fieldLabel(tr("Address"), form));
    auto *addressRow = new QHBoxLayout();
    addressRow->addWidget(addressIcon, 0, Qt::AlignTop);
    addressRow->addWidget(_address, 1);
    layout->addLayout(addressRow);
    outer->addWidget(form);

    auto *buttons = new QHBoxLayout();
    _cancel = new QPushButton(tr("Cancel"), this);
    _cancel->setObjectName(QStringLiteral("cancelButton"));
    _cancel->setProperty("variant", QStringLiteral("text"));
    _cancel->setAutoDefault(false);
    _submit = new QPushButton(existing ? tr("Save") : tr("Add"), this);
    _submit->setObjectName(QStringLiteral("saveButton"));
    _submit->setDefault(true);
    _spinner = new BusySpinner(_submit);
    _spinner->setObjectName(QStringLiteral("saveSpinner"));
    _spinner->setAccessibleName(tr("Saving"));
    _spinner->setDiameter(16, 2);
    _spinner->hide();
    buttons->addStretch();
    buttons->addWidget(_cancel);
    buttons->addWidget(_submit);
    outer->addLayout(buttons);

    if (existing) {
        _name->setText(existing->name);
        _phone->setText(existing->phone);
        _address->setPlainText(existing->address);
    }

    _sender = new WriteSender(this,
        {tr("the distributor"), tr("saved"), tr("the distributors list"), tr("saving"), tr("Save failed")});
    _sender->holdWhileSending({_cancel, _submit});
    _sender->holdOpen(this);
    connect(_sender, &WriteSender::sendingChanged, this, &DistributorFormDialog::_setSaving);

    connect(_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(_submit, &QPushButton::clicked, this, &DistributorFormDialog::_save);
    connect(_name, &QLineEdit::returnPressed, this, &DistributorFormDialog::_save);
    _name->setFocus();
}

DistributorFormDialog::~DistributorFormDialog() = default;

bool DistributorFormDialog::isSaving() const
{
    return _sender->isSending();
}

bool DistributorFormDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Enter moves on, as in every other field; the address wraps by itself, Shift+Enter still breaks a line.
    if (watched == _address && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !(key->modifiers() & Qt::ShiftModifier)) {
            _submit->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void DistributorFormDialog::_setSaving(bool saving)
{
    _submit->setText(saving ? QString() : (_existing ? tr("Save") : tr("Add")));
    if (saving) {
        const QSize s = _spinner->sizeHint();
        _spinner->setGeometry(
            QRect(QPoint((_submit->width() - s.width()) / 2, (_submit->height() - s.height()) / 2), s));
    }
    _spinner->setVisible(saving);
}

void DistributorFormDialog::_save()
{
    if (_sender->isSending())
        return;
    const QString name = _name->text().trimmed();
    if (name.isEmpty()) {
        _nameError->setText(tr("Name is required"));
        _nameError->show();
        _name->setFocus();
        return;
    }
    _nameError->hide();
    const QString phone = _phone->text().trimmed();
    const QString address = _address->toPlainText().trimmed();
    const std::optional<int> id = _existing ? std::optional<int>(_existing->id) : std::nullopt;
    const QByteArray request
        = QStringList{id ? QString::number(*id) : QString(), name, phone, address}.join(QChar(0x1F)).toUtf8();

    _sender->send(
        request,
        [id, name, phone, address] {
            const DistributorService service;
            const Future<Done> saved = id ? service.update(*id, name, phone, address)
                                          : service.add(name, phone, address).map([](const int &) { return Done{}; });
            return saved.map([](const Done &) { return WriteSender::doneAnswer(); });
        },
        {.doneText = [](const QJsonObject &) { return tr("Distributor saved"); },
            .done = [this](const QJsonObject &) { accept(); },
            .reload = _reloadList});
}

Future<bool> showDistributorFormDialog(
    QWidget *parent, const std::optional<DistributorModel> &existing, std::function<void()> reloadList)
{
    Future<bool> result;
    QPointer<QWidget> guard(parent);
    auto reload = [guard, reloadList] {
        if (guard && reloadList)
            reloadList();
    };
    auto *dialog = new DistributorFormDialog(existing, parent, reload);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(
        dialog, &QDialog::finished, dialog, [result](int code) mutable { result.resolve(code == QDialog::Accepted); });
    openClosingOnClickOutside(dialog);
    return result;
}
