#include "import/ImportWordRun.h"

#include "core/Alert.h"
#include "core/Globals.h"
#include "core/Ids.h"
#include "core/QuestionKinds.h"
#include "core/Settings.h"
#include "core/SharedConnection.h"
#include "core/SystemInfo.h"
#include "core/Texts.h"
#include "core/TimeStamps.h"
#include "core/UserRights.h"
#include "core/modRecordGUID.h"
#include "import/ImportCells.h"
#include "import/ImportLock.h"
#include "import/ImportQuestionStore.h"
#include "import/ImportWordQueries.h"
#include "import/WordQuestionTable.h"
#include "platform/Dialogs.h"
#include "platform/Error.h"
#include "platform/ProgramFolder.h"
#include "richcontent/NewPictureFiles.h"
#include "richcontent/PictureNames.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QRandomGenerator>
#include <QThread>
#include <cmath>

using namespace TabularQuestionLayout;
using namespace modMainModule;

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kTitle = QStringLiteral("Import Data");

// The lock is held by another machine: this batch waits.
struct LockHeld
{
};

// The run ends here, its message shown.
struct RunEnded
{
};

// A question the table's answers do not allow: logged, and the run goes on.
struct Refusal
{
    QString reason;
};

// The database refused the write for a while (busy, locked, read-only, an input or output failure):
// the question is tried again.
bool isPassingFailure(const std::exception& e)
{
    const auto* error = dynamic_cast<const platform::Error*>(&e);
    if (!error)
        return false;
    switch (error->number() & 0xFF) {
    case 5: // SQLITE_BUSY
    case 6: // SQLITE_LOCKED
    case 8: // SQLITE_READONLY
    case 10: // SQLITE_IOERR
    case 14: // SQLITE_CANTOPEN
    case 15: // SQLITE_PROTOCOL
        return true;
    default:
        return false;
    }
}

void serveWindows()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// A wait that keeps the window answering; `milliseconds` also under the test setting.
void waitServing(int milliseconds)
{
    const qint64 end = QDateTime::currentMSecsSinceEpoch() + milliseconds;
    do {
        serveWindows();
        QThread::msleep(5);
    } while (QDateTime::currentMSecsSinceEpoch() < end);
}

using questionkinds::isComprehension;

QString number(double value)
{
    return QString::number(value, 'g', 12);
}

} // namespace

ImportWordRun::ImportWordRun(WordImportView* view)
    : hostName(GetMachineName())
    , m_view(view ? view : &m_silent)
{
}

QString ImportWordRun::logPath()
{
    return platform::programPath(QStringLiteral("ImportLog.txt"));
}

void ImportWordRun::say(const QString& text) const
{
    ShowAlert(QString(), -1, text, 0, kTitle);
}

int ImportWordRun::baseTypeOf(qint64 typeId)
{
    // Types the question type table does not hold (15, 17) are their own base.
    const qint64 base = questionkinds::baseTypeOf(SharedConnection(), typeId);
    return int(base > 0 ? base : typeId);
}

void ImportWordRun::ImportSingleType(const WordImportChoices& choices, bool typeForEveryRow)
{
    if (typeForEveryRow) {
        ImportAllTypes(choices);
        return;
    }
    run(choices, Variant::OneType);
}

void ImportWordRun::ImportAllTypes(const WordImportChoices& choices)
{
    run(choices, Variant::AllTypes);
}

bool ImportWordRun::preconditions(const WordImportChoices& c, Variant variant)
{
    const auto refuse = [this](const QString& text, std::optional<WordImportView::Control> focus) {
        ShowAlert(QString(), -1, text, 64, ActiveFormTitle);
        if (focus)
            m_view->focusControl(*focus);
        return false;
    };
    const QString common = QStringLiteral("common");
    if (!c.boardChosen)
        return refuse(GetMessageText(common, QStringLiteral("no_board")), WordImportView::Control::Board);
    if (!c.classChosen)
        return refuse(GetMessageText(common, QStringLiteral("no_class")), WordImportView::Control::Class);
    if (!c.subjectChosen)
        return refuse(GetMessageText(common, QStringLiteral("no_subject")), WordImportView::Control::Subject);
    if (c.filePath.trimmed().isEmpty())
        return refuse(QStringLiteral("Please select word file for import."), std::nullopt);
    if (IsFileInUse(c.filePath)) {
        dialogs::plainMessage(
            c.filePath + QStringLiteral("  is opened by another process. Pl. close it and then import."), 0, AppTitle);
        return false;
    }
    if (variant == Variant::OneType && c.typeId <= 0)
        return refuse(QStringLiteral("Please select Question Type"), WordImportView::Control::Type);
    return ShowAlert(QString(), -1, QStringLiteral("Are you sure you want to import data from ") + c.filePath, 1,
               QStringLiteral("Import Confirmation"))
        == 0;
}

