/*
 * Reads and writes CC_Formula rows on the shared modMainModule::DBConnection. The free functions
 * in EquationStore check names and fetch a formula's text. clsEquationEditor holds one formula's
 * fields and saves, deletes or lists them. Every write runs inside a db::Transaction that is
 * committed only when the statement touched a row. The name and the text pass through storedText
 * before they are compared or stored, so checks and saved rows see the same trimmed value. Errors
 * become modMainModule::ShowAlert calls, each with its own location and code; formulaText alone
 * lets them through.
 */
#include "richcontent/clsEquationEditor.h"

#include "core/Alert.h"
#include "core/Globals.h"
#include "core/Ids.h"
#include "core/clsGetRec.h"
#include "core/modRecordGUID.h"
#include "platform/ComboList.h"
#include "platform/Error.h"

namespace {

db::Connection& connection()
{
    // Every query goes through this check, so a missing or closed connection surfaces as error
    // 3704 inside the callers' try blocks.
    if (!modMainModule::DBConnection || !modMainModule::DBConnection->isOpen())
        throw platform::Error(3704, QStringLiteral("Operation is not allowed when the object is closed."));
    return *modMainModule::DBConnection;
}

long numberOf(const std::exception& e)
{
    // platform::Error keeps its own number and description; any other exception reports -1 and its
    // what() text.
    if (const auto* error = dynamic_cast<const platform::Error*>(&e))
        return error->number();
    return -1;
}

QString descriptionOf(const std::exception& e)
{
    if (const auto* error = dynamic_cast<const platform::Error*>(&e))
        return error->description();
    return QString::fromUtf8(e.what());
}

} // namespace

namespace EquationStore {

QString storedText(const QString& text)
{
    const QString trimmed = text.trimmed();
    // "  abc " becomes "abc", and "   " or "" becomes a single blank.
    return trimmed.isEmpty() ? QStringLiteral(" ") : trimmed;
}

NameCheck checkDuplicateEntry(const QString& name, int formulaMode, qint64 formulaId)
{
    try {
        // FormulaName compares without regard to case in the table itself.
        QString sql = QStringLiteral(" SELECT count(*) AS TOTALRECORD FROM CC_Formula WHERE FormulaName=?");
        // The same storedText applied by Update, so "  Area " is checked as "Area".
        QVariantList params { storedText(name) };
        // In mode 1 the formula's own row is excluded, so saving an edited formula under its
        // unchanged name answers Free.
        if (formulaMode == 1) {
            sql += QStringLiteral(" AND FormulaID <> ?");
            params.append(formulaId);
        }
        // Any count above 0 means another row already has the name.
        return connection().scalar(sql, params).toLongLong() > 0 ? NameCheck::Taken : NameCheck::Free;
    } catch (const std::exception& e) {
        modMainModule::ShowAlert(
            QStringLiteral("checkDuplicateEntry"), numberOf(e), descriptionOf(e), 5, modMainModule::ActiveFormTitle);
        // Failed lets the caller tell a query error apart from a free name.
        return NameCheck::Failed;
    }
}

QVariant formulaText(qint64 formulaId)
{
    // There is no try here, unlike the other calls in this file: the caller must catch.
    return connection().scalar(QStringLiteral("select FormulaText from CC_Formula Where FormulaID=?"), { formulaId });
}

} // namespace EquationStore

bool clsEquationEditor::Delete(qint64 formulaId)
{
    // Both stay 0 and empty when the statement ran but deleted nothing, so the alert then carries
    // no error.
    long number = 0;
    QString description;
    try {
        db::Transaction transaction(connection());
        // A missing FormulaID deletes 0 rows and leaves the transaction uncommitted.
        if (connection().execute(QStringLiteral("DELETE FROM CC_Formula WHERE  FormulaID = ?"), { formulaId }) != 0) {
            transaction.commit();
            return true;
        }
    } catch (const std::exception& e) {
        number = numberOf(e);
        description = descriptionOf(e);
    }
    // Reached after an error or when no row was deleted; code 2 marks the delete alert.
    modMainModule::ShowAlert(QStringLiteral("Delete"), number, description, 2, modMainModule::ActiveFormTitle);
    return false;
}

bool clsEquationEditor::Update(int mode)
{
    long number = 0;
    QString description;
    try {
        db::Transaction transaction(connection());
        qint64 written = 0;
        const QString text = EquationStore::storedText(m_formulaText);
        const QString name = EquationStore::storedText(m_formulaName);
        if (mode == 0) {
            // Max_ID answers 0 when it failed.
            const qint64 id = modMainModule::Max_ID(QStringLiteral("FormulaId"), QStringLiteral("CC_Formula"));
            if (id == 0)
                return false; // Max_ID has reported its error; the transaction rolls back
            const QString guid = modRecordGUID::CreateGUID();
            // An empty GUID also ends the save without an alert from here.
            if (guid.isEmpty())
                return false;
            written = connection().execute(QStringLiteral("INSERT INTO CC_Formula "
                                                          " (FormulaID,SubjectID, FormulaText, FormulaName,RecordGUID) "
                                                          "VALUES ( ?,?,?,?,?)"),
                { id, m_subjectId, text, name, guid });
            // The new id is kept only after a row was really inserted, so a failed insert leaves
            // Formula_Id as it was.
            if (written != 0)
                m_formulaId = id;
        } else {
            // Writes the subject, text and name only; RecordGUID is left as stored.
            written = connection().execute(QStringLiteral("UPDATE CC_Formula SET  SubjectID =?, FormulaText = ?, "
                                                          "FormulaName = ? WHERE FormulaID = ?"),
                { m_subjectId, text, name, m_formulaId });
        }
        if (written != 0) {
            transaction.commit();
            return true;
        }
    } catch (const std::exception& e) {
        number = numberOf(e);
        description = descriptionOf(e);
    }
    // Code 1 marks a failed save: either an error or a statement that wrote no row.
    modMainModule::ShowAlert(QString(), number, description, 1, modMainModule::ActiveFormTitle);
    return false;
}

bool clsEquationEditor::Retrive(TwoColumnList* list, qint64 subjectId, const QString& formulaText)
{
    try {
        db::Recordset rs;
        // The subject id is passed as text; the final empty argument is left to clsGetRec.
        clsGetRec().CC_FORMULA(rs, QStringLiteral("FormulaID, FormulaName"), QString(), QString::number(subjectId),
            formulaText, QString());
        // The list is cleared only after the recordset opened, so a failed query leaves the old
        // entries on screen.
        if (!rs.isOpen())
            throw platform::Error(3704, QStringLiteral("Operation is not allowed when the object is closed."));
        list->Clear();
        for (; !rs.eof(); rs.moveNext())
            list->AddItem(rs.text(QStringLiteral("FormulaName")), rs.field(QStringLiteral("FormulaID")).toLongLong());
        return true;
    } catch (const std::exception& e) {
        // The number is folded into the message, and -1 is passed as the number.
        modMainModule::ShowAlert(QString(), -1, QString::number(numberOf(e)) + QLatin1Char(' ') + descriptionOf(e), 64,
            modMainModule::ActiveFormTitle);
        return false;
    }
}
