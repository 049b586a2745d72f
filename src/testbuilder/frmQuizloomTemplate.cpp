// A stored template applied to the builder's controls, in the order a user would set them (board,
// class, subjects, chapters, topics, type), so that the builder's own change handling fills each list
// before the next one is chosen from it. Setting a list's selection or the test-type list's position
// runs that handling; boxes and options set here run their click handlers as a user's click would.

#include "testbuilder/frmQuizloom.h"

#include "platform/ComboList.h"
#include "platform/Error.h"
#include "selection/FrmBrowseQueTypeWise.h"
#include "selection/SelectionDialog.h"
#include "selection/SelectionStrings.h"
#include "selection/TestBuilderState.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

using namespace modMainModule;
using testbuilder::BuilderTemplate;

namespace {

constexpr int kPanelRows = 10;

// Makes each entry of the ids current and selected; the list's change handling runs for each.
void tickIds(TwoColumnList* list, const QList<qint64>& ids)
{
    for (int i = 0; i < list->ListCount(); ++i)
        if (ids.contains(list->ItemData(i))) {
            list->setCurrentRow(i, QItemSelectionModel::NoUpdate);
            list->setSelected(i, true);
        }
}

// The first entry whose text reads as the mark; none leaves the list as it was.
void chooseMark(TwoColumnCombo* range, double mark)
{
    for (int i = 0; i < range->ListCount(); ++i)
        if (selection::leadingNumber(range->List(i, 0)) == mark) {
            range->setListIndex(i);
            return;
        }
}

FrmBrowseQueTypeWise::Preset typeWisePreset(const BuilderTemplate& t)
{
    FrmBrowseQueTypeWise::Preset preset;
    for (const BuilderTemplate::TypeWiseRow& row : t.typeWiseRows)
        preset.rows << FrmBrowseQueTypeWise::PresetRow { row.typeId, row.mark, row.count, row.solve, row.comment };
    preset.levelIds = t.typeWiseLevelIds;
    preset.commentFont = t.commentFont;
    return preset;
}

} // namespace

