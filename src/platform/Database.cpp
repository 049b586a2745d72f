#include "platform/Database.h"

#include "platform/ColumnReads.h"

#include "platform/SqlShape.h"

#include <QAtomicInt>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QPasswordDigestor>
#include <QStringDecoder>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sqlcipher/sqlite3.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace db {

namespace {

constexpr qint64 kChunkRows = 512;

// What the user reads for an error of SQLite: its own text, except where a write failed for want of
// room. SQLite says so itself only where it met the full disk writing a page ("database or disk is
// full"); elsewhere, as in growing the shared memory beside a write-ahead log, it reports a "disk
// I/O error" whose system error tells the cause.
QString sqliteMessage(sqlite3* db, int rc)
{
    const int primary = rc & 0xff;
    const int systemError = db ? sqlite3_system_errno(db) : 0;
    if (primary == SQLITE_FULL || (primary == SQLITE_IOERR && (systemError == ENOSPC || systemError == EDQUOT))) {
        const char* file = db ? sqlite3_db_filename(db, "main") : nullptr;
        if (!file || !*file)
            return QStringLiteral("The disk is full: the database cannot be written. Make room on the disk and try "
                                  "again.");
        return QStringLiteral("The disk that holds the folder '%1' is full: the database cannot be written. Make room "
                              "on it, or choose a folder on another disk, and try again.")
            .arg(QDir::toNativeSeparators(QFileInfo(QString::fromUtf8(file)).absolutePath()));
    }
    if (db)
        return QString::fromUtf8(sqlite3_errmsg(db));
    return QString::fromUtf8(sqlite3_errstr(rc));
}

// The first page of an encrypted file is indistinguishable from random bytes; a file of zeros, of
// text or of any other structure that SQLite does not read is not one of ours.
bool looksEncrypted(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray page = f.read(1024);
    if (page.size() < 1024)
        return false;
    bool seen[256] = {};
    int distinct = 0;
    for (const char c : page) {
        bool& s = seen[static_cast<unsigned char>(c)];
        if (!s) {
            s = true;
            ++distinct;
        }
    }
    return distinct >= 160;
}

QString textOf(sqlite3_value* value)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(value)), sqlite3_value_bytes(value));
}

QList<uint> foldedCodePoints(const QString& text)
{
    return text.toCaseFolded().toUcs4();
}

// LIKE with full Unicode case folding ('%', '_' and an optional escape character), over the whole
// text including any NUL inside it. Wildcards are matched by backtracking to the last '%' only,
// which keeps the time linear in text times pattern. `text(i)` is the folded code point at i.
template <typename Text>
bool foldedLike(const QList<uint>& pattern, qsizetype length, const Text& text, uint escape, bool hasEscape)
{
    qsizetype p = 0, t = 0;
    qsizetype starP = -1, starT = 0;
    while (t < length) {
        if (p < pattern.size()) {
            const uint c = pattern.at(p);
            if (c == '%' && !(hasEscape && c == escape)) {
                starP = ++p;
                starT = t;
                continue;
            }
            if (hasEscape && c == escape && p + 1 < pattern.size()) {
                if (pattern.at(p + 1) == text(t)) {
                    p += 2;
                    ++t;
                    continue;
                }
            } else if ((c == '_' && !(hasEscape && c == escape)) || c == text(t)) {
                ++p;
                ++t;
                continue;
            }
        }
        if (starP < 0)
            return false;
        p = starP;
        t = ++starT;
    }
    while (p < pattern.size() && pattern.at(p) == '%' && !(hasEscape && escape == '%'))
        ++p;
    return p == pattern.size();
}

// The folded code points of an argument that stays the same from row to row (the pattern and the
// escape of a search), kept with the statement by SQLite while it does.
const QList<uint>& foldedArgument(sqlite3_context* context, sqlite3_value** argv, int index)
{
    if (auto* kept = static_cast<const QList<uint>*>(sqlite3_get_auxdata(context, index)))
        return *kept;
    auto* folded = new QList<uint>(foldedCodePoints(textOf(argv[index])));
    sqlite3_set_auxdata(context, index, folded, [](void* p) { delete static_cast<QList<uint>*>(p); });
    // SQLite may have let go of it already (an argument that changes from row to row).
    if (auto* kept = static_cast<const QList<uint>*>(sqlite3_get_auxdata(context, index)))
        return *kept;
    thread_local QList<uint> once;
    once = foldedCodePoints(textOf(argv[index]));
    return once;
}

// The folding of the characters most texts are written in (Latin, Greek, Cyrillic and others
// below U+0800), looked up rather than asked for each time.
constexpr char16_t kFoldTableSize = 0x800;
const uint* foldTable()
{
    static const std::vector<uint> table = [] {
        std::vector<uint> t(kFoldTableSize);
        for (char32_t c = 0; c < kFoldTableSize; ++c)
            t[c] = QChar::toCaseFolded(c);
        return t;
    }();
    return table.data();
}

// Decodes proper UTF-8 and folds it in one pass into `out` (room for `length` code points); the
// number written, or -1 for anything textOf() would read otherwise (bytes that are no proper UTF-8,
// a leading byte order mark, a noncharacter), which is left to QString's own decoding.
qsizetype foldUtf8(const unsigned char* bytes, int length, uint* out)
{
    const uint* table = foldTable();
    uint* const start = out;
    if (length >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
        return -1;
    const auto continuation = [&](int at) { return at < length && (bytes[at] & 0xC0) == 0x80; };
    for (int i = 0; i < length;) {
        const uint b = bytes[i];
        if (b < 0x80) {
            *out++ = table[b];
            ++i;
            continue;
        }
        char32_t c;
        if (b >= 0xC2 && b <= 0xDF && continuation(i + 1)) {
            c = ((b & 0x1F) << 6) | (bytes[i + 1] & 0x3F);
            i += 2;
        } else if (b >= 0xE0 && b <= 0xEF && continuation(i + 1) && continuation(i + 2)) {
            c = ((b & 0x0F) << 12) | ((bytes[i + 1] & 0x3F) << 6) | (bytes[i + 2] & 0x3F);
            if (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF))
                return -1;
            i += 3;
        } else if (b >= 0xF0 && b <= 0xF4 && continuation(i + 1) && continuation(i + 2) && continuation(i + 3)) {
            c = ((b & 0x07) << 18) | ((bytes[i + 1] & 0x3F) << 12) | ((bytes[i + 2] & 0x3F) << 6)
                | (bytes[i + 3] & 0x3F);
            if (c < 0x10000 || c > 0x10FFFF)
                return -1;
            i += 4;
        } else {
            return -1;
        }
        if ((c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE)
            return -1;
        *out++ = c < kFoldTableSize ? table[c] : uint(QChar::toCaseFolded(c));
    }
    return out - start;
}

void likeFunction(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return; // NULL, as SQLite's own LIKE answers
    uint escape = 0;
    if (argc == 3) {
        const QList<uint>& e = foldedArgument(context, argv, 2);
        if (e.size() != 1) {
            sqlite3_result_error(context, "ESCAPE expression must be a single character", -1);
            return;
        }
        escape = e.first();
    }
    const QList<uint>& pattern = foldedArgument(context, argv, 0);
    const auto* bytes = sqlite3_value_text(argv[1]);
    const int length = sqlite3_value_bytes(argv[1]);
    // Decoded and folded into a buffer kept from row to row.
    thread_local std::vector<uint> folded;
    if (folded.size() < size_t(length) + 1)
        folded.resize(size_t(length) + 1);
    qsizetype count = foldUtf8(bytes, length, folded.data());
    if (count < 0) {
        // As textOf() decodes: a leading byte order mark dropped, what is no UTF-8 replaced.
        const QList<uint> read = foldedCodePoints(textOf(argv[1]));
        std::copy(read.cbegin(), read.cend(), folded.begin());
        count = read.size();
    }
    const uint* text = folded.data();
    const bool match = foldedLike(
        pattern, count, [text](qsizetype i) { return text[i]; }, escape, argc == 3);
    sqlite3_result_int(context, match ? 1 : 0);
}

int foldCaseCollation(void*, int lengthA, const void* a, int lengthB, const void* b)
{
    const QString x = QString::fromUtf8(static_cast<const char*>(a), lengthA).toCaseFolded();
    const QString y = QString::fromUtf8(static_cast<const char*>(b), lengthB).toCaseFolded();
    return x.compare(y);
}

// SQLite's NOCASE and LIKE fold only A-Z: every connection gets LIKE with full Unicode case folding
// and the collation FOLDCASE for the comparisons that must not regard letter case.
void registerCaseFolding(sqlite3* handle)
{
    for (int args : { 2, 3 })
        sqlite3_create_function(
            handle, "like", args, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, likeFunction, nullptr, nullptr);
    sqlite3_create_collation(handle, "FOLDCASE", SQLITE_UTF8, nullptr, foldCaseCollation);
}

} // namespace

