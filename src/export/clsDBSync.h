#pragma once

// Copies course and question rows, with the pictures and media files beside them, from one
// database file of the program (the source) into another (the destination). Catalogue rows are
// found in the destination by name within their destination parent, content rows by RecordGUID;
// a row found is updated, any other inserted, and nothing is ever deleted.
//
// Every record is written with what hangs on it (a question with its answers, operator row and
// passage; a chapter with its converted summary) in a savepoint of its own, inside transactions
// committed in batches. A record that fails is rolled back alone with the picture copies made for
// it, the records before it are kept, and the run stops with the step's error number. Into the
// unfinished copy of a database export, which the export removes after any failure, the records go
// without a savepoint each, and a record that fails undoes its whole batch.

#include "core/Ids.h"
#include "platform/Database.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace dbsync {

// The first error number of the transfer steps; step n raises kErrorBase + n.
inline constexpr long kErrorBase = -2147221504L + 1000L;
inline constexpr long ErrorNumber(int step)
{
    return kErrorBase + step;
}
// True for the numbers the steps raise (their description is passed up unchanged).
inline constexpr bool IsSyncError(long number)
{
    return number >= kErrorBase + 1 && number <= kErrorBase + 20;
}

enum Step : int {
    Boards = 1,
    Classes = 2,
    Subjects = 3,
    Chapters = 4,
    Formulas = 5,
    FlashCards = 6,
    Questions = 7,
    Submitters = 9,
    Answers = 10,
    MediaFile = 13,
    DemoStudent = 17,
};

// What a run copies.
enum Type : int {
    Regular = 0, // everything
    DemoOnly = 1, // as Regular, but only questions marked demo (with the groups they open)
    DataEntry = 2, // the catalogue alone
};

// The lines of a run's report that name a picture or media file the run could not copy (missing in
// the source folder, or a reference or name refused), each once, in the order written.
QStringList FileProblems(const QString& report);
// The message that tells the user of those lines at the end of a transfer (at most the first 20,
// with the number of the others).
QString FileProblemsMessage(const QStringList& problems);

} // namespace dbsync

class clsDBSync
{
public:
    clsDBSync();
    ~clsDBSync();
    clsDBSync(const clsDBSync&) = delete;
    clsDBSync& operator=(const clsDBSync&) = delete;

    const QString& DBSyncReport() const { return m_report; }
    void DBSyncReport(const QString& report) { m_report = report; }

    const QString& SetSourcePath() const { return m_sourcePath; }
    void SetSourcePath(const QString& path);
    const QString& SetDestinationPath() const { return m_destPath; }
    void SetDestinationPath(const QString& path);

    // 0 Regular, 1 Demo Only, 2 DB for Data Entry; any other value copies as 2.
    void DBType(int type) { m_type = type; }
    // 1: the destination is released when SyncDB ends; 0: the source; any other: neither.
    void DataFlowDirection(int direction) { m_direction = direction; }

    qint64 SelectedBoardID() const { return m_boardId; }
    void SelectedBoardID(qint64 id) { m_boardId = id; }
    qint64 SelectedClassID() const { return m_classId; }
    void SelectedClassID(qint64 id) { m_classId = id; }
    // "3,7,12", empty for every subject. A text that is no id list transfers nothing.
    const QString& SelectedSubjectIDs() const { return m_subjectIds; }
    void SelectedSubjectIDs(const QString& ids) { m_subjectIds = ids; }
    bool CreateDemoUserProfile() const { return m_demoProfile; }
    void CreateDemoUserProfile(bool create) { m_demoProfile = create; }

    // The busy window's caption for each record transferred; events are processed after it.
    void setCaptionHandler(std::function<void(const QString&)> handler) { m_caption = std::move(handler); }

    // The whole run. False after the alert of a file that does not open (nothing written); a step's
    // failure raises platform::Error with the step's number, the records before it kept.
    bool SyncDB();
    // Copies the chapters of one source subject into one destination subject. False after the alert
    // of a file that does not open (nothing written); a step's failure raises as SyncDB does.
    bool TransferJustSubjectData(qint64 sourceSubjectId, qint64 destSubjectId);

    // The steps. They need both files open (by SyncDB or TransferJustSubjectData).
    void TransferSubmitterData();
    void TransferClassData(qint64 sourceBoardId, qint64 destBoardId);
    void TransferFormula(qint64 sourceSubjectId, qint64 destSubjectId);
    void TransferFlashCardData(qint64 sourceChapterId, qint64 destChapterId);
    void TransferQuestionData(qint64 sourceChapterId, qint64 destChapterId);
    void TransferAnswerData(qint64 sourceQuestionId, qint64 destQuestionId);
    void TransferQuestionYearData(qint64 sourceQuestionId, qint64 destQuestionId);

