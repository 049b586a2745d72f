/*
 * Copies records from a source database file into a destination file and copies the pictures and
 * media files they refer to between the two files' folders. The records are submitters, boards,
 * classes, subjects, chapters, topics, formulas, flash cards, and questions with their answers,
 * operators, year rows and comprehension passages. SyncDB checks the subject selection, opens both
 * connections, starts a run whose batch size depends on whether the destination is shared, then
 * walks board, class, subject, chapter and the chapter's content in that order. Each row is
 * written inside inRecord, so a failing row's writes are rolled back and the files copied for it
 * are removed. Rows are matched by RecordGUID or by name within their parent, updated when found
 * and inserted otherwise. Shared state carries results between steps: the topic map of the current
 * chapter, per-chapter caches of answers, operators and years, the chapter number used in
 * captions, and the report, which FileProblems later scans.
 */
#include "export/clsDBSync.h"

#include "core/Alert.h"
#include "core/Connections.h"
#include "core/Globals.h"
#include "core/IdList.h"
#include "core/Ids.h"
#include "core/PictureRefs.h"
#include "core/Scrambler.h"
#include "core/TimeStamps.h"
#include "core/modFileUtils.h"
#include "core/modRecordGUID.h"
#include "export/DatabaseExportFile.h"
#include "import/ImportQuestionStore.h"
#include "platform/Error.h"
#include "richcontent/modHTML.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <sys/stat.h>

using namespace dbsync;

// The demo student's names, written by CreateDemoStudent into Stud_Student.
const QString clsDBSync::kDemoFirstName = QStringLiteral("Demo");
const QString clsDBSync::kDemoLastName = QStringLiteral("Student");

