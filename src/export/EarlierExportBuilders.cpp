/*
 * Builds the older forms of the question export from the exportdata queries. createPreview and
 * createTestSummary return HTML strings, and TypedQuestionDocument builds a DOCX document in
 * memory. Stored texts are decrypted with DecryptText mode 1 before use. The preview turns them
 * into HTML bodies, while the typed document turns them into plain text through plainText.
 * TypedQuestionDocument needs openDoc before anything is typed. createDoc sends each piece through
 * filterData, which turns "$id$" markers into pictures from imageFolder and passes the rest to
 * type. closeDoc writes the document and resets it. Errors are shown with ShowAlert instead of
 * being passed to the caller.
 */
#include "export/EarlierExportBuilders.h"

#include "export/ExportTexts.h"

#include "core/Alert.h"
#include "core/FormHelpers.h"
#include "core/Globals.h"
#include "core/Processing.h"
#include "core/Scrambler.h"
#include "core/frmProcessing.h"
#include "platform/DocxWriter.h"
#include "platform/Error.h"
#include "platform/WaitCursor.h"
#include "richcontent/modHTML.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QRegularExpression>
#include <QTextDocumentFragment>

namespace exportdata {

namespace {

// The message goes only to a processing window that is already shown; with none open, it is
// dropped.
void busyMessage(const QString& text)
{
    if (frmProcessing* busy = modUtility::ProcessingWindow())
        busy->lblMessage()->setText(text);
}

// A platform::Error gives its own description; any other exception falls back to what().
QString errorText(const std::exception& e)
{
    const auto* pe = dynamic_cast<const platform::Error*>(&e);
    return pe ? pe->description() : QString::fromUtf8(e.what());
}

// The letters of a question's answers with text, and the correct-answer pieces; an answer without
// text takes no letter here, so the letters stay consecutive.
struct Lettered
{
    QStringList rows; // "<B>A.</B>&nbsp;&nbsp;text"
    QStringList correct;
};

// Letters are handed out by position among the kept rows. If the first of three answers has no
// text, the other two become A and B. For MULTISTEP questions every kept answer adds
// "letter-sequence", such as "B-2"; for other types only answers with IsCorrect = 1 add their
// letter.
Lettered letteredAnswers(const QuestionRow& q)
{
    const bool multistep = q.questionTypeName == QLatin1String("MULTISTEP");
    Lettered out;
    for (const AnswerRow& a : answers(q.questionId)) {
        const QString text = modMainModule::DecryptText(a.answerText, 1);
        // An answer is skipped when either its stored text or its decrypted text is blank.
        if (a.answerText.trimmed().isEmpty() || text.trimmed().isEmpty())
            continue;
        const QString letter = QString(QChar(char16_t(u'A' + out.rows.size())));
        out.rows << QStringLiteral("<B>") + letter + QStringLiteral(".</B>&nbsp;&nbsp;")
                + modUtility::GetHTMLBody(text);
        if (multistep)
            out.correct << letter + QLatin1Char('-') + QString::number(a.correctSequence);
        else if (a.isCorrect == 1)
            out.correct << letter;
    }
    return out;
}

QString labelledRow(const QString& labelAndValue)
{
    return QStringLiteral("<TR><TD ALIGN='left' valign='top'>") + modHTML::FieldToHTML(labelAndValue)
        + QStringLiteral("  </TD></TR><TR><TD>&nbsp;</TD></TR>");
}

// The two replacements strip one exact form each of the flash-card stylesheet link, so the card
// body is shown without fc.css.
QString cardText(const QString& stored)
{
    QString text = modUtility::GetHTMLBody(modMainModule::DecryptText(stored, 1));
    text.replace(QStringLiteral("<body><LINK href=\"fc.css\" type=text/css rel=stylesheet>"), QStringLiteral("<body>"));
    text.remove(QStringLiteral("<head><link rel=\"stylesheet\" type=\"text/css\" href=\"fc.css\"></head>"));
    return text;
}

// Blank years are skipped, and every kept year is followed by ", ". Years 2001 and 2003 give
// "2001, 2003, ", with the trailing separator kept.
QString years(qint64 questionId)
{
    QString text;
    for (const QString& year : questionYears(questionId))
        if (!year.trimmed().isEmpty())
            text += year + QStringLiteral(", ");
    return text;
}

// A stored text as the typed document shows it: its plain text.
QString plainText(const QString& stored)
{
    // A picture of the text has no plain form: it leaves no mark.
    return QTextDocumentFragment::fromHtml(modMainModule::DecryptText(stored, 1))
        .toPlainText()
        .remove(QChar::ObjectReplacementCharacter);
}

} // namespace

// Chapters are taken in the order of choices.chapterIds. A chapter without questions adds only its
// closing table tag: no subject heading and no flash cards. Flash cards come before the questions
// and are numbered 1, 2 and so on, and question numbers restart at 1 in each chapter.
QString createPreview(const ExportChoices& choices, const ShownCourse& course, const QDate& today)
{
    return guardedBuild([&] {
        QString html = QStringLiteral("<html><P><I>Data exported from - ") + course.databasePath
            + QStringLiteral(" on ") + today.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" 00:00</I></P>")
            + QStringLiteral("<P><B>Board:</B> ") + course.board + QStringLiteral("&nbsp;&nbsp;&nbsp;<B>Class:</B> ")
            + course.className + QStringLiteral("</P>");
        for (qint64 chapterId : choices.chapterIds) {
            const QList<PlainQuestion> questions = everyChapterQuestion(chapterId);
            if (!questions.isEmpty()) {
                html += QStringLiteral("<TR><TD colspan=2 ><HR color=red></TD></TR><TABLE CELLSPECING='0' "
                                       "CELLPADDING='0' BORDER='0' WIDTH=100%><TR><TD colspan=2 align='center'><H2>")
                    + course.subject + QStringLiteral("</H2></TD></TR>");
                const std::optional<ChapterHeading> heading = chapterHeading(chapterId);
                const QString chapterNo = heading ? heading->number : QString();
                const QStringList cards = flashCards(chapterId);
                if (!cards.isEmpty()) {
                    html += QStringLiteral("<TR><TD ALIGN='left' valign='top' colspan=2><H1><Center>Ch ") + chapterNo
                        + QStringLiteral(". ") + (heading ? heading->name : QString())
                        + QStringLiteral(" </CENTER></H1></TD></TR><TR><TD colspan=2>&nbsp;</TD></TR>"
                                         "<TR><TD ALIGN='left' valign='top' colspan=2><H2>Highlights</H2></TD></TR>"
                                         "<TR><TD colspan=2>&nbsp;</TD></TR>");
                    for (qsizetype i = 0; i < cards.size(); ++i) {
                        busyMessage(QStringLiteral("Exporting ->Ch. No:%1 F.C. No:%2").arg(chapterNo).arg(i + 1));
                        html += QStringLiteral("<TR><TD><p valign='top'><B>%1.</B>&nbsp;&nbsp;").arg(i + 1)
                            + cardText(cards.at(i)) + QStringLiteral("</TD></TR>");
                    }
                    html += QStringLiteral("<TR><TD colspan=2><HR></TD></TR>");
                }
                int number = 1;
                for (const PlainQuestion& pq : questions) {
                    const QuestionRow& q = pq.row;
                    busyMessage(QStringLiteral("Exporting ->Ch. No:%1 Q. No:%2").arg(chapterNo).arg(number));
                    html += QStringLiteral("<TR border='0'><TD ALIGN='left' valign='top' colspan=2><p valign='top'>"
                                           "<B>Q %1.</B>&nbsp;&nbsp;")
                                .arg(number++)
                        + modUtility::GetHTMLBody(modMainModule::DecryptText(q.questionText, 1))
                        + QStringLiteral("</p></TD></TR><TR border='0'><TD>&nbsp;</TD></TR>"
                                         "<TR><TD valign='top' align='center' colspan=2>");
                    const Lettered lettered = letteredAnswers(q);
                    for (const QString& row : lettered.rows)
                        html += QStringLiteral("<TR><TD>") + row + QStringLiteral("</TD></TR>");
                    html += QStringLiteral("</TD></TR><TR><TD>&nbsp;</TD></TR>");
                    // Explanation and hint are added only when their stored text is not blank;
                    // they are decrypted and shown as HTML bodies.
                    const auto note = [&](const QString& heading, const QString& stored) {
                        if (stored.trimmed().isEmpty())
                            return;
                        html += QStringLiteral("<TR><TD ALIGN='left' valign='top'><B>") + heading
                            + QStringLiteral("</B></TD></TR><TR><TD ALIGN='left' valign='top'>")
                            + modUtility::GetHTMLBody(modMainModule::DecryptText(stored, 1))
                            + QStringLiteral("  </TD></TR><TR><TD>&nbsp;</TD></TR>");
                    };
                    note(QStringLiteral("Explanation : "), q.explanation);
                    note(QStringLiteral("Hint: "), q.hint);
                    // MULTISTEP pieces are joined with ", " (for example "A-1, B-2"), and other
                    // types with a bare comma (for example "A,C").
                    const QString correct = lettered.correct.join(
                        q.questionTypeName == QLatin1String("MULTISTEP") ? QStringLiteral(", ") : QStringLiteral(","));
                    if (!correct.isEmpty())
                        html += labelledRow(QStringLiteral("<B>Correct Answer : </B>") + correct);
                    const QString appeared = years(q.questionId);
                    if (!appeared.isEmpty())
                        html += labelledRow(QStringLiteral("<B>Year Appeared :</B> ") + appeared);
                    if (!pq.levelName.isEmpty())
                        html += labelledRow(QStringLiteral("<B>Difficulty Level : </b> ") + pq.levelName);
                    html += QStringLiteral("<TR><TD ALIGN='left' valign='top'><B>Marks :</b> ")
                        + modHTML::FieldToHTML(q.marks)
                        + QStringLiteral("  </TD></TR> <TR><TD>&nbsp;</TD></TR><TR><TD><hr></TD></TR>");
                }
            }
            html += QStringLiteral("</TABLE>");
        }
        return html + QStringLiteral("</html>");
    });
}

