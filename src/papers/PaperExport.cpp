/*
 * Turns a stored test into Word documents. ExportDocuments gives every document of the export a
 * name made from the folder and one cleaned, byte-limited test name, and puts them in a fixed
 * order that ConfirmOverwrite, FirstUnwritableDocument and ExportTestPapers all walk.
 * ExportTestPapers checks every target before building anything. It then builds each set's paper
 * HTML and writes that set's paper, keys and answers documents in that order, so the keys and
 * answers of a set reuse the build made for its paper. It reads the process-wide
 * PaperLayoutOptions, which CopyPrintOptions fills from the dialog beforehand, and removes the
 * documents it wrote if it ends early.
 */
#include "papers/PaperExport.h"

#include "core/Alert.h"
#include "core/Globals.h"
#include "core/Processing.h"
#include "core/RandomSource.h"
#include "core/Texts.h"
#include "papers/ExportHTMLToWord.h"
#include "papers/PaperBuilder.h"
#include "papers/PaperTitle.h"
#include "papers/PictureSize.h"
#include "papers/frmPrintOptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextBoundaryFinder>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace papers {

// Replaces each slash, backslash, control character below 32 and DEL with an underscore, so "a/b"
// becomes "a_b". Every other character passes through as it is.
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
    // An empty name counts as dots alone, so it is filled too: "..." gives "___", and "" gives "_"
    // because the length is at least 1.
    if (dotsOnly)
        name.fill(QLatin1Char('_'), qMax<qsizetype>(name.size(), 1));
    return name;
}

// Cuts the cleaned name so that its encoded bytes plus reservedBytes stay within
// kMaxDocumentNameBytes (248). With reservedBytes 238 the room is 10, so a twelve-letter ASCII
// name keeps its first 10 letters.
QString SafeFileName(const QString& testName, int reservedBytes)
{
    const QString name = SafeFileName(testName);
    // When reservedBytes is 248 or more, the room is zero or negative and nothing fits, so the
    // result is "_".
    const qsizetype room = kMaxDocumentNameBytes - reservedBytes;
    if (QFile::encodeName(name).size() <= room)
        return name;
    // Bytes of the slice [from, to) in the encoding QFile uses for file names, measured per slice
    // because one character may take several bytes.
    auto bytes = [&name](qsizetype from, qsizetype to) { return QFile::encodeName(name.mid(from, to - from)).size(); };
    qsizetype cut = 0;
    qsizetype used = 0;
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, name);
    // toNextBoundary returns -1 past the last boundary. The loop therefore ends when the whole
    // name fits or when the next grapheme cluster would overflow the room.
    for (qsizetype next = characters.toNextBoundary(); next > 0; next = characters.toNextBoundary()) {
        const qsizetype more = bytes(cut, next);
        if (used + more > room)
            break;
        used += more;
        cut = next;
    }
    if (cut == 0) {
        // One character longer than the room (a letter under hundreds of marks): cut between code points.
        while (cut < name.size()) {
            // A high surrogate is taken together with the low surrogate after it, so one code
            // point above U+FFFF is never split.
            const qsizetype next = cut + (name.at(cut).isHighSurrogate() && cut + 1 < name.size() ? 2 : 1);
            const qsizetype more = bytes(cut, next);
            if (used + more > room)
                break;
            used += more;
            cut = next;
        }
    }
    // What is left may be dots alone.
    return SafeFileName(name.left(cut));
}

