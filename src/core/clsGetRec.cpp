/*
 * Builds and opens the SELECT statements behind the program's lists and searches, one clsGetRec
 * member per table. Each member gathers its filters in a Condition: blank arguments add nothing,
 * id lists are checked and written inline, and text, numbers and dates are bound as parameters; a
 * malformed value refuses the condition. openQuery joins head, WHERE, ORDER BY and tail and opens
 * the record set on the shared connection, reading every row at once while a WholeRows guard is
 * alive on the thread. guarded wraps each member, resetting the record set and choosing how an
 * error is reported.
 */
#include "core/clsGetRec.h"

#include "core/Globals.h"
#include "core/IdList.h"
#include "core/QuestionKinds.h"
#include "core/SystemInfo.h"
#include "core/UserRights.h"
#include "platform/Dialogs.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// A filter of only spaces (or none at all) is no filter.
bool isBlank(const QString& text)
{
    // An empty text has no characters and so counts as blank; a tab or any other whitespace makes
    // the text non-blank.
    for (const QChar ch : text)
        if (ch != QLatin1Char(' '))
            return false;
    return true;
}

// The number at the start of a text, as the windows' "positive" and "not zero" tests read it:
// leading blanks skipped, a sign, digits and one decimal point; 0 when the text starts otherwise.
double leadingNumber(const QString& text)
{
    int i = 0;
    while (i < text.size() && (text.at(i) == QLatin1Char(' ') || text.at(i) == QLatin1Char('\t')))
        ++i;
    QString number;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
        number += text.at(i++);
    // A second '.' ends the scan, so "1.2.3" reads as 1.2.
    bool point = false;
    for (; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        // Only ASCII digits count; any other Unicode digit ends the number.
        if (ch.isDigit() && ch.unicode() < 128)
            number += ch;
        else if (ch == QLatin1Char('.') && !point) {
            point = true;
            number += ch;
        } else
            break;
    }
    bool ok = false;
    const double value = number.toDouble(&ok);
    return ok ? value : 0.0;
}

bool isPositive(const QString& text)
{
    // Used where 0 or a negative id means no filter: "0", "-1" and blank all skip the filter,
    // while "5,7" passes because only the leading 5 is read.
    return !isBlank(text) && leadingNumber(text) > 0;
}

bool isNotZero(const QString& text)
{
    // Unlike isPositive, a negative leading number counts, so "-3" still adds its term and the id
    // check decides.
    return !isBlank(text) && leadingNumber(text) != 0;
}

// One id written as digits (blanks around allowed).
bool singleId(const QString& text, qint64& id)
{
    // At most 18 digits, so the value always fits a qint64; a list such as "1,2" does not match.
    static const QRegularExpression re(QStringLiteral("^\\s*-?\\d{1,18}\\s*$"));
    if (!re.match(text).hasMatch())
        return false;
    id = text.trimmed().toLongLong();
    return true;
}

bool number(const QString& text, double& value)
{
    bool ok = false;
    // An empty or partly numeric text such as "5kg" fails the parse.
    value = text.trimmed().toDouble(&ok);
    return ok;
}

// A yes/no value as the windows pass it: True/False or a number (any non-zero is yes).
bool truth(const QString& text, bool& value)
{
    const QString t = text.trimmed();
    // Matched without regard to case, so "TRUE" and "false" both work; "-1" and "2" are yes, "0"
    // is no, and any other text fails.
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) {
        value = true;
        return true;
    }
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) {
        value = false;
        return true;
    }
    double n = 0;
    if (!number(t, n))
        return false;
    value = n != 0;
    return true;
}

// The WHERE condition of one statement. Terms are joined with AND; terms given the same
// group number form one parenthesised OR group, so an OR never escapes the other filters.
class Condition
{
public:
    // Terms keep their order of adding, and text() emits their parameters in an order that matches
    // the question marks it writes.
    void add(const QString& sql, const QVariantList& params = {}, int group = 0)
    {
        m_terms.append({ sql, params, group });
    }

    // column IN (list) for an id list of digits and commas; anything else refuses the query.
    void ids(const QString& column, const QString& list, int group = 0, const char* op = "IN")
    {
        // The statement gets the ids as joinIds rebuilds them from the parsed values, not the text
        // as typed.
        if (!core::isIdList(list, core::Blanks::Allowed)) {
            m_refused = true;
            return;
        }
        add(QStringLiteral("%1 %2 (%3)").arg(column, QLatin1String(op), core::joinIds(core::parseIdsLenient(list))), {},
            group);
    }

    // column contains the text as typed, without regard to letter case.
    void like(const QString& column, const QString& text, int group = 0)
    {
        // The pattern is bound as a parameter built by db::likeContains and is followed by the
        // escape clause db::kLikeEscape.
        add(column + QStringLiteral(" LIKE ?") + QLatin1String(db::kLikeEscape), { db::likeContains(text) }, group);
    }

