/*
 * Puts direction marks and a control character into the names of JSON replies, then searches a
 * window for texts that still hold one. `markBody` does the first half by walking the parsed
 * reply. `markedTexts` does the second: it grabs the window to hear what custom painters draw,
 * then reads the texts of the visible widgets and the cells of their models. What it returns is
 * one readable line per finding.
 */
#include "screenshot_marked_names.h"

#include "painted_text.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QTabBar>

namespace
{

/// The keys the backend sends names under.
bool isNameKey(const QString &key)
{
    // Keys match exactly and by case; a name sent under a key not listed here goes out unmarked.
    static const QSet<QString> keys { QStringLiteral("name"), QStringLiteral("item_name"),
        QStringLiteral("medicine_name"), QStringLiteral("generic_name"), QStringLiteral("merchant_name"),
        QStringLiteral("orig_merchant_name"), QStringLiteral("distributor_name"), QStringLiteral("customer_name"),
        QStringLiteral("patient_name"), QStringLiteral("doctor_name") };
    return keys.contains(key);
}

// Declared ahead because objects and values call each other to reach any depth.
QJsonValue markedValue(const QJsonValue &v);

QJsonObject markedObject(const QJsonObject &o)
{
    QJsonObject out;
    for (auto it = o.begin(); it != o.end(); ++it) {
        // An empty name stays empty, so a scene still shows how a missing name looks. A name key
        // holding an object or array is walked like any other value.
        if (it.value().isString() && isNameKey(it.key()) && !it.value().toString().isEmpty())
            out.insert(it.key(), MarkedNames::marked(it.value().toString()));
        else
            out.insert(it.key(), markedValue(it.value()));
    }
    return out;
}

QJsonValue markedValue(const QJsonValue &v)
{
    if (v.isObject())
        return markedObject(v.toObject());
    if (v.isArray()) {
        QJsonArray out;
        for (const QJsonValue &e : v.toArray())
            out.append(markedValue(e));
        return out;
    }
    // Numbers, booleans, null and strings without a name key pass unchanged, including strings
    // directly inside an array.
    return v;
}

/// A direction mark or a control character other than a line break.
bool holdsMark(const QString &text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // These ranges are the embeddings and overrides, then the isolates.
        if ((u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069))
            return true;
        // A tab counts as a control character too; only the line feed is let through, for texts of
        // several lines.
        if (c.category() == QChar::Other_Control && u != u'\n')
            return true;
    }
    return false;
}

QString visibleName(const QWidget *w)
{
    // Climbs to the nearest object name not given by Qt, but reports the class of `w` itself: an
    // unnamed QLabel inside "billPage" gives "billPage (QLabel)".
    for (const QWidget *p = w; p; p = p->parentWidget())
        if (!p->objectName().isEmpty() && !p->objectName().startsWith(QLatin1String("qt_")))
            return p->objectName() + QStringLiteral(" (") + QString::fromLatin1(w->metaObject()->className())
                + QLatin1Char(')');
    return QString::fromLatin1(w->metaObject()->className());
}

/// Shows `text` with its marks spelled out, so a failure can be read.
QString spelled(const QString &text)
{
    QString out;
    // Tested one character at a time, so U+0007 becomes <U+0007> and its neighbours stay as they
    // are.
    for (const QChar c : text)
        out += holdsMark(QString(c)) ? QStringLiteral("<U+%1>").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper()
                                     : QString(c);
    return out;
}

} // namespace

namespace MarkedNames
{

QString marked(const QString &name)
{
    // "Tablet" becomes U+202E, "T", U+0007, "ablet", U+2066. With a mark at each end and one
    // inside, trimming the ends alone does not clear the name.
    return QStringLiteral("\u202E") + name.left(1) + QChar(0x07) + name.mid(1) + QStringLiteral("\u2066");
}

QByteArray markBody(const QByteArray &body)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    // A body that is not JSON goes back byte for byte; a parsed one is written anew, so its
    // spacing and key order may change.
    if (error.error != QJsonParseError::NoError)
        return body;
    if (doc.isObject())
        return QJsonDocument(markedObject(doc.object())).toJson(QJsonDocument::Compact);
    if (doc.isArray())
        return QJsonDocument(markedValue(doc.array()).toArray()).toJson(QJsonDocument::Compact);
    return body;
}

QStringList markedTexts(QWidget *window)
{
    QStringList out;
    const auto note = [&out](const QWidget *w, const QString &part, const QString &text) {
        if (holdsMark(text))
            out.append(QStringLiteral("%1 %2 shows \"%3\"").arg(visibleName(w), part, spelled(text)));
    };

    // What the custom painters draw, as they draw it.
    QSet<const QWidget *> painters;
    // The listener hears every painter, so texts from other windows are dropped. It holds
    // references to locals of this function and must be removed before they go out of scope.
    PaintedText::setListener([&](const PaintedText::Painted &p) {
        if (!p.widget || !(p.widget == window || window->isAncestorOf(p.widget)))
            return;
        // Recorded even when the text holds no mark, since the cell loop needs to know which views
        // draw their own text.
        painters.insert(p.widget);
        note(p.widget, QStringLiteral("painted"), p.text);
    });
    (void)window->grab();
    PaintedText::setListener({});

    QList<QWidget *> all = window->findChildren<QWidget *>();
    // findChildren leaves out the window itself.
    all.prepend(window);
    for (QWidget *w : std::as_const(all)) {
        // Pages behind another tab are hidden and so are not read.
        if (!w->isVisible())
            continue;
        note(w, QStringLiteral("tooltip"), w->toolTip());
        if (auto *label = qobject_cast<QLabel *>(w))
            note(w, QStringLiteral("label"), label->text());
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            note(w, QStringLiteral("button"), button->text());
        else if (auto *combo = qobject_cast<QComboBox *>(w)) {
            // All entries are read, not just the current one, without opening the list.
            for (int i = 0; i < combo->count(); ++i)
                note(w, QStringLiteral("entry %1").arg(i), combo->itemText(i));
        } else if (auto *edit = qobject_cast<QLineEdit *>(w))
            note(w, QStringLiteral("field"), edit->text());
        else if (auto *tabs = qobject_cast<QTabBar *>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                note(w, QStringLiteral("tab %1").arg(i), tabs->tabText(i));
        }
        // A header reads its own titles; its view's cells are read once, from the view.
        auto *view = qobject_cast<QAbstractItemView *>(w);
        if (!view || !view->model() || qobject_cast<QHeaderView *>(w))
            continue;
        // A list its painter draws was read above; any other shows its cells'
        // texts as the model gives them. A tooltip is shown as it is given.
        const QAbstractItemModel *m = view->model();
        // The painter may have reported either the view or its viewport, so both are looked up.
        const bool painted = painters.contains(view) || painters.contains(view->viewport());
        // The cap bounds the time spent on long models: rows from 400 on are not read, nor are
        // child rows of a tree.
        for (int r = 0; r < std::min(m->rowCount(), 400); ++r) {
            for (int c = 0; c < m->columnCount(); ++c) {
                const QModelIndex i = m->index(r, c);
                const QString cell = QStringLiteral("cell %1,%2").arg(r).arg(c);
                // A painter may clean the text it draws, so the raw model text would give a false
                // finding here.
                if (!painted)
                    note(view, cell, i.data(Qt::DisplayRole).toString());
                note(view, cell + QStringLiteral(" tooltip"), i.data(Qt::ToolTipRole).toString());
            }
        }
    }
    // A text painted several times during the grab is listed once.
    out.removeDuplicates();
    return out;
}

} // namespace MarkedNames
