#include "richcontent/UserManual.h"
#include "LibreOffice.h"
#include "TestProgramFolder.h"
#include "core/Forms.h"
#include "shell/RegisterForms.h"
#include "shell/mdiMain.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

QList<richcontent::manual::Section> manualSections()
{
    return richcontent::manual::sections(
        richcontent::manual::assemble(QStringLiteral(QL_SOURCE_DIR) + QStringLiteral("/resources/manual")));
}

QString collapsed(QString text)
{
    static const QRegularExpression space(QStringLiteral("\\s+"));
    return text.replace(space, QStringLiteral(" "));
}

// The staged manual, opened by a word processor as Help opens it, shows every title in order.
TEST(UserManualTest, StagedManualOpensInAWordProcessorWithEveryTitleInOrder)
{
    const QString manual = QStringLiteral(QL_STAGE_DIR) + QStringLiteral("/Quizloom_5.0_UserDoc.doc");
    QFile file(manual);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << manual.toStdString();
    EXPECT_TRUE(file.read(5) == "{\\rtf");
    file.close();

    QTemporaryDir dir;
    QString error;
    const QString pdf = convertWithLibreOffice(manual, QStringLiteral("pdf"), dir.path(), &error);
    ASSERT_FALSE(pdf.isEmpty()) << error.toStdString();
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    ASSERT_FALSE(pdftotext.isEmpty()) << "pdftotext (poppler-utils) is not installed: run scripts/install-deps.sh";
    QProcess process;
    process.start(pdftotext, { QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-") });
    ASSERT_TRUE(process.waitForFinished(60000));
    const QString text = collapsed(QString::fromUtf8(process.readAllStandardOutput()));

    const auto sections = manualSections();
    ASSERT_GE(sections.size(), 10);
    qsizetype from = 0;
    for (const auto& section : sections) {
        const qsizetype at = text.indexOf(collapsed(section.title), from);
        ASSERT_GE(at, 0) << "missing or out of order: " << section.title.toStdString();
        from = at + section.title.size();
    }
}

// The caption a window's section is titled with: its window title, else its title line.
QString captionOf(QWidget* window)
{
    QString caption = window->windowTitle().trimmed();
    if (caption.isEmpty())
        if (auto* label = window->findChild<QLabel*>(QStringLiteral("lblFormCaption")))
            caption = label->text().trimmed();
    return caption;
}

// Windows no menu item opens, each reached from a window of the menu: the window, and the one it is
// opened from.
struct OpenedWindow
{
    const char* name;
    const char* openedFrom;
};
const OpenedWindow kOpenedByWindows[] = { { "frmUploadData", "frmUploadStart" } };

// The windows whose sections the manual must have: each window of the menu, from the menu's own
// table, then the windows those open.
QStringList windowsWithSections(int* built)
{
    QStringList names;
    for (const mdiMain::MenuWindow& item : mdiMain::menuWindows()) {
        std::unique_ptr<QWidget> window(Forms::create(item.window));
        if (!window) {
            ADD_FAILURE() << item.window.toStdString() << ": no window of that name";
            continue;
        }
        names << item.window;
    }
    *built = int(names.size());
    for (const OpenedWindow& opened : kOpenedByWindows) {
        EXPECT_TRUE(names.contains(QLatin1String(opened.openedFrom)))
            << opened.name << " is opened from " << opened.openedFrom << ", which the menu does not open";
        names << QLatin1String(opened.name);
    }
    return names;
}

// Every window named in the list has a section titled with its caption; answers the windows without.
QStringList windowsWithoutSection(const QStringList& names, const QStringList& titles)
{
    QStringList missing;
    for (const QString& name : names) {
        std::unique_ptr<QWidget> window(Forms::create(name));
        if (!window) {
            missing << name + QStringLiteral(" (not built)");
            continue;
        }
        const QString caption = captionOf(window.get());
        if (caption.isEmpty() || !titles.contains(caption))
            missing << name + QStringLiteral(" (\"") + caption + QStringLiteral("\")");
    }
    return missing;
}

QStringList sectionTitles(const QList<richcontent::manual::Section>& sections)
{
    QStringList titles;
    for (const auto& section : sections)
        titles << section.title.trimmed();
    return titles;
}

// A window the menu opens, and a window such a window opens, gets its section titled with its
// caption when it is built.
TEST(UserManualTest, EveryBuiltWindowHasASection)
{
    TestProgramFolder folder;
    RegisterForms();
    int built = 0;
    const QStringList names = windowsWithSections(&built);
    EXPECT_GE(built, 10);
    EXPECT_TRUE(names.contains(QStringLiteral("frmUploadData")));
    const QStringList missing = windowsWithoutSection(names, sectionTitles(manualSections()));
    EXPECT_TRUE(missing.isEmpty()) << "no section for: " << missing.join(QStringLiteral(", ")).toStdString();
}

// The check fails when the section of a window opened by another window is gone.
TEST(UserManualTest, AWindowOpenedByAnotherWindowWithoutSectionIsFound)
{
    TestProgramFolder folder;
    RegisterForms();
    int built = 0;
    const QStringList names = windowsWithSections(&built);
    QStringList titles = sectionTitles(manualSections());
    std::unique_ptr<QWidget> screen(Forms::create(QStringLiteral("frmUploadData")));
    ASSERT_TRUE(screen);
    const QString caption = captionOf(screen.get());
    ASSERT_TRUE(titles.removeAll(caption) > 0) << caption.toStdString();
    const QStringList missing = windowsWithoutSection(names, titles);
    ASSERT_EQ(missing.size(), 1) << missing.join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(missing.first().startsWith(QStringLiteral("frmUploadData")));
}

} // namespace
