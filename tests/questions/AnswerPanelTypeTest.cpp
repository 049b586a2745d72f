// The answer panel after a change of question type: every type reached from every other shows the
// rows, markers, headings, first texts and picture of its own layout, whether the face is new, was
// reached by Save & Continue or holds a stored question, and a type whose rows carry option buttons
// never saves without a correct answer marked.

#include "QuestionEntryFixture.h"

#include "richcontent/ctrlEditor.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

using namespace modMainModule;

namespace {

enum class Marker { None, Option, Check, Sequence };

// What the panel of a built-in type shows once the type is chosen in a new question.
struct Layout
{
    int type;
    QStringList labels; // empty: no rows shown (the answer frame hidden)
    Marker marker;
    QString heading; // Label5, when shown
    QStringList texts; // what the first rows hold once the type is chosen
    QString picture; // the type picture beside the panel
};

QStringList letters(int n)
{
    QStringList l;
    for (int i = 0; i < n; ++i)
        l << QString(QChar('A' + i));
    return l;
}

const QList<Layout>& layouts()
{
    const QStringList two(2), four(4), one(1);
    static const QList<Layout> all = {
        { 1, letters(4), Marker::Option, QStringLiteral("Opt."), two, QStringLiteral("mcq_img.jpg") },
        { 2, letters(4), Marker::Check, QStringLiteral("Check"), two, QStringLiteral("multiple_correct_img.jpg") },
        { 3, letters(4), Marker::Sequence, QStringLiteral("Seq."), two, QStringLiteral("multistep.jpg") },
        { 4, letters(2), Marker::Option, QStringLiteral("Opt."), { QStringLiteral("True"), QStringLiteral("False") },
            QStringLiteral("true_false_img.jpg") },
        { 5, letters(4), Marker::Option, QStringLiteral("Opt."), two, QStringLiteral("complete_answer.jpg") },
        { 6, { QStringLiteral("Fill in the blank :1") }, Marker::None, {}, one, QStringLiteral("fill_blank_img.jpg") },
        { 7, {}, Marker::None, {}, {}, QStringLiteral("very_short_img.jpg") },
        { 8, {}, Marker::None, {}, {}, QStringLiteral("short_desc_img.jpg") },
        { 9, {}, Marker::None, {}, {}, QStringLiteral("med_desc_img.jpg") },
        { 10, {}, Marker::None, {}, {}, QStringLiteral("long_desc_img.jpg") },
        { 11, letters(4), Marker::Option, QStringLiteral("Opt."), four, QStringLiteral("Submcq_img.jpg") },
        { 12, { QStringLiteral("Ans :") }, Marker::None, {}, one, QStringLiteral("integer_img.jpg") },
        { 13, letters(4), Marker::Option, QStringLiteral("Opt."), two, QStringLiteral("match_pairs_img.jpg") },
        { 14, letters(4), Marker::Option, QStringLiteral("Opt."), four, QStringLiteral("assertion_reason_img.jpg") },
    };
    return all;
}

} // namespace

class AnswerPanelType : public QuestionEntry
{
protected:
    // The user picks a type; a passage question also chooses its first sub-type, whose timer fires
    // after the type's own.
    void pick(frmQuestionEntry* w, int type)
    {
        chooseType(w, type);
        if (type == 11)
            w->Timer1ResetOption_Timer();
    }

    // The differences between the panel on screen and the layout of `expected`; empty when it matches.
    QStringList differences(frmQuestionEntry* w, const Layout& expected)
    {
        QStringList out;
        auto check = [&](bool ok, const QString& what) {
            if (!ok)
                out << what;
        };
        check(w->typePicture() == expected.picture, QStringLiteral("picture %1").arg(w->typePicture()));
        const bool rowsShown = !expected.labels.isEmpty();
        check(w->fraAnswerOption()->isVisibleTo(w) == rowsShown, QStringLiteral("answer frame shown"));
        check(w->chkDemoQuestion(1)->isChecked() == !rowsShown, QStringLiteral("Question Only"));
        if (!rowsShown)
            return out;
        check(
            rowLabels(w) == expected.labels, QStringLiteral("row labels %1").arg(rowLabels(w).join(QLatin1Char(','))));
        if (!expected.heading.isEmpty()) {
            check(w->Label5()->isVisibleTo(w), QStringLiteral("heading shown"));
            check(w->Label5()->text() == expected.heading, QStringLiteral("heading %1").arg(w->Label5()->text()));
        }
        for (int i = 0; i < w->rowCount(); ++i) {
            const AnswerRow& r = w->rows().at(i);
            check(r.optAnswerSingle->isVisibleTo(w) == (expected.marker == Marker::Option),
                QStringLiteral("row %1 option button").arg(i));
            check(r.chkAnswerMultiple->isVisibleTo(w) == (expected.marker == Marker::Check),
                QStringLiteral("row %1 check box").arg(i));
            check(r.txtAnswerSequence->isVisibleTo(w) == (expected.marker == Marker::Sequence),
                QStringLiteral("row %1 step box").arg(i));
            check(!r.optAnswerSingle->isChecked() && !r.chkAnswerMultiple->isChecked()
                    && r.txtAnswerSequence->text().isEmpty(),
                QStringLiteral("row %1 marker cleared").arg(i));
            if (i < expected.texts.size()) {
                check(r.txtAnswerText->text() == expected.texts.at(i),
                    QStringLiteral("row %1 text '%2'").arg(i).arg(r.txtAnswerText->text()));
                check(r.msfLblAnswerText->text() == expected.texts.at(i),
                    QStringLiteral("row %1 label '%2'").arg(i).arg(r.msfLblAnswerText->text()));
            }
        }
        return out;
    }
};

