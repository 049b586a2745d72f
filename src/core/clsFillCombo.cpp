/*
 * Maps a lookup keyword to one clsGetRec query and a way of turning each result row into combo
 * text, then streams the rows to a sink. FillCombo clears a TwoColumnCombo and adds the rows;
 * readRows hands them to any caller. The table in lists() is built once and searched by exact
 * keyword. readList adds the fixed first rows some lists need, runs the query with whole-row
 * reading on, and turns a closed record set into a thrown error. Column 0 of each row is the id;
 * columns 1 and 2 hold the text parts.
 */
#include "core/clsFillCombo.h"

#include "core/Globals.h"
#include "core/clsGetRec.h"
#include "platform/ComboList.h"

#include <functional>

namespace {

// A single space is what clsGetRec's isBlank reads as no filter, so passing B leaves that query
// argument out of the statement.
const QString B = QStringLiteral(" ");

enum class Show { Name, FirstLast, NumberName, IdName };

// One lookup list: the keyword it answers, the query opening its rows from the id and parent
// filters, how a row becomes text, and whether the id column is kept as text rather than a qint64.
struct List
{
    const char* keyword;
    std::function<void(clsGetRec&, db::Recordset&, const QString& id, const QString& parent)> query;
    Show show;
    bool textId = false;
};

QString fieldText(const db::Recordset& rs, int index)
{
    return rs.text(index);
}

// A function-local static, built on first use, so the pointers listOf returns into it stay valid
// for the rest of the program.
const QList<List>& lists()
{
    static const QList<List> all = {
        { "BOARD",
            [](clsGetRec& q, db::Recordset& rs, const QString& id, const QString& parent) {
                q.CC_BOARD(rs, QStringLiteral("DISTINCT BOARDID, BOARDNAME"), id, parent, B, QString());
            },
            Show::Name },
        { "CLASS",
            [](clsGetRec& q, db::Recordset& rs, const QString& id, const QString& parent) {
                q.CC_CLASS(rs, QStringLiteral("DISTINCT CLASSID, CLASSNAME"), id, parent, B, B, QString());
            },
            Show::Name },
        { "TOPIC",
            [](clsGetRec& q, db::Recordset& rs, const QString& id, const QString& parent) {
                q.CC_TOPICS(rs, QStringLiteral("DISTINCT TOPICID, TOPICNAME"), id, parent, B, B, B, QString());
            },
            Show::Name },
        { "QUESTION_TYPE",
            [](clsGetRec& q, db::Recordset& rs, const QString& id, const QString& parent) {
                q.CC_QUESTION_TYPE(
                    rs, QStringLiteral("DISTINCT QUESTIONTYPEID, QUESTIONTYPENAME"), id, parent, QString());
            },
            Show::Name },
        { "QUESTION_TYPE_Import",
            [](clsGetRec& q, db::Recordset& rs, const QString& id, const QString& parent) {
                q.CC_QUESTION_TYPE_Import(
                    rs, QStringLiteral("DISTINCT QUESTIONTYPEID, QUESTIONTYPENAME"), id, parent, QString());
            },
            Show::Name },
        { "SUB_QUESTION_TYPE",
            [](clsGetRec& q, db::Recordset& rs, const QString& id, const QString& parent) {
                q.CC_SUB_QUESTION_TYPE(
                    rs, QStringLiteral("DISTINCT QUESTIONTYPEID, QUESTIONTYPENAME"), id, parent, QString());
            },
            Show::Name },
        { "QUESTION_LEVEL",
            [](clsGetRec& q, db::Recordset& rs, const QString& id, const QString& parent) {
                q.CC_QUESTION_LEVEL(
                    rs, QStringLiteral("DISTINCT QUESTIONLEVELID, QUESTIONLEVELNAME"), id, parent, QString());
            },
            Show::Name },
        { "SUBJECT",
            [](clsGetRec& q, db::Recordset& rs, const QString& id, const QString& parent) {
                q.CC_SUBJECT(rs, QStringLiteral("DISTINCT SUBJECTID, SUBJECTNAME"), id, parent, B, B, QString());
            },
            Show::Name },
        { "SUBMITTER",
            [](clsGetRec& q, db::Recordset& rs, const QString& id, const QString& parent) {
                q.CC_SUBMITTER(
                    rs, QStringLiteral("DISTINCT SUBMITTERID, FIRSTNAME, LASTNAME"), id, parent, B, QString());
            },
            Show::FirstLast },
        { "CHAPTER",
            [](clsGetRec& q, db::Recordset& rs, const QString& id, const QString& parent) {
                q.CC_CHAPTER(rs, QStringLiteral("DISTINCT CCC.CHAPTERID, CHAPTERNAME, CHAPTERNUMBER"), id, parent, B, B,
                    B, B, B, B, B, QStringLiteral("CHAPTERNUMBER"));
            },
            Show::NumberName },
        { "TESTTYPE",
            [](clsGetRec& q, db::Recordset& rs, const QString& id, const QString& parent) {
                q.CC_TESTTYPE(
                    rs, QStringLiteral("DISTINCT TESTTYPEID,TESTTYPE"), id, parent, QStringLiteral("TESTTYPEID"));
            },
            Show::IdName },
        { "USER",
            [](clsGetRec& q, db::Recordset& rs, const QString& id, const QString& parent) {
                q.CC_USER(rs, QStringLiteral("DISTINCT USERID,USERNAME"), id, parent, QStringLiteral("USERNAME"));
            },
            Show::Name, true },
    };
    return all;
}

// Columns are read by position, so each list's column string must put the id first; for CHAPTER,
// column 2 is CHAPTERNUMBER, so number 3 and name " Motion " show as "3) Motion".
QString displayText(const db::Recordset& rs, Show show)
{
    switch (show) {
    case Show::FirstLast:
        return (fieldText(rs, 1) + QLatin1Char(' ') + fieldText(rs, 2)).trimmed();
    case Show::NumberName:
        // Only the name is trimmed: an empty number still shows ") name".
        return fieldText(rs, 2) + QStringLiteral(") ") + fieldText(rs, 1).trimmed();
    case Show::IdName:
        // TESTTYPE shows its own id as the number: id 2 with type "Unit" gives "2) Unit".
        return fieldText(rs, 0) + QStringLiteral(") ") + fieldText(rs, 1).trimmed();
    case Show::Name:
    default:
        return fieldText(rs, 1).trimmed();
    }
}

const List* listOf(const QString& keyword)
{
    for (const List& l : lists()) {
        if (keyword == QLatin1String(l.keyword))
            return &l;
    }
    return nullptr;
}

void readList(const List& list, const QString& keyword, const QVariant& idFilter, const QVariant& parentFilter,
    const fillcombo::RowSink& add)
{
    // These first rows carry an invalid QVariant as their id, which addRow adds as text only.
    if (keyword == QLatin1String("BOARD") || keyword == QLatin1String("USER"))
        add(QStringLiteral("ALL"), QVariant());
    else if (keyword == QLatin1String("SUBJECT") && modMainModule::ActiveFormTitle == QLatin1String("Equation Editor"))
        add(QStringLiteral("Default"), QVariant());

    clsGetRec query;
    db::Recordset rs;
    {
        // The list is read to its end at once.
        const clsGetRec::WholeRows whole;
        // An invalid or null filter becomes an empty text here, which isBlank in clsGetRec also
        // reads as no filter.
        list.query(query, rs, idFilter.toString(), parentFilter.toString());
    }
    // A query that reported or swallowed its failure answers a closed record set: the caller hears of it.
    if (!rs.isOpen())
        throw platform::Error(
            db::ErrNoConnection, QStringLiteral("Operation is not allowed when the object is closed."));
    for (; !rs.eof(); rs.moveNext()) {
        const QString text = displayText(rs, list.show);
        // USER ids stay text, and an empty one becomes no id; every other list converts column 0
        // to a 64-bit integer.
        if (list.textId) {
            const QString id = rs.text(0);
            add(text, id.isEmpty() ? QVariant() : QVariant(id));
        } else {
            add(text, QVariant::fromValue<qint64>(rs.field(0).toLongLong()));
        }
    }
}

} // namespace

