#include "platform/ZipPackage.h"

#include <zip.h>

namespace platform {

ZipReadArchive::ZipReadArchive(const QString& path)
{
    int err = 0;
    m_archive = zip_open(path.toUtf8().constData(), ZIP_RDONLY, &err);
}

ZipReadArchive::~ZipReadArchive()
{
    if (m_archive)
        zip_discard(m_archive);
}

bool readPackageMember(zip_t* archive, const QString& name, QByteArray& out, qsizetype cap)
{
    zip_stat_t st;
    zip_stat_init(&st);
    const QByteArray utf8 = name.toUtf8();
    if (zip_stat(archive, utf8.constData(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        return false;
    zip_file_t* file = zip_fopen(archive, utf8.constData(), 0);
    if (!file)
        return false;
    out.clear();
    char buffer[64 * 1024];
    bool ok = true;
    for (;;) {
        const zip_int64_t n = zip_fread(file, buffer, sizeof buffer);
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        if (out.size() + n > cap) {
            ok = false;
            break;
        }
        out.append(buffer, qsizetype(n));
    }
    zip_fclose(file);
    return ok && zip_uint64_t(out.size()) == st.size;
}

PackageBudget::Result PackageBudget::read(zip_t* archive, const QString& member, QByteArray& out)
{
    out.clear();
    PackagePartDevice part(archive, member, *this);
    if (part.result() != Result::Ok)
        return part.result();
    out = part.readAll();
    const Result r = part.result();
    if (r != Result::Ok)
        out.clear();
    return r;
}

PackagePartDevice::PackagePartDevice(zip_t* archive, const QString& member, PackageBudget& budget)
    : m_budget(budget)
{
    using Result = PackageBudget::Result;
    zip_stat_t st;
    zip_stat_init(&st);
    const QByteArray utf8 = member.toUtf8();
    if (!archive || member.isEmpty() || zip_stat(archive, utf8.constData(), 0, &st) != 0
        || !(st.valid & ZIP_STAT_SIZE)) {
        m_result = Result::Missing;
        return;
    }
    if (st.size > zip_uint64_t(budget.m_partCap)) {
        m_result = Result::PartTooLarge;
        return;
    }
    if (st.size > zip_uint64_t(budget.m_left)) {
        m_result = Result::BudgetSpent;
        return;
    }
    m_file = zip_fopen(archive, utf8.constData(), 0);
    if (!m_file) {
        m_result = Result::Damaged;
        return;
    }
    m_stated = st.size;
    QIODevice::open(QIODevice::ReadOnly);
}

PackagePartDevice::~PackagePartDevice()
{
    close();
}

void PackagePartDevice::close()
{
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
    if (!m_file || m_result != Result::Ok)
        return -1;
    if (maxSize <= 0)
        return 0;
    // Never ask for more than the part states: the rest of what it holds is not wanted.
    const quint64 wanted = qMin<quint64>(quint64(maxSize), m_stated - m_read + 1);
    const zip_int64_t n = zip_fread(m_file, data, wanted);
    if (n < 0) {
        m_result = Result::Damaged;
        return -1;
    }
    m_read += quint64(n);
    m_budget.m_left -= qsizetype(n);
    if (m_read > m_stated) {
        // It holds more than it states.
        m_result = Result::Damaged;
        return -1;
    }
    if (n == 0) {
        if (m_read != m_stated)
            m_result = Result::Damaged;
        return m_read == m_stated ? 0 : -1;
    }
    return qint64(n);
}

} // namespace platform