void ImportWordRun::run(const WordImportChoices& choices, Variant variant)
{
    m_choices = choices;
    m_variant = variant;
    m_stored = 0;
    m_refused = 0;
    m_leftOutQuestions = 0;
    m_logStarted = false;
    ImportStopRequested = false;
    EditorPasteMode = false;

    m_started = QDateTime::currentDateTime();
    m_clock.start();
    m_view->runStarting(QLocale::c().toString(m_started.time(), QStringLiteral("hh:mm AP")));
    {
        // A new log for every run; it stays empty unless a question is refused.
        QFile log(logPath());
        log.open(QIODevice::WriteOnly | QIODevice::Truncate);
    }
    if (!preconditions(choices, variant))
        return;

    m_view->setTypeListEnabled(false);
    bool summary = false;
    try {
        WordQuestionTable table;
        if (!table.open(choices.filePath))
            throw platform::Error(-1, table.errorString());
        m_runStamp = modUtility::DbTimeStamp();
        m_view->documentOpened();
        m_view->ShowStatus(QStringLiteral("Reading MS Word doc file...."));
        QList<int> rows;
        if (checks(table, rows)) {
            m_view->ShowStatus(QStringLiteral("Importing Questions......."));
            storage(table, rows);
            summary = !ImportStopRequested;
        }
    } catch (const RunEnded&) {
        summary = false;
    } catch (const std::exception& e) {
        summary = false;
        m_view->setTypeListEnabled(true);
        m_view->showMessage(QString());
        ShowAlert(QStringLiteral("Import data"), -1,
            dynamic_cast<const platform::Error*>(&e) ? static_cast<const platform::Error&>(e).description()
                                                     : QString::fromLocal8Bit(e.what()),
            16, QStringLiteral("Import Word"));
    }
    if (summary) {
        const QString seeLog = kCrLf + QStringLiteral("Please see Import Log file in application folder.");
        const QString leftOut = QStringLiteral("Some content of the questions could not be imported and was left out.");
        if (m_refused > 0)
            say(QStringLiteral("Import completed successfully.Some Questions are not imported due to blank correct "
                               "answers.")
                + (m_leftOutQuestions > 0 ? kCrLf + leftOut : QString()) + seeLog);
        else if (m_leftOutQuestions > 0)
            say(QStringLiteral("Import completed successfully.") + leftOut + seeLog);
        else
            say(QStringLiteral("Import completed successfully."));
    }
    m_view->setTypeListEnabled(true);
    m_view->runEnded(summary, m_refused > 0 || m_leftOutQuestions > 0, variant == Variant::AllTypes);
}

ImportWordRun::RowType ImportWordRun::rowType(const WordQuestionTable& table, int row) const
{
    RowType t;
    if (m_variant == Variant::OneType) {
        t.typeId = m_choices.typeId;
        t.base = int(m_choices.typeId);
        t.name = m_choices.typeName;
        if (isComprehension(t.base))
            t.subBase = subQuestionType(table.text(row, ColSubQuestionType));
        return t;
    }
    const QString text = cellText(table.text(row, ColQuestionType));
    const std::optional<TypeCell> cell = questionType(text);
    if (!cell)
        throw platform::Error(13,
            QStringLiteral("Type mismatch: the Question Type Id \"%1\" of row %2 is no number.").arg(text).arg(row));
    t.typeId = cell->typeId;
    t.base = baseTypeOf(cell->typeId);
    t.subBase = cell->subType;
    t.name = text;
    t.imported = isImportedType(cell->typeId) || GetQuestionTypeID1(cell->typeId) > 0;
    return t;
}

