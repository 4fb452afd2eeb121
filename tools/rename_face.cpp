// Writes a font file under the application's own family name, at build
// time: the faces the screens draw with go into the executable renamed, so
// the start-up registers them in place instead of copying each first.
//   velora_rename_face <font file> <renamed file>

#include "font_family_rename.h"

#include <QFile>
#include <QString>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: velora_rename_face <font file> <renamed file>\n");
        return 2;
    }
    QFile in(QString::fromLocal8Bit(argv[1]));
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "velora_rename_face: cannot read %s\n", argv[1]);
        return 1;
    }
    const FontFamilyRename::Renamed renamed
        = FontFamilyRename::withPrefix(in.readAll(), FontFamilyRename::builtInPrefix());
    if (renamed.font.isEmpty()) {
        std::fprintf(stderr, "velora_rename_face: %s is no font file this reads\n", argv[1]);
        return 1;
    }
    QFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(renamed.font) != renamed.font.size()
        || !out.flush()) {
        std::fprintf(stderr, "velora_rename_face: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
