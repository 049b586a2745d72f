#pragma once

// The question window's test fixture: a course tree of one board, class, two subjects and
// chapters, the window opened as the administrator, and helpers to store and pick questions.

#include "CatalogueTestSupport.h"
#include "QuestionEntrySteps.h"
#include "SignedInUser.h"

#include "core/ChildForm.h"
#include "core/Scrambler.h"
#include "forms/CatalogueParts.h"
#include "platform/ComboList.h"
#include "platform/FlexGrid.h"
#include "questions/frmQuestionEntry.h"
#include "richcontent/ctrlEditor.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

using namespace modMainModule;

class QuestionEntry : public CatalogueTest
{
protected:
    void SetUp() override
    {
        CatalogueTest::SetUp();
        for (const char* sql : { "INSERT INTO CC_Board (BoardID, BoardName) VALUES (1, 'North')",
                 "INSERT INTO CC_Class (ClassID, BoardID, ClassName) VALUES (1, 1, 'One')",
                 "INSERT INTO CC_Subject (SubjectID, ClassID, SubjectName) VALUES (1, 1, 'Maths'), (2, 1, 'Art')",
                 "INSERT INTO CC_Chapter (ChapterID, SubjectID, ChapterNumber, ChapterName) VALUES (1, 1, 1, 'Sets'),"
                 " (2, 2, 1, 'Colour')",
                 "INSERT INTO CC_Topic (TopicID, ChapterID, TopicNo, TopicName) VALUES (1, 1, 1, 'Union')" })
            exec(QLatin1String(sql));
        ActiveFormTitle = QStringLiteral("Questions");
        CurrentUserId = QStringLiteral("admin");
        QuestionEditedFlag = 0;
    }

    void TearDown() override
    {
        Forms::unload(QStringLiteral("frmQuestionEntry"));
        resetRights();
        CatalogueTest::TearDown();
    }

    frmQuestionEntry* open()
    {
        auto* w = new frmQuestionEntry;
        w->Form_Activate();
        return w;
    }

    // A question of chapter `chapter`, saved at `stamp`.
    void addQuestion(qint64 id, qint64 chapter, const QString& text, const QString& stamp = QString(), int type = 1,
        qint64 topic = 0)
    {
        exec(QStringLiteral("INSERT INTO CC_Question (QuestionID, ChapterID, TopicID, QuestionTypeID, "
                            "QuestionLevelID, QuestionText, Marks, Duration, LastUpdateDate, IsApproved) "
                            "VALUES (?, ?, ?, ?, 1, ?, 1, 1, ?, 0)"),
            { id, chapter, topic, type, EncryptText(QStringLiteral("<P>%1</P>").arg(text), 1),
                stamp.isEmpty() ? QStringLiteral("2026-01-01 10:%1:00").arg(id % 60, 2, 10, QLatin1Char('0'))
                                : stamp });
    }

    void addAnswer(qint64 id, qint64 question, const QString& text, int correct, int sequence = 0)
    {
        exec(QStringLiteral("INSERT INTO CC_Answer (AnswerID, QuestionID, IsCorrect, AnswerText, CorrectSequence) "
                            "VALUES (?, ?, ?, ?, ?)"),
            { id, question, correct, EncryptText(text, 1), sequence });
    }

    QList<qint64> listedIds(frmQuestionEntry* w)
    {
        QList<qint64> ids;
        for (int r = 1; r < w->grid()->Rows(); ++r)
            if (!w->grid()->TextMatrix(r, 1).isEmpty())
                ids << w->grid()->TextMatrix(r, 1).toLongLong();
        return ids;
    }

    // The user picks a question type in the entry face; the type's timer then fires.
    void chooseType(frmQuestionEntry* w, qint64 typeId)
    {
        TwoColumnCombo* types = w->cboAnswerType();
        for (int i = 0; i < types->ListCount(); ++i)
            if (types->ItemData(i) == typeId) {
                types->setListIndex(i);
                w->timer2ResetOptions_Timer();
                return;
            }
        FAIL() << "no type " << typeId;
    }

    static QStringList rowLabels(frmQuestionEntry* w)
    {
        QStringList labels;
        for (const AnswerRow& r : w->rows())
            labels << r.lblAnswer->text();
        return labels;
    }

    QString msg(const char* section, const char* key)
    {
        return GetMessageText(QLatin1String(section), QLatin1String(key));
    }

    // The entry face of a new question under board North, class One, subject Maths, chapter Sets.
    frmQuestionEntry* startQuestion()
    {
        frmQuestionEntry* w = open();
        beginNewQuestion(w);
        return w;
    }

    // A question on the face: its text, every row typed ("<row> 1", ...) and the first row marked.
    void writeOptions(frmQuestionEntry* w, const QString& question, const QString& row)
    {
        w->CtrDOCTYPEHTML()->setText(QStringLiteral("<HTML><BODY><P>%1</P></BODY></HTML>").arg(question));
        for (int i = 0; i < w->rowCount(); ++i)
            w->rows().at(i).txtAnswerText->setText(QStringLiteral("%1 %2").arg(row).arg(i + 1));
        w->rows().at(0).optAnswerSingle->setChecked(true);
    }

    // Save & Continue, which stores the question on the face.
    void saveAndContinue(frmQuestionEntry* w)
    {
        dialogs->clear();
        ASSERT_EQ(w->ExecuteAction(action::INT_SAVE_CONTINUE, -1), 0)
            << dialogs->texts().join(QLatin1Char('|')).toStdString();
    }

    // The question the list shows in its first row, opened for editing.
    void editFirstListed(frmQuestionEntry* w)
    {
        w->ExecuteAction(action::INT_LIST, -1);
        w->grid()->setRow(1);
        w->ExecuteAction(action::INT_EDIT, -1);
    }
};
