/*
 * Implements the template store's writes and lookups. GenerateTemplate checks the duration and
 * type, packs the choices with TemplateParameter::write and refuses a taken name. It then runs one
 * INSERT or UPDATE inside a transaction that rolls back when no row changes or an error is thrown.
 * Delete removes the template and its subject rows in one transaction. The remaining methods list
 * templates, names and mark values, count questions for a mark, and select combo or list entries
 * by item data or by the number at the start of their text.
 */
#include "templates/clsTemplate.h"

#include "core/Alert.h"
#include "core/Globals.h"
#include "core/IdList.h"
#include "core/QuestionKinds.h"
#include "core/clsGetRec.h"
#include "platform/ComboList.h"
#include "platform/Error.h"
#include "platform/FlexGrid.h"
#include "platform/WaitCursor.h"

#include <QComboBox>
#include <QListWidget>
#include <cmath>

using namespace TemplateParameter;
using modMainModule::ShowAlert;

namespace {

// A whole number as the window's boxes give it; what does not read as one is a type mismatch.
qint64 wholeNumber(const QString& text, qint64 low, qint64 high)
{
    bool ok = false;
    // Reads decimals too: "12.6" rounds with nearbyint in the current rounding mode, which is to
    // nearest by default, giving 13.
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        throw platform::Error(13, QStringLiteral("Type mismatch"));
    const double rounded = std::nearbyint(value);
    // A duration of "40000" exceeds 32767 and throws error 6.
    if (rounded < double(low) || rounded > double(high))
        throw platform::Error(6, QStringLiteral("Overflow"));
    return qint64(rounded);
}

// The entry's number as the start of its text reads.
double leadingNumber(const QString& text)
{
    const QString t = text.trimmed();
    int end = 0;
    // Takes digits, dots and a minus only at the start: "2 Marks" gives 2, and text starting with
    // a letter gives 0.
    while (
        end < t.size() && (t[end].isDigit() || t[end] == QLatin1Char('.') || (end == 0 && t[end] == QLatin1Char('-'))))
        ++end;
    return t.left(end).toDouble();
}

QString errorText(const std::exception& e)
{
    // A platform::Error carries its own description; any other exception falls back to what().
    if (const auto* p = dynamic_cast<const platform::Error*>(&e))
        return p->description();
    return QString::fromUtf8(e.what());
}

} // namespace

clsTemplate::clsTemplate()
    : CatalogueRecord(QStringLiteral("clsTemplate"))
{
}

QString clsTemplate::nameTakenText(const QString& name)
{
    return QStringLiteral("TemplateName  ") + name + QStringLiteral("  Already Exists\r\n")
        + QStringLiteral("Please select another TemplateName.  ");
}