// The test's questions are kept only when their chapter is among chapterIds, in the order of
// T_CustomTestQues.ID. The total marks shown are taken from the first row.
QString createTestSummary(qint64 customTestId, const QList<qint64>& chapterIds, const ShownCourse& course)
{
    try {
        const QList<TestSummaryRow> rows = testSummary(customTestId, chapterIds);
        // No matching question gives an empty string, not a page with an empty table.
        if (rows.isEmpty())
            return {};
        QString html = QStringLiteral("<h3></br>&nbsp;&nbsp;Board:&nbsp;") + course.board
            + QStringLiteral("&nbsp;&nbsp;Class: ") + course.className
            + QStringLiteral("</br>&nbsp;&nbsp;Subject:&nbsp;") + course.subject
            + QStringLiteral("&nbsp;&nbsp;Total Marks:&nbsp;") + modHTML::FieldToHTML(rows.first().totalMarks)
            + QStringLiteral("</br>&nbsp;&nbsp;</h3></br>"
                             "<table border=1><tr><th align=left>Question</th><th align=left>Marks</th></tr>");
        int number = 1;
        for (const TestSummaryRow& row : rows)
            html += QStringLiteral("<tr><td valign='top'><b>Q %1:</b>&nbsp;").arg(number++)
                + modMainModule::DecryptText(row.questionText, 1) + QStringLiteral("</td><td valign='top'>")
                + modHTML::FieldToHTML(row.marks) + QStringLiteral("</td></tr>");
        return html + QStringLiteral("</table>");
    } catch (const std::exception& e) {
        modMainModule::ShowAlert(QString(), -1, errorText(e), 64, modMainModule::AppTitle);
        return {};
    }
}

