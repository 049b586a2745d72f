#pragma once

// Reading the members of an Office Open XML package (a zip of XML parts).

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>

struct zip;
typedef struct zip zip_t;
struct zip_file;
typedef struct zip_file zip_file_t;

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

// What a reader lets a package unpack: each part up to a cap, and all the parts it reads together up
// to a total. A part that states more than is allowed is refused before anything of it is unpacked;
// what is really unpacked is counted as well, so a part that holds more than it states is stopped
// too.
class PackageBudget
{
public:
    PackageBudget(qsizetype partCap, qsizetype total)
        : m_partCap(partCap)
        , m_total(total)
        , m_left(total)
    {
    }

    enum class Result {
        Ok,
        Missing, // no such member
        Damaged, // it cannot be unpacked, or it holds other than it states
        PartTooLarge, // larger than one part may be
        BudgetSpent, // larger than what is left of the total
    };

    // One part read whole within the budget.
    Result read(zip_t* archive, const QString& member, QByteArray& out);
    // The sizes the package states for parts about to be read, held against the budget before any of
    // them is unpacked: Ok, or Missing, PartTooLarge or BudgetSpent (all of them together state more
    // than is left), with `refused` set to the index of the part that is missing or too large (-1 when
    // none is). Nothing is charged: each part is still counted as it is read.
    Result admit(zip_t* archive, const QStringList& members, qsizetype* refused = nullptr) const;

    qsizetype partCap() const { return m_partCap; }
    qsizetype total() const { return m_total; }
    qsizetype left() const { return m_left; }

    static bool tooLarge(Result r) { return r == Result::PartTooLarge || r == Result::BudgetSpent; }

private:
    friend class PackagePartDevice;
    qsizetype m_partCap;
    qsizetype m_total;
    qsizetype m_left;
};

// One part of a package as a device that unpacks it as it is read, charging what it unpacks to the
// budget: a reader that goes through it token by token never holds the part whole.
class PackagePartDevice : public QIODevice
{
public:
    // Whole: the part as it is, refused when it states more than the budget allows. Beginning: only as
    // much of its beginning as the budget allows, however much it states, for a look at how a part
    // too large to be read begins.
    enum class Reading { Whole, Beginning };

    PackagePartDevice(zip_t* archive, const QString& member, PackageBudget& budget, Reading reading = Reading::Whole);
    ~PackagePartDevice() override;

    // Ok while the part is being read and once it has been read to its stated end; otherwise why it
    // was refused or stopped.
    PackageBudget::Result result() const { return m_result; }
    bool isSequential() const override { return true; }
    void close() override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    PackageBudget& m_budget;
    zip_file_t* m_file = nullptr;
    PackageBudget::Result m_result = PackageBudget::Result::Ok;
    Reading m_reading = Reading::Whole;
    quint64 m_stated = 0; // what is read of it: the size it states, or the beginning taken
    quint64 m_read = 0;
};

} // namespace platform
