// Saving a question from the entry window: the checks before a save, the checks typed rows make,
// what is stored (texts whole, pictures copied, blanks kept apart) and that it opens again as saved,
// the unapproval question, and comprehension groups with their passage window.

#include "QuestionEntryFixture.h"
#include "SharedDatabaseFile.h"

#include "core/BlankAnswers.h"
#include "core/Modal.h"
#include "core/Scrambler.h"
#include "platform/ProgramFolder.h"
#include "questions/frmQuestionPreview.h"
#include "questions/frmcompque.h"
#include "richcontent/ctrlEditor.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

// The fixture adds helpers to the question-entry fixture: stored texts read back unscrambled,
// pictures made outside the program folder, answer rows written through the editor, and a filled
// single-correct question.
class QuestionSave : public QuestionEntry
{
protected:
    void TearDown() override
    {
        // The modal driver is a process-wide hook. Clearing it keeps a lambda that captured one
        // test's locals from running in a later test.
        core::clearModalDriver();
        QuestionEntry::TearDown();
    }

    // Unlike the preview test's doc, this is a compact document with no DOCTYPE line.
    static QString doc(const QString& body)
    {
        return QStringLiteral("<HTML><HEAD></HEAD><BODY><P>%1</P></BODY></HTML>").arg(body);
    }

    // Question texts are stored scrambled. This helper reads one value and unscrambles it with key
    // 1, the key the last test shows EncryptText and DecryptText round-tripping.
    QString stored(const QString& sql, const QVariantList& params = {})
    {
        return DecryptText(value(sql, params).toString(), 1);
    }

    // A picture outside the program folder, as a user inserts one.
    QString outsidePicture(const QString& name)
    {
        // m_pictures is a temporary folder outside the program folder, so any save has to copy
        // these files into the images folder.
        const QString path = m_pictures.filePath(name);
        // The picture is an 8x8 red square. Later tests compare shown or copied pictures with red
        // to tell which file went where.
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::red);
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }

    // A row edited through the answer editor, as the user does with its Edit button.
    void writeRow(frmQuestionEntry* w, int row, const QString& html)
    {
        // This follows the user's path: Edit opens the answer editor on the row, and label 0 of
        // the save panel stores the editor's text into that row. Label 1 is the panel's cancel.
        w->cmdEdit_Click(row);
        w->ctrlAnswerEditor()->setText(html);
        w->lblSave_Click(0);
    }

    // The question text, four answers and a tick on row 1 are enough to pass every check for type
    // 1; the save tests below rely on this.
    void fillSingleCorrect(frmQuestionEntry* w, const QString& question)
    {
        w->CtrDOCTYPEHTML()->setText(doc(question));
        const char* answers[] = { "one", "two", "three", "four" };
        for (int i = 0; i < 4; ++i)
            w->rows().at(i).txtAnswerText->setText(QLatin1String(answers[i]));
        w->rows().at(1).optAnswerSingle->setChecked(true);
    }

    // The sub-type is found by its item data, not its position in the list.
    // Timer1ResetOption_Timer is then called directly, so the answer panel is rebuilt for the
    // sub-type without waiting for the timer.
    void chooseSubType(frmQuestionEntry* w, qint64 typeId)
    {
        TwoColumnCombo* types = w->cbosubqtype();
        for (int i = 0; i < types->ListCount(); ++i)
            if (types->ItemData(i) == typeId) {
                types->setListIndex(i);
                w->Timer1ResetOption_Timer();
                return;
            }
        // FAIL() returns only from this helper; the calling test goes on, with the failure
        // recorded.
        FAIL() << "no sub-type " << typeId;
    }

    QTemporaryDir m_pictures;
};

// --- validation ---------------------------------------------------------------------------------------