bool ImportWordRun::checks(const WordQuestionTable& table, QList<int>& rows)
{
    // 1. The option headers are one letter each.
    for (int column = ColFirstOption; column <= ColLastOption; ++column) {
        if (!isOptionHeader(table.text(1, column))) {
            say(QStringLiteral("Header Answer Option Text is blank or invalid.Please correct it and try again."));
            return false;
        }
    }
    // 2. The table's shape.
    if (!acceptsShape(
            m_variant, int(m_choices.typeId), m_choices.chaptersListed, m_choices.topicId > 0, table.columnCount())) {
        say(QStringLiteral("Improper word format.Your word document does not meet with the given criteria.") + kCrLf
            + QStringLiteral("Please try again."));
        return false;
    }
    // 3. The rows read: every row that holds a question, wherever it stands; a row of a type the
    // import does not store is read too, to be logged when its turn comes.
    const int columns = table.columnCount();
    rows = questionRows(
        table.rowCount(), [&](int row) { return table.text(row, ColQuestionText); },
        [&](int row) {
            for (int column = ColQuestionText + 1; column <= columns; ++column)
                if (!cellText(table.text(row, column)).isEmpty())
                    return true;
            return false;
        });

    // 4. The options each row's type allows.
    QStringList withoutOptions;
    for (const int row : std::as_const(rows)) {
        const RowType type = rowType(table, row);
        if (!type.imported)
            continue;
        const auto filled = [&](int column) { return !cellText(table.text(row, column)).isEmpty(); };
        int options = 0; // filled, dashes counting
        int realOptions = 0; // filled with more than dashes
        for (int column = ColFirstOption; column <= ColLastOption; ++column) {
            options += filled(column) ? 1 : 0;
            realOptions += isBlankOption(table.text(row, column)) ? 0 : 1;
        }
        switch (optionRule(type.base)) {
        case OptionRule::TrueFalse:
            if (!filled(ColFirstOption)) {
                say(type.name + QStringLiteral(" type question should contain answer options."));
                return false;
            }
            if (options > 2) {
                say(type.name + QStringLiteral(" type question should not contain answer options more than 2."));
                return false;
            }
            break;
        case OptionRule::OneAnswerCell:
            // The export writes a one-digit answer as option A and names it in "Correct".
            if (options + (filled(ColCorrect) ? 1 : 0) > 1
                && !correctNamesOnlyOption(
                    table.text(row, ColCorrect), [&](int c) { return table.text(row, c); },
                    [&](int c) { return table.text(1, c); }, type.base)) {
                say(m_variant == Variant::OneType
                        ? type.name + QStringLiteral(" type question should not contain multiple answer options.")
                        : type.name
                            + QStringLiteral(" QuestionTypeId question should not contain multiple answer options."));
                return false;
            }
            break;
        case OptionRule::AtLeastTwo:
            m_view->ShowStatus(
                QStringLiteral("Checking Questions and answers....Question No. ") + QString::number(row));
            if (realOptions <= 1)
                withoutOptions << QString::number(row - 1);
            break;
        case OptionRule::NoOptions:
            m_view->ShowStatus(
                QStringLiteral("Checking Correct answer options....Question No. ") + QString::number(row));
            if (options > 0) {
                say(type.name + QStringLiteral(" type of questions should not contain  answer options."));
                return false;
            }
            break;
        case OptionRule::None:
            break;
        }
        // The all-types run names the first such row alone.
        if (m_variant == Variant::AllTypes && !withoutOptions.isEmpty())
            break;
    }
    if (!withoutOptions.isEmpty()) {
        say(QStringLiteral("No answer option found in selected questions nos.") + withoutOptions.join(QLatin1Char(','))
            + QLatin1Char(','));
        return false;
    }

    // 5. Each row's data.
    const bool chapterChosen = m_choices.chapterId > 0;
    const bool topicChosen = m_choices.topicId > 0;
    const QString blankText = QStringLiteral("Question text is blank for Q no. ");
    // Rows share a few chapter and topic numbers: each is looked up once in this pass (storing
    // looks them up again under the write lock).
    ImportWordQueries::BatchLookups lookups;
    for (const int row : std::as_const(rows)) {
        const int i = row - 1;
        const RowType type = rowType(table, row);
        if (!type.imported)
            continue;
        m_view->ShowStatus(QStringLiteral("Checking data....Question No: ") + QString::number(i));
        const QString question = cellText(table.text(row, ColQuestionText));
        if (!cellText(table.text(row, ColDuration)).isEmpty() && durationOfRow(table.text(row, ColDuration), i) > 60) {
            say(QStringLiteral("Duration for a question cannot exceed 60 min.Please correct the duration of Questions "
                               "in import file and try again."));
            return false;
        }
        if (type.base == 1 && correctText(table.text(row, ColCorrect)).isEmpty()) {
            say(type.name
                + QStringLiteral(" type question should contain single correct answer option.Please check row no. ")
                + QString::number(i));
            return false;
        }
        const QString chapterText = cellText(table.text(row, ColChapterNo));
        if (!chapterChosen) {
            if (question.isEmpty()) {
                say(blankText + QString::number(i)
                    + QStringLiteral("Please enter question text for all questions then Import file."));
                return false;
            }
            if (chapterText.isEmpty()) {
                say(QStringLiteral("Chapter Number is missing in ") + QString::number(i)
                    + QStringLiteral(" row.Please try again."));
                return false;
            }
            const qint64 chapter = lookups.chapterId(courseNumber(chapterText), m_choices.subjectId);
            if (chapter > 0)
                m_view->setChapterID(chapter);
            if (chapter == 0) {
                say(QStringLiteral("Chapter Number ") + number(courseNumber(chapterText))
                    + QStringLiteral(" not found in selected subject.Please check and try again."));
                return false;
            }
        }
        if (!topicChosen) {
            if (question.isEmpty()) {
                say(blankText + QString::number(i)
                    + QStringLiteral(" Please enter question text for all questions then Import file."));
                return false;
            }
            const double topicNumber = courseNumber(table.text(row, ColTopicNo));
            if (topicNumber != 0) {
                // The topic belongs to the chapter the row goes to: the one chosen in the window, or
                // the row's own.
                const qint64 chapter = chapterChosen
                    ? m_choices.chapterId
                    : lookups.chapterId(courseNumber(chapterText), m_choices.subjectId);
                if (lookups.topicId(topicNumber, chapter) == 0) {
                    say(QStringLiteral("Topic Number ") + number(topicNumber)
                        + QStringLiteral(" not found in chapter no ") + chapterText
                        + QStringLiteral(". Please check Row ") + QString::number(i)
                        + QStringLiteral(" in import file and try again."));
                    return false;
                }
            }
        }
        if (question.isEmpty()) {
            say(blankText + QString::number(i)
                + QStringLiteral(" Please enter question text for all questions then Import file."));
            return false;
        }
        const double marks = mark(table.text(row, ColMark));
        if (marks > 0) {
            // One limit for both runs, the one the message names.
            if (marks > 10) {
                say(QStringLiteral("Mark should not be greater than 10 in row  ") + QString::number(i)
                    + QStringLiteral(" .Please check and try again."));
                return false;
            }
            if (std::fmod(marks * 2, 1.0) != 0) {
                say(QStringLiteral("Invalid mark found in row  ") + QString::number(i)
                    + QStringLiteral(" .Please check and try again."));
                return false;
            }
        }
    }
    return true;
}

