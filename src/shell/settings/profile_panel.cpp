/*
 * Shows the pharmacy's record and uploads a new logo. A load stores either a record or an error,
 * and _showState then picks spinner, error or content from that. Where the record lacks a name,
 * mobile number or logo, the signed-in session's value stands in, so a change of the session
 * refills the identity card. An upload goes from the file dialog through the write sender; when
 * the answer names a logo, the session is updated and the profile loaded again before success is
 * shown. A generation number decides which load may change the page.
 */
#include "profile_panel.h"

#include "api_service.h"
#include "app_context.h"
#include "app_theme.h"
#include "auth_provider.h"
#include "busy_spinner.h"
#include "elided_label.h"
#include "file_dialogs.h"
#include "flow_layout.h"
#include "formats.h"
#include "json_read.h"
#include "load_state_view.h"
#include "logo_avatar.h"
#include "material_icons.h"
#include "plain_label.h"
#include "platform.h"
#include "settings_page.h"
#include "strict_json.h"
#include "toast.h"
#include "write_sender.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

namespace Glyph = MaterialIcons::Glyph;

namespace
{

/// The largest logo file offered for upload.
constexpr qint64 kMaxLogoBytes = 10 * 1024 * 1024;

/// A small grey chip: an icon and a text ("chipText"). The text comes from
/// the pharmacy's record (an address runs long): on a narrow window it ends
/// in "…" and the tooltip holds the whole of it.
QFrame *chip(const QString &objectName, char32_t glyph, QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(objectName);
    // The selector names this one object because QLabel is a QFrame too: a plain "QFrame" rule
    // would also paint the background behind the labels inside.
    AppTheme::setSheet(
        frame, QStringLiteral("QFrame#%1 { background: @neutral:0.12; border-radius: 10px; }").arg(objectName));
    auto *row = new QHBoxLayout(frame);
    row->setContentsMargins(8, 3, 10, 3);
    row->setSpacing(4);
    auto *icon = new QLabel(frame);
    icon->setPixmap(MaterialIcons::pixmap(glyph, AppTheme::current().mutedText, 14, parent->devicePixelRatioF()));
    row->addWidget(icon);
    auto *text = new ElidedLabel(frame);
    text->setObjectName(QStringLiteral("chipText"));
    // Its whole width where the line has it, less (down to "…") where not.
    text->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    AppTheme::setSheet(text, QStringLiteral("color: @mutedText;"));
    row->addWidget(text, 1);
    return frame;
}

void setChipText(QFrame *chip, const QString &text)
{
    // Relies on the object name given in chip(); a frame built elsewhere without such a label
    // would make this a null dereference.
    chip->findChild<ElidedLabel *>(QStringLiteral("chipText"))->setFullText(text);
}

QString nonEmpty(const std::optional<QString> &v)
{
    // Folds missing and empty into one empty text, so callers need a single test to hide a field
    // or fall back.
    return v && !v->isEmpty() ? *v : QString();
}

// Empties a layout so that its rows can be built again. takeAt() hands over the item, which is
// deleted here, while the row widget goes by deleteLater() and stays a child of its parent until
// the event loop runs. Only widgets held directly are removed; those of a nested layout would stay
// behind.
void clearLayout(QVBoxLayout *layout)
{
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *w = item->widget())
            w->deleteLater();
        delete item;
    }
}

void addRow(QVBoxLayout *layout, QWidget *parent, const QString &objectName, char32_t glyph, const QString &label,
    const QString &value)
{
    const AppTheme::Colors &c = AppTheme::current();
    auto *row = new QWidget(parent);
    row->setObjectName(objectName);
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(0, 6, 0, 6);
    h->setSpacing(12);
    auto *tile = new QLabel(row);
    tile->setFixedSize(36, 36);
    tile->setAlignment(Qt::AlignCenter);
    tile->setPixmap(MaterialIcons::pixmap(glyph, c.primary, 20, parent->devicePixelRatioF()));
    AppTheme::setSheet(tile, QStringLiteral("background: @primary:0.12; border-radius: 8px;"));
    h->addWidget(tile);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    QLabel *l = PlainLabel::create(QStringLiteral("rowLabel"), row, 9, 0, "mutedText");
    l->setText(label);
    texts->addWidget(l);
    auto *v = new ElidedLabel(row);
    v->setObjectName(QStringLiteral("rowValue"));
    // The value comes from stored data, so it is shown literally: "<b>A</b>" appears as typed, not
    // in bold.
    v->setTextFormat(Qt::PlainText);
    QFont f = v->font();
    f.setPointSize(14);
    f.setWeight(QFont::DemiBold);
    v->setFont(f);
    v->setFullText(value);
    texts->addWidget(v);
    h->addLayout(texts, 1);
    layout->addWidget(row);
}

