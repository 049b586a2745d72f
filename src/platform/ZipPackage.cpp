/*
 * Reads members of a zip package through libzip under size limits. ZipReadArchive opens a file
 * read-only and discards it with its holder, and readPackageMember reads one member whole, up to a
 * cap. PackageBudget holds a cap for each part and how much of a total is left. admit checks the
 * stated sizes of a batch of parts without charging anything, while read goes through
 * PackagePartDevice. That device checks the stated size when it is built, then charges every chunk
 * readData unpacks to the budget, and marks the part damaged when it yields more or fewer bytes
 * than it states.
 */
#include "platform/ZipPackage.h"

#include <zip.h>

namespace platform {

ZipReadArchive::ZipReadArchive(const QString& path)
{
    int err = 0;
    // libzip's error code is not kept: on failure m_archive stays null, and get() passes that on.
    m_archive = zip_open(path.toUtf8().constData(), ZIP_RDONLY, &err);
}

ZipReadArchive::~ZipReadArchive()
{
    // The archive is opened read-only, so discarding it is enough to close it.
    if (m_archive)
        zip_discard(m_archive);
}

bool readPackageMember(zip_t* archive, const QString& name, QByteArray& out, qsizetype cap)
{
    zip_stat_t st;
    zip_stat_init(&st);
    const QByteArray utf8 = name.toUtf8();
    // A member whose size the archive does not state is refused, because the final check compares
    // against that size.
    if (zip_stat(archive, utf8.constData(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        return false;
    zip_file_t* file = zip_fopen(archive, utf8.constData(), 0);
    if (!file)
        return false;
    out.clear();
    char buffer[64 * 1024];
    bool ok = true;
    for (;;) {
        // The member is read in 64 KiB chunks. A negative count is a read error, and zero is the
        // end of the data.
        const zip_int64_t n = zip_fread(file, buffer, sizeof buffer);
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        // The cap is checked before appending, so out never grows past it: with a cap of 100, 80
        // bytes held and a 64-byte chunk, the read stops.
        if (out.size() + n > cap) {
            ok = false;
            break;
        }
        out.append(buffer, qsizetype(n));
    }
    zip_fclose(file);
    // The bytes read must equal the stated size, so a member that holds less or more than it
    // states answers false.
    return ok && zip_uint64_t(out.size()) == st.size;
}

PackageBudget::Result PackageBudget::read(zip_t* archive, const QString& member, QByteArray& out)
{
    out.clear();
    // A refused part sets its result in the constructor, before anything is unpacked.
    PackagePartDevice part(archive, member, *this);
    if (part.result() != Result::Ok)
        return part.result();
    // readAll goes through readData, which charges the budget. When the part turns out damaged,
    // the partial bytes are dropped.
    out = part.readAll();
    const Result r = part.result();
    if (r != Result::Ok)
        out.clear();
    return r;
}

PackageBudget::Result PackageBudget::admit(zip_t* archive, const QStringList& members, qsizetype* refused) const
{
    // refused stays -1 unless a part is missing or too large. When the total is spent it is not
    // set.
    if (refused)
        *refused = -1;
    quint64 total = 0;
    for (qsizetype i = 0; i < members.size(); ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (!archive || members.at(i).isEmpty() || zip_stat(archive, members.at(i).toUtf8().constData(), 0, &st) != 0
            || !(st.valid & ZIP_STAT_SIZE)) {
            if (refused)
                *refused = i;
            return Result::Missing;
        }
        // The cap for one part is checked before the running total, so an oversized part is named
        // even when the total would also be exceeded.
        if (st.size > zip_uint64_t(m_partCap)) {
            if (refused)
                *refused = i;
            return Result::PartTooLarge;
        }
        // Each part is at most the cap: the sum cannot overflow before it passes what is left.
        total += st.size;
        // m_left is clamped at zero because a whole read can charge one byte past what a part
        // states. Once it is zero, any part with a size above zero spends the budget.
        if (total > zip_uint64_t(qMax<qsizetype>(0, m_left)))
            return Result::BudgetSpent;
    }
    return Result::Ok;
}

PackagePartDevice::PackagePartDevice(zip_t* archive, const QString& member, PackageBudget& budget, Reading reading)
    : m_budget(budget)
    , m_reading(reading)
{
    using Result = PackageBudget::Result;
    zip_stat_t st;
    zip_stat_init(&st);
    const QByteArray utf8 = member.toUtf8();
    // A null archive, an empty name, or a member with no stated size all count as Missing.
    if (!archive || member.isEmpty() || zip_stat(archive, utf8.constData(), 0, &st) != 0
        || !(st.valid & ZIP_STAT_SIZE)) {
        m_result = Result::Missing;
        return;
    }
    quint64 size = st.size;
    if (reading == Reading::Beginning) {
        // A beginning is never refused for size. It is cut to the smallest of the stated size, the
        // part cap and what is left: for example, stated 1000, cap 500, left 300 gives 300.
        size = qMin<quint64>(size, quint64(qMin(budget.m_partCap, qMax<qsizetype>(0, budget.m_left))));
    } else if (st.size > zip_uint64_t(budget.m_partCap)) {
        m_result = Result::PartTooLarge;
        return;
    } else if (st.size > zip_uint64_t(budget.m_left)) {
        m_result = Result::BudgetSpent;
        return;
    }
    // A member that can be found but not opened counts as Damaged.
    m_file = zip_fopen(archive, utf8.constData(), 0);
    if (!m_file) {
        m_result = Result::Damaged;
        return;
    }
    m_stated = size;
    // Only an accepted part opens the device, so reads of a refused one fail at once.
    QIODevice::open(QIODevice::ReadOnly);
}

PackagePartDevice::~PackagePartDevice()
{
    close();
}

void PackagePartDevice::close()
{
    // m_file is cleared after closing, so repeated close calls (the destructor runs one) do
    // nothing more.
    if (m_file) {
        zip_fclose(m_file);
        m_file = nullptr;
    }
    if (isOpen())
        QIODevice::close();
}

qint64 PackagePartDevice::readData(char* data, qint64 maxSize)
{
    using Result = PackageBudget::Result;
    // Once a part is refused or damaged, every later read fails.
    if (!m_file || m_result != Result::Ok)
        return -1;
    if (maxSize <= 0)
        return 0;
    // Never ask for more than the part states (or than the beginning taken): the rest of what it holds
    // is not wanted. One byte more of a whole part tells whether it holds more than it states.
    if (m_reading == Reading::Beginning && m_read >= m_stated)
        return 0;
    // A whole read asks one byte past the stated end. For example, with 10 stated and 10 read it
    // asks for 1, and any byte that comes back makes m_read 11.
    const quint64 wanted = qMin<quint64>(quint64(maxSize), m_stated - m_read + (m_reading == Reading::Whole ? 1 : 0));
    const zip_int64_t n = zip_fread(m_file, data, wanted);
    if (n < 0) {
        m_result = Result::Damaged;
        return -1;
    }
    m_read += quint64(n);
    // Every unpacked byte is charged, including that one extra byte.
    m_budget.m_left -= qsizetype(n);
    // The extra byte is never handed to the reader: the read fails instead.
    if (m_read > m_stated) {
        // It holds more than it states.
        m_result = Result::Damaged;
        return -1;
    }
    // The data ended. Stopping short of the stated size marks the part Damaged.
    if (n == 0) {
        if (m_read != m_stated)
            m_result = Result::Damaged;
        // An exact end gives 0, the normal end of the device.
        return m_read == m_stated ? 0 : -1;
    }
    return qint64(n);
}

} // namespace platform
