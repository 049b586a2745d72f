// Submitters: the list (last changed first, searched by name), the save with its checks and
// messages, and the delete that leaves chapters without a submitter.

#include "ScriptedDialogs.h"
#include "TestProgramFolder.h"

#include "catalogue/RegisterCardForms.h"
#include "catalogue/clsSubmitter.h"
#include "catalogue/frmSubmitter.h"
#include "core/Forms.h"
#include "core/Globals.h"
#include "core/Texts.h"
#include "forms/CatalogueRecord.h"
#include "platform/FlexGrid.h"

#include <QLineEdit>
#include <gtest/gtest.h>

using namespace modMainModule;

namespace {

class SubmitterTest : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        // Ten rows per page is more than the four rows any test here adds, so every listed row
        // lands on the first page.
        GridPageSize = 10;
        ActiveFormTitle = QStringLiteral("Submitter");
    }

    // Writes straight into CC_Submitter and skips the form's checks. The GUID is built from the
    // id, so id 3 gets "{G3}". The names are QVariants so that a null QVariant stores NULL, as the
    // fourth row of the list test needs.
    void addRow(qint64 id, const QVariant& first, const QVariant& last, const QString& changed)
    {
        DBConnection->execute(
            QStringLiteral("INSERT INTO CC_Submitter (SubmitterID, FirstName, LastName, LastUpdateDate, "
                           "RecordGUID, dataSyncState) VALUES (?, ?, ?, ?, ?, 1)"),
            { id, first, last, changed, QStringLiteral("{G%1}").arg(id) });
    }

    // Row 0 is the header, so reading starts at row 1. Column 1 holds the first name.
    static QStringList firstNames(const FlexGrid& g)
    {
        QStringList names;
        for (int r = 1; r < g.Rows(); ++r)
            names << g.TextMatrix(r, 1);
        return names;
    }

    // Fills a fresh three-column grid through RetriveGrid. When the ID cell of row 1 is empty,
    // nothing was found and the result is an empty list, not a list holding one empty name.
    QStringList listed(const QString& search)
    {
        FlexGrid grid;
        grid.setCols(3);
        clsSubmitter rec;
        EXPECT_TRUE(rec.RetriveGrid(&grid, search, -1));
        if (grid.TextMatrix(1, 0).isEmpty())
            return {};
        return firstNames(grid);
    }

    // Types a submitter on the entry face and saves it with the code given.
    int enter(frmSubmitter& w, const QString& first, const QString& last, int code = 2)
    {
        w.txtSubmitterFirstName()->setText(first);
        w.txtSubmitterLastName()->setText(last);
        // Returns what ExecuteAction gives: 0 when the record was written,
        // CatalogueForm::kSaveRefused when a check stops it. The tests pass 2 for a plain save, 10
        // for save and continue, and 12 for the save asked for on the way.
        return w.ExecuteAction(code, -1);
    }

    // Also reads single values such as a SubmitterID or a dataSyncState; it then returns that
    // value rather than a count.
    qint64 count(const QString& sql) { return DBConnection->scalar(sql).toLongLong(); }

    ScriptedDialogs dialogs;
};

TEST_F(SubmitterTest, TheListShowsTheLastChangedFirstAndFindsNamesAsTyped)
{
    addRow(1, QStringLiteral("Asha"), QStringLiteral("Rao"), QStringLiteral("2024-03-01 10:00:00"));
    addRow(2, QStringLiteral("Sean"), QStringLiteral("O'Brien"), QStringLiteral("2024-05-01 10:00:00"));
    addRow(3, QStringLiteral("Mira"), QStringLiteral("Obrist"), QStringLiteral("2024-04-01 10:00:00"));
    // A name another writer left empty shows as an empty cell and the rows after it still come.
    addRow(4, QVariant(), QStringLiteral("Nameless"), QStringLiteral("2024-04-15 10:00:00"));

    struct Case
    {
        QString search;
        QStringList expected;
    };
    // With no search the rows come newest change first: Sean (2024-05-01), the nameless row
    // (04-15), Mira (04-01), Asha (03-01). Both names are searched, whatever the case: "ash" finds
    // a first name and "o'b" a last name. The apostrophe counts, so "o'b" misses Obrist and "OB"
    // misses O'Brien. The trailing space in "rao " is kept and finds nothing, and "%" is matched
    // literally rather than as a wildcard.
    const Case cases[] = {
        { QString(), { QStringLiteral("Sean"), QString(), QStringLiteral("Mira"), QStringLiteral("Asha") } },
        { QStringLiteral("o'b"), { QStringLiteral("Sean") } },
        { QStringLiteral("OB"), { QStringLiteral("Mira") } },
        { QStringLiteral("rao "), {} },
        { QStringLiteral("ash"), { QStringLiteral("Asha") } },
        { QStringLiteral("%"), {} },
    };
    for (const Case& c : cases) {
        // Tags any failure with the search text so the failing case can be told apart.
        SCOPED_TRACE(c.search.toStdString());
        EXPECT_EQ(listed(c.search), c.expected);
    }
}

