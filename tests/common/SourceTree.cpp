/*
 * Finds the program's sources below the src folder of the build's source directory and loads every
 * .cpp and .h file there with its comments removed. The comment remover is a single pass over the
 * characters with five states. It copies code and string literals unchanged, drops comment and
 * character-literal contents, and keeps every newline, so line positions match the original file.
 * Files that cannot be opened are skipped.
 */
#include "SourceTree.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

namespace sourcetree {

// QL_SOURCE_DIR is a compile-time string define.
QString sourceRoot()
{
    return QStringLiteral(QL_SOURCE_DIR) + QStringLiteral("/src");
}

// The code without comments or the contents of character literals; string literals are kept, as
// the text of a statement is what is looked for.
QString withoutComments(const QString& text)
{
    QString out;
    out.reserve(text.size());
    enum { Code, Line, Block, String, Char } state = Code;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // At the last character, next is a null QChar, so a trailing '/' or '*' cannot start or
        // end a comment.
        const QChar next = i + 1 < text.size() ? text.at(i + 1) : QChar();
        switch (state) {
        case Code:
            if (c == QLatin1Char('/') && next == QLatin1Char('/')) {
                state = Line;
                ++i;
            } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
                state = Block;
                ++i;
            } else {
                if (c == QLatin1Char('"'))
                    state = String;
                else if (c == QLatin1Char('\''))
                    state = Char;
                out += c;
            }
            break;
        case Line:
            // The newline that ends a line comment is kept, as are newlines inside block comments,
            // so line counts stay the same.
            if (c == QLatin1Char('\n')) {
                state = Code;
                out += c;
            }
            break;
        case Block:
            if (c == QLatin1Char('*') && next == QLatin1Char('/')) {
                state = Code;
                ++i;
            } else if (c == QLatin1Char('\n')) {
                out += c;
            }
            break;
        case String:
            out += c;
            // A backslash and the character after it are copied as a pair, so "a\"b" stays one
            // literal instead of ending at the escaped quote.
            if (c == QLatin1Char('\\')) {
                out += next;
                ++i;
            } else if (c == QLatin1Char('"')) {
                state = Code;
            }
            break;
        case Char:
            // Inside a character literal only the closing quote is copied; the opening quote was
            // already copied as code, so 'x' and '\'' both become ''.
            if (c == QLatin1Char('\\'))
                ++i;
            else if (c == QLatin1Char('\'')) {
                out += c;
                state = Code;
            }
            break;
        }
    }
    return out;
}

QList<Source> sourceTree()
{
    QList<Source> files;
    QDirIterator it(
        sourceRoot(), { QStringLiteral("*.cpp"), QStringLiteral("*.h") }, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        // Paths are made relative to src, so .../src/core/Globals.h is stored as "core/Globals.h".
        files.append({ QDir(sourceRoot()).relativeFilePath(path), withoutComments(QString::fromUtf8(f.readAll())) });
    }
    return files;
}

} // namespace sourcetree
