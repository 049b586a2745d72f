// The custom-test store's part of the commands on stored tests: the rename, the list of tests a new
// test may be made from, and a test's stored duration.

#include "testbuilder/clsQuizloom.h"

#include "core/IdList.h"
#include "platform/Error.h"

// Reads and changes stored tests for the commands on them. RenameTest writes the new name, sets
// dataSyncState to 1 and returns the rows changed, so 0 means no test had that id; TestNameTaken,
// PreviousTests and TestDurationText only read.
qint64 clsQuizloom::RenameTest(qint64 testId, const QString& name)
{
    return connection().execute(
        QStringLiteral("UPDATE T_CustomTest SET CustomTestName = ?, dataSyncState = 1 WHERE CustomTestID = ?"),
        { name, testId });
}

bool clsQuizloom::TestNameTaken(const QString& name, qint64 exceptId)
{
    // Names compare under FOLDCASE; exceptId is always applied, so passing the renamed test's id
    // keeps it from matching itself.
    return connection()
               .scalar(QStringLiteral("SELECT COUNT(*) FROM T_CustomTest WHERE CustomTestName = ? COLLATE FOLDCASE "
                                      "AND CustomTestID <> ?"),
                   { name, exceptId })
               .toLongLong()
        > 0;
}

QList<clsQuizloom::PreviousTest> clsQuizloom::PreviousTests(const QString& allowedSubjectIds)
{
    // The correlated subquery counts each test's stored question rows, so a test without questions
    // is listed with 0.
    QString sql = QStringLiteral("SELECT t.CustomTestID, t.CustomTestName, (SELECT COUNT(q.QuestionID) FROM "
                                 "T_CustomTestQues q WHERE q.CustomTestID = t.CustomTestID) FROM T_CustomTest t");
    const QString allowed = allowedSubjectIds.trimmed();
    if (!allowed.isEmpty()) {
        // The list is spliced into the SQL as text, so it is checked to be an id list first; a
        // test with no subject rows at all is left out by the EXISTS term.
        if (!core::isIdList(allowed, core::Blanks::Allowed))
            throw platform::Error(13, QStringLiteral("Type mismatch"));
        // A user limited to some subjects copies only tests made wholly of them.
        sql += QStringLiteral(" WHERE EXISTS (SELECT 1 FROM T_CustomTestSubject s WHERE s.CustomTestID = "
                              "t.CustomTestID) AND NOT EXISTS (SELECT 1 FROM T_CustomTestSubject s WHERE "
                              "s.CustomTestID = t.CustomTestID AND s.SubjectID NOT IN (%1))")
                   .arg(allowed);
    }
    sql += QStringLiteral(" ORDER BY t.CustomTestID");
    QList<PreviousTest> tests;
    db::Recordset rs;
    rs.open(connection(), sql);
    for (; !rs.eof(); rs.moveNext())
        tests.append({ rs.field(0).toLongLong(), rs.text(1), rs.field(2).toLongLong() });
    return tests;
}

QString clsQuizloom::TestDurationText(qint64 testId)
{
    const QVariant duration
        = connection().scalar(QStringLiteral("SELECT Duration FROM T_CustomTest WHERE CustomTestID = ?"), { testId });
    // A missing test and a null Duration both give "0"; otherwise the stored value is returned as
    // text.
    return duration.isNull() ? QStringLiteral("0") : duration.toString();
}
