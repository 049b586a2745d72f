/*
 * Collects the questions of earlier tests for a set of subjects in two queries: first the tests
 * linked to those subjects, then the distinct questions of those tests. The subject list is put
 * into the SQL text, so it must pass the id-list check first, and any database error is shown to
 * the user and answered as "".
 */
#include "PreviousTests.h"

#include "core/Alert.h"
#include "core/Connections.h"
#include "core/Globals.h"
#include "core/IdList.h"
#include "core/SharedConnection.h"
#include "platform/Database.h"
#include "platform/ErrorText.h"

#include <QStringList>

namespace modUtility {

QString GetPreviousTestQIDList(const QString& subjectIds, int testCount)
{
    // Checked before anything else; a missing network only shows the alert and answers "".
    if (!modMainModule::IsNetworkAvailable()) {
        modMainModule::ShowAlert(QStringLiteral("Question Entry"), 0,
            QStringLiteral("Please check your network connection and try again."), 64, QStringLiteral("Quizloom"));
        return QString();
    }
    const QString subjects = subjectIds.trimmed();
    // The ids go into the SQL text as written, so only an id list gets this far.
    if (subjects.isEmpty() || !core::isIdList(subjects, core::Blanks::Allowed))
        return QString();
    try {
        db::Connection& conn = modMainModule::SharedConnection();
        QString testSql
            = QStringLiteral("SELECT CustomTestID FROM T_CustomTestSubject WHERE SubjectID IN (%1)").arg(subjects);
        QVariantList params;
        // The limit is bound as a parameter; at 0 or below no limit is added.
        if (testCount > 0) {
            testSql += QStringLiteral(" ORDER BY CustomTestID DESC LIMIT ?");
            params << testCount;
        }
        QStringList tests;
        {
            db::Statement st(conn, testSql);
            st.bindAll(params);
            while (st.step())
                tests << QString::number(st.value(0).toLongLong());
        }
        if (tests.isEmpty())
            return QString();
        // A test with two of the subjects comes back once per subject.
        tests.removeDuplicates();
        QStringList questions;
        // Question ids come back in ascending order.
        db::Statement st(conn,
            QStringLiteral(
                "SELECT DISTINCT QuestionID FROM T_CustomTestQues WHERE CustomTestID IN (%1) ORDER BY QuestionID")
                .arg(tests.join(QLatin1Char(','))));
        while (st.step())
            questions << QString::number(st.value(0).toLongLong());
        return questions.join(QLatin1Char(','));
    } catch (const std::exception& e) {
        modMainModule::ShowAlert(QStringLiteral(" GetPreviousTestQIDList"), platform::errorNumber(e),
            platform::errorDescription(e), 16, modMainModule::AppTitle);
        return QString();
    }
}

} // namespace modUtility
