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

struct ExportDocument
{
    enum class Kind { Paper, Keys, Answers };
    Kind kind = Kind::Paper;
    int set = 1;
    QString path; // without the extension
};

// The documents an export writes, in the order it writes them.
QList<ExportDocument> ExportDocuments(
    const QString& folder, const QString& testName, short numberOfSets, bool keys, bool answers);

// Asks before each of the documents that exists is replaced; false at the first No.
bool ConfirmOverwrite(const QList<ExportDocument>& documents);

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
// is replaced. Stops at the first document that cannot be built or written, naming it; tells the
// folder when all are written.
ExportOutcome ExportTestPapers(const ExportRequest& request, core::RandomSource& random);

} // namespace papers