namespace fillcombo {

bool readRows(const QString& keyword, const QVariant& idFilter, const QVariant& parentFilter, const RowSink& add)
{
    // Unlike FillCombo, an unknown keyword answers false here, so a caller can tell it from an
    // empty list.
    const List* list = listOf(keyword);
    if (!list)
        return false;
    readList(*list, keyword, idFilter, parentFilter, add);
    return true;
}

void addRow(TwoColumnCombo* combo, const QString& text, const QVariant& id)
{
    // The id's type picks the AddItem overload: a QString id is kept as text, and any other valid
    // id is passed as a 64-bit integer.
    if (!id.isValid())
        combo->AddItem(text);
    else if (id.typeId() == QMetaType::QString)
        combo->AddItem(text, id.toString());
    else
        combo->AddItem(text, id.toLongLong());
}

} // namespace fillcombo

bool clsFillCombo::FillCombo(
    TwoColumnCombo* combo, const QString& keyword, const QVariant& idFilter, const QVariant& parentFilter)
{
    // An unknown keyword answers true and leaves the combo untouched. A known one clears the combo
    // before reading, so after an error it holds only the rows added before it.
    const List* list = listOf(keyword);
    if (!list)
        return true;
    combo->Clear();
    readList(*list, keyword, idFilter, parentFilter,
        [combo](const QString& text, const QVariant& id) { fillcombo::addRow(combo, text, id); });
    return true;
}
