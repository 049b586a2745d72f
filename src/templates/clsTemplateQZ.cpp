// A stored template applied to the test builder. The builder's controls are set in the order a user
// would set them (board, class, subjects, chapters, topics, type), so that the builder's own change
// handling fills each list before the next one is chosen from it.

#include "templates/clsTemplate.h"

#include "core/IdList.h"
#include "core/TestBuilderState.h"
#include "platform/ComboList.h"
#include "platform/Database.h"
#include "platform/Error.h"
#include "selection/FrmBrowseQueTypeWise.h"
#include "selection/SelectionDialog.h"
#include "testbuilder/TemplateTarget.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSet>

using namespace modMainModule;
using namespace TemplateParameter;
using testbuilder::TemplateTarget;

namespace {

constexpr int kPanelRows = 10;

// Errors that end a load: the store's report names them.
constexpr long kErrNoTemplate = 3021;
constexpr long kErrMissingPiece = 9;
constexpr long kErrNothingLeft = 3075;

[[noreturn]] void fail(long number, const char* text)
{
    throw platform::Error(number, QString::fromLatin1(text));
}

bool isWholeNumber(const QString& text)
{
    return !text.contains(QLatin1Char(',')) && core::isIdList(text, core::Blanks::Allowed);
}

// The entries of a selection string whose fields are all whole numbers, each split into its fields.
// An entry with too few fields means the string was cut.
QList<QStringList> selectionEntries(const QString& selection, int fields)
{
    QList<QStringList> entries;
    for (const QString& entry : selection.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList f = entry.split(QLatin1Char('='));
        if (f.size() < fields)
            fail(kErrMissingPiece, "The template's selection has an entry without all its fields.");
        bool whole = true;
        for (int i = 0; i < fields; ++i)
            whole = whole && isWholeNumber(f.at(i));
        if (whole)
            entries.append(f.mid(0, fields));
    }
    return entries;
}

QString field(const QList<QStringList>& entries, int index)
{
    QStringList values;
    for (const QStringList& e : entries)
        values << e.at(index).trimmed();
    return values.join(QLatin1Char(','));
}

// Makes each entry of the ids current and selected; the list's change handling runs for each.
void tickIds(TwoColumnList* list, const QSet<qint64>& ids)
{
    for (int i = 0; i < list->ListCount(); ++i)
        if (ids.contains(list->ItemData(i))) {
            list->setCurrentRow(i, QItemSelectionModel::NoUpdate);
            list->setSelected(i, true);
        }
}

// The ids of the first column of a query over a whole-number id list (empty list: none), joined by ",".
QString idsFound(db::Connection& connection, const QString& sql, const QString& ids)
{
    QStringList found;
    if (ids.isEmpty())
        return QString();
    db::Recordset rs;
    rs.open(connection, sql.arg(ids));
    for (; !rs.eof(); rs.moveNext())
        found << QString::number(rs.field(0).toLongLong());
    return found.join(QLatin1Char(','));
}

void setTickedWithClick(QCheckBox* box, bool ticked, const std::function<void()>& click)
{
    box->setChecked(ticked);
    click();
}

// The pieces a count, mark or type-wise parameter must hold, the topic piece aside.
int piecesNeeded(Layout layout)
{
    switch (layout) {
    case Layout::Count:
        return 4;
    case Layout::Marks:
        return 3;
    case Layout::TypeWise:
        return 6;
    default:
        return 0;
    }
}

// The type-wise rows as the question-type-wise dialog takes them; a row without its count to solve
// is solved whole.
FrmBrowseQueTypeWise::Preset typeWisePreset(const Choices& choices, const QString& levelIds)
{
    FrmBrowseQueTypeWise::Preset preset;
    for (int k = 0; k < choices.typeRows.size(); ++k) {
        const TypeRow& row = choices.typeRows.at(k);
        if (!isWholeNumber(row.typeId))
            continue;
        FrmBrowseQueTypeWise::PresetRow p;
        p.typeId = row.typeId.toLongLong();
        p.mark = row.mark.trimmed().toDouble();
        p.count = row.count.trimmed().toInt();
        const QString solve = choices.solve.value(k).trimmed();
        p.solve = solve.isEmpty() ? p.count : solve.toInt();
        p.comment = choices.comments.value(k);
        preset.rows << p;
    }
    preset.levelIds << core::parseIdsLenient(levelIds);
    preset.commentFont = choices.commentFont;
    return preset;
}

} // namespace

