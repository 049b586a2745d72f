/*
 * Writes each row of a checked question sheet as one question, with its answers, through
 * ImportQuestionStore. importRows runs the form's check first. It then builds every row's question
 * (questionOf) and answers (answersOf), adds a passage or a group id for comprehension types, and
 * stores each question between beginQuestion and commitQuestion. The first failure finishes the
 * store, shows a stop message naming the row and returns 0, and the rows stored before it stay.
 * The two forms differ in the type id stored, in how window choices override cells, and in
 * timestamps, and only the custom form shows a processing window.
 */
#include "import/ExcelRowImport.h"

#include "core/BlankAnswers.h"
#include "core/Globals.h"
#include "core/Processing.h"
#include "core/QuestionKinds.h"
#include "core/Scrambler.h"
#include "core/Settings.h"
#include "core/TimeStamps.h"
#include "core/UserRights.h"
#include "import/ImportQuestionStore.h"
#include "import/ImportWordQueries.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/Error.h"
#include "platform/ErrorText.h"

#include <QRegularExpression>
#include <cmath>

namespace ExcelRowImport {

namespace {

using namespace ExcelQuestionSheet;

enum class Form { Standard, Custom };

QString scrambled(const QString& text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? QString() : modMainModule::EncryptText(trimmed, 1);
}

// The number and text a stop message shows, taken from the exception that ended the run.
struct RowFailure
{
    long number;
    QString description;
};

// Our own errors as they are; any other exception (memory that ran out) as the sheet's failure, never
// with the library's own text.
RowFailure failureOf(const std::exception& e, const ExcelImportChoices& c)
{
    if (const auto* error = dynamic_cast<const platform::Error*>(&e))
        return { error->number(), error->description() };
    return { platform::readFailureNumber(e),
        platform::readFailureText(e, QStringLiteral("The worksheet \"%1\"").arg(c.sheetName.trimmed())) };
}

void showStop(Form form, const RowFailure& f, int row)
{
    // A row of 0 marks a failure outside any row (the check or the final finish), so no row
    // sentence is added.
    QString text = QString::number(f.number) + QStringLiteral(": \r\n") + f.description;
    if (row > 0)
        text += QStringLiteral("\r\nRow %1 was not imported; the rows before it are stored.").arg(row);
    dialogs::plainMessage(text, 64,
        form == Form::Standard ? QStringLiteral("Transer-Question Error") : QStringLiteral("Import-Question Error"));
}

// The question of one row, as the form reads it.
ImportQuestionStore::Question questionOf(
    Form form, const StandardExcelSheet& s, const ExcelImportChoices& c, int row, const QString& stamp)
{
    const bool standard = form == Form::Standard;
    ImportQuestionStore::Question q;
    q.stamp = stamp;
    q.operatorId = modMainModule::CurrentUserIdValue;
    q.approved = false;
    // The standard form stores GetQuestionTypeID1 of the chosen type; the custom form stores the
    // chosen type as it is.
    q.typeId = standard ? modMainModule::GetQuestionTypeID1(c.typeId) : c.typeId;
    q.text = scrambled(positionText(s, c, row, PosQuestion));
    q.hint = scrambled(positionText(s, c, row, PosHint));
    q.explanation = scrambled(positionText(s, c, row, PosExplanation));

    const double chapterNumber = positionNumber(s, c, row, PosChapter, 0);
    // A chapter chosen in the window wins; otherwise the row's chapter number (0 when empty) is
    // looked up within the subject.
    q.chapterId = c.chapterId != 0 ? c.chapterId : ImportWordQueries::GetChapterIDByNumber(chapterNumber, c.subjectId);
    if (c.topicId != 0) {
        q.topicId = c.topicId;
    } else {
        // The topic number is rounded to the nearest whole. A 0 or empty cell means no topic; any
        // other number is looked up in q.chapterId, so the chapter must be set first.
        const double topic = std::nearbyint(positionNumber(s, c, row, PosTopic, 0));
        q.topicId = topic == 0 ? 0 : ImportWordQueries::GetTopicIDByNumber(topic, q.chapterId);
    }

    // In the standard form, window marks above 0 override the cell. In the custom form the cell
    // wins and window marks only fill an empty one. Example: window "2", cell 3 gives 2 standard
    // and 3 custom.
    const double windowMarks = c.marksText.isEmpty() ? 0 : c.marksText.toDouble();
    if (standard)
        q.marks = windowMarks > 0 ? windowMarks : positionNumber(s, c, row, PosMarks, 1);
    else
        q.marks = positionNumber(s, c, row, PosMarks, windowMarks > 0 ? windowMarks : 1);

    // A window level wins only in the standard form; otherwise the cell is read, and an empty one
    // gives the window level, or 1 when none is chosen.
    const qint64 windowLevel = c.levelId > 0 ? c.levelId : 1;
    if (standard && c.levelId > 0)
        q.levelId = c.levelId;
    else
        q.levelId = qint64(positionNumber(s, c, row, PosLevel, double(windowLevel)));
    q.duration = positionNumber(s, c, row, PosDuration, 1);
    return q;
}

// The answers of a row: the one answer of a fill-in type, else options A to E as filled.
QList<ImportQuestionStore::Answer> answersOf(
    Form form, const StandardExcelSheet& s, const ExcelImportChoices& c, int row)
{
    const bool standard = form == Form::Standard;
    const qint64 typeId1 = modMainModule::GetQuestionTypeID1(c.typeId);
    // The kind checks below use GetQuestionTypeID1 of the chosen type in the standard form and the
    // chosen type itself in the custom form.
    const qint64 kind = standard ? typeId1 : c.typeId;
    QString correct = positionText(s, c, row, PosCorrect);
    // A mapped correct-answer cell left empty reads "0"; an unmapped one gives no correct answer.
    if (!standard && correct.isEmpty() && positionMapped(c, PosCorrect))
        correct = QStringLiteral("0");

    QList<ImportQuestionStore::Answer> answers;
    if (kind == questionkinds::FillInTheBlanks) {
        // Blanks split at '#' and trimmed, e.g. "x # y" gives "x" and "y", are joined into a
        // single answer.
        QStringList blanks = correct.split(QLatin1Char('#'));
        for (QString& b : blanks)
            b = b.trimmed();
        answers << ImportQuestionStore::Answer { modMainModule::EncryptText(modUtility::JoinBlankAnswers(blanks), 1),
            ImportQuestionStore::kBlankAnswerIsCorrect };
        return answers;
    }
    if (kind == questionkinds::IntegerType) {
        answers << ImportQuestionStore::Answer { scrambled(correct), 1 };
        return answers;
    }
    using questionkinds::MultipleCorrect;
    // The custom form treats a row as multiple-correct when either the chosen type or its
    // GetQuestionTypeID1 is MultipleCorrect.
    const bool multiple
        = standard ? typeId1 == MultipleCorrect : (c.typeId == MultipleCorrect || typeId1 == MultipleCorrect);
    QStringList parts;
    if (multiple) {
        // For example, "a, c" becomes "A" and "C"; at most the first five comma pieces are read.
        for (const QString& part : correct.split(QLatin1Char(',')).mid(0, 5))
            parts << part.trimmed().toUpper();
    }
    for (int i = 0; i < 5; ++i) {
        const QString letter = QString(QChar(u'A' + i));
        const QString text = scrambled(positionText(s, c, row, PosOptionA + i));
        // An empty option cell adds no answer, so the list can hold fewer than five entries.
        if (text.isEmpty())
            continue;
        // With one correct answer, the cell is compared to the letter ignoring case, so "b" marks
        // option B.
        const bool isCorrect = multiple ? parts.contains(letter) : letter == correct.toUpper();
        answers << ImportQuestionStore::Answer { text, isCorrect ? 1 : 0 };
    }
    return answers;
}

bool startsGroup(const ExcelImportChoices& c)
{
    return questionkinds::isComprehension(c.baseType());
}

int importRows(Form form, const ExcelImportChoices& c)
{
    StandardExcelSheet sheet;
    // The standard form shares this one stamp across every row; the custom form takes a new stamp
    // for each row.
    const QString runStamp = modUtility::DbTimeStamp();
    try {
        const bool passed = form == Form::Standard ? CheckStandardFormat(c, sheet) : CheckCustomFormat(c, sheet);
        if (!passed)
            return 0;
    } catch (const std::exception& e) {
        showStop(form, failureOf(e, c), 0);
        return 0;
    }
    if (form == Form::Custom)
        modUtility::ShowProcessingWindow(QStringLiteral("Importing Questions..."));
    const auto done = [&] {
        if (form == Form::Custom)
            modUtility::CloseProcessingWindow();
    };

    ImportQuestionStore store;
    // The id of the last stored question. A grouped row with a paragraph carries its own passage;
    // one without a paragraph joins the previous stored question's id, and 0 before any row is
    // stored.
    qint64 group = 0;
    const bool grouped = startsGroup(c);
    for (int row = 1; row <= sheet.rowCount(); ++row) {
        try {
            ImportQuestionStore::Question q
                = questionOf(form, sheet, c, row, form == Form::Standard ? runStamp : modUtility::DbTimeStamp());
            q.answers = answersOf(form, sheet, c, row);
            const QString paragraph = positionText(sheet, c, row, PosParagraph);
            if (grouped && !paragraph.isEmpty())
                q.passage = modMainModule::EncryptText(paragraph, 1).trimmed();
            else
                q.groupId = grouped ? group : 0;
            store.beginQuestion();
            try {
                qint64 stored = 0;
                store.store(q, &stored);
                store.commitQuestion();
                if (grouped)
                    group = stored;
            } catch (...) {
                if (store.batch().recordOpen())
                    store.RollbackQuestion();
                throw;
            }
        } catch (const std::exception& e) {
            const RowFailure failure = failureOf(e, c);
            // Finishing keeps the rows already committed; if finishing itself throws, the store is
            // abandoned instead. done() runs before the message so the processing window is closed
            // first.
            try {
                store.finish();
            } catch (const std::exception&) {
                store.abandon();
            }
            done();
            showStop(form, failure, row);
            return 0;
        }
    }
    // A failure in the last finish names no row, so it is reported with row 0.
    try {
        store.finish();
    } catch (const std::exception& e) {
        store.abandon();
        done();
        showStop(form, failureOf(e, c), 0);
        return 0;
    }
    done();
    return 1;
}

} // namespace

int ImportStandardFormat(const ExcelImportChoices& choices)
{
    return importRows(Form::Standard, choices);
}

int ImportCustomFormat(const ExcelImportChoices& choices)
{
    return importRows(Form::Custom, choices);
}

qint64 GetDestinationNextID(db::Connection& connection, const QString& column, const QString& table)
{
    // The names are pasted, quoted, into the SQL text, so only plain identifiers pass; anything
    // else raises Error 5 before any query runs.
    static const QRegularExpression name(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!name.match(column).hasMatch() || !name.match(table).hasMatch())
        throw platform::Error(5, QStringLiteral("Invalid column or table name."));
    const QVariant largest
        = connection.scalar(QStringLiteral("SELECT MAX(\"%1\") AS Max_ID FROM \"%2\"").arg(column, table));
    const qint64 value = largest.isNull() ? 0 : largest.toLongLong();
    // A Null or non-positive maximum gives 1; for example, a maximum of 41 gives 42.
    return value <= 0 ? 1 : value + 1;
}

} // namespace ExcelRowImport
