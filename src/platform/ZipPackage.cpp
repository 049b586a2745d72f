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

} // namespace platform
