// A stored template opened again in the template window: every value is set on the window's own
// controls as the user would set it, so that the window's reactions refill its lists, rearrange its
// face and open its selection dialogs exactly as they do for the user.

#include "templates/clsTemplate.h"

#include "core/Alert.h"
#include "core/Connections.h"
#include "core/FormHelpers.h"
#include "core/Globals.h"
#include "core/IdList.h"
#include "core/TestBuilderState.h"
#include "platform/ComboList.h"
#include "platform/Database.h"
#include "platform/Error.h"
#include "selection/SelectionStrings.h"
#include "templates/frmTemplate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSet>
#include <QSignalBlocker>

using namespace modMainModule;
using namespace TemplateParameter;
using modUtility::GetSelectedListIDs;

namespace {

constexpr long kErrMissingPiece = 9; // a piece or field the layout needs is not there
constexpr long kErrTypeMismatch = 13;
constexpr long kErrNoRecord = 3021;

[[noreturn]] void fail(long number, const QString& what)
{
    throw platform::Error(number, what);
}

QList<qint64> column(const QString& sql, const QVariantList& params = {})
{
    QList<qint64> values;
    db::Statement st(*DBConnection, sql);
    st.bindAll(params);
    while (st.step())
        values << st.value(0).toLongLong();
    return values;
}

QString joined(const QList<qint64>& ids)
{
    QStringList parts;
    for (qint64 id : ids)
        parts << QString::number(id);
    return parts.join(QLatin1Char(','));
}

struct StoredRow
{
    int storedType = 0;
    QString parameter;
    QVariant duration;
    qint64 boardId = 0;
    qint64 classId = 0;
};

// The template by its id; its subject rows are joined on the same id, and a template that has none
// still loads (its subjects come back from its chapters).
StoredRow readRow(qint64 templateId)
{
    db::Statement st(*DBConnection,
        QStringLiteral("SELECT t.Parameter, t.testtypeId, t.Duration, t.BoardId, t.ClassId, ts.SubjectID "
                       "FROM T_Template t LEFT JOIN T_TemplateSubject ts ON ts.TemplateID = t.TemplateID "
                       "WHERE t.TemplateID = ?"));
    st.bindAll({ templateId });
    if (!st.step())
        fail(kErrNoRecord, QStringLiteral("The template no longer exists."));
    StoredRow row;
    row.parameter = st.value(0).toString();
    row.storedType = int(selection::leadingNumber(st.value(1).toString()));
    row.duration = st.value(2);
    row.boardId = st.value(3).toLongLong();
    row.classId = st.value(4).toLongLong();
    return row;
}

// The keyed pieces the layout reads must all be there; the reader itself tolerates their absence.
void checkPieces(int storedType, const QString& parameter)
{
    const QStringList pieces = parameter.split(QLatin1Char(';'));
    const int at = pieces.value(0).split(QLatin1Char('=')).value(0) == QLatin1String("chId") ? 0 : 1;
    const auto keyed = [&](int index, const char* what) {
        if (index >= pieces.size() || !pieces.at(index).contains(QLatin1Char('=')))
            fail(kErrMissingPiece, QStringLiteral("The template has no %1.").arg(QLatin1String(what)));
    };
    if (at == 1)
        keyed(0, "topic list");
    keyed(at, "chapter list");
    keyed(at + 1, "level list");
    if (layoutOf(storedType) == Layout::Count) {
        keyed(at + 2, "question count");
        bool number = false;
        pieces.at(at + 2).split(QLatin1Char('=')).value(1).trimmed().toDouble(&number);
        if (!number)
            fail(kErrTypeMismatch, QStringLiteral("The template's question count is not a number."));
        if (at + 3 >= pieces.size())
            fail(kErrMissingPiece, QStringLiteral("The template has no total marks."));
    } else if (layoutOf(storedType) == Layout::Marks) {
        keyed(at + 2, "mark list");
        const QStringList entries = pieces.at(at + 2).split(QLatin1Char('=')).value(1).split(QLatin1Char(','));
        for (int i = 0; i + 1 < entries.size(); ++i)
            if (!entries.at(i).contains(QLatin1Char('-')))
                fail(kErrMissingPiece, QStringLiteral("A mark row of the template has no count."));
    }
}

// The fields of a selection string, one list per field, of the entries whose ids are whole numbers.
struct SelectionFields
{
    QStringList field[4];
};

SelectionFields readSelection(int storedType, const QString& selection)
{
    const int fields = storedType == kSubjectWise ? 3 : 4;
    // The id fields of each type: the rest are counts and section numbers.
    const int idFields = storedType == kTopicWise ? 3 : 2;
    SelectionFields out;
    for (const QString& entry : selection.split(QLatin1Char(','))) {
        const QStringList f = entry.split(QLatin1Char('='));
        if (entry.isEmpty() || f.size() < fields)
            fail(kErrMissingPiece, QStringLiteral("An entry of the template's selection is incomplete."));
        bool ids = true;
        for (int i = 0; i < idFields; ++i)
            ids = ids && core::isIdList(f.at(i), core::Blanks::Allowed);
        if (!ids)
            continue;
        for (int i = 0; i < fields; ++i)
            out.field[i] << f.at(i).trimmed();
    }
    return out;
}

void setTicked(QCheckBox* box, bool ticked)
{
    // A tick set by code runs the box's reaction as a click would, also on a box that is ticked
    // already (its list may have been refilled since) or locked by the test type.
    box->setChecked(ticked);
    Q_EMIT box->clicked(ticked);
}

void chooseOption(frmTemplate& form, int index)
{
    form.optQMD(index)->setChecked(true);
    form.optQMD_Click(index);
}

// A choice the window reacts to even when the combo stands on it already.
void choosePosition(frmTemplate& form, int position)
{
    if (form.CboTesttypes()->ListIndex() == position)
        form.CboTesttypes_Click();
    else
        form.CboTesttypes()->setListIndex(position);
}

// Every row of the list whose id is in the set becomes the current row and is selected; each
// selection runs the list's reaction.
void selectRows(TwoColumnList* list, const QSet<qint64>& ids)
{
    for (int i = 0; i < list->ListCount(); ++i) {
        if (!ids.contains(list->ItemData(i)))
            continue;
        list->setListIndex(i);
        list->setSelected(i, true);
    }
}

} // namespace