    // Mode 4 deletes the picture row; any other finds the row of the name, or registers the picture
    // and copies the file at imagePath into the destination's images folder. False after an alert.
    bool UpdateContentImage(int mode, qint64 contentImageId, const QString& imageName, const QString& imagePath);
    qint64 ContentImageID() const { return m_contentImageId; }

    // Lookups in the destination that no step uses. Table and column names must be those of the
    // destination's schema (any other is refused as a failed query); values are bound.
    // True when a row of the table has the RecordGUID; a failure is reported and answers false.
    bool CheckRecordExists(const QString& column, const QString& table, const QString& recordGuid);
    // The first value of the column in a row where it equals the value, as text; empty when there
    // is none or the query fails.
    QString GetFieldValue(const QString& column, const QString& table, const QVariant& value);
    // The RecordGUID of the first row of the table of that name (without regard to case) under the
    // parent; empty when there is none or it is Null. A failure is reported and answers empty.
    QString CheckEntityGUID(const QString& nameColumn, const QString& table, const QString& name,
        const QString& parentColumn, qint64 parentId);

    // The demo student's names written by a "Demo Only" copy.
    static const QString kDemoFirstName;
    static const QString kDemoLastName;

private:
    struct Picture;

    bool ConnectToSourceDB();
    // The source of the run: the one the run before left open when it is still the file at the
    // source path, else the file opened anew.
    bool OpenSource();
    bool ConnectToDestDB();
    void release(std::unique_ptr<db::Connection>& connection);
    void beginRun();
    void endRun();
    void resetSelections();

    void TransferBoardData();
    void TransferSubjectData(qint64 sourceClassId, qint64 destClassId);
    void TransferChapterData(qint64 sourceSubjectId, qint64 destSubjectId);
    void TransferTopicData(qint64 sourceChapterId, qint64 destChapterId);
    bool CreateDemoStudent();
    // Copies a media ("media") or picture file between the two files' folders: the name used there.
    // A missing source file raises the media file error.
    QString CopyMediaFile(const QString& fileName, const QString& kind);
    // The last flash-card sequence of a chapter of the program's open database, 0 for none.
    qint32 GetLastFlashCardSequence(qint64 chapterId);

    // One record with everything that hangs on it, in a savepoint of its own.
    void inRecord(const std::function<void()>& write);
    void removeRecordCopies();
    void caption(const QString& text);

    qint64 GetRecordID(const QString& idColumn, const QString& table, const QString& recordGuid);
    qint64 GetDestinationNextID(const QString& idColumn, const QString& table);
    qint64 GetDestIDByName(const QString& kind, const QString& name, qint64 parentId);
    qint64 GetDestSubmitterID(qint64 sourceSubmitterId);
    void AddReportLine(const QString& label);

    // A stored rich text for the destination: unscrambled, its pictures copied and their references
    // rewritten, scrambled again. Blank gives "", a text that does not unscramble is kept as stored.
    QString convertText(const QString& stored, bool trim = false);
    QString CopyContentImages(const QString& html);
    // Copies a file into the destination folder; the name used there, or the name itself when the
    // source file is missing (reported).
    QString copyFile(const QString& sourceFolder, const QString& destFolder, const QString& name);
    QString copyMedia(const QString& name);

    void writeQuestion(const QVariantHash& row, qint64 destChapterId, qint64 groupId, qint64 topicId);
    void writeOperatorRow(qint64 sourceQuestionId, qint64 destQuestionId);
    qint64 destGroupFor(const QList<QVariantHash>& members, const QVariantHash* passage);

    db::Connection& source();
    db::Connection& dest();

    QString m_report;
    QString m_sourcePath;
    QString m_destPath;
    QString m_sourceImages;
    QString m_sourceMedia;
    QString m_destImages;
    QString m_destMedia;
    int m_type = dbsync::Regular;
    int m_direction = 0;
    qint64 m_boardId = -1;
    qint64 m_classId = -1;
    QString m_subjectIds;
    bool m_demoProfile = false;
    QString m_chapterNoText;
    qint64 m_contentImageId = 0;

    std::function<void(const QString&)> m_caption;
    std::unique_ptr<db::Connection> m_source;
    std::pair<quint64, quint64> m_sourceFile {}; // device and inode of the open source
    std::unique_ptr<db::Connection> m_dest;
    std::unique_ptr<modMainModule::IdCounter> m_ids; // new ids of the run counted, not read each
    std::unique_ptr<db::BatchedTransaction> m_batch;
    bool m_recordOpen = false; // a record is being written (inRecord)
    QStringList m_recordCopies; // files copied into the destination for the open record
    QHash<qint64, qint64> m_topics; // source topic id -> destination topic id, of the chapter in hand
    // While the questions of a chapter are copied: their answers, operators and reference rows, by
    // source question id.
    std::optional<QHash<qint64, QList<QVariantHash>>> m_chapterAnswers;
    std::optional<QHash<qint64, QVariant>> m_chapterOperators;
    std::optional<QHash<qint64, QList<QVariantHash>>> m_chapterYears;
};