void frmQuizloom::applyTemplate(const BuilderTemplate& t)
{
    using Kind = BuilderTemplate::Kind;
    using Stop = BuilderTemplate::Stop;
    const auto stopAt = [&t](Stop here) {
        if (t.stop == here)
            throw platform::Error(t.errorNumber, t.errorText);
    };
    const auto writeDuration = [&t](QLineEdit* hours, QLineEdit* minutes) {
        hours->setText(t.hours);
        minutes->setText(t.minutes);
    };
    const auto dialogDuration = [&](SelectionKind kind) {
        SelectionDialog* dialog = SelectionDialog::load(kind);
        writeDuration(dialog->txtDuration(0), dialog->txtDuration(1));
    };
    const auto builderDuration = [&] { writeDuration(m_txtDuration[0], m_txtDuration[1]); };
    const auto totals = [&](bool marksFirst) {
        const bool byMarks = t.totalMarks.toDouble() != 0;
        if (!marksFirst && t.questionCount != 0) {
            optQMD_Click(1);
            m_txtTotalQuestions->setText(QString::number(t.questionCount));
        }
        if (byMarks) {
            optQMD_Click(0);
            m_txtTotalMarks->setText(t.totalMarks);
        } else if (marksFirst) {
            optQMD_Click(1);
            m_txtTotalQuestions->setText(QString::number(t.questionCount));
        }
    };
    const auto showTopic = [&](bool ticked) {
        m_chkShowTopic->setChecked(ticked);
        chkShowTopic_Click();
    };
    const auto keptTopics = [&] {
        if (t.keepsTopics)
            showTopic(true);
    };

    m_txtDuration[0]->clear();
    m_txtDuration[1]->clear();
    stopAt(Stop::Start);
    tickIds(m_lstBoard, { t.boardId });
    tickIds(m_lstClass, { t.classId });
    stopAt(Stop::Course);

    switch (t.kind) {
    case Kind::Unit:
    case Kind::Objective:
        totals(false);
        keptTopics();
        tickIds(m_lstSubject, t.subjectIds);
        builderDuration();
        m_cboTestType->setListIndex(t.kind == Kind::Unit ? 0 : 2);
        break;
    case Kind::Final:
        totals(false);
        keptTopics();
        tickIds(m_lstSubject, t.subjectIds);
        totals(true);
        builderDuration();
        for (QWidget* w : { static_cast<QWidget*>(m_lblDuration), static_cast<QWidget*>(m_txtDuration[0]),
                 static_cast<QWidget*>(m_txtDuration[1]), static_cast<QWidget*>(m_lblDurationUnit[0]),
                 static_cast<QWidget*>(m_lblDurationUnit[1]) })
            w->show();
        m_chkSelectAllChapters->setChecked(true);
        chkSelectAllChapters_Click();
        m_cboTestType->setListIndex(1);
        break;
    case Kind::TypeWise: {
        tickIds(m_lstSubject, t.subjectIds);
        builderDuration();
        FrmBrowseQueTypeWise* dialog = FrmBrowseQueTypeWise::load();
        writeDuration(dialog->txtDuration(0), dialog->txtDuration(1));
        break;
    }
    case Kind::MarkWise:
        keptTopics();
        tickIds(m_lstSubject, t.subjectIds);
        builderDuration();
        break;
    case Kind::ChapterWise:
        TemplateChapterIDList = t.presets.chapterIds;
        TemplateQuestionTypeIDs = t.presets.typeIds;
        TemplateQuestionCounts = t.presets.counts;
        TemplateSectionNos = t.presets.sectionNos;
        tickIds(m_lstSubject, t.subjectIds);
        builderDuration();
        dialogDuration(SelectionKind::ChapterWise);
        showTopic(false);
        break;
    case Kind::TopicWise:
        TemplateChapterIDList = t.presets.chapterIds;
        TemplateTopicIDList = t.presets.topicIds;
        TemplateQuestionTypeIDs = t.presets.typeIds;
        TemplateQuestionCounts = t.presets.counts;
        tickIds(m_lstSubject, t.subjectIds);
        tickIds(m_lstChapters, t.chapterIds);
        builderDuration();
        dialogDuration(SelectionKind::TopicWise);
        showTopic(true);
        break;
    case Kind::SubjectWise:
        TemplateSubjectIDList = t.presets.subjectIds;
        TemplateQuestionTypeIDs = t.presets.typeIds;
        TemplateQuestionCounts = t.presets.counts;
        for (TwoColumnList* list : { m_lstChapters, m_lstSubject })
            for (int i = 0; i < list->ListCount(); ++i)
                list->setSelected(i, false);
        tickIds(m_lstSubject, t.subjectIds);
        dialogDuration(SelectionKind::SubjectWise);
        builderDuration();
        stopAt(Stop::Subjects);
        break;
    }

    // Levels: exactly the template's that are still stored.
    if (!t.levelIds.isEmpty()) {
        for (int i = 0; i < 3; ++i) {
            const bool blocked = m_chkDifficulty[i]->blockSignals(true);
            m_chkDifficulty[i]->setChecked(t.levelIds.contains(i + 1));
            m_chkDifficulty[i]->blockSignals(blocked);
        }
        chkDifficulty_Click(0);
    }
    stopAt(Stop::Levels);

    // Chapters and topics, matched by id: a chapter of another subject with the same name is not the
    // template's.
    if (t.kind != Kind::SubjectWise) {
        for (int i = 0; i < m_lstChapters->ListCount(); ++i)
            if (t.chapterIds.contains(m_lstChapters->ItemData(i))) {
                TemplateHasTopics = t.hasTopics;
                m_lstChapters->setCurrentRow(i, QItemSelectionModel::NoUpdate);
                m_lstChapters->setSelected(i, true);
            }
        if (t.hasTopics)
            tickIds(m_lstTopic, t.topicIds);
    }

    if (t.kind == Kind::MarkWise)
        m_cboTestType->setListIndex(4);

    m_txtCommentFont->setText(t.commentFont);
    SetFont(t.commentFont);

    // The panel rows that fit.
    for (int k = 0; k < qMin(int(t.marks.size()), kPanelRows); ++k) {
        chooseMark(m_rows[k].range, t.marks.at(k).mark);
        m_rows[k].selected->setText(t.marks.at(k).count);
    }
    stopAt(Stop::Panel);

    // Last, so that the selection dialog opens with the template's entries in its grid. The
    // question-type-wise test is laid out in its own dialog, not in the panel: the template's rows go
    // to that dialog.
    if (t.kind == Kind::TypeWise) {
        FrmBrowseQueTypeWise::load()->setPreset(typeWisePreset(t));
        m_cboTestType->setListIndex(3);
        // A dialog that did not open (a check of the entry face refused) must not keep the rows.
        if (FrmBrowseQueTypeWise* dialog = FrmBrowseQueTypeWise::loaded())
            dialog->setPreset({});
    } else if (t.kind == Kind::ChapterWise)
        m_cboTestType->setListIndex(6);
    else if (t.kind == Kind::TopicWise)
        m_cboTestType->setListIndex(7);
    else if (t.kind == Kind::SubjectWise)
        m_cboTestType->setListIndex(8);
}