bool clsTemplate::CreateTemplate(frmTemplate& form, qint64 templateId)
{
    m_refusedEdit = false;
    try {
        CheckNetworkConnection();
        form.clearLoadedDuration();
        const StoredRow row = readRow(templateId);
        const int type = row.storedType;
        if (type == kTypeWise) {
            // The editor cannot write this layout back: saving from the mark-wise face would turn it
            // into another type and lose its question types, counts to solve and comments.
            m_refusedEdit = true;
            ShowAlert(QString(), -1,
                QStringLiteral("A question-type-wise template cannot be changed here. Apply it in the test builder "
                               "instead."),
                64, ActiveFormTitle);
            return false;
        }
        form.txtDuration(0)->clear();
        form.txtDuration(1)->clear();

        // The board always reacts, so the class and subject lists are those of the template.
        {
            const QSignalBlocker block(form.CboBoard());
            form.CboBoard()->setCurrentIndex(-1);
        }
        SetCombo_ItemData(form.CboBoard(), row.boardId);
        SetCombo_ItemData(form.CboClass(), row.classId);

        const Layout layout = layoutOf(type);
        Choices c;
        SelectionFields sel;
        if (layout == Layout::Count || layout == Layout::Marks) {
            checkPieces(type, row.parameter);
            c = read(type, row.parameter);
            c.topicIds = core::joinIds(core::parseIdsLenient(c.topicIds));
            c.chapterIds = core::joinIds(core::parseIdsLenient(c.chapterIds));
            c.levelIds = core::joinIds(core::parseIdsLenient(c.levelIds));
        } else if (layout == Layout::Selection) {
            sel = readSelection(type, row.parameter);
        }

        QString chapterIds = c.chapterIds;
        QString topicIds = c.topicIds;
        QString subjectSource; // the ids the subjects are found from: chapters, or the template's subjects
        QString subjectSql = QStringLiteral("SELECT DISTINCT SubjectID FROM CC_Chapter WHERE ChapterID IN (%1) "
                                            "ORDER BY SubjectID");
        if (layout == Layout::Selection) {
            // Each field of the entries becomes one preset, which the dialog reads when it fills.
            QString* const chapterWise[]
                = { &TemplateChapterIDList, &TemplateQuestionTypeIDs, &TemplateQuestionCounts, &TemplateSectionNos };
            QString* const topicWise[]
                = { &TemplateChapterIDList, &TemplateTopicIDList, &TemplateQuestionTypeIDs, &TemplateQuestionCounts };
            QString* const subjectWise[]
                = { &TemplateSubjectIDList, &TemplateQuestionTypeIDs, &TemplateQuestionCounts, nullptr };
            QString* const* presets = type == kChapterWise ? chapterWise : type == kTopicWise ? topicWise : subjectWise;
            for (int f = 0; f < 4; ++f)
                if (presets[f])
                    *presets[f] = sel.field[f].join(QLatin1Char(','));
        }
        if (type == kChapterWise || type == kTopicWise)
            chapterIds = core::joinIds(core::parseIdsLenient(TemplateChapterIDList));
        if (type == kTopicWise)
            topicIds = core::joinIds(core::parseIdsLenient(TemplateTopicIDList));
        if (type == kSubjectWise) {
            // Only a subject with chapters can give the dialog questions.
            subjectSql = QStringLiteral("SELECT DISTINCT CC_Subject.SubjectID FROM CC_Subject INNER JOIN CC_Chapter "
                                        "ON CC_Chapter.SubjectID = CC_Subject.SubjectID WHERE CC_Subject.SubjectID "
                                        "IN (%1) ORDER BY CC_Subject.SubjectID");
            subjectSource = core::joinIds(core::parseIdsLenient(TemplateSubjectIDList));
        }
        if (type != kSubjectWise)
            subjectSource = chapterIds;

        // The totals of the count types, before the subjects as the user would choose them.
        if (layout == Layout::Count) {
            const QString count = QString::number(c.questionCount);
            const bool byMarks = selection::leadingNumber(c.totalMarks) != 0;
            if (type == kFinalTest) {
                // A final test always ends with one option chosen.
                chooseOption(form, byMarks ? 0 : 1);
                if (byMarks)
                    form.txtTotalMarks()->setText(c.totalMarks);
                if (!byMarks || c.questionCount != 0)
                    form.txtTotalQuestions()->setText(count);
            } else {
                if (c.questionCount != 0) {
                    chooseOption(form, 1);
                    form.txtTotalQuestions()->setText(count);
                }
                if (byMarks) {
                    chooseOption(form, 0);
                    form.txtTotalMarks()->setText(c.totalMarks);
                }
            }
        }
        if (layout != Layout::Selection && !topicIds.isEmpty())
            setTicked(form.ChkShowTopic(), true);

        // The subjects: those of the template's chapters (or its own, subject-wise) that still exist.
        QList<qint64> subjects;
        if (!subjectSource.isEmpty())
            subjects = column(subjectSql.arg(subjectSource));
        selectRows(form.lstSubject(), QSet<qint64>(subjects.begin(), subjects.end()));

        if (row.duration.isNull())
            fail(kErrTypeMismatch, QStringLiteral("The template has no duration."));
        const DurationBoxes duration = splitDuration(int(row.duration.toLongLong()));
        if (layout == Layout::Selection) {
            form.presetLoadedDuration(duration);
        } else {
            form.txtDuration(0)->setText(duration.hours);
            form.txtDuration(1)->setText(duration.minutes);
        }

        if (type == kUnitTest || type == kObjectiveTest)
            choosePosition(form, positionOfStoredType(type));
        else if (type == kFinalTest) {
            setTicked(form.chkSelectAllChapters(), true);
            choosePosition(form, 1);
        } else if (type == kMarkWise)
            choosePosition(form, 3);
        else if (type == kChapterWise)
            setTicked(form.ChkShowTopic(), false);

        // The levels the template keeps, and only those.
        if (layout != Layout::Selection && !c.levelIds.isEmpty()) {
            const QSet<qint64> levels = core::parseIdSetLenient(c.levelIds);
            for (int i = 0; i < 3; ++i) {
                const QSignalBlocker block(form.chkDifficulty(i));
                form.chkDifficulty(i)->setChecked(levels.contains(i + 1));
            }
            form.chkDifficulty_Click();
        }

        const QString selectedSubjects = GetSelectedListIDs(form.lstSubject(), false);
        if (selectedSubjects.isEmpty())
            fail(kErrMissingPiece,
                type == kSubjectWise ? QStringLiteral("None of the template's subjects exists any more.")
                                     : QStringLiteral("None of the template's chapters exists any more."));

        if (type != kSubjectWise) {
            // The chapters by id: of a topic-wise template those of its topics.
            QList<qint64> chapters;
            if (type == kTopicWise && !topicIds.isEmpty())
                chapters = column(
                    QStringLiteral("SELECT DISTINCT ChapterID FROM CC_Topic WHERE TopicID IN (%1)").arg(topicIds));
            else if (!chapterIds.isEmpty())
                chapters = column(QStringLiteral("SELECT DISTINCT CC_Chapter.ChapterID FROM CC_Chapter LEFT JOIN "
                                                 "CC_Topic ON CC_Topic.ChapterID = CC_Chapter.ChapterID WHERE "
                                                 "CC_Chapter.ChapterID IN (%1)")
                                      .arg(chapterIds));
            TemplateHasTopics = !topicIds.isEmpty();
            selectRows(form.lstChapters(), QSet<qint64>(chapters.begin(), chapters.end()));
            if (type == kTopicWise)
                setTicked(form.ChkShowTopic(), true);

            if (!topicIds.isEmpty() && !chapterIds.isEmpty()) {
                const QList<qint64> topics = column(QStringLiteral("SELECT CC_Topic.TopicID FROM CC_Chapter LEFT JOIN "
                                                                   "CC_Topic ON CC_Topic.ChapterID = "
                                                                   "CC_Chapter.ChapterID WHERE CC_Chapter.ChapterID "
                                                                   "IN (%1) AND CC_Topic.TopicID IN (%2)")
                                                        .arg(chapterIds, topicIds));
                selectRows(form.LstTopics(), QSet<qint64>(topics.begin(), topics.end()));
            }
        }

        form.txtcommentfont()->clear();
        form.SetFont(QString());
        if (type == kSubjectWise)
            choosePosition(form, 6);

        if (type == kMarkWise) {
            for (int i = 0; i < c.marks.size(); ++i) {
                if (i >= frmTemplate::kRows)
                    fail(kErrMissingPiece, QStringLiteral("The template has more mark rows than the panel."));
                clsTemplate::SelectItemData_Marks(form.cboRange(i), selection::leadingNumber(c.marks.at(i).mark));
                form.cboRange_Click(i);
                form.txtSelected(i)->setText(c.marks.at(i).count);
            }
        }

        if (type == kChapterWise)
            choosePosition(form, 4);
        else if (type == kTopicWise)
            choosePosition(form, 5);

        form.clearLoadedDuration();
        LoadedTemplateTypeID = type;
        TemplateHasTopics = false;
        return true;
    } catch (const std::exception& e) {
        // What was set stays; the topic flag must not outlive the load.
        TemplateHasTopics = false;
        form.clearLoadedDuration();
        report(QStringLiteral("CreateTemplate"), e);
        return false;
    }
}