// Builds the card's fixed part and hands back the empty rows widget and its layout through the
// last two arguments, which must not be null. Title and line stay for the panel's life, while
// _fillDetails empties and refills only the rows.
QFrame *detailCard(
    const QString &objectName, const QString &title, QWidget *parent, QWidget **rows, QVBoxLayout **rowLayout)
{
    auto *card = new QFrame(parent);
    card->setObjectName(objectName);
    card->setProperty("card", true);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(8);
    QLabel *t = PlainLabel::create(QStringLiteral("cardTitle"), card, 15, QFont::Bold);
    t->setText(title);
    column->addWidget(t);
    auto *line = new QFrame(card);
    line->setFrameShape(QFrame::HLine);
    AppTheme::setSheet(line, QStringLiteral("color: @neutral:0.25;"));
    column->addWidget(line);
    *rows = new QWidget(card);
    *rowLayout = new QVBoxLayout(*rows);
    (*rowLayout)->setContentsMargins(0, 0, 0, 0);
    (*rowLayout)->setSpacing(0);
    column->addWidget(*rows);
    return card;
}

} // namespace

ProfilePanel::ProfilePanel(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("profilePanel"));
    _sender = new WriteSender(this,
        { QStringLiteral("the logo"), QStringLiteral("uploaded"), QStringLiteral("the profile"),
            QStringLiteral("uploading"), QStringLiteral("Upload failed") });
    const AppTheme::Colors &c = AppTheme::current();
    auto *pages = new QVBoxLayout(this);
    pages->setContentsMargins(0, 0, 0, 0);
    _state = new LoadStateView(this);
    _state->spinner()->setColor(c.primary);
    _state->setErrorObjectName(QStringLiteral("profileError"));
    _state->retryButton()->setObjectName(QStringLiteral("profileRetry"));
    // Retry, the refresh button and the refresh key all start the same load; pressing them during
    // a load is fine, since the newest one wins.
    connect(_state, &LoadStateView::retryRequested, this, [this] { loadProfile(); });
    pages->addWidget(_state);

    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto *content = new QWidget(scroll);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);
    scroll->setWidget(content);
    _state->setContent(scroll);

    auto *identity = new QFrame(content);
    identity->setObjectName(QStringLiteral("identityCard"));
    identity->setProperty("card", true);
    auto *idRow = new QHBoxLayout(identity);
    idRow->setContentsMargins(20, 18, 20, 18);
    idRow->setSpacing(16);
    _avatar = new LogoAvatar(identity);
    connect(_avatar, &LogoAvatar::clicked, this, &ProfilePanel::_pickAndUploadLogo);
    idRow->addWidget(_avatar, 0, Qt::AlignTop);
    auto *idTexts = new QVBoxLayout;
    idTexts->setSpacing(8);
    auto *nameRow = new QHBoxLayout;
    nameRow->setSpacing(8);
    auto *name = new ElidedLabel(identity);
    name->setObjectName(QStringLiteral("profileName"));
    name->setTextFormat(Qt::PlainText);
    QFont nameFont = name->font();
    nameFont.setPointSize(20);
    nameFont.setBold(true);
    name->setFont(nameFont);
    // Kept as a QLabel pointer, though _fillIdentity casts it back to ElidedLabel; the two places
    // have to agree.
    _name = name;
    nameRow->addWidget(_name, 1);
    _code = PlainLabel::create(QStringLiteral("profileCode"), identity, 0, QFont::DemiBold);
    AppTheme::setSheet(_code,
        QStringLiteral("background: @info:0.16; color: %1; border-radius: 10px; "
                       "padding: 2px 10px;")
            .arg(c.secondary.name()));
    nameRow->addWidget(_code, 0, Qt::AlignVCenter);
    idTexts->addLayout(nameRow);
    auto *chips = new QWidget(identity);
    auto *flow = new FlowLayout(chips, 8);
    _mobileChip = chip(QStringLiteral("profileMobileChip"), Glyph::phone, chips);
    _addressChip = chip(QStringLiteral("profileAddressChip"), Glyph::place, chips);
    _licenseChip = chip(QStringLiteral("profileLicenseChip"), MaterialIcons::Glyph::badge, chips);
    flow->addWidget(_mobileChip);
    flow->addWidget(_addressChip);
    flow->addWidget(_licenseChip);
    idTexts->addWidget(chips);
    idRow->addLayout(idTexts, 1);
    QToolButton *refresh = MaterialIcons::iconButton(
        Glyph::refresh, c.onSurface, QStringLiteral("Refresh profile"), QStringLiteral("refreshProfile"), identity);
    refresh->setFocusPolicy(Qt::StrongFocus);
    connect(refresh, &QToolButton::clicked, this, [this] { loadProfile(); });
    idRow->addWidget(refresh, 0, Qt::AlignTop);
    column->addWidget(identity);

    column->addWidget(detailCard(
        QStringLiteral("contactCard"), QStringLiteral("Contact & License"), content, &_contactRows, &_contactLayout));
    column->addWidget(
        detailCard(QStringLiteral("metaCard"), QStringLiteral("Meta Information"), content, &_metaRows, &_metaLayout));
    column->addStretch(1);

    auto *reloadKey = new QShortcut(QKeySequence::Refresh, this);
    // The key works only while the focus is on this panel or one of its children, so it does not
    // reload the profile from elsewhere in the window.
    reloadKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(reloadKey, &QShortcut::activated, this, [this] { loadProfile(); });
    // The card borrows values from the session, so it has to follow changes there even when no
    // load is running.
    connect(&AppContext::instance().auth(), &AuthProvider::changed, this, &ProfilePanel::_fillIdentity);

    // _loading starts as true, so this shows the spinner before the first request is made.
    _showState();
    loadProfile();
}

