#pragma once

// Reading the members of an Office Open XML package (a zip of XML parts).

#include <QByteArray>
#include <QString>

struct zip;
typedef struct zip zip_t;

namespace platform {

// A package states the size of each member, but a damaged or hostile file may state gigabytes for
// a few bytes: read what is really there, up to a size no document we read comes near.
inline constexpr qsizetype kMaxPackageMemberSize = 256 * 1024 * 1024;

// A package opened for reading, closed with its holder; null when the file is no zip.
class ZipReadArchive
{
public:
    explicit ZipReadArchive(const QString& path);
    ~ZipReadArchive();
    ZipReadArchive(const ZipReadArchive&) = delete;
    ZipReadArchive& operator=(const ZipReadArchive&) = delete;
    zip_t* get() const { return m_archive; }

private:
    zip_t* m_archive = nullptr;
};

// One member of the package, read whole; false when it is missing, damaged or larger than the cap.
bool readPackageMember(zip_t* archive, const QString& name, QByteArray& out, qsizetype cap = kMaxPackageMemberSize);

} // namespace platform
