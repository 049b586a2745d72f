// The question window: its list (paging, filters, rights, unsafe input), opening a stored question,
// the answer panel by question type with its counts, and the list's commands.

#include "QuestionEntryFixture.h"

#include "catalogue/frmQuestionType.h"
#include "controls/ctrlNavigation.h"
#include "controls/ctrlPageControl.h"
#include "core/ChildForm.h"
#include "core/FormHelpers.h"
#include "core/Modal.h"
#include "core/Scrambler.h"
#include "core/UserRights.h"
#include "forms/CatalogueParts.h"
#include "platform/ComboList.h"
#include "platform/FlexGrid.h"
#include "questions/QuestionEntryParts.h"
#include "questions/frmQuestionEntry.h"
#include "richcontent/HtmlEntities.h"
#include "richcontent/ctrlEditor.h"
#include "richcontent/modHTML.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QShortcut>
#include <QTest>

using namespace modMainModule;

// --- the list ---------------------------------------------------------------------------------------

TEST_F(QuestionEntry, ListPagesNewestFirstAndCountsTheLastPage)
{
    // The fixture stamps question i at minute i, so question 23 is the newest and heads the list.
    for (int i = 1; i <= 23; ++i)
        addQuestion(i, 1, QStringLiteral("Question %1").arg(i));
    frmQuestionEntry* w = open();
    w->ExecuteAction(action::INT_LIST, -1);
    // RecordsLabelText is the counter the list writes; the default page holds ten rows.
    EXPECT_EQ(RecordsLabelText, QStringLiteral("1 to 10 of 23"));
    EXPECT_EQ(listedIds(w).first(), 23); // newest first
    // Column 6 holds the question's listed text and column 1 its id.
    EXPECT_EQ(w->grid()->TextMatrix(1, 6), QStringLiteral("Question 23"));
    // Code 14 reaches the last page of three rows: positions 21 to 23 for ids 3, 2 and 1.
    w->ctrlNavigation1_NavigationClick(14);
    EXPECT_EQ(RecordsLabelText, QStringLiteral("21 to 23 of 23"));
    EXPECT_EQ(listedIds(w), (QList<qint64> { 3, 2, 1 }));
    // Column 0 is the running position over all pages, not the row on the page.
    EXPECT_EQ(w->grid()->TextMatrix(1, 0), QStringLiteral("21"));
}

// Every column of a listed row, read with the page: the course ids through the chapter, empty
// numbers shown as 0, the approval picture, the list font on each cell and the even rows shaded,
// on the first page and again after moving to the next page and back.
TEST_F(QuestionEntry, ListRowsShowEveryColumnOnEveryPage)
{
    // Odd ids go to chapter 1 of Maths with topic 1, and even ids to chapter 2 of Art with no
    // topic. Each row's course columns can then be checked from the parity of its id.
    for (int i = 1; i <= 13; ++i)
        addQuestion(i, i % 2 ? 1 : 2, QStringLiteral("Question %1").arg(i), QString(), 1, i % 2 ? 1 : 0);
    // Only question 12 gets empty marks, approval, demo and a sub type, so the cells that depend
    // on them differ on that row alone.
    exec(QStringLiteral("UPDATE CC_Question SET Marks = NULL, IsApproved = 1, IsDemo = 1, SubQuestionTypeId = 4 "
                        "WHERE QuestionID = 12"));
    frmQuestionEntry* w = open();
    w->ExecuteAction(action::INT_LIST, -1);
    FlexGrid* g = w->grid();
    // Checks every row of the page shown. firstPosition is the position of row 1, for example 11
    // on page 2, so row 2 there must read 12.
    auto expectRows = [&](const QList<qint64>& ids, int firstPosition) {
        ASSERT_EQ(listedIds(w), ids);
        for (int r = 1; r <= ids.size(); ++r) {
            const qint64 id = ids.at(r - 1);
            SCOPED_TRACE(testing::Message() << "question " << id);
            // Odd ids sit under chapter 1, subject 1, topic 1; even ids sit under chapter 2,
            // subject 2, topic 0.
            const bool odd = id % 2;
            EXPECT_EQ(g->TextMatrix(r, 0), QString::number(firstPosition + r - 1));
            EXPECT_EQ(g->TextMatrix(r, 2), odd ? QStringLiteral("1") : QStringLiteral("2")); // chapter
            EXPECT_EQ(g->TextMatrix(r, 3), odd ? QStringLiteral("1") : QStringLiteral("0")); // topic
            EXPECT_EQ(g->TextMatrix(r, 4), QStringLiteral("1"));
            EXPECT_EQ(g->TextMatrix(r, 6), QStringLiteral("Question %1").arg(id));
            // Empty marks are shown as 0.
            EXPECT_EQ(g->TextMatrix(r, 7), id == 12 ? QStringLiteral("0") : QStringLiteral("1")); // marks
            EXPECT_EQ(g->TextMatrix(r, 8), QStringLiteral("1")); // board
            EXPECT_EQ(g->TextMatrix(r, 9), QStringLiteral("1")); // class
            EXPECT_EQ(g->TextMatrix(r, 10), odd ? QStringLiteral("1") : QStringLiteral("2")); // subject
            EXPECT_EQ(g->TextMatrix(r, 11), id == 12 ? QStringLiteral("1") : QStringLiteral("0")); // demo
            EXPECT_EQ(g->TextMatrix(r, 14), QStringLiteral("1")); // duration
            EXPECT_EQ(g->TextMatrix(r, 17), id == 12 ? QStringLiteral("4") : QStringLiteral("0"));
            ASSERT_NE(g->item(r, 15), nullptr);
            // Column 15 keeps the path of the approval picture in its user data, not as its text.
            const QString picture = g->item(r, 15)->data(Qt::UserRole).toString();
            EXPECT_TRUE(picture.endsWith(
                id == 12 ? QLatin1String("/Active_Simple.gif") : QLatin1String("/InActiveRed_Simple.gif")));
            // The picture the program ships, found by the name the program folder gives it.
            EXPECT_FALSE(QPixmap(picture).isNull()) << picture.toStdString();
            // Every column of the row must carry the list font, and only even rows carry a
            // background.
            for (int c = 0; c < g->Cols(); ++c) {
                ASSERT_NE(g->item(r, c), nullptr) << c;
                EXPECT_EQ(g->item(r, c)->font().family(), QStringLiteral("Arial Unicode MS")) << c;
                EXPECT_EQ(g->item(r, c)->data(Qt::BackgroundRole).isValid(), r % 2 == 0) << c;
            }
        }
    };
    // With 13 questions at ten a page, page 1 holds 13..4 and page 2 holds 3..1 at positions 11 to
    // 13. Coming back must rebuild page 1 the same way.
    expectRows({ 13, 12, 11, 10, 9, 8, 7, 6, 5, 4 }, 1);
    w->ctrlNavigation1_NavigationClick(13); // next
    expectRows({ 3, 2, 1 }, 11);
    w->ctrlNavigation1_NavigationClick(12); // previous
    expectRows({ 13, 12, 11, 10, 9, 8, 7, 6, 5, 4 }, 1);
}

TEST_F(QuestionEntry, ListKeepsNormalUsersToTheirSubjectsOnEveryPath)
{
    // Question 1 is in subject 1 (Maths) and question 2 in subject 2 (Art).
    addQuestion(1, 1, QStringLiteral("Maths question"));
    addQuestion(2, 2, QStringLiteral("Art question"));
    // A normal user allowed subject 1 only.
    CurrentUserIsAdmin = 0;
    AllowedSubjectIds = QStringLiteral("1");
    frmQuestionEntry* w = open();

    w->ExecuteAction(action::INT_LIST, -1); // board "ALL"
    EXPECT_EQ(listedIds(w), (QList<qint64> { 1 }));

    // Searching straight for the number of a forbidden subject must still obey the subject limit.
    w->txtSearchQID()->setText(QStringLiteral("2")); // a number of a subject he may not see
    w->ExecuteAction(action::INT_LIST, -1);
    EXPECT_TRUE(listedIds(w).isEmpty());
    // An empty list reports "Zero records" instead of a range.
    EXPECT_EQ(RecordsLabelText, QStringLiteral("Zero records"));

    w->txtSearchQID()->setText(QStringLiteral("1"));
    w->ExecuteAction(action::INT_LIST, -1);
    EXPECT_EQ(listedIds(w), (QList<qint64> { 1 }));
}

