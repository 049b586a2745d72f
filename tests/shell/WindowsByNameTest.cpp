// The windows no menu item opens are reached by name: each is made by the program's registration,
// lists the database it is opened on, and closes when asked, for an administrator and for a user with
// one subject.

#include "ShellFixture.h"
#include "SignedInUser.h"

#include "core/ChildForm.h"
#include "core/Connections.h"
#include "core/Forms.h"
#include "core/Globals.h"
#include "export/frmExportToDB.h"
#include "export/frmImportData.h"
#include "platform/ComboList.h"
#include "platform/Database.h"
#include "shell/mdiMain.h"
#include "upload/ExceptionImageStore.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>

#include <ostream>

using namespace modMainModule;

namespace {

struct ByName
{
    const char* window;
    const char* menuName; // null: a dialog outside the child-window protocol
    const char* menuItemName;
    const char* boardList; // the list that shows the boards of the database
    bool admin;
};

void PrintTo(const ByName& c, std::ostream* os)
{
    *os << c.window << (c.admin ? " administrator" : " user");
}

class WindowByName : public ShellTest, public ::testing::WithParamInterface<ByName>
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // Two classes of one board; the user may work in the first one's subject only.
        exec(QStringLiteral("INSERT INTO CC_Board (BoardID, BoardName) VALUES (1, 'State')"));
        exec(QStringLiteral("INSERT INTO CC_Class (ClassID, BoardID, ClassName) VALUES (2, 1, 'Ten')"));
        exec(QStringLiteral("INSERT INTO CC_Class (ClassID, BoardID, ClassName) VALUES (3, 1, 'Nine')"));
        exec(QStringLiteral("INSERT INTO CC_Subject (SubjectID, ClassID, SubjectName) VALUES (4, 2, 'Physics')"));
        exec(QStringLiteral("INSERT INTO CC_Subject (SubjectID, ClassID, SubjectName) VALUES (5, 3, 'Botany')"));
        DBConnection = std::make_unique<db::Connection>();
        DBConnection->open(folder->databasePath(), TestProgramFolder::key().toUtf8());
        ExceptionImageStore(*DBConnection).add(folder->file(QStringLiteral("db/images/lost.jpg")));
        // Another database file of the program, for the database import to read.
        otherPath = other.filePath(QStringLiteral("other.mdb"));
        TestProgramFolder::makeDatabase(otherPath);
        db::Connection c;
        c.open(otherPath, TestProgramFolder::key().toUtf8());
        c.execute(QStringLiteral("INSERT INTO CC_Board (BoardID, BoardName) VALUES (7, 'Elsewhere')"));
        m = loadMain();
        ASSERT_NE(m, nullptr);
    }

    QTemporaryDir other;
    QString otherPath;
    mdiMain* m = nullptr;
};

QStringList comboTexts(QWidget* window, const char* name)
{
    QStringList texts;
    if (auto* combo = window->findChild<QComboBox*>(QLatin1String(name)))
        for (int i = 0; i < combo->count(); ++i)
            texts << combo->itemText(i);
    return texts;
}

TEST_P(WindowByName, IsMadeListsItsDatabaseAndCloses)
{
    const ByName c = GetParam();
    if (c.admin)
        signInAs(QStringLiteral("admin"), true);
    else
        signInAs(QStringLiteral("u1"), false, QStringLiteral("4"));
    const QString name = QLatin1String(c.window);

    // A child window of the main window is shown as the program shows one by name; the exception
    // window is a dialog of its own.
    QWidget* window = c.menuName ? m->ShowChildForm(name) : Forms::create(name);
    ASSERT_NE(window, nullptr);
    if (!c.menuName) {
        Forms::add(window);
        window->show();
    }
    EXPECT_EQ(window->objectName(), name);
    EXPECT_EQ(dialogs->count(), 0) << dialogs->texts().join(QLatin1Char('|')).toStdString();

    if (auto* import = qobject_cast<frmImportData*>(window)) {
        // It lists after Connect: the other file's boards beside the program's own.
        import->txtAccessFile()->setText(otherPath);
        import->lblConnect_Click();
        EXPECT_EQ(comboTexts(window, "cboBoard"), QStringList { QStringLiteral("Elsewhere") });
        dialogs->clear();
    }

    if (c.boardList) {
        EXPECT_TRUE(comboTexts(window, c.boardList).contains(QStringLiteral("State")))
            << comboTexts(window, c.boardList).join(QLatin1Char(',')).toStdString();
    } else {
        auto* list = window->findChild<QListWidget*>(QStringLiteral("lstImages"));
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->count(), 1);
        EXPECT_TRUE(list->item(0)->text().endsWith(QStringLiteral("lost.jpg")));
    }
    if (auto* exporter = qobject_cast<frmExportToDB*>(window)) {
        // Only the user's classes are offered for a new database.
        exporter->cboBoard()->setListIndex(exporter->cboBoard()->findText(QStringLiteral("State")));
        EXPECT_EQ(comboTexts(window, "cboClass"),
            c.admin ? (QStringList { QStringLiteral("Ten"), QStringLiteral("Nine") })
                    : QStringList { QStringLiteral("Ten") });
        dialogs->clear();
    }

    if (!c.menuName) {
        auto* dialog = qobject_cast<QDialog*>(window);
        ASSERT_NE(dialog, nullptr);
        dialog->close();
        Forms::unload(name);
        EXPECT_FALSE(Forms::isLoaded(name));
        return;
    }
    auto* child = dynamic_cast<IChildForm*>(window);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->MenuName(), QLatin1String(c.menuName));
    EXPECT_EQ(child->MenuItemName(), QLatin1String(c.menuItemName));
    dialogs->answer(7);
    EXPECT_FALSE(child->CloseForm());
    EXPECT_TRUE(Forms::isLoaded(name));
    dialogs->answer(6);
    EXPECT_TRUE(child->CloseForm());
    ASSERT_EQ(dialogs->count(), 2);
    EXPECT_TRUE(dialogs->asked()[1].text.contains(QStringLiteral("close"))) << dialogs->last().text.toStdString();
    EXPECT_FALSE(Forms::isLoaded(name));
}

std::vector<ByName> windows()
{
    const ByName kWindows[] = {
        { "frmImportExcel", "Import From", "Ms Excel", "cboBoard", true },
        { "frmImportPPT", "Import From", "Ms PPT", "cboBoard", true },
        { "frmImportData", "Import From", "Access DB", "cboDestBoard", true },
        { "frmExportToDB", "Export", "Access DB", "cboBoard", true },
        { "frmException", nullptr, nullptr, nullptr, true },
    };
    std::vector<ByName> cases;
    for (bool admin : { true, false })
        for (ByName c : kWindows) {
            c.admin = admin;
            cases.push_back(c);
        }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(NoMenuItem, WindowByName, ::testing::ValuesIn(windows()));

} // namespace
