// The documents of the sample bank's tests exported through the export command in every layout, laid
// out by a real word processor: LibreOffice turns each paper, keys and answers document into a PDF
// (one run for all of them), and the checks read the PDFs' text and pictures as a teacher would see
// them. Every document, its PDF and the PDF's first page as a PNG are kept under the build folder
// (paper-pages/).
//
// A layout is one row of kLayouts: the test it exports and the print settings it chooses on top of
// the print options dialog's defaults. The checks run over every document of every row.

#include "DocxPackage.h"
#include "LibreOffice.h"
#include "PaperTestSupport.h"
#include "SampleBank.h"

#include "core/CustomTestFormats.h"
#include "core/RandomSource.h"
#include "papers/PaperExport.h"
#include "papers/PreviewBuilder.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <cmath>
#include <gtest/gtest.h>
#include <map>

using namespace papers;

namespace {

// The print options dialog's defaults as the export copies them, with keys and answers asked for.
void dialogDefaults(PaperLayoutOptionsRecord& o)
{
    o = {};
    o.NumberOfSets = 1;
    o.keyperset = true;
    o.GenerateAnswers = true;
    o.IncludeQuestionText = true;
    o.PageSize = 2;
    o.LeftMargin = o.RightMargin = o.TopMargin = o.BottomMargin = 0.5;
    o.PageBorderIndex = 1;
    o.BorderStyleCheck = 1;
    o.LeftPt = o.Rightpt = 4;
    o.toppt = o.Bottompt = 1;
    o.subquesno = 1;
    o.sectionno = 1;
    o.ChkNumericalNumberForOptions = 97;
    o.FixedWidthInInches = 2.5;
}

void headerAndFooter(PaperLayoutOptionsRecord& o)
{
    o.IncludeHeaderFooter = true;
    o.HeaderFile = QStringLiteral(QL_STAGE_DIR "/Header.docx");
    o.FooterFile = QStringLiteral(QL_STAGE_DIR "/Footer.docx");
    o.Leftheader = QStringLiteral("Northfield School");
    o.Centerheader = QStringLiteral("Class Nine");
    o.Rightheader = QStringLiteral("Physics");
    o.CenterFooter = QStringLiteral("Good luck");
}

struct PaperLayout
{
    const char* name; // also the documents' file names
    qint64 test;
    void (*choose)(PaperLayoutOptionsRecord&);
};

const PaperLayout kLayouts[] = {
    { "one-per-line", SampleBank::kUnitTest,
        [](PaperLayoutOptionsRecord& o) {
            o.PageSize = 7;
            o.IncludeMarks = true;
            o.IncludeSection = true;
            headerAndFooter(o);
        } },
    { "two-per-line-two-sets", SampleBank::kUnitTest,
        [](PaperLayoutOptionsRecord& o) {
            o.TwoAnsOptionsPerLine = true;
            o.NumberOfSets = 2;
            o.IncludeSection = true;
            o.PageBorderIndex = 0;
            o.chkincludeWatermak = true;
            o.WatermarkText = QStringLiteral("SPECIMEN");
            o.chkroughpage = true;
            o.NoofRoughpage = 1;
        } },
    { "markwise", SampleBank::kUnitTest,
        [](PaperLayoutOptionsRecord& o) {
            o.PageSize = 7;
            o.chkMarkwiseOrders = true;
            o.IncludeSection = true;
            o.IncludeMarks = true;
            headerAndFooter(o);
        } },
    { "chapter-sections", SampleBank::kChapterWiseTest,
        [](PaperLayoutOptionsRecord& o) {
            o.PageSize = 7;
            o.IncludeSection = true;
            o.IncludeMarks = true;
            o.chkshowsection = 1;
            o.PageBorderIndex = 4;
        } },
    { "two-columns", SampleBank::kUnitTest,
        [](PaperLayoutOptionsRecord& o) {
            o.PageSize = 7;
            o.TwoColumnsPerPage = true;
            o.IncludeSection = true;
        } },
    { "empty-test", SampleBank::kEmptyTest, [](PaperLayoutOptionsRecord&) {} },
    { "unanswered", SampleBank::kUnansweredTest, [](PaperLayoutOptionsRecord& o) { o.IncludeSection = true; } },
};

enum class Kind { Paper, Keys, Answers };

struct Document
{
    const PaperLayout* layout = nullptr;
    PaperLayoutOptionsRecord options;
    Kind kind = Kind::Paper;
    int set = 1;
    QString docx;
    QString pdf;
    QString bodyText; // the text of word/document.xml, a space for each break
    QString layoutText; // pdftotext -layout of the whole pages
    QString readingText; // the same column by column: the order a reader follows
    QStringList images; // pdfimages -list rows of pictures

