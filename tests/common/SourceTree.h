#pragma once

// The program's source tree as the tests that read it see it: every .cpp and .h file under src/,
// with its comments taken out.

#include <QList>
#include <QString>

namespace sourcetree {

struct Source
{
    QString path; // relative to src/
    QString code; // without comments or the contents of character literals; string literals kept
};

QString sourceRoot();
QString withoutComments(const QString& text);
QList<Source> sourceTree();

} // namespace sourcetree
