#pragma once

#include "platform/Error.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

// Error numbers the database layer raises (SQLite result codes are passed through as they are).
enum : long {
    ErrFileMissing = 3024, // the database file does not exist
    ErrNotADatabase = 26, // SQLITE_NOTADB: no database, or the wrong key
    ErrWrongKey = 3031, // the file is encrypted and the key does not open it
    ErrNoConnection = 3704, // operation on a closed connection or recordset
    ErrNoCurrentRecord = 3021,
    ErrFieldNotFound = 3265,
    ErrFileInUse = 3045, // another program has the file open, or has it to itself
};

// An advisory lock on the companion file beside a database (its name followed by "-lock"): every
// open connection holds it shared, and whatever must have the database to itself (restore,
// compaction) holds it exclusively. The lock belongs to this object, not to the process, so two
// holders in one process see each other as they would in two.
class FileLock
{
public:
    enum class Mode { Shared, Exclusive };

    FileLock() = default;
    ~FileLock();
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;

    // Takes the lock without waiting; false when another holder prevents it. A shared lock is
    // skipped (answering true) where no lock file can be kept, as in a folder that cannot be written.
    bool acquire(const QString& databasePath, Mode mode);
    // Changes the mode of the lock held, without letting go of it; false (the lock as it was) when
    // another holder prevents it or no lock is held.
    bool change(Mode mode);
    bool held() const { return m_fd >= 0; }
    void release();

    static QString lockFileOf(const QString& databasePath);

private:
    int m_fd = -1;
};

// How a database file looks from outside, read from its first bytes.
enum class FileKind { Missing, Empty, PlainSqlite, Encrypted };
FileKind inspectFile(const QString& path);

// How many keys the program has derived from a passphrase and a file's salt (for tests): a file is
// opened by the key derived for its salt, once for each passphrase and salt.
int keyDerivations();

// One connection to an encrypted database file. Errors are raised as platform::Error.
class Connection
{
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // How the connection takes its part of the database's FileLock: None where the caller holds it
    // already, or the file is a new one nobody else knows.
    enum class Locking { Shared, None };

    // Opens the file with the key; with create false a missing file is an error.
    // A key that does not open the file and a file that is no database are told apart
    // (ErrWrongKey / ErrNotADatabase) by the file's header. While open the connection holds the
    // file's lock shared (ErrFileInUse when another has it to itself), unless the caller holds it.
    void open(const QString& path, const QByteArray& key, bool create = false, Locking locking = Locking::Shared);
    void close();
    bool isOpen() const { return m_db != nullptr; }
    const QString& path() const { return m_path; }
    sqlite3* handle() const { return m_db; }

    // Runs one statement with positional parameters; answers the records affected. Statements are
    // prepared once per text and kept on the connection (see Statement).
    qint64 execute(const QString& sql, const QVariantList& params = {});
    // Runs a script of several statements without parameters.
    void executeScript(const QString& sql);
    // The first column of the first row, or a null QVariant when there is none.
    QVariant scalar(const QString& sql, const QVariantList& params = {});

    // Transactions nest: the outermost is BEGIN IMMEDIATE, inner ones are savepoints.
    void begin();
    void commit();
    void rollback();
    int transactionDepth() const { return m_depth; }
    // Changes whenever rows this connection wrote may have been undone, or others may write again:
    // at every rollback (of a savepoint too), at the outermost commit, at open and at close. What was
    // read in a transaction holds while it stays the same.
    quint64 transactionEpoch() const { return m_epoch; }

    // A long run of writes into a file no one else has open (a transfer's destination): takes the
    // file to itself and writes through a write-ahead log, whose commits cost a fraction of the
    // usual journal's. False, changing nothing, when another connection (of this program or
    // another) has the file open, inside a transaction, or on a file opened without its lock.
    // endSoleWriterRun() returns the file to its usual journal and lets others open it again: one
    // file, nothing left beside it. A run killed half-way leaves the log beside the file, and the
    // next open takes the batches committed from it.
    bool beginSoleWriterRun();
    void endSoleWriterRun();
    bool soleWriterRun() const { return m_soleWriter; }

    // The statements kept prepared and idle (for tests).
    int cachedStatementCount() const;

    qint64 lastInsertRowId() const;

    // Raises a platform::Error for a SQLite result code of this connection.
    [[noreturn]] void raise(int rc, const QString& context = {}) const;

    // Expires when the connection closes, so record sets opened on it can tell.
    std::weak_ptr<const int> aliveToken() const { return m_alive; }

    struct StatementCache;

private:
    friend class Statement;
    void dropStatementCache();