    QString label() const
    {
        static const char* const kinds[] = { "paper", "keys", "answers" };
        return QStringLiteral("%1-%2%3").arg(QLatin1String(layout->name), QLatin1String(kinds[int(kind)])).arg(set);
    }
};

QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    EXPECT_TRUE(p.waitForFinished(60000)) << program.toStdString();
    EXPECT_EQ(p.exitCode(), 0) << program.toStdString() << " " << args.join(' ').toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text of a page region, lines as laid out.
QString regionText(const QString& pdf, int page, double x, double width, double height)
{
    const auto n = [](double v) { return QString::number(int(std::floor(v))); };
    return run(QStringLiteral("pdftotext"),
        { QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
            QString::number(page), QStringLiteral("-x"), n(x), QStringLiteral("-y"), QStringLiteral("0"),
            QStringLiteral("-W"), n(width), QStringLiteral("-H"), n(height + 1), pdf, QStringLiteral("-") });
}

// The pages' text column by column, pages apart by form feeds.
QString readingText(const QString& pdf, int columns)
{
    const QString info = run(QStringLiteral("pdfinfo"), { pdf });
    const int pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info).captured(1).toInt();
    const QRegularExpressionMatch size
        = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+)")).match(info);
    const double width = size.captured(1).toDouble(), height = size.captured(2).toDouble();
    QString text;
    for (int page = 1; page <= pages; ++page) {
        for (int column = 0; column < columns; ++column)
            text += regionText(pdf, page, width * column / columns, width / columns, height).remove(QLatin1Char('\f'));
        text += QLatin1Char('\f');
    }
    return text;
}

// The paragraphs' text, a space for every break and tab in them.
QString bodyText(const DocxPackage& package)
{
    QString text;
    for (const pugi::xpath_node& p : package.xml(QStringLiteral("word/document.xml")).select_nodes("//w:p")) {
        for (const pugi::xpath_node& item : p.node().select_nodes(".//w:t | .//w:br | .//w:tab | .//w:cr")) {
            const QString name = QString::fromUtf8(item.node().name());
            text += name == QLatin1String("w:t") ? QString::fromUtf8(item.node().text().get()) : QStringLiteral(" ");
        }
        text += QLatin1Char('\n');
    }
    return text;
}

QString pagesFolder()
{
    return QFileInfo(QStringLiteral(QL_STAGE_DIR)).dir().filePath(QStringLiteral("paper-pages"));
}

// The width the body's text runs in, from the section properties: one column's.
int textWidthOf(const DocxPackage& package)
{
    const pugi::xml_node sect
        = package.xml(QStringLiteral("word/document.xml")).select_node("//w:body/w:sectPr").node();
    const int page = sect.child("w:pgSz").attribute("w:w").as_int();
    const pugi::xml_node margins = sect.child("w:pgMar");
    const int width = page - margins.attribute("w:left").as_int() - margins.attribute("w:right").as_int();
    const pugi::xml_node cols = sect.child("w:cols");
    const int columns = std::max(1, cols.attribute("w:num").as_int());
    return (width - (columns - 1) * cols.attribute("w:space").as_int()) / columns;
}

