/*
 * Fills list and combo controls with course rows read through clsGetRec. Each fill function
 * queries one level, filtered by the ids chosen above it, and rowsOf turns each record into a Row
 * holding the shown text and the id. The Label picks the shape of that text. put then clears the
 * target and adds the rows in record order. showTicks is separate from the fills: it swaps a
 * view's delegate so that a chosen row is drawn ticked.
 */
#include "forms/CourseLists.h"

#include "core/IdList.h"
#include "core/clsGetRec.h"
#include "platform/ComboList.h"
#include "platform/Database.h"

#include <QStyledItemDelegate>

namespace courselists {

namespace {

// One entry of a list: the text it shows and the id stored beside it.
struct Row
{
    QString text;
    qint64 id;
};

// Plain shows the name alone, Counted "n) name" by place in the result, Numbered "number) name"
// from column 2, and WithId "id)name" with no space.
enum class Label { Plain, Counted, Numbered, WithId };

// Column 0 the id, column 1 the name and, for Numbered, column 2 the number shown before it.
QList<Row> rowsOf(db::Recordset& rs, Label label)
{
    QList<Row> rows;
    // n starts at 1 and rises with each record, so the third record of a Counted list reads "3)
    // name". A recordset that is not open yields no rows.
    for (int n = 1; rs.isOpen() && !rs.eof(); rs.moveNext(), ++n) {
        const QString name = rs.text(1).trimmed();
        QString text = name;
        if (label == Label::Counted)
            text = QStringLiteral("%1) %2").arg(n).arg(name);
        else if (label == Label::Numbered)
            text = rs.text(2).trimmed() + QStringLiteral(") ") + name;
        else if (label == Label::WithId)
            text = rs.text(0).trimmed() + QLatin1Char(')') + name;
        // Whatever the label, the id always comes from column 0.
        rows.append({ text, rs.field(0).toLongLong() });
    }
    return rows;
}

template <typename Target> void put(Target* target, const QList<Row>& rows)
{
    // Clearing first makes a refill replace the old rows rather than add to them; an empty row
    // list leaves the target empty.
    target->Clear();
    for (const Row& r : rows)
        target->AddItem(r.text, r.id);
}

QList<Row> boards()
{
    clsGetRec rec;
    db::Recordset rs;
    rec.CC_BOARD(rs, QStringLiteral("DISTINCT BOARDID, BOARDNAME"), QStringLiteral(" "), QStringLiteral(" "),
        QStringLiteral(" "), QString());
    return rowsOf(rs, Label::Plain);
}

class TickDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // The view's selection itself stays as it is; only the drawing changes.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->features |= QStyleOptionViewItem::HasCheckIndicator;
        // The tick follows the selection: a selected row is drawn checked, any other unchecked.
        option->checkState = option->state.testFlag(QStyle::State_Selected) ? Qt::Checked : Qt::Unchecked;
        // Dropping the selected flag after the tick is set keeps the row from being painted in the
        // selection colour.
        option->state &= ~QStyle::State_Selected;
    }
};

} // namespace

void fillBoards(TwoColumnList* list)
{
    put(list, boards());
}

void fillBoards(TwoColumnCombo* combo)
{
    put(combo, boards());
}

void fillClasses(TwoColumnList* list, const QString& boardIds)
{
    clsGetRec rec;
    db::Recordset rs;
    rec.CC_CLASS(rs, QStringLiteral("DISTINCT CLASSID, CLASSNAME"), QStringLiteral(" "), boardIds, QStringLiteral(" "),
        QStringLiteral(" "), QString());
    put(list, rowsOf(rs, Label::Counted));
}

namespace {

QList<Row> subjects(const QString& classIds, Label label)
{
    clsGetRec rec;
    db::Recordset rs;
    rec.CC_SUBJECT(rs, QStringLiteral("DISTINCT SUBJECTID, SUBJECTNAME"), QStringLiteral(" "), classIds,
        QStringLiteral(" "), QStringLiteral(" "), QString());
    return rowsOf(rs, label);
}

} // namespace

void fillSubjects(TwoColumnList* list, const QString& classIds)
{
    put(list, subjects(classIds, Label::Counted));
}

void fillEveryClassWithIds(TwoColumnList* list)
{
    clsGetRec rec;
    db::Recordset rs;
    rec.CC_CLASS(rs, QStringLiteral("DISTINCT CLASSID, CLASSNAME"), QStringLiteral(" "), QStringLiteral(" "),
        QStringLiteral(" "), QStringLiteral(" "), QString());
    put(list, rowsOf(rs, Label::WithId));
}

// The class ids are trimmed before both the check and the query. Text that isIdList refuses gives
// an empty list without any query.
void fillSubjectsWithIds(TwoColumnList* list, const QString& classIds)
{
    // No class chosen is no subject, not every subject.
    put(list,
        core::isIdList(classIds.trimmed(), core::Blanks::Allowed) ? subjects(classIds.trimmed(), Label::WithId)
                                                                  : QList<Row>());
}

void fillChapters(TwoColumnList* list, const QString& subjectIds)
{
    clsGetRec rec;
    db::Recordset rs;
    rec.CC_CHAPTER(rs, QStringLiteral("DISTINCT CCC.CHAPTERID, CHAPTERNAME, CHAPTERNUMBER,SUBJECTID"),
        QStringLiteral(" "), subjectIds, QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" "),
        QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" "),
        QStringLiteral("Subjectid,ChapterNumber"));
    put(list, rowsOf(rs, Label::Numbered));
}

void fillTopics(TwoColumnList* list, const QString& chapterIds)
{
    clsGetRec rec;
    db::Recordset rs;
    // The name stands second so that the row reads like the others.
    rec.CC_TOPICS(rs, QStringLiteral("DISTINCT CCT.TOPICID, TOPICNAME, TOPICNO,TOPICDESCRIPTION,CHAPTERID"),
        QStringLiteral(" "), chapterIds, QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" "),
        QStringLiteral("Chapterid,TopicNo"));
    put(list, rowsOf(rs, Label::Numbered));
}

void showTicks(QAbstractItemView* list)
{
    // The delegate is parented to the view, so it goes when the view goes.
    list->setItemDelegate(new TickDelegate(list));
}

} // namespace courselists