// For each set the list holds its paper, then its keys when keys is set, then its answers when
// answers is set. With two sets, keys, answers and test name T, the paths end T_1, T_1_Keys,
// T_Answers_Set1, T_2 and so on. With one set the paper's suffix is empty, so its path ends in T
// itself. A numberOfSets of 0 or less gives an empty list.
QList<ExportDocument> ExportDocuments(
    const QString& folder, const QString& testName, short numberOfSets, bool keys, bool answers)
{
    // Kind, set and suffix are gathered first so that the longest suffix is known before the
    // shared name part is cut.
    struct Named
    {
        ExportDocument::Kind kind;
        int set;
        QString suffix;
    };
    QList<Named> named;
    for (int n = 1; n <= numberOfSets; ++n) {
        const QString set = QString::number(n);
        named.append({ ExportDocument::Kind::Paper, n, numberOfSets > 1 ? QLatin1Char('_') + set : QString() });
        if (keys)
            named.append({ ExportDocument::Kind::Keys, n, QLatin1Char('_') + set + QStringLiteral("_Keys") });
        if (answers)
            named.append(
                { ExportDocument::Kind::Answers, n, QStringLiteral("_Answers") + QStringLiteral("_Set") + set });
    }
    // The base is cut for the longest suffix plus the five bytes of ".docx", so every document
    // fits and not only the paper. For example, "_Answers_Set10" is 14 bytes, which reserves 19.
    qsizetype longest = 0;
    for (const Named& d : named)
        longest = std::max(longest, QFile::encodeName(d.suffix).size());
    // The test name has no slashes after SafeFileName and no suffix has any, so every document
    // lands in the same folder.
    const QString base = folder + QLatin1Char('/') + SafeFileName(testName, int(longest) + 5); // ".docx"
    QList<ExportDocument> documents;
    for (const Named& d : named)
        documents.append({ d.kind, d.set, base + d.suffix });
    return documents;
}

// Walks the documents in export order and asks only about a .docx that already exists. Any answer
// other than the value 6 returns false at once, whatever was confirmed before. An empty list
// returns true.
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

namespace {

// errno of a folder that refuses a new file beside the documents (a document that replaces another
// is written there first), 0 when it takes one.
int folderRefusal(const QString& folder)
{
    // mkstemp fills the XXXXXX with a unique suffix and creates the file exclusively, so no
    // existing file is taken over. The probe is closed and unlinked right away.
    QByteArray probe = QFile::encodeName(QDir(folder).filePath(QStringLiteral(".quizloom-XXXXXX")));
    const int fd = ::mkstemp(probe.data());
    if (fd < 0)
        return errno;
    ::close(fd);
    ::unlink(probe.constData());
    return 0;
}

} // namespace

// Checks the documents in order and stops at the first problem, so later documents go unchecked. A
// name over kMaxDocumentNameBytes, or a path within 7 bytes of PATH_MAX, counts as ENAMETOOLONG
// without asking the system. An existing target must be a writable non-folder inside a folder that
// accepts a new file. A missing target is created and removed at once so that the system judges
// the name.
UnwritableDocument FirstUnwritableDocument(const QList<ExportDocument>& documents)
{
    // The probe runs at most once, for the first existing writable target, and its result is
    // reused for the rest, since every document shares one folder.
    int folderChecked = -1; // errno of the folder's probe once made
    for (int k = 0; k < documents.size(); ++k) {
        const QString target = documents.at(k).path + QStringLiteral(".docx");
        const QByteArray native = QFile::encodeName(target);
        int error = 0;
        struct stat st
        {
        };
        if (QFile::encodeName(QFileInfo(target).fileName()).size() > kMaxDocumentNameBytes
            || native.size() >= PATH_MAX - 7) {
            error = ENAMETOOLONG;
        } else if (::stat(native.constData(), &st) == 0) {
            if (S_ISDIR(st.st_mode))
                error = EISDIR;
            else if (::access(native.constData(), W_OK) != 0)
                error = errno;
            else {
                if (folderChecked < 0)
                    folderChecked = folderRefusal(QFileInfo(target).absolutePath());
                error = folderChecked;
            }
        } else if (errno == ENOENT) {
            // The system itself tells whether a file of this name may stand here.
            const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            // The test file is closed and unlinked so that the check leaves nothing behind. An
            // EEXIST from open leaves error at 0.
            if (fd >= 0) {
                ::close(fd);
                ::unlink(native.constData());
            } else if (errno != EEXIST) {
                error = errno;
            }
        } else {
            // Any other stat failure is reported as it stands, for example EACCES on a folder in
            // the path.
            error = errno;
        }
        // permission is true only for EACCES, EPERM and EROFS. The export shows a general folder
        // message for these, and the strerror text for the rest.
        if (error != 0)
            return { k, QString::fromLocal8Bit(std::strerror(error)),
                error == EACCES || error == EPERM || error == EROFS };
    }
    // The default value, with index -1, means every document passed; an empty list gives it too.
    return {};
}

