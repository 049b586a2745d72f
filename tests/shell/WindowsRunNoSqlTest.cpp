// Windows show and ask; the record classes and stores beside them hold the SQL. This reads the
// program's source tree and names every window source file that runs a statement itself or holds
// the text of one.
//
// A window source file is one whose name starts with "frm", "Frm" or "SelectionDialog", one that
// defines a widget class (derived, at any depth, from a Qt widget), or one that defines members of
// such a class.

#include "SourceTree.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

using sourcetree::Source;
using sourcetree::sourceTree;
using sourcetree::withoutComments;

const QRegularExpression kClassDefinition(
    QStringLiteral("\\b(?:class|struct)\\s+(\\w+)(?:\\s+final)?\\s*:(?!:)\\s*([^{;()]+)\\{"));

// The classes each file defines, with their direct bases.
QHash<QString, QStringList> basesOf(const QList<Source>& files, QHash<QString, QStringList>* classesByFile)
{
    QHash<QString, QStringList> bases;
    static const QRegularExpression access(QStringLiteral("\\b(?:public|protected|private|virtual)\\b"));
    static const QRegularExpression templateArgs(QStringLiteral("<[^<>]*>"));
    for (const Source& s : files) {
        for (auto m = kClassDefinition.globalMatch(s.code); m.hasNext();) {
            const QRegularExpressionMatch match = m.next();
            QString list = match.captured(2);
            list.remove(access);
            while (list.contains(templateArgs))
                list.remove(templateArgs);
            QStringList names;
            for (QString base : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                base = base.trimmed();
                names << base.mid(base.lastIndexOf(QLatin1Char(':')) + 1).trimmed();
            }
            bases[match.captured(1)] += names;
            (*classesByFile)[s.path] << match.captured(1);
        }
    }
    return bases;
}

// Every class that is a widget: the Qt widgets and, at any depth, the classes derived from one.
QSet<QString> widgetClasses(const QHash<QString, QStringList>& bases)
{
    QSet<QString> widgets;
    for (const char* name : { "QWidget", "QDialog", "QMainWindow", "QFrame", "QLabel", "QLineEdit", "QTextEdit",
             "QPlainTextEdit", "QTextBrowser", "QComboBox", "QFontComboBox", "QAbstractButton", "QPushButton",
             "QToolButton", "QCheckBox", "QRadioButton", "QGroupBox", "QTabWidget", "QTabBar", "QStackedWidget",
             "QSplitter", "QMenu", "QMenuBar", "QStatusBar", "QToolBar", "QAbstractScrollArea", "QScrollArea",
             "QAbstractItemView", "QListView", "QListWidget", "QTreeView", "QTreeWidget", "QTableView", "QTableWidget",
             "QHeaderView", "QProgressBar", "QAbstractSpinBox", "QSpinBox", "QDoubleSpinBox", "QDateTimeEdit",
             "QDateEdit", "QAbstractSlider", "QSlider", "QScrollBar", "QDial", "QGraphicsView", "QCalendarWidget",
             "QDockWidget", "QMdiArea", "QMdiSubWindow", "QWizard", "QWizardPage", "QMessageBox", "QFileDialog",
             "QInputDialog", "QProgressDialog", "QSplashScreen", "QToolBox", "QRubberBand", "QSizeGrip", "QLCDNumber" })
        widgets.insert(QLatin1String(name));
    for (bool grew = true; grew;) {
        grew = false;
        for (auto it = bases.cbegin(); it != bases.cend(); ++it)
            if (!widgets.contains(it.key()))
                for (const QString& base : it.value())
                    if (widgets.contains(base)) {
                        widgets.insert(it.key());
                        grew = true;
                        break;
                    }
    }
    return widgets;
}

bool isWindowFile(const Source& s, const QStringList& definedClasses, const QSet<QString>& widgets)
{
    const QString name = s.path.mid(s.path.lastIndexOf(QLatin1Char('/')) + 1);
    for (const char* prefix : { "frm", "Frm", "SelectionDialog" })
        if (name.startsWith(QLatin1String(prefix)))
            return true;
    for (const QString& c : definedClasses)
        if (widgets.contains(c))
            return true;
    // Members of a widget class defined here: "Type Class::member(" at the start of a line.
    static const QRegularExpression memberDefinition(
        QStringLiteral("^[^\\s#][^;\\n]*?\\b(\\w+)::~?\\w+\\s*\\([^;]*$"), QRegularExpression::MultilineOption);
    for (auto m = memberDefinition.globalMatch(s.code); m.hasNext();)
        if (widgets.contains(m.next().captured(1)))
            return true;
    return false;
}

