#include "upload/clsSiteSync.h"

#include "upload/SiteSyncLocalRows.h"

#include "core/BlankAnswers.h"
#include "core/Connections.h"
#include "core/IdList.h"
#include "core/PictureRefs.h"
#include "core/QuestionKinds.h"
#include "core/Scrambler.h"
#include "core/SystemInfo.h"
#include "core/TimeStamps.h"
#include "core/modFileUtils.h"
#include "core/modRecordGUID.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStringBuilder>
#include <QTime>
#include <limits>

using namespace modMainModule;

namespace upload {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

struct Failure
{
    long number = 0;
    QString description;
};

// A failure as the synchronisation numbers it: the server's duplicate key and lost connection by
// their SQLSTATE, anything else by its own number.
Failure failureOf(const std::exception& e)
{
    if (const auto* o = dynamic_cast<const odbc::Error*>(&e)) {
        if (o->sqlState() == QLatin1String("23000"))
            return { kErrDuplicateKey, o->description() };
        if (o->connectionLost())
            return { kErrConnectionFailed, o->description() };
        return { o->number(), o->description() };
    }
    if (const auto* p = dynamic_cast<const platform::Error*>(&e))
        return { p->number(), p->description() };
    return { -1, QString::fromUtf8(e.what()) };
}

// A text value: trimmed, a single blank when empty (the site's columns keep no empty texts).
QVariant textValue(const QVariant& v)
{
    const QString t = v.isNull() ? QString() : v.toString().trimmed();
    return t.isEmpty() ? QStringLiteral(" ") : t;
}

// A scrambled text as the site takes it: the plain text trimmed and scrambled again, a single blank
// when nothing is left. The scrambled text itself is never trimmed: a plain character whose
// scrambled form is a blank would be cut off.
QVariant scrambledValue(const QString& scrambled)
{
    const QString plain = DecryptText(scrambled, 1);
    // A text that does not come back as it was stored is not ours to rewrite: it goes as stored.
    if (EncryptText(plain, 1) != scrambled)
        return scrambled.isEmpty() ? QStringLiteral(" ") : scrambled;
    const QString t = plain.trimmed();
    if (t.isEmpty())
        return QStringLiteral(" ");
    return t.size() == plain.size() ? scrambled : EncryptText(t, 1);
}

// A text as stored: empty for Null, nothing trimmed.
QString storedText(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

// A number: 0 when null, whole numbers as such, the rest as reals.
QVariant numberValue(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return qlonglong(0);
    bool whole = false;
    const qlonglong n = v.toLongLong(&whole);
    if (whole && v.typeId() != QMetaType::Double)
        return n;
    const double d = v.toDouble();
    if (d == double(qlonglong(d)))
        return qlonglong(d);
    return d;
}

// Whether the file at path holds the same bytes as the file at model; false when either cannot be
// read (nothing is shown: the caller then copies the file as usual).
bool holdsSameBytes(const QString& path, const QString& model)
{
    QFile a(path), b(model);
    if (a.size() != b.size() || !a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly))
        return false;
    constexpr qint64 kBlock = 256 * 1024;
    for (qint64 left = a.size(); left > 0; left -= kBlock)
        if (a.read(kBlock) != b.read(kBlock))
            return false;
    return a.atEnd() && b.atEnd();
}

// The time to the second; the text is made once a second, not once a row.
QString stamp()
{
    thread_local modUtility::SecondText text(
        [](const QDateTime& second) { return second.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); });
    return text.now();
}

