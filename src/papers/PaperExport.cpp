#include "papers/PaperExport.h"

#include "core/Alert.h"
#include "core/Globals.h"
#include "core/Processing.h"
#include "core/RandomSource.h"
#include "core/Texts.h"
#include "papers/ExportHTMLToWord.h"
#include "papers/PaperBuilder.h"
#include "papers/PaperTitle.h"
#include "papers/frmPrintOptions.h"

#include <QFileInfo>

namespace papers {

QString SafeFileName(const QString& testName)
{
    QString name = testName;
    for (QChar& c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 32 || c.unicode() == 127)
            c = QLatin1Char('_');
    // "." and ".." name folders, and a name of dots alone is no file name anywhere.
    bool dotsOnly = true;
    for (const QChar c : name)
        if (c != QLatin1Char('.'))
            dotsOnly = false;
    if (dotsOnly)
        name.fill(QLatin1Char('_'), qMax<qsizetype>(name.size(), 1));
    return name;
}

QList<ExportDocument> ExportDocuments(
    const QString& folder, const QString& testName, short numberOfSets, bool keys, bool answers)
{
    QList<ExportDocument> documents;
    const QString base = folder + QLatin1Char('/') + SafeFileName(testName);
    for (int n = 1; n <= numberOfSets; ++n) {
        const QString set = QString::number(n);
        documents.append({ ExportDocument::Kind::Paper, n, numberOfSets > 1 ? base + QLatin1Char('_') + set : base });
        if (keys)
            documents.append(
                { ExportDocument::Kind::Keys, n, base + QLatin1Char('_') + set + QStringLiteral("_Keys") });
        if (answers)
            documents.append(
                { ExportDocument::Kind::Answers, n, base + QStringLiteral("_Answers") + QStringLiteral("_Set") + set });
    }
    return documents;
}

bool ConfirmOverwrite(const QList<ExportDocument>& documents)
{
    for (const ExportDocument& document : documents) {
        const QString file = document.path + QStringLiteral(".docx");
        if (QFileInfo::exists(file)
            && modMainModule::ShowAlert(QString(), -1,
                   QStringLiteral("Word file '") + file + QStringLiteral("' already exists. Overwrite?"), 4,
                   modMainModule::AppTitle)
                != 6)
            return false;
    }
    return true;
}

void CopyPrintOptions(const frmPrintOptions& d, int testTypeId, PaperLayoutOptionsRecord& o)
{
    const bool sectionTest = testTypeId == 6 || testTypeId == 8;
    o.TwoColumnsPerPage = d.TwoColumnsPerPage();
    o.TwoAnsOptionsPerLine = d.TwoAnsOptionsPerLine();
    o.AnsOptionsOneLine = d.AnsOptionsOneLine();
    o.NumberOfSets = d.NumberOfSets();
    o.RandomizeAnswerOptions = d.RandomizeAnswerOptions();
    o.keyperset = d.keyperset();
    o.GenerateAnswers = d.GenerateAnswers();
    o.IncludeQID = d.IncludeQID();
    o.IncludeMarks = d.IncludeMarks();
    o.PageSize = d.PageSize();
    o.IncludeHeaderFooter = d.IncludeHeaderFooter();
    o.chkInstructions = d.chkInstructions();
    o.IncludeQuestionText = d.IncludeQuestionText();
    o.IncludeChapterID = d.IncludeChapterID();
    o.IncludeSection = d.IncludeSection();
    o.showSubject = d.showSubject();
    o.IncludeRef = d.IncludeRef();
    o.chkincludeWatermak = d.chkincludeWatermak();
    o.chkMarkwiseOrders = d.chkMarkwiseOrders();
    o.ResetNumbering = d.ResetNumbering();
    o.ResetQtypeNumbering = d.ResetQtypeNumbering();
    if (o.ResetQtypeNumbering)
        o.subquesno = d.subquesno();
    o.chkroughpage = d.chkroughpage();
    if (o.chkroughpage)
        o.NoofRoughpage = d.NoofRoughpage();
    if (o.chkincludeWatermak)
        o.WatermarkText = d.WatermarkText();
    o.Leftheader = d.Leftheader();
    o.Rightheader = d.Rightheader();
    o.Centerheader = d.Centerheader();
    o.LeftFooter = d.LeftFooter();
    o.RightFooter = d.RightFooter();
    o.CenterFooter = d.CenterFooter();
    o.PageBorderIndex = d.PageBorderIndex();
    o.LeftMargin = d.LeftMargin();
    o.RightMargin = d.RightMargin();
    o.TopMargin = d.TopMargin();
    o.BottomMargin = d.BottomMargin();
    o.BorderStyleCheck = d.BorderStyleCheck();
    if (sectionTest) {
        o.chkshowsection = d.chkshowsection();
        o.sectionno = d.sectionno();
        o.chkresetsectionqueno = d.chkresetsectionqueno();
    }
    o.LeftPt = d.LeftPt();
    o.Rightpt = d.Rightpt();
    o.toppt = d.toppt();
    o.Bottompt = d.Bottompt();
    o.TypeforBorderMargin = d.TypeforBorderMargin();
    o.ChkNumericalNumberForOptions = d.ChkNumericalNumberForOptions();
    o.chkGroupByChapters = d.chkGroupByChapters();
    o.HeaderFile = d.HeaderFile();
    o.FooterFile = d.FooterFile();
    o.BlnFixedWidthInches = d.BlnFixedWidthInches();
    if (o.BlnFixedWidthInches)
        o.FixedWidthInInches = d.FixedWidthInInches();
}

namespace {

const QString kExporting = QStringLiteral("Exporting Tests...");

// Yes lets wide pictures switch the rest of the export to one column; No stops it.
bool acceptOneColumn(const QString& questionIds, const QString& title)
{
    QString ids = questionIds;
    if (ids.endsWith(QLatin1Char(',')))
        ids.chop(1);
    return modMainModule::ShowAlert(QString(), -1,
               QStringLiteral("Some images are too wide to fit in two column layout, click YES to convert to single "
                              "column layout or NO to stop export process. The question IDs are ")
                   + ids,
               36, title)
        == 6;
}

ExportOutcome failed(const QString& path)
{
    modUtility::CloseProcessingWindow();
    modMainModule::ShowAlert(QString(), -1,
        QStringLiteral("Could not export the previewed test as ") + path + QStringLiteral(".docx"), 64,
        modMainModule::ActiveFormTitle);
    return ExportOutcome::Failed;
}

} // namespace

ExportOutcome ExportTestPapers(const ExportRequest& request, core::RandomSource& random)
{
    PaperLayoutOptionsRecord& o = PaperLayoutOptions;
    const QString name = request.testName;
    const QString title = modMainModule::AppTitle + QStringLiteral(" : ") + request.windowCaption;
    const QList<ExportDocument> documents
        = ExportDocuments(request.folder, name, o.NumberOfSets, o.keyperset, o.GenerateAnswers);
    bool twoColumns = o.TwoColumnsPerPage;
    // Every paper opens with the test's title, as the preview does.
    const QString titleBlock = PaperTitleBlock(ReadPaperTitle(request.testId));
    PaperBuild build;
    ExportSetLabel.clear();

    for (const ExportDocument& document : documents) {
        const int n = document.set;
        const QString set = QString::number(n);
        switch (document.kind) {
        case ExportDocument::Kind::Paper: {
            ExportSetLabel = (n > 1 || o.NumberOfSets > 1) ? QStringLiteral("Set: ") + set : QString();
            modUtility::ShowProcessingWindow(ExportSetLabel + kExporting);
            const bool later = n > 1;
            build = o.chkMarkwiseOrders
                ? BuildMarkwisePaperHtml(request.testId, later, later && o.RandomizeAnswerOptions, o, random)
                : BuildPaperHtml(request.testId, later, later && o.RandomizeAnswerOptions, o, random);
            if (!build.completed)
                return failed(document.path);
            if (n == 1 && name.size() > 40)
                modMainModule::ShowAlert(QString(), -1,
                    QStringLiteral("Class and Subject name length is too wide to fit in Header."), 0, title);
            if (build.wide.paperTooWide && o.TwoColumnsPerPage) {
                if (!acceptOneColumn(build.wide.questionIds, title)) {
                    modUtility::CloseProcessingWindow();
                    return ExportOutcome::Stopped;
                }
                twoColumns = false;
            }
            if (!modHTML::ExportHTMLToWord(titleBlock + build.paperHtml, document.path, twoColumns, name, false, false))
                return failed(document.path);
            break;
        }
        case ExportDocument::Kind::Keys: {
            ExportSetLabel.clear();
            modUtility::ShowProcessingWindow(QStringLiteral("KeySet: ") + set + kExporting);
            const QString heading = o.NumberOfSets > 1 ? QStringLiteral("<p><b><font size='12'> Test Name:") + name
                    + QStringLiteral("&nbsp;&nbsp;&nbsp;Set No:") + set + QStringLiteral("</b></font></p></p>")
                                                       : QStringLiteral("<font size=12><p><b>Test Name:") + name
                    + QStringLiteral("&nbsp;&nbsp;&nbsp;</b></font></p></p>");
            if (!modHTML::ExportHTMLToWord(heading + build.keysHtml, document.path, false, name, true, false))
                return failed(document.path);
            break;
        }
        case ExportDocument::Kind::Answers: {
            if (build.wide.answersTooWide && o.TwoColumnsPerPage) {
                if (!acceptOneColumn(build.wide.questionIds, title)) {
                    modUtility::CloseProcessingWindow();
                    return ExportOutcome::Stopped;
                }
                twoColumns = false;
            }
            ExportSetLabel = QStringLiteral("AnswerSet: ") + set;
            const QString heading = o.NumberOfSets > 1
                ? QStringLiteral("<p><b>Test Name:") + name + QStringLiteral("&nbsp;&nbsp;&nbsp;Set No:") + set
                    + QStringLiteral("</b></p></p>")
                : QStringLiteral("<p><b>Test Name:") + name + QStringLiteral("&nbsp;&nbsp;&nbsp;</b></p>");
            modUtility::ShowProcessingWindow(ExportSetLabel + kExporting);
            if (!modHTML::ExportHTMLToWord(heading + build.answersHtml, document.path, twoColumns, name, false, true))
                return failed(document.path);
            break;
        }
        }
    }

    modUtility::CloseProcessingWindow();
    modMainModule::ShowAlert(QString(), -1,
        modMainModule::GetMessageText(QStringLiteral("frmExportData"), QStringLiteral("done")) + QLatin1Char(' ')
            + request.folder,
        64, modMainModule::ActiveFormTitle);
    o.TwoAnsOptionsPerLine = false;
    o.TwoColumnsPerPage = false;
    o.RandomizeAnswerOptions = false;
    o.GenerateAnswers = false;
    o.IncludeHeaderFooter = false;
    o.NumberOfSets = 1;
    return ExportOutcome::Done;
}

} // namespace papers