    void equalsNumber(const QString& column, const QString& text)
    {
        double value = 0;
        if (!number(text, value)) {
            m_refused = true;
            return;
        }
        add(column + QStringLiteral(" = ?"), { value });
    }

    void isTrue(const QString& column, bool value)
    {
        // Yes is any non-zero value, so stored -1 and 1 both match; a NULL matches neither branch.
        add(column + (value ? QStringLiteral(" <> 0") : QStringLiteral(" = 0")));
    }

    void truthValue(const QString& column, const QString& text)
    {
        bool value = false;
        if (!truth(text, value)) {
            m_refused = true;
            return;
        }
        isTrue(column, value);
    }

    // A yes/no column against a list of truth values ("-1,0", "True").
    void truthList(const QString& column, const QString& list)
    {
        // Each comma item must read as a truth value: "-1,0" sets both flags and becomes IS NOT
        // NULL, and "True" alone becomes <> 0. An empty item, as in "1,,0", refuses the whole
        // query.
        bool yes = false, no = false;
        for (const QString& item : list.split(QLatin1Char(','))) {
            bool value = false;
            if (!truth(item, value)) {
                m_refused = true;
                return;
            }
            (value ? yes : no) = true;
        }
        if (yes && no)
            add(QStringLiteral("%1 IS NOT NULL").arg(column));
        else
            isTrue(column, yes);
    }

    // A sub-select narrowing a chapter column, with one id as its parameter.
    void chapterSubSelect(const QString& sql, const QString& idText)
    {
        // The sub-select has a single ?, so only one id is allowed; "3,4" refuses the query.
        qint64 id = 0;
        if (!singleId(idText, id)) {
            m_refused = true;
            return;
        }
        add(sql, { id });
    }

    void refuse() { m_refused = true; }
    bool refused() const { return m_refused; }

    // A group is written where its first member stands, and its later members are pulled forward
    // to it, so parameters keep the order of the question marks. Example: a (group 0), b (1), c
    // (0), d (1) give "a AND (b OR d) AND c".
    QString text(QVariantList& params) const
    {
        QStringList groups;
        QList<int> done;
        for (int i = 0; i < m_terms.size(); ++i) {
            const Term& t = m_terms.at(i);
            if (t.group == 0) {
                groups << t.sql;
                params << t.params;
                continue;
            }
            if (done.contains(t.group))
                continue;
            done << t.group;
            QStringList members;
            for (int j = i; j < m_terms.size(); ++j) {
                if (m_terms.at(j).group == t.group) {
                    members << m_terms.at(j).sql;
                    params << m_terms.at(j).params;
                }
            }
            groups << (members.size() == 1
                    ? members.first()
                    : QStringLiteral("(") + members.join(QStringLiteral(" OR ")) + QStringLiteral(")"));
        }
        // With no terms this is an empty text, which openQuery takes as no condition.
        return groups.join(QStringLiteral(" AND "));
    }

private:
    struct Term
    {
        QString sql;
        QVariantList params;
        int group;
    };
    QList<Term> m_terms;
    bool m_refused = false;
};

// Sub-selects narrowing a chapter column to a board, a class or a subject.
QString boardSubSelect(const QString& chapterColumn)
{
    // Each sub-select carries one ?, which chapterSubSelect binds; the chain walks from board to
    // class to subject to chapter.
    return chapterColumn
        + QStringLiteral(" IN (SELECT CHAPTERID FROM CC_CHAPTER WHERE SUBJECTID IN (SELECT SUBJECTID FROM CC_SUBJECT"
                         " WHERE CLASSID IN (SELECT CLASSID FROM CC_CLASS WHERE BOARDID IN"
                         " (SELECT BOARDID FROM CC_BOARD WHERE BOARDID = ?))))");
}

QString classSubSelect(const QString& chapterColumn)
{
    return chapterColumn
        + QStringLiteral(" IN (SELECT CHAPTERID FROM CC_CHAPTER WHERE SUBJECTID IN (SELECT SUBJECTID FROM CC_SUBJECT"
                         " WHERE CLASSID IN (SELECT CLASSID FROM CC_CLASS WHERE CLASSID = ?)))");
}

QString subjectSubSelect(const QString& chapterColumn)
{
    return chapterColumn
        + QStringLiteral(" IN (SELECT CHAPTERID FROM CC_CHAPTER WHERE SUBJECTID IN"
                         " (SELECT SUBJECTID FROM CC_SUBJECT WHERE SUBJECTID = ?))");
}

