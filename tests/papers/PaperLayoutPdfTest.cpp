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
#include <algorithm>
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
    // Letter with one-inch margins, and a set label in the header line.
    { "chapter-sections-two-sets", SampleBank::kChapterWiseTest,
        [](PaperLayoutOptionsRecord& o) {
            o.LeftMargin = o.RightMargin = o.TopMargin = o.BottomMargin = 1;
            o.NumberOfSets = 2;
            o.IncludeSection = true;
            o.IncludeMarks = true;
            o.chkshowsection = 1;
            o.PageBorderIndex = 4;
            headerAndFooter(o);
        } },
    { "two-columns", SampleBank::kUnitTest,
        [](PaperLayoutOptionsRecord& o) {
            o.PageSize = 7;
            o.TwoColumnsPerPage = true;
            o.IncludeSection = true;
        } },
    { "empty-test", SampleBank::kEmptyTest, [](PaperLayoutOptionsRecord&) {} },
    { "unanswered", SampleBank::kUnansweredTest, [](PaperLayoutOptionsRecord& o) { o.IncludeSection = true; } },
    { "odd-inputs", SampleBank::kOddInputsTest,
        [](PaperLayoutOptionsRecord& o) {
            o.PageSize = 7;
            o.IncludeSection = true;
            o.IncludeMarks = true;
            headerAndFooter(o);
        } },
    { "odd-inputs-markwise", SampleBank::kOddInputsTest,
        [](PaperLayoutOptionsRecord& o) {
            o.chkMarkwiseOrders = true;
            o.IncludeSection = true;
        } },
    // The mark-wise and subject-wise tests, as a teacher prints them: by mark, with the type headings.
    { "markwise-test", SampleBank::kMarkwiseTest,
        [](PaperLayoutOptionsRecord& o) {
            o.chkMarkwiseOrders = true;
            o.IncludeSection = true;
            o.IncludeMarks = true;
        } },
    { "subject-wise", SampleBank::kSubjectWiseTest,
        [](PaperLayoutOptionsRecord& o) {
            o.showSubject = true;
            o.IncludeSection = true;
            o.IncludeMarks = true;
        } },
    // Two options a line: the twelve-word option of the assertion-reason question stands on its own
    // line, the eight-word one shares a line, each in its half, on both papers.
    { "markwise-two-per-line", SampleBank::kMarkwiseTest,
        [](PaperLayoutOptionsRecord& o) {
            o.chkMarkwiseOrders = true;
            o.TwoAnsOptionsPerLine = true;
            o.IncludeSection = true;
            o.IncludeMarks = true;
        } },
    { "subject-wise-two-per-line", SampleBank::kSubjectWiseTest,
        [](PaperLayoutOptionsRecord& o) {
            o.showSubject = true;
            o.TwoAnsOptionsPerLine = true;
            o.IncludeSection = true;
            o.IncludeMarks = true;
        } },
    { "subject-wise-one-line", SampleBank::kSubjectWiseTest,
        [](PaperLayoutOptionsRecord& o) {
            o.PageSize = 7;
            o.showSubject = true;
            o.AnsOptionsOneLine = true;
            o.IncludeSection = true;
        } },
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
            // Whatever the test holds, the export asks nothing and tells only that it is done.
            EXPECT_EQ(dialogs->count(), 1) << layout.name << ": " << dialogs->texts().join('|').toStdString();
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
    const QString page = d.readingText.section(QLatin1Char('\f'), 0, 0).replace(QChar::Nbsp, QLatin1Char(' '));
    qsizetype firstQuestion = page.size();
    for (const SampleQuestion& q : questions) {
        const qsizetype at = page.indexOf(q.keyword);
        if (at >= 0)
            firstQuestion = std::min(firstQuestion, at);
    }
    const QString title = page.left(firstQuestion);
    const QString marks = customtest::numberText(bank.totalMarks(d.layout->test));
    for (const QString& part :
        { bank.testName(d.layout->test), QStringLiteral("Date: ") + bank.dateText(d.layout->test),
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
    for (qint64 t = 1; t <= 14; ++t) {
        SampleQuestion q;
        q.type = t;
        names << q.typeName();
    }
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

// Nothing a word processor would show as a box or a stray sign: no character of a private-use or
// compatibility block, no control character.
void checkPrintable(const Document& d)
{
    for (const char32_t u : d.layoutText.toUcs4()) {
        const bool control = u < 0x20 && u != U'\n' && u != U'\f' && u != U'\r' && u != U'\t';
        const bool privateUse = (u >= 0xE000 && u <= 0xF8FF) || u >= 0xF0000;
        const bool compatibility
            = (u >= 0x3300 && u <= 0x33FF) || (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xFE30 && u <= 0xFE4F);
        EXPECT_FALSE(control || privateUse || compatibility)
            << "U+" << QString::number(u, 16).toUpper().toStdString() << " in the text";
    }
}

// The first page's header line holds the time, the set and the marks on one line.
void checkHeaderLine(const Document& d, const SampleBank& bank)
{
    const QString page = d.layoutText.section(QLatin1Char('\f'), 0, 0).replace(QChar::Nbsp, QLatin1Char(' '));
    QStringList parts { QStringLiteral("Time: ") + modUtility::FormatDuration(SampleBank::kDurationMinutes),
        QStringLiteral("Total Marks: ") + customtest::numberText(bank.totalMarks(d.layout->test)) };
    if (d.options.NumberOfSets > 1)
        parts << QStringLiteral("Set: %1").arg(d.set);
    bool found = false;
    for (const QString& line : page.split(QLatin1Char('\n'))) {
        bool all = true;
        for (const QString& part : std::as_const(parts))
            all = all && line.contains(part);
        found = found || all;
    }
    EXPECT_TRUE(found) << "no line holds " << parts.join(QStringLiteral(" | ")).toStdString() << ":\n"
                       << page.toStdString();
}

// The number printed before each question's text, by the question's keyword.
std::map<QString, QString> numbersBefore(const QString& text, const QList<SampleQuestion>& questions)
{
    static const QRegularExpression number(QStringLiteral("(?:^|\\s)(\\d+)[):]"));
    std::map<QString, QString> numbers;
    for (const SampleQuestion& q : questions) {
        const qsizetype at = text.indexOf(q.keyword);
        if (at < 0)
            continue;
        QString last;
        for (auto it = number.globalMatch(text.left(at)); it.hasNext();)
            last = it.next().captured(1);
        numbers[q.keyword] = last;
    }
    return numbers;
}

// A question answered in writing has no cell in the keys of the standard paper; a fill-in question
// has one, with its blanks' answers.
bool keyedOnStandardPaper(const SampleQuestion& q)
{
    const auto written = [](qint64 type) { return type >= 7 && type <= 10; };
    return !written(q.type) && !(q.type == 11 && written(q.subType));
}

// The keys and the answers number every question exactly as the paper does, passages included.
void checkNumbering(const Document& paper, const Document* keys, const Document* answers,
    const QList<SampleQuestion>& questions, const QStringList& paperOrder)
{
    const std::map<QString, QString> numbers = numbersBefore(paper.readingText, questions);
    for (const auto& [keyword, number] : numbers)
        EXPECT_FALSE(number.isEmpty()) << "no number before " << keyword.toStdString();
    if (keys) {
        SCOPED_TRACE(keys->label().toStdString());
        QStringList expected;
        for (const QString& keyword : paperOrder)
            for (const SampleQuestion& q : questions)
                if (q.keyword == keyword && (paper.options.chkMarkwiseOrders || keyedOnStandardPaper(q)))
                    expected << numbers.at(keyword);
        QStringList keyed;
        static const QRegularExpression cell(QStringLiteral("Q(\\d+):"));
        for (auto it = cell.globalMatch(keys->readingText); it.hasNext();)
            keyed << it.next().captured(1);
        EXPECT_EQ(keyed, expected);
    }
    if (answers) {
        SCOPED_TRACE(answers->label().toStdString());
        EXPECT_EQ(numbersBefore(answers->readingText, questions), numbers);
    }
}

// The blanks of a fill-in answer show apart wherever its answers show: as answers of their own in
// the answers document (text on a line of its own, no option letter before it) and in the keys after
// the question's number, never on the paper.
void checkBlanks(const Document& d, const QList<SampleQuestion>& questions)
{
    const QString text = QString(d.readingText).replace(QChar::Nbsp, QLatin1Char(' '));
    for (const SampleQuestion& q : questions) {
        QStringList blanks;
        if (q.id == SampleBank::fillInQuestion())
            blanks = SampleBank::blankAnswers();
        else if (q.id == SampleBank::olderFillInQuestion())
            blanks = SampleBank::olderBlankAnswers();
        else
            continue;
        if (d.kind == Kind::Paper) {
            EXPECT_FALSE(text.contains(blanks.last())) << "an answer on the paper";
        } else if (d.kind == Kind::Answers) {
            for (const QString& blank : std::as_const(blanks))
                EXPECT_TRUE(
                    QRegularExpression(QStringLiteral("^\\s*%1\\s*$").arg(blank), QRegularExpression::MultilineOption)
                        .match(text)
                        .hasMatch())
                    << blank.toStdString() << " does not stand as an answer of its own:\n"
                    << text.toStdString();
        } else {
            EXPECT_TRUE(QRegularExpression(QStringLiteral("Q\\d+:\\s+") + blanks.join(QStringLiteral("\\s+")))
                            .match(text)
                            .hasMatch())
                << blanks.join(' ').toStdString() << " not apart in the keys:\n"
                << text.toStdString();
        }
    }
}

// A word of a PDF page where pdftotext -bbox puts it, in points.
struct PlacedWord
{
    int page = 0;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    QString text;
};

QList<PlacedWord> placedWords(const QString& pdf)
{
    const QString xhtml = run(QStringLiteral("pdftotext"), { QStringLiteral("-bbox"), pdf, QStringLiteral("-") });
    static const QRegularExpression tag(QStringLiteral(
        R"RX(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)RX"));
    QList<PlacedWord> words;
    int page = 0;
    for (auto it = tag.globalMatch(xhtml); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(5).isNull() && m.captured(1).isNull()) {
            ++page;
            continue;
        }
        words.append({ page, m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
            m.captured(4).toDouble(), m.captured(5) });
    }
    return words;
}

// Every option letter ("(a)" or "a)") and every question number ("3)", "3:") of a paper has its text on
// its own line, within 2 cm to its right: never a label alone at the margin with its text far off
// or on the next line. A label with only a picture beside it (no word on its line before the next
// label) has nothing to measure.
void checkLabelsBesideTexts(const Document& d)
{
    static const QRegularExpression label(QStringLiteral("^\\(?([a-h]|\\d{1,3})[):]$"));
    const double twoCm = 2 / 2.54 * 72;
    const QList<PlacedWord> words = placedWords(d.pdf);
    // On a two-column page a line ends at the middle of the page.
    const double pageWidth = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+)"))
                                 .match(run(QStringLiteral("pdfinfo"), { d.pdf }))
                                 .captured(1)
                                 .toDouble();
    const auto column = [&](const PlacedWord& w) {
        return d.options.TwoColumnsPerPage && d.kind != Kind::Keys && w.xMin >= pageWidth / 2 ? 1 : 0;
    };
    int labels = 0;
    for (const PlacedWord& w : words) {
        if (!label.match(w.text).hasMatch())
            continue;
        const PlacedWord* next = nullptr;
        for (const PlacedWord& other : words) {
            // On one line: the boxes overlap in height (a picture in the line moves its text down).
            const bool sameLine
                = other.page == w.page && other.yMin < w.yMax && other.yMax > w.yMin && column(other) == column(w);
            if (sameLine && other.xMin > w.xMax - 0.5 && (!next || other.xMin < next->xMin))
                next = &other;
        }
        ++labels;
        if (!next || label.match(next->text).hasMatch())
            continue;
        EXPECT_LT(next->xMin - w.xMax, twoCm)
            << "\"" << w.text.toStdString() << "\" stands " << (next->xMin - w.xMax) / 72 * 2.54 << " cm from \""
            << next->text.toStdString() << "\" on page " << w.page;
    }
    EXPECT_GT(labels, 0) << "no option letter or question number found";
}

