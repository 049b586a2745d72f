#include "core/ListIndexes.h"

#include "platform/Database.h"

#include <QStringList>

namespace modMainModule {

namespace {

// Names, table and column lists are fixed text and are spliced straight into the CREATE INDEX
// statement.
struct ListIndex
{
    const char* name;
    const char* table;
    const char* columns;
};

// As in resources/schema.sql.
constexpr ListIndex kListIndexes[] = {
    { "IX_CC_Question_ChapterOrder", "CC_Question", "ChapterID, QuestionID" },
    { "IX_CC_Question_ChapterID", "CC_Question", "ChapterID, IsApproved" },
    { "IX_CC_Question_TopicID", "CC_Question", "TopicID" },
    { "IX_CC_Question_QuestionTypeID", "CC_Question", "QuestionTypeID" },
    { "IX_CC_Question_QuestionLevelID", "CC_Question", "QuestionLevelID" },
    { "IX_CC_Question_IsApproved", "CC_Question", "IsApproved" },
    { "IX_CC_Question_LastUpdateDate", "CC_Question", "LastUpdateDate DESC, QuestionID DESC" },
    { "IX_CC_Question_ChapterLastUpdate", "CC_Question", "ChapterID, LastUpdateDate DESC, QuestionID DESC" },
    { "IX_CC_Question_Draw", "CC_Question",
        "QuestionTypeID, Marks, ChapterID, TopicID, QuestionLevelID, IsApproved, GroupId, Duration" },
    { "IX_CC_Chapter_SubjectID", "CC_Chapter", "SubjectID, ChapterNumber" },
    { "IX_CC_Topic_ChapterID", "CC_Topic", "ChapterID, TopicNo" },
    { "IX_CC_Board_BoardName", "CC_Board", "BoardName" },
    { "IX_CC_Class_BoardID", "CC_Class", "BoardID" },
    { "IX_CC_Subject_ClassID", "CC_Subject", "ClassID" },
    { "IX_CC_Submitter_LastUpdateDate", "CC_Submitter", "LastUpdateDate" },
    { "IX_CC_FlashCard_ChapterID", "CC_FlashCard", "ChapterID" },
};

bool hasColumns(db::Connection& conn, const QString& table, const QString& columns)
{
    QStringList present;
    // A table the file lacks gives no rows, so its indexes are skipped rather than failing.
    db::Statement info(conn, QStringLiteral("PRAGMA table_info(\"%1\")").arg(table));
    // Column 1 of table_info is the column's name.
    while (info.step())
        present << info.value(1).toString();
    if (present.isEmpty())
        return false;
    // Each term is a column, possibly followed by its direction.
    for (const QString& term : columns.split(QLatin1Char(',')))
        if (!present.contains(term.trimmed().section(QLatin1Char(' '), 0, 0), Qt::CaseInsensitive))
            return false;
    // Reached only when the first word of each term, e.g. "LastUpdateDate" from "LastUpdateDate
    // DESC", is a column of the table, in any case.
    return true;
}

} // namespace

void AddListIndexes(db::Connection& conn)
{
    try {
        // Reading what is there first: a file that has every index is not written to at all.
        QStringList missing;
        for (const ListIndex& index : kListIndexes) {
            const QString name = QLatin1String(index.name);
            // Compared regardless of case: an index with the same name in another case counts as
            // present, whatever its columns.
            const bool present = conn.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' "
                                                            "AND name = ? COLLATE NOCASE"),
                                         { name })
                                     .toLongLong()
                > 0;
            // IF NOT EXISTS also covers an index added by another user between this read and the
            // write.
            if (!present && hasColumns(conn, QLatin1String(index.table), QLatin1String(index.columns)))
                missing << QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
                               .arg(name, QLatin1String(index.table), QLatin1String(index.columns));
        }
        if (missing.isEmpty())
            return;
        // All missing indexes are created together and committed only after every CREATE has run;
        // an exception skips the commit.
        db::Transaction tx(conn);
        for (const QString& sql : missing)
            conn.execute(sql);
        tx.commit();
    } catch (const std::exception&) {
        // A read-only or busy file keeps working without them.
    }
}

} // namespace modMainModule