void ImportWordRun::logRefusal(int questionNumber, const QString& reason)
{
    QFile log(logPath());
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    QString text;
    if (!m_logStarted) {
        const QDateTime at = QDateTime::currentDateTime();
        const QLocale locale;
        text = QStringLiteral("Import Data Log.") + kCrLf + QStringLiteral("Following questions are not imported. ")
            + locale.toString(at.date(), QLocale::ShortFormat) + QLatin1Char(' ')
            + locale.toString(at.time(), QLocale::LongFormat) + kCrLf + QString(30, QLatin1Char('-')) + kCrLf;
        m_logStarted = true;
    }
    text
        += kCrLf + QStringLiteral("Question No:") + QString::number(questionNumber) + QLatin1Char(' ') + reason + kCrLf;
    log.write(text.toUtf8());
}

void ImportWordRun::showTimeSpent() const
{
    const qint64 seconds = m_clock.elapsed() / 1000;
    m_view->showTimeSpent(QStringLiteral("%1:%2:%3")
                              .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
                              .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
                              .arg(seconds % 60, 2, 10, QLatin1Char('0')));
}

void ImportWordRun::storage(const WordQuestionTable& table, const QList<int>& rows)
{
    const int count = int(rows.size());
    m_view->storageStarting();
    const QString of = QStringLiteral(" of ");
    m_view->InitProgress(0, count, QStringLiteral("Question imported.. 0") + of + QString::number(count));

    db::Connection& conn = SharedConnection();
    // The run's pages stay in memory between its batches, and a batch's are not written out before
    // it commits; the connection's usual cache comes back once the last batch is committed.
    const db::LargerPageCache cache(conn, kPageCacheKiB);
    // A batch is committed once it is two seconds old: a question is followed by a pause, and another
    // machine saving a question waits no longer than that. The count only bounds the questions a
    // batch keeps in memory to write again after one of them is undone.
    ImportQuestionStore store(kBatchQuestions, kBatchMilliseconds);
    // The time stamp of the moment, made once a second rather than once a question.
    modUtility::SecondText clock(&modUtility::DbTimeStamp);
    // Every batch holds the file's write lock and the import lock: new ids are counted.
    modMainModule::IdCounter ids(conn);
    // The pictures go to the disk together, before the batch whose rows name them is committed: a
    // crash leaves no committed row naming a picture the disk lacks (at worst pictures no row names).
    richcontent::NewPictureFiles pictures(richcontent::picturesFolder());
    // The questions of each chapter, as the picture names count them. A batch holds the file's write
    // lock: they are counted once in a batch, then followed by the questions it stores.
    QHash<qint64, qint64> chapterCounts;
    // The chapters and topics the rows name, looked up once in a batch.
    ImportWordQueries::BatchLookups lookups;
    const auto countChapter = [&chapterCounts](qint64 chapter) {
        auto it = chapterCounts.find(chapter);
        if (it == chapterCounts.end())
            it = chapterCounts.insert(chapter, richcontent::chapterQuestionCount(chapter));
        return *it;
    };
    // The lock follows the batch: taken when its transaction begins, released before it commits.
    store.batch().setHooks(
        [&conn, &chapterCounts, &lookups, this] {
            chapterCounts.clear();
            lookups.clear();
            if (!ImportLock::LockImport(conn, hostName))
                throw LockHeld {};
        },
        [&conn, &pictures] {
            pictures.sync();
            ImportLock::UnlockImport(conn);
        });
    // The count follows what the file holds: a batch that is abandoned takes its questions with it.
    struct StoredCount
    {
        int& count;
        const ImportQuestionStore& store;
        ~StoredCount() { count = store.questionsStored(); }
    } storedCount { m_stored, store };
    bool batchLost = false; // a batch holding stored questions could not be committed
    int keptInBatch = 0;
    int batchesBefore = 0;
    const auto afterCommit = [&] {
        if (store.batch().batchesCommitted() != batchesBefore) {
            batchesBefore = store.batch().batchesCommitted();
            keptInBatch = 0;
        }
    };
    // Ends the open batch: what it kept is committed and the lock released; a batch that cannot be
    // committed is undone, and questions it kept are lost, which ends the run.
    const auto closeBatch = [&] {
        try {
            store.finish();
            keptInBatch = 0;
            afterCommit();
        } catch (const std::exception&) {
            store.abandon();
            if (keptInBatch > 0) {
                batchLost = true;
                throw;
            }
        }
    };

    const int passageColumn = TabularQuestionLayout::passageColumn(m_variant);
    const platform::DocxCell* pendingPassage = nullptr; // a group whose passage is not stored yet
    qint64 groupId = 0;

    for (int done = 1; done <= count; ++done) {
        const int row = rows.at(done - 1);
        const int i = row - 1; // the question's number: its row below the header
        const QString guid = modRecordGUID::CreateGUID();
        if (ImportStopRequested) {
            closeBatch();
            return;
        }
        const auto showDone = [&] {
            m_view->ShowProgress(
                done, QStringLiteral("Question imported.. ") + QString::number(done) + of + QString::number(count));
        };
        const RowType type = rowType(table, row);
        if (!type.imported) {
            logRefusal(i, QStringLiteral("Question type %1 cannot be imported.").arg(type.typeId));
            ++m_refused;
            showDone();
            continue;
        }
        const bool comprehension = isComprehension(type.base);
        if (comprehension) {
            if (m_variant == Variant::OneType && !startsPassageGroup(table.text(rows.first(), ColOneTypePassage))) {
                closeBatch();
                say(m_choices.typeName
                    + QStringLiteral("  this type of question should start with paragraph.Please check import doc file "
                                     "and try again."));
                throw RunEnded {};
            }
            if (startsPassageGroup(table.text(row, passageColumn))) {
                pendingPassage = table.cell(row, passageColumn);
                groupId = 0;
            }
        }

        QStringList written; // the picture files of this question, removed again when it is not stored
        for (int attempt = 1;; ++attempt) {
            try {
                // The lock: while another machine holds it, wait and ask again.
                for (;;) {
                    try {
                        store.beginQuestion();
                        break;
                    } catch (const LockHeld&) {
                        waitServing(100);
                        if (ImportStopRequested)
                            return;
                    }
                }
                showTimeSpent();
                ImportQuestionStore::Question q;
                q.recordGuid = guid;
                q.stamp = m_variant == Variant::OneType ? clock.now() : m_runStamp;
                q.typeId = type.typeId;
                q.subTypeId = comprehension ? type.subBase : 0;
                q.approved = QuestionApprovalOn;
                q.operatorId = CurrentUserIdValue;
                // The chapter and topic chosen in the window, or those the row names.
                if (m_choices.chapterId > 0) {
                    q.chapterId = m_choices.chapterId;
                } else {
                    const QString chapterText = cellText(table.text(row, ColChapterNo));
                    q.chapterId
                        = chapterText.isEmpty() ? 0 : lookups.chapterId(courseNumber(chapterText), m_choices.subjectId);
                }
                m_view->setChapterID(q.chapterId);
                if (m_choices.topicId > 0) {
                    q.topicId = m_choices.topicId;
                } else {
                    const double topicNumber = courseNumber(table.text(row, ColTopicNo));
                    q.topicId = topicNumber == 0 ? 0 : lookups.topicId(topicNumber, q.chapterId);
                }
                q.levelId = level(table.text(row, ColLevel));
                q.marks = mark(table.text(row, ColMark));
                q.duration = durationOfRow(table.text(row, ColDuration), i);

                modRTBPicExtract::ImportPictureInputs inputs;
                inputs.ChapterID = q.chapterId;
                inputs.boardPosition = m_choices.boardPosition;
                inputs.classPosition = m_choices.classPosition;
                inputs.chapterCount = countChapter;
                ImportCells::Converter converter(table.document(), inputs, &pictures);
                const auto convert = [&](int column, ImportCells::Field field) {
                    const QString stored = converter.StoredField(*table.cell(row, column), field, column);
                    for (const auto& image : converter.last().Images)
                        written << image.File;
                    return stored;
                };
                q.text = convert(ColQuestionText, ImportCells::Field::QuestionText);
                if (!cellText(table.text(row, ColHint)).isEmpty())
                    q.hint = convert(ColHint, ImportCells::Field::Hint);
                if (!isBlankOption(table.text(row, ColExplanation)))
                    q.explanation = convert(ColExplanation, ImportCells::Field::Explanation);
                if (comprehension) {
                    if (pendingPassage) {
                        q.passage = converter.StoredField(*pendingPassage, ImportCells::Field::Passage);
                        for (const auto& image : converter.last().Images)
                            written << image.File;
                    } else {
                        q.groupId = groupId;
                    }
                }

                // The answers, by the type the options follow (a comprehension row's sub-question).
                const int answerBase = comprehension ? type.subBase : type.base;
                const bool noOptions = comprehension
                    ? questionkinds::isDescriptive(answerBase)
                    : (optionRule(type.base) == OptionRule::NoOptions || isComprehension(type.base));
                if (!noOptions) {
                    const bool oneCell
                        = answerBase == questionkinds::FillInTheBlanks || answerBase == questionkinds::IntegerType;
                    const QString correct = table.text(row, ColCorrect);
                    // A "Correct" that names the only option is no answer of its own.
                    const bool correctIsAnswer = oneCell
                        && !correctNamesOnlyOption(
                            correct, [&](int c) { return table.text(row, c); }, [&](int c) { return table.text(1, c); },
                            answerBase);
                    const int last = correctIsAnswer ? ColCorrect : ColLastOption;
                    for (int column = ColFirstOption; column <= last; ++column) {
                        if (ImportStopRequested) {
                            store.RollbackQuestion();
                            closeBatch();
                            for (const QString& file : written)
                                pictures.remove(file);
                            return;
                        }
                        if (!oneCell && correctText(correct).isEmpty())
                            throw Refusal { QStringLiteral("Correct Answer not available.") };
                        if (answerBase == questionkinds::MultipleCorrect && correctText(correct).size() == 1)
                            throw Refusal { QStringLiteral("Wrong question type.") };
                        if (isBlankOption(table.text(row, column)))
                            continue;
                        ImportQuestionStore::Answer a;
                        if (answerBase == questionkinds::FillInTheBlanks) {
                            a.text = converter.StoredBlanks(*table.cell(row, column));
                            for (const auto& image : converter.last().Images)
                                written << image.File;
                            a.isCorrect = ImportQuestionStore::kBlankAnswerIsCorrect;
                        } else {
                            a.text = convert(column,
                                answerBase == questionkinds::IntegerType ? ImportCells::Field::NumericOption
                                                                         : ImportCells::Field::Option);
                            // A multistep answer is marked by its place in the sequence, as entry marks it.
                            if (answerBase == questionkinds::Multistep)
                                a.correctSequence = stepOf(correct, table.text(1, column));
                            else
                                a.isCorrect = isCorrectOption(correct, table.text(1, column), answerBase) ? 1 : 0;
                        }
                        q.answers << a;
                    }
                }
                // A picture that could not be read would leave the question without it.
                if (!converter.leftOut().isEmpty())
                    throw Refusal { QStringLiteral("Picture could not be read (%1).")
                                        .arg(converter.leftOut().join(QStringLiteral(", "))) };

                qint64 group = 0;
                store.store(q, &group);
                try {
                    store.commitQuestion();
                } catch (const std::exception&) {
                    if (store.batch().recordOpen())
                        throw;
                    // The question is kept in the batch, whose commit failed: commit it again.
                    ++keptInBatch;
                    closeBatch();
                }
                ++keptInBatch;
                afterCommit();
                if (const auto counted = chapterCounts.find(q.chapterId); counted != chapterCounts.end())
                    ++*counted;
                if (comprehension) {
                    groupId = group;
                    pendingPassage = nullptr;
                }
                m_stored = store.questionsStored();
                // Stored without what the file held and could not be carried: the log names it.
                if (!converter.notCarried().isEmpty()) {
                    logRefusal(i,
                        QStringLiteral("Stored without: ") + converter.notCarried().join(QStringLiteral(", "))
                            + QLatin1Char('.'));
                    ++m_leftOutQuestions;
                }
                break;
            } catch (const Refusal& refusal) {
                store.RollbackQuestion();
                for (const QString& file : written)
                    pictures.remove(file);
                logRefusal(i, refusal.reason);
                ++m_refused;
                break;
            } catch (const std::exception& e) {
                store.RollbackQuestion();
                for (const QString& file : written)
                    pictures.remove(file);
                written.clear();
                // Questions stored before this one are gone with their batch: trying this one again
                // would go on as if they were in the file.
                if (batchLost || !isPassingFailure(e) || attempt >= kMaxTries) {
                    closeBatch();
                    throw;
                }
                // Give the file back (and the lock with it) before trying this question again.
                closeBatch();
                waitServing(100 + int(QRandomGenerator::global()->bounded(101)));
            }
        }
        showDone();
        platform::pause(100);
        serveWindows();
    }
    closeBatch();
}
