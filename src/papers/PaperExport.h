#pragma once

// The export of a stored test as Word documents: for every set its question paper and, as chosen,
// its answer keys and answers, built with one random source and written into one folder.

#include "papers/PaperLayoutOptions.h"

#include <QList>
#include <QString>

namespace core {
class RandomSource;
}

namespace papers {

class frmPrintOptions;

// A test name as a file name: path separators, control characters and a name of dots alone would
// put the document elsewhere or nowhere, so they are replaced.
QString SafeFileName(const QString& testName);

// The longest document name (extension included) an export writes, in bytes of the file system's
// encoding: a folder holds names of 255 bytes, and a document that replaces another is written
// beside it first under its name and 7 characters more.
inline constexpr int kMaxDocumentNameBytes = 255 - 7;

// SafeFileName cut, between characters as the reader sees them (a letter with its marks stays
// whole), to the longest part that leaves `reservedBytes` within kMaxDocumentNameBytes.
QString SafeFileName(const QString& testName, int reservedBytes);

struct ExportDocument
{
    enum class Kind { Paper, Keys, Answers };
    Kind kind = Kind::Paper;
    int set = 1;
    QString path; // without the extension
};

// The documents an export writes, in the order it writes them. They share one name part, cut so
// that the longest of them fits kMaxDocumentNameBytes.
QList<ExportDocument> ExportDocuments(
    const QString& folder, const QString& testName, short numberOfSets, bool keys, bool answers);

// Asks before each of the documents that exists is replaced; false at the first No.
bool ConfirmOverwrite(const QList<ExportDocument>& documents);

// The first document whose file cannot be written (its name is too long for the folder, a folder
// stands under it, it or its folder refuses writing), with the system's reason; -1 when all can be.
struct UnwritableDocument
{
    int index = -1;
    QString reason;
    bool permission = false; // refused for want of rights, or a read-only file system
};
UnwritableDocument FirstUnwritableDocument(const QList<ExportDocument>& documents);

// The dialog's settings into the record, each conditional one only under its condition; a setting
// whose text is no number stops with platform::Error.
void CopyPrintOptions(const frmPrintOptions& dialog, int testTypeId, PaperLayoutOptionsRecord& options);

struct ExportRequest
{
    qint64 testId = 0;
    QString testName; // the stored name; the file names are made from it
    QString folder;
    QString windowCaption; // part of the titles of the export's questions
};

enum class ExportOutcome { Done, Stopped, Failed };

// Writes the documents of every set from PaperLayoutOptions, asking before any existing document
// is replaced. Every document's file is checked before the first is written; an export that stops
// (a document that cannot be built or written, or the user's No) takes back the documents it wrote,
// so that it leaves all of them or none. A failure names the document; the folder is told when all
// are written.
ExportOutcome ExportTestPapers(const ExportRequest& request, core::RandomSource& random);

} // namespace papers