// ---------------------------------------------------------------------------------------------------

void TypedQuestionDocument::openDoc()
{
    platform::WaitCursor wait;
    // The document is replaced with a fresh one holding a single empty block, and m_open lets
    // filterData accept text from now on.
    m_document = platform::DocxDocument();
    m_document.body.append(platform::DocxBlock());
    m_open = true;
}

// Text always goes into the last paragraph. When the body is empty or ends in a table, a new block
// is added first, so text is never lost into a table block.
platform::DocxParagraph& TypedQuestionDocument::current()
{
    if (m_document.body.isEmpty() || m_document.body.last().table)
        m_document.body.append(platform::DocxBlock());
    return m_document.body.last().paragraph;
}

// "a\r\nb\nc" gives paragraph "a", then a new paragraph holding "b", a line break and "c". A text
// ending in "\r\n" leaves a new empty paragraph for the next call to type into.
void TypedQuestionDocument::type(const QString& text)
{
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            m_document.body.append(platform::DocxBlock());
        // A lone CR or LF inside a line is a line break of its paragraph.
        const QStringList parts = lines.at(i).split(QRegularExpression(QStringLiteral("[\r\n]")));
        for (qsizetype j = 0; j < parts.size(); ++j) {
            if (j > 0) {
                platform::DocxRun br;
                br.kind = platform::DocxRun::Kind::LineBreak;
                current().runs.append(br);
            }
            // An empty piece adds no run, but the line break before it has already been added, so
            // "a\n\nb" keeps two breaks.
            if (parts.at(j).isEmpty())
                continue;
            platform::DocxRun run;
            run.text = parts.at(j);
            current().runs.append(run);
        }
    }
}

