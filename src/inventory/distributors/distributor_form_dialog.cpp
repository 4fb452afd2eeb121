/*
 * Builds the form for a distributor's name, phone and address and saves it as either an add or an
 * update. The constructor lays out the fields, fills them from an existing distributor and wires
 * the button and the Enter key to _save, which trims and checks the input and hands the request to
 * the WriteSender. The sender doubles as the lock against a second save, and its done callback
 * accepts the dialog. The free function at the end wraps all this into a future that resolves when
 * the dialog finishes.
 */
#include "distributor_form_dialog.h"

#include "dialog_footer.h"
#include "dialog_heading.h"
#include "distributor_service.h"
#include "form_field.h"
#include "material_icons.h"
#include "outside_click_closer.h"
#include "stock/stock_dialog_parts.h"
#include "toast.h"
#include "write_sender.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

DistributorFormDialog::DistributorFormDialog(
    const std::optional<DistributorModel> &existing, QWidget *parent, std::function<void()> reloadList)
    : QDialog(parent)
    , _existing(existing)
    , _reloadList(std::move(reloadList))
{
    setObjectName(QStringLiteral("distributorFormDialog"));
    const QString title = existing ? tr("Edit Distributor") : tr("Add Distributor");
    setWindowTitle(title);
    setModal(true);

    auto *outer = new QVBoxLayout(this);
    outer->addWidget(new DialogHeading(MaterialIcons::Glyph::business, title, this));
    auto *form = new QWidget(this);
    form->setFixedWidth(400);
    auto *layout = new QVBoxLayout(form);
    layout->setContentsMargins(0, 8, 0, 8);

    _name = new QLineEdit(form);
    _name->setObjectName(QStringLiteral("nameField"));
    _name->setPlaceholderText(tr("Name *"));
    _nameField = new FormField(tr("Name"), _name, form, FormField::Need::Required, MaterialIcons::Glyph::business);
    _nameField->messageLine()->setObjectName(QStringLiteral("nameError"));

    _phone = new QLineEdit(form);
    _phone->setObjectName(QStringLiteral("phoneField"));
    _phone->setPlaceholderText(tr("Phone"));
    _phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);

    _address = new QPlainTextEdit(form);
    _address->setObjectName(QStringLiteral("addressField"));
    _address->setPlaceholderText(tr("Address"));
    // Tab leaves the address instead of typing a tab character into it.
    _address->setTabChangesFocus(true);
    const int lineHeight = _address->fontMetrics().lineSpacing();
    // Room for three lines plus the document margin above and below: with a line spacing of 16 and
    // a margin of 4 this is 48 + 8 + 6 = 62 pixels.
    _address->setFixedHeight(lineHeight * 3 + 2 * int(_address->document()->documentMargin()) + 6);
    // QPlainTextEdit has no returnPressed signal as QLineEdit does, so Enter is caught in
    // eventFilter.
    _address->installEventFilter(this);

    layout->addWidget(_nameField);
    layout->addWidget(new FormField(tr("Phone"), _phone, form, FormField::Need::Optional, MaterialIcons::Glyph::phone));
    layout->addWidget(
        new FormField(tr("Address"), _address, form, FormField::Need::Optional, MaterialIcons::Glyph::place));
    outer->addWidget(form);

    auto *footer = new DialogFooter(this, existing ? tr("Save") : tr("Add"), QStringLiteral("saveButton"));
    _submit = footer->actionButton();
    // Enter in the phone field, or on the focused action, saves.
    _submit->setDefault(true);
    outer->addWidget(footer);

    if (existing) {
        _name->setText(existing->name);
        _phone->setText(existing->phone);
        _address->setPlainText(existing->address);
    }

    // Created before the button and the Enter key are connected, because _save and isSaving use it
    // without a null check.
    _sender = new WriteSender(
        this, { tr("the distributor"), tr("saved"), tr("the distributors list"), tr("saving"), tr("Save failed") });
    footer->holdWhileSending(_sender);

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
            // The key is swallowed so that no line break is typed; the submit button now has the
            // focus, and a second Enter saves.
            _submit->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Validates, then sends. Nothing is closed here: the dialog stays open until the sender calls
// done.
void DistributorFormDialog::_save()
{
    // A second trigger while a request is on its way, such as another click or Enter, must not
    // send the distributor twice.
    if (_sender->isSending())
        return;
    const QString name = _name->text().trimmed();
    // Passing nullopt clears the message left by an earlier attempt. A name of blanks only is
    // trimmed to empty and refused too.
    _nameField->setProblem(name.isEmpty() ? std::optional<QString>(tr("Name is required")) : std::nullopt);
    if (FormField::focusFirstProblem({ _nameField }))
        return;
    const QString phone = _phone->text().trimmed();
    const QString address = _address->toPlainText().trimmed();
    // Having an id is what separates an update from an add further down.
    const std::optional<int> id = _existing ? std::optional<int>(_existing->id) : std::nullopt;
    // The key is made from the trimmed values that are sent, so "Acme" and "Acme " give the same
    // key. An add has an empty text in place of the id.
    const QByteArray request
        = StockDialogParts::requestKey({ id ? QString::number(*id) : QString(), name, phone, address });

    // The request works on copies of the values and not on the fields, so what is sent always
    // matches the key above, whatever is typed later.
    _sender->send(request,
        [id, name, phone, address] {
            const DistributorService service;
            // add yields the new id and update yields Done; dropping the id gives both branches
            // one type. The local service may go out of scope before the answer, as it holds no
            // state.
            const Future<Done> saved = id ? service.update(*id, name, phone, address)
                                          : service.add(name, phone, address).map([](const int &) { return Done {}; });
            return saved.map([](const Done &) { return WriteSender::doneAnswer(); });
        },
        { .doneText = [](const QJsonObject &) { return tr("Distributor saved"); },
            .done = [this](const QJsonObject &) { accept(); },
            .reload = _reloadList });
}

Future<bool> showDistributorFormDialog(
    QWidget *parent, const std::optional<DistributorModel> &existing, std::function<void()> reloadList)
{
    Future<bool> result;
    // The guard turns null when the parent is destroyed, so a late reload does nothing instead of
    // calling into a dead widget. The wrapper also covers an empty reloadList.
    QPointer<QWidget> guard(parent);
    auto reload = [guard, reloadList] {
        if (guard && reloadList)
            reloadList();
    };
    auto *dialog = new DistributorFormDialog(existing, parent, reload);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The lambda's copy and the returned future stand for the same result. Cancel and closing
    // finish with another code than Accepted and so resolve to false.
    QObject::connect(
        dialog, &QDialog::finished, dialog, [result](int code) mutable { result.resolve(code == QDialog::Accepted); });
    openClosingOnClickOutside(dialog);
    return result;
}