ProfilePanel::~ProfilePanel() = default;

QString ProfilePanel::uploadName(const QString &chosenPath)
{
    // lastIndexOf() gives -1 for a separator that does not occur. "logo.png" has neither, so cut
    // is -1 and mid(0) keeps it whole. In "C:\pics/logo.png" the separators are at 2 and 7; the
    // larger wins and mid(8) gives "logo.png". A path that ends in a separator gives an empty
    // name.
    const qsizetype cut = std::max(chosenPath.lastIndexOf(u'/'), chosenPath.lastIndexOf(u'\\'));
    return chosenPath.mid(cut + 1);
}

// Starts a load and returns a future that tells only that it ended: a failure is put in _error for
// the page, not passed to the caller. Without a pharmacy id nothing is sent, the page state stays
// as it is and the future is already resolved.
Future<Done> ProfilePanel::loadProfile()
{
    const std::optional<int> pharmacyId = AppContext::instance().auth().pharmacyId();
    if (!pharmacyId)
        return Future<Done>::resolved(Done {});
    // Makes every earlier load outdated. If load 4 is still running when a refresh starts load 5,
    // the answer to 4 finds 4 != 5 and leaves record, error and spinner alone, whichever of the
    // two arrives first.
    const quint64 generation = ++_generation;
    _loading = true;
    _error.reset();
    _showState();
    Future<Done> done;
    // The one way out for every answer below, good or bad. It resolves a copy of done, so it
    // counts on copies of a Future sharing one result with the future returned to the caller.
    auto apply = [this, generation, done](
                     const std::optional<PharmacyModel> &record, const std::optional<QString> &error) mutable {
        if (generation == _generation) {
            // A failed load keeps the earlier record. The error still hides it, because _showState
            // looks at the error first, until a later load succeeds and clears it.
            if (record)
                _record = record;
            _error = error;
            _loading = false;
            _showState();
        }
        // Outside the generation check on purpose: an upload waits for this future to end its busy
        // state, and would wait forever if its load were overtaken. It comes last, so whoever
        // waits finds the page already updated.
        done.resolve(Done {});
    };
    ApiService::instance()
        .get(QStringLiteral("/profile.php"))
        .then(
            this,
            [apply](const QJsonObject &answer) mutable {
                // An answer without success or without a pharmacy is told apart from one whose
                // pharmacy cannot be read, which gets its own message below.
                if (!Json::isSuccess(answer) || !Json::isPresent(answer, QStringLiteral("pharmacy"))) {
                    apply(std::nullopt, QStringLiteral("Invalid response"));
                    return;
                }
                const QJsonValue pharmacy = answer.value(QStringLiteral("pharmacy"));
                try {
                    // Thrown by hand so that a pharmacy that is a list or a text, for example,
                    // ends in the same handler as a wrong field inside it.
                    if (!pharmacy.isObject())
                        throw StrictJson::WrongKind { QStringLiteral("pharmacy") };
                    apply(PharmacyModel::fromJson(pharmacy.toObject()), std::nullopt);
                } catch (const StrictJson::WrongKind &) {
                    apply(std::nullopt, QStringLiteral("Failed to load profile"));
                }
            },
            [apply](const ApiException &e) mutable { apply(std::nullopt, e.message); });
    return done;
}