// The sort a caller gave, ended by the row's id so that rows of equal sort keys keep one order
// from page to page; the id runs the way the last term does.
QString orderBy(const QString& sort, const QString& id, bool descending = false)
{
    // A sort of spaces is present and makes the statement fail, as callers expect of it.
    if (sort.isEmpty())
        return {};
    // Captures the name and direction of the sort's last comma item, with any table prefix
    // skipped: for "NAME, CCB.SUBMITTERID DESC" it captures SUBMITTERID and " DESC".
    static const QRegularExpression lastTerm(QStringLiteral("(?:^|,)\\s*(?:\\w+\\.)?(\\w+)(\\s+(?:ASC|DESC))?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch last = lastTerm.match(sort);
    // The id's table prefix is dropped, so "CCB.BoardID" compares as BoardID.
    const QString idName = id.mid(id.indexOf(QLatin1Char('.')) + 1);
    // With descending set, DESC is appended after the whole sort text, so it applies to the last
    // term, and the id tie-break follows that direction.
    const bool lastDescending
        = descending || last.captured(2).trimmed().compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0;
    QString text = QStringLiteral(" ORDER BY ") + sort + (descending ? QStringLiteral(" DESC") : QString());
    // Example: sort "BOARDNAME" with id "CCB.BoardID" gives " ORDER BY BOARDNAME, CCB.BoardID";
    // sort "BoardID DESC" already ends on the id and gets nothing added.
    if (!last.hasMatch() || last.captured(1).compare(idName, Qt::CaseInsensitive) != 0)
        text += QStringLiteral(", ") + id + (lastDescending ? QStringLiteral(" DESC") : QString());
    return text;
}

// Kept per thread, so a WholeRows guard on one thread does not change how queries open on another.
thread_local bool t_wholeRows = false;

db::Connection& connection()
{
    // Checked at every open, so a missing or closed shared connection fails each query with
    // ErrNoConnection.
    if (!modMainModule::DBConnection || !modMainModule::DBConnection->isOpen())
        throw platform::Error(
            db::ErrNoConnection, QStringLiteral("Operation is not allowed when the object is closed."));
    return *modMainModule::DBConnection;
}

// Opens head [WHERE fixed AND condition] order tail. A refused condition (an id that is no id)
// opens the same columns without rows.
void openQuery(db::Recordset& rs, const QString& head, const QString& fixed, const Condition& condition,
    const QString& order, const QString& tail = {})
{
    QVariantList params;
    QString sql = head;
    if (condition.refused()) {
        // The order and tail are dropped as well, and no parameters are bound.
        sql += QStringLiteral(" WHERE 0");
    } else {
        QStringList parts;
        if (!fixed.isEmpty())
            parts << fixed;
        const QString text = condition.text(params);
        if (!text.isEmpty())
            parts << (fixed.isEmpty() ? text : QStringLiteral("(") + text + QStringLiteral(")"));
        if (!parts.isEmpty())
            sql += QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
        sql += order + tail;
    }
    // Without a WholeRows guard, the record set opens the statement itself.
    if (!t_wholeRows) {
        rs.open(connection(), sql, params);
        return;
    }
    // Under the guard, the statement is stepped to its end here. Each row's values are copied into
    // an in-memory record set under the statement's column names, and the cursor goes back to the
    // first row so that callers loop from there.
    db::Statement st(connection(), sql);
    st.bindAll(params);
    const int columns = st.columnCount();
    QStringList names;
    for (int c = 0; c < columns; ++c)
        names << st.columnName(c);
    rs.openInMemory(names);
    QVariantList row;
    while (st.step()) {
        row.clear();
        for (int c = 0; c < columns; ++c)
            row << st.value(c);
        rs.addRow(row);
    }
    rs.moveFirst();
}

// The FROM text is appended right after the columns, so it must begin with a space.
QString select(const QString& columns, const char* from)
{
    return QStringLiteral("SELECT ") + columns + QLatin1String(from);
}

// How a failing member reports: Message and Login show the error text, Login under the title
// "Login"; Silent shows nothing; Caller does not catch, so the error passes on.
enum class OnError { Message, Login, Silent, Caller };

// Runs a member's body on a fresh record set. Message and silent members leave the record set
// closed after an error; caller members let the error pass.
template <typename Body> void guarded(OnError kind, db::Recordset& rs, Body&& body)
{
    // Reset before the body, so a member that throws before opening leaves no rows from an earlier
    // query.
    rs = db::Recordset();
    if (kind == OnError::Caller) {
        body();
        return;
    }
    QString description;
    // Only platform::Error and std::exception are caught; any other exception type passes through,
    // even for Message and Silent members.
    try {
        body();
        return;
    } catch (const platform::Error& e) {
        description = e.description();
    } catch (const std::exception& e) {
        description = QString::fromUtf8(e.what());
    }
    // Reset again, so an in-memory record set half-filled before an error mid-read is dropped and
    // left closed, as clsFillCombo's check expects.
    rs = db::Recordset();
    if (kind == OnError::Message)
        dialogs::plainMessage(description, 0, modMainModule::ApplicationTitle());
    else if (kind == OnError::Login)
        dialogs::plainMessage(description, 64, QStringLiteral("Login"));
}

} // namespace

// The previous flag is saved, so guards nest: when an inner guard ends, the flag is still true for
// the outer one.
clsGetRec::WholeRows::WholeRows()
    : m_was(t_wholeRows)
{
    t_wholeRows = true;
}

clsGetRec::WholeRows::~WholeRows()
{
    t_wholeRows = m_was;
}

// Board ids narrow the list with AND, next to the OR group of the text search.
void clsGetRec::CC_BOARD(db::Recordset& rs, const QString& columns, const QString& boardIds, const QString& boardName,
    const QString& description, const QString& sort)
{
    guarded(OnError::Message, rs, [&] {
        Condition c;
        if (!isBlank(boardIds))
            c.ids(QStringLiteral("BoardID"), boardIds);
        // The list's search looks for its text in the name or the description.
        if (!isBlank(boardName))
            c.like(QStringLiteral("BOARDNAME"), boardName, 1);
        if (!isBlank(description))
            c.like(QStringLiteral("DESCRIPTION"), description, 1);
        openQuery(rs, select(columns, " FROM CC_BOARD CCB"), {}, c, orderBy(sort, QStringLiteral("CCB.BoardID")));
    });
}

void clsGetRec::CC_CLASS(db::Recordset& rs, const QString& columns, const QString& classIds, const QString& boardIds,
    const QString& className, const QString& description, const QString& sort)
{
    guarded(OnError::Silent, rs, [&] {
        Condition c;
        // Classes of either list.
        if (!isBlank(classIds))
            c.ids(QStringLiteral("CLASSID"), classIds, 1);
        if (!isBlank(boardIds))
            c.ids(QStringLiteral("BOARDID"), boardIds, 1);
        // The name and the description are ANDed with the id group and with each other.
        if (!isBlank(className))
            c.like(QStringLiteral("CLASSNAME"), className);
        if (!isBlank(description))
            c.like(QStringLiteral("DESCRIPTION"), description);
        openQuery(rs, select(columns, " FROM CC_CLASS CCC"), {}, c, orderBy(sort, QStringLiteral("CCC.CLASSID")));
    });
}

void clsGetRec::CC_SUBJECT(db::Recordset& rs, const QString& columns, const QString& subjectIds,
    const QString& classIds, const QString& subjectName, const QString& description, const QString& sort)
{
    guarded(OnError::Silent, rs, [&] {
        Condition c;
        // An explicit subject list replaces the user's limit, which applies only when no ids are
        // given. A user limited to nothing gets SUBJECTID IN (0) and no rows, and an administrator
        // gets no subject term.
        if (!isBlank(subjectIds))
            c.ids(QStringLiteral("SUBJECTID"), subjectIds);
        else if (const SubjectLimit limit = UserRights::subjectLimit(); !limit.every)
            c.ids(QStringLiteral("SUBJECTID"), limit.idList());
        if (!isBlank(classIds))
            c.ids(QStringLiteral("CLASSID"), classIds);
        if (!isBlank(subjectName))
            c.like(QStringLiteral("SUBJECTNAME"), subjectName, 1);
        if (!isBlank(description)) {
            c.like(QStringLiteral("DESCRIPTION"), description, 1);
            c.like(QStringLiteral("TIPSTRICKS"), description, 1);
        }
        openQuery(rs, select(columns, " FROM CC_SUBJECT CCS"), {}, c, orderBy(sort, QStringLiteral("CCS.SUBJECTID")));
    });
}

void clsGetRec::CC_CHAPTER(db::Recordset& rs, const QString& columns, const QString& chapterIds,
    const QString& subjectIds, const QString& chapterNumber, const QString& chapterName, const QString& submitDate,
    const QString& /*notUsed*/, const QString& weightage, const QString& boardId, const QString& classId,
    const QString& sort)
{
    guarded(OnError::Silent, rs, [&] {
        // Qualified, because the board and class sub-selects name CHAPTERID themselves.
        const QString chapter = QStringLiteral("CCC.CHAPTERID");
        Condition c;
        if (!isBlank(chapterIds))
            c.ids(chapter, chapterIds);
        // The subject limit plays no part in chapter lists.
        if (isPositive(subjectIds))
            c.ids(QStringLiteral("CCC.SUBJECTID"), subjectIds);
        if (!isBlank(chapterNumber))
            c.like(QStringLiteral("CCC.CHAPTERNUMBER"), chapterNumber);
        if (!isBlank(chapterName)) {
            c.like(QStringLiteral("CCC.CHAPTERNAME"), chapterName, 1);
            c.like(QStringLiteral("CCC.DESCRIPTION"), chapterName, 1);
        }
        // The date is compared as the given text, so it must match the stored form exactly.
        if (!isBlank(submitDate))
            c.add(QStringLiteral("CCC.SUBMITDATE = ?"), { submitDate });
        // A weightage of 0 or less is no filter, and a positive one must also parse in full: "5kg"
        // passes isPositive but refuses the query in equalsNumber.
        if (isPositive(weightage))
            c.equalsNumber(QStringLiteral("CCC.WEIGHTAGE"), weightage);
        if (isPositive(boardId))
            c.chapterSubSelect(boardSubSelect(chapter), boardId);
        if (isPositive(classId))
            c.chapterSubSelect(classSubSelect(chapter), classId);
        openQuery(rs, select(columns, " FROM CC_CHAPTER CCC"), {}, c, orderBy(sort, chapter));
    });
}

void clsGetRec::CC_TOPICS(db::Recordset& rs, const QString& columns, const QString& topicIds, const QString& chapterIds,
    const QString& topicNo, const QString& topicName, const QString& topicDescription, const QString& sort)
{
    guarded(OnError::Silent, rs, [&] {
        Condition c;
        if (!isBlank(topicIds))
            c.ids(QStringLiteral("CCT.TOPICID"), topicIds);
        // Chapter ids filter only when the text starts with a positive number, so "0" lists the
        // topics of every chapter.
        if (isPositive(chapterIds))
            c.ids(QStringLiteral("CHAPTERID"), chapterIds);
        if (!isBlank(topicNo))
            c.like(QStringLiteral("TOPICNO"), topicNo);
        if (!isBlank(topicName))
            c.like(QStringLiteral("TOPICNAME"), topicName);
        if (!isBlank(topicDescription))
            c.like(QStringLiteral("TOPICDESCRIPTION"), topicDescription);
        openQuery(rs, select(columns, " FROM CC_TOPIC CCT"), {}, c, orderBy(sort, QStringLiteral("CCT.TOPICID")));
    });
}

namespace {

// The question-type lists share their build; the fixed lists append their own condition, so a
// type filter or a sort given to them makes the statement fail (no caller gives one).
void questionTypes(
    db::Recordset& rs, const QString& columns, const QString& typeIds, const QString& sort, const QString& fixedTail)
{
    guarded(OnError::Silent, rs, [&] {
        Condition c;
        if (!isBlank(typeIds))
            c.ids(QStringLiteral("QUESTIONTYPEID"), typeIds);
        openQuery(rs, select(columns, " FROM CC_QUESTIONTYPE CCQT"), {}, c,
            orderBy(sort, QStringLiteral("CCQT.QUESTIONTYPEID")), fixedTail);
    });
}

} // namespace

void clsGetRec::CC_QUESTION_TYPE(
    db::Recordset& rs, const QString& columns, const QString& typeIds, const QString& /*typeName*/, const QString& sort)
{
    questionTypes(rs, columns, typeIds, sort, {});
}

void clsGetRec::CC_QUESTION_TYPE_Import(
    db::Recordset& rs, const QString& columns, const QString& typeIds, const QString& /*typeName*/, const QString& sort)
{
    // The excluded kinds and the upper bound come from questionkinds and are written into the
    // statement as numbers, with the list's own sort by name.
    questionTypes(rs, columns, typeIds, sort,
        QStringLiteral(" WHERE QuestionTypeId NOT IN (%1) AND QuestionTypeId <= %2 ORDER BY QUESTIONTYPENAME")
            .arg(questionkinds::sqlList(
                     { questionkinds::Multistep, questionkinds::CompleteAnswer, questionkinds::MatchThePairs }),
                QString::number(questionkinds::Comprehension)));
}

void clsGetRec::CC_SUB_QUESTION_TYPE(
    db::Recordset& rs, const QString& columns, const QString& typeIds, const QString& /*typeName*/, const QString& sort)
{
    questionTypes(rs, columns, typeIds, sort,
        QStringLiteral(" WHERE QUESTIONTYPEID IN (%1)")
            .arg(questionkinds::sqlList({ questionkinds::SingleCorrect, questionkinds::MultipleCorrect,
                questionkinds::TrueFalse, questionkinds::FillInTheBlanks, questionkinds::VeryShortAnswer,
                questionkinds::ShortAnswer, questionkinds::MediumAnswer, questionkinds::LongDescriptive })));
}

void clsGetRec::CC_QUESTION_LEVEL(db::Recordset& rs, const QString& columns, const QString& levelIds,
    const QString& /*levelName*/, const QString& sort)
{
    guarded(OnError::Silent, rs, [&] {
        Condition c;
        if (!isBlank(levelIds))
            c.ids(QStringLiteral("QUESTIONLEVELID"), levelIds);
        openQuery(rs, select(columns, " FROM CC_QUESTIONLEVEL CCQL"), {}, c,
            orderBy(sort, QStringLiteral("CCQL.QUESTIONLEVELID")));
    });
}

void clsGetRec::CC_TESTTYPE(db::Recordset& rs, const QString& columns, const QString& testTypeIds,
    const QString& testTypeName, const QString& sort)
{
    // A failure shows its text in a dialog under the application title and leaves the record set
    // closed.
    guarded(OnError::Message, rs, [&] {
        Condition c;
        if (!isBlank(testTypeIds))
            c.ids(QStringLiteral("TesttypeID"), testTypeIds);
        if (!isBlank(testTypeName))
            c.like(QStringLiteral("TESTTYPE"), testTypeName);
        openQuery(rs, select(columns, " FROM T_TESTTYPES TTT"), {}, c, orderBy(sort, QStringLiteral("TTT.TESTTYPEID")));
    });
}

void clsGetRec::CC_USER(
    db::Recordset& rs, const QString& columns, const QString& userIds, const QString& userName, const QString& sort)
{
    guarded(OnError::Message, rs, [&] {
        Condition c;
        if (!isBlank(userIds))
            c.ids(QStringLiteral("UserID"), userIds);
        if (!isBlank(userName))
            c.like(QStringLiteral("USERNAME"), userName);
        openQuery(rs, select(columns, " FROM Admin_User ADU"), {}, c, orderBy(sort, QStringLiteral("ADU.UserID")));
    });
}

void clsGetRec::CC_SUBMITTER(db::Recordset& rs, const QString& columns, const QString& submitterIds,
    const QString& firstName, const QString& lastName, const QString& sort)
{
    // A failure here reaches the caller, such as clsFillCombo; the sort runs descending, so the id
    // tie-break does too.
    guarded(OnError::Caller, rs, [&] {
        Condition c;
        if (!isBlank(submitterIds))
            c.ids(QStringLiteral("SUBMITTERID"), submitterIds);
        // The list's search finds its text in the first or the last name.
        if (!isBlank(firstName))
            c.like(QStringLiteral("FIRSTNAME"), firstName, 1);
        if (!isBlank(lastName))
            c.like(QStringLiteral("LASTNAME"), lastName, 1);
        openQuery(rs, select(columns, " FROM CC_SUBMITTER CCB"), {}, c,
            orderBy(sort, QStringLiteral("CCB.SUBMITTERID"), true));
    });
}

void clsGetRec::CC_QUESTION(db::Recordset& rs, const QString& columns, const QString& questionIds,
    const QString& chapterId, const QString& typeIds, const QString& levelIds, const QString& searchText,
    const QString& hintText, const QString& marks, const QString& explanationText, const QString& boardId,
    const QString& classId, const QString& subjectId, const QString& isDemo, const QString& sort)
{
    guarded(OnError::Silent, rs, [&] {
        const QString chapter = QStringLiteral("CCQ.CHAPTERID");
        Condition c;
        if (!isBlank(questionIds))
            c.ids(QStringLiteral("QUESTIONID"), questionIds);
        // Chapter, board, class and subject are skipped only for a blank or zero leading number,
        // so a negative id still adds its term.
        if (isNotZero(chapterId))
            c.ids(chapter, chapterId);
        if (!isBlank(typeIds))
            c.ids(QStringLiteral("QUESTIONTYPEID"), typeIds);
        if (!isBlank(levelIds))
            c.ids(QStringLiteral("QUESTIONLEVELID"), levelIds);
        // The search text forms one OR group over three columns, while hintText and
        // explanationText below add separate AND terms on the same columns.
        if (!isBlank(searchText)) {
            c.like(QStringLiteral("QUESTIONTEXT"), searchText, 1);
            c.like(QStringLiteral("HINT"), searchText, 1);
            c.like(QStringLiteral("EXPLANATION"), searchText, 1);
        }
        if (!isBlank(hintText))
            c.like(QStringLiteral("HINT"), hintText);
        if (!isBlank(marks))
            c.equalsNumber(QStringLiteral("MARKS"), marks);
        if (!isBlank(explanationText))
            c.like(QStringLiteral("EXPLANATION"), explanationText);
        if (isNotZero(boardId))
            c.chapterSubSelect(boardSubSelect(chapter), boardId);
        if (isNotZero(classId))
            c.chapterSubSelect(classSubSelect(chapter), classId);
        if (isNotZero(subjectId))
            c.chapterSubSelect(subjectSubSelect(chapter), subjectId);
        // isDemo must read as a truth value; a text such as "yes" refuses the query.
        if (!isBlank(isDemo))
            c.truthValue(QStringLiteral("IsDemo"), isDemo);
        openQuery(
            rs, select(columns, " FROM CC_QUESTION CCQ"), {}, c, orderBy(sort, QStringLiteral("CCQ.QUESTIONID"), true));
    });
}

void clsGetRec::CC_ANSWER(db::Recordset& rs, const QString& columns, const QString& answerIds,
    const QString& questionIds, const QString& isCorrect, const QString& answerText, const QString& correctSequences,
    const QString& sort)
{
    guarded(OnError::Silent, rs, [&] {
        Condition c;
        if (!isBlank(answerIds))
            c.ids(QStringLiteral("ANSWERID"), answerIds);
        if (!isBlank(questionIds))
            c.ids(QStringLiteral("QUESTIONID"), questionIds);
        if (!isBlank(isCorrect))
            c.truthList(QStringLiteral("ISCORRECT"), isCorrect);
        if (!isBlank(answerText))
            c.like(QStringLiteral("ANSWERTEXT"), answerText);
        if (!isBlank(correctSequences))
            c.ids(QStringLiteral("CORRECTSEQUENCE"), correctSequences);
        openQuery(rs, select(columns, " FROM CC_ANSWER CCA"), {}, c, orderBy(sort, QStringLiteral("CCA.ANSWERID")));
    });
}

void clsGetRec::CC_QUESTION_YEAR(db::Recordset& rs, const QString& columns, const QString& yearIds,
    const QString& questionIds, const QString& years, const QString& sort)
{
    guarded(OnError::Caller, rs, [&] {
        Condition c;
        if (!isBlank(yearIds))
            c.ids(QStringLiteral("QUESTIONYEARID"), yearIds);
        if (!isBlank(questionIds))
            c.ids(QStringLiteral("QUESTIONID"), questionIds);
        // The years text is bound as one value, so "2001,2002" matches only a stored value equal
        // to that whole text.
        if (!isBlank(years))
            c.add(QStringLiteral("QUESTIONYEAR = ?"), { years });
        openQuery(rs, select(columns, " FROM CC_QUESTIONYEAR CCQY"), {}, c,
            orderBy(sort, QStringLiteral("CCQY.QUESTIONYEARID")));
    });
}

void clsGetRec::CC_FLASH_CARD(db::Recordset& rs, const QString& columns, const QString& flashCardIds,
    const QString& chapterIds, const QString& textPattern, const QString& subjectIds, const QString& boardId,
    const QString& classId, const QString& sort)
{
    guarded(OnError::Caller, rs, [&] {
        const QString chapter = QStringLiteral("CCFC.CHAPTERID");
        Condition c;
        if (!isBlank(flashCardIds))
            c.ids(QStringLiteral("CCFC.FLASHCARDID"), flashCardIds);
        // Only a list of exactly "0" means no chapter filter; " 0" or "0,0" are still filtered.
        if (!isBlank(chapterIds) && chapterIds != QLatin1String("0"))
            c.ids(QStringLiteral("CCC.CHAPTERID"), chapterIds);
        if (!isBlank(textPattern))
            c.like(QStringLiteral("CCFC.FLASHCARDTEXT"), textPattern);
        if (isPositive(boardId))
            c.chapterSubSelect(boardSubSelect(chapter), boardId);
        if (isPositive(classId))
            c.chapterSubSelect(classSubSelect(chapter), classId);
        if (isPositive(subjectIds))
            c.ids(QStringLiteral("CCC.SUBJECTID"), subjectIds);
        // The fixed join pairs each flash card with its chapter row, so the subject term on
        // CCC.SUBJECTID can apply, and cards whose chapter has no row drop out.
        openQuery(rs, select(columns, " FROM CC_FLASHCARD CCFC, CC_CHAPTER CCC"),
            QStringLiteral("CCFC.CHAPTERID = CCC.CHAPTERID"), c, orderBy(sort, QStringLiteral("CCFC.FLASHCARDID")));
    });
}

void clsGetRec::CC_FORMULA(db::Recordset& rs, const QString& columns, const QString& formulaIds,
    const QString& subjectIds, const QString& formulaText, const QString& sort)
{
    guarded(OnError::Silent, rs, [&] {
        Condition c;
        // Formula ids filter only when the text starts with a positive number, so "0" lists every
        // formula.
        if (isPositive(formulaIds))
            c.ids(QStringLiteral("FORMULAID"), formulaIds);
        if (isPositive(subjectIds))
            c.ids(QStringLiteral("CCF.SUBJECTID"), subjectIds);
        if (!isBlank(formulaText))
            c.like(QStringLiteral("FORMULATEXT"), formulaText);
        openQuery(rs, select(columns, " FROM CC_FORMULA CCF"), {}, c, orderBy(sort, QStringLiteral("CCF.FORMULAID")));
    });
}

void clsGetRec::ADMIN_USER(db::Recordset& rs, const QString& columns, const QString& userId, const QString& userName,
    const QString& passwordDigest, const QString& roleIds, const QString& sort)
{
    // Login reporting shows the error under the "Login" title and leaves the record set closed.
    guarded(OnError::Login, rs, [&] {
        Condition c;
        // The id is bound, never written into the statement, and matched without regard to case.
        if (!isBlank(userId))
            c.add(QStringLiteral("AU.USERID = ? COLLATE FOLDCASE"), { userId });
        if (!isBlank(userName))
            c.like(QStringLiteral("AU.USERNAME"), userName);
        // The stored digest must be the digest, not merely contain it.
        if (!isBlank(passwordDigest))
            c.add(QStringLiteral("AU.USERPASSWORD = ?"), { passwordDigest });
        if (!isBlank(roleIds))
            c.ids(QStringLiteral("AU.ROLE"), roleIds);
        openQuery(rs, select(columns, " FROM Admin_User AU"), {}, c, orderBy(sort, QStringLiteral("AU.UserID")));
    });
}

void clsGetRec::CC_Questions(db::Recordset& rs, const QString& columns, const QString& questionIds,
    const QString& chapterIds, const QString& topicIds, const QString& typeIds, const QString& levelIds,
    const QString& marks, const QString& /*notUsed*/, const QString& probableQuestion, const QString& isDemo,
    SqlTail tail, const QString& typeOrder, const QString& excludedQuestionIds, bool approved)
{
    guarded(OnError::Silent, rs, [&] {
        Condition c;
        if (!isBlank(questionIds))
            c.ids(QStringLiteral("QuestionID"), questionIds);
        if (!isBlank(chapterIds))
            c.ids(QStringLiteral("ChapterID"), chapterIds);
        if (!isBlank(topicIds))
            c.ids(QStringLiteral("TopicID"), topicIds);
        if (!isBlank(typeIds))
            c.ids(QStringLiteral("QuestionTypeID"), typeIds);
        if (!isBlank(levelIds))
            c.ids(QStringLiteral("QuestionLevelID"), levelIds);
        if (!isBlank(marks))
            c.equalsNumber(QStringLiteral("Marks"), marks);
        if (!isBlank(probableQuestion))
            c.truthValue(QStringLiteral("ProbableQuestion"), probableQuestion);
        if (!isBlank(isDemo))
            c.truthValue(QStringLiteral("IsDemo"), isDemo);
        // IsApproved is always filtered, true or false, unlike the optional flags above.
        c.isTrue(QStringLiteral("IsApproved"), approved);
        // The exclusion goes through the same id check, so a malformed exclusion list refuses the
        // whole query.
        if (!isBlank(excludedQuestionIds))
            c.ids(QStringLiteral("QuestionID"), excludedQuestionIds, 0, "NOT IN");

        // Questions of the listed types first (a true membership sorts before a false one).
        QString order;
        if (!typeOrder.isEmpty()) {
            if (core::isIdList(typeOrder, core::Blanks::Allowed)) {
                // Example: typeOrder "4,2" lists questions of types 4 and 2 before the rest.
                // Unlike orderBy, this adds no id tie-break.
                order = QStringLiteral(" ORDER BY (QuestionTypeID IN (%1)) DESC")
                            .arg(core::joinIds(core::parseIdsLenient(typeOrder)));
            } else {
                c.refuse();
            }
        }
        // The tail goes after the order, as SqlTail::text gives it, after one space.
        const QString tailText = tail.isEmpty() ? QString() : QStringLiteral(" ") + tail.text();
        openQuery(rs, select(columns, " FROM CC_Question CQ"), {}, c, order, tailText);
    });
}

// Subject filtering follows CC_SUBJECT: given ids replace the user's limit, which applies only
// when none are given.
void clsGetRec::T_Template(db::Recordset& rs, const QString& /*columns*/, const QString& templateIds,
    const QString& templateName, const QString& subjectIds, const QString& /*notUsed*/, const QString& sort)
{
    guarded(OnError::Silent, rs, [&] {
        Condition c;
        if (!isBlank(subjectIds))
            c.ids(QStringLiteral("SubjectId"), subjectIds);
        else if (const SubjectLimit limit = UserRights::subjectLimit(); !limit.every)
            c.ids(QStringLiteral("SubjectId"), limit.idList());
        if (!isBlank(templateIds))
            c.ids(QStringLiteral("TemplateId"), templateIds);
        if (!isBlank(templateName))
            c.like(QStringLiteral("TemplateName"), templateName);
        openQuery(rs, QStringLiteral("SELECT TemplateID,TemplateName,Duration FROM T_TEMPLATE"), {}, c,
            orderBy(sort, QStringLiteral("TemplateID")));
    });
}
