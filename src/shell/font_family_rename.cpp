/*
 * Rewrites the family names inside a font file held in memory and leaves its other tables where
 * they are. `findTable` looks up the name table in the file's directory, `readNames` unpacks it,
 * the caller's function changes the family strings, and `writeNames` packs the result, which is
 * appended to a copy of the file. The directory entry is then pointed at the new table and the
 * checksums are brought up to date, in that order. A name table that does not fit its bounds ends
 * the work with an empty result.
 */
#include "font_family_rename.h"

#include <QList>
#include <QtEndian>

#include <algorithm>
#include <optional>

namespace FontFamilyRename
{

namespace
{

// The name records that carry a family: family, full name, typographic
// family, compatible full name (Mac) and WWS family.
bool namesTheFamily(quint16 nameId)
{
    return nameId == 1 || nameId == 4 || nameId == 16 || nameId == 18 || nameId == 21;
}

// Reads without a bounds check, as `u32` does; callers compare the position with the size first.
quint16 u16(const QByteArray &d, qsizetype at)
{
    return qFromBigEndian<quint16>(reinterpret_cast<const uchar *>(d.constData() + at));
}

quint32 u32(const QByteArray &d, qsizetype at)
{
    return qFromBigEndian<quint32>(reinterpret_cast<const uchar *>(d.constData() + at));
}

void put32(QByteArray &d, qsizetype at, quint32 v)
{
    qToBigEndian(v, reinterpret_cast<uchar *>(d.data() + at));
}

void append16(QByteArray &d, quint16 v)
{
    d.append(char(v >> 8));
    d.append(char(v & 0xff));
}

// The sum of the big-endian words of [from, from + length), the last one
// padded with zeros. Read a word at a time: the faces are half a megabyte
// each and are renamed before the first frame.
quint32 checksum(const QByteArray &d, qsizetype from, qsizetype length)
{
    // A length running past the end is cut to the bytes there are, and a negative one becomes 0.
    length = std::max<qsizetype>(0, std::min(length, d.size() - from));
    const auto *p = reinterpret_cast<const uchar *>(d.constData() + from);
    const qsizetype whole = length / 4 * 4;
    quint32 sum = 0;
    for (qsizetype i = 0; i < whole; i += 4)
        sum += qFromBigEndian<quint32>(p + i);
    // Gathers the bytes left after the whole words, high byte first: with 5 bytes, a fifth byte of
    // 0xAB counts as 0xAB000000. With nothing left over the loop yields 0, which the return leaves
    // out.
    quint32 last = 0;
    for (qsizetype i = whole; i < whole + 4; ++i)
        last = (last << 8) | (i < length ? p[i] : 0u);
    return whole < length ? sum + last : sum;
}

// Where a table's bytes lie, and in `recordAt` where its 16-byte directory entry starts, so
// `withNames` can patch that entry later.
struct Table
{
    qsizetype recordAt = 0;
    qsizetype offset = 0;
    qsizetype length = 0;
};

std::optional<Table> findTable(const QByteArray &font, const char tag[4])
{
    // The directory follows a 12-byte header, so the count may be read only from a file at least
    // that long.
    if (font.size() < 12)
        return std::nullopt;
    const quint16 count = u16(font, 4);
    if (12 + qsizetype(count) * 16 > font.size())
        return std::nullopt;
    for (quint16 i = 0; i < count; ++i) {
        const qsizetype at = 12 + qsizetype(i) * 16;
        if (font.mid(at, 4) != QByteArray(tag, 4))
            continue;
        Table t { at, qsizetype(u32(font, at + 8)), qsizetype(u32(font, at + 12)) };
        // The minimum of 6 lets `readNames` read its three 16-bit header fields without a check of
        // its own. The sum is made in `qsizetype`, not in the 32 bits the file stores.
        if (t.offset < 0 || t.length < 6 || t.offset + t.length > font.size())
            return std::nullopt;
        return t;
    }
    return std::nullopt;
}

struct NameRecord
{
    quint16 platform = 0, encoding = 0, language = 0, nameId = 0;
    QByteArray bytes;
};

struct NameTable
{
    quint16 format = 0;
    QList<NameRecord> records;
    QList<QByteArray> langTags;
};

std::optional<NameTable> readNames(const QByteArray &font, const Table &name)
{
    const QByteArray t = font.mid(name.offset, name.length);
    NameTable out;
    out.format = u16(t, 0);
    const quint16 count = u16(t, 2);
    const qsizetype storage = u16(t, 4);
    qsizetype at = 6;
    const auto stringAt = [&](qsizetype length, qsizetype offset) -> std::optional<QByteArray> {
        // String offsets count from the start of the storage area, not from the table. One string
        // outside the table rejects the whole table.
        if (storage + offset + length > t.size())
            return std::nullopt;
        return t.mid(storage + offset, length);
    };
    if (at + qsizetype(count) * 12 > t.size())
        return std::nullopt;
    for (quint16 i = 0; i < count; ++i, at += 12) {
        NameRecord r { u16(t, at), u16(t, at + 2), u16(t, at + 4), u16(t, at + 6), {} };
        const auto bytes = stringAt(u16(t, at + 8), u16(t, at + 10));
        if (!bytes)
            return std::nullopt;
        r.bytes = *bytes;
        out.records.append(r);
    }
    if (out.format == 1) {
        if (at + 2 > t.size())
            return std::nullopt;
        const quint16 tags = u16(t, at);
        at += 2;
        if (at + qsizetype(tags) * 4 > t.size())
            return std::nullopt;
        for (quint16 i = 0; i < tags; ++i, at += 4) {
            const auto bytes = stringAt(u16(t, at), u16(t, at + 2));
            if (!bytes)
                return std::nullopt;
            out.langTags.append(*bytes);
        }
    }
    return out;
}

QByteArray writeNames(const NameTable &names)
{
    QByteArray head, storage;
    // The strings start right after the records, so this size is also the storage offset written
    // in the header. Two records in format 0 give 6 + 2 * 12 = 30.
    const qsizetype headSize
        = 6 + names.records.size() * 12 + (names.format == 1 ? 2 + names.langTags.size() * 4 : 0);
    append16(head, names.format);
    append16(head, quint16(names.records.size()));
    append16(head, quint16(headSize));
    for (const NameRecord &r : names.records) {
        append16(head, r.platform);
        append16(head, r.encoding);
        append16(head, r.language);
        append16(head, r.nameId);
        append16(head, quint16(r.bytes.size()));
        // Taken before the string is appended, so it is the position where that string will start.
        append16(head, quint16(storage.size()));
        storage += r.bytes;
    }
    if (names.format == 1) {
        append16(head, quint16(names.langTags.size()));
        for (const QByteArray &tag : names.langTags) {
            append16(head, quint16(tag.size()));
            append16(head, quint16(storage.size()));
            storage += tag;
        }
    }
    return head + storage;
}

bool utf16(const NameRecord &r)
{
    return r.platform == 0 || r.platform == 3;
}

QString decoded(const NameRecord &r)
{
    if (!utf16(r))
        return QString::fromLatin1(r.bytes);
    QString s;
    // Two bytes make one unit, high byte first; an odd byte at the end is dropped.
    for (qsizetype i = 0; i + 1 < r.bytes.size(); i += 2)
        s.append(QChar(char16_t((uchar(r.bytes.at(i)) << 8) | uchar(r.bytes.at(i + 1)))));
    return s;
}

QByteArray encodedLike(const NameRecord &r, const QString &text)
{
    if (!utf16(r))
        return text.toLatin1();
    QByteArray out;
    for (QChar c : text)
        append16(out, c.unicode());
    return out;
}

QString familyIn(const NameTable &names)
{
    // The typographic family first, then the family; Windows names first.
    for (quint16 id : { quint16(16), quint16(1) })
        for (int platform : { 3, 0, 1 })
            for (const NameRecord &r : names.records)
                if (r.nameId == id && r.platform == platform && !r.bytes.isEmpty())
                    return decoded(r);
    return QString();
}

} // namespace

QString familyOf(const QByteArray &font)
{
    const auto name = findTable(font, "name");
    if (!name)
        return QString();
    const auto names = readNames(font, *name);
    return names ? familyIn(*names) : QString();
}

QString builtInPrefix()
{
    return QStringLiteral("Velora ");
}

Renamed withPrefix(const QByteArray &font, const QString &prefix)
{
    return withNames(font, [&prefix](const QString &name) { return prefix + name; });
}

Renamed withNames(const QByteArray &font, const std::function<QString(const QString &)> &rename)
{
    const auto name = findTable(font, "name");
    if (!name)
        return {};
    auto names = readNames(font, *name);
    if (!names)
        return {};
    Renamed out;
    out.originalFamily = familyIn(*names);
    // `rename` runs once for each matching record, so it may see the same family several times,
    // for other platforms or languages.
    for (NameRecord &r : names->records)
        if (namesTheFamily(r.nameId))
            r.bytes = encodedLike(r, rename(decoded(r)));

    // The new name table goes at the end; the old one stays, unreferenced.
    QByteArray file = font;
    while (file.size() % 4)
        file.append('\0');
    const QByteArray table = writeNames(*names);
    const qsizetype offset = file.size();
    file += table;
    while (file.size() % 4)
        file.append('\0');
    // The entry's checksum, offset and length must be in place before the whole file is summed
    // below, because the directory is part of that sum. The length leaves out the padding.
    put32(file, name->recordAt + 4, checksum(file, offset, table.size()));
    put32(file, name->recordAt + 8, quint32(offset));
    put32(file, name->recordAt + 12, quint32(table.size()));
    // Appending moved nothing, so `head` is still at its old offset. It needs 12 bytes because the
    // field at 8 takes four.
    if (const auto head = findTable(file, "head"); head && head->length >= 12) {
        // The field is part of the file it balances, so it is set to 0 before summing; the old
        // value would otherwise enter the new one.
        put32(file, head->offset + 8, 0);
        put32(file, head->offset + 8, 0xB1B0AFBAu - checksum(file, 0, file.size()));
    }
    out.font = file;
    return out;
}

} // namespace FontFamilyRename