// A long option reads as one: its letter on the line of its first word, close beside it, and its
// words over no more than three lines (never a column of words in a narrow cell).
void checkLongOptions(const Document& d, const QList<SampleQuestion>& questions)
{
    const bool holds = std::any_of(questions.cbegin(), questions.cend(), [](const SampleQuestion& q) {
        return q.keyword == QLatin1String("Beacon");
    });
    if (!holds)
        return;
    static const QRegularExpression label(QStringLiteral("^\\(?([a-h]|\\d)\\)$"));
    const double twoCm = 2 / 2.54 * 72;
    const QList<PlacedWord> words = placedWords(d.pdf);
    for (const char* option : SampleBank::kLongOptions) {
        const QStringList optionWords = QString::fromLatin1(option).split(QLatin1Char(' '));
        const QString first = optionWords.first(), last = optionWords.last();
        int found = 0;
        for (const PlacedWord& w : words) {
            if (w.text != first)
                continue;
            ++found;
            // The word just left of it on its line is its letter.
            const PlacedWord* before = nullptr;
            for (const PlacedWord& other : words) {
                const bool sameLine = other.page == w.page && other.yMin < w.yMax && other.yMax > w.yMin;
                if (sameLine && other.xMax <= w.xMin + 0.5 && (!before || other.xMax > before->xMax))
                    before = &other;
            }
            ASSERT_NE(before, nullptr) << first.toStdString() << " has no letter on its line, page " << w.page;
            EXPECT_TRUE(label.match(before->text).hasMatch())
                << first.toStdString() << " follows \"" << before->text.toStdString() << "\", not its letter";
            EXPECT_LT(w.xMin - before->xMax, twoCm) << first.toStdString() << " stands "
                                                   << (w.xMin - before->xMax) / 72 * 2.54 << " cm from its letter";
            // Its last word: the first one after it, on its page, in its column of text.
            const PlacedWord* end = nullptr;
            for (const PlacedWord& other : words) {
                const bool after = other.page == w.page && other.yMin >= w.yMin - 0.5 && other.xMin >= w.xMin - 0.5;
                if (other.text.startsWith(last) && after && (!end || other.yMin < end->yMin))
                    end = &other;
            }
            ASSERT_NE(end, nullptr) << "no \"" << last.toStdString() << "\" after \"" << first.toStdString() << "\"";
            const double lineHeight = w.yMax - w.yMin;
            EXPECT_LT(end->yMin - w.yMin, 2.5 * lineHeight)
                << "\"" << option << "\" runs over " << 1 + int(std::lround((end->yMin - w.yMin) / lineHeight))
                << " lines, page " << w.page;
        }
        EXPECT_GT(found, 0) << "\"" << option << "\" is not on the paper";
    }
}