bool clsTemplate::GenerateTemplate(const TemplateSave& save)
{
    db::Connection* conn = nullptr;
    bool begun = false;
    try {
        // A bad duration throws here, before any other check, and the catch shows it as an alert.
        const qint64 duration = wholeNumber(save.duration, -32768, 32767);
        const int storedType = storedTypeOfPosition(save.typePosition);
        // A position outside the type list maps to 0 and is refused without a message.
        if (storedType == 0)
            return false;
        const QString parameter = write(storedType, save.choices);

        if (save.update && save.editedTemplateId == 0)
            return false;
        // On update, the edited template's own id is excluded so it can keep its name; an insert
        // passes 0.
        if (TemplateNameExists(save.name, save.update ? save.editedTemplateId : 0)) {
            ShowAlert(QString(), -1, nameTakenText(save.name), 0, QString());
            return false;
        }

        QString sql;
        QVariantList params;
        // An update rewrites only the parameter, name, type and duration; subject, board and class
        // stay as first saved.
        if (save.update) {
            sql = QStringLiteral("UPDATE T_Template SET Parameter = ?, TemplateName = ?, testtypeId = ?, Duration = ? "
                                 "WHERE TemplateID = ?");
            params = { parameter, save.name, storedType, duration, save.editedTemplateId };
        } else {
            sql = QStringLiteral("INSERT INTO T_Template (TemplateID, TemplateName, Duration, testtypeId, Parameter, "
                                 "SubjectId, BoardId, ClassId) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
            // Board and class are parsed only for an insert, within the 32-bit range; a bad value
            // throws into the catch.
            params = { save.templateId, save.name, duration, storedType, parameter, save.subjectId,
                wholeNumber(save.boardId, INT32_MIN, INT32_MAX), wholeNumber(save.classId, INT32_MIN, INT32_MAX) };
        }

        conn = &connection();
        // begun is set only after begin succeeds, and it is cleared before each commit or rollback
        // so the catch never rolls back twice.
        conn->begin();
        begun = true;
        // When no row is written, for example an update of a template no longer there, the save
        // rolls back and returns false without a message.
        if (conn->execute(sql, params) < 1) {
            begun = false;
            conn->rollback();
            return false;
        }
        begun = false;
        conn->commit();
        return true;
    } catch (const std::exception& e) {
        if (begun) {
            try {
                // A failing rollback is swallowed so the original error is the one shown.
                conn->rollback();
            } catch (...) {
            }
        }
        ShowAlert(QString(), -1, errorText(e), 0, QString());
        return false;
    }
}

bool clsTemplate::refuseTakenName(const QString& name, qint64 exceptId)
{
    if (!TemplateNameExists(name, exceptId))
        return false;
    ShowAlert(QString(), -1, nameTakenText(name), 0, QString());
    return true;
}

clsTemplate::MarkAvailability clsTemplate::CountMarkQuestions(double mark, const QString& chapterIds,
    const QString& topicIds, const QString& levelIds, const QString& excludedIds)
{
    MarkAvailability out;
    // Lists that are not plain ids never reach the query.
    if (!core::isIdList(chapterIds, core::Blanks::Allowed) || !core::isIdList(levelIds, core::Blanks::Allowed))
        return out;
    // The mark is bound as a parameter, and comprehension questions are excluded by their type
    // code.
    QString sql = QStringLiteral("SELECT AVG(Marks), COUNT(QuestionID) FROM CC_Question WHERE Marks = ? AND "
                                 "QuestionTypeID <> %1 AND ChapterID IN (")
                      .arg(questionkinds::Comprehension)
        + chapterIds + QStringLiteral(") AND QuestionLevelID IN (") + levelIds + QLatin1Char(')');
    // A topic list that fails the check drops the topic filter instead of blocking the query.
    if (core::isIdList(topicIds, core::Blanks::Allowed))
        sql += QStringLiteral(" AND TopicID IN (") + topicIds + QLatin1Char(')');
    sql += QStringLiteral(" AND IsApproved <> 0");
    if (core::isIdList(excludedIds, core::Blanks::Allowed))
        sql += QStringLiteral(" AND QuestionID NOT IN (") + excludedIds + QLatin1Char(')');
    db::Statement st(*modMainModule::DBConnection, sql);
    st.bindAll({ mark });
    // The aggregate always gives one row; with no matching questions AVG is NULL and reads as 0.
    if (st.step()) {
        out.averageMark = st.value(0).toDouble();
        out.count = st.value(1).toLongLong();
    }
    return out;
}

bool clsTemplate::TemplateNameExists(const QString& name, qint64 exceptId)
{
    try {
        platform::WaitCursor wait;
        // NOCASE makes "Unit1" clash with "unit1". A failed query is reported and counts as no
        // clash.
        return connection()
                   .scalar(QStringLiteral("SELECT COUNT(*) FROM T_Template WHERE TemplateName = ? COLLATE NOCASE "
                                          "AND TemplateID <> ?"),
                       { name, exceptId })
                   .toLongLong()
            > 0;
    } catch (const std::exception& e) {
        report(QStringLiteral("TemplateNameExists"), e);
        return false;
    }
}

bool clsTemplate::RetriveGrid(FlexGrid* grid, const QString& nameFilter, const QString& subjectFilter,
    const QString& sortColumn, qint64 p_navigate)
{
    // fillGrid is given two lambdas: one runs the query and one writes each row's id, name and
    // duration into cells 0 to 2.
    return fillGrid(
        grid, p_navigate,
        [&](db::Recordset& rs) {
            clsGetRec query;
            query.T_Template(rs, QStringLiteral("TemplateID,TemplateName,Duration"), QString(), nameFilter.trimmed(),
                subjectFilter, QString(), sortColumn);
        },
        [](FlexGrid& g, int row, const db::Recordset& rs) {
            putCell(g, row, 0, rs.field(0));
            putCell(g, row, 1, rs.field(1));
            putCell(g, row, 2, rs.field(2));
        });
}

QList<clsTemplate::TemplateChoice> clsTemplate::TemplateList()
{
    clsGetRec query;
    db::Recordset rs;
    query.T_Template(
        rs, QStringLiteral("TemplateID,TemplateName"), QString(), QString(), QString(), QString(), QString());
    QList<TemplateChoice> templates;
    // The isOpen check covers a recordset that the query left closed.
    for (; rs.isOpen() && !rs.eof(); rs.moveNext())
        templates.append({ rs.field(0).toLongLong(), rs.field(1).toString() });
    return templates;
}

QStringList clsTemplate::StoredMarkValues()
{
    QStringList marks;
    db::Statement st(connection(), QStringLiteral("SELECT DISTINCT Marks FROM CC_Question"));
    while (st.step())
        marks << (st.value(0).isNull() ? QStringLiteral("0") : st.value(0).toString());
    return marks;
}

QStringList clsTemplate::TemplateNames()
{
    QStringList names;
    for (const TemplateChoice& t : TemplateList())
        names.append(t.name);
    return names;
}

bool clsTemplate::Delete(qint64 templateId)
{
    platform::WaitCursor wait;
    db::Connection* conn = nullptr;
    bool begun = false;
    try {
        conn = &connection();
        conn->begin();
        begun = true;
        // Only the T_Template count decides success; when it is 0, the rollback also undoes the
        // subject-row delete.
        const qint64 removed
            = conn->execute(QStringLiteral("DELETE FROM T_Template WHERE TemplateID = ?"), { templateId });
        conn->execute(QStringLiteral("DELETE FROM T_TemplateSubject WHERE TemplateID = ?"), { templateId });
        begun = false;
        if (removed < 1) {
            conn->rollback();
            return false;
        }
        conn->commit();
        return true;
    } catch (const std::exception& e) {
        if (begun) {
            try {
                conn->rollback();
            } catch (...) {
            }
        }
        report(QStringLiteral("Delete"), e);
        return false;
    }
}

bool clsTemplate::SelectItemData(QWidget* control, qint64 value)
{
    // The casts are tried in this order: TwoColumnCombo, TwoColumnList, then QComboBox. The first
    // matching entry wins.
    if (auto* combo = qobject_cast<TwoColumnCombo*>(control)) {
        for (int i = 0; i < combo->ListCount(); ++i)
            if (combo->ItemData(i) == value) {
                combo->setListIndex(i);
                return true;
            }
    } else if (auto* list = qobject_cast<TwoColumnList*>(control)) {
        for (int i = 0; i < list->ListCount(); ++i)
            if (list->ItemData(i) == value) {
                list->setListIndex(i);
                return true;
            }
    } else if (auto* plain = qobject_cast<QComboBox*>(control)) {
        for (int i = 0; i < plain->count(); ++i)
            if (plain->itemData(i).toLongLong() == value) {
                plain->setCurrentIndex(i);
                return true;
            }
    }
    return false;
}

bool clsTemplate::SelectItemData_Marks(QWidget* control, double value)
{
    if (auto* combo = qobject_cast<TwoColumnCombo*>(control)) {
        for (int i = 0; i < combo->ListCount(); ++i)
            if (leadingNumber(combo->List(i, 0)) == value) {
                combo->setListIndex(i);
                return true;
            }
    } else if (auto* list = qobject_cast<TwoColumnList*>(control)) {
        for (int i = 0; i < list->ListCount(); ++i)
            if (leadingNumber(list->List(i, 0)) == value) {
                list->setListIndex(i);
                return true;
            }
    } else if (auto* plain = qobject_cast<QComboBox*>(control)) {
        for (int i = 0; i < plain->count(); ++i)
            if (leadingNumber(plain->itemText(i)) == value) {
                plain->setCurrentIndex(i);
                return true;
            }
    }
    return false;
}