void ProfilePanel::_showState()
{
    // The order sets the priority: loading hides an error, and an error hides the content. The
    // labels are filled before the content is shown, so it does not appear with the texts of an
    // earlier record.
    if (_loading) {
        _state->showLoading();
        return;
    }
    if (_error) {
        _state->showError(*_error);
        return;
    }
    _fillIdentity();
    _fillDetails();
    _state->showContent();
}

// Works out the whole card anew, from the record first and the session second. It also runs on
// session changes, so it must cope with having no record yet.
void ProfilePanel::_fillIdentity()
{
    const AuthProvider &auth = AppContext::instance().auth();
    QString name = _record ? _record->name : QString();
    if (name.isEmpty())
        name = auth.pharmacyName().value_or(QString());
    // Valid only because the constructor puts an ElidedLabel into _name; with any other label the
    // cast would be undefined behaviour.
    static_cast<ElidedLabel *>(_name)->setFullText(name);
    const QString code = _record ? nonEmpty(_record->pharmacyCode) : QString();
    _code->setText(code);
    _code->setVisible(!code.isEmpty());
    // The mobile chip stays visible and shows a dash when neither source has a number, whereas
    // address and license have no session value to fall back on and hide their chips.
    QString mobile = _record ? nonEmpty(_record->mobileNumber) : QString();
    if (mobile.isEmpty())
        mobile = nonEmpty(auth.mobileNumber());
    setChipText(_mobileChip, mobile.isEmpty() ? QStringLiteral("—") : mobile);
    const QString address = _record ? nonEmpty(_record->address) : QString();
    setChipText(_addressChip, address);
    _addressChip->setVisible(!address.isEmpty());
    const QString license = _record ? nonEmpty(_record->licenseNumber) : QString();
    setChipText(_licenseChip, QStringLiteral("Lic: ") + license);
    _licenseChip->setVisible(!license.isEmpty());
    // The record's logo stands even when empty; the session's only without a record's.
    const QString path = _record && _record->logo ? *_record->logo : auth.logo().value_or(QString());
    // Safe to repeat on every refill: for an unchanged path setPath returns at once and fetches
    // nothing.
    _avatar->setPath(path);
}

// Replaces all rows instead of updating them, since which rows exist depends on the record. Mobile
// and Pharmacy ID always get a row; the others only when the record has them.
void ProfilePanel::_fillDetails()
{
    const AuthProvider &auth = AppContext::instance().auth();
    clearLayout(_contactLayout);
    clearLayout(_metaLayout);
    QString mobile = _record ? nonEmpty(_record->mobileNumber) : QString();
    if (mobile.isEmpty())
        mobile = nonEmpty(auth.mobileNumber());
    addRow(_contactLayout, _contactRows, QStringLiteral("rowMobile"), Glyph::phone, QStringLiteral("Mobile"),
        mobile.isEmpty() ? QStringLiteral("—") : mobile);
    // Tests only for presence, so an empty license text still gets a row; the address below needs
    // a text that is not empty.
    if (_record && _record->licenseNumber)
        addRow(_contactLayout, _contactRows, QStringLiteral("rowLicense"), MaterialIcons::Glyph::badge,
            QStringLiteral("License No."), *_record->licenseNumber);
    if (_record && !nonEmpty(_record->address).isEmpty())
        addRow(_contactLayout, _contactRows, QStringLiteral("rowAddress"), Glyph::place, QStringLiteral("Address"),
            *_record->address);
    addRow(_metaLayout, _metaRows, QStringLiteral("rowPharmacyId"), Glyph::store, QStringLiteral("Pharmacy ID"),
        _record ? QString::number(_record->pharmacyId) : QStringLiteral("-"));
    if (_record && _record->createdAt)
        addRow(_metaLayout, _metaRows, QStringLiteral("rowOnboarded"), Glyph::calendarToday,
            QStringLiteral("Onboarded"), fmtDate(*_record->createdAt));
}