TEST_F(SubmitterTest, ASubmitterIsSavedOnceAndAnyEditSaysSave)
{
    frmSubmitter w;
    // Code 1 opens an empty new record; enter then saves with code 2.
    w.ExecuteAction(1, -1);
    // The padded first name is read back as "Asha" below, so outer spaces are trimmed before the
    // write.
    ASSERT_EQ(enter(w, QStringLiteral(" Asha "), QStringLiteral("Rao")), 0);
    EXPECT_EQ(dialogs.last().text, GetMessageText(QStringLiteral("frmSubmitter"), QStringLiteral("save")));
    EXPECT_EQ(dialogs.last().caption, AppTitle);
    // After the save the form rests in mode 3, the same mode the empty-list test expects after a
    // refused edit or delete.
    EXPECT_EQ(w.ScreenMode(), 3);

    db::Recordset rs;
    rs.open(*DBConnection, QStringLiteral("SELECT * FROM CC_Submitter"));
    ASSERT_EQ(rs.recordCount(), 1);
    // On an empty table the first SubmitterID given is 1.
    EXPECT_EQ(rs.toLongLong(QStringLiteral("SubmitterID")), 1);
    EXPECT_EQ(rs.text(QStringLiteral("FirstName")), QStringLiteral("Asha"));
    // 38 characters is a GUID in its braced text form: 32 hex digits, four hyphens and two braces.
    EXPECT_EQ(rs.text(QStringLiteral("RecordGUID")).size(), 38);
    EXPECT_FALSE(rs.text(QStringLiteral("LastUpdateDate")).isEmpty());
    // The GUID is kept so the edited row can be found again, which proves the edit rewrote this
    // row rather than adding one.
    const QString guid = rs.text(QStringLiteral("RecordGUID"));

    // Edited: the same message, the identity kept.
    w.grid()->setRow(1);
    w.ExecuteAction(9, -1);
    ASSERT_EQ(w.ScreenMode(), 1);
    EXPECT_EQ(w.txtSubmitterFirstName()->text(), QStringLiteral("Asha"));
    // Cleared so that texts() holds only what the edit's save shows: exactly one save message.
    dialogs.clear();
    ASSERT_EQ(enter(w, QStringLiteral("Asha"), QStringLiteral("Rao-Iyer")), 0);
    EXPECT_EQ(dialogs.texts(), QStringList { GetMessageText(QStringLiteral("frmSubmitter"), QStringLiteral("save")) });
    EXPECT_EQ(DBConnection->scalar(QStringLiteral("SELECT LastName FROM CC_Submitter WHERE RecordGUID = ?"), { guid }),
        QStringLiteral("Rao-Iyer"));
}