// Files that cannot be opened, whose size cannot be read, or whose format is not png, jpeg, gif or
// bmp are left out without a message. The reader's "jpg" is renamed to "jpeg" first so it passes
// the check.
void TypedQuestionDocument::insertPicture(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    QImageReader reader(path);
    const QSize size = reader.size();
    QString extension = QString::fromLatin1(reader.format()).toLower();
    if (extension == QLatin1String("jpg"))
        extension = QStringLiteral("jpeg");
    if (!size.isValid() || !QStringList { "png", "jpeg", "gif", "bmp" }.contains(extension))
        return;
    // Sizes are given in EMU at 9525 per pixel, so a 200 × 100 pixel image becomes 1905000 ×
    // 952500.
    constexpr qint64 kEmuPerPixel = 9525;
    m_document.pictures.append({ bytes, extension, size.width() * kEmuPerPixel, size.height() * kEmuPerPixel });
    platform::DocxRun run;
    run.kind = platform::DocxRun::Kind::Picture;
    // The run refers to the picture by its index in m_document.pictures, which is the entry just
    // appended.
    run.picture = int(m_document.pictures.size() - 1);
    current().runs.append(run);
}

int TypedQuestionDocument::filterData(const QString& text)
{
    try {
        platform::WaitCursor wait;
        // Typing before openDoc raises this error, which the catch below shows; nothing is typed.
        if (!m_open)
            throw platform::Error(91, QStringLiteral("Object variable or With block variable not set"));
        if (!text.contains(QLatin1Char('$'))) {
            type(text);
            return 0;
        }
        // Splitting "see $12$ here" gives "see ", "12" and " here". Even positions are text, and
        // odd positions are picture ids.
        const QStringList parts = text.split(QLatin1Char('$'));
        for (qsizetype i = 0; i < parts.size(); ++i) {
            const QString& part = parts.at(i);
            if (i % 2 == 0) {
                type(part);
            } else {
                bool ok = false;
                const qint64 id = part.trimmed().toLongLong(&ok);
                const std::optional<QString> stored = ok ? contentImagePath(id) : std::nullopt;
                if (!stored) {
                    // Text that is not a number, or an id with no CC_ContentImage row, is typed
                    // back between its dollar signs.
                    type(QLatin1Char('$') + part + QLatin1Char('$'));
                } else {
                    // Only a file name in the pictures folder: a stored path cannot lead elsewhere.
                    const QString name = QFileInfo(QString(stored->trimmed()).remove(QLatin1Char('$'))).fileName();
                    const QString path = imageFolder + QLatin1Char('/') + name;
                    // A known id whose file is not in imageFolder adds nothing at all.
                    if (!name.isEmpty() && QFileInfo(path).isFile())
                        insertPicture(path);
                }
            }
            // Events are processed after each piece, so the window stays responsive while large
            // pictures are read.
            QApplication::processEvents();
        }
    } catch (const std::exception& e) {
        modMainModule::ShowAlert(
            QString(), -1, QStringLiteral("frmExportData - filterData") + errorText(e), 16, modMainModule::AppTitle);
    }
    return 0;
}