// A stored date as the site's date columns take it; NULL for none.
QVariant dateValue(const QVariant& stored)
{
    if (stored.isNull())
        return QVariant();
    const QDateTime when = modUtility::ParseStoredDate(stored.toString());
    if (!when.isValid())
        return QVariant();
    return when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString guidValue(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

QString nameFor(const QVariant& v)
{
    return v.isNull() ? QStringLiteral("Unknown") : v.toString();
}

} // namespace

int SyncErrorIndex(long number)
{
    const long n = number - kSyncErrorBase;
    return n >= 1 && n <= 20 ? int(n) : 0;
}

QString& SyncErrorText(int n)
{
    static QString scratch;
    if (n < 1 || n > 20) {
        scratch.clear();
        return scratch;
    }
    return SyncErrorTexts[std::size_t(n)];
}

// What each catalogue routine is told by.
struct clsSiteSync::CatalogueRoutine
{
    int n;
    QString reportTable;
    QString table;
    QString key;
    QString nameColumn;
    QString parentTable; // empty: no parent
    QString parentColumn; // the server parent table's key, and the local row's column
    QString parentMessage; // %1: the row's name upper-cased
    QString loc;
    QString duplicateLoc;
    QString duplicatePhrase;
    QString refusedPhrase;
    QString duplicateText = {}; // when set, the whole duplicate text (a routine without a name to give)
    QString refusedText = {}; // likewise for a row the site did not take
    bool reported = true; // whether the routine adds a report line
};

clsSiteSync::clsSiteSync(QObject* parent)
    : QObject(parent)
    , m_local(std::make_unique<db::Connection>())
    , m_server(std::make_unique<odbc::Connection>())
    , m_delete(std::make_unique<odbc::Connection>())
    , m_lookup(std::make_unique<odbc::Connection>())
{
}

clsSiteSync::~clsSiteSync() = default;

long clsSiteSync::setSourcePath(const QString& path)
{
    m_sourcePath = path.isEmpty() ? LocalDatabasePath() : path;
    const QString folder = QFileInfo(m_sourcePath).absolutePath() + QLatin1Char('/');
    m_sourceImagePath = folder + QStringLiteral("images/");
    m_sourceMediaPath = folder + QStringLiteral("media/");
    if (QFileInfo(m_sourcePath).isFile())
        return 0;
    SyncErrorText(15) = QStringLiteral("Required source files do not exist.") + kCrLf
        + QStringLiteral("Please make sure you are installing from correct installer CD.") + kCrLf
        + QStringLiteral("Trying to find: ") + m_sourcePath;
    return SyncErrorNumber(15);
}

void clsSiteSync::setDestinationPath(const QString& path)
{
    if (path.isEmpty()) {
        DestinationImagePath = QStringLiteral("images/");
        DestinationMediaPath = QStringLiteral("media/");
    } else {
        DestinationImagePath = path + QStringLiteral("/images/");
        DestinationMediaPath = path + QStringLiteral("/media/");
    }
}

void clsSiteSync::setFileSender(UploadFiles* sender)
{
    m_sender = sender;
}

void clsSiteSync::AddMessage(const QString& msg)
{
    showLabel(msg);
}

void clsSiteSync::holdBack(const QString& reason)
{
    ++m_summary.filesNotSent;
    if (!reason.isEmpty())
        m_summary.heldBackReason = reason;
}

void clsSiteSync::setView(SiteSyncView* view)
{
    m_view = view ? view : &m_alerts;
}

void clsSiteSync::setProgress(SyncProgress progress)
{
    m_ownView = std::make_unique<SyncProgress>(std::move(progress));
    m_view = m_ownView.get();
}

SiteSyncLocalRows clsSiteSync::localRows()
{
    return SiteSyncLocalRows(*m_local);
}

void clsSiteSync::showLabel(const QString& text)
{
    m_view->showTransferText(text);
}

void clsSiteSync::showFrame(const QString& text)
{
    m_view->showFrameText(text);
}

void clsSiteSync::showRange(int min, int max)
{
    m_view->setProgressRange(min, max);
}

void clsSiteSync::showValue(int value)
{
    m_view->setProgressValue(value);
}

void clsSiteSync::InitProgress(int min, int max, const QString& text)
{
    showLabel(text);
    m_view->showCaption(text);
    showRange(min, max);
}

void clsSiteSync::InitProgressFrame(int min, int max, const QString& text)
{
    showFrame(text);
    showRange(min, max);
}

void clsSiteSync::StepProgress(int value, const QString& text)
{
    showValue(value);
    showLabel(text);
}

void clsSiteSync::StepProgressFrame(int value, const QString& text)
{
    showValue(value);
    showFrame(text);
}

// ---------------------------------------------------------------------------
// The run

qint32 clsSiteSync::Entity2Transfer(const QString& ename, const QString& eidString)
{
    if (eidString.isEmpty())
        return 0;
    // A list that is not plain ids sends nothing and opens nothing.
    const std::optional<QList<qint64>> parsed = core::parseIdsStrict(eidString);
    if (!parsed) {
        m_summary = SyncRunSummary();
        SyncErrorText(14) = QStringLiteral("The list of records to upload is not a list of record ids: ") + eidString;
        LastSyncErrorNumber = SyncErrorNumber(14);
        return endRun(SyncErrorNumber(14), true);
    }
    return Entity2Transfer(ename, *parsed);
}

qint32 clsSiteSync::Entity2Transfer(const QString& ename, const QList<qint64>& ids)
{
    if (ids.isEmpty())
        return 0;
    return SyncDB(ename, ids);
}

qint32 clsSiteSync::SyncDB()
{
    return SyncDB(QString(), {});
}

qint32 clsSiteSync::endRun(qint32 result, bool resetProgress)
{
    if (resetProgress) {
        showFrame(QString());
        showRange(0, 0);
        showValue(0);
    }
    m_summary.result = result;
    m_summary.errorText = SyncErrorIndex(result) != 0 ? SyncErrorText(SyncErrorIndex(result)) : QString();
    m_view->runEnded(m_summary);
    return result;
}

qint32 clsSiteSync::SyncDB(const QString& entity, const QList<qint64>& ids)
{
    m_summary = SyncRunSummary();

    // The ids are checked before anything is opened: one beyond the site's ids sends nothing.
    for (const qint64 id : ids) {
        if (id > std::numeric_limits<qint32>::max()) {
            SyncErrorText(14)
                = QStringLiteral("The list of records to upload is not a list of record ids: ") + core::joinIds(ids);
            LastSyncErrorNumber = SyncErrorNumber(14);
            return endRun(SyncErrorNumber(14), true);
        }
    }

    // The parents found on the site, the questions looked up ahead and the base types are
    // remembered for this run only.
    m_parentsOnSite.clear();
    m_ahead = SiteAhead();
    m_baseTypes.clear();
    m_inRun = true;
    const auto runOver = qScopeGuard([this] {
        m_inRun = false;
        m_parentsOnSite.clear();
        m_ahead = SiteAhead();
        m_baseTypes.clear();
    });

    m_local = std::make_unique<db::Connection>();
    CheckNetworkConnection();
    if (!IsNetworkAvailable()) {
        m_view->showAlert(QStringLiteral("Question Entry"), 0,
            QStringLiteral("Please check your network connection and try again."), 5, QStringLiteral("Quizloom"));
        return endRun(0, false);
    }

    const qint32 d = ConnectToSourceDB();
    const qint32 e = ConnectToDestDB();
    if (d != 0 || e != 0)
        return endRun(e != 0 ? e : d, true);

    DBSyncReport.clear();
    if (ids.isEmpty()) {
        m_view->showMessageBox(QStringLiteral("Questions not found in database."), 0, ApplicationTitle());
        return endRun(0, true);
    }

    // "All" sends the whole database once: no id loop and no marking.
    if (entity == QLatin1String("All")) {
        const qint32 result = TransferAll();
        if (result != 0)
            LastSyncErrorNumber = result;
        return endRun(result, true);
    }

    struct Dispatch
    {
        const char* entity;
        const char* opening;
        bool labelOpening;
        qint32 (clsSiteSync::*routine)(qint32);
        const char* step; // %1 the counter, %2 (when there) the number of ids
        bool labelStep;
        const char* row; // a row by its id (%1), in the line naming a row no longer in the file
    };
    static const Dispatch table[] = {
        { "Boards", "Transferring boards...", false, &clsSiteSync::TransferBoard, "Board transfer %1 of %2", false,
            "The board with BoardID = %1" },
        { "Classes", "Transferring classes...", false, &clsSiteSync::TransferClass, "Class transfer %1 of %2", false,
            "The class with ClassID = %1" },
        { "Subjects", "Transferring subjects...", false, &clsSiteSync::TransferSubject, "Subject transfer %1 of %2",
            false, "The subject with SubjectID = %1" },
        { "Chapters", "Transferring chapters...", false, &clsSiteSync::TransferChapter, "Chapter transfer %1 of %2",
            false, "The chapter with ChapterID = %1" },
        { "Topics", "Transferring Topics...", false, &clsSiteSync::TransferTopic, "Chapter transfer %1 of %2", false,
            "The topic with TopicID = %1" },
        { "Flashcards", "Transferring flashcards...", true, &clsSiteSync::TransferFlashCard, "flashcards transfer %1",
            false, "The flashcard with FlashCardID = %1" },
        { "Questions", "Transferring questions...", true, &clsSiteSync::TransferQuestion, "Question transfer %1 of %2",
            true, "The question with QuestionID = %1" },
        { "Custom Test", "Transferring custom tests...", false, &clsSiteSync::TransferTest,
            "Custom test transfer %1 of %2", false, "The custom test with CustomTestID = %1" },
        { "Question Types", "Transferring Question Types...", false, &clsSiteSync::TransferQuestionType,
            "Custom Question Types transfer %1 of %2", false, "The question type with QuestionTypeID = %1" },
    };

    const int count = int(ids.size());
    m_view->showStartTime(QTime::currentTime().toString(QStringLiteral("hh:mm AP")));

    const Dispatch* row = nullptr;
    for (const Dispatch& candidate : table)
        if (entity == QLatin1String(candidate.entity))
            row = &candidate;
    if (!row)
        return endRun(0, true);

    m_summary.listed = count;
    const bool questions = row->routine == &clsSiteSync::TransferQuestion;
    if (questions)
        FailedPictureCount = 0;
    // The time spent is told after every question; its text changes once a second.
    QElapsedTimer started;
    started.start();
    qint64 secondsShown = -1;
    QString spent;
    const QString opening = QLatin1String(row->opening);
    if (row->labelOpening)
        InitProgress(0, count, opening);
    else
        InitProgressFrame(0, count, opening);

    // A row is marked right after the site took it; the marks reach the file in batches, as one
    // commit of the encrypted file costs more than sending a row. A batch spans the site's answers,
    // so it is committed once it is a quarter of a second old (or holds 500 marks): the file is not
    // kept from its other users while the site is slow. While the run waits on the site or the FTP
    // server, their waits commit it once it is that old (whileWaiting), so a server that stalls keeps
    // no one out of the file and leaves no row on the site without its mark; before the run waits on
    // the user or for the machine to come online, the marks made so far are committed at once
    // (settleMarks). A mark is one UPDATE, which leaves nothing behind when it fails, so it needs no
    // savepoint of its own (each would copy, and encrypt, its page once more).
    db::BatchedTransaction marks(*m_local, 500, 250, db::BatchedTransaction::Undo::Statement);
    m_marks = &marks;
    const auto finishMarks = qScopeGuard([&] {
        m_marks = nullptr;
        try {
            marks.finish();
        } catch (const std::exception& e) {
            m_view->reportFailure(QStringLiteral("clsSiteSync - SyncDB"), e);
        }
    });

    // The site is asked about the questions that follow in one query per so many questions, not in
    // one per question.
    constexpr int kLookAhead = 50;
    qint32 result = 0;
    int i = 0;
    for (const qint64 id : ids) {
        ++i;
        if (questions && (i - 1) % kLookAhead == 0)
            lookAheadOnSite(ids.mid(i - 1, kLookAhead));
        const qint32 r = (this->*row->routine)(qint32(id));
        if (questions) {
            if (const qint64 seconds = started.elapsed() / 1000; seconds != secondsShown) {
                secondsShown = seconds;
                spent = QTime(0, 0).addSecs(int(seconds)).toString(QStringLiteral("hh:mm:ss"));
            }
            m_view->showTimeSpent(spent);
        }
        if (r == SyncErrorNumber(7))
            return endRun(r, false); // a question's failure leaves the run as it stands
        if (r == kRecordHeldBack) {
            // A picture of this row was not sent: the row waits for the next run.
            ++m_summary.heldBack;
        } else if (r == kRecordGone) {
            // Deleted from the file since the run was given it: nothing was sent, nothing is marked.
            m_summary.leftOut << QString::fromLatin1(row->row).arg(id)
                    + QStringLiteral(" was deleted from the database during the upload and was not sent.");
        } else if (r != 0) {
            result = r;
            LastSyncErrorNumber = r;
            break;
        } else {
            ++m_summary.sent;
            MarkRecordUploaded(entity, qint32(id));
        }
        if (questions)
            m_view->serveWindow();
        QString step = QString::fromLatin1(row->step).arg(i);
        if (step.contains(QLatin1String("%2")))
            step = step.arg(count);
        row->labelStep ? StepProgress(i, step) : StepProgressFrame(i, step);
    }
    return endRun(result, true);
}

qint32 clsSiteSync::ConnectToSourceDB()
{
    try {
        if (!QFileInfo(m_sourcePath).isFile()) {
            setSourcePath(m_sourcePath);
            return SyncErrorNumber(15);
        }
        m_local = std::make_unique<db::Connection>();
        OpenDatabaseFile(*m_local, m_sourcePath);
        return 0;
    } catch (const std::exception& e) {
        SyncErrorText(15) = failureOf(e).description;
        return SyncErrorNumber(15);
    }
}

qint32 clsSiteSync::ConnectToDestDB()
{
    // Dropping a connection abandons what was left open on it; the server undoes it.
    m_server = std::make_unique<odbc::Connection>();
    m_delete = std::make_unique<odbc::Connection>();
    m_lookup = std::make_unique<odbc::Connection>();
    for (odbc::Connection* c : { m_server.get(), m_delete.get(), m_lookup.get() }) {
        c->setPulse([this] { whileWaiting(); });
        if (c->connect(RemoteDSN, DestMySqlUserID, QString(), 15) != 0) {
            SyncErrorText(16) = QStringLiteral("Can't connect to destination MySQL server using ") + RemoteDSN
                + QStringLiteral(" DSN");
            return SyncErrorNumber(16);
        }
    }
    return 0;
}

void clsSiteSync::whileWaiting()
{
    if (!m_marks)
        return;
    try {
        m_marks->commitIfOld();
    } catch (const std::exception&) {
        // The batch stays open; the next commit tries again, and the run's end reports a failure.
    }
}

void clsSiteSync::settleMarks()
{
    if (!m_marks)
        return;
    try {
        m_marks->finish();
    } catch (const std::exception& e) {
        m_view->reportFailure(QStringLiteral("clsSiteSync - SyncDB"), e);
    }
}

qint32 clsSiteSync::MarkRecordUploaded(const QString& entity, qint32 id)
{
    try {
        if (!localRows().markUploaded(entity, id, m_marks))
            return 0;
    } catch (const std::exception& e) {
        return qint32(failureOf(e).number);
    }
    emit RecordUploaded(id);
    return 0;
}

void clsSiteSync::AddReportLine(const QString& table, qint32 inserted, qint32 updated)
{
    DBSyncReport += QStringLiteral("Table Name :- ") % table % QStringLiteral(" Total Record Inserted :- ")
        % QString::number(inserted) % QStringLiteral(" Total Record Updated :- ") % QString::number(updated) % kCrLf
        % kCrLf;
    InsertedTotal += inserted;
    UpdatedTotal += updated;
}

// ---------------------------------------------------------------------------
// Lookups

qint64 clsSiteSync::GetDestIDUsingSourceID(
    odbc::Connection& connection, const QString& column, const QString& table, const QVariant& value)
{
    const QList<QVariantList> rows
        = connection.query(QStringLiteral("SELECT %1 FROM %2 WHERE %1 = ?").arg(column, table), { value });
    if (rows.isEmpty() || rows.first().isEmpty())
        return 0;
    return rows.first().first().toLongLong();
}

QList<QVariantList> clsSiteSync::siteLookup(const QString& selected, const QString& column, const QString& table,
    const QString& v, const QString& extra, const QVariantList& extraValues)
{
    QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(selected, table, column);
    if (!extra.isEmpty())
        sql += QStringLiteral(" AND (%1)").arg(extra);
    return m_server->query(sql, QVariantList { v } + extraValues);
}

QString clsSiteSync::GetDestGUIDUsingSourceID(const QString& column, const QString& table, const QString& v,
    const QString& extra, const QVariantList& extraValues)
{
    const QList<QVariantList> rows = siteLookup(column, column, table, v, extra, extraValues);
    if (rows.isEmpty() || rows.first().isEmpty() || rows.first().first().isNull())
        return QString();
    return rows.first().first().toString();
}

qint32 clsSiteSync::GetDestIDUsingSourceIDForSubject(const QString& column, const QString& table, const QString& v,
    const QString& extra, const QVariantList& extraValues)
{
    const QList<QVariantList> rows = siteLookup(QStringLiteral("CustomTestID"), column, table, v, extra, extraValues);
    if (rows.isEmpty() || rows.first().isEmpty())
        return 0;
    return rows.first().first().toInt();
}

bool clsSiteSync::GetDestIDCustQue(qint32 testId, const QString& table)
{
    return !m_server
                ->query(
                    QStringLiteral("SELECT CustomTestID FROM %1 WHERE CustomTestID = ? LIMIT 1").arg(table), { testId })
                .isEmpty();
}

bool clsSiteSync::ParentExists(const QString& column, const QString& table, qint64 id)
{
    const QString key = table + QLatin1Char('|') + column + QLatin1Char('|') + QString::number(id);
    if (m_inRun && m_parentsOnSite.contains(key))
        return true;
    const bool found = GetDestIDUsingSourceID(*m_lookup, column, table, id) != 0;
    if (found && m_inRun)
        m_parentsOnSite.insert(key);
    return found;
}

namespace {

QString placeholders(qsizetype n)
{
    QStringList marks;
    marks.reserve(n);
    for (qsizetype i = 0; i < n; ++i)
        marks << QStringLiteral("?");
    return marks.join(QStringLiteral(", "));
}

QVariantList boundIds(const QList<qint64>& ids)
{
    QVariantList values;
    values.reserve(ids.size());
    for (const qint64 id : ids)
        values << id;
    return values;
}

} // namespace

QSet<qint64> clsSiteSync::answersOnSite(const QList<qint64>& answerIds)
{
    QSet<qint64> found;
    if (answerIds.isEmpty())
        return found;
    const QList<QVariantList> rows = m_server->query(
        QStringLiteral("SELECT AnswerID FROM cc_answer WHERE AnswerID IN (%1)").arg(placeholders(answerIds.size())),
        boundIds(answerIds));
    for (const QVariantList& row : rows)
        if (!row.isEmpty() && row.first().toLongLong() != 0) // id 0 is never taken for a row found
            found.insert(row.first().toLongLong());
    return found;
}

QString clsSiteSync::questionAndAnswersOnSite(const QString& guid, const QList<qint64>& answerIds, QSet<qint64>& onSite)
{
    onSite.clear();
    if (answerIds.isEmpty())
        return GetDestGUIDUsingSourceID(QStringLiteral("RecordGUID"), QStringLiteral("cc_question"), guid, QString());
    // The first column tells the question's row (0) from an answer's (1).
    const QList<QVariantList> rows = m_server->query(
        QStringLiteral("SELECT 0, RecordGUID FROM cc_question WHERE RecordGUID = ? "
                       "UNION ALL SELECT 1, AnswerID FROM cc_answer WHERE AnswerID IN (%1)")
            .arg(placeholders(answerIds.size())),
        QVariantList { guid } + boundIds(answerIds));
    QString serverGuid;
    bool questionSeen = false;
    for (const QVariantList& row : rows) {
        if (row.size() < 2)
            continue;
        if (row.at(0).toInt() == 0) {
            if (!questionSeen && !row.at(1).isNull())
                serverGuid = row.at(1).toString();
            questionSeen = true;
        } else if (const qint64 id = row.at(1).toLongLong(); id != 0) {
            onSite.insert(id);
        }
    }
    return serverGuid;
}

void clsSiteSync::lookAheadOnSite(const QList<qint64>& questionIds)
{
    m_ahead = SiteAhead();
    try {
        // The local rows of these questions are read here too, in one query each, so that the
        // questions that follow go to the site one after another with little work between them.
        SiteSyncLocalRows rows = localRows();
        const qint64 localVersion = rows.dataVersion();
        QHash<qint64, LocalRow> questionRows = rows.questions(questionIds);
        QHash<qint64, QList<LocalRow>> answerRows = rows.answersOf(questionIds);
        QList<QString> guids;
        QList<qint64> answerIds;
        QSet<qint64> seen;
        for (const qint64 id : questionIds) {
            const auto question = questionRows.constFind(id);
            if (question == questionRows.constEnd() || seen.contains(id))
                continue;
            seen.insert(id);
            const QVariant guid = question->value(QStringLiteral("RecordGUID"));
            guids << (guid.isNull() ? QString() : guid.toString());
            for (const LocalRow& answer : answerRows.value(id))
                answerIds << answer.value(QStringLiteral("AnswerID")).toLongLong();
        }
        if (guids.isEmpty())
            return;
        QVariantList values;
        for (const QString& guid : guids)
            values << guid;
        QString sql = QStringLiteral("SELECT 0, RecordGUID FROM cc_question WHERE RecordGUID IN (%1)")
                          .arg(placeholders(guids.size()));
        if (!answerIds.isEmpty()) {
            sql += QStringLiteral(" UNION ALL SELECT 1, AnswerID FROM cc_answer WHERE AnswerID IN (%1)")
                       .arg(placeholders(answerIds.size()));
            values += boundIds(answerIds);
        }
        SiteAhead ahead;
        for (const QString& guid : guids)
            ahead.questions.insert(guid, QString());
        bool questionsSure = true;
        for (const QVariantList& row : m_server->query(sql, values)) {
            if (row.size() < 2)
                continue;
            if (row.at(0).toInt() != 0) {
                if (const qint64 id = row.at(1).toLongLong(); id != 0) // id 0 is never taken for a row found
                    ahead.answersOnSite.insert(id);
                continue;
            }
            // The site compares its GUIDs by its own rules (letter case, trailing blanks): a row
            // whose GUID is not one asked for as it stands could belong to any of them, so the
            // questions are left to their own lookups.
            const QString found = row.at(1).toString();
            if (row.at(1).isNull() || !ahead.questions.contains(found))
                questionsSure = false;
            else
                ahead.questions[found] = found;
        }
        if (!questionsSure)
            ahead.questions.clear();
        ahead.answersChecked = QSet<qint64>(answerIds.cbegin(), answerIds.cend());
        ahead.questionRows = std::move(questionRows);
        ahead.answerRows = std::move(answerRows);
        ahead.localVersion = localVersion;
        m_ahead = std::move(ahead);
    } catch (const std::exception&) {
        // Each question looks itself up, and meets the failure there if it lasts.
        m_ahead = SiteAhead();
    }
}

bool clsSiteSync::knownOnSite(
    const QString& guid, const QList<qint64>& answerIds, QString& serverGuid, QSet<qint64>& onSite) const
{
    const auto found = m_ahead.questions.constFind(guid);
    if (found == m_ahead.questions.constEnd())
        return false;
    for (const qint64 id : answerIds)
        if (!m_ahead.answersChecked.contains(id))
            return false;
    serverGuid = *found;
    onSite.clear();
    for (const qint64 id : answerIds)
        if (m_ahead.answersOnSite.contains(id))
            onSite.insert(id);
    return true;
}

bool clsSiteSync::readAhead(SiteSyncLocalRows& rows, qint64 id, LocalRow& question, QList<LocalRow>& answers)
{
    if (!m_inRun)
        return false;
    const auto found = m_ahead.questionRows.constFind(id);
    if (found == m_ahead.questionRows.constEnd())
        return false;
    if (rows.dataVersion() != m_ahead.localVersion) {
        // Another user changed the file meanwhile: every question reads its rows again.
        m_ahead.questionRows.clear();
        m_ahead.answerRows.clear();
        return false;
    }
    question = *found;
    answers = m_ahead.answerRows.value(id);
    return true;
}

qint64 clsSiteSync::GetDestSubmitterID(qint64 localId)
{
    QString first, last;
    if (const auto name = localRows().submitterName(localId)) {
        first = name->first;
        last = name->last;
    }
    const QList<QVariantList> rows = m_server->query(
        QStringLiteral("SELECT SubmitterID FROM cc_submitter WHERE FirstName = ? AND LastName = ?"), { first, last });
    if (rows.isEmpty())
        return -1;
    return rows.first().first().toLongLong();
}

// ---------------------------------------------------------------------------
// Pictures

QString clsSiteSync::UploadContentImages(const QString& html, bool* allSent)
{
    bool ok = true;
    // A reference is a src attribute: most texts have none, and need no search for one.
    const QList<core::PictureRef> refs = html.contains(QLatin1String("src"), Qt::CaseInsensitive)
        ? core::ListPictureRefs(html, m_sourceImagePath)
        : QList<core::PictureRef>();
    if (refs.isEmpty()) {
        if (allSent)
            *allSent = true;
        return html;
    }

    UploadFiles* sender = &fileSender();

    // Every reference is checked before anything is sent: a text that names a file outside the
    // picture folder sends none of its pictures. Each refusal counts as a picture not sent.
    QStringList refused;
    for (const core::PictureRef& ref : refs)
        if (!ref.accepted && !refused.contains(ref.path))
            refused << ref.path;
    // A refused reference is shown and counted but never put in the exception list: that window
    // sends each recorded path as it stands, which would send a file from outside the folder.
    if (!refused.isEmpty()) {
        for (const QString& ref : refused) {
            ++FailedPictureCount;
            const QString why
                = QStringLiteral("The picture \"%1\" is not in the picture folder and was not uploaded.").arg(ref);
            AddMessage(why);
            holdBack(why);
        }
        if (allSent)
            *allSent = false;
        return html;
    }

    // Each file is staged for the exception window's later sending and sent once; its references
    // take the remote path the sending answers. A file staged before with the same bytes stays as
    // it is (a run sends again what an earlier run staged).
    const QString staging = platform::programPath(QStringLiteral("db/uploadimages"));
    QDir().mkpath(staging);
    const QString remoteFolder = RemotePath(DestinationImagePath, QString());
    const core::PictureRewrite rewrite
        = core::RewritePictureRefs(html, m_sourceImagePath, QString(), [&](const QString& name) {
              const QString source = m_sourceImagePath + name;
              const QString staged = staging + QLatin1Char('/') + name;
              if (QFileInfo(source).isFile() && !holdsSameBytes(staged, source))
                  modFileUtils::CopyFile(source, staged, true);
              const QString remote = sender->FTPCopyFile(m_sourceImagePath, remoteFolder, name, QString());
              if (remote.isEmpty()) {
                  ok = false;
                  holdBack(sender->lastFailure());
              }
              return remote;
          });
    if (allSent)
        *allSent = ok;
    return ok ? rewrite.text : html;
}

bool clsSiteSync::convertStoredText(const QVariant& stored, QString& out, bool blanks)
{
    if (stored.isNull()) {
        out.clear();
        return true;
    }
    const QString scrambled = stored.toString();
    const QString plain = DecryptText(scrambled, 1);
    // A text that does not come back as it was stored is not ours to rewrite: it goes as stored.
    if (EncryptText(plain, 1) != scrambled) {
        out = scrambled;
        return true;
    }
    // The blanks of a fill-in answer: the site keeps them joined by "#".
    if (blanks && plain.contains(modUtility::kBlankSeparator)) {
        QStringList parts = modUtility::SplitBlankAnswers(plain);
        for (QString& part : parts) {
            bool sent = true;
            part = UploadContentImages(part, &sent);
            if (!sent)
                return false;
        }
        out = EncryptText(parts.join(QLatin1Char('#')), 1);
        return true;
    }
    bool sent = true;
    const QString converted = UploadContentImages(plain, &sent);
    if (!sent)
        return false;
    out = converted == plain ? scrambled : EncryptText(converted, 1);
    return true;
}

// ---------------------------------------------------------------------------
// Catalogue

qint32 clsSiteSync::transferCatalogueRow(const CatalogueRoutine& routine, qint32 id, const Row& row,
    const std::function<bool(QString&, QVariantList&, QString&, QVariantList&)>& build)
{
    return transferSiteRow(routine, id, row,
        [&](bool, QString& u, QVariantList& up, QString& i, QVariantList& ip) { return build(u, up, i, ip); });
}

qint32 clsSiteSync::transferSiteRow(const CatalogueRoutine& routine, qint32 id, const Row& row,
    const std::function<bool(bool, QString&, QVariantList&, QString&, QVariantList&)>& build)
{
    m_rowCounter = 0;
    const QString name = nameFor(row.value(routine.nameColumn));
    const long failNumber = SyncErrorNumber(routine.n);
    try {
        const bool exists = GetDestIDUsingSourceID(*m_lookup, routine.key, routine.table, id) != 0;
        if (!routine.parentTable.isEmpty()) {
            const qint64 parent = row.value(routine.parentColumn).toLongLong();
            if (!ParentExists(routine.parentColumn, routine.parentTable, parent)) {
                SyncErrorText(20) = routine.parentMessage.arg(name.toUpper());
                return SyncErrorNumber(20);
            }
        }
        QString updateSql, insertSql;
        QVariantList updateParams, insertParams;
        if (!build(exists, updateSql, updateParams, insertSql, insertParams))
            return kRecordHeldBack;

        // The row is one statement; an update that changes nothing is told from a missing row by
        // the key, in the same transaction, and a row that went missing meanwhile is inserted.
        m_server->begin();
        bool done = false;
        if (exists)
            done = m_server->execute(updateSql, updateParams) > 0
                || GetDestIDUsingSourceID(*m_server, routine.key, routine.table, id) != 0;
        if (!done && m_server->execute(insertSql, insertParams) == 0) {
            m_server->rollback();
            SyncErrorText(routine.n) = !routine.refusedText.isEmpty()
                ? routine.refusedText
                : routine.refusedPhrase + name.toUpper() + QStringLiteral(". Please try again.");
            return failNumber;
        }
        m_server->commit();
        ++m_rowCounter;
        if (routine.reported)
            AddReportLine(routine.reportTable, m_rowCounter, m_rowCounter);
        return 0;
    } catch (const std::exception& e) {
        try {
            m_server->rollback();
        } catch (...) {
        }
        const Failure f = failureOf(e);
        QString text;
        if (SyncErrorIndex(f.number) != 0) {
            text = f.description;
        } else if (f.number == kErrDuplicateKey && !routine.duplicateText.isEmpty()) {
            text = routine.duplicateText;
        } else if (f.number == kErrDuplicateKey) {
            QString serverName;
            try {
                const QList<QVariantList> rows
                    = m_server->query(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                          .arg(routine.nameColumn, routine.table, routine.key),
                        { id });
                if (!rows.isEmpty())
                    serverName = nameFor(rows.first().value(0));
            } catch (...) {
            }
            text = routine.duplicateLoc + kCrLf + routine.duplicatePhrase + serverName
                + QStringLiteral(" already exists at destination with ID you are trying to add.");
        } else {
            text = routine.loc + kCrLf + f.description;
        }
        SyncErrorText(routine.n) = text;
        return failNumber;
    }
}

namespace {

// Reads the local row; a failure of the local file fails the routine with its number.
template <typename Read> qint32 readOr(int n, const QString& loc, Read read, LocalRow& row, bool& found)
{
    try {
        const std::optional<LocalRow> read_ = read();
        found = read_.has_value();
        if (found)
            row = *read_;
        return 0;
    } catch (const std::exception& e) {
        SyncErrorText(n) = loc + kCrLf + failureOf(e).description;
        return SyncErrorNumber(n);
    }
}

} // namespace

qint32 clsSiteSync::TransferBoard(qint32 id)
{
    static const CatalogueRoutine routine { 1, QStringLiteral("cc_board"), QStringLiteral("cc_board"),
        QStringLiteral("BoardID"), QStringLiteral("BoardName"), {}, {}, {}, QStringLiteral("TransferBoard : "),
        QStringLiteral("TransferBoard : "), QStringLiteral("Duplicate Board ID: The board "),
        QStringLiteral("Could not update board ") };
    Row row;
    bool found = false;
    if (const qint32 r = readOr(
            routine.n, routine.loc, [&] { return localRows().board(id); }, row, found))
        return r;
    if (!found)
        return kRecordGone;
    return transferCatalogueRow(routine, id, row, [&](QString& u, QVariantList& up, QString& i, QVariantList& ip) {
        u = QStringLiteral("UPDATE cc_board SET BoardName = ?, Description = ? WHERE BoardID = ?");
        up = { textValue(row.value(QStringLiteral("BoardName"))), textValue(row.value(QStringLiteral("Description"))),
            id };
        i = QStringLiteral("INSERT INTO cc_board (BoardID, BoardName, Description, LastUpdateDate, RecordGUID) "
                           "VALUES (?, ?, ?, ?, ?)");
        ip = { id, textValue(row.value(QStringLiteral("BoardName"))),
            textValue(row.value(QStringLiteral("Description"))), stamp(),
            guidValue(row.value(QStringLiteral("RecordGUID"))) };
        return true;
    });
}

qint32 clsSiteSync::TransferClass(qint32 id)
{
    static const CatalogueRoutine routine { 2, QStringLiteral("cc_class"), QStringLiteral("cc_class"),
        QStringLiteral("ClassID"), QStringLiteral("ClassName"), QStringLiteral("cc_board"), QStringLiteral("BoardID"),
        QStringLiteral(
            "The Board which class %1 belongs to does not exist. Please upload it first and then try again."),
        QStringLiteral("TransferClass : "), QStringLiteral("TransferClass : "),
        QStringLiteral("Duplicate Class ID: The class "), QStringLiteral("Could not update class ") };
    Row row;
    bool found = false;
    if (const qint32 r = readOr(
            routine.n, routine.loc, [&] { return localRows().classRow(id); }, row, found))
        return r;
    if (!found)
        return kRecordGone;
    return transferCatalogueRow(routine, id, row, [&](QString& u, QVariantList& up, QString& i, QVariantList& ip) {
        u = QStringLiteral("UPDATE cc_class SET BoardID = ?, ClassName = ?, Description = ? WHERE ClassID = ?");
        up = { numberValue(row.value(QStringLiteral("BoardID"))), textValue(row.value(QStringLiteral("ClassName"))),
            textValue(row.value(QStringLiteral("Description"))), id };
        i = QStringLiteral("INSERT INTO cc_class (ClassID, BoardID, ClassName, Description, LastUpdateDate, "
                           "RecordGUID) VALUES (?, ?, ?, ?, ?, ?)");
        ip = { id, numberValue(row.value(QStringLiteral("BoardID"))), textValue(row.value(QStringLiteral("ClassName"))),
            textValue(row.value(QStringLiteral("Description"))), stamp(),
            guidValue(row.value(QStringLiteral("RecordGUID"))) };
        return true;
    });
}

qint32 clsSiteSync::TransferSubject(qint32 id)
{
    static const CatalogueRoutine routine { 3, QStringLiteral("cc_subject"), QStringLiteral("cc_subject"),
        QStringLiteral("SubjectID"), QStringLiteral("SubjectName"), QStringLiteral("cc_class"),
        QStringLiteral("ClassID"),
        QStringLiteral("The class which subject %1 belongs to does not exist. Please upload it first, then try again."),
        QStringLiteral("TransferSubject : "), QStringLiteral("TransferSubject : "),
        QStringLiteral("Duplicate Subject ID: The subject "), QStringLiteral("Could not update subject ") };
    Row row;
    bool found = false;
    if (const qint32 r = readOr(
            routine.n, routine.loc, [&] { return localRows().subject(id); }, row, found))
        return r;
    if (!found)
        return kRecordGone;
    return transferCatalogueRow(routine, id, row, [&](QString& u, QVariantList& up, QString& i, QVariantList& ip) {
        const QVariantList values = { numberValue(row.value(QStringLiteral("ClassID"))),
            textValue(row.value(QStringLiteral("SubjectName"))), textValue(row.value(QStringLiteral("Description"))),
            textValue(row.value(QStringLiteral("TipsTricks"))),
            numberValue(row.value(QStringLiteral("NegativePercent"))),
            numberValue(row.value(QStringLiteral("PassingScore"))) };
        u = QStringLiteral("UPDATE cc_subject SET ClassID = ?, SubjectName = ?, Description = ?, TipsTricks = ?, "
                           "NegativePercent = ?, PassingScore = ? WHERE SubjectID = ?");
        up = values;
        up << id;
        i = QStringLiteral("INSERT INTO cc_subject (SubjectID, ClassID, SubjectName, Description, TipsTricks, "
                           "NegativePercent, PassingScore, LastUpdateDate, RecordGUID) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
        ip = QVariantList { id } + values;
        ip << stamp() << guidValue(row.value(QStringLiteral("RecordGUID")));
        return true;
    });
}

qint32 clsSiteSync::TransferChapter(qint32 id)
{
    static const CatalogueRoutine routine { 4, QStringLiteral("CC_Chapter"), QStringLiteral("cc_chapter"),
        QStringLiteral("ChapterID"), QStringLiteral("ChapterName"), QStringLiteral("cc_subject"),
        QStringLiteral("SubjectID"),
        QStringLiteral(
            "The subject which chapter %1 belongs to does not exist. Please upload it first, then try again."),
        QStringLiteral("TransferChapter : "), QStringLiteral("TransferChapter : "),
        QStringLiteral("Duplicate Chapter ID: The chapter "), QStringLiteral("Could not update chapter ") };
    Row row;
    bool found = false;
    if (const qint32 r = readOr(
            routine.n, routine.loc, [&] { return localRows().chapter(id); }, row, found))
        return r;
    if (!found)
        return kRecordGone;
    return transferCatalogueRow(routine, id, row, [&](QString& u, QVariantList& up, QString& i, QVariantList& ip) {
        QString summary;
        if (!convertStoredText(row.value(QStringLiteral("Summary")), summary))
            return false;
        const QVariant submitterId = row.value(QStringLiteral("SubmitterID"));
        qint64 submitter = -1;
        if (!submitterId.isNull() && submitterId.toLongLong() != 0 && submitterId.toLongLong() != -1)
            submitter = GetDestSubmitterID(submitterId.toLongLong());
        const QVariantList values = { numberValue(row.value(QStringLiteral("SubjectID"))),
            textValue(row.value(QStringLiteral("ChapterNumber"))), textValue(row.value(QStringLiteral("ChapterName"))),
            textValue(row.value(QStringLiteral("Description"))), scrambledValue(summary),
            dateValue(row.value(QStringLiteral("SubmitDate"))), numberValue(row.value(QStringLiteral("Weightage"))),
            submitter };
        u = QStringLiteral("UPDATE cc_chapter SET SubjectID = ?, ChapterNumber = ?, ChapterName = ?, Description = ?, "
                           "Summary = ?, SubmitDate = ?, Weightage = ?, SubmitterID = ? WHERE ChapterID = ?");
        up = values;
        up << id;
        i = QStringLiteral("INSERT INTO cc_chapter (ChapterID, SubjectID, ChapterNumber, ChapterName, Description, "
                           "Summary, SubmitDate, Weightage, SubmitterID, LastUpdateDate, RecordGUID) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        ip = QVariantList { id } + values;
        ip << stamp() << guidValue(row.value(QStringLiteral("RecordGUID")));
        return true;
    });
}

qint32 clsSiteSync::TransferTopic(qint32 id)
{
    static const CatalogueRoutine routine { 4, QStringLiteral("CC_Topic"), QStringLiteral("cc_topic"),
        QStringLiteral("TopicID"), QStringLiteral("TopicName"), QStringLiteral("cc_chapter"),
        QStringLiteral("ChapterID"),
        QStringLiteral("The Chapter which Topic %1 belongs to does not exist. Please upload it first, then try again."),
        QStringLiteral("TransferTopic : "), QStringLiteral("TransferChapter : "),
        QStringLiteral("Duplicate Topic ID: The Topic "), QStringLiteral("Could not update Topic ") };
    Row row;
    bool found = false;
    if (const qint32 r = readOr(
            routine.n, routine.loc, [&] { return localRows().topic(id); }, row, found))
        return r;
    if (!found)
        return kRecordGone;
    return transferCatalogueRow(routine, id, row, [&](QString& u, QVariantList& up, QString& i, QVariantList& ip) {
        u = QStringLiteral("UPDATE cc_topic SET ChapterID = ?, TopicNo = ?, TopicName = ?, TopicDescription = ?, "
                           "LastUpdateDate = ? WHERE TopicID = ?");
        up = { numberValue(row.value(QStringLiteral("ChapterID"))), textValue(row.value(QStringLiteral("TopicNo"))),
            textValue(row.value(QStringLiteral("TopicName"))), textValue(row.value(QStringLiteral("TopicDescription"))),
            dateValue(row.value(QStringLiteral("LastUpdateDate"))), id };
        i = QStringLiteral("INSERT INTO cc_topic (TopicID, ChapterID, TopicNo, TopicName, TopicDescription, "
                           "LastUpdateDate, RecordGUID) VALUES (?, ?, ?, ?, ?, ?, ?)");
        ip = { id, numberValue(row.value(QStringLiteral("ChapterID"))), textValue(row.value(QStringLiteral("TopicNo"))),
            textValue(row.value(QStringLiteral("TopicName"))), textValue(row.value(QStringLiteral("TopicDescription"))),
            stamp(), guidValue(row.value(QStringLiteral("RecordGUID"))) };
        return true;
    });
}

qint32 clsSiteSync::TransferQuestionType(qint32 id)
{
    static const CatalogueRoutine routine { 2, QStringLiteral("cc_questiontype"), QStringLiteral("cc_questiontype"),
        QStringLiteral("QuestionTypeID"), QStringLiteral("QuestionTypeName"), {}, {}, {},
        QStringLiteral("Transfer Question Type Name : "), QStringLiteral("TransferClass : "),
        QStringLiteral("Duplicate Question Type ID: The Question Type "),
        QStringLiteral("Could not update Question Type Name ") };
    Row row;
    bool found = false;
    if (const qint32 r = readOr(
            routine.n, routine.loc, [&] { return localRows().questionType(id); }, row, found))
        return r;
    if (!found)
        return kRecordGone;
    return transferCatalogueRow(routine, id, row, [&](QString& u, QVariantList& up, QString& i, QVariantList& ip) {
        u = QStringLiteral("UPDATE cc_questiontype SET QuestionTypeID1 = ?, QuestionTypeName = ? "
                           "WHERE QuestionTypeID = ?");
        up = { numberValue(row.value(QStringLiteral("QuestionTypeID1"))),
            textValue(row.value(QStringLiteral("QuestionTypeName"))), id };
        i = QStringLiteral("INSERT INTO cc_questiontype (QuestionTypeID, QuestionTypeID1, QuestionTypeName, "
                           "LastUpdateDate, RecordGUID) VALUES (?, ?, ?, ?, ?)");
        ip = { id, numberValue(row.value(QStringLiteral("QuestionTypeID1"))),
            textValue(row.value(QStringLiteral("QuestionTypeName"))), stamp(),
            guidValue(row.value(QStringLiteral("RecordGUID"))) };
        return true;
    });
}

// ---------------------------------------------------------------------------
// Questions

qint32 clsSiteSync::questionFailure(long number, const QString& description, const QString& shown)
{
    try {
        if (m_server->isOpen())
            m_server->rollback();
    } catch (...) {
    }
    settleMarks();
    m_view->showAlert(QString(), number, shown.isEmpty() ? description : shown, 0, QString());
    m_summary.failureShown = true;
    if (SyncErrorIndex(number) != 0)
        SyncErrorText(7) = description;
    else if (number == kErrDuplicateKey)
        SyncErrorText(7) = QStringLiteral("TransferQuestion : ") + kCrLf
            + QStringLiteral("Duplicate Question ID: Could not insert record.");
    else
        SyncErrorText(7) = QStringLiteral("TransferQuestion : ") + kCrLf + description;
    LastSyncErrorNumber = number;
    return SyncErrorNumber(7);
}

qint32 clsSiteSync::TransferQuestion(qint32 id)
{
    m_rowCounter = 0;
    Row q;
    QList<Row> answers;
    QVariant passageText; // the stored passage of the question's group; invalid when there is none
    bool comprehension = false;
    try {
        SiteSyncLocalRows rows = localRows();
        if (!readAhead(rows, id, q, answers)) {
            const std::optional<Row> question = rows.question(id);
            if (!question)
                return kRecordGone;
            q = *question;
            answers = rows.answers(id);
        }
        // Every comprehension type sends its group's passage: the built-in ones and the user's own
        // types based on them.
        const qint64 type = q.value(QStringLiteral("QuestionTypeID")).toLongLong();
        const auto baseType = [&] {
            if (!m_inRun)
                return rows.baseTypeOf(type);
            auto known = m_baseTypes.constFind(type);
            if (known == m_baseTypes.constEnd())
                known = m_baseTypes.insert(type, rows.baseTypeOf(type));
            return *known;
        };
        comprehension = (questionkinds::isComprehension(type) || questionkinds::isComprehension(baseType()))
            && q.value(QStringLiteral("GroupId")).toLongLong() > 0;
        if (comprehension) {
            if (const std::optional<Row> passage = rows.passage(guidValue(q.value(QStringLiteral("RecordGUID"))))) {
                const QVariant text = passage->value(QStringLiteral("QuestionText"));
                passageText = text.isNull() ? QVariant(QString()) : text;
            }
        }
    } catch (const std::exception& e) {
        const Failure f = failureOf(e);
        return questionFailure(f.number, f.description);
    }

    // The texts converted up front serve the answers and the passage of this question only.
    m_preparedAnswers.clear();
    m_preparedPassage.reset();
    // The answers read here are the ones sent: they are not read again.
    m_questionAnswers = &answers;
    m_questionAnswersOf = id;
    const auto forget = qScopeGuard([this] {
        m_preparedAnswers.clear();
        m_preparedPassage.reset();
        m_answersChecked.clear();
        m_answersOnSite.clear();
        m_inQuestion = false;
        m_questionAnswers = nullptr;
    });
    QList<qint64> answerIds;
    for (const Row& a : answers)
        answerIds << a.value(QStringLiteral("AnswerID")).toLongLong();

    const QString guid = guidValue(q.value(QStringLiteral("RecordGUID")));
    const qint64 chapter = q.value(QStringLiteral("ChapterID")).toLongLong();
    QString questionText, hint, explanation;
    bool converted = false;
    bool newQuestion = true;

    // A lost connection undoes the open transaction on the server; the question is sent again whole.
    // So is a question that the site took as new from the run's look-ahead and then refused as a
    // duplicate (another upload wrote it meanwhile): it is looked up on its own and sent again.
    constexpr int kAttempts = 4;
    bool reconnect = false;
    bool lookUpAlone = false;
    bool fromLookAhead = false;
    const auto lookAheadWasStale = [&](long number, int attempt) {
        if (!fromLookAhead || number != kErrDuplicateKey || attempt >= kAttempts)
            return false;
        try {
            m_server->rollback();
        } catch (...) {
        }
        m_inQuestion = false;
        lookUpAlone = true;
        return true;
    };
    for (int attempt = 1;; ++attempt) {
        m_inQuestion = false;
        while (!MachineOnline()) {
            settleMarks();
            for (int i = 0; i < 3; ++i)
                m_view->serveWindow();
            platform::pause(100);
            AddMessage(QStringLiteral("Checking connection.."));
        }
        // The connections of the run serve question after question; they are opened again only
        // when one is gone.
        const bool open = m_server->isOpen() && m_delete->isOpen() && m_lookup->isOpen();
        if ((reconnect || !open) && ConnectToDestDB() != 0)
            return questionFailure(SyncErrorNumber(16), SyncErrorText(16));
        reconnect = false;
        try {
            // The question and its answers are looked up together: one wait on the server, not one
            // each, and none when the run looked them up ahead.
            m_answersChecked.clear();
            QString serverGuid;
            fromLookAhead = attempt == 1 && !lookUpAlone && knownOnSite(guid, answerIds, serverGuid, m_answersOnSite);
            if (!fromLookAhead)
                serverGuid = questionAndAnswersOnSite(guid, answerIds, m_answersOnSite);
            m_answersChecked = QSet<qint64>(answerIds.cbegin(), answerIds.cend());
            // Texts converted for a new question are converted again for one the site now holds
            // (only that case converts differently).
            if (converted && serverGuid.isEmpty() != newQuestion && !UploadImagesFlag) {
                converted = false;
                m_preparedAnswers.clear();
                m_preparedPassage.reset();
            }
            if (!ParentExists(QStringLiteral("ChapterID"), QStringLiteral("cc_chapter"), chapter)) {
                SyncErrorText(20) = QStringLiteral("The chapter which this question (QuestionID = %1) belongs to does "
                                                   "not exist. Please upload it first, then try again.")
                                        .arg(id);
                return questionFailure(SyncErrorNumber(20), SyncErrorText(20));
            }

            // The texts are converted once: their pictures are sent before anything is written.
            if (!converted) {
                newQuestion = serverGuid.isEmpty();
                const bool convert = !newQuestion || UploadImagesFlag;
                const auto take = [&](const QVariant& stored, QString& out, bool blanks) {
                    if (!convert) {
                        out = storedText(stored);
                        return true;
                    }
                    return convertStoredText(stored, out, blanks);
                };
                if (!take(q.value(QStringLiteral("QuestionText")), questionText, false)
                    || !take(q.value(QStringLiteral("Hint")), hint, false)
                    || !take(q.value(QStringLiteral("Explanation")), explanation, false))
                    return kRecordHeldBack;
                for (const Row& a : answers) {
                    QString text;
                    if (!take(a.value(QStringLiteral("AnswerText")), text, true))
                        return kRecordHeldBack;
                    m_preparedAnswers.insert(a.value(QStringLiteral("AnswerID")).toLongLong(), text);
                }
                if (passageText.isValid()) {
                    QString text;
                    if (!convertStoredText(passageText, text))
                        return kRecordHeldBack;
                    m_preparedPassage = text;
                }
                converted = true;
            }

            m_server->begin();
            const QVariantList values = { id, chapter, numberValue(q.value(QStringLiteral("TopicID"))),
                numberValue(q.value(QStringLiteral("QuestionTypeID"))),
                numberValue(q.value(QStringLiteral("QuestionLevelID"))), scrambledValue(questionText),
                scrambledValue(hint), numberValue(q.value(QStringLiteral("Marks"))), scrambledValue(explanation),
                numberValue(q.value(QStringLiteral("IsDemo"))), numberValue(q.value(QStringLiteral("QuestionOnly"))),
                numberValue(q.value(QStringLiteral("ProbableQuestion"))), stamp(),
                numberValue(q.value(QStringLiteral("GroupId"))), numberValue(q.value(QStringLiteral("Duration"))),
                numberValue(q.value(QStringLiteral("IsApproved"))) };
            if (!serverGuid.isEmpty()) {
                m_server->execute(
                    QStringLiteral("UPDATE cc_question SET QuestionID = ?, ChapterID = ?, TopicID = ?, "
                                   "QuestionTypeID = ?, QuestionLevelID = ?, QuestionText = ?, Hint = ?, Marks = ?, "
                                   "Explanation = ?, IsDemo = ?, QuestionOnly = ?, ProbableQuestion = ?, "
                                   "LastUpdateDate = ?, GroupId = ?, Duration = ?, IsApproved = ? "
                                   "WHERE RecordGUID = ?"),
                    values + QVariantList { serverGuid });
            } else if (m_server->execute(
                           QStringLiteral("INSERT INTO cc_question (QuestionID, ChapterID, TopicID, QuestionTypeID, "
                                          "QuestionLevelID, QuestionText, Hint, Marks, Explanation, IsDemo, "
                                          "QuestionOnly, ProbableQuestion, LastUpdateDate, GroupId, Duration, "
                                          "IsApproved, RecordGUID) "
                                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                           values + QVariantList { guid })
                == 0) {
                return questionFailure(SyncErrorNumber(7),
                    QStringLiteral("TransferQuestion : ") + kCrLf
                        + QStringLiteral("Duplicate Question ID: Could not insert record."));
            }
            m_inQuestion = true;
            const qint32 questionRows = 1;
            if (QuestionWritten)
                QuestionWritten(attempt);

            // The answers go in the question's transaction: one refused leaves nothing of the question.
            const qint32 a = TransferAnswerData(id, id);
            if (a == qint32(kErrConnectionFailed) && attempt < kAttempts) {
                AddMessage(QStringLiteral("Connecting to server.."));
                reconnect = true;
                continue;
            }
            if (lookAheadWasStale(a, attempt))
                continue;
            if (a == kRecordHeldBack) {
                m_server->rollback();
                return kRecordHeldBack;
            }
            if (a != 0)
                return questionFailure(a, m_answerFailure);

            if (comprehension)
                TransferComprehension(guid);

            m_server->commit();
            m_inQuestion = false;
            m_rowCounter = questionRows;
            AddReportLine(QStringLiteral("CC_QUESTION"), questionRows, questionRows);
            return 0;
        } catch (const odbc::Error& e) {
            m_inQuestion = false;
            if (e.connectionLost() && attempt < kAttempts) {
                AddMessage(QStringLiteral("Connecting to server.."));
                reconnect = true;
                continue;
            }
            const Failure f = failureOf(e);
            if (lookAheadWasStale(f.number, attempt))
                continue;
            return questionFailure(f.number, f.description);
        } catch (const std::exception& e) {
            m_inQuestion = false;
            const Failure f = failureOf(e);
            return questionFailure(f.number, f.description);
        }
    }
}

qint32 clsSiteSync::TransferAnswerData(qint32 localQuestionId, qint32 serverQuestionId)
{
    m_rowCounter = 0;
    m_answerFailure.clear();
    try {
        const bool read = m_questionAnswers && m_questionAnswersOf == localQuestionId;
        const QList<Row> answers = read ? *m_questionAnswers : localRows().answers(localQuestionId);
        if (answers.isEmpty())
            return 0;
        // Which answers the site holds: as looked up with the question, else in one lookup here.
        QSet<qint64> onSite = m_answersOnSite;
        QList<qint64> unchecked;
        for (const Row& answer : answers) {
            const qint64 answerId = answer.value(QStringLiteral("AnswerID")).toLongLong();
            if (!m_answersChecked.contains(answerId) && !unchecked.contains(answerId))
                unchecked << answerId;
        }
        onSite.unite(answersOnSite(unchecked));
        for (const Row& answer : answers) {
            const qint64 answerId = answer.value(QStringLiteral("AnswerID")).toLongLong();
            const bool exists = answerId != 0 && onSite.contains(answerId);
            // A question's upload converted its answers before writing anything; alone, an answer the
            // site holds is converted, a new one as the picture setting says.
            QString text;
            if (m_preparedAnswers.contains(answerId)) {
                text = m_preparedAnswers.value(answerId);
            } else if (exists || UploadImagesFlag) {
                if (!convertStoredText(answer.value(QStringLiteral("AnswerText")), text, true))
                    return kRecordHeldBack;
            } else {
                text = storedText(answer.value(QStringLiteral("AnswerText")));
            }
            const QVariant correctSequence = answer.value(QStringLiteral("CorrectSequence")).isNull()
                ? QVariant(QStringLiteral("0"))
                : QVariant(answer.value(QStringLiteral("CorrectSequence")).toString());
            if (exists)
                m_server->execute(QStringLiteral("UPDATE cc_answer SET QuestionID = ?, IsCorrect = ?, "
                                                 "AnswerText = ?, CorrectSequence = ? WHERE AnswerID = ?"),
                    { serverQuestionId, numberValue(answer.value(QStringLiteral("IsCorrect"))), scrambledValue(text),
                        textValue(correctSequence), answerId });
            else
                m_server->execute(QStringLiteral("INSERT INTO cc_answer (AnswerID, QuestionID, IsCorrect, "
                                                 "AnswerText, CorrectSequence, LastUpdateDate, RecordGUID) "
                                                 "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                    { answerId, serverQuestionId, numberValue(answer.value(QStringLiteral("IsCorrect"))),
                        scrambledValue(text), textValue(correctSequence), stamp(),
                        guidValue(answer.value(QStringLiteral("RecordGUID"))) });
            ++m_rowCounter;
        }
        AddReportLine(QStringLiteral("cc_answer"), m_rowCounter, m_rowCounter);
        return 0;
    } catch (const std::exception& e) {
        const Failure f = failureOf(e);
        m_answerFailure = f.description;
        // 0 and kRecordHeldBack mean something else here.
        return f.number == 0 || f.number == kRecordHeldBack ? -1 : qint32(f.number);
    }
}

qint16 clsSiteSync::TransferComprehension(const QString& questionGuid)
{
    try {
        const std::optional<Row> found = localRows().passage(questionGuid);
        if (!found)
            return 0;
        const Row& passage = *found;
        QString text;
        if (m_preparedPassage) {
            text = *m_preparedPassage;
        } else if (!convertStoredText(passage.value(QStringLiteral("QuestionText")), text)) {
            return 0; // a picture of it was not sent: the passage waits for the next upload
        }
        const QString passageGuid = guidValue(passage.value(QStringLiteral("RecordGUID"))).trimmed();
        const QVariant group = numberValue(passage.value(QStringLiteral("GroupID")));
        const bool there = !GetDestGUIDUsingSourceID(
            QStringLiteral("RecordGUID"), QStringLiteral("cc_questions_comprehensive"), passageGuid, QString())
                                .isEmpty();
        qint64 affected = 0;
        if (there)
            affected = m_server->execute(QStringLiteral("UPDATE cc_questions_comprehensive SET GroupID = ?, "
                                                        "QuestionParaText = ? WHERE RecordGUID = ?"),
                { group, scrambledValue(text), passageGuid });
        else
            affected = m_server->execute(QStringLiteral("INSERT INTO cc_questions_comprehensive (GroupID, "
                                                        "QuestionParaText, RecordGUID) VALUES (?, ?, ?)"),
                { group, scrambledValue(text), passageGuid });
        return qint16(qBound<qint64>(0, affected, qint64(std::numeric_limits<qint16>::max())));
    } catch (const std::exception& e) {
        // Inside a question the failure is the question's: its transaction writes nothing.
        if (m_inQuestion)
            throw;
        settleMarks();
        m_view->showMessageBox(failureOf(e).description, 16, ApplicationTitle());
        return 0;
    }
}

// ---------------------------------------------------------------------------
// Flash cards and custom tests

namespace {

// A stored date as the site's date columns take it; the time of sending when there is none.
QVariant dateOrNow(const QVariant& stored)
{
    const QVariant date = dateValue(stored);
    return date.isNull() ? QVariant(stamp()) : date;
}

// A Yes/No value: 1 or 0, Null counting as No.
qint64 flagValue(const QVariant& v)
{
    return !v.isNull() && v.toBool() ? 1 : 0;
}

} // namespace

UploadFiles& clsSiteSync::fileSender()
{
    UploadFiles* sender = m_sender;
    if (!sender) {
        if (!m_ownSender)
            m_ownSender = std::make_unique<UploadFiles>();
        sender = m_ownSender.get();
    }
    sender->setStatusCallback([this](const QString& text) { AddMessage(text); });
    sender->setWaitCallback([this] { whileWaiting(); });
    if (m_local && m_local->isOpen())
        sender->setExceptionDatabase(m_local.get());
    return *sender;
}

bool clsSiteSync::sendMediaFile(const QVariant& stored, QString& remote)
{
    remote.clear();
    const QString name = storedText(stored).trimmed();
    if (name.isEmpty())
        return true;
    const int failedBefore = FailedPictureCount;
    remote = fileSender().FTPCopyFile(m_sourceMediaPath, DestinationMediaPath, name, QString());
    if (!remote.isEmpty())
        return true;
    // A name the sender refused was shown to the user but not counted: it is a file not sent too.
    if (FailedPictureCount == failedBefore)
        ++FailedPictureCount;
    AddMessage(QStringLiteral("The media file \"%1\" was not uploaded.").arg(name));
    holdBack(fileSender().lastFailure());
    return false;
}

qint32 clsSiteSync::TransferFlashCard(qint32 id)
{
    static const CatalogueRoutine routine { 6, QString(), QStringLiteral("cc_flashcard"), QStringLiteral("FlashCardID"),
        QStringLiteral("FlashCardID"), QStringLiteral("cc_chapter"), QStringLiteral("ChapterID"),
        QStringLiteral("The chapter which this flashcard (FlashCardID = %1) belongs to does not exist. Please "
                       "upload it first, then try again."),
        QStringLiteral("TransferFlashCard : "), QString(), QString(), QString(),
        QStringLiteral("TransferFlashCard : ") + kCrLf
            + QStringLiteral("Duplicate FlashCard ID: Could not insert record."),
        QStringLiteral("Could not update flashcard. Please try again."), false };
    Row row;
    bool found = false;
    if (const qint32 r = readOr(
            routine.n, routine.loc, [&] { return localRows().flashCard(id); }, row, found))
        return r;
    m_view->serveWindow();
    if (!found)
        return kRecordGone;
    const qint32 result = transferSiteRow(
        routine, id, row, [&](bool onSite, QString& u, QVariantList& up, QString& i, QVariantList& ip) {
            // The media file first: a card whose file was not sent waits for the next run.
            QString media;
            if (!sendMediaFile(row.value(QStringLiteral("MMFileName")), media))
                return false;
            QString text;
            if (onSite || UploadImagesFlag) {
                if (!convertStoredText(row.value(QStringLiteral("FlashCardText")), text))
                    return false;
            } else {
                text = storedText(row.value(QStringLiteral("FlashCardText")));
            }
            const QVariant chapter = numberValue(row.value(QStringLiteral("ChapterID")));
            const QVariant topic = numberValue(row.value(QStringLiteral("TopicID")));
            const QVariant sequence = numberValue(row.value(QStringLiteral("Sequence")));
            u = QStringLiteral("UPDATE cc_flashcard SET ChapterID = ?, TopicID = ?, MMFileName = ?, Sequence = ?, "
                               "FlashCardText = ? WHERE FlashCardID = ?");
            up = { chapter, topic, textValue(media), sequence, scrambledValue(text), id };
            i = QStringLiteral("INSERT INTO cc_flashcard (FlashCardID, ChapterID, TopicID, FlashCardText, MMFileName, "
                               "Sequence, LastUpdateDate, RecordGUID) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
            ip = { id, chapter, topic, scrambledValue(text), textValue(media), sequence, stamp(),
                guidValue(row.value(QStringLiteral("RecordGUID"))) };
            return true;
        });
    m_view->serveWindow();
    return result;
}

qint32 clsSiteSync::TransferTest(qint32 id)
{
    m_rowCounter = 0;
    const QString loc = QStringLiteral("TransferTest : ");
    Row test;
    try {
        // A test deleted since it was listed has nothing to send.
        const std::optional<Row> found = localRows().customTest(id);
        if (!found)
            return kRecordGone;
        test = *found;
    } catch (const std::exception& e) {
        SyncErrorText(18) = loc + kCrLf + failureOf(e).description;
        return SyncErrorNumber(18);
    }

    const QString guid = guidValue(test.value(QStringLiteral("RecordGUID")));
    const auto undo = [this] {
        try {
            if (m_server->isOpen() && m_server->inTransaction())
                m_server->rollback();
        } catch (...) {
        }
    };
    // The test, its question rows and its subject rows reach the site together or not at all: a
    // test the site holds already stays as it was when any of them fails.
    try {
        m_server->begin();
        const bool onSite
            = !GetDestGUIDUsingSourceID(QStringLiteral("RecordGUID"), QStringLiteral("t_customtest"), guid, QString())
                   .isEmpty();
        // The site knows custom tests of one type only.
        const QVariantList values = { 4, numberValue(test.value(QStringLiteral("SubjectID"))),
            numberValue(test.value(QStringLiteral("TotalMarks"))), numberValue(test.value(QStringLiteral("Duration"))),
            dateOrNow(test.value(QStringLiteral("LastUpdateDate"))),
            storedText(test.value(QStringLiteral("CustomTestName"))),
            storedText(test.value(QStringLiteral("TestDetails"))), flagValue(test.value(QStringLiteral("Active"))),
            flagValue(test.value(QStringLiteral("MultiAttempt"))), flagValue(test.value(QStringLiteral("ShowResults"))),
            guid };
        if (onSite) {
            m_server->execute(QStringLiteral("UPDATE t_customtest SET TestTypeID = ?, SubjectID = ?, TotalMarks = ?, "
                                             "Duration = ?, LastUpdateDate = ?, CustomTestName = ?, TestDetails = ?, "
                                             "Active = ?, MultiAttempt = ?, ShowResults = ? WHERE RecordGUID = ?"),
                values);
        } else if (m_server->execute(QStringLiteral("INSERT INTO t_customtest (TestTypeID, SubjectID, TotalMarks, "
                                                    "Duration, LastUpdateDate, CustomTestName, TestDetails, Active, "
                                                    "MultiAttempt, ShowResults, RecordGUID) "
                                                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                       values)
            == 0) {
            undo();
            SyncErrorText(18) = QStringLiteral("Could not update Test . Please try again.");
            return SyncErrorNumber(18);
        }
        ++m_rowCounter;
        AddReportLine(QStringLiteral("cc_customtest"), m_rowCounter, m_rowCounter);

        // The id the site gave the test, read on the connection that wrote it.
        const qint32 serverId = GetDestIDUsingSourceIDForSubject(
            QStringLiteral("RecordGUID"), QStringLiteral("t_customtest"), guid, QString());
        if (serverId == 0)
            throw platform::Error(-1, QStringLiteral("The site holds no test with this RecordGUID after writing it."));
        const qint32 questions
            = TransferTestQuestions(serverId, id, GetDestIDCustQue(serverId, QStringLiteral("t_customtestques")));
        if (questions != 0) {
            undo();
            platform::pause(300);
            return questions;
        }
        TransferTestSubjects(serverId, id);
        m_server->commit();
        platform::pause(300);
        return 0;
    } catch (const std::exception& e) {
        undo();
        const Failure f = failureOf(e);
        if (SyncErrorIndex(f.number) != 0) {
            SyncErrorText(18) = f.description;
        } else if (f.number == kErrDuplicateKey) {
            QString name;
            try {
                const QList<QVariantList> rows = m_server->query(
                    QStringLiteral("SELECT CustomTestName FROM t_customtest WHERE RecordGUID = ?"), { guid });
                if (!rows.isEmpty())
                    name = nameFor(rows.first().value(0));
            } catch (...) {
            }
            SyncErrorText(18) = loc + kCrLf + QStringLiteral("Duplicate Test ID: The Test ") + name
                + QStringLiteral(" already exists at destination with ID you are trying to add.");
        } else {
            SyncErrorText(18) = loc + kCrLf + f.description;
        }
        platform::pause(300);
        return SyncErrorNumber(18);
    }
}

qint32 clsSiteSync::TransferTestQuestions(qint32 serverTestId, qint32 localTestId, bool serverRowsPresent)
{
    m_rowCounter = 0;
    qint64 questionId = 0;
    try {
        const QList<Row> rows = localRows().testQuestions(localTestId);
        if (serverRowsPresent)
            m_server->execute(QStringLiteral("DELETE FROM t_customtestques WHERE CustomTestID = ?"), { serverTestId });
        if (rows.isEmpty())
            return 0;

        for (const Row& r : rows) {
            questionId = numberValue(r.value(QStringLiteral("QuestionID"))).toLongLong();
            // A question listed twice is written once and then updated.
            const bool exists = !m_server
                                     ->query(QStringLiteral("SELECT QuestionID FROM t_customtestques "
                                                            "WHERE QuestionID = ? AND CustomTestID = ?"),
                                         { questionId, serverTestId })
                                     .isEmpty();
            if (!ParentExists(QStringLiteral("QuestionID"), QStringLiteral("cc_question"), questionId)) {
                SyncErrorText(20) = QStringLiteral("The question reference (QuestionID = %1) for test you are "
                                                   "uploading does not exist at destination. Please upload it first, "
                                                   "then try again.")
                                        .arg(questionId);
                return SyncErrorNumber(20);
            }
            const QVariantList values = { numberValue(r.value(QStringLiteral("Duration"))),
                numberValue(r.value(QStringLiteral("IsCorrect"))), numberValue(r.value(QStringLiteral("IsMark"))),
                dateOrNow(r.value(QStringLiteral("LastUpdateDate"))),
                guidValue(r.value(QStringLiteral("RecordGUID"))) };
            if (exists) {
                m_server->execute(QStringLiteral("UPDATE t_customtestques SET Duration = ?, IsCorrect = ?, IsMark = ?, "
                                                 "LastUpdateDate = ?, RecordGUID = ? "
                                                 "WHERE CustomTestID = ? AND QuestionID = ?"),
                    values + QVariantList { serverTestId, questionId });
            } else if (m_server->execute(QStringLiteral("INSERT INTO t_customtestques (CustomTestID, QuestionID, "
                                                        "Duration, IsCorrect, IsMark, LastUpdateDate, RecordGUID) "
                                                        "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                           QVariantList { serverTestId, questionId } + values)
                == 0) {
                SyncErrorText(19)
                    = QStringLiteral("Could not update question id = %1 of TestID = %2. Please try again.")
                          .arg(questionId)
                          .arg(serverTestId);
                return SyncErrorNumber(19);
            }
            ++m_rowCounter;
        }
        AddReportLine(QStringLiteral("cc_customtestques"), m_rowCounter, m_rowCounter);
        return 0;
    } catch (const std::exception& e) {
        const Failure f = failureOf(e);
        SyncErrorText(19)
            = SyncErrorIndex(f.number) != 0 ? f.description : QStringLiteral("TransferTest : ") + kCrLf + f.description;
        return SyncErrorNumber(19);
    }
}

qint32 clsSiteSync::TransferTestSubjects(qint32 serverTestId, qint32 localTestId)
{
    QList<QVariantList> rows;
    for (const Row& subject : localRows().testSubjects(localTestId))
        rows.append({ numberValue(subject.value(QStringLiteral("SubjectID"))),
            dateOrNow(subject.value(QStringLiteral("LastUpdateDate"))) });
    if (rows.isEmpty())
        return 0;
    m_server->execute(QStringLiteral("DELETE FROM t_customtestsubject WHERE CustomTestID = ?"), { serverTestId });
    for (const QVariantList& r : rows)
        if (m_server->execute(QStringLiteral("INSERT INTO t_customtestsubject (CustomTestID, SubjectID, "
                                             "LastUpdateDate) VALUES (?, ?, ?)"),
                { serverTestId, r[0], r[1] })
            == 0)
            throw platform::Error(-1, QStringLiteral("The subject rows of the test were not written."));
    return 0;
}

// ---------------------------------------------------------------------------
// Members the upload screen does not call

namespace {

[[noreturn]] void raiseStop(int n, const QString& loc, const std::exception& e)
{
    const Failure f = failureOf(e);
    throw platform::Error(
        SyncErrorNumber(n), SyncErrorIndex(f.number) != 0 ? f.description : loc + kCrLf + f.description);
}

} // namespace

qint32 clsSiteSync::TransferAll()
{
    const auto label = [this](const QString& text) {
        showLabel(text);
        m_view->showCaption(text);
    };
    try {
        label(QStringLiteral("Initializing .... Please wait."));
        showRange(0, 1);
        SiteSyncLocalRows rows = localRows();
        const QList<qint64> boards = rows.boardIds();
        if (boards.isEmpty()) {
            SyncErrorText(1) = QStringLiteral("No board data.");
            return SyncErrorNumber(1);
        }
        const QList<qint64> classes = rows.classIds(boards);
        if (classes.isEmpty()) {
            SyncErrorText(2) = QStringLiteral("No class data.");
            return SyncErrorNumber(2);
        }
        const QList<qint64> subjects = rows.subjectIds(classes);
        if (subjects.isEmpty()) {
            SyncErrorText(3) = QStringLiteral("No subject data.");
            return SyncErrorNumber(3);
        }
        const QList<qint64> chapters = rows.chapterIds(subjects);
        if (chapters.isEmpty()) {
            SyncErrorText(4) = QStringLiteral("No chapter data.");
            return SyncErrorNumber(4);
        }
        showValue(1);
        showLabel(QStringLiteral("Initialization complte. Starting data transfer, please wait."));

        label(QStringLiteral("Transferring boards..."));
        showRange(0, int(boards.size()));
        int i = 0;
        const auto each = [this](const QList<qint64>& ids, qint32 (clsSiteSync::*routine)(qint32),
                              const std::function<void(int)>& step) -> qint32 {
            int n = 0;
            for (const qint64 id : ids) {
                const qint32 r = (this->*routine)(qint32(id));
                if (r != 0 && r != kRecordHeldBack && r != kRecordGone)
                    return r;
                if (step)
                    step(++n);
            }
            return 0;
        };
        if (const qint32 r = each(boards, &clsSiteSync::TransferBoard, [&](int n) {
                i = n;
                showValue(n);
                showLabel(QStringLiteral("Board transfer %1").arg(n));
            }))
            return r;
        for (const auto& [ids, routine] :
            { std::pair { classes, &clsSiteSync::TransferClass }, std::pair { subjects, &clsSiteSync::TransferSubject },
                std::pair { chapters, &clsSiteSync::TransferChapter } })
            if (const qint32 r = each(ids, routine, {}))
                return r;

        showValue(0);
        showLabel(QStringLiteral("Transferring flashcards, please wait."));
        const QList<qint64> cards = rows.flashCardIds(chapters);
        if (!cards.isEmpty()) {
            const int n = int(cards.size());
            label(QStringLiteral("Transferring %1 flashcards.").arg(n));
            showRange(0, n);
            const auto step = [&](int k) {
                showValue(k);
                showLabel(QStringLiteral("Transferred %1 of %2 flashcards.").arg(k).arg(n));
            };
            if (const qint32 r = each(cards, &clsSiteSync::TransferFlashCard, step))
                return r;
            step(n);
        }

        const QList<qint64> questions = rows.questionIds(chapters);
        if (!questions.isEmpty()) {
            const int n = int(questions.size());
            label(QStringLiteral("Transferring %1 questions.").arg(n));
            showRange(0, n);
            if (const qint32 r = each(questions, &clsSiteSync::TransferQuestion, [&](int k) {
                    showValue(k);
                    showLabel(QStringLiteral("Transferred %1 of %2 questions.").arg(k).arg(n));
                }))
                return r;
        }

        const QList<qint64> tests = rows.customTestIds();
        label(QStringLiteral("Transferring custom test..."));
        showRange(0, int(tests.size()));
        if (const qint32 r = each(tests, &clsSiteSync::TransferTest, [&](int k) {
                showValue(k);
                showLabel(QStringLiteral("Custom test transfer %1").arg(k));
            }))
            return r;
        showFrame(QStringLiteral("Data transferred successfully."));
        return 0;
    } catch (const std::exception& e) {
        SyncErrorText(14) = failureOf(e).description;
        return SyncErrorNumber(14);
    }
}

bool clsSiteSync::UpdateContentImage(int mode, qint64 id, const QString& name, const QString& path)
{
    Q_UNUSED(path); // the copy went to a folder under the never-set destination path
    try {
        if (mode != 4) {
            const QList<QVariantList> rows = m_server->query(
                QStringLiteral("SELECT ContentImageID FROM cc_contentimage WHERE ImagePath = ?"), { name.trimmed() });
            if (!rows.isEmpty()) {
                ContentPictureId = rows.first().first().toLongLong();
                return true;
            }
        }
        m_server->begin();
        const qint64 affected = mode == 4
            ? m_server->execute(QStringLiteral("DELETE FROM cc_contentimage WHERE ContentImageID = ?"), { id })
            : m_server->execute(QStringLiteral("INSERT INTO cc_contentimage (ImagePath, LastUpdateDate, RecordGUID) "
                                               "VALUES (?, ?, ?)"),
                { textValue(name), stamp(), modRecordGUID::CreateGUID() });
        if (affected == 0) {
            m_server->rollback();
            m_view->showAlert(QStringLiteral(" clsDBSync - UpdateContentImage "), 16,
                QStringLiteral("No picture row was changed."), 0, ApplicationTitle());
            return false;
        }
        if (mode != 4)
            ContentPictureId = m_server->query(QStringLiteral("SELECT MAX(ContentImageID) FROM cc_contentimage"))
                                   .at(0)
                                   .at(0)
                                   .toLongLong();
        m_server->commit();
        return true;
    } catch (const std::exception& e) {
        try {
            m_server->rollback();
        } catch (...) {
        }
        m_view->showAlert(failureOf(e).description + QStringLiteral(" clsDBSync - UpdateContentImage "), 16,
            ApplicationTitle(), 0, QString());
        return false;
    }
}

void clsSiteSync::TransferFormula(qint32 localSubjectId, qint32 serverSubjectId)
{
    m_rowCounter = 0;
    try {
        const QList<Row> rows = localRows().formulas(localSubjectId);
        bool any = false;
        for (const Row& row : rows) {
            any = true;
            const QString guid = guidValue(row.value(QStringLiteral("RecordGUID")));
            qint64 affected = 0;
            if (CheckRecordExists(QStringLiteral("RecordGUID"), QStringLiteral("cc_formula"), guid))
                affected = m_server->execute(QStringLiteral("UPDATE cc_formula SET SubjectID = ?, FormulaName = ?, "
                                                            "FormulaText = ? WHERE RecordGUID = ?"),
                    { serverSubjectId, textValue(row.value(QStringLiteral("FormulaName"))),
                        textValue(row.value(QStringLiteral("FormulaText"))), guid });
            else
                affected
                    = m_server->execute(QStringLiteral("INSERT INTO cc_formula (FormulaID, SubjectID, FormulaName, "
                                                       "FormulaText, LastUpdateDate, RecordGUID) "
                                                       "VALUES (?, ?, ?, ?, ?, ?)"),
                        { GetDestinationNextID(QStringLiteral("FormulaID"), QStringLiteral("cc_formula")),
                            serverSubjectId, textValue(row.value(QStringLiteral("FormulaName"))),
                            textValue(row.value(QStringLiteral("FormulaText"))), stamp(), guid });
            // An update that changes nothing leaves the row as it is: that is done too.
            if (affected == 0 && !CheckRecordExists(QStringLiteral("RecordGUID"), QStringLiteral("cc_formula"), guid))
                throw platform::Error(SyncErrorNumber(5),
                    QStringLiteral("TransferFormulaData : ") + kCrLf + QStringLiteral("The formula was not written."));
            ++m_rowCounter;
        }
        if (any)
            AddReportLine(QStringLiteral("CC_Formula"), m_rowCounter, m_rowCounter);
    } catch (const std::exception& e) {
        raiseStop(5, QStringLiteral("TransferFormulaData : "), e);
    }
}

void clsSiteSync::TransferSubmitterData()
{
    m_rowCounter = 0;
    try {
        const QList<Row> rows = localRows().submitters();
        bool any = false;
        for (const Row& row : rows) {
            any = true;
            const QString guid = guidValue(row.value(QStringLiteral("RecordGUID")));
            if (CheckRecordExists(QStringLiteral("RecordGUID"), QStringLiteral("cc_submitter"), guid))
                m_server->execute(
                    QStringLiteral("UPDATE cc_submitter SET FirstName = ?, LastName = ? WHERE RecordGUID = ?"),
                    { textValue(row.value(QStringLiteral("FirstName"))),
                        textValue(row.value(QStringLiteral("LastName"))), guid });
            else if (m_server->execute(QStringLiteral("INSERT INTO cc_submitter (SubmitterID, FirstName, LastName, "
                                                      "LastUpdateDate, RecordGUID) VALUES (?, ?, ?, ?, ?)"),
                         { GetDestinationNextID(QStringLiteral("SubmitterID"), QStringLiteral("cc_submitter")),
                             textValue(row.value(QStringLiteral("FirstName"))),
                             textValue(row.value(QStringLiteral("LastName"))), stamp(), guid })
                == 0)
                throw platform::Error(SyncErrorNumber(9),
                    QStringLiteral("TransferSubmitterData : ") + kCrLf
                        + QStringLiteral("The submitter was not written."));
            ++m_rowCounter;
        }
        if (any)
            AddReportLine(QStringLiteral("CC_Submitter"), m_rowCounter, m_rowCounter);
    } catch (const std::exception& e) {
        raiseStop(9, QStringLiteral("TransferSubmitterData : "), e);
    }
}

void clsSiteSync::TransferQuestionYearData(qint32 localQuestionId, qint32 serverQuestionId)
{
    m_rowCounter = 0;
    const QString loc = QStringLiteral("Transferring QuestionYear Data for QuestionID: %1").arg(localQuestionId);
    try {
        const QList<Row> rows = localRows().questionYears(localQuestionId);
        bool any = false;
        for (const Row& row : rows) {
            any = true;
            const qint64 yearId = row.value(QStringLiteral("QuestionYearID")).toLongLong();
            if (GetDestIDUsingSourceID(
                    *m_lookup, QStringLiteral("QuestionYearID"), QStringLiteral("cc_questionyear"), yearId)
                != 0)
                m_server->execute(QStringLiteral("UPDATE cc_questionyear SET QuestionYear = ?, QuestionID = ? "
                                                 "WHERE QuestionYearID = ?"),
                    { textValue(row.value(QStringLiteral("QuestionYear"))), serverQuestionId, yearId });
            else if (m_server->execute(
                         QStringLiteral("INSERT INTO cc_questionyear (QuestionYearID, QuestionID, "
                                        "QuestionYear, LastUpdateDate, RecordGUID) VALUES (?, ?, ?, ?, ?)"),
                         { yearId, serverQuestionId, textValue(row.value(QStringLiteral("QuestionYear"))), stamp(),
                             guidValue(row.value(QStringLiteral("RecordGUID"))) })
                == 0)
                throw platform::Error(-1, QStringLiteral("The year row was not written."));
            ++m_rowCounter;
        }
        if (any)
            AddReportLine(QStringLiteral("CC_QuestionYear"), m_rowCounter, m_rowCounter);
    } catch (const std::exception& e) {
        throw platform::Error(SyncErrorNumber(11), loc + kCrLf + failureOf(e).description);
    }
}

void clsSiteSync::TransferCompQue(qint32 serverQuestionId)
{
    Q_UNUSED(serverQuestionId);
}

bool clsSiteSync::IsFileLocked(const QString& path)
{
    if (!IsFileInUse(path))
        return false;
    m_view->fileOpenedElsewhere(path);
    return true;
}

void clsSiteSync::showLookupFailure(const std::exception& e, const QString& routine, const QString& text)
{
    settleMarks();
    m_view->showAlert(failureOf(e).description + QLatin1Char(' ') + routine, 16, text, 0, QString());
}

bool clsSiteSync::CheckRecordExists(const QString& column, const QString& table, const QString& guid)
{
    try {
        return !m_server->query(QStringLiteral("SELECT %1 FROM %2 WHERE RecordGUID = ?").arg(column, table), { guid })
                    .isEmpty();
    } catch (const std::exception& e) {
        showLookupFailure(e, QStringLiteral("clsSiteSync - CheckRecordExists"), ApplicationTitle());
        return false;
    }
}

qint64 clsSiteSync::GetDestIDByGUID(const QString& column, const QString& table, const QString& guid)
{
    try {
        const auto rows
            = m_server->query(QStringLiteral("SELECT %1 FROM %2 WHERE RecordGUID = ?").arg(column, table), { guid });
        return rows.isEmpty() ? 0 : rows.first().first().toLongLong();
    } catch (const std::exception& e) {
        showLookupFailure(e, QStringLiteral("clsSiteSync - GetDestIDByGUID"), ApplicationTitle());
        return 0;
    }
}

qint64 clsSiteSync::GetSourceIDForCompque(qint64 questionId, const QString& guid)
{
    try {
        const auto rows = m_server->query(QStringLiteral("SELECT GroupID FROM cc_questions_comprehensive "
                                                         "WHERE GroupID = ? AND RecordGUID = ?"),
            { questionId, guid });
        return rows.isEmpty() ? 0 : rows.first().first().toLongLong();
    } catch (const std::exception& e) {
        showLookupFailure(e, QStringLiteral("clsSiteSync - GetSourceIDForCompque"), ApplicationTitle());
        return 0;
    }
}

QVariant clsSiteSync::GetNextSequence(
    const QString& column, const QString& table, const QString& parentColumn, qint64 parentId)
{
    try {
        const auto rows = m_server->query(
            QStringLiteral("SELECT MAX(%1) FROM %2 WHERE %3 = ?").arg(column, table, parentColumn), { parentId });
        const qint64 max = rows.isEmpty() ? 0 : rows.first().first().toLongLong();
        return max == 0 ? qint64(1) : max + 1;
    } catch (const std::exception& e) {
        showLookupFailure(e, QStringLiteral("clsSiteSync - GetNextSequence"), QString());
        return qint64(0);
    }
}

QString clsSiteSync::CheckEntityGUID(
    const QString& column, const QString& table, const QString& value, const QString& parentColumn, qint64 parentId)
{
    try {
        const auto rows = m_server->query(
            QStringLiteral("SELECT RecordGUID, %1 FROM %2 WHERE %1 = ? AND %3 = ?").arg(column, table, parentColumn),
            { value, parentId });
        return rows.isEmpty() ? QString() : rows.first().first().toString();
    } catch (const std::exception& e) {
        showLookupFailure(e, QStringLiteral("clsSiteSync - CheckEntityGUID"), ApplicationTitle());
        return QString();
    }
}

qint64 clsSiteSync::GetDestinationNextID(const QString& column, const QString& table)
{
    const auto rows = m_server->query(QStringLiteral("SELECT MAX(%1) FROM %2").arg(column, table));
    const qint64 max = rows.isEmpty() ? 0 : rows.first().first().toLongLong();
    return max <= 0 ? 1 : max + 1;
}

} // namespace upload
