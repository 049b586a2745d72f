/*
 * Reads and writes the Instructions column of one T_CustomTest row through the shared connection.
 * A test is picked by its CustomTestID.
 */
#include "papers/TestInstructions.h"

#include "core/SharedConnection.h"
#include "platform/Database.h"

namespace papers {

QString LoadTestInstructions(qint64 customTestId, bool* found)
{
    db::Statement st(modMainModule::SharedConnection(),
        QStringLiteral("SELECT Instructions FROM T_CustomTest WHERE CustomTestID = ?"));
    st.bind(1, customTestId);
    // No row means no such test, and found reports that apart from an empty text.
    const bool row = st.step();
    if (found)
        *found = row;
    return row ? st.value(0).toString() : QString();
}

bool SaveTestInstructions(qint64 customTestId, const QString& html)
{
    return modMainModule::SharedConnection().execute(
               QStringLiteral("UPDATE T_CustomTest SET Instructions = ? WHERE CustomTestID = ?"),
               { html, customTestId })
        > 0;
}

} // namespace papers