// Words of four letters or more, with how often each occurs.
std::map<QString, int> wordCounts(const QString& text)
{
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{4,}"));
    std::map<QString, int> counts;
    auto it = word.globalMatch(text);
    while (it.hasNext())
        ++counts[it.next().captured()];
    return counts;
}

int occurrences(const QString& text, const QString& word)
{
    return int(text.count(QRegularExpression(QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(word)))));
}

class PaperLayoutPdf : public PaperTest
{
protected:
    void SetUp() override
    {
        PaperTest::SetUp();
        bank = std::make_unique<SampleBank>(*folder);
    }

    void TearDown() override
    {
        PaperLayoutOptions = {};
        PaperTest::TearDown();
    }

    // Exports every layout, converts every document in one LibreOffice run and reads the PDFs.
    QList<Document> exportAll()
    {
        const QString all = folder->file(QStringLiteral("all"));
        QDir().mkpath(all);
        QList<Document> documents;
        for (const PaperLayout& layout : kLayouts) {
            const QString out = folder->file(QStringLiteral("out/") + QLatin1String(layout.name));
            QDir().mkpath(out);
            dialogDefaults(PaperLayoutOptions);
            layout.choose(PaperLayoutOptions);
            const PaperLayoutOptionsRecord chosen = PaperLayoutOptions;
            core::RandomSource random { 11 };
            dialogs->clear();
            const ExportOutcome outcome = ExportTestPapers(
                { layout.test, bank->testName(layout.test), out, QStringLiteral("Quizloom") }, random);
            EXPECT_EQ(outcome, ExportOutcome::Done) << layout.name << ": " << dialogs->texts().join('|').toStdString();
            const QList<ExportDocument> written = ExportDocuments(
                out, bank->testName(layout.test), chosen.NumberOfSets, chosen.keyperset, chosen.GenerateAnswers);
            for (const ExportDocument& w : written) {
                Document d;
                d.layout = &layout;
                d.options = chosen;
                d.kind = w.kind == ExportDocument::Kind::Paper ? Kind::Paper
                    : w.kind == ExportDocument::Kind::Keys     ? Kind::Keys
                                                               : Kind::Answers;
                d.set = w.set;
                d.docx = all + QLatin1Char('/') + d.label() + QStringLiteral(".docx");
                EXPECT_TRUE(QFile::copy(w.path + QStringLiteral(".docx"), d.docx)) << d.label().toStdString();
                documents.append(d);
            }
        }
        QStringList inputs;
        for (const Document& d : std::as_const(documents))
            inputs << d.docx;
        QString error;
        const QStringList pdfs = convertAllWithLibreOffice(inputs, QStringLiteral("pdf"), all, &error);
        EXPECT_EQ(pdfs.size(), inputs.size()) << error.toStdString();
        if (pdfs.size() != inputs.size())
            return {};
        QDir().mkpath(pagesFolder());
        for (qsizetype i = 0; i < documents.size(); ++i) {
            Document& d = documents[i];
            d.pdf = pdfs.at(i);
            const DocxPackage package(d.docx);
            EXPECT_EQ(package.structuralFaults(), QStringList()) << d.label().toStdString();
            d.bodyText = bodyText(package);
            d.layoutText = run(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), d.pdf, QStringLiteral("-") });
            d.readingText = readingText(d.pdf, d.options.TwoColumnsPerPage && d.kind != Kind::Keys ? 2 : 1);
            for (const QString& row : run(QStringLiteral("pdfimages"), { QStringLiteral("-list"), d.pdf })
                                          .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                                          .mid(2)) {
                if (row.simplified().section(QLatin1Char(' '), 2, 2) == QLatin1String("image"))
                    d.images << row.simplified();
            }
            for (const QString& file : { d.pdf, d.docx }) {
                const QString kept = QDir(pagesFolder()).filePath(QFileInfo(file).fileName());
                QFile::remove(kept);
                QFile::copy(file, kept);
            }
            run(QStringLiteral("pdftoppm"),
                { QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-png"), QStringLiteral("-f"),
                    QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-singlefile"),
                    d.pdf, QDir(pagesFolder()).filePath(d.label()) });
        }
        return documents;
    }

    std::unique_ptr<SampleBank> bank;
};