void clsTemplate::RegisterBuilderLoader()
{
    testbuilder::setTemplateApplier([](TemplateTarget& builder) {
        clsTemplate store;
        return store.CreateTemplateQZ(builder);
    });
}

bool clsTemplate::CreateTemplateQZ(TemplateTarget& b)
{
    try {
        b.txtDuration(0)->clear();
        b.txtDuration(1)->clear();

        db::Recordset rs;
        rs.open(connection(),
            QStringLiteral("SELECT Parameter, testtypeId, Duration, BoardId, ClassId, SubjectId FROM T_Template "
                           "WHERE TemplateID = ?"),
            { b.chosenTemplateId() });
        if (rs.eof())
            fail(kErrNoTemplate, "The template is no longer stored.");
        const QString parameter = rs.text(0);
        const int type = rs.field(1).toInt();
        const int duration = rs.field(2).toInt();
        tickIds(b.lstBoard(), { rs.field(3).toLongLong() });
        tickIds(b.lstClass(), { rs.field(4).toLongLong() });

        const Layout layout = layoutOf(type);
        if (layout == Layout::Unknown)
            fail(kErrMissingPiece, "The template's test type cannot be applied here.");
        if (layout != Layout::Selection) {
            const QStringList pieces = parameter.split(QLatin1Char(';'));
            const bool topicPiece = pieces.value(0).split(QLatin1Char('=')).value(0) != QLatin1String("chId");
            if (pieces.size() < piecesNeeded(layout) + (topicPiece ? 1 : 0))
                fail(kErrMissingPiece, "The template's parameter lacks a piece its test type needs.");
        }
        const Choices choices = TemplateParameter::read(type, parameter);
        QString chapterIds = core::joinIds(core::parseIdsLenient(choices.chapterIds));
        QString topicIds = core::joinIds(core::parseIdsLenient(choices.topicIds));
        const QString levelIds = core::joinIds(core::parseIdsLenient(choices.levelIds));
        const bool hasTopics = !choices.topicIds.isEmpty() || type == kTopicWise;
        const DurationBoxes boxes = splitDuration(duration);
        // The hours box shows a number, 0 included, as the builder's own face always does.
        const QString hoursShown = boxes.hours.isEmpty() ? QStringLiteral("0") : boxes.hours;
        auto writeDuration = [&](QLineEdit* hours, QLineEdit* minutes) {
            hours->setText(hoursShown);
            minutes->setText(boxes.minutes);
        };
        auto dialogDuration = [&](SelectionKind kind) {
            SelectionDialog* dialog = SelectionDialog::load(kind);
            writeDuration(dialog->txtDuration(0), dialog->txtDuration(1));
        };

        // The subjects of the chapters that still exist; the ids found are the later steps' subjects.
        QString subjectIds;
        auto subjectsOf = [&](const QString& chapters) {
            subjectIds = idsFound(connection(),
                QStringLiteral("SELECT DISTINCT SubjectID FROM CC_Chapter WHERE ChapterID IN (%1)"), chapters);
            tickIds(b.lstSubject(), core::parseIdSetLenient(subjectIds));
        };
        auto totals = [&](bool marksFirst) {
            const bool byMarks = choices.totalMarks.trimmed().toDouble() != 0;
            if (!marksFirst && choices.questionCount != 0) {
                b.optQMD_Click(1);
                b.txtTotalQuestions()->setText(QString::number(choices.questionCount));
            }
            if (byMarks) {
                b.optQMD_Click(0);
                b.txtTotalMarks()->setText(choices.totalMarks.trimmed());
            } else if (marksFirst) {
                b.optQMD_Click(1);
                b.txtTotalQuestions()->setText(QString::number(choices.questionCount));
            }
        };
        auto showTopic
            = [&](bool ticked) { setTickedWithClick(b.chkShowTopic(), ticked, [&] { b.chkShowTopic_Click(); }); };
        // The dialog-made types keep their rows for the dialog, one list per field of an entry.
        auto takeEntries = [&](std::initializer_list<QString*> lists) {
            const QList<QStringList> entries = selectionEntries(choices.selection, int(lists.size()));
            int i = 0;
            for (QString* list : lists)
                *list = field(entries, i++);
        };
        auto bothDurations = [&](SelectionKind kind) {
            writeDuration(b.txtDuration(0), b.txtDuration(1));
            dialogDuration(kind);
        };

        switch (type) {
        case kUnitTest:
        case kObjectiveTest:
            totals(false);
            if (!choices.topicIds.isEmpty())
                showTopic(true);
            subjectsOf(chapterIds);
            writeDuration(b.txtDuration(0), b.txtDuration(1));
            b.CboTestType()->setListIndex(type == kUnitTest ? 0 : 2);
            break;
        case kFinalTest:
            totals(false);
            if (!choices.topicIds.isEmpty())
                showTopic(true);
            subjectsOf(chapterIds);
            totals(true);
            writeDuration(b.txtDuration(0), b.txtDuration(1));
            for (QWidget* w : { static_cast<QWidget*>(b.lblDuration()), static_cast<QWidget*>(b.txtDuration(0)),
                     static_cast<QWidget*>(b.txtDuration(1)), static_cast<QWidget*>(b.lblHr()),
                     static_cast<QWidget*>(b.lblMin()) })
                w->show();
            setTickedWithClick(b.chkSelectAllChapters(), true, [&] { b.chkSelectAllChapters_Click(); });
            b.CboTestType()->setListIndex(1);
            break;
        case kTypeWise: {
            subjectsOf(chapterIds);
            writeDuration(b.txtDuration(0), b.txtDuration(1));
            FrmBrowseQueTypeWise* dialog = FrmBrowseQueTypeWise::load();
            writeDuration(dialog->txtDuration(0), dialog->txtDuration(1));
            break;
        }
        case kMarkWise:
            if (!choices.topicIds.isEmpty())
                showTopic(true);
            subjectsOf(chapterIds);
            writeDuration(b.txtDuration(0), b.txtDuration(1));
            break;
        case kChapterWise:
            takeEntries(
                { &TemplateChapterIDList, &TemplateQuestionTypeIDs, &TemplateQuestionCounts, &TemplateSectionNos });
            chapterIds = TemplateChapterIDList;
            subjectsOf(chapterIds);
            bothDurations(SelectionKind::ChapterWise);
            showTopic(false);
            break;
        case kTopicWise: {
            takeEntries(
                { &TemplateChapterIDList, &TemplateTopicIDList, &TemplateQuestionTypeIDs, &TemplateQuestionCounts });
            topicIds = TemplateTopicIDList;
            subjectsOf(TemplateChapterIDList);
            // The chapters are those of the topics that still exist.
            chapterIds = idsFound(connection(),
                QStringLiteral("SELECT DISTINCT ChapterID FROM CC_Topic WHERE TopicID IN (%1)"), topicIds);
            tickIds(b.lstChapters(), core::parseIdSetLenient(chapterIds));
            bothDurations(SelectionKind::TopicWise);
            showTopic(true);
            break;
        }
        case kSubjectWise: {
            takeEntries({ &TemplateSubjectIDList, &TemplateQuestionTypeIDs, &TemplateQuestionCounts });
            for (TwoColumnList* list : { b.lstChapters(), b.lstSubject() })
                for (int i = 0; i < list->ListCount(); ++i)
                    list->setSelected(i, false);
            // Only subjects with chapters count.
            subjectIds = idsFound(connection(),
                QStringLiteral("SELECT DISTINCT CC_Subject.SubjectID FROM CC_Subject INNER JOIN CC_Chapter ON "
                               "CC_Subject.SubjectID = CC_Chapter.SubjectID WHERE CC_Subject.SubjectID IN (%1)"),
                TemplateSubjectIDList);
            tickIds(b.lstSubject(), core::parseIdSetLenient(subjectIds));
            dialogDuration(SelectionKind::SubjectWise);
            writeDuration(b.txtDuration(0), b.txtDuration(1));
            if (subjectIds.isEmpty())
                fail(kErrNothingLeft, "None of the template's subjects has chapters.");
            break;
        }
        default:
            break;
        }

        // Levels: exactly the template's, of those that still exist.
        if ((type == kUnitTest || type == kObjectiveTest || type == kTypeWise || type == kMarkWise)
            && !levelIds.isEmpty()) {
            const QSet<qint64> levels = core::parseIdSetLenient(idsFound(connection(),
                QStringLiteral("SELECT QuestionLevelID FROM CC_QuestionLevel WHERE QuestionLevelID IN (%1)"),
                levelIds));
            if (!levels.isEmpty()) {
                for (int i = 0; i < 3; ++i) {
                    const bool blocked = b.chkDifficulty(i)->blockSignals(true);
                    b.chkDifficulty(i)->setChecked(levels.contains(i + 1));
                    b.chkDifficulty(i)->blockSignals(blocked);
                }
                b.chkDifficulty_Click(0);
            }
        }

        // Chapters and topics, matched by id: a chapter of another subject with the same name is not
        // the template's.
        if (type != kSubjectWise) {
            if (subjectIds.isEmpty() || chapterIds.isEmpty())
                fail(kErrNothingLeft, "None of the template's chapters exists any more.");
            const QSet<qint64> chapters = core::parseIdSetLenient(chapterIds);
            TwoColumnList* list = b.lstChapters();
            for (int i = 0; i < list->ListCount(); ++i)
                if (chapters.contains(list->ItemData(i))) {
                    TemplateHasTopics = hasTopics;
                    list->setCurrentRow(i, QItemSelectionModel::NoUpdate);
                    list->setSelected(i, true);
                }
            if (hasTopics)
                tickIds(b.lstTopic(), core::parseIdSetLenient(topicIds));
        }

        if (type == kMarkWise)
            b.CboTestType()->setListIndex(4);

        const QString font = type == kTypeWise ? choices.commentFont : QString();
        b.txtCommentFont()->setText(font);
        b.SetFont(font);

        // The panel rows; the entries past the tenth do not fit.
        int entries = 0;
        if (type == kMarkWise) {
            entries = int(choices.marks.size());
            for (int k = 0; k < qMin(entries, kPanelRows); ++k) {
                SelectItemData_Marks(b.cboRange(k), choices.marks.at(k).mark.toDouble());
                b.txtSelected(k)->setText(choices.marks.at(k).count);
            }
        }
        if (entries > kPanelRows)
            fail(kErrMissingPiece, "The template has more rows than the panel's ten.");

        // Last, so that the selection dialog opens with the template's entries in its grid. The
        // question-type-wise test is laid out in its own dialog, not in the panel: the template's rows
        // go to that dialog.
        if (type == kTypeWise) {
            FrmBrowseQueTypeWise::load()->setPreset(typeWisePreset(choices, levelIds));
            b.CboTestType()->setListIndex(3);
            // A dialog that did not open (a check of the entry face refused) must not keep the rows.
            if (FrmBrowseQueTypeWise* dialog = FrmBrowseQueTypeWise::loaded())
                dialog->setPreset({});
        } else if (type == kChapterWise)
            b.CboTestType()->setListIndex(6);
        else if (type == kTopicWise)
            b.CboTestType()->setListIndex(7);
        else if (type == kSubjectWise)
            b.CboTestType()->setListIndex(8);

        TemplateHasTopics = false;
        return true;
    } catch (const std::exception& e) {
        // What was set stays: the user can go on from there or choose again.
        TemplateHasTopics = false;
        report(QStringLiteral("CreateTemplateQZ"), e);
        return false;
    }
}