    std::shared_ptr<const int> m_alive = std::make_shared<const int>(0);
    std::shared_ptr<StatementCache> m_cache;
    sqlite3* m_db = nullptr;
    QString m_path;
    int m_depth = 0;
    quint64 m_epoch = 0;
    bool m_soleWriter = false;
    int m_synchronousBefore = -1;
    int m_cacheSizeBefore = 0;
    FileLock m_lock;
};

// A prepared statement. The connection keeps one idle statement per text: a Statement takes it
// when there is one, else prepares its own, and hands it back reset and unbound when it ends (a
// statement of that text already idle wins, and the other is finalised). A statement in use is never
// handed out twice, so a query run again inside its own loop gets a statement of its own. The kept
// statements are finalised when the connection closes or this connection changes the schema (any
// change of it elsewhere SQLite notices and prepares the statement again).
class Statement
{
public:
    Statement(Connection& conn, const QString& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void bindAll(const QVariantList& params);
    void bind(int index, const QVariant& value); // 1-based
    bool step(); // true while a row is there
    void reset();
    int columnCount() const;
    QString columnName(int i) const;
    QVariant value(int i) const;
    sqlite3_stmt* handle() const { return m_stmt; }

private:
    Connection& m_conn;
    sqlite3_stmt* m_stmt = nullptr;
    std::weak_ptr<Connection::StatementCache> m_cache;
    QString m_sql;
    bool m_changesSchema = false;
};

// A page cache of at least kibibytes on the connection while it lives (for a run that reads or
// writes more pages than the usual cache holds); the size the connection had afterwards. A cache
// already that large is left alone.
class LargerPageCache
{
public:
    LargerPageCache(Connection& conn, int kibibytes);
    ~LargerPageCache();
    LargerPageCache(const LargerPageCache&) = delete;
    LargerPageCache& operator=(const LargerPageCache&) = delete;

private:
    Connection& m_conn;
    int m_before;
    bool m_changed = false;
};

// Keeps a transaction open for its lifetime; rolls back unless committed.
class Transaction
{
public:
    explicit Transaction(Connection& conn);
    ~Transaction();
    Transaction(Transaction&& other) noexcept;
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    Transaction& operator=(Transaction&&) = delete;

    void commit();
    void rollback();
    bool active() const { return m_conn != nullptr; }

private:
    Connection* m_conn;
};

// Many records written in one run (imports, transfers between files): each record in a savepoint of
// its own, so a record is stored whole or not at all, inside write transactions that are committed
// every maxRecords records and at the end. One commit of an encrypted file costs far more than a
// savepoint, and between batches other users of the file get their turn. A run whose records wait
// on something slow between them (a server's answer) gives maxMilliseconds too, so that it does not
// keep others out of the file: the batch is then also committed once it is that old.
//
//   db::BatchedTransaction batch(conn);
//   for (...) {
//       batch.beginRecord();
//       try { write the record; batch.commitRecord(); } catch (...) { batch.rollbackRecord(); ... }
//   }
//   batch.finish();
//
// The hooks run inside each batch's transaction: afterBegin right after BEGIN IMMEDIATE (it may
// throw to refuse the batch, which is then rolled back), beforeCommit just before COMMIT. Destroyed
// unfinished, the open record is rolled back and the records done are committed.
//
// A run whose failure gives up the whole file (a copy that is removed unless every run into it
// ends well) needs no savepoint per record, and a savepoint is not free: the first change of every
// page in it is journalled, and in an encrypted file encrypted, once more. With Undo::Batch the
// records go straight into the batch's transaction; a record that fails undoes the whole open
// batch, and the batch then refuses to go on (beginRecord and commitRecord raise, finish commits
// nothing), so no part of a record is ever committed. The batches committed before it stay.
//
// A record that is one INSERT, UPDATE or DELETE needs no savepoint either: a statement that fails
// leaves nothing of itself behind (SQLite undoes it through its statement journal, and opens one
// only where the statement could fail half-way). With Undo::Statement the records go straight into
// the batch's transaction, and a record whose statement failed is dropped alone: the batch's other
// records stay and the batch goes on. A record that cannot be undone alone, because it changed
// rows and is rolled back all the same (or SQLite undid the whole transaction with its failure, as
// it does when the disk is full), undoes the open batch and gives it up, as with Undo::Batch.
class BatchedTransaction
{
public:
    static constexpr int kNoTimeLimit = -1;
    // What a failed record undoes: itself alone (each record in a savepoint), its whole batch, or
    // itself alone as a single statement that failed (no savepoint; see above).
    enum class Undo { Record, Batch, Statement };
    explicit BatchedTransaction(
        Connection& conn, int maxRecords = 50, int maxMilliseconds = kNoTimeLimit, Undo undo = Undo::Record);
    ~BatchedTransaction();
    BatchedTransaction(const BatchedTransaction&) = delete;
    BatchedTransaction& operator=(const BatchedTransaction&) = delete;