FileKind inspectFile(const QString& path)
{
    QFile f(path);
    if (!f.exists())
        return FileKind::Missing;
    if (!f.open(QIODevice::ReadOnly))
        return FileKind::Missing;
    const QByteArray head = f.read(16);
    if (head.isEmpty())
        return FileKind::Empty;
    if (head.startsWith("SQLite format 3"))
        return FileKind::PlainSqlite;
    return FileKind::Encrypted;
}

// ---------------------------------------------------------------------------
FileLock::~FileLock()
{
    release();
}

FileLock::FileLock(FileLock&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1))
{
}

FileLock& FileLock::operator=(FileLock&& other) noexcept
{
    if (this != &other) {
        release();
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

QString FileLock::lockFileOf(const QString& databasePath)
{
    return databasePath + QStringLiteral("-lock");
}

namespace {
// Sets the lock on the open file description (not the process): closing another descriptor of
// the same file elsewhere in the program does not drop it.
int setLock(int fd, FileLock::Mode mode)
{
    struct flock lock = {};
    lock.l_type = mode == FileLock::Mode::Shared ? F_RDLCK : F_WRLCK;
    lock.l_whence = SEEK_SET;
    int rc = ::fcntl(fd, F_OFD_SETLK, &lock);
    if (rc != 0 && errno == EINVAL) {
        lock.l_pid = 0;
        rc = ::fcntl(fd, F_SETLK, &lock);
    }
    return rc;
}
} // namespace

bool FileLock::change(Mode mode)
{
    return m_fd >= 0 && setLock(m_fd, mode) == 0;
}

bool FileLock::acquire(const QString& databasePath, Mode mode)
{
    release();
    const QByteArray name = QFile::encodeName(lockFileOf(databasePath));
    int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0 && mode == Mode::Shared)
        fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return mode == Mode::Shared;
    if (setLock(fd, mode) != 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

void FileLock::release()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

// ---------------------------------------------------------------------------
// The idle prepared statements of a connection, one per text, the least recently used finalised
// first when there are too many.
struct Connection::StatementCache
{
    static constexpr qsizetype kMaxIdle = 200;

    struct Idle
    {
        sqlite3_stmt* statement = nullptr;
        quint64 lastUse = 0;
    };
    QHash<QString, Idle> idle;
    quint64 clock = 0;

    StatementCache() = default;
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;
    ~StatementCache() { clear(); }

    void clear()
    {
        for (const Idle& i : std::as_const(idle))
            sqlite3_finalize(i.statement);
        idle.clear();
    }

    sqlite3_stmt* take(const QString& sql)
    {
        const auto found = idle.find(sql);
        if (found == idle.end())
            return nullptr;
        sqlite3_stmt* statement = found->statement;
        idle.erase(found);
        return statement;
    }

    void give(const QString& sql, sqlite3_stmt* statement)
    {
        // Reset, it holds no lock and no row; unbound, its next use starts from NULL parameters as
        // a new statement does.
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        if (idle.contains(sql)) {
            sqlite3_finalize(statement);
            return;
        }
        if (idle.size() >= kMaxIdle) {
            auto oldest = idle.begin();
            for (auto it = idle.begin(); it != idle.end(); ++it)
                if (it->lastUse < oldest->lastUse)
                    oldest = it;
            sqlite3_finalize(oldest->statement);
            idle.erase(oldest);
        }
        idle.insert(sql, { statement, ++clock });
    }
};

namespace {

// The page cache of a writer alone in its file, in KiB (SQLite takes a negative size as KiB).
constexpr int kSoleWriterCacheKiB = -131072;

// Statements after which the kept statements are prepared afresh.
bool changesSchema(const QString& sql)
{
    static const char* const words[] = { "CREATE", "DROP", "ALTER", "ATTACH", "DETACH" };
    qsizetype start = 0;
    while (start < sql.size() && (sql.at(start).isSpace() || sql.at(start) == QLatin1Char('(')))
        ++start;
    const QStringView rest = QStringView(sql).mid(start);
    for (const char* word : words) {
        const QLatin1StringView w(word);
        if (rest.startsWith(w, Qt::CaseInsensitive)
            && (rest.size() == w.size() || !rest.at(w.size()).isLetterOrNumber()))
            return true;
    }
    return false;
}

// The salt of an encrypted file (its first bytes); empty for a new or empty file and a plain one.
QByteArray saltOf(const QString& path)
{
    constexpr qsizetype kSaltSize = 16;
    QFile f(path);
    if (f.size() < 1024 || !f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray salt = f.read(kSaltSize);
    if (salt.size() != kSaltSize || salt.startsWith("SQLite format 3"))
        return {};
    return salt;
}

// The key given as it is, with the salt of the file it opens: SQLCipher then derives nothing.
QByteArray rawKey(const QByteArray& derived, const QByteArray& salt)
{
    return "x'" + derived.toHex() + salt.toHex() + '\'';
}

// The keys SQLCipher derives from a passphrase and a file's salt (PBKDF2-HMAC-SHA1 over the
// library's iteration count, 256 bits), each derived once in the program: the derivation is made
// slow on purpose, and every file opened by its passphrase would pay for it again. Kept in memory
// only, and only keys that opened a file.
class DerivedKeys
{
public:
    QByteArray find(const QByteArray& passphrase, const QByteArray& salt)
    {
        const QMutexLocker locker(&m_mutex);
        return m_keys.value(salt + passphrase);
    }

    void keep(const QByteArray& passphrase, const QByteArray& salt, const QByteArray& derived)
    {
        const QMutexLocker locker(&m_mutex);
        m_keys.insert(salt + passphrase, derived);
    }

    // Empty when the library's settings are not the ones known here.
    QByteArray derive(const QByteArray& passphrase, const QByteArray& salt)
    {
        const int iterations = libraryIterations();
        if (iterations <= 0)
            return {};
        m_derivations.fetchAndAddRelaxed(1);
        return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha1, passphrase, salt, iterations, 32);
    }

    int derivations() const { return m_derivations.loadRelaxed(); }

private:
    // The iteration count a key given by passphrase is derived with, read from the library once;
    // 0 unless its cipher is the 256-bit one whose key is derived as above.
    static int libraryIterations()
    {
        static const int iterations = [] {
            sqlite3* probe = nullptr;
            int found = 0;
            if (sqlite3_open_v2(":memory:", &probe, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK
                && sqlite3_key(probe, "probe", 5) == SQLITE_OK) {
                const auto pragma = [probe](const char* sql) {
                    QByteArray value;
                    sqlite3_stmt* st = nullptr;
                    if (sqlite3_prepare_v2(probe, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
                        value = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
                    sqlite3_finalize(st);
                    return value;
                };
                if (pragma("PRAGMA cipher") == "AES-256-CBC" && pragma("PRAGMA cipher_version").startsWith("3."))
                    found = pragma("PRAGMA kdf_iter").toInt();
            }
            sqlite3_close(probe);
            return found;
        }();
        return iterations;
    }

    QMutex m_mutex;
    QHash<QByteArray, QByteArray> m_keys; // salt + passphrase -> key
    QAtomicInt m_derivations;
};

DerivedKeys& derivedKeys()
{
    static DerivedKeys keys;
    return keys;
}

} // namespace

int keyDerivations()
{
    return derivedKeys().derivations();
}

Connection::Connection() = default;

Connection::~Connection()
{
    close();
}

void Connection::open(const QString& path, const QByteArray& key, bool create, Locking locking)
{
    close();
    const QFileInfo info(path);
    if (!create && !info.exists())
        throw platform::Error(ErrFileMissing, QStringLiteral("Could not find file '%1'.").arg(path));
    if (info.exists() && info.isDir())
        throw platform::Error(ErrNotADatabase, QStringLiteral("'%1' is a folder, not a database file.").arg(path));
    // SQLite takes a file shorter than its smallest page for a new, empty database and would write
    // one into it.
    if (!create && info.exists() && info.size() < 512)
        throw platform::Error(ErrNotADatabase, QStringLiteral("Unrecognized database format '%1'.").arg(path));

    // Taken before the first read, so a file being restored or compacted is never read half-made.
    FileLock lock;
    if (locking == Locking::Shared && !lock.acquire(path, FileLock::Mode::Shared))
        throw platform::Error(
            ErrFileInUse, QStringLiteral("The database file '%1' is in use by another program.").arg(path));

    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    const auto openWith = [&](const QByteArray& codecKey, int& rc) {
        sqlite3* handle = nullptr;
        rc = sqlite3_open_v2(path.toUtf8().constData(), &handle, flags, nullptr);
        if (rc != SQLITE_OK) {
            const QString msg = sqliteMessage(handle, rc);
            sqlite3_close(handle);
            throw platform::Error(rc, msg);
        }
        if (!codecKey.isEmpty())
            sqlite3_key(handle, codecKey.constData(), codecKey.size());
        sqlite3_busy_timeout(handle, 10000);
        registerCaseFolding(handle);
        sqlite3_extended_result_codes(handle, 0);
        // SQLCipher reports a wrong key only at the first read.
        rc = sqlite3_exec(handle, "SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr);
        return handle;
    };

    // A file that has its salt is opened by the key derived from the passphrase and that salt, once
    // in the program; a new file, and one the derived key does not open, by the passphrase.
    sqlite3* handle = nullptr;
    int rc = SQLITE_NOTADB;
    const QByteArray salt = key.isEmpty() ? QByteArray() : saltOf(path);
    if (!salt.isEmpty()) {
        DerivedKeys& keys = derivedKeys();
        bool fresh = false;
        QByteArray derived = keys.find(key, salt);
        if (derived.isEmpty()) {
            derived = keys.derive(key, salt);
            fresh = true;
        }
        if (!derived.isEmpty()) {
            QByteArray raw = rawKey(derived, salt);
            handle = openWith(raw, rc);
            raw.fill('\0');
            if (rc == SQLITE_OK && fresh)
                keys.keep(key, salt, derived);
            derived.fill('\0');
            if (rc == SQLITE_NOTADB) {
                sqlite3_close(handle);
                handle = nullptr;
            }
        }
    }
    if (!handle)
        handle = openWith(key, rc);
    if (rc != SQLITE_OK) {
        QString msg = sqliteMessage(handle, rc);
        sqlite3_close(handle);
        if (rc == SQLITE_NOTADB) {
            // A file of whole pages that does not start like a plain database is an encrypted one
            // that the key does not open; anything else is no database of ours.
            const FileKind kind = inspectFile(path);
            const qint64 size = QFileInfo(path).size();
            if (kind == FileKind::Encrypted && size >= 1024 && size % 1024 == 0 && looksEncrypted(path))
                throw platform::Error(ErrWrongKey, QStringLiteral("Not a valid password."));
            throw platform::Error(ErrNotADatabase, QStringLiteral("Unrecognized database format '%1'.").arg(path));
        }
        throw platform::Error(rc, msg);
    }
    sqlite3_exec(handle, "PRAGMA foreign_keys = OFF; PRAGMA journal_mode = DELETE;", nullptr, nullptr, nullptr);
    m_db = handle;
    m_path = path;
    m_depth = 0;
    ++m_epoch;
    m_cache = std::make_shared<StatementCache>();
    m_lock = std::move(lock);
}

void Connection::close()
{
    m_alive = std::make_shared<const int>(0);
    if (m_db && m_soleWriter) {
        // What is not committed goes, as closing would take it; the file becomes one file again.
        if (!sqlite3_get_autocommit(m_db))
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        m_depth = 0;
        try {
            endSoleWriterRun();
        } catch (const std::exception&) {
        }
    }
    dropStatementCache();
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
    m_lock.release();
    m_path.clear();
    m_depth = 0;
    m_soleWriter = false;
    ++m_epoch;
}

void Connection::dropStatementCache()
{
    // Statements still in use finalise themselves when they end.
    m_cache.reset();
}

int Connection::cachedStatementCount() const
{
    return m_cache ? int(m_cache->idle.size()) : 0;
}

bool Connection::beginSoleWriterRun()
{
    if (!m_db || m_soleWriter || m_depth > 0 || !sqlite3_get_autocommit(m_db))
        return false;
    if (!m_lock.change(FileLock::Mode::Exclusive))
        return false;
    try {
        m_synchronousBefore = scalar(QStringLiteral("PRAGMA synchronous")).toInt();
        // Taken to itself before the log starts, the log needs no shared-memory file beside it.
        execute(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE"));
        if (scalar(QStringLiteral("PRAGMA journal_mode = WAL"))
                .toString()
                .compare(QLatin1String("wal"), Qt::CaseInsensitive)
            != 0) {
            execute(QStringLiteral("PRAGMA locking_mode = NORMAL"));
            scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
            m_lock.change(FileLock::Mode::Shared);
            return false;
        }
        // A commit is written to the log without waiting for the disk; the file is made durable
        // when the run ends. A failure of power loses the last batches, never the file.
        execute(QStringLiteral("PRAGMA synchronous = NORMAL"));
        // The pages of the run stay in memory (the file is this connection's alone, so what it holds
        // stays true between batches): an index written in no particular order is not read back and
        // decrypted again for every few records, nor written out before its batch ends.
        m_cacheSizeBefore = scalar(QStringLiteral("PRAGMA cache_size")).toInt();
        execute(QStringLiteral("PRAGMA cache_size = %1").arg(kSoleWriterCacheKiB));
    } catch (...) {
        m_lock.change(FileLock::Mode::Shared);
        throw;
    }
    m_soleWriter = true;
    return true;
}

void Connection::endSoleWriterRun()
{
    if (!m_soleWriter || !m_db)
        return;
    if (m_depth > 0 || !sqlite3_get_autocommit(m_db))
        throw platform::Error(ErrNoConnection, QStringLiteral("A transaction is still open."));
    // Back to the usual journal: the log is written into the file and removed.
    const QString mode = scalar(QStringLiteral("PRAGMA journal_mode = DELETE")).toString();
    if (mode.compare(QLatin1String("delete"), Qt::CaseInsensitive) != 0)
        raise(SQLITE_BUSY, QStringLiteral("PRAGMA journal_mode = DELETE"));
    m_soleWriter = false;
    if (m_synchronousBefore >= 0)
        execute(QStringLiteral("PRAGMA synchronous = %1").arg(m_synchronousBefore));
    if (m_cacheSizeBefore != 0)
        execute(QStringLiteral("PRAGMA cache_size = %1").arg(m_cacheSizeBefore));
    execute(QStringLiteral("PRAGMA locking_mode = NORMAL"));
    // The exclusive lock goes with the next read.
    scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    m_lock.change(FileLock::Mode::Shared);
}

void Connection::raise(int rc, const QString& context) const
{
    // The statement goes with the error as its source, never into the text a user reads.
    if (rc == SQLITE_CANTOPEN || rc == SQLITE_READONLY || rc == SQLITE_PERM) {
        const QString folder = QFileInfo(m_path).absolutePath();
        throw platform::Error(rc,
            QStringLiteral("The database cannot be written: the folder '%1' or the file in it is "
                           "read-only for you. Ask your administrator for the right to change them.")
                .arg(QDir::toNativeSeparators(folder)),
            context);
    }
    throw platform::Error(rc, sqliteMessage(m_db, rc), context);
}

qint64 Connection::execute(const QString& sql, const QVariantList& params)
{
    Statement st(*this, sql);
    st.bindAll(params);
    while (st.step()) { }
    return sqlite3_changes(m_db);
}

void Connection::executeScript(const QString& sql)
{
    if (!m_db)
        throw platform::Error(ErrNoConnection, QStringLiteral("The connection is closed."));
    // A script may change the schema and end transactions.
    if (m_cache)
        m_cache->clear();
    ++m_epoch;
    char* err = nullptr;
    const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        // The text sqlite3_exec() hands back is the connection's own message.
        const QString msg = sqliteMessage(m_db, rc);
        sqlite3_free(err);
        throw platform::Error(rc, msg);
    }
}

QVariant Connection::scalar(const QString& sql, const QVariantList& params)
{
    Statement st(*this, sql);
    st.bindAll(params);
    if (st.step())
        return st.value(0);
    return {};
}

void Connection::begin()
{
    if (m_depth == 0)
        execute(QStringLiteral("BEGIN IMMEDIATE"));
    else
        execute(QStringLiteral("SAVEPOINT ql_sp%1").arg(m_depth));
    ++m_depth;
}

void Connection::commit()
{
    if (m_depth <= 0)
        throw platform::Error(ErrNoConnection, QStringLiteral("No transaction is active."));
    if (m_depth == 1) {
        ++m_epoch;
        execute(QStringLiteral("COMMIT"));
    } else {
        execute(QStringLiteral("RELEASE ql_sp%1").arg(m_depth - 1));
    }
    --m_depth;
}

void Connection::rollback()
{
    if (m_depth <= 0)
        throw platform::Error(ErrNoConnection, QStringLiteral("No transaction is active."));
    --m_depth;
    ++m_epoch;
    if (m_depth == 0) {
        if (m_db && !sqlite3_get_autocommit(m_db))
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    } else {
        const QByteArray sp = QStringLiteral("ROLLBACK TO ql_sp%1; RELEASE ql_sp%1;").arg(m_depth).toUtf8();
        sqlite3_exec(m_db, sp.constData(), nullptr, nullptr, nullptr);
    }
}

qint64 Connection::lastInsertRowId() const
{
    return m_db ? sqlite3_last_insert_rowid(m_db) : 0;
}

// ---------------------------------------------------------------------------
Statement::Statement(Connection& conn, const QString& sql)
    : m_conn(conn)
    , m_cache(conn.m_cache)
    , m_sql(sql)
{
    if (!conn.handle())
        throw platform::Error(ErrNoConnection, QStringLiteral("The connection is closed."));
    if (conn.m_cache)
        m_stmt = conn.m_cache->take(sql);
    if (m_stmt)
        return;
    const QByteArray text = sql.toUtf8();
    const int rc = sqlite3_prepare_v2(conn.handle(), text.constData(), text.size(), &m_stmt, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        conn.raise(rc, sql);
    }
    m_changesSchema = changesSchema(sql);
}

Statement::~Statement()
{
    if (!m_stmt)
        return;
    const std::shared_ptr<Connection::StatementCache> cache = m_cache.lock();
    if (cache && !m_changesSchema) {
        cache->give(m_sql, m_stmt);
        return;
    }
    sqlite3_finalize(m_stmt);
    if (cache)
        cache->clear();
}

void Statement::bindAll(const QVariantList& params)
{
    for (int i = 0; i < params.size(); ++i)
        bind(i + 1, params.at(i));
}

void Statement::bind(int index, const QVariant& value)
{
    int rc = SQLITE_OK;
    if (!value.isValid() || value.isNull()) {
        rc = sqlite3_bind_null(m_stmt, index);
    } else {
        switch (value.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
            rc = sqlite3_bind_int64(m_stmt, index, value.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(m_stmt, index, value.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray b = value.toByteArray();
            rc = sqlite3_bind_blob64(m_stmt, index, b.constData(), b.size(), SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QByteArray t = value.toString().toUtf8();
            rc = sqlite3_bind_text64(m_stmt, index, t.constData(), t.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
            break;
        }
        }
    }
    if (rc != SQLITE_OK)
        m_conn.raise(rc, QStringLiteral("bind %1").arg(index));
}

bool Statement::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    m_conn.raise(rc, QString::fromUtf8(sqlite3_sql(m_stmt)));
}

void Statement::reset()
{
    sqlite3_reset(m_stmt);
}

int Statement::columnCount() const
{
    return sqlite3_column_count(m_stmt);
}

QString Statement::columnName(int i) const
{
    return QString::fromUtf8(sqlite3_column_name(m_stmt, i));
}

QVariant Statement::value(int i) const
{
    switch (sqlite3_column_type(m_stmt, i)) {
    case SQLITE_INTEGER:
        return QVariant(static_cast<qlonglong>(sqlite3_column_int64(m_stmt, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt, i));
    case SQLITE_TEXT: {
        // Decoded so that a leading U+FEFF stays part of the text.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::ConvertInitialBom);
        return QVariant(QString(utf8.decode(QByteArrayView(
            reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, i)), sqlite3_column_bytes(m_stmt, i)))));
    }
    case SQLITE_BLOB:
        return QVariant(
            QByteArray(static_cast<const char*>(sqlite3_column_blob(m_stmt, i)), sqlite3_column_bytes(m_stmt, i)));
    default:
        return QVariant();
    }
}

bool isNullAt(const Statement& st, int i)
{
    return sqlite3_column_type(st.handle(), i) == SQLITE_NULL;
}

bool isNumberAt(const Statement& st, int i)
{
    const int type = sqlite3_column_type(st.handle(), i);
    return type == SQLITE_INTEGER || type == SQLITE_FLOAT;
}

qint64 int64At(const Statement& st, int i)
{
    switch (sqlite3_column_type(st.handle(), i)) {
    case SQLITE_INTEGER:
        return sqlite3_column_int64(st.handle(), i);
    case SQLITE_NULL:
        return 0;
    default:
        return st.value(i).toLongLong();
    }
}

double doubleAt(const Statement& st, int i)
{
    switch (sqlite3_column_type(st.handle(), i)) {
    case SQLITE_INTEGER:
        return double(sqlite3_column_int64(st.handle(), i));
    case SQLITE_FLOAT:
        return sqlite3_column_double(st.handle(), i);
    case SQLITE_NULL:
        return 0;
    default:
        return st.value(i).toDouble();
    }
}

// ---------------------------------------------------------------------------
LargerPageCache::LargerPageCache(Connection& conn, int kibibytes)
    : m_conn(conn)
    , m_before(conn.scalar(QStringLiteral("PRAGMA cache_size")).toInt())
{
    // A size is in KiB when negative, else in pages of at least 1 KiB: one that large stays.
    if (qAbs(m_before) >= kibibytes)
        return;
    m_conn.execute(QStringLiteral("PRAGMA cache_size = %1").arg(-kibibytes));
    m_changed = true;
}

LargerPageCache::~LargerPageCache()
{
    if (!m_changed)
        return;
    try {
        m_conn.execute(QStringLiteral("PRAGMA cache_size = %1").arg(m_before));
    } catch (const std::exception&) {
        // A connection that can no longer run a statement keeps no pages either.
    }
}

Transaction::Transaction(Connection& conn)
    : m_conn(&conn)
{
    conn.begin();
}

Transaction::Transaction(Transaction&& other) noexcept
    : m_conn(other.m_conn)
{
    other.m_conn = nullptr;
}

Transaction::~Transaction()
{
    if (m_conn) {
        try {
            m_conn->rollback();
        } catch (...) {
        }
    }
}

void Transaction::commit()
{
    if (m_conn) {
        m_conn->commit();
        m_conn = nullptr;
    }
}

void Transaction::rollback()
{
    if (m_conn) {
        Connection* c = m_conn;
        m_conn = nullptr;
        c->rollback();
    }
}

// ---------------------------------------------------------------------------
namespace {
qint64 monotonicNanoseconds()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.nsecsElapsed();
}
} // namespace

BatchedTransaction::BatchedTransaction(Connection& conn, int maxRecords, int maxMilliseconds, Undo undo)
    : m_conn(conn)
    , m_maxRecords(qMax(1, maxRecords))
    , m_maxNanoseconds(maxMilliseconds < 0 ? -1 : qint64(maxMilliseconds) * 1000000)
    , m_baseDepth(conn.transactionDepth())
    , m_undo(undo)
{
}

namespace {
[[noreturn]] void raiseGivenUp()
{
    throw platform::Error(
        ErrNoConnection, QStringLiteral("A record of the batch failed: the batch was undone and takes no more."));
}
} // namespace

BatchedTransaction::~BatchedTransaction()
{
    try {
        finish();
    } catch (...) {
        try {
            abandon();
        } catch (...) {
        }
    }
}

void BatchedTransaction::setHooks(std::function<void()> afterBegin, std::function<void()> beforeCommit)
{
    m_afterBegin = std::move(afterBegin);
    m_beforeCommit = std::move(beforeCommit);
}

void BatchedTransaction::beginRecord()
{
    if (m_recordOpen)
        throw platform::Error(ErrNoConnection, QStringLiteral("A record is open already."));
    if (m_givenUp)
        raiseGivenUp();
    if (!m_batchOpen) {
        m_conn.begin();
        m_batchOpen = true;
        m_recordsInBatch = 0;
        m_batchStarted = monotonicNanoseconds();
        if (m_afterBegin) {
            try {
                m_afterBegin();
            } catch (...) {
                m_conn.rollback();
                m_batchOpen = false;
                throw;
            }
        }
    }
    if (m_undo == Undo::Record)
        m_conn.begin();
    else if (m_undo == Undo::Statement)
        m_changesBeforeRecord = sqlite3_total_changes(m_conn.handle());
    m_recordOpen = true;
}

void BatchedTransaction::commitRecord()
{
    if (m_givenUp)
        raiseGivenUp();
    if (!m_recordOpen)
        throw platform::Error(ErrNoConnection, QStringLiteral("No record is open."));
    if (m_undo == Undo::Record)
        m_conn.commit();
    m_recordOpen = false;
    ++m_recordsInBatch;
    if (m_recordsInBatch >= m_maxRecords
        || (m_maxNanoseconds >= 0 && monotonicNanoseconds() - m_batchStarted >= m_maxNanoseconds))
        commitBatch();
}

void BatchedTransaction::rollbackRecord()
{
    if (!m_recordOpen)
        return;
    m_recordOpen = false;
    if (m_undo == Undo::Record) {
        m_conn.rollback();
        return;
    }
    // A statement that failed left nothing behind, and the transaction is still there: the record
    // goes alone. Rows counted as changed since it began are its own (a record is one statement).
    if (m_undo == Undo::Statement && m_conn.handle() && !sqlite3_get_autocommit(m_conn.handle())
        && sqlite3_total_changes(m_conn.handle()) == m_changesBeforeRecord)
        return;
    // The record is not apart from the batch: the batch goes with it.
    m_givenUp = true;
    abandon();
}

void BatchedTransaction::finish()
{
    rollbackRecord();
    if (m_batchOpen)
        commitBatch();
}

void BatchedTransaction::commitIfOld()
{
    if (m_batchOpen && !m_recordOpen && !m_givenUp && m_maxNanoseconds >= 0
        && monotonicNanoseconds() - m_batchStarted >= m_maxNanoseconds)
        commitBatch();
}

void BatchedTransaction::abandon()
{
    m_recordOpen = false;
    if (!m_batchOpen)
        return;
    m_batchOpen = false;
    while (m_conn.transactionDepth() > m_baseDepth)
        m_conn.rollback();
}

void BatchedTransaction::commitBatch()
{
    if (m_beforeCommit)
        m_beforeCommit();
    m_conn.commit();
    m_batchOpen = false;
    ++m_batches;
}

// ---------------------------------------------------------------------------
namespace {

[[noreturn]] void raiseNoCurrentRecord()
{
    throw platform::Error(
        ErrNoCurrentRecord, QStringLiteral("Either BOF or EOF is True, or the current record has been deleted."));
}

[[noreturn]] void raiseOutOfRange()
{
    throw platform::Error(3001,
        QStringLiteral("Arguments are of the wrong type, are out of acceptable range, or "
                       "are in conflict with one another."));
}

QString quotedName(const char* name)
{
    return QLatin1Char('"') + QString::fromUtf8(name).replace(QLatin1Char('"'), QStringLiteral("\"\""))
        + QLatin1Char('"');
}

// What the table says of the column a result column is read from.
struct ColumnOrigin
{
    QString name; // empty when the result is no plain table column
    bool notNull = false;
    bool rowKey = false; // the table's only key column: no two rows share a value, none is null
};

ColumnOrigin originOf(sqlite3* db, sqlite3_stmt* st, int column)
{
    ColumnOrigin o;
    const char* dbName = sqlite3_column_database_name(st, column);
    const char* table = sqlite3_column_table_name(st, column);
    const char* origin = sqlite3_column_origin_name(st, column);
    if (!dbName || !table || !origin)
        return o;
    const char* type = nullptr;
    const char* collation = nullptr;
    int notNull = 0, primaryKey = 0, autoIncrement = 0;
    if (sqlite3_table_column_metadata(
            db, dbName, table, origin, &type, &collation, &notNull, &primaryKey, &autoIncrement)
        != SQLITE_OK)
        return o;
    o.name = QString::fromUtf8(origin);
    o.notNull = notNull != 0;
    if (!primaryKey)
        return o;
    sqlite3_stmt* info = nullptr;
    const QByteArray pragma = (QStringLiteral("PRAGMA ") + quotedName(dbName) + QStringLiteral(".table_info(")
        + quotedName(table) + QLatin1Char(')'))
                                  .toUtf8();
    int keyColumns = 0;
    if (sqlite3_prepare_v2(db, pragma.constData(), pragma.size(), &info, nullptr) == SQLITE_OK) {
        while (sqlite3_step(info) == SQLITE_ROW)
            if (sqlite3_column_int(info, 5) > 0)
                ++keyColumns;
    }
    sqlite3_finalize(info);
    // An INTEGER key is the row id itself and never null; another single key is unique but SQLite
    // lets it hold nulls unless the column says NOT NULL.
    const bool integerKey = type && qstricmp(type, "INTEGER") == 0;
    o.rowKey = keyColumns == 1 && (integerKey || notNull);
    o.notNull = o.notNull || o.rowKey;
    return o;
}

} // namespace

struct Recordset::Impl
{
    // Where a read of rows starts from: the list's ends, or the rows held (keyset).
    enum class Anchor { Start, End, AfterHeld, BeforeHeld };

    Connection* conn = nullptr;
    std::weak_ptr<const int> connAlive;
    QString sql;
    QVariantList params;
    QStringList names;
    bool open = false;
    bool inMemory = false;
    qint64 count = 0;
    qint64 windowStart = 0;
    QList<QVariantList> rows; // the rows [windowStart, windowStart + rows.size()); keyed rows end in their sort key
    qint64 pos = 0; // 0-based; -1 before the first row, count after the last
    int pageSize = 10;

    // A list ordered by a key that ends in a unique column is read a page at a time from its
    // neighbours' sort key; any other query in windows by OFFSET.
    bool keyed = false;
    SelectShape shape;
    QList<bool> nullable; // per sort term
    qint64 knownEnd = -1; // a forward read came back short here: the list ends there now
    bool sequential = false; // the last move was MoveNext: reading straight on, so read ahead more

    bool holds(qint64 p) const { return p >= windowStart && p < windowStart + rows.size(); }

    void checkAlive() const
    {
        if (!inMemory && connAlive.expired())
            throw platform::Error(ErrNoConnection, QStringLiteral("The connection of this record set is closed."));
    }

    void load(qint64 p)
    {
        if (inMemory || holds(p))
            return;
        checkAlive();
        if (keyed)
            loadKeyed(p);
        else
            loadWindow(p);
    }

    // Reads the window of rows that starts at first.
    void loadWindow(qint64 first)
    {
        const qint64 chunk = std::max<qint64>(kChunkRows, pageSize);
        // SQLite skips the OFFSET rows without reading their columns.
        Statement st(*conn, QStringLiteral("SELECT * FROM (") + sql + QStringLiteral("\n) LIMIT ? OFFSET ?"));
        QVariantList windowParams = params;
        windowParams << chunk << first;
        st.bindAll(windowParams);
        rows = readRows(st, chunk);
        windowStart = first;
    }

    static QList<QVariantList> readRows(Statement& st, qint64 limit)
    {
        QList<QVariantList> fresh;
        while (fresh.size() < limit && st.step()) {
            QVariantList row;
            const int n = st.columnCount();
            row.reserve(n);
            for (int c = 0; c < n; ++c)
                row.append(st.value(c));
            fresh.append(std::move(row));
        }
        return fresh;
    }

    // Reads the page that holds p (or, reading straight on, more rows from p) from whichever known
    // place needs the fewest rows skipped: the rows held, or either end of the list.
    void loadKeyed(qint64 p)
    {
        const qint64 ps = pageSize;
        const qint64 heldEnd = windowStart + rows.size();
        const bool anyHeld = !rows.isEmpty();
        qint64 s = p - p % ps;
        qint64 e = std::min(s + ps, count);
        if (sequential && rows.size() >= ps && p == heldEnd) {
            const qint64 ahead = std::min(std::max<qint64>(2 * rows.size(), ps), std::max<qint64>(kChunkRows, ps));
            s = p;
            e = std::min(count, p + ahead);
        }
        if (anyHeld && p >= heldEnd && s < heldEnd)
            s = heldEnd;
        if (anyHeld && p < windowStart && e > windowStart)
            e = windowStart;
        e = std::max(e, s + 1);

        Anchor anchor = Anchor::Start;
        qint64 skip = s;
        const auto consider = [&](Anchor a, qint64 offset) {
            if (offset >= 0 && offset < skip) {
                anchor = a;
                skip = offset;
            }
        };
        if (anyHeld && s >= heldEnd) {
            anchor = Anchor::AfterHeld;
            skip = s - heldEnd;
        } else if (anyHeld && e <= windowStart) {
            anchor = Anchor::BeforeHeld;
            skip = windowStart - e;
        }
        consider(Anchor::Start, s);
        consider(Anchor::End, count - e);

        const qint64 wanted = e - s;
        const bool reversed = anchor == Anchor::End || anchor == Anchor::BeforeHeld;
        QVariantList args;
        QString text = selectKeyed(args, anchor, reversed);
        text += QStringLiteral(" LIMIT ? OFFSET ?");
        args << wanted << skip;
        Statement st(*conn, text);
        st.bindAll(args);
        QList<QVariantList> fresh = readRows(st, wanted);
        const qint64 got = fresh.size();
        if (reversed) {
            // Fewer rows than asked for before the anchor: they are the first of the list now.
            std::reverse(fresh.begin(), fresh.end());
            windowStart = got < wanted ? s : e - got;
            knownEnd = -1;
        } else {
            windowStart = s;
            knownEnd = got < wanted ? s + got : -1;
        }
        rows = std::move(fresh);
    }

    // SELECT columns, sort keys FROM … WHERE … [AND after/before the rows held] ORDER BY …
    QString selectKeyed(QVariantList& args, Anchor anchor, bool reversed) const
    {
        QString text = QStringLiteral("SELECT ") + shape.columns;
        for (const SortTerm& t : shape.order)
            text += QStringLiteral(", (") + t.expression + QLatin1Char(')');
        text += QStringLiteral(" FROM ") + shape.from;
        args = shape.columnParams;
        args << shape.fromParams;
        QStringList where;
        if (!shape.where.isEmpty()) {
            where << QLatin1Char('(') + shape.where + QLatin1Char(')');
            args << shape.whereParams;
        }
        if (anchor == Anchor::AfterHeld || anchor == Anchor::BeforeHeld) {
            const QVariantList& row = anchor == Anchor::AfterHeld ? rows.last() : rows.first();
            where << followingKey(row.mid(names.size()), reversed, args);
        }
        if (!where.isEmpty())
            text += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
        QStringList order;
        for (const SortTerm& t : shape.order)
            order << t.expression + ((t.descending != reversed) ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
        return text + QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
    }

    // The rows that follow a sort key in the list's order (reversed: that precede it). SQLite sorts
    // nulls first, so in a descending term they follow every value.
    QString followingKey(const QVariantList& key, bool reversed, QVariantList& args) const
    {
        QString rest;
        QVariantList restArgs;
        for (qsizetype i = shape.order.size() - 1; i >= 0; --i) {
            const bool desc = shape.order.at(i).descending != reversed;
            const QString k = QLatin1Char('(') + shape.order.at(i).expression + QLatin1Char(')');
            const QVariant& v = key.at(i);
            QString after;
            QVariantList afterArgs;
            if (v.isNull()) {
                after = desc ? QStringLiteral("0") : k + QStringLiteral(" IS NOT NULL");
            } else {
                after = !desc
                    ? k + QStringLiteral(" > ?")
                    : (nullable.at(i) ? QStringLiteral("(%1 < ? OR %1 IS NULL)").arg(k) : k + QStringLiteral(" < ?"));
                afterArgs << v;
            }
            if (rest.isEmpty()) {
                rest = after;
                restArgs = afterArgs;
                continue;
            }
            const QString equal = v.isNull() ? k + QStringLiteral(" IS NULL") : k + QStringLiteral(" = ?");
            rest = QStringLiteral("(%1 OR (%2 AND %3))").arg(after, equal, rest);
            QVariantList combined = afterArgs;
            if (!v.isNull())
                combined << v;
            restArgs = combined + restArgs;
        }
        // A range on the first term lets an index on it start at the key instead of the list's start.
        const QVariant& first = key.first();
        const bool firstDesc = shape.order.first().descending != reversed;
        if (shape.order.size() > 1 && !first.isNull() && (!firstDesc || !nullable.first())) {
            const QString k = QLatin1Char('(') + shape.order.first().expression + QLatin1Char(')');
            args << first << restArgs;
            return k + (firstDesc ? QStringLiteral(" <= ? AND ") : QStringLiteral(" >= ? AND ")) + rest;
        }
        args << restArgs;
        return rest;
    }

    // Pages by sort key when the order ends in (or holds) a key no two rows share; false leaves the
    // record set to read windows of the statement as it stands.
    bool planKeyed(sqlite3_stmt* original)
    {
        if (!shape.simple || shape.leftJoin)
            return false;
        // A sort term naming a result column that is not the table column of that name would sort
        // by one and page by the other.
        for (const SortTerm& t : shape.order) {
            if (!t.bareName || t.expression.contains(QLatin1Char('.')))
                continue;
            for (int c = 0; c < names.size(); ++c) {
                if (names.at(c).compare(t.expression.trimmed(), Qt::CaseInsensitive) != 0)
                    continue;
                const char* origin = sqlite3_column_origin_name(original, c);
                if (!origin || QString::fromUtf8(origin).compare(names.at(c), Qt::CaseInsensitive) != 0)
                    return false;
            }
        }
        QVariantList args;
        try {
            Statement probe(*conn, selectKeyed(args, Anchor::Start, false));
            if (probe.columnCount() != names.size() + shape.order.size())
                return false;
            bool total = false;
            for (qsizetype i = 0; i < shape.order.size(); ++i) {
                const ColumnOrigin o = originOf(conn->handle(), probe.handle(), int(names.size() + i));
                nullable.append(!o.notNull);
                total = total || o.rowKey;
            }
            return total;
        } catch (const platform::Error&) {
            return false;
        }
    }

    const QVariantList& current() const
    {
        if (!open)
            throw platform::Error(ErrNoConnection, QStringLiteral("The record set is closed."));
        if (pos < 0 || pos >= count || (knownEnd >= 0 && pos >= knownEnd))
            raiseNoCurrentRecord();
        const_cast<Impl*>(this)->load(pos);
        // The table may have shrunk since the count was taken.
        if (!holds(pos))
            raiseNoCurrentRecord();
        return rows.at(pos - windowStart);
    }
};

Recordset::Recordset()
    : d(std::make_unique<Impl>())
{
}

Recordset::~Recordset() = default;
Recordset::Recordset(Recordset&&) noexcept = default;
Recordset& Recordset::operator=(Recordset&&) noexcept = default;

void Recordset::open(Connection& conn, const QString& sql, const QVariantList& params)
{
    const int pageSize = d->pageSize;
    d = std::make_unique<Impl>();
    d->pageSize = pageSize;
    d->conn = &conn;
    d->connAlive = conn.aliveToken();
    d->sql = sql;
    d->params = params;

    Statement st(conn, sql);
    st.bindAll(params);
    for (int c = 0; c < st.columnCount(); ++c)
        d->names.append(st.columnName(c));

    d->shape = splitSelect(sql, params);
    if (d->planKeyed(st.handle())) {
        // Counting the FROM and WHERE alone reads no column and sorts nothing; the rows wait until
        // a page is asked for, when the page size is known.
        d->keyed = true;
        QString counting = QStringLiteral("SELECT COUNT(*) FROM ") + d->shape.from;
        if (!d->shape.where.isEmpty())
            counting += QStringLiteral(" WHERE ") + d->shape.where;
        Statement counter(conn, counting);
        counter.bindAll(d->shape.fromParams + d->shape.whereParams);
        d->count = counter.step() ? counter.value(0).toLongLong() : 0;
        d->pos = 0;
        d->open = true;
        return;
    }

    // Read the first window; when the query has more rows, count them without holding them.
    d->rows = Impl::readRows(st, kChunkRows + 1);
    const bool more = d->rows.size() > kChunkRows;
    if (more)
        d->rows.removeLast();
    d->windowStart = 0;
    d->count = d->rows.size();
    if (more) {
        // Without its ORDER BY the statement can be merged into the count, which then reads no column.
        Statement counter(
            conn, QStringLiteral("SELECT COUNT(*) FROM (") + withoutClosingOrderBy(sql) + QStringLiteral("\n)"));
        counter.bindAll(params);
        if (counter.step())
            d->count = counter.value(0).toLongLong();
    }
    d->pos = 0;
    d->open = true;
}

void Recordset::openInMemory(const QStringList& fieldNames)
{
    const int pageSize = d->pageSize;
    d = std::make_unique<Impl>();
    d->pageSize = pageSize;
    d->names = fieldNames;
    d->inMemory = true;
    d->open = true;
}

void Recordset::addRow(const QVariantList& values)
{
    if (!d->inMemory)
        throw platform::Error(ErrNoConnection, QStringLiteral("Rows can be added only to an in-memory record set."));
    QVariantList row = values;
    while (row.size() < d->names.size())
        row.append(QVariant());
    d->rows.append(row);
    d->count = d->rows.size();
    d->pos = d->count - 1;
}

void Recordset::close()
{
    const int pageSize = d->pageSize;
    d = std::make_unique<Impl>();
    d->pageSize = pageSize;
}

bool Recordset::isOpen() const
{
    return d->open;
}

bool Recordset::eof() const
{
    if (!d->open || d->pos >= d->count || d->count == 0)
        return true;
    // Whether a row is still there is known once it is read: rows deleted since the count was taken
    // end the list sooner. A read that fails leaves the error to the field read.
    if (d->keyed && d->pos >= 0 && !d->holds(d->pos) && d->knownEnd < 0) {
        try {
            d->load(d->pos);
        } catch (const std::exception&) {
        }
    }
    return d->knownEnd >= 0 && d->pos >= d->knownEnd;
}

bool Recordset::bof() const
{
    return !d->open || d->pos < 0 || d->count == 0;
}

qint64 Recordset::recordCount() const
{
    return d->open ? d->count : -1;
}

void Recordset::moveFirst()
{
    d->sequential = false;
    d->pos = 0;
}

void Recordset::moveLast()
{
    d->sequential = false;
    d->pos = d->count > 0 ? d->count - 1 : 0;
}

void Recordset::moveNext()
{
    d->sequential = true;
    if (d->pos < d->count)
        ++d->pos;
}

void Recordset::movePrevious()
{
    d->sequential = false;
    if (d->pos >= 0)
        --d->pos;
}

int Recordset::fieldCount() const
{
    return d->names.size();
}

QString Recordset::fieldName(int index) const
{
    return d->names.value(index);
}

int Recordset::fieldIndex(const QString& name) const
{
    for (int i = 0; i < d->names.size(); ++i)
        if (d->names.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant Recordset::field(int index) const
{
    const QVariantList& row = d->current();
    // A keyed row carries its sort key after the fields.
    if (index < 0 || index >= (d->keyed ? d->names.size() : row.size()))
        throw platform::Error(ErrFieldNotFound,
            QStringLiteral("Item cannot be found in the collection corresponding to the requested "
                           "name or ordinal."));
    return row.at(index);
}

QVariant Recordset::field(const QString& name) const
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw platform::Error(ErrFieldNotFound,
            QStringLiteral("Item cannot be found in the collection corresponding to the requested "
                           "name or ordinal. (%1)")
                .arg(name));
    return field(i);
}

QString Recordset::text(const QString& name) const
{
    const QVariant v = field(name);
    return v.isNull() ? QString() : v.toString();
}

QString Recordset::text(int index) const
{
    const QVariant v = field(index);
    return v.isNull() ? QString() : v.toString();
}

qint64 Recordset::toLongLong(const QString& name) const
{
    return field(name).toLongLong();
}

int Recordset::pageSize() const
{
    return d->pageSize;
}

void Recordset::setPageSize(int size)
{
    d->pageSize = size > 0 ? size : 10;
}

qint64 Recordset::pageCount() const
{
    if (!d->open)
        return -1;
    return (d->count + d->pageSize - 1) / d->pageSize;
}

qint64 Recordset::absolutePage() const
{
    if (!d->open || d->count == 0)
        return -1;
    if (d->pos < 0)
        return -2;
    if (d->pos >= d->count)
        return -3;
    return d->pos / d->pageSize + 1;
}

// The rows are read when a field is; a move alone reads nothing.
void Recordset::setAbsolutePage(qint64 page)
{
    if (page < 1 || page > pageCount())
        raiseOutOfRange();
    d->checkAlive();
    d->sequential = false;
    d->pos = (page - 1) * d->pageSize;
}

qint64 Recordset::absolutePosition() const
{
    if (!d->open || d->pos < 0 || d->pos >= d->count)
        return 0;
    return d->pos + 1;
}

void Recordset::setAbsolutePosition(qint64 position)
{
    if (position < 1 || position > d->count)
        raiseOutOfRange();
    d->checkAlive();
    d->sequential = false;
    d->pos = position - 1;
}

qint64 Recordset::cachedRowCount() const
{
    return d->rows.size();
}

// ---------------------------------------------------------------------------
QString likeContains(const QString& value)
{
    QString escaped;
    escaped.reserve(value.size() + 2);
    escaped += QLatin1Char('%');
    for (const QChar ch : value) {
        // A NUL cannot be typed into a search with intent; left in, it would end the pattern early.
        if (ch.isNull())
            continue;
        if (ch == QLatin1Char('%') || ch == QLatin1Char('_') || ch == QLatin1Char('\\'))
            escaped += QLatin1Char('\\');
        escaped += ch;
    }
    escaped += QLatin1Char('%');
    return escaped;
}

} // namespace db