// ---- the checks, each over one document ------------------------------------------------------

// Every table fits the text width, and every cell holding a question's text takes most of it.
void checkTableWidths(const Document& d, const QList<SampleQuestion>& questions)
{
    const DocxPackage package(d.docx);
    const pugi::xml_document& xml = package.xml(QStringLiteral("word/document.xml"));
    const int textWidth = textWidthOf(package);
    ASSERT_GT(textWidth, 0);
    for (const pugi::xpath_node& table : xml.select_nodes("//w:tbl")) {
        int grid = 0;
        for (const pugi::xml_node col : table.node().child("w:tblGrid").children("w:gridCol"))
            grid += col.attribute("w:w").as_int();
        EXPECT_LE(grid, textWidth) << "a table wider than the text";
    }
    if (d.kind == Kind::Keys)
        return;
    for (const SampleQuestion& q : questions) {
        const std::string k = q.keyword.toStdString();
        const std::string path
            = "//w:tc[.//w:t[contains(., '" + k + "')] and not(.//w:tc[.//w:t[contains(., '" + k + "')]])]";
        for (const pugi::xpath_node& cell : xml.select_nodes(path.c_str())) {
            const int width = cell.node().child("w:tcPr").child("w:tcW").attribute("w:w").as_int();
            EXPECT_GE(width, textWidth * 65 / 100) << "the cell of " << k << " is " << width << " of " << textWidth;
        }
    }
}

// No word of the document is broken over two lines: each shows in the PDF as often as it is written.
void checkWordsWhole(const Document& d)
{
    for (const auto& [word, count] : wordCounts(d.bodyText))
        EXPECT_GE(occurrences(d.layoutText, word), count) << "\"" << word.toStdString() << "\" broken or lost";
}

// Page 1 opens with the test's name, date, time, marks and subject, before the first question.
void checkTitleBlock(const Document& d, const SampleBank& bank, const QList<SampleQuestion>& questions)
{
    const QString page = d.readingText.section(QLatin1Char('\f'), 0, 0);
    qsizetype firstQuestion = page.size();
    for (const SampleQuestion& q : questions) {
        const qsizetype at = page.indexOf(q.keyword);
        if (at >= 0)
            firstQuestion = std::min(firstQuestion, at);
    }
    const QString title = page.left(firstQuestion);
    const QString marks = customtest::numberText(bank.totalMarks(d.layout->test));
    for (const QString& part :
        { bank.testName(d.layout->test), QStringLiteral("Date"), QString::fromLatin1(SampleBank::kDate),
            QStringLiteral("Total Time"), modUtility::FormatDuration(SampleBank::kDurationMinutes),
            QStringLiteral("Total Marks"), marks, QString::fromLatin1(SampleBank::kSubjectName).toUpper() })
        EXPECT_TRUE(title.contains(part, Qt::CaseSensitive)) << "no \"" << part.toStdString() << "\" above the first "
                                                             << "question of page 1:\n"
                                                             << page.toStdString();
}

// Every question stands under the heading of its own type: the last type name printed before it.
void checkTypeHeadings(const Document& d, const QList<SampleQuestion>& questions)
{
    QStringList names;
    for (qint64 t = 1; t <= 14; ++t)
        names << SampleQuestion { 0, t, 0, QString(), QString() }.typeName();
    for (const SampleQuestion& q : questions) {
        const qsizetype at = d.readingText.indexOf(q.keyword);
        ASSERT_GE(at, 0) << q.keyword.toStdString() << " is missing";
        const QString before = d.readingText.left(at);
        QString heading;
        qsizetype headingEnd = -1;
        for (const QString& name : std::as_const(names)) {
            const qsizetype found = before.lastIndexOf(name);
            if (found < 0)
                continue;
            const qsizetype end = found + name.size();
            // "VERY SHORT ANSWER" ends where "SHORT ANSWER" does: the longer one is the heading.
            if (end > headingEnd || (end == headingEnd && name.size() > heading.size())) {
                heading = name;
                headingEnd = end;
            }
        }
        EXPECT_EQ(heading, q.typeName()) << q.keyword.toStdString() << " stands under \"" << heading.toStdString()
                                         << "\"";
    }
}