TEST_F(QuestionSave, ValidationStopsAtTheFirstFailingCheck)
{
    // Each case starts a fresh window and prepares it so that the check it names is the first one
    // to fail.
    struct Case
    {
        const char* what;
        std::function<void(frmQuestionEntry*)> prepare;
        QString expected;
    };
    // The cases: board index 0 is "ALL"; empty paragraphs of spaces, line breaks and non-breaking
    // spaces count as a blank question; type 2 needs more than one tick; type 3 with three of four
    // steps filled; type 12 with no number; type 6 with two blanks but one answer; and type 1 with
    // no option chosen.
    const QList<Case> cases = {
        { "board ALL", [](frmQuestionEntry* w) { w->cboBoard()->setListIndex(0); },
            msg("frmQuestionEntry", "blank_board") },
        { "blank question",
            [this](frmQuestionEntry* w) {
                fillSingleCorrect(w, QStringLiteral("x"));
                w->CtrDOCTYPEHTML()->setText(QStringLiteral("<P>&nbsp;</P><P><BR>&nbsp; </P>"));
            },
            msg("frmQuestionEntry", "blank_QuestionText") },
        { "one tick of multiple correct",
            [this](frmQuestionEntry* w) {
                chooseType(w, 2);
                fillSingleCorrect(w, QStringLiteral("Which?"));
                w->rows().at(0).chkAnswerMultiple->setChecked(true);
            },
            msg("frmQuestionEntry", "MultipleCorrectAnswers") },
        { "an empty step",
            [this](frmQuestionEntry* w) {
                chooseType(w, 3);
                fillSingleCorrect(w, QStringLiteral("Order"));
                for (int i = 0; i < 3; ++i)
                    w->rows().at(i).txtAnswerSequence->setText(QString::number(i + 1));
            },
            msg("frmQuestionEntry", "AnswerSequence") },
        { "empty numerical row",
            [this](frmQuestionEntry* w) {
                chooseType(w, 12);
                w->CtrDOCTYPEHTML()->setText(doc(QStringLiteral("2+2?")));
            },
            QStringLiteral("Please enter only numeric value") },
        { "missing blank",
            [this](frmQuestionEntry* w) {
                chooseType(w, 6);
                w->txtmtp()->setText(QStringLiteral("2"));
                w->CtrDOCTYPEHTML()->setText(doc(QStringLiteral("___ and ___")));
                w->rows().at(0).txtAnswerText->setText(QStringLiteral("a"));
            },
            QStringLiteral("Please enter the correct answer for Fill in the blank.") },
        { "no correct option",
            [this](frmQuestionEntry* w) {
                fillSingleCorrect(w, QStringLiteral("Which?"));
                // An auto-exclusive radio button cannot be unchecked by setChecked(false) alone,
                // so exclusivity is switched off first to leave no option chosen.
                w->rows().at(1).optAnswerSingle->setAutoExclusive(false);
                w->rows().at(1).optAnswerSingle->setChecked(false);
            },
            msg("frmQuestionEntry", "blank_CorrectAnswer") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frmQuestionEntry* w = startQuestion();
        c.prepare(w);
        // The dialogs are cleared after preparing, as choosing a type can itself show messages.
        // Exactly one message then proves that validation stops at its first failure.
        dialogs->clear();
        EXPECT_EQ(w->ExecuteAction(action::INT_SAVE, -1), CatalogueForm::kSaveRefused);
        ASSERT_EQ(dialogs->count(), 1) << dialogs->texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(dialogs->last().text, c.expected);
        EXPECT_EQ(count(QStringLiteral("CC_Question")), 0);
        // Unloading makes the next case's startQuestion build a fresh window, not reuse this one
        // with its changes.
        Forms::unload(QStringLiteral("frmQuestionEntry"));
    }
}

TEST_F(QuestionSave, MissingPassageOpensThePassageWindowAndTheChecksGoOn)
{
    // A comprehension question of sub-type 1 with no passage. The save opens the passage window,
    // and the driver records its name and rejects it. The checks then go on, so the missing answer
    // text is reported second.
    frmQuestionEntry* w = startQuestion();
    chooseType(w, 11);
    chooseSubType(w, 1);
    w->CtrDOCTYPEHTML()->setText(doc(QStringLiteral("Read and answer")));
    QStringList opened;
    // The driver runs in place of the dialog's own modal loop and gets the dialog to act on.
    core::setModalDriver([&](QDialog& d) {
        opened << d.objectName();
        d.reject();
    });
    dialogs->clear();
    EXPECT_EQ(w->ExecuteAction(action::INT_SAVE, -1), CatalogueForm::kSaveRefused);
    EXPECT_EQ(opened, QStringList { QStringLiteral("frmcompque") });
    ASSERT_EQ(dialogs->count(), 2);
    EXPECT_EQ(
        dialogs->asked().at(0).text, QStringLiteral("You have not entered the paragraph for comprehension question."));
    EXPECT_EQ(dialogs->asked().at(0).caption, QStringLiteral("Question Entry"));
    EXPECT_EQ(dialogs->asked().at(1).text, msg("frmQuestionEntry", "blank_AnswerText"));
    EXPECT_EQ(count(QStringLiteral("CC_Question")), 0);
}

TEST_F(QuestionSave, AFailureInsideValidationSavesNothing)
{
    frmQuestionEntry* w = startQuestion();
    chooseType(w, 11);
    chooseSubType(w, 7);
    w->CtrDOCTYPEHTML()->setText(doc(QStringLiteral("Read")));
    // Dropping the passage table makes a query inside validation fail. The save must refuse and
    // write nothing. The error text is not fixed, so only "at least one message" is checked.
    exec(QStringLiteral("DROP TABLE CC_Questions_Comprehensive"));
    dialogs->clear();
    EXPECT_EQ(w->ExecuteAction(action::INT_SAVE, -1), CatalogueForm::kSaveRefused);
    EXPECT_GE(dialogs->count(), 1);
    EXPECT_EQ(count(QStringLiteral("CC_Question")), 0);
}

// --- rows ---------------------------------------------------------------------------------------------

TEST_F(QuestionSave, TypedRowsCheckDigitsStepsAndDuplicates)
{
    frmQuestionEntry* w = startQuestion();
    // A numerical row takes one digit. Typing "74" is refused as soon as the text changes, and the
    // box is emptied.
    chooseType(w, 12);
    QLineEdit* digit = w->rows().at(0).txtAnswerText;
    digit->setText(QStringLiteral("7"));
    dialogs->clear();
    digit->setText(QStringLiteral("74"));
    ASSERT_EQ(dialogs->count(), 1);
    EXPECT_EQ(dialogs->last().text, QStringLiteral("Only SINGLE digit from 0 to 9 is allowed."));
    EXPECT_TRUE(digit->text().isEmpty());
    // The key handler returns 0 for a key it swallows, here a letter.
    EXPECT_EQ(w->txtAnswerText_KeyPress(0, 'x'), 0);
    EXPECT_EQ(dialogs->last().text, msg("Common", "numeric_only"));

    // Switching to type 3 gives four rows. Steps run from 1 to the row count, so 5 is out of range
    // and the message ends with " 4".
    chooseType(w, 3);
    ASSERT_EQ(w->rows().size(), 4);
    dialogs->clear();
    w->rows().at(0).txtAnswerSequence->setText(QStringLiteral("5"));
    ASSERT_EQ(dialogs->count(), 1);
    EXPECT_EQ(dialogs->last().text, msg("Common", "value_range") + QStringLiteral(" 4"));
    EXPECT_TRUE(w->rows().at(0).txtAnswerSequence->text().isEmpty());
    // ':' comes just after '9' in ASCII, so this tests the top edge of the digit range.
    EXPECT_EQ(w->txtAnswerSequence_KeyPress(0, ':'), 0);

    dialogs->clear();
    // Duplicates are checked when a box is left (Validate), not as it changes. The box being left
    // is emptied, and the earlier one keeps its "2".
    w->rows().at(0).txtAnswerSequence->setText(QStringLiteral("2"));
    w->rows().at(1).txtAnswerSequence->setText(QStringLiteral("2"));
    w->txtAnswerSequence_Validate(1);
    ASSERT_EQ(dialogs->count(), 1);
    EXPECT_EQ(dialogs->last().text, QStringLiteral("Sequence ") + msg("Common", "duplicate_value"));
    EXPECT_TRUE(w->rows().at(1).txtAnswerSequence->text().isEmpty());
    EXPECT_EQ(w->rows().at(0).txtAnswerSequence->text(), QStringLiteral("2"));
}

// --- the answer editor panel ------------------------------------------------------------------------

TEST_F(QuestionSave, OneClickOnSaveTakesTheRowWrittenInTheAnswerEditor)
{
    // A real click: the press gives the focus by the widget's focus policy, as the window system's does.
    frmQuestionEntry* w = startQuestion();
    // The window must be shown and active so focus moves as it does for a user.
    // qWaitForWindowActive fails the test if it never becomes active.
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    // True while the focus is the answer editor or any widget inside it.
    auto writingInEditor = [w] {
        QWidget* f = QApplication::focusWidget();
        return f && (f == w->ctrlAnswerEditor() || w->ctrlAnswerEditor()->isAncestorOf(f));
    };
    // Rows 2 and then 0, so the second pass proves the panel opens again on another row after a
    // save.
    for (const int row : { 2, 0 }) {
        SCOPED_TRACE(row);
        w->cmdEdit_Click(row);
        w->ctrlAnswerEditor()->setText(doc(QStringLiteral("gamma %1").arg(row)));
        QCoreApplication::processEvents();
        ASSERT_TRUE(writingInEditor());
        QTest::mousePress(w->lblSave(0), Qt::LeftButton);
        // Nothing runs between the press and the release: the row is taken by the click itself.
        EXPECT_TRUE(writingInEditor());
        QCoreApplication::processEvents();
        QTest::mouseRelease(w->lblSave(0), Qt::LeftButton);
        // After the release, the panel and its save/cancel frame are hidden. The row label shows
        // the plain text, and the hidden HTML box holds the markup.
        EXPECT_TRUE(w->ctrlAnswerEditor()->isHidden());
        EXPECT_TRUE(w->fraSaveCancel()->isHidden());
        EXPECT_EQ(w->rows().at(row).msfLblAnswerText->text(), QStringLiteral("gamma %1").arg(row));
        EXPECT_TRUE(w->rows().at(row).txtAnswerHTML->text().contains(QStringLiteral("gamma")));
    }
    // Cancel keeps what the row held.
    w->cmdEdit_Click(2);
    w->ctrlAnswerEditor()->setText(doc(QStringLiteral("thrown away")));
    QTest::mouseClick(w->lblSave(1), Qt::LeftButton);
    EXPECT_TRUE(w->ctrlAnswerEditor()->isHidden());
    EXPECT_EQ(w->rows().at(2).msfLblAnswerText->text(), QStringLiteral("gamma 2"));
}

// --- save and reopen ------------------------------------------------------------------------------------

TEST_F(QuestionSave, SingleCorrectWithPicturesOpensAsSaved)
{
    const QString questionPicture = outsidePicture(QStringLiteral("q.png"));
    const QString answerPicture = outsidePicture(QStringLiteral("a.png"));
    frmQuestionEntry* w = startQuestion();
    // The apostrophes check that quotes in question text are stored whole.
    fillSingleCorrect(w, QStringLiteral("Isn't it <IMG src=\"%1\" align=absMiddle> don't").arg(questionPicture));
    writeRow(w, 2, doc(QStringLiteral("<IMG src=\"%1\" align=absMiddle>").arg(answerPicture)));
    // Box 0 of the demo pair maps to IsDemo = 1 in the stored row.
    w->chkDemoQuestion(0)->setChecked(true);
    w->m_sHintHTML = doc(QStringLiteral("think"));
    dialogs->clear();
    // ExecuteAction returns 0 for a completed save. On failure, the messages shown are printed to
    // explain why.
    ASSERT_EQ(w->ExecuteAction(action::INT_SAVE, -1), 0) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(count(QStringLiteral("CC_Question")), 1);

    // Copied pictures go to db/images/ under the program folder. The stored src must point there
    // and no longer to the original file.
    const QString images = QDir(platform::programFolder()).filePath(QStringLiteral("db/images/"));
    const QString text = stored(QStringLiteral("SELECT QuestionText FROM CC_Question"));
    EXPECT_TRUE(text.contains(QStringLiteral("don't"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Isn't"))) << text.toStdString();
    EXPECT_FALSE(text.contains(questionPicture));
    EXPECT_TRUE(text.contains(QStringLiteral("src=\"") + images)) << text.toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT IsDemo FROM CC_Question")).toInt(), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT SubQuestionTypeId FROM CC_Question")).toInt(), 0);
    const QString answer
        = stored(QStringLiteral("SELECT AnswerText FROM CC_Answer ORDER BY AnswerID LIMIT 1 OFFSET 2"));
    EXPECT_TRUE(answer.contains(QStringLiteral("src=\"") + images)) << answer.toStdString();
    // Cuts each src path from the images folder up to the closing quote, and checks that a copied
    // file exists at that path.
    for (const QString& t : { text, answer }) {
        const qsizetype at = t.indexOf(images);
        const QString file = t.mid(at, t.indexOf(QLatin1Char('"'), at) - at);
        EXPECT_TRUE(QFile::exists(file)) << file.toStdString();
    }

    // On reopening, the picture-only row keeps its HTML. Its text box is hidden and its label
    // reads "Contains image...".
    editFirstListed(w);
    EXPECT_TRUE(w->CtrDOCTYPEHTML()->Text().contains(QStringLiteral("don't")));
    EXPECT_TRUE(w->CtrDOCTYPEHTML()->Text().contains(images));
    EXPECT_TRUE(w->chkDemoQuestion(0)->isChecked());
    EXPECT_TRUE(w->m_sHintHTML.contains(QStringLiteral("think")));
    ASSERT_EQ(w->rows().size(), 4);
    EXPECT_EQ(w->rows().at(0).txtAnswerText->text(), QStringLiteral("one"));
    EXPECT_TRUE(w->rows().at(1).optAnswerSingle->isChecked());
    EXPECT_TRUE(w->rows().at(2).txtAnswerText->isHidden());
    EXPECT_EQ(w->rows().at(2).msfLblAnswerText->text(), QStringLiteral("Contains image..."));
    EXPECT_TRUE(w->rows().at(2).txtAnswerHTML->text().contains(images));
}

// On the database file of another program folder, a picture from this program folder's own images
// folder is copied beside that file: the question shows it in the editor and the preview, here and
// in the program whose file it is.
TEST_F(QuestionSave, OnASharedFileAPictureFromTheProgramsOwnImagesGoesBesideThatFile)
{
    // The helper gives a database file of another program folder. ownPicture makes a red picture
    // in this program's images folder, and besideTheFile reports the colour of the file copied
    // next to the shared file.
    SharedDatabaseFile shared;
    const QString picture = shared.ownPicture(QStringLiteral("angle.png"));
    frmQuestionEntry* w = startQuestion();
    fillSingleCorrect(w, QStringLiteral("Which angle? <IMG src=\"%1\" align=absMiddle>").arg(picture));
    dialogs->clear();
    ASSERT_EQ(w->ExecuteAction(action::INT_SAVE, -1), 0) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(shared.besideTheFile(QStringLiteral("angle.png")), QColor(Qt::red));

    // First pass: reopen in this program. Second pass: unload, switch to the owning program and
    // open a new window, which must show the same red picture.
    for (const bool owner : { false, true }) {
        SCOPED_TRACE(owner ? "in the program whose file it is" : "in this program");
        if (owner) {
            Forms::unload(QStringLiteral("frmQuestionEntry"));
            shared.asOwner();
            w = open();
        }
        editFirstListed(w);
        const QString text = w->CtrDOCTYPEHTML()->Text();
        // shown gives the colours of the pictures the editor actually displays. Exactly one red
        // picture means the src resolves in this program.
        EXPECT_EQ(SharedDatabaseFile::shown(w->CtrDOCTYPEHTML()->designEditor(), text), QList<QColor> { Qt::red })
            << text.toStdString();
        QList<QColor> previewed;
        // The preview's test driver captures what its summary view shows while PreviewQuestion
        // runs. It is reset afterwards so later previews are not captured.
        frmQuestionPreview::setTestDriver(
            [&](frmQuestionPreview& p) { previewed = SharedDatabaseFile::shown(p.wbSummary(), p.page()); });
        w->PreviewQuestion(QStringLiteral("Answer"));
        frmQuestionPreview::setTestDriver(nullptr);
        EXPECT_EQ(previewed, QList<QColor> { Qt::red });
    }
}

// A picture the program cannot show is not copied into the images folder: the save says which and
// why, and only then stores the question without it.
TEST_F(QuestionSave, PicturesTheProgramCannotShowAreLeftOutAfterAMessage)
{
    const QString good = outsidePicture(QStringLiteral("good.png"));
    // notes.png holds plain text under a picture name, and huge.bmp starts with a bitmap header
    // but is grown to 20 MB.
    const QString notes = m_pictures.filePath(QStringLiteral("notes.png"));
    const QString huge = m_pictures.filePath(QStringLiteral("huge.bmp"));
    {
        QFile f(notes);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("no picture at all\n");
        QFile h(huge);
        ASSERT_TRUE(h.open(QIODevice::WriteOnly));
        h.write(QByteArray("BM", 2) + QByteArray(52, '\0'));
        ASSERT_TRUE(h.resize(20 * 1024 * 1024)); // past the size cap
    }
    frmQuestionEntry* w = startQuestion();
    fillSingleCorrect(
        w, QStringLiteral("See <IMG src=\"%1\" align=absMiddle> and <IMG src=\"%2\"> here").arg(good, huge));
    // Bad pictures are spread over the question, an answer row and the hint.
    writeRow(w, 2, doc(QStringLiteral("three <IMG src=\"%1\">").arg(notes)));
    w->m_sHintHTML = doc(QStringLiteral("hint <IMG src=\"%1\">").arg(huge));
    dialogs->clear();
    ASSERT_EQ(w->ExecuteAction(action::INT_SAVE, -1), 0) << dialogs->texts().join(QLatin1Char('|')).toStdString();

    const QStringList texts = dialogs->texts();
    // There are two messages: the left-out list, then the usual save message. huge.bmp appears in
    // both the question and the hint but is listed once, before notes.png, with a reason for each.
    ASSERT_EQ(texts.size(), 2) << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(texts.at(0),
        QStringLiteral("These pictures are left out of the question, as the program cannot show them:\r\n") + huge
            + QStringLiteral(" (the file is larger than 16 MB)\r\n") + notes
            + QStringLiteral(" (it is not a picture the program can read)\r\nThe question is saved without them."));
    EXPECT_EQ(dialogs->asked().at(0).style, 48);
    EXPECT_EQ(texts.at(1), GetMessageText(QStringLiteral("frmQuestionEntry"), QStringLiteral("save")));

    const QString text = stored(QStringLiteral("SELECT QuestionText FROM CC_Question"));
    // Only the rejected picture's tag is removed; the words around it stay.
    EXPECT_FALSE(text.contains(QStringLiteral("huge.bmp"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("See "))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral(" here"))) << text.toStdString();
    EXPECT_FALSE(stored(QStringLiteral("SELECT Hint FROM CC_Question")).contains(QStringLiteral("<IMG")));
    EXPECT_FALSE(stored(QStringLiteral("SELECT AnswerText FROM CC_Answer ORDER BY AnswerID LIMIT 1 OFFSET 2"))
                     .contains(QStringLiteral("<IMG")));
    // Of the three files, only the readable picture reaches the images folder.
    const QStringList copied
        = QDir(QDir(platform::programFolder()).filePath(QStringLiteral("db/images"))).entryList(QDir::Files);
    EXPECT_EQ(copied, QStringList { QStringLiteral("good.png") });

    // A save with nothing left out says nothing of pictures.
    editFirstListed(w);
    dialogs->clear();
    ASSERT_EQ(w->ExecuteAction(action::INT_SAVE, -1), 0) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(dialogs->saw(QStringLiteral("left out")));
}

// Pictures reach the images folder only with the question that names them: a save that fails inside
// its transaction leaves the folder and the tables as they were, and the same save once the fault is
// gone stores the question and copies its pictures. Two different files of one name, met in one
// save, get two names.
TEST_F(QuestionSave, PicturesAreCopiedOnlyWhenTheQuestionIsStored)
{
    // Two different pictures share the name p.png: a red one in m_pictures and a blue one in
    // another folder.
    const QString questionPicture = outsidePicture(QStringLiteral("p.png"));
    QTemporaryDir otherFolder;
    const QString answerPicture = otherFolder.filePath(QStringLiteral("p.png"));
    {
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::blue);
        ASSERT_TRUE(image.save(answerPicture, "PNG"));
    }
    const QDir images(QDir(platform::programFolder()).filePath(QStringLiteral("db/images")));
    // The images folder's listing before any save, to show that a failed save copies nothing.
    const QStringList before = images.entryList(QDir::Files);

    frmQuestionEntry* w = startQuestion();
    fillSingleCorrect(w, QStringLiteral("Look <IMG src=\"%1\">").arg(questionPicture));
    writeRow(w, 2, doc(QStringLiteral("<IMG src=\"%1\">").arg(answerPicture)));

    // The operator row is the save's last write: failing there undoes everything written before it.
    exec(QStringLiteral("CREATE TRIGGER refuse_operator BEFORE INSERT ON CC_Operator "
                        "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    dialogs->clear();
    EXPECT_NE(w->ExecuteAction(action::INT_SAVE, -1), 0);
    EXPECT_TRUE(dialogs->saw(QStringLiteral("refused"))) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(count(QStringLiteral("CC_Question")), 0);
    EXPECT_EQ(count(QStringLiteral("CC_Answer")), 0);
    EXPECT_EQ(images.entryList(QDir::Files), before);

    // The same window saves again once the trigger is gone. The question's picture keeps p.png,
    // and the answer's picture, met second, becomes p_1.png; the red and blue pixels show which
    // file went where.
    exec(QStringLiteral("DROP TRIGGER refuse_operator"));
    dialogs->clear();
    ASSERT_EQ(w->ExecuteAction(action::INT_SAVE, -1), 0) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(count(QStringLiteral("CC_Question")), 1);
    const QString text = stored(QStringLiteral("SELECT QuestionText FROM CC_Question"));
    const QString answer
        = stored(QStringLiteral("SELECT AnswerText FROM CC_Answer ORDER BY AnswerID LIMIT 1 OFFSET 2"));
    const QString stored = QDir(platform::programFolder()).filePath(QStringLiteral("db/images/"));
    EXPECT_TRUE(text.contains(stored + QStringLiteral("p.png\""))) << text.toStdString();
    EXPECT_TRUE(answer.contains(stored + QStringLiteral("p_1.png\""))) << answer.toStdString();
    EXPECT_EQ(QImage(images.filePath(QStringLiteral("p.png"))).pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(QImage(images.filePath(QStringLiteral("p_1.png"))).pixelColor(0, 0), QColor(Qt::blue));
}

TEST_F(QuestionSave, BlankHintAndExplanationReopenEmpty)
{
    // No hint or explanation is set. After reopening, both must be empty strings, not empty HTML
    // documents.
    frmQuestionEntry* w = startQuestion();
    fillSingleCorrect(w, QStringLiteral("plain"));
    dialogs->clear();
    ASSERT_EQ(w->ExecuteAction(action::INT_SAVE, -1), 0) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    editFirstListed(w);
    EXPECT_TRUE(w->m_sHintHTML.isEmpty()) << w->m_sHintHTML.toStdString();
    EXPECT_TRUE(w->m_sExplanationHTML.isEmpty()) << w->m_sExplanationHTML.toStdString();
}

TEST_F(QuestionSave, BlanksKeepEntitiesAndColoursApart)
{
    frmQuestionEntry* w = startQuestion();
    // Type 6 with txtmtp set to 2 gives two blank rows. One holds a coloured font and the other an
    // HTML entity.
    chooseType(w, 6);
    w->txtmtp()->setText(QStringLiteral("2"));
    ASSERT_EQ(w->rows().size(), 2);
    w->CtrDOCTYPEHTML()->setText(doc(QStringLiteral("___ is red and ___ is alpha")));
    writeRow(w, 0, doc(QStringLiteral("<FONT color=#ff0000>red</FONT>")));
    writeRow(w, 1, doc(QStringLiteral("&#945;")));
    dialogs->clear();
    ASSERT_EQ(w->ExecuteAction(action::INT_SAVE, -1), 0) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    // All blanks are joined into one CC_Answer row. SplitBlankAnswers must give two parts back,
    // despite the entity and the markup.
    ASSERT_EQ(count(QStringLiteral("CC_Answer")), 1);
    const QStringList parts = modUtility::SplitBlankAnswers(stored(QStringLiteral("SELECT AnswerText FROM CC_Answer")));
    ASSERT_EQ(parts.size(), 2);

    editFirstListed(w);
    EXPECT_EQ(w->txtmtp()->text(), QStringLiteral("2"));
    ASSERT_EQ(w->rows().size(), 2);
    // On reopening, the coloured blank's label shows plain "red" while its HTML keeps the colour.
    // The alpha may come back as the character U+03B1 or as its entity; either is accepted.
    EXPECT_EQ(w->rows().at(0).msfLblAnswerText->text(), QStringLiteral("red"));
    EXPECT_TRUE(w->rows().at(0).txtAnswerHTML->text().contains(QStringLiteral("#ff0000"), Qt::CaseInsensitive));
    EXPECT_TRUE(w->rows().at(1).txtAnswerHTML->text().contains(QChar(0x3b1))
        || w->rows().at(1).txtAnswerHTML->text().contains(QStringLiteral("&#945;")));
    EXPECT_TRUE(w->rows().at(1).txtAnswerText->isHidden());
}

TEST_F(QuestionSave, OtherTypesStoreNoSubTypeAfterAComprehensionQuestion)
{
    // Save and Continue keeps the window open. The comprehension question stores sub-type 7; the
    // next, a type 1 question, must store sub-type 0 and group 0 rather than carry them over.
    frmQuestionEntry* w = startQuestion();
    chooseType(w, 11);
    chooseSubType(w, 7);
    w->CtrDOCTYPEHTML()->setText(doc(QStringLiteral("About the passage")));
    w->m_sComprehensionQue = doc(QStringLiteral("Once upon a time"));
    dialogs->clear();
    ASSERT_EQ(w->ExecuteAction(action::INT_SAVE_CONTINUE, -1), 0)
        << dialogs->texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT SubQuestionTypeId FROM CC_Question")).toInt(), 7);
    chooseType(w, 1);
    fillSingleCorrect(w, QStringLiteral("Plain"));
    ASSERT_EQ(w->ExecuteAction(action::INT_SAVE_CONTINUE, -1), 0)
        << dialogs->texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT SubQuestionTypeId FROM CC_Question WHERE QuestionTypeID = 1")).toInt(), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT GroupId FROM CC_Question WHERE QuestionTypeID = 1")).toInt(), 0);
}