    void setHooks(std::function<void()> afterBegin, std::function<void()> beforeCommit);

    // Opens the batch's transaction when none is open, then the record's savepoint.
    void beginRecord();
    // Keeps the record; commits the batch when it is full (or old enough, with a time limit).
    void commitRecord();
    // Undoes the open record alone; the records before it stay in the batch. With Undo::Batch it
    // undoes the whole open batch and gives the batch up; so does Undo::Statement when the record
    // changed rows (its statement did not fail) or its failure took the transaction with it.
    void rollbackRecord();
    // Commits the records kept since the last commit.
    void finish();
    // With a time limit: commits the records kept when the batch is that old (and no record is
    // open). For a run to call while it waits on something slow between its records, so that the
    // file is not kept from its other users while it waits.
    void commitIfOld();
    // Undoes everything since the last commit.
    void abandon();

    bool recordOpen() const { return m_recordOpen; }
    int batchesCommitted() const { return m_batches; }
    // A record's failure undid the open batch (Undo::Batch, or Undo::Statement as above), and
    // nothing more is written.
    bool givenUp() const { return m_givenUp; }

private:
    void commitBatch();

    Connection& m_conn;
    int m_maxRecords;
    qint64 m_maxNanoseconds;
    int m_baseDepth;
    Undo m_undo;
    bool m_batchOpen = false;
    bool m_recordOpen = false;
    bool m_givenUp = false;
    int m_recordsInBatch = 0;
    int m_batches = 0;
    int m_changesBeforeRecord = 0; // Undo::Statement: the connection's count of rows changed
    qint64 m_batchStarted = 0;
    std::function<void()> m_afterBegin;
    std::function<void()> m_beforeCommit;
};

// A client-side record set with the members the program's lists rely on.
// Opened on a query it reads rows in windows, so a page of a large list fetches
// that page and not the table. It can also be built in memory (field list plus rows).
//
// A plain SELECT … FROM … [WHERE …] ORDER BY … whose order holds a key no two rows share (a table's
// only key column, as every list order ends in its row's id) is counted over its FROM and WHERE
// alone and read a page at a time: the page after or before the rows held continues from their
// sort key, the first and last pages are read from their end of the list, and only a jump far from
// both ends and from the rows held skips rows. Sort terms are repeated in a WHERE, so they name
// columns rather than result aliases (an alias makes the record set fall back to reading windows by
// OFFSET). The count is taken once; a page moved to after other users added or deleted rows shows
// the rows that now follow the rows held, and reads as end of file where the list now ends.
class Recordset
{
public:
    Recordset();
    ~Recordset();
    Recordset(Recordset&&) noexcept;
    Recordset& operator=(Recordset&&) noexcept;

    void open(Connection& conn, const QString& sql, const QVariantList& params = {});
    // In-memory record set: fields first, then rows.
    void openInMemory(const QStringList& fieldNames);
    void addRow(const QVariantList& values);
    void close();
    bool isOpen() const;

    bool eof() const;
    bool bof() const;
    qint64 recordCount() const;

    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();

    int fieldCount() const;
    QString fieldName(int index) const;
    int fieldIndex(const QString& name) const; // case-insensitive, -1 when absent
    // Fields of the current row. A missing field raises ErrFieldNotFound; no current row ErrNoCurrentRecord.
    QVariant field(int index) const;
    QVariant field(const QString& name) const;
    // The field as text, "" for null.
    QString text(const QString& name) const;
    QString text(int index) const;
    qint64 toLongLong(const QString& name) const;

    // Paging, 1-based as the lists use it.
    int pageSize() const;
    void setPageSize(int size);
    qint64 pageCount() const;
    qint64 absolutePage() const;
    void setAbsolutePage(qint64 page);
    qint64 absolutePosition() const; // 1-based; 0 when before the first or after the last row
    void setAbsolutePosition(qint64 position);

    // How many rows are held in memory now (for tests and benchmarks).
    qint64 cachedRowCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// The SQL text literal of a value for the LIKE operator with '\' as the escape character:
// %, _ and \ of the value are found as themselves, NUL characters are dropped. Bind the result;
// do not splice it. LIKE on every connection compares with full Unicode case folding, as does the
// collation FOLDCASE ("name = ? COLLATE FOLDCASE").
QString likeContains(const QString& value);
inline constexpr const char* kLikeEscape = " ESCAPE '\\'";

} // namespace db