void ProfilePanel::_pickAndUploadLogo()
{
    // The avatar still takes clicks while its spinner shows, so this check is what keeps a second
    // upload from starting.
    if (_uploading)
        return;
    // The panel may be destroyed while the dialog is open. The pointer then turns null, and the
    // check after the dialog has to come before any further use of this object.
    QPointer<ProfilePanel> self(this);
    const std::optional<QString> chosen = Platform::fileDialogs().openFile(
        this, QStringLiteral("Choose logo"), QStringLiteral("Images (*.png *.jpg *.jpeg *.webp)"));
    if (!chosen || !self)
        return;
    QFile file(*chosen);
    if (!file.open(QIODevice::ReadOnly)) {
        showError(this, QStringLiteral("Failed to upload logo"));
        return;
    }
    // Checked before reading, so a huge file is not pulled into memory. The limit is 10 * 1024 *
    // 1024 = 10485760 bytes; a file of exactly that size passes, and the message shows it as 10
    // MB.
    if (file.size() > kMaxLogoBytes) {
        showError(this,
            QStringLiteral("The logo is larger than %1 MB. Choose a smaller image.")
                .arg(kMaxLogoBytes / (1024 * 1024)));
        return;
    }
    const QByteArray bytes = file.readAll();
    const QString name = uploadName(*chosen);
    // Set only after the last early return, so none of the checks above has to undo it.
    _uploading = true;
    _avatar->setUploading(true);
    // Each outcome has to reach this once. If one did not, the spinner would stay and the check at
    // the top would turn away every later upload.
    auto finish = [this] {
        _uploading = false;
        _avatar->setUploading(false);
    };
    // The key is the content's hash followed by the file name: the same picture under the same
    // name gives the same key, a changed picture or name another one. The hash is always 32 bytes
    // long, so the name starts at a fixed place.
    _sender->send(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256) + name.toUtf8(),
        [bytes, name] {
            // Bytes and name are captured by value, so the request does not depend on the file or
            // on this function's locals, which are gone by the time the answer comes.
            return ApiService::instance().multipartPostBytes(bytes, name).map([](const QJsonObject &answer) {
                // A refusal whose message is of another kind has its own words.
                const QJsonValue m = answer.value(QStringLiteral("message"));
                // Catches an answer such as {"success": false, "message": 5}. A refusal with a
                // text message, or with none, passes on unchanged, as does an answer that lacks
                // "success".
                if (answer.value(QStringLiteral("success")) == QJsonValue(false) && !m.isUndefined() && !m.isNull()
                    && !m.isString())
                    return Future<QJsonObject>::failed(ApiException(QStringLiteral("Failed to upload logo")));
                return Future<QJsonObject>::resolved(answer);
            });
        },
        { .done =
                [this, finish](const QJsonObject &answer) {
                    const QString logo = Json::textForm(answer.value(QStringLiteral("logo")));
                    // Without a logo path in the answer there is nothing to give the session, so
                    // success is shown without a reload.
                    if (logo.isEmpty()) {
                        showSuccess(this, QStringLiteral("Logo uploaded successfully"));
                        finish();
                        return;
                    }
                    // The session gets the new path first, then the record is read again, and only
                    // then does the spinner stop. The reload's future also resolves when that load
                    // fails or is overtaken, so finish() still runs.
                    AppContext::instance().auth().updateLogo(logo).then(this, [this, finish](const Done &) {
                        loadProfile().then(this, [this, finish](const Done &) {
                            showSuccess(this, QStringLiteral("Logo uploaded successfully"));
                            finish();
                        });
                    });
                },
            .refused =
                [this, finish](const ApiException &e) {
                    showError(this, e.message);
                    finish();
                },
            .unknown =
                [this, finish] {
                    // The busy state ends before the reload, so another attempt does not have to
                    // wait for it.
                    finish();
                    // A stored logo shows in the profile read again.
                    loadProfile();
                } });
}