// The processing window is shown again for every chapter and closed once at the end, also after an
// error. A chapter's heading and flash cards are typed only before its first question, so a
// chapter without questions adds nothing.
int TypedQuestionDocument::createDoc(const ExportChoices& choices)
{
    const QString crlf = QStringLiteral("\r\n");
    try {
        for (qint64 chapterId : choices.chapterIds) {
            modUtility::ShowProcessingWindow(QStringLiteral("Exporting data..."));
            const std::optional<ChapterHeading> heading = chapterHeading(chapterId);
            int number = 1;
            for (const PlainQuestion& pq : everyChapterQuestion(chapterId)) {
                const QuestionRow& q = pq.row;
                if (number == 1) {
                    filterData(QStringLiteral("Ch ") + (heading ? heading->number : QString()) + QStringLiteral(".  ")
                        + (heading ? heading->name : QString()) + crlf + crlf);
                    const QStringList cards = flashCards(chapterId);
                    if (!cards.isEmpty()) {
                        filterData(QStringLiteral("Highlights") + crlf + crlf);
                        for (qsizetype i = 0; i < cards.size(); ++i)
                            filterData(
                                QString::number(i + 1) + QStringLiteral(". ") + plainText(cards.at(i)) + crlf + crlf);
                        filterData(crlf + crlf);
                    }
                }
                filterData(QStringLiteral("Q %1. ").arg(number++) + plainText(q.questionText) + crlf);
                QString correct;
                const QList<AnswerRow> rows = answers(q.questionId);
                for (qsizetype k = 0; k < rows.size(); ++k) {
                    const AnswerRow& a = rows.at(k);
                    // Here the letter comes from the answer's position among all rows, blank ones
                    // included. Unlike letteredAnswers, a blank first answer still uses A, and the
                    // next answer is B.
                    const QString letter = QString(QChar(char16_t(u'A' + k)));
                    if (q.questionTypeName == QLatin1String("MULTISTEP"))
                        correct += letter + QLatin1Char('-') + QString::number(a.correctSequence) + QLatin1Char(',');
                    else if (a.isCorrect == 1)
                        correct += letter + QLatin1Char(',');
                    if (!a.answerText.trimmed().isEmpty())
                        filterData(letter + QStringLiteral(". ") + plainText(a.answerText) + crlf + crlf);
                }
                const auto note = [&](const QString& heading, const QString& stored) {
                    if (!stored.trimmed().isEmpty())
                        filterData(heading + crlf + plainText(stored) + crlf + crlf);
                };
                note(QStringLiteral("Explanation : "), q.explanation);
                note(QStringLiteral("Hint : "), q.hint);
                if (!correct.isEmpty())
                    filterData(QStringLiteral("Correct Answer :") + correct.chopped(1) + crlf + crlf);
                const QString appeared = years(q.questionId);
                if (!appeared.isEmpty())
                    filterData(QStringLiteral("Year Appeared : ") + appeared + crlf + crlf);
                if (!pq.levelName.isEmpty())
                    filterData(QStringLiteral("Difficulty Level : ") + pq.levelName + crlf + crlf);
                filterData(QStringLiteral("Marks : ") + modHTML::FieldToHTML(q.marks) + crlf + crlf + crlf + crlf);
            }
        }
    } catch (const std::exception& e) {
        // The questions typed so far stay; the error is reported and the busy window goes.
        modMainModule::ShowAlert(
            QString(), -1, QStringLiteral("frmExportData - createDoc") + errorText(e), 16, modMainModule::AppTitle);
    }
    modUtility::CloseProcessingWindow();
    return 0;
}

// With no path, or when no document is open, nothing is written and the result is true. In every
// case the document is dropped and must be opened again before typing.
bool TypedQuestionDocument::closeDoc(const QString& path)
{
    platform::WaitCursor wait;
    bool written = true;
    if (m_open && !path.isEmpty()) {
        QString error;
        written = platform::DocxWriter::write(m_document, path, &error);
        if (!written)
            modMainModule::ShowAlert(
                QString(), -1, QStringLiteral("frmExportData - closeDoc") + error, 16, modMainModule::AppTitle);
    }
    m_document = platform::DocxDocument();
    m_open = false;
    return written;
}

} // namespace exportdata