TEST_F(AnswerPanelType, EveryTypeReachedFromEveryOtherShowsItsOwnPanel)
{
    frmQuestionEntry* w = startQuestion();
    ASSERT_EQ(w->mode(), action::MODE_ADD);
    QStringList failures;
    for (const Layout& from : layouts()) {
        for (const Layout& to : layouts()) {
            if (from.type == to.type)
                continue;
            pick(w, from.type);
            // What the user does with the first type's panel: a typed row and a marked answer.
            if (!from.labels.isEmpty()) {
                const AnswerRow& r = w->rows().at(0);
                r.txtAnswerText->setText(QStringLiteral("typed"));
                r.msfLblAnswerText->setText(QStringLiteral("typed"));
                r.optAnswerSingle->setChecked(true);
                r.chkAnswerMultiple->setChecked(true);
                r.txtAnswerSequence->setText(QStringLiteral("1"));
            }
            pick(w, to.type);
            const QStringList wrong = differences(w, to);
            if (!wrong.isEmpty())
                failures
                    << QStringLiteral("%1 -> %2: %3").arg(from.type).arg(to.type).arg(wrong.join(QLatin1String("; ")));
        }
    }
    EXPECT_TRUE(failures.isEmpty()) << failures.join(QLatin1Char('\n')).toStdString();
}

TEST_F(AnswerPanelType, OptionTypesNeverSaveWithoutACorrectAnswer)
{
    for (int type : { 1, 4, 5, 13, 14 }) {
        SCOPED_TRACE(type);
        frmQuestionEntry* w = startQuestion();
        chooseType(w, 3); // the rows start as steps, as when the user changes their mind
        chooseType(w, type);
        w->CtrDOCTYPEHTML()->setText(QStringLiteral("<HTML><BODY><P>Which?</P></BODY></HTML>"));
        for (int i = 0; i < w->rowCount(); ++i)
            w->rows().at(i).txtAnswerText->setText(QStringLiteral("option %1").arg(i + 1));
        dialogs->clear();
        EXPECT_EQ(w->ExecuteAction(action::INT_SAVE, -1), CatalogueForm::kSaveRefused);
        EXPECT_EQ(dialogs->texts().value(0), msg("frmQuestionEntry", "blank_CorrectAnswer"));
        EXPECT_EQ(count(QStringLiteral("CC_Question")), 0);

        // Marked, it saves with that answer as the correct one.
        w->rows().at(1).optAnswerSingle->setChecked(true);
        dialogs->clear();
        EXPECT_EQ(w->ExecuteAction(action::INT_SAVE, -1), 0) << dialogs->texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(count(QStringLiteral("CC_Answer"), QStringLiteral("IsCorrect = 1")), 1);
        exec(QStringLiteral("DELETE FROM CC_Answer"));
        exec(QStringLiteral("DELETE FROM CC_Question"));
        Forms::unload(QStringLiteral("frmQuestionEntry"));
    }
}

// The same table once the face has been through Save & Continue from each type, or holds a stored
// question of each type: what the previous question left in the counts and rows is no part of the
// next type's panel.
enum class Road { SaveAndContinue, Loading };

struct RoadCase
{
    Road road;
    int from;
};

class AnswerPanelAfter : public AnswerPanelType, public ::testing::WithParamInterface<RoadCase>
{
protected:
    static QString doc(const QString& body)
    {
        return QStringLiteral("<HTML><HEAD></HEAD><BODY><P>%1</P></BODY></HTML>").arg(body);
    }

    // A whole question of `type` on the face, as a user writes one; fill in the blanks with two
    // blanks, so that the blank count is not the one every type starts with.
    void write(frmQuestionEntry* w, int type)
    {
        w->CtrDOCTYPEHTML()->setText(doc(QStringLiteral("A question of type %1").arg(type)));
        if (type == 11)
            w->m_sComprehensionQue = doc(QStringLiteral("A passage"));
        if (type == 6)
            w->txtmtp()->setText(QStringLiteral("2"));
        for (int i = 0; i < w->rowCount(); ++i) {
            const AnswerRow& r = w->rows().at(i);
            r.txtAnswerText->setText(type == 12 ? QStringLiteral("7") : QStringLiteral("answer %1").arg(i + 1));
            r.txtAnswerSequence->setText(type == 3 ? QString::number(i + 1) : QString());
        }
        if (type == 2) {
            w->rows().at(0).chkAnswerMultiple->setChecked(true);
            w->rows().at(2).chkAnswerMultiple->setChecked(true);
        }
        else if (w->rowCount() > 1)
            w->rows().at(1).optAnswerSingle->setChecked(true);
    }

