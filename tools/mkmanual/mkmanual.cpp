// Builds the user manual document from its HTML chapters.
#include "richcontent/UserManual.h"

#include <QSaveFile>
#include <cstdio>

// Assembles the manual's HTML from the folder and refuses it when sections finds none. The RTF is
// written through QSaveFile, which replaces the output only on commit, so a failed run leaves an
// existing document untouched.
int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: mkmanual <manual folder> <output document>\n");
        return 2;
    }
    const QString html = richcontent::manual::assemble(QString::fromLocal8Bit(argv[1]));
    if (richcontent::manual::sections(html).isEmpty()) {
        std::fprintf(stderr, "mkmanual: no sections in %s\n", argv[1]);
        return 1;
    }
    const QByteArray rtf = richcontent::manual::toRtf(html);
    QSaveFile out(QString::fromLocal8Bit(argv[2]));
    // An empty RTF result also counts as a failure to write.
    if (rtf.isEmpty() || !out.open(QIODevice::WriteOnly) || out.write(rtf) != rtf.size() || !out.commit()) {
        std::fprintf(stderr, "mkmanual: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