TEST_F(QuestionSave, MatchThePairsKeepsTheUsersPicture)
{
    const QString mine = outsidePicture(QStringLiteral("mine.png"));
    // An answer row holds a picture path from another machine's db\images folder plus a picture
    // the user inserted.
    addQuestion(4, 1, QStringLiteral("Match"), QString(), 13);
    const QString rowPicture = QStringLiteral("C:\\old\\db\\images\\number1_3.bmp");
    addAnswer(1, 4, doc(QStringLiteral("<IMG src=\"%1\"><IMG src=\"%2\">").arg(rowPicture, mine)), 1);
    addAnswer(2, 4, QStringLiteral("two"), 0);
    frmQuestionEntry* w = open();
    editFirstListed(w);
    // On opening, the old path is shown under this program's images folder. The user's own picture
    // keeps its path.
    EXPECT_EQ(w->txtmtp()->text(), QStringLiteral("3"));
    const QString html = w->rows().at(0).txtAnswerHTML->text();
    const QString images = QDir(platform::programFolder()).filePath(QStringLiteral("db/images/"));
    EXPECT_TRUE(html.contains(images + QStringLiteral("number1_3.bmp"))) << html.toStdString();
    EXPECT_TRUE(html.contains(mine)) << html.toStdString();

    dialogs->clear();
    // Saving stores number1_3.bmp once and keeps the user's picture.
    ASSERT_EQ(w->ExecuteAction(action::INT_SAVE, -1), 0) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    const QString saved = stored(QStringLiteral("SELECT AnswerText FROM CC_Answer WHERE AnswerID = 1"));
    EXPECT_EQ(saved.count(QStringLiteral("number1_3.bmp")), 1) << saved.toStdString();
    EXPECT_TRUE(saved.contains(QStringLiteral("mine"))) << saved.toStdString();
}

