// A stored template opened again in the template window: every value is set on the window's own
// controls as the user would set it, so that the window's reactions refill its lists, rearrange its
// face and open its selection dialogs exactly as they do for the user.

#include "templates/frmTemplate.h"

#include "core/FormHelpers.h"
#include "platform/ComboList.h"
#include "platform/Error.h"
#include "selection/SelectionStrings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>

using namespace modMainModule;
using namespace TemplateParameter;
using modUtility::GetSelectedListIDs;

namespace {

constexpr long kErrMissingPiece = 9;

void setTicked(QCheckBox* box, bool ticked)
{
    // A tick set by code runs the box's reaction as a click would, also on a box that is ticked
    // already (its list may have been refilled since) or locked by the test type.
    box->setChecked(ticked);
    Q_EMIT box->clicked(ticked);
}

// Every row of the list whose id is given becomes the current row and is selected; each selection
// runs the list's reaction.
void selectRows(TwoColumnList* list, const QList<qint64>& ids)
{
    for (int i = 0; i < list->ListCount(); ++i) {
        if (!ids.contains(list->ItemData(i)))
            continue;
        list->setListIndex(i);
        list->setSelected(i, true);
    }
}

} // namespace

void frmTemplate::applyStoredTemplate(const StoredTemplate& t)
{
    using Stop = StoredTemplate::Stop;
    const auto stopAt = [&t](Stop here) {
        if (t.stop == here)
            throw platform::Error(t.errorNumber, t.errorText);
    };
    const auto chooseOption = [this](int index) {
        m_optQMD[index]->setChecked(true);
        optQMD_Click(index);
    };
    // A choice the window reacts to even when the combo stands on it already.
    const auto choosePosition = [this](int position) {
        if (m_cboTesttypes->ListIndex() == position)
            CboTesttypes_Click();
        else
            m_cboTesttypes->setListIndex(position);
    };
    const int type = t.storedType;
    const Layout layout = layoutOf(type);
    const Choices& c = t.choices;

    m_txtDuration[0]->clear();
    m_txtDuration[1]->clear();
    // The board always reacts, so the class and subject lists are those of the template.
    {
        const QSignalBlocker block(m_cboBoard);
        m_cboBoard->setCurrentIndex(-1);
    }
    SetCombo_ItemData(m_cboBoard, t.boardId);
    SetCombo_ItemData(m_cboClass, t.classId);
    stopAt(Stop::Course);

    if (layout == Layout::Selection) {
        if (type == kChapterWise || type == kTopicWise)
            TemplateChapterIDList = t.presets.chapterIds;
        if (type == kTopicWise)
            TemplateTopicIDList = t.presets.topicIds;
        if (type == kSubjectWise)
            TemplateSubjectIDList = t.presets.subjectIds;
        TemplateQuestionTypeIDs = t.presets.typeIds;
        TemplateQuestionCounts = t.presets.counts;
        if (type == kChapterWise)
            TemplateSectionNos = t.presets.sectionNos;
    }

    // The totals of the count types, before the subjects as the user would choose them.
    if (layout == Layout::Count) {
        const QString count = QString::number(c.questionCount);
        const bool byMarks = selection::leadingNumber(c.totalMarks) != 0;
        if (type == kFinalTest) {
            // A final test always ends with one option chosen.
            chooseOption(byMarks ? 0 : 1);
            if (byMarks)
                m_txtTotalMarks->setText(c.totalMarks);
            if (!byMarks || c.questionCount != 0)
                m_txtTotalQuestions->setText(count);
        } else {
            if (c.questionCount != 0) {
                chooseOption(1);
                m_txtTotalQuestions->setText(count);
            }
            if (byMarks) {
                chooseOption(0);
                m_txtTotalMarks->setText(c.totalMarks);
            }
        }
    }
    if (layout != Layout::Selection && !t.topicIds.isEmpty())
        setTicked(m_chkShowTopic, true);

    selectRows(m_lstSubject, t.subjectIds);
    stopAt(Stop::Duration);
    if (layout == Layout::Selection) {
        presetLoadedDuration(t.duration);
    } else {
        m_txtDuration[0]->setText(t.duration.hours);
        m_txtDuration[1]->setText(t.duration.minutes);
    }

    if (type == kUnitTest || type == kObjectiveTest)
        choosePosition(positionOfStoredType(type));
    else if (type == kFinalTest) {
        setTicked(m_chkSelectAllChapters, true);
        choosePosition(1);
    } else if (type == kMarkWise)
        choosePosition(3);
    else if (type == kChapterWise)
        setTicked(m_chkShowTopic, false);

    // The levels the template keeps, and only those.
    if (layout != Layout::Selection && !c.levelIds.isEmpty()) {
        QList<qint64> levels;
        for (const QString& id : c.levelIds.split(QLatin1Char(','), Qt::SkipEmptyParts))
            levels << id.toLongLong();
        for (int i = 0; i < 3; ++i) {
            const QSignalBlocker block(m_chkDifficulty[i]);
            m_chkDifficulty[i]->setChecked(levels.contains(i + 1));
        }
        chkDifficulty_Click();
    }

    if (GetSelectedListIDs(m_lstSubject, false).isEmpty())
        throw platform::Error(kErrMissingPiece,
            type == kSubjectWise ? QStringLiteral("None of the template's subjects exists any more.")
                                 : QStringLiteral("None of the template's chapters exists any more."));

    if (type != kSubjectWise) {
        TemplateHasTopics = !t.topicIds.isEmpty();
        selectRows(m_lstChapters, t.chapterIdsFound);
        if (type == kTopicWise)
            setTicked(m_chkShowTopic, true);
        if (!t.topicIds.isEmpty() && !t.chapterIds.isEmpty())
            selectRows(m_lstTopics, t.topicIdsFound);
    }

    m_txtcommentfont->clear();
    SetFont(QString());
    if (type == kSubjectWise)
        choosePosition(6);

    if (type == kMarkWise) {
        for (int i = 0; i < c.marks.size(); ++i) {
            if (i >= kRows)
                throw platform::Error(
                    kErrMissingPiece, QStringLiteral("The template has more mark rows than the panel."));
            clsTemplate::SelectItemData_Marks(m_cboRange[i], selection::leadingNumber(c.marks.at(i).mark));
            cboRange_Click(i);
            m_txtSelected[i]->setText(c.marks.at(i).count);
        }
    }

    if (type == kChapterWise)
        choosePosition(4);
    else if (type == kTopicWise)
        choosePosition(5);

    clearLoadedDuration();
    LoadedTemplateTypeID = type;
}