// Copies each dialog setting into the record. A dependent field is copied only after its switch
// has been assigned and found on: subquesno, NoofRoughpage, WatermarkText, FixedWidthInInches, and
// the three section fields for test types 6 and 8. Otherwise the field keeps the value an earlier
// export left.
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

// Appended directly after the set label in each processing-window message.
const QString kExporting = QStringLiteral("Exporting Tests...");

// Yes lets wide pictures switch the rest of the export to one column; No stops it.
bool acceptOneColumn(const QString& questionIds, const QString& title)
{
    QString ids = questionIds;
    // A trailing comma of the collected question-id list is dropped before the list is shown.
    if (ids.endsWith(QLatin1Char(',')))
        ids.chop(1);
    // Returns true only when the alert returns 6; any other answer stops the export.
    return modMainModule::ShowAlert(QString(), -1,
               QStringLiteral("Some images are too wide to fit in two column layout, click YES to convert to single "
                              "column layout or NO to stop export process. The question IDs are ")
                   + ids,
               36, title)
        == 6;
}

// The documents an export has written, taken back unless it ends with all of them.
struct WrittenDocuments
{
    QStringList files;
    bool complete = false;
    // Runs on every return of ExportTestPapers made after the object is declared. Unless complete
    // was set, it removes each listed file, so a stopped or failed export leaves none of the
    // documents it wrote.
    ~WrittenDocuments()
    {
        if (!complete)
            for (const QString& file : std::as_const(files))
                QFile::remove(file);
    }
};

// Each failure return goes through here, which closes the processing window and names the document
// that could not be exported.
ExportOutcome failed(const QString& path)
{
    modUtility::CloseProcessingWindow();
    modMainModule::ShowAlert(QString(), -1,
        QStringLiteral("Could not export the previewed test as ") + path + QStringLiteral(".docx"), 64,
        modMainModule::ActiveFormTitle);
    return ExportOutcome::Failed;
}

} // namespace