namespace {

// Ends every report line and separates an error's prefix from its description; FileProblems splits
// the report on this same text, so both must stay alike.
const QString kCrLf = QStringLiteral("\r\n");

// The id quoted is the source row's id, not the destination's. This message is raised when an
// UPDATE touched no row.
QString couldNotUpdate(const QString& what, const QVariant& id)
{
    return QStringLiteral("Could not UPDATE information of destination database for Source %1: %2")
        .arg(what, id.toString());
}

// Raised when an INSERT reported no row written; as with the update message, the id shown is the
// source's.
QString couldNotInsert(const QString& what, const QVariant& id)
{
    return QStringLiteral("Could not INSERT information into destination database for Source %1: %2")
        .arg(what, id.toString());
}

// Runs the body of a step; whatever it raises leaves with the step's number. A description that
// already carries a step's number is kept (the innermost step names the row), any other gets the
// step's prefix.
template <typename F> void asStep(int step, const QString& prefix, F body)
{
    try {
        body();
    } catch (const platform::Error& e) {
        // Every enclosing step raises again under its own number, so an error from an answer
        // passes through the question, chapter, subject, class and board steps and reaches SyncDB
        // with the outermost step's number, while the description stays the innermost step's text.
        throw platform::Error(ErrorNumber(step),
            IsSyncError(e.number()) ? e.description() : prefix + QStringLiteral(" : ") + kCrLf + e.description());
    } catch (const std::exception& e) {
        // Errors that are not platform errors, such as those of the database layer, are turned
        // into the step's error, with their UTF-8 what() text as the description.
        throw platform::Error(ErrorNumber(step), prefix + QStringLiteral(" : ") + kCrLf + QString::fromUtf8(e.what()));
    }
}

// The rows of a query, each as column name (lower case) -> value.
QList<QVariantHash> readRows(db::Connection& conn, const QString& sql, const QVariantList& params = {})
{
    // Column names are stored in lower case, so the lower-case literals the steps pass to text(),
    // id() and isNull() match whatever case the SQL or an AS alias uses. A query with no rows
    // gives an empty list; a failing statement raises.
    db::Statement st(conn, sql);
    st.bindAll(params);
    QList<QVariantHash> rows;
    const int columns = st.columnCount();
    QStringList names;
    for (int i = 0; i < columns; ++i)
        names << st.columnName(i).toLower();
    while (st.step()) {
        QVariantHash row;
        row.reserve(columns);
        for (int i = 0; i < columns; ++i)
            row.insert(names.at(i), st.value(i));
        rows << row;
    }
    return rows;
}

// The key of a column the steps name by a literal, made once for each literal: every field read
// would otherwise make a text of the name again.
const QString& columnKey(const char* column)
{
    // Keyed by the literal's address, not its characters: the pointer is kept for the program's
    // lifetime, so only string literals with static storage may be passed. Equal literals at
    // different addresses simply get two entries.
    static QHash<const char*, QString> keys;
    auto it = keys.constFind(column);
    if (it == keys.cend())
        it = keys.insert(column, QString::fromLatin1(column));
    return *it;
}

bool isNull(const QVariantHash& row, const char* column)
{
    // A column missing from the row, an invalid variant and SQL NULL all count as null, so a
    // misspelled column name reads as null rather than failing.
    const auto it = row.constFind(columnKey(column));
    return it == row.cend() || !it->isValid() || it->isNull();
}

QString text(const QVariantHash& row, const char* column)
{
    const auto it = row.constFind(columnKey(column));
    // Null reads as a null QString, which callers treat as empty text.
    return it == row.cend() || !it->isValid() || it->isNull() ? QString() : it->toString();
}

qint64 id(const QVariantHash& row, const char* column)
{
    // A missing or NULL column gives 0, through toLongLong of an invalid variant.
    return row.value(columnKey(column)).toLongLong();
}

// The value a text literal of the statements stores: trimmed, one blank for an empty text.
QString literal(const QString& value)
{
    return modMainModule::CheckNullText(value);
}

QString literal(const QVariantHash& row, const char* column)
{
    // A NULL column reads as empty text, so it is stored as the single blank literal() makes of
    // empty text.
    return literal(text(row, column));
}

// The value-of-text conversion of numeric columns: 0 for an empty or unreadable text.
double number(const QVariantHash& row, const char* column)
{
    // Examples: "12.5" gives 12.5, " 3 " gives 3, and NULL or "abc" gives 0.
    return text(row, column).trimmed().toDouble();
}

QVariant numberOrZero(const QVariantHash& row, const char* column)
{
    // A non-null value is passed on in its own type, unconverted; only NULL becomes the integer 0.
    return isNull(row, column) ? QVariant(0) : row.value(columnKey(column));
}

QString requireGuid(const QVariantHash& row)
{
    // A row without a RecordGUID cannot be matched in the destination, so the record fails with
    // error 94; inside inRecord that rolls the record back and stops the step.
    if (isNull(row, "recordguid"))
        throw platform::Error(94, QStringLiteral("Invalid use of Null"));
    return text(row, "recordguid");
}

// Asked for by every row written.
QString today()
{
    // Row dates are stored as ISO date text (year-month-day), made from the current second by the
    // lambda.
    static modUtility::SecondText date([](const QDateTime& second) { return second.date().toString(Qt::ISODate); });
    return date.now();
}

// Whether the text holds "src" in any letter case (as case folding compares it, where the long s
// is an s): without an attribute of that name there is no picture reference to follow. Most texts
// have none.
bool mentionsSrc(const QString& html)
{
    // With fewer than three characters, last is negative and the loop never runs, so the answer is
    // false. OR-ing 0x20 folds ASCII capitals, so 'S' (0x53) becomes 's' (0x73). A false match
    // only costs a full rewrite pass, which finds no reference.
    const QChar* c = html.constData();
    for (qsizetype i = 0, last = html.size() - 3; i <= last; ++i)
        if (((c[i].unicode() | 0x20) == 's' || c[i].unicode() == 0x017F) && (c[i + 1].unicode() | 0x20) == 'r'
            && (c[i + 2].unicode() | 0x20) == 'c')
            return true;
    return false;
}

// The report lines of files a run could not copy.
const QString kMissingFile = QStringLiteral("Missing file: ");
// FileProblems picks report lines by these three prefixes, so changing their text changes which
// lines count as file problems.
const QString kRefusedPicture = QStringLiteral("Picture reference refused: ");
const QString kRefusedMedia = QStringLiteral("Media file name refused: ");

QString quotedName(const QString& name)
{
    // Quotes an SQL identifier, doubling any double quote inside it: a"b becomes "a""b".
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// A table of the file's schema, as the schema names it; any other name is refused.
QString schemaTable(db::Connection& conn, const QString& table)
{
    // The caller's name is compared without regard to case and answered in the schema's own
    // spelling, so only a name that exists reaches the SQL text; an unknown name raises
    // ErrFieldNotFound.
    const QVariant name = conn.scalar(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"), { table });
    if (name.isNull())
        throw platform::Error(db::ErrFieldNotFound, QStringLiteral("'%1' is no table of the database.").arg(table));
    return name.toString();
}

// A column of a table of the schema (as schemaTable answers it), as the schema names it.
QString schemaColumn(db::Connection& conn, const QString& table, const QString& column)
{
    // Column 1 of table_info holds the column name. The table name was already checked by
    // schemaTable, and it is quoted again here.
    db::Statement info(conn, QStringLiteral("PRAGMA table_info(") + quotedName(table) + QLatin1Char(')'));
    while (info.step()) {
        const QString name = info.value(1).toString();
        if (name.compare(column, Qt::CaseInsensitive) == 0)
            return name;
    }
    throw platform::Error(
        db::ErrFieldNotFound, QStringLiteral("'%1' is no column of the table %2.").arg(column, table));
}

} // namespace

QStringList dbsync::FileProblems(const QString& report)
{
    QStringList problems;
    // Keeps only the lines with the three file-problem prefixes, in first-seen order and without
    // duplicates, so a file that several records lack is listed once.
    for (const QString& line : report.split(kCrLf, Qt::SkipEmptyParts))
        if ((line.startsWith(kMissingFile) || line.startsWith(kRefusedPicture) || line.startsWith(kRefusedMedia))
            && !problems.contains(line))
            problems << line;
    return problems;
}

QString dbsync::FileProblemsMessage(const QStringList& problems)
{
    // Example: 23 problems give the heading, 20 lines and "... and 3 more."; an empty list gives
    // the heading alone.
    constexpr int kShown = 20;
    QString text = QStringLiteral("These pictures and media files could not be copied; the questions, answers and "
                                  "cards that show them will miss them:");
    for (qsizetype i = 0; i < problems.size() && i < kShown; ++i)
        text += kCrLf + problems.at(i);
    if (problems.size() > kShown)
        text += kCrLf + QStringLiteral("... and %1 more.").arg(problems.size() - kShown);
    return text;
}

clsDBSync::clsDBSync() = default;

clsDBSync::~clsDBSync()
{
    // A run still open when the object is destroyed has its batch finished here, as endRun would
    // do.
    if (m_batch)
        m_batch->finish();
}

void clsDBSync::SetSourcePath(const QString& path)
{
    m_sourcePath = path;
    // The picture and media folders are derived from the path and set together with it, so the
    // copy helpers always use the folders that belong to the file in use.
    m_sourceImages = modMainModule::ImageFolderOf(path);
    m_sourceMedia = modMainModule::MediaFolderOf(path);
}

void clsDBSync::SetDestinationPath(const QString& path)
{
    m_destPath = path;
    m_destImages = modMainModule::ImageFolderOf(path);
    m_destMedia = modMainModule::MediaFolderOf(path);
}

db::Connection& clsDBSync::source()
{
    // Every source query goes through here. A missing or closed connection raises ErrNoConnection,
    // which the enclosing step wraps.
    if (!m_source || !m_source->isOpen())
        throw platform::Error(db::ErrNoConnection, QStringLiteral("The source database is not open."));
    return *m_source;
}

db::Connection& clsDBSync::dest()
{
    if (!m_dest || !m_dest->isOpen())
        throw platform::Error(db::ErrNoConnection, QStringLiteral("The destination database is not open."));
    return *m_dest;
}

namespace {

// The device and inode of the file at the path; zeros when there is none.
std::pair<quint64, quint64> fileIdentity(const QString& path)
{
    // A path that stat cannot read gives the all-zero pair, which OpenSource treats as an unknown
    // identity and answers by reconnecting.
    struct stat info = {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return { quint64(info.st_dev), quint64(info.st_ino) };
}

} // namespace

bool clsDBSync::ConnectToSourceDB()
{
    try {
        m_source = std::make_unique<db::Connection>();
        // The identity is taken before the file is opened, so OpenSource can later tell whether
        // the path now names another file. Every call replaces any earlier connection; on failure
        // it reports the error and answers false instead of raising.
        m_sourceFile = fileIdentity(m_sourcePath);
        modMainModule::OpenDatabaseFile(*m_source, m_sourcePath, modMainModule::DatabaseKey());
        return true;
    } catch (const std::exception& e) {
        m_source.reset();
        modMainModule::ReportError(QStringLiteral(" clsDBSync - ConnectToSourceDB "), e);
        return false;
    }
}

bool clsDBSync::OpenSource()
{
    // Opening an encrypted file derives its key again, which costs as much as hundreds of records:
    // the runs of one export read their source through one connection.
    if (m_source && m_source->isOpen() && m_source->path() == m_sourcePath && m_sourceFile != decltype(m_sourceFile) {}
        && fileIdentity(m_sourcePath) == m_sourceFile)
        return true;
    // Any other case, such as another path, a closed connection, an identity stat could not read,
    // or a file replaced under the same name, drops the old connection and opens anew.
    release(m_source);
    return ConnectToSourceDB();
}

bool clsDBSync::ConnectToDestDB()
{
    try {
        // The destination is never reused: each SyncDB and TransferJustSubjectData releases it and
        // opens it again here. A failure is reported and answered with false.
        m_dest = std::make_unique<db::Connection>();
        modMainModule::OpenDatabaseFile(*m_dest, m_destPath, modMainModule::DatabaseKey());
        return true;
    } catch (const std::exception& e) {
        m_dest.reset();
        modMainModule::ReportError(QStringLiteral(" clsDBSync - ConnectToDestDB "), e);
        return false;
    }
}

void clsDBSync::release(std::unique_ptr<db::Connection>& connection)
{
    // Releasing the destination while a run is open ends the run first, so its batch is finished
    // before the connection goes away.
    if (&connection == &m_dest && m_batch)
        endRun();
    connection.reset();
}

void clsDBSync::beginRun()
{
    // A destination no one else has open (a new copy) is written through a log for the run, in
    // large batches, as no one waits for it; a file in use is written as any other. The unfinished
    // copy of an export is removed when a run into it fails: a record needs no savepoint there.
    bool alone = false;
    try {
        // A failing check counts as a shared file, which takes the smallest batches.
        alone = m_dest->beginSoleWriterRun();
    } catch (const std::exception&) {
    }
    // The id counter lives for one run on the destination and is dropped in endRun.
    m_ids = std::make_unique<modMainModule::IdCounter>(*m_dest);
    // Each commit encrypts every page its batch changed once more, so a copy that no one waits for
    // takes large batches.
    if (!alone)
        m_batch = std::make_unique<db::BatchedTransaction>(*m_dest, 50);
    else if (!dbexport::IsUnfinishedFile(m_destPath))
        m_batch = std::make_unique<db::BatchedTransaction>(*m_dest, 500);
    else {
        // Three cases, read together: a shared file commits every 50 records; a sole writer that
        // is not an unfinished export copy commits every 500; an unfinished copy commits every
        // 5000, with no time limit and undo by batch.
        m_batch = std::make_unique<db::BatchedTransaction>(
            *m_dest, 5000, db::BatchedTransaction::kNoTimeLimit, db::BatchedTransaction::Undo::Batch);
        // Nothing of the copy needs to reach the disk before the export puts it in place, which
        // syncs it whole first; the run ends in the file's own setting.
        try {
            // A failure here is ignored; the run then writes with the file's usual sync setting.
            m_dest->execute(QStringLiteral("PRAGMA synchronous = OFF"));
        } catch (const std::exception&) {
        }
    }
}

void clsDBSync::endRun()
{
    // The file returns to its usual journal; should that fail, closing it tries again.
    const auto usualJournal = qScopeGuard([this] {
        // Runs even if finishing the batch raises: the id counter is dropped and sole-writer mode
        // ends in every case.
        m_ids.reset();
        if (m_dest) {
            try {
                m_dest->endSoleWriterRun();
            } catch (const std::exception&) {
            }
        }
    });
    if (m_batch) {
        // The records written before a failure are whole: they are kept.
        auto batch = std::move(m_batch);
        // The batch is moved out before finish, so m_batch is already empty if finish raises, and
        // neither release nor the destructor finishes it a second time.
        batch->finish();
    }
}

void clsDBSync::resetSelections()
{
    // -1 means no board or class filter, and an empty subject list means every subject of each
    // class.
    m_boardId = -1;
    m_classId = -1;
    m_subjectIds.clear();
}

bool clsDBSync::SyncDB()
{
    // Any destination left open by an earlier call is released first, ending its run.
    release(m_dest);
    // A malformed subject list stops the call before anything is opened for writing. The source is
    // released, the selections are reset so the next call starts clean, and the list is quoted in
    // the message.
    if (!core::parseIdsStrict(m_subjectIds)) {
        release(m_source);
        const QString ids = m_subjectIds;
        resetSelections();
        throw platform::Error(ErrorNumber(Subjects),
            QStringLiteral("TransferSubjectData : ") + kCrLf
                + QStringLiteral("The subject list \"%1\" is not a list of subject ids: nothing was transferred.")
                      .arg(ids));
    }
    // Both files are opened even when the first fails, so each failure is reported. When either
    // fails, nothing is written and the call answers false.
    const bool sourceOpen = OpenSource();
    const bool destOpen = ConnectToDestDB();
    if (sourceOpen && destOpen) {
        // The report is cleared only when a run starts, so a failed open leaves the previous
        // report in place.
        m_report.clear();
        beginRun();
        try {
            TransferSubmitterData();
            TransferBoardData();
            // The demo student is written only for demo-only runs that ask for a demo profile,
            // after the catalogue.
            if (m_type == DemoOnly && m_demoProfile)
                CreateDemoStudent();
        } catch (const platform::Error& e) {
            // The run is ended before raising again, so the batches already written are kept. The
            // step's number is kept, and the "SyncDB" prefix is added only to a description that
            // no step has already named.
            endRun();
            throw platform::Error(e.number(),
                IsSyncError(e.number()) ? e.description() : QStringLiteral("SyncDB : ") + kCrLf + e.description());
        } catch (const std::exception& e) {
            endRun();
            throw platform::Error(ErrorNumber(0), QStringLiteral("SyncDB : ") + kCrLf + QString::fromUtf8(e.what()));
        }
        endRun();
    }
    // With direction 1 the destination is closed and the source stays open, which lets OpenSource
    // reuse it on the next call. Direction 0 closes the source. Any other value keeps both open.
    if (m_direction == 1)
        release(m_dest);
    else if (m_direction == 0)
        release(m_source);
    resetSelections();
    return sourceOpen && destOpen;
}

bool clsDBSync::TransferJustSubjectData(qint64 sourceSubjectId, qint64 destSubjectId)
{
    // Both files are opened fresh, bypassing OpenSource's reuse. Only the chapters of one source
    // subject are copied, under a destination subject the caller already knows; the board, class
    // and subject selections play no part.
    release(m_source);
    release(m_dest);
    const bool sourceOpen = ConnectToSourceDB();
    const bool destOpen = ConnectToDestDB();
    if (!sourceOpen || !destOpen)
        return false;
    beginRun();
    try {
        TransferChapterData(sourceSubjectId, destSubjectId);
    } catch (...) {
        endRun();
        throw;
    }
    endRun();
    return true;
}

void clsDBSync::inRecord(const std::function<void()>& write)
{
    // A step that writes records of its own, called for a record being written (the reference rows
    // of a question), writes them as part of that record.
    if (m_recordOpen) {
        // A nested call joins the record already open, so a single rollback undoes the outer rows
        // together with its own.
        write();
        return;
    }
    db::BatchedTransaction* batch = m_batch.get();
    std::unique_ptr<db::BatchedTransaction> own;
    // Called outside a run, the step gets a transaction of its own, which is finished after this
    // record.
    if (!batch) {
        // A step called on its own: its records are committed when it ends.
        own = std::make_unique<db::BatchedTransaction>(dest());
        batch = own.get();
    }
    // Cleared at the start, so a failure removes only the files copied for this record.
    m_recordCopies.clear();
    batch->beginRecord();
    try {
        {
            m_recordOpen = true;
            const auto closed = qScopeGuard([this] { m_recordOpen = false; });
            // The guard clears the flag when write returns or raises, before the commit or
            // rollback below.
            write();
        }
        batch->commitRecord();
    } catch (...) {
        // The record's rows are rolled back, then the files newly copied for it are deleted, so no
        // file is left behind without a row that shows it.
        batch->rollbackRecord();
        removeRecordCopies();
        if (own)
            own->finish();
        throw;
    }
    m_recordCopies.clear();
    if (own)
        own->finish();
    // Pending events, such as drawing the captions, are handled between top-level records.
    QCoreApplication::processEvents();
}

void clsDBSync::removeRecordCopies()
{
    // Holds only files that copyFile newly made; names that existed before the record are never
    // listed, so a rollback does not delete them.
    for (const QString& path : std::as_const(m_recordCopies))
        QFile::remove(path);
    m_recordCopies.clear();
}

void clsDBSync::caption(const QString& text)
{
    // The caption callback is optional; without one, progress text is dropped.
    if (m_caption)
        m_caption(text);
}

void clsDBSync::AddReportLine(const QString& label)
{
    // Every line ends with CRLF, the last one included.
    m_report += label + kCrLf;
}

qint64 clsDBSync::GetRecordID(const QString& idColumn, const QString& table, const QString& recordGuid)
{
    try {
        // The names are the program's own constants.
        const QVariant found = dest().scalar(
            QStringLiteral("SELECT %1 FROM %2 WHERE RecordGUID = ?").arg(idColumn, table), { recordGuid });
        // Not found and NULL both give 0, and so does an error, after it is reported. Callers take
        // 0 to mean the row is absent and insert it.
        return found.isNull() ? 0 : found.toLongLong();
    } catch (const std::exception& e) {
        modMainModule::ReportError(QStringLiteral(" clsDBSync - GetRecordID "), e);
        return 0;
    }
}

bool clsDBSync::CheckRecordExists(const QString& column, const QString& table, const QString& recordGuid)
{
    try {
        // Table and column names are resolved through the schema before they are put into the SQL.
        // The answer is true if any row carries the GUID; on error it is reported and the answer
        // is false.
        const QString t = schemaTable(dest(), table);
        const QString c = schemaColumn(dest(), t, column);
        const QString guid = schemaColumn(dest(), t, QStringLiteral("RecordGUID"));
        db::Statement st(dest(),
            QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(quotedName(c), quotedName(t), quotedName(guid)));
        st.bind(1, recordGuid);
        return st.step();
    } catch (const std::exception& e) {
        modMainModule::ReportError(QStringLiteral(" clsDBSync - CheckRecordExists "), e);
        return false;
    }
}

QString clsDBSync::GetFieldValue(const QString& column, const QString& table, const QVariant& value)
{
    try {
        // Answers the stored value that equals the given one, as text, so this is an existence
        // test by value. On error, or when nothing matches, the answer is empty text, and the
        // error is not reported.
        const QString t = schemaTable(dest(), table);
        const QString c = schemaColumn(dest(), t, column);
        const QVariant found = dest().scalar(
            QStringLiteral("SELECT %1 FROM %2 WHERE %1 = ?").arg(quotedName(c), quotedName(t)), { value });
        return found.isNull() ? QString() : found.toString();
    } catch (const std::exception&) {
        return QString();
    }
}

QString clsDBSync::CheckEntityGUID(
    const QString& nameColumn, const QString& table, const QString& name, const QString& parentColumn, qint64 parentId)
{
    try {
        // The name is compared with the FOLDCASE collation, as GetDestIDByName does, and only
        // within the given parent. The answer is the match's RecordGUID, or empty text when there
        // is none or on error.
        const QString t = schemaTable(dest(), table);
        const QString n = schemaColumn(dest(), t, nameColumn);
        const QString p = schemaColumn(dest(), t, parentColumn);
        const QVariant guid = dest().scalar(
            QStringLiteral("SELECT RecordGUID, %1 FROM %2 WHERE %1 = ? COLLATE FOLDCASE AND %3 = ?")
                .arg(quotedName(n), quotedName(t), quotedName(p)),
            { name, parentId });
        return guid.isNull() ? QString() : guid.toString();
    } catch (const std::exception& e) {
        modMainModule::ReportError(QStringLiteral(" clsDBSync - CheckEntityGUID "), e);
        return QString();
    }
}

qint64 clsDBSync::GetDestinationNextID(const QString& idColumn, const QString& table)
{
    // Read inside the record's transaction, which holds the file's write lock. A failure stops the
    // run: going on with id 0 would write rows under an id that is none.
    const qint64 next = modMainModule::Max_ID(dest(), idColumn, table);
    // Error 6 is raised for a non-positive id, before any row is written under it.
    if (next <= 0)
        throw platform::Error(6, QStringLiteral("No new id for %1.%2.").arg(table, idColumn));
    return next;
}

qint64 clsDBSync::GetDestIDByName(const QString& kind, const QString& name, qint64 parentId)
{
    // Names are compared with full case folding ("Ünïcödé" is "ünïcödé"), within the parent.
    static const QHash<QString, QString> statements {
        { QStringLiteral("Board"),
            QStringLiteral("SELECT BoardID FROM CC_Board WHERE BoardName = ? COLLATE FOLDCASE") },
        { QStringLiteral("Class"),
            QStringLiteral("SELECT ClassID FROM CC_Class WHERE ClassName = ? COLLATE FOLDCASE AND BoardID = ?") },
        { QStringLiteral("Subject"),
            QStringLiteral("SELECT SubjectID FROM CC_Subject WHERE SubjectName = ? COLLATE FOLDCASE AND ClassID = ?") },
        { QStringLiteral("Chapter"),
            QStringLiteral(
                "SELECT ChapterID FROM CC_Chapter WHERE ChapterName = ? COLLATE FOLDCASE AND SubjectID = ?") },
        { QStringLiteral("Topic"),
            QStringLiteral("SELECT TopicID FROM CC_Topic WHERE TopicName = ? COLLATE FOLDCASE AND ChapterID = ?") },
    };
    // An unknown kind answers 0 without a query.
    const QString sql = statements.value(kind);
    if (sql.isEmpty())
        return 0;
    try {
        QVariantList params { name };
        // A board has no parent, so parentId is bound only for the other kinds. For example, Class
        // "Grade 10" under destination board 3 binds {"Grade 10", 3}. Any error answers 0, which
        // sends the caller to its insert path.
        if (kind != QLatin1String("Board"))
            params << parentId;
        const QVariant found = dest().scalar(sql, params);
        return found.isNull() ? 0 : found.toLongLong();
    } catch (const std::exception&) {
        return 0;
    }
}

qint64 clsDBSync::GetDestSubmitterID(qint64 sourceSubmitterId)
{
    try {
        QString first, last;
        // Submitters are matched in the destination by first and last name, not by GUID. A source
        // id with no row binds two NULLs, which "= ?" never matches, so the answer is -1.
        const QList<QVariantHash> rows
            = readRows(source(), QStringLiteral("SELECT FirstName, LastName FROM CC_Submitter WHERE SubmitterID = ?"),
                { sourceSubmitterId });
        if (!rows.isEmpty()) {
            first = text(rows.first(), "firstname");
            last = text(rows.first(), "lastname");
        }
        const QVariant found
            = dest().scalar(QStringLiteral("SELECT SubmitterID FROM CC_Submitter WHERE FirstName = ? AND LastName = ?"),
                { first, last });
        // -1 means no match and 0 means an error. TransferChapterData uses the answer only when it
        // is 1 or more.
        return found.isNull() ? -1 : found.toLongLong();
    } catch (const std::exception& e) {
        modMainModule::ReportError(QStringLiteral(" GetDestSubmitterID"), e);
        return 0;
    }
}

// ---- pictures and media files ----

QString clsDBSync::copyFile(const QString& sourceFolder, const QString& destFolder, const QString& name)
{
    // A missing source file is reported, nothing is copied, and the reference keeps its original
    // name.
    if (!QFileInfo::exists(sourceFolder + QLatin1Char('/') + name)) {
        // The reference keeps its name under the destination folder; the file is reported.
        AddReportLine(kMissingFile + sourceFolder + QLatin1Char('/') + name);
        return name;
    }
    QDir().mkpath(destFolder);
    // The names the copy may take: those already there are reused or passed over, never made.
    QSet<QString> present;
    // Example: "map.png" gives base "map" and extension ".png"; "README" has no extension.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString base = dot < 0 ? name : name.left(dot);
    const QString extension = dot < 0 ? QString() : name.mid(dot);
    // The candidates are name, then base_1, base_2 and so on, since the number is taken after each
    // insertion. If map.png and map_1.png exist, the loop stops at map_2.png, with both existing
    // names in present.
    for (QString candidate = name;; candidate = base + QLatin1Char('_') + QString::number(present.size()) + extension) {
        if (!QFileInfo::exists(destFolder + QLatin1Char('/') + candidate))
            break;
        present.insert(candidate);
    }
    // The copy helper chooses the name that is used; an empty answer leaves the reference under
    // its original name.
    const QString used = modFileUtils::CopyMediaFile(sourceFolder, destFolder, name, QString());
    if (used.isEmpty())
        return name;
    // Only a name that was not there before this record is listed for removal on rollback.
    if (!present.contains(used))
        m_recordCopies << destFolder + QLatin1Char('/') + used;
    return used;
}

QString clsDBSync::CopyContentImages(const QString& html)
{
    // Most texts show no picture: without an attribute named src there is no reference to follow.
    if (!mentionsSrc(html))
        return html;
    // Each referenced picture is copied through copyFile, which also names the destination file.
    // The rewrite answers with the text using those names, together with the references it
    // refused, which are reported.
    const core::PictureRewrite rewrite = core::RewritePictureRefs(html, m_sourceImages, m_destImages,
        [this](const QString& fileName) { return copyFile(m_sourceImages, m_destImages, fileName); });
    for (const QString& refused : rewrite.refused)
        AddReportLine(kRefusedPicture + refused);
    return rewrite.text;
}

QString clsDBSync::copyMedia(const QString& name)
{
    const QString trimmed = name.trimmed();
    // A name that is not a plain file name is reported and stored as a single blank, so no file is
    // copied.
    if (!modFileUtils::IsPlainFileName(trimmed)) {
        AddReportLine(kRefusedMedia + trimmed);
        return QStringLiteral(" ");
    }
    return copyFile(m_sourceMedia, m_destMedia, trimmed);
}

QString clsDBSync::convertText(const QString& stored, bool trim)
{
    // Empty stored text answers a null text.
    if (stored.isEmpty())
        return QString();
    // Texts are scrambled with key 1. A text that does not survive the round trip is passed on
    // exactly as stored.
    const QString plain = modMainModule::DecryptText(stored, 1);
    // A text that does not unscramble is not rewritten: what cannot be read is kept as it is.
    if (modMainModule::EncryptText(plain, 1) != stored)
        return stored;
    if (modHTML::IsBlankText(plain))
        return QString();
    // Only chapter summaries ask for trimming. A text whose pictures need no new names comes back
    // unchanged and is returned as stored, without being scrambled again.
    const QString rewritten = CopyContentImages(trim ? plain.trimmed() : plain);
    // Unchanged, it scrambles back to the text as stored.
    if (rewritten == plain)
        return stored;
    return modMainModule::EncryptText(rewritten, 1);
}

// ---- catalogue ----

void clsDBSync::TransferSubmitterData()
{
    // Submitters are matched by RecordGUID. A found one gets the source's names, a new one gets
    // the next destination id. No source rows means no report line.
    asStep(Submitters, QStringLiteral("TransferSubmitterData"), [&] {
        const QList<QVariantHash> rows = readRows(
            source(), QStringLiteral("SELECT SubmitterID, FirstName, LastName, RecordGUID FROM CC_Submitter"));
        if (rows.isEmpty())
            return;
        for (const QVariantHash& row : rows) {
            inRecord([&] {
                const QString guid = requireGuid(row);
                const QVariant sourceId = row.value(QStringLiteral("submitterid"));
                // A lookup error also answers 0 here, which sends the row to the insert path.
                if (GetRecordID(QStringLiteral("SubmitterID"), QStringLiteral("CC_Submitter"), guid) > 0) {
                    if (dest().execute(
                            QStringLiteral("UPDATE CC_Submitter SET FirstName = ?, LastName = ? WHERE RecordGUID = ?"),
                            { literal(row, "firstname"), literal(row, "lastname"), guid })
                        == 0)
                        throw platform::Error(
                            ErrorNumber(Submitters), couldNotUpdate(QStringLiteral("SumitterID"), sourceId));
                } else {
                    const qint64 newId
                        = GetDestinationNextID(QStringLiteral("SubmitterID"), QStringLiteral("CC_Submitter"));
                    if (dest().execute(QStringLiteral("INSERT INTO CC_Submitter (SubmitterID, FirstName, LastName, "
                                                      "LastUpdateDate, RecordGUID) VALUES (?, ?, ?, ?, ?)"),
                            { newId, literal(row, "firstname"), literal(row, "lastname"), today(), guid })
                        == 0)
                        throw platform::Error(
                            ErrorNumber(Submitters), couldNotInsert(QStringLiteral("SumitterID"), sourceId));
                }
            });
        }
        AddReportLine(QStringLiteral("CC_Submitter"));
    });
}

void clsDBSync::TransferBoardData()
{
    // Without a network the boards, their classes and everything below them are skipped after an
    // alert. SyncDB still goes on and answers true.
    modMainModule::CheckNetworkConnection();
    if (!modMainModule::IsNetworkAvailable()) {
        modMainModule::ShowAlert(QStringLiteral("Question Entry"), -1,
            QStringLiteral("Please check your network connection and try again."), 5, QStringLiteral("Quizloom"));
        return;
    }
    asStep(Boards, QStringLiteral("TransferBoardData"), [&] {
        // Boards, classes and subjects are read from the source file. Reading them from the database
        // the program has open would read the wrong file whenever the source is another one (an
        // import from another file, or a program working on a network database).
        QString sql = QStringLiteral("SELECT BoardID, BoardName, Description, RecordGUID FROM CC_Board");
        QVariantList params;
        // With no board selected, every source board is copied in BoardID order.
        if (m_boardId != -1) {
            sql += QStringLiteral(" WHERE BoardID = ?");
            params << m_boardId;
        }
        sql += QStringLiteral(" ORDER BY BoardID");
        const QList<QVariantHash> rows = readRows(source(), sql, params);
        if (rows.isEmpty())
            return;
        for (const QVariantHash& row : rows) {
            const qint64 sourceId = id(row, "boardid");
            // Matching uses "Unknown" for a NULL name, while an inserted row stores literal() of
            // the NULL column, which is a single blank.
            const QString name = isNull(row, "boardname") ? QStringLiteral("Unknown") : text(row, "boardname");
            qint64 destId = 0;
            inRecord([&] {
                destId = GetDestIDByName(QStringLiteral("Board"), name, 0);
                // A board found by name keeps its destination id and name; only its description is
                // overwritten.
                if (destId > 0) {
                    // The board keeps its name; the row updated is the one found.
                    if (dest().execute(QStringLiteral("UPDATE CC_Board SET Description = ? WHERE BoardID = ?"),
                            { literal(row, "description"), destId })
                        == 0)
                        throw platform::Error(ErrorNumber(Boards), couldNotUpdate(QStringLiteral("BoardID"), sourceId));
                } else {
                    // A new board takes the source's BoardID as its destination id, and its
                    // classes are then linked to that id.
                    if (dest().execute(QStringLiteral("INSERT INTO CC_Board (BoardID, BoardName, Description, "
                                                      "LastUpdateDate, RecordGUID) VALUES (?, ?, ?, ?, ?)"),
                            { sourceId, literal(row, "boardname"), literal(row, "description"), today(),
                                text(row, "recordguid") })
                        == 0)
                        throw platform::Error(ErrorNumber(Boards), couldNotInsert(QStringLiteral("BoardID"), sourceId));
                    destId = sourceId;
                }
            });
            if (!name.isEmpty())
                caption(QStringLiteral(" Transferred -> Board: ") + name);
            // Classes are copied after the board's record has committed, each class in a record of
            // its own.
            TransferClassData(sourceId, destId);
        }
        AddReportLine(QStringLiteral("CC_BOARD"));
    });
}

void clsDBSync::TransferClassData(qint64 sourceBoardId, qint64 destBoardId)
{
    modMainModule::CheckNetworkConnection();
    if (!modMainModule::IsNetworkAvailable()) {
        modMainModule::ShowAlert(QStringLiteral("Question Entry"), -1,
            QStringLiteral("Please check your network connection and try again."), 5, QStringLiteral("Quizloom"));
        return;
    }
    asStep(Classes, QStringLiteral("TransferClassData"), [&] {
        QString sql
            = QStringLiteral("SELECT ClassID, ClassName, Description, RecordGUID FROM CC_Class WHERE BoardID = ?");
        QVariantList params { sourceBoardId };
        // With no class selected, every class of the board is copied.
        if (m_classId != -1) {
            sql += QStringLiteral(" AND ClassID = ?");
            params << m_classId;
        }
        sql += QStringLiteral(" ORDER BY ClassID");
        const QList<QVariantHash> rows = readRows(source(), sql, params);
        if (rows.isEmpty())
            return;
        for (const QVariantHash& row : rows) {
            const qint64 sourceId = id(row, "classid");
            const QString name = isNull(row, "classname") ? QStringLiteral("Unknown") : text(row, "classname");
            qint64 destId = 0;
            inRecord([&] {
                destId = GetDestIDByName(QStringLiteral("Class"), name, destBoardId);
                if (destId > 0) {
                    // A class found by name is attached to the destination board and takes the
                    // source's spelling of its name. A new class keeps the source's ClassID, as
                    // boards do.
                    if (dest().execute(QStringLiteral("UPDATE CC_Class SET BoardID = ?, ClassName = ?, Description = ? "
                                                      "WHERE ClassID = ?"),
                            { destBoardId, literal(row, "classname"), literal(row, "description"), destId })
                        == 0)
                        throw platform::Error(
                            ErrorNumber(Classes), couldNotUpdate(QStringLiteral("ClassID"), sourceId));
                } else {
                    if (dest().execute(QStringLiteral("INSERT INTO CC_Class (ClassID, BoardID, ClassName, Description, "
                                                      "LastUpdateDate, RecordGUID) VALUES (?, ?, ?, ?, ?, ?)"),
                            { sourceId, destBoardId, literal(row, "classname"), literal(row, "description"), today(),
                                text(row, "recordguid") })
                        == 0)
                        throw platform::Error(
                            ErrorNumber(Classes), couldNotInsert(QStringLiteral("ClassID"), sourceId));
                    destId = sourceId;
                }
            });
            if (!name.isEmpty())
                caption(QStringLiteral(" Transferred -> Class: ") + name);
            TransferSubjectData(sourceId, destId);
        }
        AddReportLine(QStringLiteral("CC_CLASS"));
    });
}

void clsDBSync::TransferSubjectData(qint64 sourceClassId, qint64 destClassId)
{
    asStep(Subjects, QStringLiteral("TransferSubjectData"), [&] {
        QString sql = QStringLiteral("SELECT SubjectID, ClassID, SubjectName, Description, TipsTricks, RecordGUID, "
                                     "NegativePercent, PassingScore FROM CC_Subject WHERE ClassID = ?");
        if (!m_subjectIds.isEmpty()) {
            const std::optional<QList<qint64>> ids = core::parseIdsStrict(m_subjectIds);
            if (!ids)
                throw platform::Error(ErrorNumber(Subjects),
                    QStringLiteral("The subject list \"%1\" is not a list of subject ids.").arg(m_subjectIds));
            // The list is parsed into numbers before it is joined, so the IN clause holds only
            // ids.
            sql += QStringLiteral(" AND SubjectID IN (") + core::joinIds(*ids) + QLatin1Char(')');
        }
        sql += QStringLiteral(" ORDER BY SubjectID");
        const QList<QVariantHash> rows = readRows(source(), sql, { sourceClassId });
        if (rows.isEmpty())
            return;
        for (const QVariantHash& row : rows) {
            const qint64 sourceId = id(row, "subjectid");
            const QString name = isNull(row, "subjectname") ? QStringLiteral("Unknown") : text(row, "subjectname");
            qint64 destId = 0;
            inRecord([&] {
                destId = GetDestIDByName(QStringLiteral("Subject"), name, destClassId);
                // NULL negative percent and passing score are stored as 0 in both the update and
                // the insert.
                const QVariant negative = numberOrZero(row, "negativepercent");
                const QVariant passing = numberOrZero(row, "passingscore");
                if (destId > 0) {
                    if (dest().execute(
                            QStringLiteral("UPDATE CC_Subject SET ClassID = ?, SubjectName = ?, Description = ?, "
                                           "TipsTricks = ?, NegativePercent = ?, PassingScore = ? "
                                           "WHERE SubjectID = ?"),
                            { destClassId, literal(row, "subjectname"), literal(row, "description"),
                                literal(row, "tipstricks"), negative, passing, destId })
                        == 0)
                        throw platform::Error(
                            ErrorNumber(Subjects), couldNotUpdate(QStringLiteral("SubjectID"), sourceId));
                } else {
                    if (dest().execute(
                            QStringLiteral("INSERT INTO CC_Subject (SubjectID, ClassID, SubjectName, "
                                           "Description, TipsTricks, LastUpdateDate, RecordGUID, "
                                           "NegativePercent, PassingScore) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                            { sourceId, destClassId, literal(row, "subjectname"), literal(row, "description"),
                                literal(row, "tipstricks"), today(), text(row, "recordguid"), negative, passing })
                        == 0)
                        throw platform::Error(
                            ErrorNumber(Subjects), couldNotInsert(QStringLiteral("SubjectID"), sourceId));
                    destId = sourceId;
                }
            });
            if (!name.isEmpty())
                caption(QStringLiteral(" Transferred -> Subject: ") + name);
            // The subject's chapters are copied first, then its formulas.
            TransferChapterData(sourceId, destId);
            TransferFormula(sourceId, destId);
        }
        AddReportLine(QStringLiteral("CC_SUBJECT"));
    });
}

void clsDBSync::TransferChapterData(qint64 sourceSubjectId, qint64 destSubjectId)
{
    asStep(Chapters, QStringLiteral("TransferChapterData"), [&] {
        const QList<QVariantHash> rows = readRows(source(),
            QStringLiteral("SELECT ChapterID, SubjectID, ChapterNumber, ChapterName, Description, Summary, SubmitDate, "
                           "Weightage, RecordGUID, SubmitterID, TipsTricks FROM CC_Chapter WHERE SubjectID = ? "
                           "ORDER BY ChapterID"),
            { sourceSubjectId });
        if (rows.isEmpty())
            return;
        for (const QVariantHash& row : rows) {
            const qint64 sourceId = id(row, "chapterid");
            // Read by the flash card and question captions while this chapter's content is copied.
            m_chapterNoText = isNull(row, "chapternumber") ? QStringLiteral("Unknown") : text(row, "chapternumber");
            const QString name = isNull(row, "chaptername") ? QStringLiteral("Unknown") : text(row, "chaptername");
            const qint64 submitter = id(row, "submitterid");
            // The lookup runs only for a non-null submitter other than 0 and -1; every other case
            // stores -1 on insert.
            const qint64 destSubmitter = (!isNull(row, "submitterid") && submitter != 0 && submitter != -1)
                ? GetDestSubmitterID(submitter)
                : -1;
            qint64 destId = 0;
            inRecord([&] {
                destId = GetDestIDByName(QStringLiteral("Chapter"), name, destSubjectId);
                const QString summary = isNull(row, "summary") ? QString() : convertText(text(row, "summary"), true);
                if (destId > 0) {
                    // The update names only the columns the source holds, so NULL description,
                    // tips, summary and submit date leave the destination's values as they are.
                    QString sql
                        = QStringLiteral("UPDATE CC_Chapter SET SubjectID = ?, ChapterNumber = ?, ChapterName = ?");
                    QVariantList params { destSubjectId, literal(row, "chapternumber"), literal(row, "chaptername") };
                    if (!isNull(row, "description")) {
                        sql += QStringLiteral(", Description = ?");
                        params << literal(row, "description");
                    }
                    // The chapter's tips travel as its description does.
                    if (!isNull(row, "tipstricks")) {
                        sql += QStringLiteral(", TipsTricks = ?");
                        params << literal(row, "tipstricks");
                    }
                    if (!summary.isEmpty()) {
                        sql += QStringLiteral(", Summary = ?");
                        params << literal(summary);
                    }
                    if (!isNull(row, "submitdate")) {
                        sql += QStringLiteral(", SubmitDate = ?");
                        params << literal(row, "submitdate");
                    }
                    sql += QStringLiteral(", Weightage = ?");
                    // On update, a NULL or zero weightage is stored as 10. The insert stores the
                    // source value unchanged.
                    params << ((isNull(row, "weightage") || number(row, "weightage") == 0)
                            ? QVariant(10)
                            : row.value(QStringLiteral("weightage")));
                    // The submitter is changed only when a destination submitter was found, that
                    // is when the id is 1 or more.
                    if (destSubmitter >= 1) {
                        sql += QStringLiteral(", SubmitterID = ?");
                        params << destSubmitter;
                    }
                    sql += QStringLiteral(" WHERE ChapterID = ?");
                    params << destId;
                    if (dest().execute(sql, params) == 0)
                        throw platform::Error(
                            ErrorNumber(Chapters), couldNotUpdate(QStringLiteral("ChapterID"), sourceId));
                } else {
                    // Unlike boards, classes and subjects, a new chapter takes the next
                    // destination id.
                    destId = GetDestinationNextID(QStringLiteral("ChapterID"), QStringLiteral("CC_Chapter"));
                    if (dest().execute(QStringLiteral("INSERT INTO CC_Chapter (ChapterID, SubjectID, ChapterNumber, "
                                                      "ChapterName, Description, Summary, SubmitDate, Weightage, "
                                                      "LastUpdateDate, RecordGUID, SubmitterID, TipsTricks) "
                                                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                            { destId, destSubjectId, literal(row, "chapternumber"), literal(row, "chaptername"),
                                literal(row, "description"), literal(summary), literal(row, "submitdate"),
                                row.value(QStringLiteral("weightage")), today(), text(row, "recordguid"), destSubmitter,
                                literal(row, "tipstricks") })
                        == 0)
                        throw platform::Error(
                            ErrorNumber(Chapters), couldNotInsert(QStringLiteral("ChapterID"), sourceId));
                }
            });
            if (!m_chapterNoText.isEmpty())
                caption(QStringLiteral(" Transferred -> Ch.No.: ") + m_chapterNoText);
            // Topics come first, so m_topics is filled before cards and questions look up their
            // TopicID. Other transfer types copy the chapter rows only.
            if (m_type == Regular || m_type == DemoOnly) {
                TransferTopicData(sourceId, destId);
                TransferFlashCardData(sourceId, destId);
                TransferQuestionData(sourceId, destId);
            }
        }
        AddReportLine(QStringLiteral("CC_Chapter"));
    });
}

void clsDBSync::TransferTopicData(qint64 sourceChapterId, qint64 destChapterId)
{
    // Cleared for each chapter, so a topic id from another chapter maps to 0.
    m_topics.clear();
    asStep(Chapters, QStringLiteral("TransferTopicData"), [&] {
        const QList<QVariantHash> rows = readRows(source(),
            QStringLiteral(
                "SELECT TopicID, ChapterID, TopicNo, TopicName, TopicDescription, LastUpdateDate, RecordGUID "
                "FROM CC_Topic WHERE ChapterID = ? ORDER BY TopicID"),
            { sourceChapterId });
        if (rows.isEmpty())
            return;
        for (const QVariantHash& row : rows) {
            const qint64 sourceId = id(row, "topicid");
            const QString number = isNull(row, "topicno") ? QStringLiteral("Unknown") : text(row, "topicno");
            const QString name = isNull(row, "topicname") ? QStringLiteral("Unknown") : text(row, "topicname");
            inRecord([&] {
                qint64 destId = GetDestIDByName(QStringLiteral("Topic"), name, destChapterId);
                if (destId > 0) {
                    QString sql = QStringLiteral("UPDATE CC_Topic SET ChapterID = ?, TopicNo = ?, TopicName = ?");
                    QVariantList params { destChapterId, literal(row, "topicno"), literal(row, "topicname") };
                    if (!isNull(row, "topicdescription")) {
                        sql += QStringLiteral(", TopicDescription = ?");
                        params << literal(row, "topicdescription");
                    }
                    sql += QStringLiteral(" WHERE TopicID = ?");
                    params << destId;
                    if (dest().execute(sql, params) == 0)
                        throw platform::Error(
                            ErrorNumber(Chapters), couldNotUpdate(QStringLiteral("TopicID"), sourceId));
                } else {
                    destId = GetDestinationNextID(QStringLiteral("TopicID"), QStringLiteral("CC_Topic"));
                    if (dest().execute(QStringLiteral("INSERT INTO CC_Topic (TopicID, ChapterID, TopicNo, TopicName, "
                                                      "TopicDescription, LastUpdateDate, RecordGUID) "
                                                      "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                            { destId, destChapterId, literal(row, "topicno"), literal(row, "topicname"),
                                literal(row, "topicdescription"), literal(row, "lastupdatedate"),
                                text(row, "recordguid") })
                        == 0)
                        throw platform::Error(
                            ErrorNumber(Chapters), couldNotInsert(QStringLiteral("TopicID"), sourceId));
                }
                // The mapping is recorded inside the record; should the record fail, the step
                // stops anyway.
                m_topics.insert(sourceId, destId);
            });
            if (!number.isEmpty())
                caption(QStringLiteral(" Transferred -> Topic.No.: ") + number);
        }
        AddReportLine(QStringLiteral("CC_Topic"));
    });
}

void clsDBSync::TransferFormula(qint64 sourceSubjectId, qint64 destSubjectId)
{
    asStep(Formulas, QStringLiteral("TransferFormulaData"), [&] {
        const QList<QVariantHash> rows = readRows(source(),
            QStringLiteral("SELECT FormulaID, SubjectID, FormulaName, FormulaText, RecordGUID FROM CC_Formula "
                           "WHERE SubjectID = ? ORDER BY FormulaID"),
            { sourceSubjectId });
        if (rows.isEmpty())
            return;
        // This step's no-row error carries only the step's prefix and no ids.
        const platform::Error noRow(ErrorNumber(Formulas), QStringLiteral("TransferFormulaData : ") + kCrLf);
        for (const QVariantHash& row : rows) {
            inRecord([&] {
                const QString guid = requireGuid(row);
                if (GetRecordID(QStringLiteral("FormulaID"), QStringLiteral("CC_Formula"), guid) > 0) {
                    if (dest().execute(QStringLiteral("UPDATE CC_Formula SET SubjectID = ?, FormulaName = ?, "
                                                      "FormulaText = ? WHERE RecordGUID = ?"),
                            { destSubjectId, literal(row, "formulaname"), literal(row, "formulatext"), guid })
                        == 0)
                        throw noRow;
                } else {
                    const qint64 newId
                        = GetDestinationNextID(QStringLiteral("FormulaID"), QStringLiteral("CC_Formula"));
                    if (dest().execute(
                            QStringLiteral("INSERT INTO CC_Formula (FormulaID, SubjectID, FormulaName, "
                                           "FormulaText, LastUpdateDate, RecordGUID) VALUES (?, ?, ?, ?, ?, ?)"),
                            { newId, destSubjectId, literal(row, "formulaname"), literal(row, "formulatext"), today(),
                                guid })
                        == 0)
                        throw noRow;
                }
            });
            if (!text(row, "formulaname").isEmpty())
                caption(QStringLiteral(" Transferred -> Formula: ") + text(row, "formulaname"));
        }
        AddReportLine(QStringLiteral("CC_Formula"));
    });
}

// ---- content ----

void clsDBSync::TransferFlashCardData(qint64 sourceChapterId, qint64 destChapterId)
{
    asStep(FlashCards, QStringLiteral("TransferFlashCardData"), [&] {
        const QList<QVariantHash> rows = readRows(source(),
            QStringLiteral("SELECT FlashCardID, ChapterID, TopicID, FlashCardText, MMFileName, Sequence, RecordGUID "
                           "FROM CC_FlashCard WHERE ChapterID = ? ORDER BY FlashCardID"),
            { sourceChapterId });
        if (rows.isEmpty())
            return;
        int inserted = 0, updated = 0, n = 0;
        for (const QVariantHash& row : rows) {
            ++n;
            const QVariant sourceId = row.value(QStringLiteral("flashcardid"));
            inRecord([&] {
                const QString guid = requireGuid(row);
                // A card whose topic was not copied for this chapter gets TopicID 0.
                const qint64 topic = m_topics.value(id(row, "topicid"), 0);
                // A blank media name stores a single blank; any other name is copied, and the
                // stored name is the one the copy used.
                const QString media = text(row, "mmfilename").trimmed().isEmpty() ? QStringLiteral(" ")
                                                                                  : copyMedia(text(row, "mmfilename"));
                // Card text is converted without trimming. Empty text is stored as a single blank.
                QString cardText = convertText(text(row, "flashcardtext"));
                if (cardText.isEmpty())
                    cardText = QStringLiteral(" ");
                const QVariant sequence = numberOrZero(row, "sequence");
                if (GetRecordID(QStringLiteral("FlashCardID"), QStringLiteral("CC_FlashCard"), guid) > 0) {
                    if (dest().execute(
                            QStringLiteral("UPDATE CC_FlashCard SET ChapterID = ?, TopicID = ?, MMFileName = ?, "
                                           "Sequence = ?, FlashCardText = ? WHERE RecordGUID = ?"),
                            { destChapterId, topic, media, sequence, cardText, guid })
                        == 0)
                        throw platform::Error(
                            ErrorNumber(FlashCards), couldNotUpdate(QStringLiteral("FlashCardID"), sourceId));
                    ++updated;
                } else {
                    const qint64 newId
                        = GetDestinationNextID(QStringLiteral("FlashCardID"), QStringLiteral("CC_FlashCard"));
                    // The insert stores the media name through literal(), trimmed, while the
                    // update stores it as it stands.
                    if (dest().execute(
                            QStringLiteral("INSERT INTO CC_FlashCard (FlashCardID, ChapterID, TopicID, "
                                           "FlashCardText, MMFileName, Sequence, LastUpdateDate, RecordGUID) "
                                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                            { newId, destChapterId, topic, cardText, literal(media), sequence, today(), guid })
                        == 0)
                        throw platform::Error(
                            ErrorNumber(FlashCards), couldNotInsert(QStringLiteral("FlashCardID"), sourceId));
                    ++inserted;
                }
            });
            caption(QStringLiteral(" Transferred -> Ch.No.: ") + m_chapterNoText + QStringLiteral(" FC.No.: ")
                + QString::number(n));
        }
        // Example: 12 cards of which 3 already exist in the destination report 9 inserted and 3
        // updated.
        AddReportLine(QStringLiteral("CC_FlashCard: Total records inserted ") + QString::number(inserted));
        AddReportLine(QStringLiteral("CC_FlashCard: Total records updated ") + QString::number(updated));
    });
}

void clsDBSync::writeOperatorRow(qint64 sourceQuestionId, qint64 destQuestionId)
{
    // The operator who entered the question stays its operator in the other file.
    const QVariant sourceOperator = m_chapterOperators
        ? m_chapterOperators->value(sourceQuestionId)
        : source().scalar(QStringLiteral("SELECT OperatorId FROM CC_Operator WHERE QuestionId = ? ORDER BY ID LIMIT 1"),
            { sourceQuestionId });
    // A question with no operator, or a blank one, gets "admin"; a key missing from the cache
    // reads as an invalid, null value.
    const QString operatorId = sourceOperator.isNull() || sourceOperator.toString().trimmed().isEmpty()
        ? QStringLiteral("admin")
        : sourceOperator.toString();
    // One operator row per destination question, found by QuestionId.
    const QVariant existing
        = dest().scalar(QStringLiteral("SELECT ID FROM CC_Operator WHERE QuestionId = ?"), { destQuestionId });
    qint64 affected = 0;
    if (existing.isNull()) {
        affected = dest().execute(QStringLiteral("INSERT INTO CC_Operator (ID, OperatorId, QuestionId, InsertedDate, "
                                                 "LastUpdateDate) VALUES (?, ?, ?, ?, ?)"),
            { GetDestinationNextID(QStringLiteral("ID"), QStringLiteral("CC_Operator")), operatorId, destQuestionId,
                today(), today() });
    } else {
        affected = dest().execute(
            QStringLiteral("UPDATE CC_Operator SET OperatorId = ?, LastUpdateDate = ? WHERE QuestionId = ?"),
            { operatorId, today(), destQuestionId });
    }
    // A write that touched no row raises the step's error with only its prefix.
    if (affected == 0)
        throw platform::Error(ErrorNumber(Questions), QStringLiteral("TransferQuestionData : ") + kCrLf);
}

void clsDBSync::writeQuestion(const QVariantHash& row, qint64 destChapterId, qint64 groupId, qint64 topicId)
{
    // The value list is shared by the UPDATE and the INSERT, so its order must match both column
    // lists: the update appends the GUID, the insert appends the new id, today and the GUID.
    const QString guid = requireGuid(row);
    const QVariant sourceId = row.value(QStringLiteral("questionid"));
    const QString questionText = convertText(text(row, "questiontext"));
    const QString hint = convertText(text(row, "hint"));
    const QString explanation = convertText(text(row, "explanation"));
    // Transferred questions wait for their upload from the new file. A passage's sub-question type, the
    // time a question takes and its reference text travel as stored: the paper and the preview lay
    // sub-questions out by their type, and the entry window shows the other two.
    const QVariantList values { destChapterId, topicId, groupId, row.value(QStringLiteral("questiontypeid")),
        row.value(QStringLiteral("subquestiontypeid")), row.value(QStringLiteral("questionlevelid")), questionText,
        hint, number(row, "marks"), row.value(QStringLiteral("duration")), explanation, qint64(number(row, "isdemo")),
        qint64(number(row, "questiononly")), qint64(number(row, "probablequestion")), qint64(number(row, "isapproved")),
        row.value(QStringLiteral("tag")) };
    // Marks become a number and the four flags become integers, so "1" gives 1 and NULL gives 0.
    // Both paths mark the question for upload with dataSyncState 1.
    qint64 destId = GetRecordID(QStringLiteral("QuestionID"), QStringLiteral("CC_Question"), guid);
    if (destId > 0) {
        if (dest().execute(
                QStringLiteral("UPDATE CC_Question SET ChapterID = ?, TopicID = ?, GroupId = ?, "
                               "QuestionTypeID = ?, SubQuestionTypeId = ?, QuestionLevelID = ?, "
                               "QuestionText = ?, Hint = ?, Marks = ?, Duration = ?, Explanation = ?, "
                               "IsDemo = ?, QuestionOnly = ?, ProbableQuestion = ?, IsApproved = ?, Tag = ?, "
                               "UploadStatus = 'upload', dataSyncState = 1 WHERE RecordGUID = ?"),
                values + QVariantList { guid })
            == 0)
            throw platform::Error(ErrorNumber(Questions), couldNotUpdate(QStringLiteral("QuestionID"), sourceId));
    } else {
        destId = GetDestinationNextID(QStringLiteral("QuestionID"), QStringLiteral("CC_Question"));
        if (dest().execute(QStringLiteral("INSERT INTO CC_Question (ChapterID, TopicID, GroupId, QuestionTypeID, "
                                          "SubQuestionTypeId, QuestionLevelID, QuestionText, Hint, Marks, Duration, "
                                          "Explanation, IsDemo, QuestionOnly, ProbableQuestion, IsApproved, Tag, "
                                          "QuestionID, LastUpdateDate, RecordGUID, UploadStatus, dataSyncState) "
                                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                          "'upload', 1)"),
                values + QVariantList { destId, today(), guid })
            == 0)
            throw platform::Error(ErrorNumber(Questions), couldNotInsert(QStringLiteral("QuestionID"), sourceId));
    }
    // The operator, the answers and the year rows are written after the question row, inside the
    // same record, since writeQuestion runs within inRecord.
    writeOperatorRow(id(row, "questionid"), destId);
    TransferAnswerData(id(row, "questionid"), destId);
    // The reference rows go with the question, as the entry window writes them beside its Tag.
    TransferQuestionYearData(id(row, "questionid"), destId);
}

qint64 clsDBSync::destGroupFor(const QList<QVariantHash>& members, const QVariantHash* passage)
{
    // The group the destination already holds these questions (or this passage) in, as a question
    // is found by its RecordGUID; else a new number above every group of the destination.
    for (const QVariantHash& member : members) {
        // The first member already present in the destination with a positive group decides the
        // group. Failing that, the passage's group found by its RecordGUID decides it. Otherwise
        // NextGroupId gives a fresh number.
        const QVariant group
            = dest().scalar(QStringLiteral("SELECT GroupId FROM CC_Question WHERE RecordGUID = ? AND GroupId > 0"),
                { text(member, "recordguid") });
        if (!group.isNull())
            return group.toLongLong();
    }
    if (passage && !isNull(*passage, "recordguid")) {
        const QVariant group
            = dest().scalar(QStringLiteral("SELECT GroupID FROM CC_Questions_Comprehensive WHERE RecordGUID = ?"),
                { text(*passage, "recordguid") });
        if (!group.isNull())
            return group.toLongLong();
    }
    return NextGroupId(dest());
}

void clsDBSync::TransferQuestionData(qint64 sourceChapterId, qint64 destChapterId)
{
    asStep(Questions, QStringLiteral("TransferQuestionData"), [&] {
        static const QString columns
            = QStringLiteral("SELECT QuestionID, ChapterID, TopicID, QuestionTypeID, QuestionLevelID, GroupId, "
                             "QuestionText, Hint, Marks, Explanation, IsDemo, QuestionOnly, ProbableQuestion, "
                             "RecordGUID, IsApproved, SubQuestionTypeId, Duration, Tag FROM CC_Question "
                             "WHERE ChapterID = ?");
        QString sql = columns;
        // Demo-only runs list only demo questions, but a group reached through one of them is
        // copied whole, demo or not.
        if (m_type == DemoOnly)
            sql += QStringLiteral(" AND IsDemo = 1");
        const QList<QVariantHash> rows
            = readRows(source(), sql + QStringLiteral(" ORDER BY QuestionID"), { sourceChapterId });
        if (rows.isEmpty())
            return;
        // The answers and operators of the chapter's questions are read with the questions, not one
        // question at a time.
        const auto forget = qScopeGuard([this] {
            m_chapterAnswers.reset();
            m_chapterOperators.reset();
            m_chapterYears.reset();
        });
        m_chapterAnswers.emplace();
        // Answers are grouped by source question in AnswerID order, so TransferAnswerData sees the
        // same order as its own query.
        for (const QVariantHash& answer : readRows(source(),
                 QStringLiteral("SELECT a.AnswerID AS AnswerID, a.QuestionID AS QuestionID, a.IsCorrect AS IsCorrect, "
                                "a.AnswerText AS AnswerText, a.CorrectSequence AS CorrectSequence, a.RecordGUID AS "
                                "RecordGUID FROM CC_Answer a JOIN CC_Question q ON q.QuestionID = a.QuestionID "
                                "WHERE q.ChapterID = ? ORDER BY a.QuestionID, a.AnswerID"),
                 { sourceChapterId }))
            (*m_chapterAnswers)[id(answer, "questionid")] << answer;
        m_chapterOperators.emplace();
        for (const QVariantHash& op : readRows(source(),
                 QStringLiteral("SELECT o.QuestionId AS QuestionId, o.OperatorId AS OperatorId FROM CC_Operator o "
                                "JOIN CC_Question q ON q.QuestionID = o.QuestionId WHERE q.ChapterID = ? "
                                "ORDER BY o.ID DESC"),
                 { sourceChapterId }))
            m_chapterOperators->insert(id(op, "questionid"), op.value(QStringLiteral("operatorid")));
        m_chapterYears.emplace();
        for (const QVariantHash& year : readRows(source(),
                 QStringLiteral("SELECT y.QuestionYearID AS QuestionYearID, y.QuestionID AS QuestionID, y.QuestionYear "
                                "AS QuestionYear, y.RecordGUID AS RecordGUID FROM CC_QuestionYear y JOIN CC_Question q "
                                "ON q.QuestionID = y.QuestionID WHERE q.ChapterID = ? ORDER BY y.QuestionID, "
                                "y.QuestionYearID"),
                 { sourceChapterId }))
            (*m_chapterYears)[id(year, "questionid")] << year;
        // Group members are written once. A later row of a group already written is skipped,
        // though n still counts it, so the caption number follows the row's position.
        QSet<qint64> handled;
        int n = 0;
        for (const QVariantHash& row : rows) {
            ++n;
            const qint64 questionId = id(row, "questionid");
            if (handled.contains(questionId))
                continue;
            const qint64 group = id(row, "groupid");
            const qint64 topic = m_topics.value(id(row, "topicid"), 0);
            // The whole group, its passage included, is one record, so a failing member rolls back
            // the entire group. Every member gets the topic of the row that opened the group.
            inRecord([&] {
                // A question outside any group is written with GroupId 0.
                if (group <= 0) {
                    writeQuestion(row, destChapterId, 0, topic);
                    return;
                }
                // A group travels whole, with its passage: every question of it in the chapter, demo
                // or not, under one destination group.
                const QList<QVariantHash> members = readRows(source(),
                    columns + QStringLiteral(" AND GroupId = ? ORDER BY QuestionID"), { sourceChapterId, group });
                // The passage is found by the source GroupID alone, and only the first one found
                // is used.
                const QList<QVariantHash> passages = readRows(source(),
                    QStringLiteral("SELECT GroupID, QuestionText, RecordGUID FROM CC_Questions_Comprehensive "
                                   "WHERE GroupID = ?"),
                    { group });
                const QVariantHash* passage = passages.isEmpty() ? nullptr : &passages.first();
                const qint64 destGroup = destGroupFor(members, passage);
                if (passage) {
                    const QString passageText = convertText(text(*passage, "questiontext"));
                    // The passage is updated by its GUID within the destination group. When
                    // nothing was updated and the group has no passage row yet, one is inserted; a
                    // group that already holds a passage under another GUID is left as it is.
                    const qint64 updated = isNull(*passage, "recordguid")
                        ? 0
                        : dest().execute(
                            QStringLiteral("UPDATE CC_Questions_Comprehensive SET QuestionText = ?, LastUpdateDate = ? "
                                           "WHERE RecordGUID = ? AND GroupID = ?"),
                            { passageText, today(), text(*passage, "recordguid"), destGroup });
                    if (updated == 0
                        && dest()
                               .scalar(QStringLiteral("SELECT 1 FROM CC_Questions_Comprehensive WHERE GroupID = ?"),
                                   { destGroup })
                               .isNull())
                        dest().execute(
                            QStringLiteral("INSERT INTO CC_Questions_Comprehensive (GroupID, QuestionText, "
                                           "InsertedDate, LastUpdateDate, RecordGUID) VALUES (?, ?, ?, ?, ?)"),
                            { destGroup, passageText, today(), today(), text(*passage, "recordguid") });
                }
                for (const QVariantHash& member : members) {
                    handled.insert(id(member, "questionid"));
                    writeQuestion(member, destChapterId, destGroup, topic);
                }
            });
            caption(QStringLiteral(" Transferred -> Ch.No.: ") + m_chapterNoText + QStringLiteral(" Q.No.: ")
                + QString::number(n));
        }
        AddReportLine(QStringLiteral("CC_QUESTION"));
    });
}

void clsDBSync::TransferAnswerData(qint64 sourceQuestionId, qint64 destQuestionId)
{
    asStep(Answers, QStringLiteral("TransferAnswerData"), [&] {
        // The chapter cache is used when present; a question with no answers gets an empty list,
        // which writes nothing and adds no report line.
        const QList<QVariantHash> rows = m_chapterAnswers
            ? m_chapterAnswers->value(sourceQuestionId)
            : readRows(source(),
                QStringLiteral("SELECT AnswerID, QuestionID, IsCorrect, AnswerText, CorrectSequence, RecordGUID "
                               "FROM CC_Answer WHERE QuestionID = ? ORDER BY AnswerID"),
                { sourceQuestionId });
        if (rows.isEmpty())
            return;
        // The answers have no record of their own: they are written within the caller's record,
        // the question's.
        for (const QVariantHash& row : rows) {
            const QString guid = requireGuid(row);
            const QVariant sourceId = row.value(QStringLiteral("answerid"));
            const QString answerText = convertText(text(row, "answertext"));
            const qint64 isCorrect = qint64(number(row, "iscorrect"));
            const QString sequence = literal(row, "correctsequence");
            if (GetRecordID(QStringLiteral("AnswerID"), QStringLiteral("CC_Answer"), guid) > 0) {
                if (dest().execute(QStringLiteral("UPDATE CC_Answer SET QuestionID = ?, IsCorrect = ?, AnswerText = ?, "
                                                  "CorrectSequence = ? WHERE RecordGUID = ?"),
                        { destQuestionId, isCorrect, answerText, sequence, guid })
                    == 0)
                    throw platform::Error(ErrorNumber(Answers), couldNotUpdate(QStringLiteral("AnswerID"), sourceId));
            } else {
                const qint64 newId = GetDestinationNextID(QStringLiteral("AnswerID"), QStringLiteral("CC_Answer"));
                if (dest().execute(
                        QStringLiteral("INSERT INTO CC_Answer (AnswerID, QuestionID, IsCorrect, AnswerText, "
                                       "CorrectSequence, LastUpdateDate, RecordGUID) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                        { newId, destQuestionId, isCorrect, answerText, sequence, today(), guid })
                    == 0)
                    throw platform::Error(ErrorNumber(Answers), couldNotInsert(QStringLiteral("AnswerID"), sourceId));
            }
        }
        AddReportLine(QStringLiteral("CC_Answer"));
    });
}

void clsDBSync::TransferQuestionYearData(qint64 sourceQuestionId, qint64 destQuestionId)
{
    asStep(Questions, QStringLiteral("TransferQuestionYearData"), [&] {
        const QList<QVariantHash> rows = m_chapterYears
            ? m_chapterYears->value(sourceQuestionId)
            : readRows(source(),
                QStringLiteral("SELECT QuestionYearID, QuestionID, QuestionYear, RecordGUID FROM CC_QuestionYear "
                               "WHERE QuestionID = ? ORDER BY QuestionYearID"),
                { sourceQuestionId });
        if (rows.isEmpty())
            return;
        // The error messages quote the first year row's id, whichever row failed.
        const QVariant firstId = rows.first().value(QStringLiteral("questionyearid"));
        for (const QVariantHash& row : rows) {
            // Called from writeQuestion, this record joins the question's, so its rows commit or
            // roll back together with the question.
            inRecord([&] {
                const QString guid = text(row, "recordguid");
                if (GetRecordID(QStringLiteral("QuestionYearID"), QStringLiteral("CC_QuestionYear"), guid) > 0) {
                    if (dest().execute(QStringLiteral("UPDATE CC_QuestionYear SET QuestionYear = ?, QuestionID = ? "
                                                      "WHERE RecordGUID = ?"),
                            { literal(row, "questionyear"), destQuestionId, guid })
                        == 0)
                        throw platform::Error(
                            ErrorNumber(Questions), couldNotUpdate(QStringLiteral("QuestionYearDataID"), firstId));
                } else {
                    const qint64 newId
                        = GetDestinationNextID(QStringLiteral("QuestionYearID"), QStringLiteral("CC_QuestionYear"));
                    if (dest().execute(
                            QStringLiteral("INSERT INTO CC_QuestionYear (QuestionYearID, QuestionID, "
                                           "QuestionYear, LastUpdateDate, RecordGUID) VALUES (?, ?, ?, ?, ?)"),
                            { newId, destQuestionId, literal(row, "questionyear"), today(), guid })
                        == 0)
                        throw platform::Error(
                            ErrorNumber(Questions), couldNotInsert(QStringLiteral("QuestionYearDataID"), firstId));
                }
            });
        }
        AddReportLine(QStringLiteral("CC_QuestionYear"));
    });
}

bool clsDBSync::CreateDemoStudent()
{
    bool created = false;
    try {
        // The student and the preferences row take the fixed id 1. Preferences are written only
        // when the student row was written, and they store the current board and class selections,
        // which are -1 when none is chosen.
        inRecord([&] {
            created = dest().execute(
                          QStringLiteral("INSERT INTO Stud_Student (StudentID, FirstName, LastName) VALUES (1, ?, ?)"),
                          { kDemoFirstName, kDemoLastName })
                > 0;
            if (created)
                dest().execute(QStringLiteral("INSERT INTO Preferences (PreferencesID, StudentID, Board, Class, "
                                              "Display_Introduction, Display_ToolTips, Enable_StartupHelp, "
                                              "Display_Instruction) VALUES (1, 1, ?, ?, 1, 1, 1, 1)"),
                    { m_boardId, m_classId });
        });
    } catch (const platform::Error& e) {
        // An error leaves with the demo-student step's number and the description as it stands,
        // without a prefix.
        throw platform::Error(ErrorNumber(DemoStudent), e.description());
    } catch (const std::exception& e) {
        throw platform::Error(ErrorNumber(DemoStudent), QString::fromUtf8(e.what()));
    }
    return created;
}

QString clsDBSync::CopyMediaFile(const QString& fileName, const QString& kind)
{
    if (fileName.isEmpty())
        return QString();
    // The kind "media" uses the media folders; any other kind uses the picture folders.
    const bool media = kind == QLatin1String("media");
    const QString from = media ? m_sourceMedia : m_sourceImages;
    const QString to = media ? m_destMedia : m_destImages;
    // A missing file or a name that is not plain raises. Files copied here are not recorded for a
    // record's rollback.
    if (!modFileUtils::IsPlainFileName(fileName) || !QFileInfo::exists(from + QLatin1Char('/') + fileName))
        throw platform::Error(
            ErrorNumber(MediaFile), QStringLiteral("File ") + fileName + QStringLiteral(" not found."));
    QDir().mkpath(to);
    return modFileUtils::CopyMediaFile(from, to, fileName, QString());
}

qint32 clsDBSync::GetLastFlashCardSequence(qint64 chapterId)
{
    const qint32 next = modMainModule::GetNextSequence(
        QStringLiteral("Sequence"), QStringLiteral("CC_FlashCard"), QStringLiteral("ChapterID"), chapterId);
    // The next sequence less one is the last used, floored at 0: a next value of 8 gives 7, and 0
    // gives 0.
    return qMax(0, next - 1);
}

bool clsDBSync::UpdateContentImage(int mode, qint64 contentImageId, const QString& imageName, const QString& imagePath)
{
    QString statement;
    try {
        // Mode 4 deletes the row by id in a transaction of its own; if no row is deleted, it
        // raises.
        if (mode == 4) {
            db::Transaction transaction(dest());
            statement = QStringLiteral("DELETE FROM CC_ContentImage WHERE ContentImageID = ?");
            if (dest().execute(statement, { contentImageId }) == 0)
                throw platform::Error(ErrorNumber(0), QStringLiteral("No picture row was deleted."));
            transaction.commit();
            return true;
        }
        const QString name = imageName.trimmed();
        const QVariant found
            = dest().scalar(QStringLiteral("SELECT ContentImageID FROM CC_ContentImage WHERE ImagePath = ?"), { name });
        // A picture already stored under the same quoted name is reused: its id becomes
        // m_contentImageId and no file is copied.
        if (!found.isNull()) {
            m_contentImageId = found.toLongLong();
            return true;
        }
        // The name comes quoted; the file is stored under the name between the quotes, which must not
        // lead out of the images folder.
        const QString fileName = name.mid(1, name.size() - 2);
        if (!modFileUtils::IsPlainFileName(fileName))
            throw platform::Error(
                ErrorNumber(MediaFile), QStringLiteral("\"%1\" is not a plain file name.").arg(fileName));
        db::Transaction transaction(dest());
        statement
            = QStringLiteral("INSERT INTO CC_ContentImage (ImagePath, LastUpdateDate, RecordGUID) VALUES (?, ?, ?)");
        if (dest().execute(statement, { literal(name), today(), modRecordGUID::CreateGUID() }) == 0)
            throw platform::Error(ErrorNumber(0), QStringLiteral("No picture row was written."));
        QDir().mkpath(m_destImages);
        const QString target = m_destImages + QLatin1Char('/') + fileName;
        // Any file already at the target is removed before the copy. A failed copy raises before
        // the commit, so the new row is not committed.
        QFile::remove(target);
        if (!QFile::copy(imagePath, target))
            throw platform::Error(53, QStringLiteral("File not found"));
        // The new row's id is read as the largest ContentImageID, within the same transaction.
        const QVariant id = dest().scalar(QStringLiteral("SELECT MAX(ContentImageID) FROM CC_ContentImage"));
        if (id.isNull())
            throw platform::Error(ErrorNumber(0), QStringLiteral("Image ID not found."));
        m_contentImageId = id.toLongLong();
        transaction.commit();
        return true;
    } catch (const std::exception& e) {
        modMainModule::ReportError(QStringLiteral(" clsDBSync - UpdateContentImage "), e);
        // The error is reported, and the statement being run is shown when it had been set.
        if (!statement.isEmpty())
            modMainModule::ShowAlert(QString(), 0, statement, 64, modMainModule::AppTitle);
        return false;
    }
}
