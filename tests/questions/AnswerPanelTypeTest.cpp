// The answer panel after a change of question type: every type reached from every other shows the
// rows, markers and headings of its own layout, and a type whose rows carry option buttons never
// saves without a correct answer marked.

#include "QuestionEntryFixture.h"

#include "richcontent/ctrlEditor.h"

#include <QCheckBox>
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
    QStringList texts; // the rows' texts the type writes itself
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
    static const QList<Layout> all = {
        { 1, letters(4), Marker::Option, QStringLiteral("Opt."), {} },
        { 2, letters(4), Marker::Check, QStringLiteral("Check"), {} },
        { 3, letters(4), Marker::Sequence, QStringLiteral("Seq."), {} },
        { 4, letters(2), Marker::Option, QStringLiteral("Opt."), { QStringLiteral("True"), QStringLiteral("False") } },
        { 5, letters(4), Marker::Option, QStringLiteral("Opt."), {} },
        { 6, { QStringLiteral("Fill in the blank :1") }, Marker::None, {}, {} },
        { 7, {}, Marker::None, {}, {} },
        { 8, {}, Marker::None, {}, {} },
        { 9, {}, Marker::None, {}, {} },
        { 10, {}, Marker::None, {}, {} },
        { 11, letters(4), Marker::Option, QStringLiteral("Opt."), {} },
        { 12, { QStringLiteral("Ans :") }, Marker::None, {}, {} },
        { 13, letters(4), Marker::Option, QStringLiteral("Opt."), {} },
        { 14, letters(4), Marker::Option, QStringLiteral("Opt."), {} },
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
            if (i < expected.texts.size())
                check(r.txtAnswerText->text() == expected.texts.at(i), QStringLiteral("row %1 text").arg(i));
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