// Every picture at its natural width, and no picture wider than the cell it stands in.
void checkPictures(const Document& d, const SampleBank& bank)
{
    const DocxPackage package(d.docx);
    const pugi::xml_document& xml = package.xml(QStringLiteral("word/document.xml"));
    const pugi::xpath_node_set drawings = xml.select_nodes("//w:body//w:drawing");
    EXPECT_EQ(d.images.size(), qsizetype(drawings.size())) << "pictures in the PDF and in the document";
    for (const pugi::xpath_node& drawing : drawings) {
        const qint64 width = drawing.node().select_node(".//wp:extent").node().attribute("cx").as_llong();
        const pugi::xml_node cell = drawing.node().select_node("ancestor::w:tc[1]").node();
        if (cell) {
            EXPECT_LE(width, cell.child("w:tcPr").child("w:tcW").attribute("w:w").as_llong() * 635)
                << "a picture wider than its cell";
        }
    }
    for (const QString& row : d.images) {
        const QStringList c = row.split(QLatin1Char(' '));
        ASSERT_GE(c.size(), 14) << row.toStdString();
        const int pixels = c.at(3).toInt();
        const double shownCm = pixels / c.at(12).toDouble() * 2.54;
        const SamplePicture* picture = nullptr;
        for (const SamplePicture& p : bank.pictures())
            if (p.widthPixels == pixels)
                picture = &p;
        ASSERT_NE(picture, nullptr) << "a picture not of the bank: " << row.toStdString();
        EXPECT_NEAR(shownCm, std::min(picture->widthCm, 10.0), picture->widthCm * 0.02)
            << QFileInfo(picture->file).fileName().toStdString();
    }
}

// The order of the questions, by their keywords, in a text.
QStringList keywordOrder(const QString& text, const QList<SampleQuestion>& questions)
{
    std::map<qsizetype, QString> found;
    for (const SampleQuestion& q : questions) {
        const qsizetype at = text.indexOf(q.keyword);
        if (at >= 0)
            found[at] = q.keyword;
    }
    QStringList order;
    for (const auto& [at, keyword] : found)
        order << keyword;
    return order;
}

TEST_F(PaperLayoutPdf, EveryDocumentOfEveryLayoutReadsAsItShould)
{
    const QList<Document> documents = exportAll();
    ASSERT_FALSE(documents.isEmpty());
    for (const Document& d : documents) {
        SCOPED_TRACE(d.label().toStdString());
        const QList<SampleQuestion> questions = bank->questionsOf(d.layout->test);
        checkTableWidths(d, questions);
        checkWordsWhole(d);
        checkPictures(d, *bank);
        if (d.kind != Kind::Paper)
            continue;
        if (questions.isEmpty()) {
            // As the preview of an empty test: nothing at all, not even a title.
            EXPECT_EQ(BuildPreviewHtml(d.layout->test), QString());
            EXPECT_EQ(d.bodyText.trimmed(), QString());
            continue;
        }
        checkTitleBlock(d, *bank, questions);
        if (d.options.IncludeSection)
            checkTypeHeadings(d, questions);
        EXPECT_EQ(keywordOrder(d.readingText, questions).size(), questions.size()) << d.readingText.toStdString();
        // Set 1 of a paper printed by type lists its questions as the preview does.
        if (d.set == 1 && !d.options.chkMarkwiseOrders && d.layout->test != SampleBank::kChapterWiseTest) {
            EXPECT_EQ(
                keywordOrder(d.readingText, questions), keywordOrder(BuildPreviewHtml(d.layout->test), questions));
        }
    }
}

} // namespace