TEST_F(QuestionSave, UnapprovingAQuestionUsedInATestAsksFirst)
{
    // Question 9 is approved and used by custom test 3. UserCanApprove must be set for the
    // approval box to count.
    addQuestion(9, 1, QStringLiteral("Used"));
    exec(QStringLiteral("UPDATE CC_Question SET IsApproved = 1"));
    addAnswer(1, 9, QStringLiteral("a"), 1);
    addAnswer(2, 9, QStringLiteral("b"), 0);
    exec(QStringLiteral("INSERT INTO T_CustomTestQues (CustomTestID, QuestionID) VALUES (3, 9)"));
    UserCanApprove = 1;
    frmQuestionEntry* w = open();
    editFirstListed(w);
    ASSERT_TRUE(w->chkApprovedQuestion()->isChecked());
    w->chkApprovedQuestion()->setChecked(false);
    dialogs->clear();
    // With this answer, the save is refused and the question stays approved. With the answer at
    // 663, the same save goes through and clears IsApproved. The prompt names the question by
    // "Que. Id. :9".
    dialogs->answer(7);
    EXPECT_NE(w->ExecuteAction(action::INT_SAVE, -1), 0);
    ASSERT_EQ(dialogs->count(), 1);
    EXPECT_EQ(dialogs->last().caption, QStringLiteral("Questions Approve"));
    EXPECT_TRUE(dialogs->last().text.startsWith(
        QStringLiteral("Selected question is uesd in test(s). Are you sure you want to unapprove it? ")));
    EXPECT_TRUE(dialogs->last().text.endsWith(QStringLiteral("Que. Id. :9")));
    EXPECT_EQ(value(QStringLiteral("SELECT IsApproved FROM CC_Question")).toInt(), 1);

    dialogs->clear();
    dialogs->answer(6);
    EXPECT_EQ(w->ExecuteAction(action::INT_SAVE, -1), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT IsApproved FROM CC_Question")).toInt(), 0);
    // UserCanApprove is a global, so it is reset for later tests.
    UserCanApprove = 0;
}

// Save and Continue starts the next question with the type just saved: the type list, the answer
// panel and the type the window works with agree, whatever the type.
TEST_F(QuestionSave, SaveAndContinueKeepsListPanelAndTypeTogether)
{
    // Fills every row's text box with "answer 1", "answer 2" and so on.
    const auto fillRows = [](frmQuestionEntry* w) {
        for (int i = 0; i < w->rowCount(); ++i)
            w->rows().at(i).txtAnswerText->setText(QStringLiteral("answer %1").arg(i + 1));
    };
    // Each case gives a type, the heading of its marker column, its row count, and how to mark the
    // answer. Type 7 has no rows. Type 4 comes again after 7 to show that the panel comes back.
    const struct
    {
        qint64 type;
        const char* heading; // of the marker column; "" when the answers have no rows
        int rows;
        std::function<void(frmQuestionEntry*)> answer;
    } cases[] = {
        { 1, "Opt.", 4,
            [&](frmQuestionEntry* w) {
                fillRows(w);
                w->rows().at(2).optAnswerSingle->setChecked(true);
            } },
        { 4, "Opt.", 2, [](frmQuestionEntry* w) { w->rows().at(0).optAnswerSingle->setChecked(true); } },
        { 2, "Check", 4,
            [&](frmQuestionEntry* w) {
                fillRows(w);
                w->rows().at(0).chkAnswerMultiple->setChecked(true);
                w->rows().at(3).chkAnswerMultiple->setChecked(true);
            } },
        { 3, "Seq.", 4,
            [&](frmQuestionEntry* w) {
                fillRows(w);
                for (int i = 0; i < 4; ++i)
                    w->rows().at(i).txtAnswerSequence->setText(QString::number(4 - i));
            } },
        { 7, "", 0, [](frmQuestionEntry*) {} },
        { 4, "Opt.", 2, [](frmQuestionEntry* w) { w->rows().at(1).optAnswerSingle->setChecked(true); } },
    };
    frmQuestionEntry* w = startQuestion();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        chooseType(w, c.type);
        w->CtrDOCTYPEHTML()->setText(doc(QStringLiteral("Question of type %1").arg(c.type)));
        c.answer(w);
        dialogs->clear();
        ASSERT_EQ(w->ExecuteAction(action::INT_SAVE_CONTINUE, -1), 0)
            << dialogs->texts().join(QLatin1Char('|')).toStdString();
        QCoreApplication::processEvents(); // the type's timers, as the window runs them
        ASSERT_EQ(
            value(QStringLiteral("SELECT QuestionTypeID FROM CC_Question ORDER BY QuestionID DESC LIMIT 1")).toInt(),
            c.type);

        // After Save and Continue, the type list, CurrentAnswerType and the answer panel must all
        // show the type just saved.
        EXPECT_EQ(w->cboAnswerType()->ItemData(w->cboAnswerType()->ListIndex()), c.type);
        EXPECT_EQ(CurrentAnswerType, c.type);
        // A type with no rows hides the answer panel and ticks "Question Only" instead.
        if (c.rows == 0) {
            EXPECT_TRUE(w->fraAnswerOption()->isHidden());
            EXPECT_TRUE(w->chkDemoQuestion(1)->isChecked()); // "Question Only"
            continue;
        }
        EXPECT_FALSE(w->fraAnswerOption()->isHidden());
        EXPECT_EQ(w->Label5()->text(), QLatin1String(c.heading));
        ASSERT_EQ(w->rowCount(), c.rows);
        // Only the marker widget of the type is visible, and no option is left chosen from the
        // last question.
        for (const AnswerRow& r : w->rows()) {
            EXPECT_EQ(r.optAnswerSingle->isVisibleTo(w), QLatin1String(c.heading) == QLatin1String("Opt."));
            EXPECT_EQ(r.chkAnswerMultiple->isVisibleTo(w), c.type == 2);
            EXPECT_EQ(r.txtAnswerSequence->isVisibleTo(w), c.type == 3);
            EXPECT_FALSE(r.optAnswerSingle->isChecked());
        }
        // True/false rows come back filled with "True" and "False"; other types start with empty
        // rows.
        if (c.type == 4) {
            EXPECT_EQ(w->rows().at(0).txtAnswerText->text(), QStringLiteral("True"));
            EXPECT_EQ(w->rows().at(1).txtAnswerText->text(), QStringLiteral("False"));
        } else {
            EXPECT_TRUE(w->rows().at(0).txtAnswerText->text().isEmpty());
        }
    }
    // One question is stored per case, six in all.
    EXPECT_EQ(count(QStringLiteral("CC_Question")), qint64(std::size(cases)));

    // A passage question keeps its sub-type too: a true/false question on the passage is followed
    // by another, not by rows of true/false under "SINGLE CORRECT".
    chooseType(w, 11);
    chooseSubType(w, 4);
    w->CtrDOCTYPEHTML()->setText(doc(QStringLiteral("On the passage")));
    w->m_sComprehensionQue = doc(QStringLiteral("A passage"));
    // Sub-type 4 gives two true/false rows. After Continue, the same sub-type, rows and texts must
    // come back, with no option chosen.
    ASSERT_EQ(w->rowCount(), 2);
    w->rows().at(1).optAnswerSingle->setChecked(true);
    dialogs->clear();
    ASSERT_EQ(w->ExecuteAction(action::INT_SAVE_CONTINUE, -1), 0)
        << dialogs->texts().join(QLatin1Char('|')).toStdString();
    QCoreApplication::processEvents();
    EXPECT_EQ(w->cboAnswerType()->ItemData(w->cboAnswerType()->ListIndex()), 11);
    ASSERT_GE(w->cbosubqtype()->ListIndex(), 0);
    EXPECT_EQ(w->cbosubqtype()->ItemData(w->cbosubqtype()->ListIndex()), 4);
    EXPECT_EQ(CurrentSubQuestionType, 4);
    ASSERT_EQ(w->rowCount(), 2);
    EXPECT_EQ(w->rows().at(0).txtAnswerText->text(), QStringLiteral("True"));
    EXPECT_EQ(w->rows().at(1).txtAnswerText->text(), QStringLiteral("False"));
    EXPECT_FALSE(w->rows().at(1).optAnswerSingle->isChecked());
}

