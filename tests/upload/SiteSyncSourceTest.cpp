// The site synchronisation in two rooms: the engine (clsSiteSync.cpp) writes the site and sends
// the files; the local rows are read and marked by SiteSyncLocalRows, and whatever the engine shows
// goes to its view. This reads the engine's source and names whatever crosses that line.

#include "SourceTree.h"

#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

QString engineSource()
{
    for (const sourcetree::Source& s : sourcetree::sourceTree())
        if (s.path == QLatin1String("upload/clsSiteSync.cpp"))
            return s.code;
    return QString();
}

// The lines of code that match, numbered from 1.
QStringList linesMatching(const QString& code, const QRegularExpression& pattern)
{
    QStringList found;
    const QStringList lines = code.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (pattern.match(lines.at(i)).hasMatch())
            found << QStringLiteral("%1: %2").arg(i + 1).arg(lines.at(i).trimmed());
    return found;
}

} // namespace

TEST(SiteSyncSource, TheEngineShowsNothingItself)
{
    const QString code = engineSource();
    ASSERT_FALSE(code.isEmpty());
    const QRegularExpression shows(QStringLiteral("\\b(ShowAlert|ReportError|ShowInfoMessage|plainMessage|dialogs::|"
                                                  "QMessageBox|processEvents|YieldToWindows|QApplication)\\b"));
    const QStringList found = linesMatching(code, shows);
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
}

TEST(SiteSyncSource, TheEngineReadsNoLocalTableItself)
{
    const QString code = engineSource();
    ASSERT_FALSE(code.isEmpty());
    // No statement of its own on the local file, nor on the program's shared connection.
    const QRegularExpression statements(
        QStringLiteral("db::Statement|\\bm_local\\s*->\\s*(execute|query|scalar|prepare)\\b|\\bDBConnection\\b|"
                       "\\bLocalConnection\\(\\)\\s*\\."));
    QStringList found = linesMatching(code, statements);
    // The local connection is handed only to the local rows, the batch of marks, its opening and
    // the sender's exception list.
    const QRegularExpression handedOn(QStringLiteral("(\\*m_local\\b|m_local\\.get\\(\\))"));
    const QRegularExpression allowed(QStringLiteral(
        "SiteSyncLocalRows\\(\\*m_local\\)|BatchedTransaction \\w+\\(\\*m_local,|OpenDatabaseFile\\(\\*m_local,|"
        "setExceptionDatabase\\(m_local\\.get\\(\\)\\)"));
    for (const QString& line : linesMatching(code, handedOn))
        if (!allowed.match(line).hasMatch())
            found << line;
    // The tables the local file spells its own way never appear in a statement here.
    const QRegularExpression localSpelling(QStringLiteral("\"[^\"]*\\b(FROM|INTO|UPDATE|JOIN)\\s+(CC_|T_)\\w*"));
    found += linesMatching(code, localSpelling);
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
}