// What a line that runs a statement, or holds the text of one, looks like.
const QList<QRegularExpression>& sqlPatterns()
{
    static const QList<QRegularExpression> patterns {
        QRegularExpression(QStringLiteral("\\bdb::Statement\\s+\\w+\\s*[({]")),
        QRegularExpression(QStringLiteral("\\bdb::Statement\\s*[({]")),
        QRegularExpression(QStringLiteral("(?:\\.|->)\\s*(?:execute|executeScript|scalar)\\s*\\(")),
        QRegularExpression(QStringLiteral("(?:\\.|->)\\s*open\\s*\\(\\s*[^,()]*(?:Connection|conn\\b|\\bc\\b)")),
        QRegularExpression(QStringLiteral("\"\\s*(?:SELECT|INSERT|UPDATE|DELETE|CREATE|DROP|ALTER|PRAGMA|WITH)\\s")),
    };
    return patterns;
}

// "path:line: code" for every line of the window files that runs or holds SQL.
QStringList windowsRunningSql(const QList<Source>& files)
{
    QHash<QString, QStringList> classesByFile;
    const QSet<QString> widgets = widgetClasses(basesOf(files, &classesByFile));
    QStringList found;
    for (const Source& s : files) {
        if (!isWindowFile(s, classesByFile.value(s.path), widgets))
            continue;
        const QStringList lines = s.code.split(QLatin1Char('\n'));
        for (int i = 0; i < lines.size(); ++i)
            for (const QRegularExpression& p : sqlPatterns())
                if (p.match(lines.at(i)).hasMatch()) {
                    found << QStringLiteral("%1:%2: %3").arg(s.path).arg(i + 1).arg(lines.at(i).trimmed());
                    break;
                }
    }
    found.sort();
    return found;
}

} // namespace

// The check itself: what it takes for a window and for SQL, on small made-up files.
TEST(WindowsRunNoSql, TheCheckFindsWindowsAndTheirStatements)
{
    const QList<Source> files {
        { QStringLiteral("a/frmPlain.cpp"), QStringLiteral("void f() { conn.execute(x); }") },
        { QStringLiteral("a/Base.h"), QStringLiteral("class Base : public QDialog {};") },
        { QStringLiteral("a/Derived.h"),
            QStringLiteral("class Derived final : public ::Base, private Other<int> {};") },
        { QStringLiteral("a/DerivedMore.cpp"),
            QStringLiteral("void Derived::load(int a)\n{\n    db::Statement st(c, q);\n}\n") },
        { QStringLiteral("a/Texts.cpp"),
            QStringLiteral("class Holder : public QWidget {};\nconst char* q = \"SELECT 1 FROM t\";\n") },
        { QStringLiteral("a/Store.cpp"), QStringLiteral("void Store::read() { rs.open(SharedConnection(), q); }") },
        { QStringLiteral("a/frmQuiet.cpp"),
            QStringLiteral("void frmQuiet::go()\n{\n    label->setText(\"Select a row\");\n    store.load();\n}\n") },
        { QStringLiteral("a/frmRecords.cpp"), QStringLiteral("void g() { rs.open(*DBConnection, sql); }") },
    };
    EXPECT_EQ(windowsRunningSql(files).join(QLatin1Char('\n')).toStdString(),
        (QStringList { QStringLiteral("a/DerivedMore.cpp:3: db::Statement st(c, q);"),
             QStringLiteral("a/Texts.cpp:2: const char* q = \"SELECT 1 FROM t\";"),
             QStringLiteral("a/frmPlain.cpp:1: void f() { conn.execute(x); }"),
             QStringLiteral("a/frmRecords.cpp:1: void g() { rs.open(*DBConnection, sql); }") })
            .join(QLatin1Char('\n'))
            .toStdString());

    EXPECT_EQ(withoutComments(QStringLiteral("a(); // conn.execute(x)\n/* db::Statement st(c, q); */b(\"//\");"))
                  .toStdString(),
        "a(); \nb(\"//\");");
}

TEST(WindowsRunNoSql, NoWindowFileRunsOrHoldsSql)
{
    const QList<Source> files = sourceTree();
    ASSERT_GT(files.size(), 100) << sourcetree::sourceRoot().toStdString();
    const QStringList found = windowsRunningSql(files);
    EXPECT_TRUE(found.isEmpty()) << "SQL in window files (move it into the store beside the window):\n"
                                 << found.join(QLatin1Char('\n')).toStdString();
}