// "admin" is the built-in administrator whatever its letter case: the user list shows, a user must
// be chosen, and the question is stored as that user's.
TEST_F(QuestionSave, AdministratorIsKnownWithoutRegardToLetterCase)
{
    // Tina is an ordinary user the administrator can pick from the list.
    exec(QStringLiteral(
        "INSERT INTO Admin_User (UserID, UserName, UserPassword, Role) VALUES ('tina', 'Tina', 'x', 0)"));
    for (const char* id : { "admin", "Admin", "ADMIN" }) {
        SCOPED_TRACE(id);
        CurrentUserId = QLatin1String(id);
        // Questions and operators are deleted each pass, so the single-row queries below read this
        // pass's save.
        exec(QStringLiteral("DELETE FROM CC_Question"));
        exec(QStringLiteral("DELETE FROM CC_Operator"));
        frmQuestionEntry* w = startQuestion();
        EXPECT_FALSE(w->cboUserNameInner()->isHidden());
        fillSingleCorrect(w, QStringLiteral("Whose?"));

        // The "ALL" entry at index 0 is refused with a request to pick a user.
        w->cboUserNameInner()->setListIndex(0); // "ALL"
        dialogs->clear();
        EXPECT_EQ(w->ExecuteAction(action::INT_SAVE_DIRTY, -1), CatalogueForm::kSaveRefused);
        EXPECT_TRUE(dialogs->saw(QStringLiteral("Please select username.")));
        EXPECT_EQ(count(QStringLiteral("CC_Question")), 0);

        // Finds the list row whose column 1 holds the user id "tina". It must come after "ALL", so
        // its index is at least 1.
        int tina = -1;
        for (int i = 0; i < w->cboUserNameInner()->ListCount(); ++i)
            if (w->cboUserNameInner()->List(i, 1) == QLatin1String("tina"))
                tina = i;
        ASSERT_GE(tina, 1);
        w->cboUserNameInner()->setListIndex(tina);
        dialogs->clear();
        ASSERT_EQ(w->ExecuteAction(action::INT_SAVE_DIRTY, -1), 0)
            << dialogs->texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(value(QStringLiteral("SELECT OperatorId FROM CC_Operator")).toString(), QStringLiteral("tina"));
        Forms::unload(QStringLiteral("frmQuestionEntry"));
        // Deferred deletes are flushed so the unloaded window is really destroyed before the next
        // pass starts a new one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Any other user is never asked and stores his own id.
    CurrentUserId = QStringLiteral("tina");
    exec(QStringLiteral("DELETE FROM CC_Question"));
    exec(QStringLiteral("DELETE FROM CC_Operator"));
    frmQuestionEntry* w = startQuestion();
    EXPECT_TRUE(w->cboUserNameInner()->isHidden());
    fillSingleCorrect(w, QStringLiteral("Mine"));
    ASSERT_EQ(w->ExecuteAction(action::INT_SAVE_DIRTY, -1), 0) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT OperatorId FROM CC_Operator")).toString(), QStringLiteral("tina"));
}

// --- comprehension groups ---------------------------------------------------------------------------------

TEST_F(QuestionSave, ComprehensionStartsANewGroupShownReadOnly)
{
    // An existing question sits in group 4.
    addQuestion(1, 1, QStringLiteral("Earlier"), QString(), 11);
    exec(QStringLiteral("UPDATE CC_Question SET GroupId = 4"));
    frmQuestionEntry* w = startQuestion();
    // A new comprehension question proposes group 5 (the highest group plus one) with both group
    // boxes ticked, and the id box read-only.
    chooseType(w, 11);
    EXPECT_TRUE(w->ChkNewGp()->isChecked());
    EXPECT_TRUE(w->chkAddGp()->isChecked());
    EXPECT_EQ(w->txtgpId()->text(), QStringLiteral("5"));
    EXPECT_FALSE(w->txtgpId()->isEnabled());

    // Unticking "new group" also unticks "add to group" and empties the id. Ticking "add to group"
    // fills in the existing group 4 and makes the id editable.
    w->ChkNewGp()->setChecked(false);
    EXPECT_FALSE(w->chkAddGp()->isChecked());
    EXPECT_TRUE(w->txtgpId()->text().isEmpty());
    w->chkAddGp()->setChecked(true);
    EXPECT_EQ(w->txtgpId()->text(), QStringLiteral("4"));
    EXPECT_TRUE(w->txtgpId()->isEnabled());
}

TEST_F(QuestionSave, TwoUsersStartingGroupsGetTwoGroups)
{
    // Both windows showed the same guess; each save takes its own id.
    frmQuestionEntry* first = startQuestion();
    // A second writer saves a comprehension question with a new group through the entry class
    // directly, after the window has shown its guess of 1.
    clsQuestionEntry other;
    chooseType(first, 11);
    chooseSubType(first, 7);
    ASSERT_EQ(first->txtgpId()->text(), QStringLiteral("1"));
    first->CtrDOCTYPEHTML()->setText(doc(QStringLiteral("Mine")));
    first->m_sComprehensionQue = doc(QStringLiteral("My passage"));

    other.Chapter_Id(1);
    other.QuestionType_Id(11);
    other.Question_Text(EncryptText(doc(QStringLiteral("Theirs")), 1));
    other.ComprehensionQue(EncryptText(doc(QStringLiteral("Their passage")), 1));
    other.QuestionGroup_ID(1);
    other.NewGroup(true);
    other.CurruntUser(QStringLiteral("admin"));
    // Update writes the other question first, so the window's later save has to take a group id of
    // its own.
    ASSERT_TRUE(other.Update(0, 0));

    dialogs->clear();
    ASSERT_EQ(first->ExecuteAction(action::INT_SAVE, -1), 0) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    // Two passages and two distinct groups. The window's group is found as the one on the question
    // that is not the other writer's, and it holds "My passage".
    EXPECT_EQ(count(QStringLiteral("CC_Questions_Comprehensive")), 2);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(DISTINCT GroupId) FROM CC_Question")).toInt(), 2);
    const qint64 mine
        = value(QStringLiteral("SELECT GroupId FROM CC_Question WHERE QuestionID <> ?"), { other.Question_Id() })
              .toLongLong();
    EXPECT_TRUE(
        stored(QStringLiteral("SELECT QuestionText FROM CC_Questions_Comprehensive WHERE GroupID = ?"), { mine })
            .contains(QStringLiteral("My passage")));
}

TEST_F(QuestionSave, SaveAndNextLetsASecondQuestionShareThePassage)
{
    frmQuestionEntry* w = startQuestion();
    chooseType(w, 11);
    chooseSubType(w, 7);
    w->CtrDOCTYPEHTML()->setText(doc(QStringLiteral("First about it")));
    w->m_sComprehensionQue = doc(QStringLiteral("Shared passage"));
    dialogs->clear();
    ASSERT_EQ(w->ExecuteAction(action::INT_SAVE_CONTINUE, -1), 0)
        << dialogs->texts().join(QLatin1Char('|')).toStdString();
    const qint64 group = value(QStringLiteral("SELECT GroupId FROM CC_Question")).toLongLong();
    ASSERT_GT(group, 0);

    // The next question is a passage question again, with its group boxes, and nothing of the first.
    EXPECT_EQ(w->cboAnswerType()->ItemData(w->cboAnswerType()->ListIndex()), 11);
    EXPECT_FALSE(w->ChkNewGp()->isHidden());
    EXPECT_FALSE(w->chkAddGp()->isHidden());
    EXPECT_FALSE(w->cbosubqtype()->isHidden());
    EXPECT_FALSE(w->CtrDOCTYPEHTML()->Text().contains(QStringLiteral("First")));
    EXPECT_FALSE(w->IsDirty());

    // Unticking "new group" and ticking "add to group" fills in the group just made.
    w->ChkNewGp()->setChecked(false);
    w->chkAddGp()->setChecked(true);
    EXPECT_EQ(w->txtgpId()->text(), QString::number(group));
    chooseSubType(w, 7);
    w->CtrDOCTYPEHTML()->setText(doc(QStringLiteral("Second about it")));
    ASSERT_EQ(w->ExecuteAction(action::INT_SAVE, -1), 0) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(count(QStringLiteral("CC_Question")), 2);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM CC_Question WHERE GroupId = ?"), { group }).toInt(), 2);
    // The second question joins the group, and the passage is stored once, not per question.
    EXPECT_EQ(count(QStringLiteral("CC_Questions_Comprehensive")), 1);

    // Ids are taken as consecutive from the first. Each question is opened by number through the
    // list, and must show its own text, the shared passage and the group.
    const qint64 first = value(QStringLiteral("SELECT MIN(QuestionID) FROM CC_Question")).toLongLong();
    const QList<std::pair<qint64, const char*>> saved
        = { { first, "First about it" }, { first + 1, "Second about it" } };
    for (const auto& [id, text] : saved) {
        SCOPED_TRACE(text);
        w->ExecuteAction(action::INT_LIST, -1);
        w->txtQueID()->setText(QString::number(id));
        w->ExecuteAction(frmQuestionEntry::kEditByNumber, -1);
        EXPECT_TRUE(w->CtrDOCTYPEHTML()->Text().contains(QLatin1String(text)));
        EXPECT_TRUE(w->m_sComprehensionQue.contains(QStringLiteral("Shared passage")));
        EXPECT_EQ(w->txtgpId()->text(), QString::number(group));
    }
}

TEST_F(QuestionSave, PassageWindowRefusesAnEmptyPassageAndCloseKeepsIt)
{
    frmQuestionEntry* w = startQuestion();
    chooseType(w, 11);
    // Passage text already held by the window, which the passage window must show when it opens.
    w->m_sComprehensionQue = doc(QStringLiteral("Kept"));
    frmcompque* passage = nullptr;
    // Inside the modal window: Clear, then Save with nothing refuses with a message and leaves the
    // window open (result 0). Close then leaves it without changing the kept passage.
    core::setModalDriver([&](QDialog& d) {
        passage = qobject_cast<frmcompque*>(&d);
        ASSERT_NE(passage, nullptr);
        EXPECT_TRUE(passage->ctrlCompEditor1()->Text().contains(QStringLiteral("Kept")));
        passage->lblSave_Click(1); // Clear
        dialogs->clear();
        passage->lblSave_Click(0); // Save with nothing
        ASSERT_EQ(dialogs->count(), 1);
        EXPECT_EQ(dialogs->last().text, QStringLiteral("Please enter comprehension paragraph text."));
        EXPECT_EQ(dialogs->last().caption, QStringLiteral("Question Entry"));
        EXPECT_EQ(d.result(), 0); // still open
        passage->lblSave_Click(2); // Close
    });
    // This click opens the passage window modally, which hands it to the driver above.
    w->lblAnswerOption1_Click();
    ASSERT_NE(passage, nullptr);
    EXPECT_TRUE(w->m_sComprehensionQue.contains(QStringLiteral("Kept")));

    // The second opening writes new text and saves it, which replaces the kept passage.
    core::setModalDriver([&](QDialog&) {
        passage->ctrlCompEditor1()->setText(doc(QStringLiteral("New passage")));
        passage->lblSave_Click(0);
    });
    w->lblAnswerOption1_Click();
    EXPECT_TRUE(w->m_sComprehensionQue.contains(QStringLiteral("New passage")));
}

TEST(BlankAnswers, JoinedBlanksSplitBackWhateverTheyHold)
{
    // Round-trip cases cover one blank, an entity with markup, and an empty blank next to one that
    // holds '#'.
    const QList<QStringList> cases = {
        { QStringLiteral("a") },
        { QStringLiteral("&#945;"), QStringLiteral("<FONT color=#ff0000>red</FONT>") },
        { QString(), QStringLiteral("b#c") },
    };
    for (const QStringList& parts : cases)
        EXPECT_EQ(modUtility::SplitBlankAnswers(modUtility::JoinBlankAnswers(parts)), parts);
    // Plain text that was not joined still splits at each '#'.
    EXPECT_EQ(modUtility::SplitBlankAnswers(QStringLiteral("a#b#c")),
        (QStringList { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") }));
    // What the scrambler makes of the joined text still splits.
    const QString joined = modUtility::JoinBlankAnswers({ QStringLiteral("x"), QStringLiteral("y") });
    // Joined text that is scrambled and then unscrambled still splits into its two blanks.
    EXPECT_EQ(modUtility::SplitBlankAnswers(DecryptText(EncryptText(joined, 1), 1)).size(), 2);
}