// Returns Failed when a check, a build or a write fails, and Stopped when the user refuses one
// column. Otherwise it returns Done after writing every document, and also resets several layout
// options for the next export.
ExportOutcome ExportTestPapers(const ExportRequest& request, core::RandomSource& random)
{
    // Measured by the builders, placed and written by every document: each picture decoded once.
    const PictureDecodeScope pictures;
    // A reference, so the resets at the end change the process-wide record itself.
    PaperLayoutOptionsRecord& o = PaperLayoutOptions;
    const QString name = request.testName;
    const QString title = modMainModule::AppTitle + QStringLiteral(" : ") + request.windowCaption;
    const QList<ExportDocument> documents
        = ExportDocuments(request.folder, name, o.NumberOfSets, o.keyperset, o.GenerateAnswers);
    // Starts from the chosen layout. Once the user accepts one column for a wide paper or answers,
    // it stays false for every later document of this export, not only for that set.
    bool twoColumns = o.TwoColumnsPerPage;
    // Every paper opens with the test's title, as the preview does.
    const QString titleBlock = PaperTitleBlock(ReadPaperTitle(request.testId));
    // Holds the latest paper's build. The Keys and Answers documents that follow it read its
    // keysHtml and answersHtml.
    PaperBuild build;
    ExportSetLabel.clear();

    // All targets are checked before anything is built. WrittenDocuments is declared only after
    // this check, because nothing exists yet to take back.
    const UnwritableDocument unwritable = FirstUnwritableDocument(documents);
    if (unwritable.index >= 0) {
        const QString path = documents.at(unwritable.index).path;
        if (unwritable.permission)
            modMainModule::ShowAlert(QString(), -1,
                QStringLiteral("Cannot write to destination folder. Please check permissions and try again."), 64,
                modMainModule::AppTitle);
        else
            modMainModule::ShowAlert(QString(), -1,
                QFileInfo(path + QStringLiteral(".docx")).fileName() + QStringLiteral(": ") + unwritable.reason, 0,
                modMainModule::AppTitle);
        return failed(path);
    }
    WrittenDocuments written;

    for (const ExportDocument& document : documents) {
        const int n = document.set;
        const QString set = QString::number(n);
        switch (document.kind) {
        case ExportDocument::Kind::Paper: {
            // With one set the label is empty; otherwise it reads, for example, "Set: 2".
            ExportSetLabel = (n > 1 || o.NumberOfSets > 1) ? QStringLiteral("Set: ") + set : QString();
            modUtility::ShowProcessingWindow(ExportSetLabel + kExporting);
            // Set 1 is built with later false. The third argument is true only for later sets with
            // RandomizeAnswerOptions on. One random source serves every build.
            const bool later = n > 1;
            build = o.chkMarkwiseOrders
                ? BuildMarkwisePaperHtml(request.testId, later, later && o.RandomizeAnswerOptions, o, random)
                : BuildPaperHtml(request.testId, later, later && o.RandomizeAnswerOptions, o, random);
            if (!build.completed)
                return failed(document.path);
            // Shown once, with the first set, for names over 40 characters; the export goes on.
            if (n == 1 && name.size() > 40)
                modMainModule::ShowAlert(QString(), -1,
                    QStringLiteral("Class and Subject name length is too wide to fit in Header."), 0, title);
            // This tests the chosen TwoColumnsPerPage, not twoColumns, so a later wide set asks
            // again. A No at any point stops the export and removes the documents already written.
            if (build.wide.paperTooWide && o.TwoColumnsPerPage) {
                if (!acceptOneColumn(build.wide.questionIds, title)) {
                    modUtility::CloseProcessingWindow();
                    return ExportOutcome::Stopped;
                }
                twoColumns = false;
            }
            if (!modHTML::ExportHTMLToWord(titleBlock + build.paperHtml, document.path, twoColumns, name, false, false))
                return failed(document.path);
            // Listed only after the write succeeds.
            written.files << document.path + QStringLiteral(".docx");
            break;
        }
        case ExportDocument::Kind::Keys: {
            ExportSetLabel.clear();
            modUtility::ShowProcessingWindow(QStringLiteral("KeySet: ") + set + kExporting);
            // Keys are always written in one column. The heading names the set only when there are
            // several sets.
            const QString heading = o.NumberOfSets > 1 ? QStringLiteral("<p><b><font size='12'> Test Name:") + name
                    + QStringLiteral("&nbsp;&nbsp;&nbsp;Set No:") + set + QStringLiteral("</b></font></p></p>")
                                                       : QStringLiteral("<font size=12><p><b>Test Name:") + name
                    + QStringLiteral("&nbsp;&nbsp;&nbsp;</b></font></p></p>");
            if (!modHTML::ExportHTMLToWord(heading + build.keysHtml, document.path, false, name, true, false))
                return failed(document.path);
            written.files << document.path + QStringLiteral(".docx");
            break;
        }
        case ExportDocument::Kind::Answers: {
            // Answers use the twoColumns left by earlier documents, so a paper switched to one
            // column also gets one-column answers.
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
            written.files << document.path + QStringLiteral(".docx");
            break;
        }
        }
    }

    // Set before the closing alert so that the destructor keeps the documents.
    written.complete = true;
    modUtility::CloseProcessingWindow();
    modMainModule::ShowAlert(QString(), -1,
        modMainModule::GetMessageText(QStringLiteral("frmExportData"), QStringLiteral("done")) + QLatin1Char(' ')
            + request.folder,
        64, modMainModule::ActiveFormTitle);
    // Only a completed export resets these to off and one set; a stopped or failed export leaves
    // them as they were.
    o.TwoAnsOptionsPerLine = false;
    o.TwoColumnsPerPage = false;
    o.RandomizeAnswerOptions = false;
    o.GenerateAnswers = false;
    o.IncludeHeaderFooter = false;
    o.NumberOfSets = 1;
    return ExportOutcome::Done;
}

} // namespace papers