TEST_F(SubmitterTest, BlankAndDuplicateNamesAreRefused)
{
    addRow(1, QStringLiteral("Asha"), QStringLiteral("Rao"), QStringLiteral("2024-03-01 10:00:00"));
    // Non-ASCII letters check that the duplicate test ignores case beyond plain ASCII too.
    addRow(2, QStringLiteral("S\u00f8ren"), QStringLiteral("\u00d8stergaard"), QStringLiteral("2024-03-02 10:00:00"));
    frmSubmitter w;
    struct Case
    {
        QString first, last, key;
    };
    // A first name of only spaces counts as blank, so trimming comes before the blank check. A
    // null last name is blank. "asha RAO" and the upper-case Søren each match a stored pair
    // regardless of case.
    const Case refused[] = {
        { QStringLiteral("  "), QStringLiteral("Rao"), QStringLiteral("blank_Fname") },
        { QStringLiteral("Asha"), QString(), QStringLiteral("blank_Lname") },
        { QStringLiteral("asha"), QStringLiteral("RAO"), QStringLiteral("duplicate_submitter") },
        { QStringLiteral("S\u00d8REN"), QStringLiteral("\u00d8STERGAARD"), QStringLiteral("duplicate_submitter") },
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.key.toStdString());
        // Each case starts its own new record, and the count stays at the two seeded rows after
        // every refusal.
        w.ExecuteAction(1, -1);
        dialogs.clear();
        EXPECT_EQ(enter(w, c.first, c.last), CatalogueForm::kSaveRefused);
        EXPECT_EQ(dialogs.last().text, GetMessageText(QStringLiteral("frmSubmitter"), c.key));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CC_Submitter")), 2);
    }
    // The same first name with another last name is accepted, so duplicates are judged on both
    // names together.
    EXPECT_EQ(enter(w, QStringLiteral("Asha"), QStringLiteral("Menon")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CC_Submitter")), 3);
}

TEST_F(SubmitterTest, SaveAndContinueLeavesAnEmptyNewRecord)
{
    frmSubmitter w;
    w.ExecuteAction(1, -1);
    EXPECT_EQ(enter(w, QStringLiteral("Asha"), QStringLiteral("Rao"), 10), 0);
    EXPECT_EQ(w.ScreenMode(), 0);
    EXPECT_TRUE(w.txtSubmitterFirstName()->text().isEmpty());
    EXPECT_TRUE(w.idBox()->text().isEmpty());
    // After code 10 the form is already on an empty new record in mode 0, so the second entry
    // needs no code 1 first.
    EXPECT_EQ(enter(w, QStringLiteral("Mira"), QStringLiteral("Obrist"), 10), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CC_Submitter")), 2);
}

TEST_F(SubmitterTest, ASaveAskedForOnTheWayLeavesAnEmptyNewRecordToo)
{
    // Code 12 is the save the list action, the record arrows and the close question ask for.
    addRow(1, QStringLiteral("Asha"), QStringLiteral("Rao"), QStringLiteral("2024-03-01 10:00:00"));
    frmSubmitter w;
    w.grid()->setRow(1);
    w.ExecuteAction(9, -1);
    ASSERT_EQ(w.ScreenMode(), 1);
    dialogs.clear();
    // Code 12 shows the save message once, like a plain save, but then leaves an empty, clean new
    // record in mode 0 instead of mode 3.
    EXPECT_EQ(enter(w, QStringLiteral("Asha"), QStringLiteral("Rao-Iyer"), 12), 0);
    EXPECT_EQ(dialogs.texts(), QStringList { GetMessageText(QStringLiteral("frmSubmitter"), QStringLiteral("save")) });
    EXPECT_EQ(w.ScreenMode(), 0);
    EXPECT_TRUE(w.txtSubmitterFirstName()->text().isEmpty());
    EXPECT_TRUE(w.idBox()->text().isEmpty());
    EXPECT_FALSE(w.IsDirty());
    // Exactly one Rao-Iyer row means the edit updated the seeded row and did not insert a copy.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CC_Submitter WHERE LastName = 'Rao-Iyer'")), 1);
}

TEST_F(SubmitterTest, EditAndDeleteOnAnEmptyListSayThereAreNoSubmitters)
{
    frmSubmitter w;
    const QString none = GetMessageText(QStringLiteral("frmSubmitter"), QStringLiteral("no_submitters"));
    // Code 9 (edit) and code 3 (delete) each show the no_submitters message once on an empty list
    // and leave the mode at 3.
    for (const int code : { 9, 3 }) {
        dialogs.clear();
        w.ExecuteAction(code, -1);
        EXPECT_EQ(dialogs.texts(), QStringList { none }) << code;
        EXPECT_EQ(w.ScreenMode(), 3);
    }
}

TEST_F(SubmitterTest, DeletingASubmitterLeavesItsChaptersWithoutOne)
{
    addRow(1, QStringLiteral("Asha"), QStringLiteral("Rao"), QStringLiteral("2024-03-01 10:00:00"));
    addRow(2, QStringLiteral("Mira"), QStringLiteral("Obrist"), QStringLiteral("2024-04-01 10:00:00"));
    // Chapter 1 belongs to Asha and chapter 2 to Mira; both start with dataSyncState 0.
    DBConnection->execute(QStringLiteral("INSERT INTO CC_Chapter (ChapterID, SubjectID, ChapterName, SubmitterID, "
                                         "dataSyncState) VALUES (1, 1, 'Cells', 1, 0), (2, 1, 'Tissues', 2, 0)"));

    frmSubmitter w;
    // Asha changed before Mira, so she sits on row 2 under Mira.
    ASSERT_EQ(w.grid()->TextMatrix(2, 1), QStringLiteral("Asha"));
    w.grid()->setRow(2);
    // Scripts the answer 6 for the box the delete shows; with it the delete goes through.
    dialogs.answer(6);
    w.ExecuteAction(3, -1);

    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CC_Submitter")), 1);
    // The deleted submitter's chapter is kept with SubmitterID -1 and dataSyncState 1. Mira's
    // chapter keeps its submitter.
    EXPECT_EQ(count(QStringLiteral("SELECT SubmitterID FROM CC_Chapter WHERE ChapterID = 1")), -1);
    EXPECT_EQ(count(QStringLiteral("SELECT dataSyncState FROM CC_Chapter WHERE ChapterID = 1")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT SubmitterID FROM CC_Chapter WHERE ChapterID = 2")), 2);
    EXPECT_EQ(dialogs.last().text, GetMessageText(QStringLiteral("frmSubmitter"), QStringLiteral("delete")));
    EXPECT_EQ(firstNames(*w.grid()), QStringList { QStringLiteral("Mira") });
}

// Each registered name must create a widget through Forms::create, and the widget's objectName
// must equal that name. unique_ptr deletes each widget after its check.
TEST_F(SubmitterTest, TheCardWindowsAreKnownByName)
{
    RegisterCardForms();
    for (const char* name : { "frmSubmitter", "frmFlashCard", "frmQuestionType" }) {
        std::unique_ptr<QWidget> w(Forms::create(QLatin1String(name)));
        ASSERT_TRUE(w) << name;
        EXPECT_EQ(w->objectName(), QLatin1String(name));
    }
}

} // namespace
