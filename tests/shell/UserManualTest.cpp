#include "richcontent/UserManual.h"
#include "LibreOffice.h"
#include "TestProgramFolder.h"
#include "core/Forms.h"
#include "shell/PlaceholderForm.h"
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

// A window the menu opens gets its section, titled with its caption, when it is built; the menu's
// stand-ins for windows not built yet need none.
TEST(UserManualTest, EveryBuiltWindowOfTheMenuHasASection)
{
    TestProgramFolder folder;
    RegisterForms();
    QStringList titles;
    for (const auto& section : manualSections())
        titles << section.title.trimmed();
    int built = 0;
    for (const mdiMain::MenuWindow& item : mdiMain::menuWindows()) {
        const QString name = item.window;
        std::unique_ptr<QWidget> window(Forms::create(name));
        ASSERT_TRUE(window) << name.toStdString();
        if (qobject_cast<PlaceholderForm*>(window.get()))
            continue;
        ++built;
        QString caption = window->windowTitle().trimmed();
        if (caption.isEmpty())
            if (auto* label = window->findChild<QLabel*>(QStringLiteral("lblFormCaption")))
                caption = label->text().trimmed();
        EXPECT_FALSE(caption.isEmpty()) << name.toStdString();
        EXPECT_TRUE(titles.contains(caption))
            << name.toStdString() << ": no section titled \"" << caption.toStdString() << "\"";
    }
    EXPECT_GE(built, 10);
}

} // namespace