// The answers document shows, under every question that has a stored answer, "Correct Answer" and
// that answer before the next question begins.
void checkStoredAnswers(const Document& d, const QList<SampleQuestion>& questions, const QStringList& order)
{
    const QString text = QString(d.readingText).replace(QChar::Nbsp, QLatin1Char(' '));
    for (const SampleQuestion& q : questions) {
        if (q.answer.isEmpty())
            continue;
        const qsizetype at = text.indexOf(q.keyword);
        ASSERT_GE(at, 0) << q.keyword.toStdString() << " is missing";
        qsizetype end = text.size();
        for (const QString& other : order) {
            const qsizetype next = text.indexOf(other, at + q.keyword.size());
            if (other != q.keyword && next > at)
                end = std::min(end, next);
        }
        const QString under = text.mid(at, end - at).simplified();
        const qsizetype correct = under.indexOf(QStringLiteral("Correct Answer"));
        EXPECT_GE(correct, 0) << "no correct answer under " << q.keyword.toStdString() << ":\n" << under.toStdString();
        EXPECT_TRUE(QRegularExpression(
            QStringLiteral("(^|\\s)%1(\\s|$)").arg(QRegularExpression::escape(q.answer.simplified())))
                        .match(under.mid(std::max<qsizetype>(correct, 0)))
                        .hasMatch())
            << q.keyword.toStdString() << " lacks its answer \"" << q.answer.toStdString() << "\":\n"
            << under.toStdString();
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
        checkPrintable(d);
        checkBlanks(d, questions);
        if (d.kind == Kind::Answers && !questions.isEmpty()) {
            QStringList keywords;
            for (const SampleQuestion& q : questions)
                keywords << q.keyword;
            checkStoredAnswers(d, questions, keywords);
        }
        if (d.kind != Kind::Paper)
            continue;
        if (!questions.isEmpty())
            checkLabelsBesideTexts(d);
        if (!d.options.AnsOptionsOneLine)
            checkLongOptions(d, questions);
        if (questions.isEmpty()) {
            // As the preview of an empty test: nothing at all, not even a title.
            EXPECT_EQ(BuildPreviewHtml(d.layout->test), QString());
            EXPECT_EQ(d.bodyText.trimmed(), QString());
            continue;
        }
        checkTitleBlock(d, *bank, questions);
        if (d.options.IncludeHeaderFooter)
            checkHeaderLine(d, *bank);
        if (d.options.IncludeSection)
            checkTypeHeadings(d, questions);
        const QStringList order = keywordOrder(d.readingText, questions);
        EXPECT_EQ(order.size(), questions.size()) << d.readingText.toStdString();
        // Set 1 of a paper printed by type lists its questions as the preview does.
        if (d.set == 1 && !d.options.chkMarkwiseOrders && d.layout->test != SampleBank::kChapterWiseTest) {
            EXPECT_EQ(order, keywordOrder(BuildPreviewHtml(d.layout->test), questions));
        }
        const auto partner = [&](Kind kind) -> const Document* {
            for (const Document& other : documents)
                if (other.layout == d.layout && other.set == d.set && other.kind == kind)
                    return &other;
            return nullptr;
        };
        checkNumbering(d, partner(Kind::Keys), partner(Kind::Answers), questions, order);
    }

    // The previews of the same tests: no message, no stray character, no blanks run together.
    dialogs->clear();
    for (const PaperLayout& layout : kLayouts) {
        const QString html = BuildPreviewHtml(layout.test);
        EXPECT_FALSE(html.contains(QChar(0x1F))) << layout.name;
        EXPECT_FALSE(html.contains(QChar(0xF919))) << layout.name;
        EXPECT_FALSE(html.contains(SampleBank::blankAnswers().join(QString()))) << layout.name;
        if (layout.test == SampleBank::kOddInputsTest) {
            EXPECT_FALSE(html.contains(QStringLiteral("Passage"))) << "a blank passage shows its label";
            EXPECT_TRUE(html.contains(QStringLiteral("Date:&nbsp;</b>")));
        }
    }
    EXPECT_EQ(dialogs->count(), 0) << dialogs->texts().join('|').toStdString();
}

} // namespace