    // A stored question of every type, numbered by its type: fill in the blanks with two blanks,
    // match the pairs with three rows in its right column, the passage question in a group.
    void storeOneOfEachType()
    {
        qint64 answer = 0;
        for (const Layout& l : layouts()) {
            addQuestion(l.type, 1, QStringLiteral("Stored %1").arg(l.type), QString(), l.type);
            if (l.type == 6) {
                addAnswer(++answer, 6, QStringLiteral("first#second"), 1);
                continue;
            }
            if (l.type == 12) {
                addAnswer(++answer, 12, QStringLiteral("7"), 1);
                continue;
            }
            if (l.labels.isEmpty())
                continue;
            for (int i = 0; i < l.labels.size(); ++i) {
                const QString text = l.type == 13 && i == 0
                    ? QStringLiteral("<HTML><BODY><IMG src=\"number1_3.bmp\"></BODY></HTML>")
                    : QStringLiteral("stored %1").arg(i + 1);
                addAnswer(++answer, l.type, text, l.type == 2 ? 1 : int(i == 1), l.type == 3 ? i + 1 : 0);
            }
        }
        exec(QStringLiteral("INSERT INTO CC_Questions_Comprehensive (GroupID, QuestionText) VALUES (1, ?)"),
            { EncryptText(doc(QStringLiteral("A passage")), 1) });
        exec(QStringLiteral("UPDATE CC_Question SET GroupId = 1, SubQuestionTypeId = 1 WHERE QuestionID = 11"));
    }

    // The face the road leads to, holding a question of `from`.
    void reach(frmQuestionEntry* w, int from)
    {
        if (GetParam().road == Road::Loading) {
            w->txtQueID()->setText(QString::number(from));
            w->ExecuteAction(frmQuestionEntry::kEditByNumber, -1);
            ASSERT_EQ(w->mode(), action::MODE_EDIT);
            ASSERT_EQ(catalogue::chosenId(w->cboAnswerType()), from);
            return;
        }
        if (catalogue::chosenId(w->cboAnswerType()) != from)
            pick(w, from);
        write(w, from);
        saveAndContinue(w);
        QCoreApplication::processEvents(); // the type's timers, as the window runs them
        ASSERT_EQ(catalogue::chosenId(w->cboAnswerType()), from);
    }
};

TEST_P(AnswerPanelAfter, EveryTypeShowsItsOwnPanel)
{
    const int from = GetParam().from;
    frmQuestionEntry* w = nullptr;
    if (GetParam().road == Road::Loading) {
        storeOneOfEachType();
        w = open();
        w->ExecuteAction(action::INT_LIST, -1);
    } else {
        w = startQuestion();
    }
    QStringList failures;
    for (const Layout& to : layouts()) {
        if (to.type == from)
            continue;
        reach(w, from);
        if (HasFatalFailure())
            return;
        pick(w, to.type);
        const QStringList wrong = differences(w, to);
        if (!wrong.isEmpty())
            failures << QStringLiteral("-> %1: %2").arg(to.type).arg(wrong.join(QLatin1String("; ")));
    }
    EXPECT_TRUE(failures.isEmpty()) << failures.join(QLatin1Char('\n')).toStdString();
}

std::vector<RoadCase> roadCases()
{
    std::vector<RoadCase> cases;
    for (Road road : { Road::SaveAndContinue, Road::Loading })
        for (const Layout& l : layouts())
            cases.push_back({ road, l.type });
    return cases;
}

INSTANTIATE_TEST_SUITE_P(FromEveryType, AnswerPanelAfter, ::testing::ValuesIn(roadCases()),
    [](const ::testing::TestParamInfo<RoadCase>& info) {
        return std::string(info.param.road == Road::Loading ? "Loaded" : "SaveAndContinue") + "From"
            + std::to_string(info.param.from);
    });

// An integer question after a match-the-pairs one and after a fill-in-the-blanks one of two blanks
// is stored with its one answer.
TEST_F(AnswerPanelType, IntegerAfterAnotherTypeStoresOneAnswer)
{
    frmQuestionEntry* w = startQuestion();
    for (int before : { 13, 6 }) {
        SCOPED_TRACE(before);
        pick(w, before);
        if (before == 6)
            w->txtmtp()->setText(QStringLiteral("2"));
        writeOptions(w, QStringLiteral("Before"), QStringLiteral("pair"));
        saveAndContinue(w);
        pick(w, 12);
        ASSERT_EQ(w->rowCount(), 1);
        w->CtrDOCTYPEHTML()->setText(QStringLiteral("<HTML><BODY><P>How many?</P></BODY></HTML>"));
        w->rows().at(0).txtAnswerText->setText(QStringLiteral("4"));
        saveAndContinue(w);
        const qint64 id = value(QStringLiteral("SELECT MAX(QuestionID) FROM CC_Question")).toLongLong();
        EXPECT_EQ(count(QStringLiteral("CC_Answer"), QStringLiteral("QuestionID = %1").arg(id)), 1);
    }
}