TEST_F(QuestionEntry, ListFiltersByDatesNumberAndWords)
{
    // Question 2 is stamped late on the day that the first case uses as its to-date, and question
    // 3 at the first second of the next day.
    addQuestion(1, 1, QStringLiteral("Early"), QStringLiteral("2026-03-01 08:00:00"));
    addQuestion(2, 1, QStringLiteral("Late on the day"), QStringLiteral("2026-03-05 23:30:00"));
    addQuestion(3, 1, QStringLiteral("After"), QStringLiteral("2026-03-06 00:00:00"));
    frmQuestionEntry* w = open();

    struct Case
    {
        const char* what;
        const char* from; // "" unticked
        const char* to;
        const char* number;
        const char* words;
        QList<qint64> listed;
    };
    // Each case sets both ticks, the dates it gives, the number and the words. Three cases pass a
    // number or words with a quote or a pasted condition, and they must list nothing.
    const Case cases[] = {
        { "a to-date includes its whole day", "01/03/2026", "05/03/2026", "", "", { 2, 1 } },
        { "from the day after", "06/03/2026", "07/03/2026", "", "", { 3 } },
        { "a number alone", "", "", "3", "", { 3 } },
        { "a pasted condition lists nothing", "", "", "1 OR 1=1", "", {} },
        { "a quote in the number", "", "", "1'", "", {} },
        { "words of the text", "", "", "", "Late", { 2 } },
        { "a quote in the words", "", "", "", "x' OR '1'='1", {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty C string starts with 0, so *c.from tells a given date from an unticked one.
        w->DTPickerFromDateTick()->setChecked(*c.from != 0);
        w->DTPickerToDateTick()->setChecked(*c.to != 0);
        // A date is set only when the case gives one; an unticked picker keeps the previous case's
        // date.
        if (*c.from)
            w->DTPickerFromDate()->setDate(QDate::fromString(QLatin1String(c.from), QStringLiteral("dd/MM/yyyy")));
        if (*c.to)
            w->DTPickerToDate()->setDate(QDate::fromString(QLatin1String(c.to), QStringLiteral("dd/MM/yyyy")));
        w->txtSearchQID()->setText(QLatin1String(c.number));
        w->txtSearchText()->setText(QLatin1String(c.words));
        // Each case lists again with the pickers and boxes as set, and the results come newest
        // first.
        w->ExecuteAction(action::INT_LIST, -1);
        EXPECT_EQ(listedIds(w), c.listed);
    }
    // All three questions survive the pasted conditions, so no search text wrote to the table.
    EXPECT_EQ(count(QStringLiteral("CC_Question")), 3);
}

TEST_F(QuestionEntry, SearchImageRefusesHalfADateRange)
{
    frmQuestionEntry* w = open();
    // Only the To tick is set, so the search asks for the From date; the next step tests the
    // mirror case.
    w->DTPickerToDateTick()->setChecked(true);
    dialogs->clear();
    w->ImgSearchCriteriaUp_Click();
    ASSERT_EQ(dialogs->count(), 1);
    EXPECT_EQ(dialogs->last().text, QStringLiteral("Please select From Date."));

    w->DTPickerToDateTick()->setChecked(false);
    w->DTPickerFromDateTick()->setChecked(true);
    dialogs->clear();
    w->ImgSearchCriteriaUp_Click();
    ASSERT_EQ(dialogs->count(), 1);
    EXPECT_EQ(dialogs->last().text, QStringLiteral("Please select To Date."));
}

// The list shows a question's text on one line: pictures alone as "Contains image...", and the
// texts of paragraphs, list items and table cells kept apart by a blank.
TEST_F(QuestionEntry, ListTextShowsPicturesAndKeepsTextsApart)
{
    // Each case pairs a stored text with the one-line text the list must show.
    const struct
    {
        const char* what;
        const char* stored;
        const char* listed;
    } cases[] = {
        { "a picture alone", "<HTML><BODY><P><IMG src=\"C:\\x\\db\\images\\a.gif\"></P></BODY></HTML>",
            "Contains image..." },
        { "list items", "<HTML><BODY><UL><LI>Iron</LI><LI>Copper</LI></UL></BODY></HTML>", "Iron Copper" },
        { "table cells and rows",
            "<HTML><BODY><TABLE><TBODY><TR><TD>a1</TD><TD>b1</TD></TR><TR><TD>a2</TD><TD>b2</TD></TR></TBODY>"
            "</TABLE></BODY></HTML>",
            "a1 b1 a2 b2" },
        { "paragraphs and a break", "<HTML><BODY><P>First</P><P>Second<BR>Third</P></BODY></HTML>",
            "First Second Third" },
        { "words of one paragraph stay as written", "<P>H<SUB>2</SUB>O is <B>water</B></P>", "H2O is water" },
        { "characters written as references", "<HTML><BODY><P>CaCO3 -&gt; CaO &amp; CO<SUB>2</SUB> &#945;</P></BODY></HTML>",
            "CaCO3 -> CaO & CO2 \xCE\xB1" },
        { "a paragraph and the table after it",
            "<HTML><BODY><P>Match the form:</P>\r\n<TABLE border=1><TBODY><TR><TD>Mirror Image</TD><TD>Plane</TD>"
            "</TR></TBODY></TABLE></BODY></HTML>",
            "Match the form: Mirror Image Plane" },
        { "text right before an opened table or paragraph",
            "<HTML><BODY>Given:<TABLE><TR><TD>x</TD></TR></TABLE>Find<P>y</P></BODY></HTML>", "Given: x Find y" },
        // The second cleaning (with "&nbsp;") takes the blank from the start of a body written inside
        // the body.
        { "a body inside the body", "<HTML><BODY>a<BODY>&nbsp;b</BODY></HTML>", "ab" },
        { "paragraph tags that the first cleaning brings together, a blank before a paragraph closes",
            "<HTML><BODY><DIV DESIGNTIMESP=1>x</DIV><</P>P>y </P></BODY></HTML>", "x y" },
    };
    // Case i is stamped at minute 59 - i, so case 0 is the newest and case i lands on grid row i +
    // 1. The ten cases take minutes 59 down to 50.
    for (int i = 0; i < int(std::size(cases)); ++i)
        exec(QStringLiteral("INSERT INTO CC_Question (QuestionID, ChapterID, QuestionTypeID, QuestionText, "
                            "LastUpdateDate) VALUES (?, 1, 1, ?, ?)"),
            { i + 1, EncryptText(QLatin1String(cases[i].stored), 1),
                QStringLiteral("2026-01-01 00:%1:00").arg(59 - i, 2, 10, QLatin1Char('0')) });
    frmQuestionEntry* w = open();
    w->ExecuteAction(action::INT_LIST, -1);
    for (int i = 0; i < int(std::size(cases)); ++i) {
        SCOPED_TRACE(cases[i].what);
        // fromUtf8 is used because one expected text is written as UTF-8 bytes.
        EXPECT_EQ(w->grid()->TextMatrix(i + 1, 6), QString::fromUtf8(cases[i].listed));
    }
}

// The list joins a text's blocks with one blank exactly where the block expression does: over a
// table of awkward texts and many texts put together from pieces of tags, blanks and letters.
TEST(QuestionListText, BlocksAreJoinedAsTheBlockExpressionJoinsThem)
{
    // Hand-picked texts: empty text, blank runs, and lookalike tag names such as prex, brx or thx
    // beside real block tags. They also hold a tag left open, broken bracket nesting, and letters
    // beyond ASCII inside and after tag names.
    QStringList texts = {
        QString(),
        QStringLiteral("plain words"),
        QStringLiteral("<P>a</P>  <p>b</p>"),
        QStringLiteral(" \t<br>x<BR/>y<br \r\n />z<brx>w<br/ >v"),
        QStringLiteral("<pre>p</pre><prex>q<p/>r<p/x>s<th>t<thx>u<thead class=\"a\">v<tfoot\n>w"),
        QStringLiteral("<h1>a</h7><H6 >b<hr/><hr x/><div class=x y=z>c</DIV>d<blockquote>e"),
        QStringLiteral("<td class=x no end <tr>after"),
        QStringLiteral("a <img src=\"x.gif\"> b <li>"),
        QStringLiteral("<bloc\u212Aquote>kelvin</BLOCKQUOTE>"),
        QStringLiteral("<p>\u00A0<p>\u00A0x"),
        QStringLiteral("<<p>>"),
        QStringLiteral("</>< p>< /p><//p>"),
        // Longer texts: runs and blanks far into them, letters beyond ASCII among and after them.
        QStringLiteral("<p>a long paragraph of plain words before it</p> <d\u0131v>x</DIV> <p>y"),
        QStringLiteral("<p>a long paragraph of plain words, and more words</p>\n<L\u0130> \u017F"),
        QStringLiteral("<p>\u201Cquoted\u201D words of a paragraph long enough</p> <li>k</li>"),
    };
    // Pieces for the random texts: brackets, slashes, kinds of blank, tag names in both cases, and
    // whole tags. Random joins of them make partial and malformed tags.
    const QStringList pieces = { QStringLiteral("<"), QStringLiteral(">"), QStringLiteral("/"), QStringLiteral(" "),
        QStringLiteral("\t"), QStringLiteral("\r\n"), QStringLiteral("\u00A0"), QStringLiteral("p"), QStringLiteral("P"),
        QStringLiteral("br"), QStringLiteral("Br"), QStringLiteral("pre"), QStringLiteral("th"), QStringLiteral("thead"),
        QStringLiteral("h1"), QStringLiteral("h7"), QStringLiteral("hr"), QStringLiteral("li"), QStringLiteral("x"),
        QStringLiteral("="), QStringLiteral("\""), QStringLiteral("<p>"), QStringLiteral("</P>"), QStringLiteral("<br/>"),
        QStringLiteral("<br />"), QStringLiteral("<TD class=x>"), QStringLiteral("word"), QStringLiteral("k") };
    // A fixed seed gives the same 3000 texts on every run, so a failure can be repeated.
    QRandomGenerator random(87);
    for (int i = 0; i < 3000; ++i) {
        QString text;
        // Each random text joins 1 to 14 pieces.
        const int count = 1 + int(random.bounded(14));
        for (int k = 0; k < count; ++k)
            text += pieces.at(int(random.bounded(int(pieces.size()))));
        texts << text;
    }
    // QString(text) makes a copy first, because replace changes the string it is called on and
    // text is a const reference.
    for (const QString& text : texts)
        ASSERT_EQ(questionentry::joinBlocks(text), QString(text).replace(questionentry::blockRun(), QStringLiteral(" ")))
            << qPrintable(text);
}

// A text is cleaned a second time (with "&nbsp;") only where that cannot change what the list shows:
// over many made texts of paragraph, body and break tags, blanks and design-time words, the list text
// is the one of a text always cleaned twice.
TEST(QuestionListText, OneCleaningShowsWhatTwoShow)
{
    // The reference path: take out the body, clean it with <BR>, clean it again with &nbsp;, join
    // blocks, strip tags, decode entities and trim the ends.
    const auto cleanedTwice = [](const QString& html) {
        QString t = modHTML::CleanHTMLBody(modUtility::GetHTMLBody(html), QStringLiteral("<BR>"));
        t = questionentry::joinBlocks(modHTML::CleanHTMLBody(t, QStringLiteral("&nbsp;")));
        return richcontent::decodeHtmlEntities(modHTML::StripHTMLTags(t)).trimmed();
    };
    const QStringList pieces = { QStringLiteral("<P>"), QStringLiteral("</P>"), QStringLiteral("<"),
        QStringLiteral("/"), QStringLiteral("P>"), QStringLiteral("<BODY>"), QStringLiteral("<body>"),
        QStringLiteral("<BoDy "), QStringLiteral("&nbsp;"), QStringLiteral(" "), QStringLiteral("x"),
        QStringLiteral("\r\n"), QStringLiteral("<BR>"), QStringLiteral("DESIGNTIMESP"),
        QStringLiteral(" designTimeSp=1"), QStringLiteral("<B>"), QStringLiteral(">") };
    // A different fixed seed is used here. Even rounds open with an html and body prefix, and odd
    // rounds are bare fragments.
    QRandomGenerator random(19);
    for (int i = 0; i < 3000; ++i) {
        QString text = i % 2 == 0 ? QStringLiteral("<HTML><BODY>") : QString();
        const int count = 1 + int(random.bounded(14));
        for (int k = 0; k < count; ++k)
            text += pieces.at(int(random.bounded(int(pieces.size()))));
        // Texts that count as blank are left out of the comparison.
        if (modHTML::IsBlankText(text))
            continue;
        // ListText takes the text as stored, so the text is encrypted first, the way the fixture
        // stores questions.
        ASSERT_EQ(clsQuestionEntry::ListText(EncryptText(text, 1)), cleanedTwice(text)) << qPrintable(text);
    }
}

// --- the answer panel -----------------------------------------------------------------------------------

TEST_F(QuestionEntry, PanelFollowsTheTypeAndItsCounts)
{
    // User type 101 has 2 as its QuestionTypeID1, and later steps check that it behaves as type 2.
    exec(QStringLiteral("INSERT INTO CC_QuestionType (QuestionTypeID, QuestionTypeName, QuestionTypeID1) "
                        "VALUES (101, 'Pick several', 2)"));
    frmQuestionEntry* w = open();
    w->ExecuteAction(action::INT_ADD, -1);
    ASSERT_EQ(w->mode(), action::MODE_ADD);

    // True/false over a count of 5: two rows.
    w->txtAnswerOptions()->setText(QStringLiteral("5"));
    chooseType(w, 4);
    EXPECT_EQ(rowLabels(w), (QStringList { QStringLiteral("A"), QStringLiteral("B") }));
    EXPECT_EQ(w->txtAnswerOptions()->text(), QStringLiteral("2"));
    EXPECT_TRUE(w->rows().at(0).optAnswerSingle->isVisibleTo(w));

    // Fill in the blanks with three blanks.
    chooseType(w, 6);
    // For type 6 the row count comes from the blank box, not the options box.
    w->txtmtp()->setText(QStringLiteral("3"));
    EXPECT_EQ(rowLabels(w),
        (QStringList { QStringLiteral("Fill in the blank :1"), QStringLiteral("Fill in the blank :2"),
            QStringLiteral("Fill in the blank :3") }));
    for (const AnswerRow& r : w->rows()) {
        // Blank rows show neither option nor check markers.
        EXPECT_FALSE(r.optAnswerSingle->isVisibleTo(w));
        EXPECT_FALSE(r.chkAnswerMultiple->isVisibleTo(w));
        EXPECT_EQ(frmQuestionEntry::topOf(r.txtAnswerText) % 385, 150 % 385);
    }
    dialogs->clear();
    // 10 is beyond the 1 to 9 blanks allowed, so there is one message and the three rows stay.
    w->txtmtp()->setText(QStringLiteral("10"));
    ASSERT_EQ(dialogs->count(), 1);
    EXPECT_EQ(dialogs->last().text, QStringLiteral("Please enter number of blank in question 1 to 9."));
    EXPECT_EQ(w->rows().size(), 3);

    // A count outside 2 to 10 is refused and replaced by 4.
    chooseType(w, 1);
    EXPECT_EQ(w->rows().size(), 4);
    dialogs->clear();
    // 12 lies outside 2 to 10, so the box goes back to 4 and four rows remain.
    w->txtAnswerOptions()->setText(QStringLiteral("12"));
    ASSERT_EQ(dialogs->count(), 1);
    EXPECT_EQ(dialogs->last().text, QStringLiteral("Please enter Options/Steps value between 2 and 10."));
    EXPECT_EQ(w->txtAnswerOptions()->text(), QStringLiteral("4"));
    EXPECT_EQ(w->rows().size(), 4);

    // A user type behaves as its base type.
    chooseType(w, 101);
    // Type 101 shows the Check heading and check boxes, and CurrentAnswerType records its base
    // type 2.
    EXPECT_EQ(w->Label5()->text(), QStringLiteral("Check"));
    EXPECT_TRUE(w->rows().at(0).chkAnswerMultiple->isVisibleTo(w));
    EXPECT_FALSE(w->rows().at(0).optAnswerSingle->isVisibleTo(w));
    EXPECT_EQ(CurrentAnswerType, 2);
}

TEST_F(QuestionEntry, ResizingKeepsEveryTypedText)
{
    frmQuestionEntry* w = open();
    w->ExecuteAction(action::INT_ADD, -1);
    chooseType(w, 1);
    ASSERT_EQ(w->rows().size(), 4);
    for (int i = 0; i < 4; ++i)
        w->rows().at(i).txtAnswerText->setText(QStringLiteral("t%1").arg(i + 1));

    // Growing from four rows to six keeps the four typed texts and adds empty rows; six rows bring
    // up the scroll bar.
    w->txtAnswerOptions()->setText(QStringLiteral("6"));
    ASSERT_EQ(w->rows().size(), 6);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(w->rows().at(i).txtAnswerText->text(), QStringLiteral("t%1").arg(i + 1));
    EXPECT_TRUE(w->rows().at(4).txtAnswerText->text().isEmpty());
    EXPECT_TRUE(w->VScroll1()->isVisibleTo(w));

    // A refused count keeps them too.
    dialogs->clear();
    // 11 is refused, and the refusal must not wipe what was typed.
    w->txtAnswerOptions()->setText(QStringLiteral("11"));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(w->rows().at(i).txtAnswerText->text(), QStringLiteral("t%1").arg(i + 1));

    // A change of type starts rows A and B of the new type empty; the rows after them keep their
    // texts, also through a type without rows and back.
    chooseType(w, 2);
    chooseType(w, 8);
    chooseType(w, 2);
    // Type 2 comes back with four rows after passing through type 8.
    ASSERT_EQ(w->rows().size(), 4);
    EXPECT_TRUE(w->rows().at(0).txtAnswerText->text().isEmpty());
    EXPECT_TRUE(w->rows().at(1).txtAnswerText->text().isEmpty());
    EXPECT_EQ(w->rows().at(2).txtAnswerText->text(), QStringLiteral("t3"));
    EXPECT_EQ(w->rows().at(3).txtAnswerText->text(), QStringLiteral("t4"));
}

TEST_F(QuestionEntry, ScrollingDownAndUpPutsRowsBack)
{
    frmQuestionEntry* w = open();
    w->ExecuteAction(action::INT_ADD, -1);
    chooseType(w, 1);
    // Ten rows, the most allowed, so the panel scrolls.
    w->txtAnswerOptions()->setText(QStringLiteral("10"));
    ASSERT_EQ(w->rows().size(), 10);
    QList<int> before;
    // Records the tops of each row's text box and label as pairs.
    for (const AnswerRow& r : w->rows())
        before << frmQuestionEntry::topOf(r.txtAnswerText) << frmQuestionEntry::topOf(r.lblAnswer);
    // Scrolling by 100 moves each row top up by the same amount.
    w->VScroll1()->setValue(100);
    EXPECT_EQ(frmQuestionEntry::topOf(w->rows().at(0).txtAnswerText), before.at(0) - 100);
    // Back at 0, every top returns to where it started, so scrolling does not shift rows.
    w->VScroll1()->setValue(0);
    QList<int> after;
    for (const AnswerRow& r : w->rows())
        after << frmQuestionEntry::topOf(r.txtAnswerText) << frmQuestionEntry::topOf(r.lblAnswer);
    EXPECT_EQ(after, before);
}

// --- opening a question ---------------------------------------------------------------------------------

TEST_F(QuestionEntry, GridRowAndNumberOpenEveryStoredField)
{
    // Question 7 fills every stored field: level 2, marks 2.5, duration 3, demo 1, question-only
    // 0, probable 1, a tag and approval. Its text, hint and explanation are encrypted as the
    // fixture stores them.
    exec(QStringLiteral(
             "INSERT INTO CC_Question (QuestionID, ChapterID, TopicID, QuestionTypeID, QuestionLevelID, QuestionText, "
             "Hint, Explanation, Marks, Duration, IsDemo, QuestionOnly, ProbableQuestion, LastUpdateDate, Tag, "
             "IsApproved) VALUES (7, 1, 1, 2, 2, ?, ?, ?, 2.5, 3, 1, 0, 1, '2026-02-02 10:00:00', 'Board 2019', 1)"),
        { EncryptText(QStringLiteral("<P>Which are even?</P>"), 1), EncryptText(QStringLiteral("<P>Halve</P>"), 1),
            EncryptText(QStringLiteral("<P>Two divides</P>"), 1) });
    // Answers 31 to 33; Two and Four are correct, so rows 0 and 2 are checked and row 1 is not.
    addAnswer(31, 7, QStringLiteral("Two"), 1);
    addAnswer(32, 7, QStringLiteral("Three"), 0);
    addAnswer(33, 7, QStringLiteral("Four"), 1);
    frmQuestionEntry* w = open();

    // The same checks run after each way of opening, so both ways must fill the face alike.
    auto check = [&](const char* how) {
        SCOPED_TRACE(how);
        EXPECT_EQ(w->mode(), action::MODE_EDIT);
        EXPECT_EQ(w->txtQuestionID()->text(), QStringLiteral("7"));
        EXPECT_EQ(w->cboBoard()->Text(), QStringLiteral("North"));
        EXPECT_EQ(w->cboSubject()->Text(), QStringLiteral("Maths"));
        EXPECT_EQ(catalogue::chosenId(w->cboChapter()), 1);
        EXPECT_EQ(w->cboTopic()->Text(), QStringLiteral("Union"));
        EXPECT_EQ(catalogue::chosenId(w->cboAnswerType()), 2);
        EXPECT_EQ(catalogue::chosenId(w->cboQuestionLevel()), 2);
        EXPECT_EQ(w->cboQuestionMarks()->text(), QStringLiteral("2.5"));
        EXPECT_EQ(w->txtDuration()->text(), QStringLiteral("3"));
        // Boxes 0, 1 and 2 must match the 1, 0, 1 stored for IsDemo, QuestionOnly and
        // ProbableQuestion.
        EXPECT_TRUE(w->chkDemoQuestion(0)->isChecked()); // stays set through a re-save
        EXPECT_FALSE(w->chkDemoQuestion(1)->isChecked());
        EXPECT_TRUE(w->chkDemoQuestion(2)->isChecked());
        EXPECT_TRUE(w->chkApprovedQuestion()->isChecked());
        EXPECT_EQ(w->txtQuestion_Year()->text(), QStringLiteral("Board 2019"));
        EXPECT_TRUE(w->CtrDOCTYPEHTML()->BodyText().contains(QStringLiteral("Which are even?")));
        // Hint and explanation are read from the HTML the window holds for them.
        EXPECT_TRUE(w->m_sHintHTML.contains(QStringLiteral("Halve")));
        EXPECT_TRUE(w->m_sExplanationHTML.contains(QStringLiteral("Two divides")));
        ASSERT_EQ(w->rows().size(), 3);
        const QStringList texts = { QStringLiteral("Two"), QStringLiteral("Three"), QStringLiteral("Four") };
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(w->rows().at(i).txtAnswerText->text(), texts.at(i));
            // Each row keeps the id of its stored answer.
            EXPECT_EQ(w->rows().at(i).txtAnswerID->text(), QString::number(31 + i));
            EXPECT_EQ(w->rows().at(i).chkAnswerMultiple->isChecked(), i != 1);
        }
    };

    w->ExecuteAction(action::INT_LIST, -1);
    w->grid()->setRow(1);
    w->ExecuteAction(action::INT_EDIT, -1);
    check("grid row");

    // Back to the list first, so the search by number starts from the list face.
    w->ExecuteAction(action::INT_LIST, -1);
    w->txtQueID()->setText(QStringLiteral("7"));
    w->ExecuteAction(frmQuestionEntry::kEditByNumber, -1);
    check("number");
}

TEST_F(QuestionEntry, BlankAnswersOpenAsOneRowPerPart)
{
    addQuestion(5, 1, QStringLiteral("Fill ___ and ___ and ___"), QString(), 6);
    // One stored answer holds all the blanks, split at '#'. Three parts give three rows and a
    // blank count of 3.
    addAnswer(1, 5, QStringLiteral("red#green#blue"), 1);
    frmQuestionEntry* w = open();
    w->ExecuteAction(action::INT_LIST, -1);
    w->grid()->setRow(1);
    w->ExecuteAction(action::INT_EDIT, -1);
    EXPECT_EQ(BlankCount, 3);
    EXPECT_EQ(w->txtmtp()->text(), QStringLiteral("3"));
    ASSERT_EQ(w->rows().size(), 3);
    EXPECT_EQ(w->rows().at(2).txtAnswerText->text(), QStringLiteral("blue"));
    EXPECT_EQ(w->rows().at(2).lblAnswer->text(), QStringLiteral("Fill in the blank :3"));
}

TEST_F(QuestionEntry, OpeningByNumberChecksTheNumberAndTheRights)
{
    addQuestion(1, 1, QStringLiteral("Maths question"));
    addQuestion(2, 2, QStringLiteral("Art question"));
    frmQuestionEntry* w = open();
    w->ExecuteAction(action::INT_LIST, -1);

    // Each case sets admin, edit right and allowed subjects, then types a number. It expects
    // either a message or none, and the mode the window ends in.
    struct Case
    {
        const char* what;
        int admin;
        int canEdit;
        const char* allowed;
        const char* number;
        const char* message;
        int mode;
    };
    const Case cases[] = {
        { "unknown number", 1, 0, "", "999", "No record found with given Question Number.", action::MODE_LIST },
        { "forbidden subject", 0, 1, "1", "2", "No record found with given Question Number.", action::MODE_LIST },
        { "no edit right", 0, 0, "1", "1", "Quizloom will not allow to edit question.Please contact to administrator.",
            action::MODE_LIST },
        { "allowed", 0, 1, "1", "1", "", action::MODE_EDIT },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CurrentUserIsAdmin = c.admin;
        UserCanEdit = c.canEdit;
        AllowedSubjectIds = QLatin1String(c.allowed);
        // Listing first puts the window back on the list face before each search.
        w->ExecuteAction(action::INT_LIST, -1);
        dialogs->clear();
        w->txtQueID()->setText(QLatin1String(c.number));
        w->ExecuteAction(frmQuestionEntry::kEditByNumber, -1);
        if (*c.message) {
            ASSERT_GE(dialogs->count(), 1);
            // Only the first message asked is checked; the refusal cases end on the list face.
            EXPECT_EQ(dialogs->asked().first().text, QLatin1String(c.message));
        } else {
            EXPECT_EQ(dialogs->count(), 0);
        }
        EXPECT_EQ(w->mode(), c.mode);
    }
}

// --- commands ------------------------------------------------------------------------------------------

TEST_F(QuestionEntry, DeleteNeedsTheRight)
{
    addQuestion(1, 1, QStringLiteral("Keep me"));
    CurrentUserIsAdmin = 0;
    UserCanDelete = 0;
    frmQuestionEntry* w = open();
    w->ExecuteAction(action::INT_LIST, -1);
    w->grid()->setRow(1);
    dialogs->clear();
    // Delete is refused with one message and no confirmation, and the question stays.
    w->ExecuteAction(action::INT_DELETE, -1);
    ASSERT_EQ(dialogs->count(), 1);
    EXPECT_EQ(dialogs->last().text,
        QStringLiteral("Quizloom will not allow to delete question.Please contact to administrator."));
    EXPECT_EQ(count(QStringLiteral("CC_Question")), 1);
}

TEST_F(QuestionEntry, DeleteLeavesQuestionsUsedInTests)
{
    for (int i = 1; i <= 3; ++i)
        addQuestion(i, 1, QStringLiteral("Question %1").arg(i));
    // Question 112 is older than the other three, so it lists last and falls outside the
    // selection.
    addQuestion(112, 2, QStringLiteral("Used elsewhere"), QStringLiteral("2025-01-01 00:00:00"));
    exec(QStringLiteral("INSERT INTO T_CustomTest (CustomTestID, CustomTestName) VALUES (1, 'Unit Test')"));
    // Questions 2 and 112 are used by the custom test.
    exec(QStringLiteral("INSERT INTO T_CustomTestQues (ID, CustomTestID, QuestionID) VALUES (1, 1, 2), (2, 1, 112)"));
    frmQuestionEntry* w = open();
    w->ExecuteAction(action::INT_LIST, -1);
    w->grid()->setRow(1);
    // Rows 1 to 3 select questions 3, 2 and 1.
    w->grid()->setRowSel(3); // questions 3, 2, 1
    dialogs->clear();
    dialogs->answer(6); // delete_confirm: Yes
    w->ExecuteAction(action::INT_DELETE, -1);
    // Question 2 is reported as used and kept. Questions 3 and 1 go, which leaves 2 and 112.
    EXPECT_TRUE(dialogs->saw(QStringLiteral("The test Unit Test used some of the selected questions.")));
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Rest of the questions deleted successfully.")));
    EXPECT_EQ(count(QStringLiteral("CC_Question")), 2);
    EXPECT_EQ(count(QStringLiteral("CC_Question"), QStringLiteral("QuestionID IN (2, 112)")), 2);
}

TEST_F(QuestionEntry, LeavingUnsavedChangesAsks)
{
    // Esc as key code 27 and the Close action must both ask the save question.
    for (int code : { 27, action::INT_CLOSE }) {
        SCOPED_TRACE(code);
        frmQuestionEntry* w = open();
        w->ExecuteAction(action::INT_ADD, -1);
        // A typed answer alone marks a new question dirty.
        w->rows().at(0).txtAnswerText->setText(QStringLiteral("typed"));
        ASSERT_TRUE(w->IsDirty());
        dialogs->clear();
        dialogs->answer(7); // save_confirm: No
        if (code == 27)
            w->Form_KeyPress(27);
        else
            w->ExecuteAction(action::INT_CLOSE, -1);
        ASSERT_GE(dialogs->count(), 1);
        EXPECT_EQ(dialogs->asked().first().text, msg("Common", "save_confirm"));
        // Runs the close and the deferred deletion it posted, so isLoaded sees the window gone.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmQuestionEntry")));
    }
}

// Esc asks before the window goes: the save question when the question changed, the close
// question otherwise; on an open drop-down list it closes the list only. The key goes through the
// window as the user presses it.
TEST_F(QuestionEntry, EscAsksFirstAndClosesAnOpenListOnly)
{
    // Both questions come from the message table, so the texts are not copied into the test.
    const QString closeQuestion = msg("Common", "close_confirm");
    const QString saveQuestion = msg("Common", "save_confirm");
    // Each case gives whether the question was changed, the reply to the first question, which
    // question must come first, and whether the window closes.
    const struct
    {
        const char* what;
        bool changed;
        int answer;
        QString asked;
        bool closes;
    } cases[] = {
        { "unchanged: the close question, Yes", false, 6, closeQuestion, true },
        { "unchanged: the close question, No keeps the window", false, 7, closeQuestion, false },
        { "changed: the save question, No closes without saving", true, 7, saveQuestion, true },
        { "changed: the save question, Yes with a save the checks refuse keeps it", true, 6, saveQuestion, false },
    };
    // Clicks Esc on a widget, then runs posted events and deferred deletions so a close shows up
    // at once.
    auto press = [](QWidget* target) {
        QTest::keyClick(target, Qt::Key_Escape);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        frmQuestionEntry* w = open();
        // Shown and active, so the key clicks below reach the window as they would from the
        // desktop.
        w->show();
        QApplication::setActiveWindow(w);
        w->ExecuteAction(action::INT_ADD, -1);
        if (c.changed)
            w->rows().at(0).txtAnswerText->setText(QStringLiteral("typed"));
        ASSERT_EQ(w->IsDirty(), c.changed);
        // Focus goes to the level box, whose list is opened below.
        w->cboQuestionLevel()->setFocus();

        // The list open: Esc closes it and asks nothing. The key goes as the desktop delivers it: the
        // list closes itself while the key is offered as a shortcut, then the window's Esc runs.
        dialogs->clear();
        auto* level = static_cast<QComboBox*>(w->cboQuestionLevel());
        level->showPopup();
        ASSERT_NE(QApplication::activePopupWidget(), nullptr);
        QWidget* list = level->view();
        QKeyEvent offered(QEvent::ShortcutOverride, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(list, &offered);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        // Finds the window's Esc shortcut and fires it by hand, as it fires after the popup has
        // closed.
        QShortcut* escape = nullptr;
        for (QShortcut* shortcut : w->findChildren<QShortcut*>())
            if (shortcut->key() == QKeySequence(Qt::Key_Escape))
                escape = shortcut;
        ASSERT_NE(escape, nullptr);
        // The shortcut must neither ask nor close, even though the popup closed just before it.
        Q_EMIT escape->activated();
        // The key's release then reaches the list, which must also stay quiet.
        QKeyEvent released(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(list, &released);
        QCoreApplication::processEvents();
        EXPECT_EQ(dialogs->count(), 0) << dialogs->texts().join(QLatin1Char('|')).toStdString();
        ASSERT_TRUE(Forms::isLoaded(QStringLiteral("frmQuestionEntry")));
        // With the list still open when the shortcut comes, the shortcut closes it.
        level->showPopup();
        press(QApplication::activePopupWidget());
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_EQ(dialogs->count(), 0) << dialogs->texts().join(QLatin1Char('|')).toStdString();
        ASSERT_TRUE(Forms::isLoaded(QStringLiteral("frmQuestionEntry")));

        // Now Esc comes with no list open: the window asks its question, and the queued reply
        // decides.
        dialogs->answer(c.answer);
        QApplication::setActiveWindow(w);
        w->cboQuestionLevel()->setFocus();
        press(w->cboQuestionLevel());
        ASSERT_GE(dialogs->count(), 1);
        // startsWith is used because the asked text can carry more after the question.
        EXPECT_TRUE(dialogs->asked().first().text.startsWith(c.asked)) << dialogs->asked().first().text.toStdString();
        EXPECT_EQ(Forms::isLoaded(QStringLiteral("frmQuestionEntry")), !c.closes);
        // No case stores a question: No does not save, and Yes is refused by the checks.
        EXPECT_EQ(count(QStringLiteral("CC_Question")), 0);
        // Unloads a window that is still open and clears deferred deletions before the next case.
        Forms::unload(QStringLiteral("frmQuestionEntry"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

namespace {

// The administrator signs out and in again: a new sign-in, on which the window starts at "ALL".
void signInAgain()
{
    // Signing out ends the session whose chosen course the window keeps.
    UserRights::signOut();
    UserRights::Row admin;
    admin.userId = QStringLiteral("admin");
    admin.role = 1;
    // Role 1 with an empty second argument signs the administrator in again.
    UserRights::signIn(admin, QString());
}

// Board North listed, then Add: the rest of the course is chosen on the Add face.
void addUnderTheListedBoard(frmQuestionEntry* w)
{
    w->ExecuteAction(action::INT_LIST, -1);
    // Index 0 is ALL, so index 1 is board North; the second List applies the choice.
    w->cboBoard()->setListIndex(1);
    w->ExecuteAction(action::INT_LIST, -1);
    w->ExecuteAction(action::INT_ADD, -1);
}

// The combos show board North, class One, subject Maths and the chapter given.
void expectMathsChosen(frmQuestionEntry* w, qint64 chapter)
{
    EXPECT_EQ(w->cboBoard()->Text(), QStringLiteral("North"));
    EXPECT_EQ(w->cboClass()->Text(), QStringLiteral("One"));
    EXPECT_EQ(w->cboSubject()->Text(), QStringLiteral("Maths"));
    EXPECT_EQ(catalogue::chosenId(w->cboChapter()), chapter);
}

} // namespace

// The course chosen on the list face is chosen again when the window is opened next, until the user
// signs out.
TEST_F(QuestionEntry, ChosenCourseIsKeptUntilSignOut)
{
    addQuestion(1, 1, QStringLiteral("Maths question"), QString(), 1, 1);
    addQuestion(2, 2, QStringLiteral("Art question"));
    // Unloads and runs the deferred deletion before opening, so the new window is a different one.
    auto reopen = [this] {
        Forms::unload(QStringLiteral("frmQuestionEntry"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return open(); // as the menu opens it: the load lists, nothing else
    };
    frmQuestionEntry* w = open();
    w->ExecuteAction(action::INT_LIST, -1);
    // North, then the first class, subject, chapter and topic: Maths, Sets and Union, which holds
    // only question 1.
    w->cboBoard()->setListIndex(1);
    w->cboClass()->setListIndex(0);
    w->cboSubject()->setListIndex(0);
    w->cboChapter()->setListIndex(0);
    w->cboTopic()->setListIndex(0);
    w->ExecuteAction(action::INT_LIST, -1);
    ASSERT_EQ(listedIds(w), (QList<qint64> { 1 }));

    // Reopened, the window shows the kept course and lists it without a List action.
    w = reopen();
    EXPECT_EQ(w->cboBoard()->Text(), QStringLiteral("North"));
    EXPECT_EQ(w->cboClass()->Text(), QStringLiteral("One"));
    EXPECT_EQ(w->cboSubject()->Text(), QStringLiteral("Maths"));
    EXPECT_EQ(catalogue::chosenId(w->cboChapter()), 1);
    EXPECT_EQ(w->cboTopic()->Text(), QStringLiteral("Union"));
    EXPECT_EQ(listedIds(w), (QList<qint64> { 1 }));

    // "ALL" chosen is kept too.
    w->cboBoard()->setListIndex(0);
    w->ExecuteAction(action::INT_LIST, -1);
    w = reopen();
    EXPECT_EQ(w->cboBoard()->Text(), QStringLiteral("ALL"));
    EXPECT_EQ(listedIds(w), (QList<qint64> { 2, 1 }));

    w->cboBoard()->setListIndex(1);
    w->cboClass()->setListIndex(0);
    // Index 1 of the subject box is Art.
    w->cboSubject()->setListIndex(1);
    w->ExecuteAction(action::INT_LIST, -1);
    w = reopen();
    EXPECT_EQ(w->cboSubject()->Text(), QStringLiteral("Art"));

    // A course chosen and worked in without listing it first (Add, then leaving) is kept as well;
    // what an opened question shows is its own course and is not.
    w->cboSubject()->setListIndex(0);
    w->cboChapter()->setListIndex(0);
    w->ExecuteAction(action::INT_ADD, -1);
    w = reopen();
    EXPECT_EQ(w->cboSubject()->Text(), QStringLiteral("Maths"));
    EXPECT_EQ(catalogue::chosenId(w->cboChapter()), 1);
    EXPECT_EQ(listedIds(w), (QList<qint64> { 1 }));
    // Opening question 2 by number shows its own course, Art, but that must not replace the kept
    // course.
    w->txtQueID()->setText(QStringLiteral("2")); // the art question, opened by its number
    w->ExecuteAction(frmQuestionEntry::kEditByNumber, -1);
    ASSERT_EQ(w->mode(), action::MODE_EDIT);
    EXPECT_EQ(w->cboSubject()->Text(), QStringLiteral("Art"));
    w = reopen();
    EXPECT_EQ(w->cboSubject()->Text(), QStringLiteral("Maths"));

    // A new sign-in starts at "ALL" again.
    signInAgain();
    // A fresh sign-in forgets the course: ALL, and no subject chosen.
    w = reopen();
    EXPECT_EQ(w->cboBoard()->Text(), QStringLiteral("ALL"));
    EXPECT_EQ(w->cboSubject()->ListIndex(), -1);
}

// Opened again on a kept course, the window lists that course as its boxes show it: the rows and
// the record counter are the course's, however far down it was chosen; "ALL" lists everything.
TEST_F(QuestionEntry, OpenedOnAKeptCourseItListsThatCourse)
{
    // Question 1 is on topic Union and question 2 only on chapter Sets. Twelve Art questions, ids
    // 3 to 14, are newer than both.
    addQuestion(1, 1, QStringLiteral("Union question"), QString(), 1, 1);
    addQuestion(2, 1, QStringLiteral("Sets question"));
    for (int i = 3; i <= 14; ++i)
        addQuestion(i, 2, QStringLiteral("Art question %1").arg(i));
    // The ten newest Art questions. The ALL list opens on the same ten, because Art holds the
    // newest questions.
    const QList<qint64> art = { 14, 13, 12, 11, 10, 9, 8, 7, 6, 5 };
    const struct
    {
        const char* course;
        QList<qint64> ids; // board, class, subject, chapter, topic as far as chosen; none: "ALL"
        QStringList boxes; // the texts the five boxes show
        QList<qint64> listed;
        const char* counter;
    } cases[] = {
        { "subject Maths", { 1, 1, 1 }, { "North", "One", "Maths", "", "" }, { 2, 1 }, "1 to 2 of 2" },
        { "topic Union", { 1, 1, 1, 1, 1 }, { "North", "One", "Maths", "1) Sets", "Union" }, { 1 }, "1 to 1 of 1" },
        { "subject Art", { 1, 1, 2 }, { "North", "One", "Art", "", "" }, art, "1 to 10 of 12" },
        { "ALL", {}, { "ALL", "", "", "", "" }, art, "1 to 10 of 14" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.course);
        frmQuestionEntry* w = open();
        // The five course boxes, from board down to topic.
        TwoColumnCombo* const lists[]
            = { w->cboBoard(), w->cboClass(), w->cboSubject(), w->cboChapter(), w->cboTopic() };
        lists[0]->setListIndex(0); // "ALL", which empties the lists below
        // Picks each level by its id as far as the case goes; a failed pick stops the case.
        for (int level = 0; level < c.ids.size(); ++level)
            ASSERT_TRUE(SetCombo_ItemData(lists[level], c.ids.at(level)));
        // Listing sets the course that the window keeps.
        w->ExecuteAction(action::INT_LIST, -1);
        ASSERT_EQ(listedIds(w), c.listed);
        Forms::unload(QStringLiteral("frmQuestionEntry"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        // Reopened, the boxes, rows and counter must match that course without any action.
        w = open();
        QStringList boxes;
        for (TwoColumnCombo* list : { w->cboBoard(), w->cboClass(), w->cboSubject(), w->cboChapter(), w->cboTopic() })
            boxes << list->Text();
        EXPECT_EQ(boxes, c.boxes);
        EXPECT_EQ(listedIds(w), c.listed);
        // The counter comes from the new window's navigation bar; Art's twelve questions give "1
        // to 10 of 12".
        EXPECT_EQ(w->navigationBar()->recordsLabel().toStdString(), c.counter);
        Forms::unload(QStringLiteral("frmQuestionEntry"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Questions written with Save & Continue under a course chosen on the entry face: whichever way
// the window is left, it opens again on that whole course.
TEST_F(QuestionEntry, CourseOfTheQuestionsWrittenIsKeptOnEveryWayOut)
{
    const struct
    {
        const char* way;
        std::function<void(frmQuestionEntry*)> leave;
    } ways[] = {
        { "the page bar's Close", [](frmQuestionEntry* w) { w->ExecuteAction(action::INT_CLOSE, -1); } },
        { "the close box",
            [this](frmQuestionEntry* w) {
                dialogs->answer(6); // yes, close
                // CloseForm returns true once the window has gone.
                EXPECT_TRUE(w->CloseForm());
            } },
        { "the main window closing its windows",
            [](frmQuestionEntry*) { Forms::unload(QStringLiteral("frmQuestionEntry")); } },
    };
    for (const auto& c : ways) {
        SCOPED_TRACE(c.way);
        frmQuestionEntry* w = open();
        // Board North, then Add; class, subject and chapter are chosen on the face.
        addUnderTheListedBoard(w);
        w->cboClass()->setListIndex(0);
        w->cboSubject()->setListIndex(0);
        w->cboChapter()->setListIndex(0);
        chooseType(w, 1);
        writeOptions(w, QStringLiteral("Which?"), QStringLiteral("option"));
        // Save & Continue stores the question and keeps the face open for the next one.
        saveAndContinue(w);
        c.leave(w);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Every way out must leave no window behind.
        ASSERT_EQ(Forms::find(QStringLiteral("frmQuestionEntry")), nullptr);

        w = open();
        // Reopened and listed, the boxes must hold the course of the question written.
        w->ExecuteAction(action::INT_LIST, -1);
        expectMathsChosen(w, 1);
        Forms::unload(QStringLiteral("frmQuestionEntry"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Removes the stored question so the next way starts with an empty table.
        exec(QStringLiteral("DELETE FROM CC_Answer"));
        exec(QStringLiteral("DELETE FROM CC_Question"));
        // The next way starts from "ALL" again.
        signInAgain();
    }
}

// The heading of the marker column ("Opt.", "Check", "Seq.") stands whole and apart from "Answer
// Text" beside it.
TEST_F(QuestionEntry, AnswerHeadingsStayApart)
{
    frmQuestionEntry* w = startQuestion();
    // The Answer Text heading, found by its object name inside the answer panel.
    auto* answerText = w->fraAnswerOption()->findChild<QLabel*>(QStringLiteral("Label16"));
    ASSERT_NE(answerText, nullptr);
    for (const auto& [type, heading] : { std::pair { 1, "Opt." }, { 2, "Check" }, { 3, "Seq." } }) {
        SCOPED_TRACE(type);
        chooseType(w, type);
        QLabel* marker = w->Label5();
        EXPECT_EQ(marker->text(), QLatin1String(heading));
        // The heading's text fits within its content width, so none of it is cut off.
        EXPECT_LE(QFontMetrics(marker->font()).horizontalAdvance(marker->text()), marker->contentsRect().width());
        // At least three pixels lie between the heading's right edge and Answer Text.
        EXPECT_LE(marker->geometry().right() + 3, answerText->x());
        EXPECT_TRUE(marker->alignment() & Qt::AlignRight);
    }
}

TEST_F(QuestionEntry, AddStartsANewQuestionUnderTheChosenParents)
{
    frmQuestionEntry* w = open();
    w->ExecuteAction(action::INT_LIST, -1);
    // North, the first class and Maths are chosen on the list face before Add.
    w->cboBoard()->setListIndex(1);
    w->cboClass()->setListIndex(0);
    w->cboSubject()->setListIndex(0);
    w->ExecuteAction(action::INT_ADD, -1);
    EXPECT_EQ(w->mode(), action::MODE_ADD);
    EXPECT_FALSE(w->frListView()->isVisibleTo(w));
    EXPECT_EQ(w->cboBoard()->Text(), QStringLiteral("North"));
    EXPECT_EQ(w->cboSubject()->Text(), QStringLiteral("Maths"));
    // A new question starts at one mark.
    EXPECT_EQ(w->cboQuestionMarks()->text(), QStringLiteral("1"));
    // The type shown is the one the rows and the picture follow.
    EXPECT_EQ(catalogue::chosenId(w->cboAnswerType()), 1);
    EXPECT_EQ(CurrentAnswerType, 1);
    EXPECT_EQ(w->typePicture(), QStringLiteral("mcq_img.jpg"));
    EXPECT_EQ(w->rows().size(), 4);
    // Filling the face with its defaults does not count as a change.
    EXPECT_FALSE(w->IsDirty());
}

// Choosing where a new question goes is no change to it: with nothing typed, leaving the Add face
// asks nothing, and the list comes back on the course chosen there, by any way back to it. A stored
// question moved to another course is changed.
TEST_F(QuestionEntry, ChoosingTheCourseOfANewQuestionChangesNothing)
{
    // A second Maths chapter; index 1 in the chapter box picks it, and expectMathsChosen(w, 3)
    // checks that.
    exec(QStringLiteral("INSERT INTO CC_Chapter (ChapterID, SubjectID, ChapterNumber, ChapterName) "
                        "VALUES (3, 1, 2, 'Sums')"));
    addQuestion(1, 1, QStringLiteral("Maths question"));
    addQuestion(2, 2, QStringLiteral("Art question"));
    const struct
    {
        const char* way;
        int code;
    } ways[] = { { "Back to the list", action::INT_LIST }, { "Close", action::INT_CLOSE } };
    for (const auto& c : ways) {
        SCOPED_TRACE(c.way);
        frmQuestionEntry* w = open();
        addUnderTheListedBoard(w);
        ASSERT_EQ(w->mode(), action::MODE_ADD);
        w->cboClass()->setListIndex(0);
        w->cboSubject()->setListIndex(0);
        w->cboChapter()->setListIndex(1);
        EXPECT_FALSE(w->IsDirty());
        dialogs->clear();
        dialogs->answer(7); // a save question, were one asked: No
        if (c.code == action::INT_LIST) {
            // As the page bar's list does.
            w->pageBar()->Click(action::INT_LIST);
            QCoreApplication::processEvents();
            EXPECT_EQ(dialogs->count(), 0) << dialogs->texts().join(QLatin1Char('|')).toStdString();
            ASSERT_EQ(w->mode(), action::MODE_LIST);
        } else {
            w->ExecuteAction(action::INT_CLOSE, -1);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_EQ(dialogs->count(), 0) << dialogs->texts().join(QLatin1Char('|')).toStdString();
            ASSERT_EQ(Forms::find(QStringLiteral("frmQuestionEntry")), nullptr);
            // Reopened after Close, the list must show the course chosen on the Add face.
            w = open();
            w->ExecuteAction(action::INT_LIST, -1);
        }
        expectMathsChosen(w, 3);
        // Neither way stores a question.
        EXPECT_EQ(count(QStringLiteral("CC_Question")), 2);
        Forms::unload(QStringLiteral("frmQuestionEntry"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The next way starts from "ALL" again.
        signInAgain();
    }

    // Text typed on the Add face is a change, and so is another course for a stored question.
    frmQuestionEntry* w = open();
    // Add, then a course chosen on the face.
    w->ExecuteAction(action::INT_ADD, -1);
    w->cboBoard()->setListIndex(1);
    w->cboClass()->setListIndex(0);
    w->cboSubject()->setListIndex(0);
    // Choosing the course of a new question is not a change.
    EXPECT_FALSE(w->IsDirty());
    w->rows().at(0).txtAnswerText->setText(QStringLiteral("typed"));
    EXPECT_TRUE(w->IsDirty());
    // Cleared by hand so the List below does not ask.
    w->setIsDirty(false);
    w->ExecuteAction(action::INT_LIST, -1);
    w->txtQueID()->setText(QStringLiteral("1"));
    w->ExecuteAction(frmQuestionEntry::kEditByNumber, -1);
    ASSERT_EQ(w->mode(), action::MODE_EDIT);
    ASSERT_FALSE(w->IsDirty());
    // Moving a stored question to chapter index 1 is a change.
    w->cboChapter()->setListIndex(1);
    EXPECT_TRUE(w->IsDirty());
    // Cleared so the unload in TearDown does not ask.
    w->setIsDirty(false);
}

TEST_F(QuestionEntry, ListingWithRefusedChangesStaysOnTheEntryFace)
{
    frmQuestionEntry* w = open();
    w->ExecuteAction(action::INT_ADD, -1);
    w->rows().at(0).txtAnswerText->setText(QStringLiteral("typed"));
    dialogs->clear();
    dialogs->answer(6); // save_confirm: Yes; the save is refused
    // The List action returns kSaveRefused and leaves the typed question on the face, still dirty
    // and with the list hidden.
    EXPECT_EQ(w->ExecuteAction(action::INT_LIST, -1), CatalogueForm::kSaveRefused);
    EXPECT_EQ(w->mode(), action::MODE_ADD);
    EXPECT_TRUE(w->IsDirty());
    EXPECT_FALSE(w->frListView()->isVisibleTo(w));
}

TEST_F(QuestionEntry, QuestionTypeDialogOpensByNameWithItsListsFilled)
{
    // Registers the dialog's factory so the window can open the dialog by name.
    Forms::registerFactory(QStringLiteral("frmQuestionType"), [] { return new frmQuestionType(); });
    frmQuestionEntry* w = open();
    QStringList shown;
    int categories = -1;
    // The driver sees each modal dialog. It records the dialog's object name and, for the type
    // dialog, how many categories its box holds, then rejects it.
    core::setModalDriver([&](QDialog& d) {
        shown << d.objectName();
        if (auto* types = qobject_cast<frmQuestionType*>(&d))
            categories = types->CBOQuestionCategory()->ListCount();
        d.reject();
    });
    w->lblNewQuestionType_Click();
    // Removed so that later modal dialogs are not rejected by this lambda.
    core::clearModalDriver();
    EXPECT_EQ(shown, QStringList { QStringLiteral("frmQuestionType") });
    EXPECT_EQ(categories, 14); // the built-in types, as the dialog's last fill leaves them
    // After the dialog closes, the entry's type box holds at least the built-in types.
    EXPECT_GE(w->cboAnswerType()->ListCount(), 14);
}
