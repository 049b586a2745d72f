#pragma once

// The site synchronisation: sends chosen rows of the local database to the web site's database
// (reached through an ODBC data source) one at a time, the pictures their texts refer to by FTP,
// marks every row the site accepted as uploaded and announces it. Headless: the upload screen hands
// it the settings, listens to RecordUploaded, and is the view (SiteSyncView) that shows its progress
// and its messages. The local rows are read through SiteSyncLocalRows.
//
// Every server statement binds its values, and every server table is named in lower case, so the
// site works on a server that compares table names with case.

#include "platform/Database.h"
#include "platform/Odbc.h"
#include "upload/SiteSyncLocalRows.h"
#include "upload/SiteSyncView.h"
#include "upload/UploadFiles.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVariant>
#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace modMainModule {

// The message of synchronisation error n (1 to 20), kept until the next failure of the same n.
inline std::array<QString, 21> SyncErrorTexts;
// The number of the failure that stopped the last run (0 when none).
inline long LastSyncErrorNumber = 0;
// Whether the texts of new questions have their pictures sent (else they go as stored).
inline bool UploadImagesFlag = true;

} // namespace modMainModule

namespace upload {

// Error n of the synchronisation: -2147220504 + n.
inline constexpr long kSyncErrorBase = -2147220504L;
constexpr long SyncErrorNumber(int n)
{
    return kSyncErrorBase + n;
}
// n for a number of the synchronisation's range (1 to 20), else 0.
int SyncErrorIndex(long number);
// The message of error n; an index outside 1 to 20 gives a scratch text.
QString& SyncErrorText(int n);

// How the server's failures are numbered: a duplicate key, and a connection that failed or was lost.
inline constexpr long kErrDuplicateKey = -2147217900L;
inline constexpr long kErrConnectionFailed = -2147467259L;

// Answered by a transfer routine for a row that was not written because a picture of it could not be
// sent (counted and recorded for the exception window): the row stays unmarked and the run goes on.
inline constexpr long kRecordHeldBack = 1;
// Answered by a transfer routine for a row that is no longer in the local file (another user deleted
// it after the run was given its id): nothing of it was sent, it is not marked, and the run goes on.
inline constexpr long kRecordGone = 2;

class clsSiteSync : public QObject
{
    Q_OBJECT

public:
    explicit clsSiteSync(QObject* parent = nullptr);
    ~clsSiteSync() override;

    // The local database file: an empty text means the program's own "db/Brenlow.mdb". Derives the
    // picture and media folders beside it. A missing file answers error 15 with its message;
    // the path is kept either way.
    long setSourcePath(const QString& path);
    const QString& SetSourcePath() const { return m_sourcePath; }
    const QString& SourceImagePath() const { return m_sourceImagePath; }
    const QString& SourceMediaPath() const { return m_sourceMediaPath; }
    // An empty text sets the remote folders to "images/" and "media/", else to text + "/images/" and
    // "/media/". The path itself is never kept.
    void setDestinationPath(const QString& path);
    QString SetDestinationPath() const { return QString(); }

    QString DestinationImagePath;
    QString DestinationMediaPath;
    QString DestMySqlUserID;
    QString RemoteDSN;
    bool FetchAll = false;
    int DBType = 0;
    qint64 SelectedBoardID = -1;
    qint64 SelectedClassID = -1;
    QString SelectedSubjectIDs;
    QString DBSyncReport;
    qint32 InsertedTotal = 0;
    qint32 UpdatedTotal = 0;

    // Where files are sent (the upload screen's sender); without one the engine keeps its own.
    void setFileSender(UploadFiles* sender);
    // What shows the run's progress and messages; none (nullptr) for the engine's own, which shows
    // the messages through the dialog seam and no progress. The view outlives the runs.
    void setView(SiteSyncView* view);
    // A view told by callbacks, kept by the engine.
    void setProgress(SyncProgress progress);

    // Uploads the rows of an entity ("Boards", "Classes", "Subjects", "Chapters", "Topics",
    // "Question Types", "Questions", "Flashcards", "Custom Test") given by their local ids, in order;
    // 0 or an error number whose message stands in SyncErrorText and in the run's summary. An empty
    // list answers 0 at once, opening nothing; an id beyond the site's 32-bit ids uploads nothing
    // (error 14). "All" runs TransferAll once in place of the ids and marks nothing.
    qint32 Entity2Transfer(const QString& ename, const QList<qint64>& ids);
    // The same with the ids as a comma list ("1,2,3"); a list that is not a plain list of ids
    // uploads nothing (error 14).
    qint32 Entity2Transfer(const QString& ename, const QString& eidString);
    // The run itself. Without ids, once the connections are open it tells that nothing was found
    // and answers 0.
    qint32 SyncDB(const QString& entity, const QList<qint64>& ids);
    qint32 SyncDB();
    // What the last run did, its result and error text included.
    const SyncRunSummary& RunSummary() const { return m_summary; }
    // (Re)opens the three server connections; 0 or error 16.
    qint32 ConnectToDestDB();
    // Writes a waiting or status text to the transfer label.
    void AddMessage(const QString& msg);

    // The catalogue routines: 0, kRecordHeldBack, kRecordGone, or an error number (error 20 for a
    // parent missing on the server).
    qint32 TransferBoard(qint32 id);
    qint32 TransferClass(qint32 id);
    qint32 TransferSubject(qint32 id);
    qint32 TransferChapter(qint32 id);
    qint32 TransferTopic(qint32 id);
    qint32 TransferQuestionType(qint32 id);

    // A question with its answers and its group's passage, in one server transaction: 0,
    // kRecordHeldBack, kRecordGone, or error 7 (the text in SyncErrorText(7)). A connection lost on the way is
    // opened again and the whole question sent again.
    qint32 TransferQuestion(qint32 id);
    // The answers of a local question under the site's question id (the local id), each updated when
    // the site holds its AnswerID and inserted otherwise: 0, kRecordHeldBack when a picture of an
    // answer was not sent, or the number of the failure that stopped it (nothing shown).
    qint32 TransferAnswerData(qint32 localQuestionId, qint32 serverQuestionId);
    // The passage of the group of the question with this RecordGUID: the rows the site's statement
    // affected, 0 when the question has no passage or on a failure (shown). Inside a question's
    // upload it runs in the question's transaction, and a failure fails the question.
    qint16 TransferComprehension(const QString& questionGuid);

    // A flash card with its media file and the pictures of its text: 0, kRecordGone for a card that
    // is no longer there, kRecordHeldBack when a file was not sent (the card is not written), error 20
    // when its chapter is not on the site, or error 6. The media file goes into the remote folder its
    // kind chooses, and the site's row names that folder.
    qint32 TransferFlashCard(qint32 id);

    // A custom test with its question and subject rows, as one server transaction: the site gives
    // a new test its id (read back by RecordGUID), the test's type there is always 4, and a failure
    // leaves the site as it was. 0, kRecordGone for a test that is no longer there, error 18, or the
    // error of its question rows (19, or 20 for a question not on the site).
    qint32 TransferTest(qint32 id);
    // The question rows of a test under the site's test id, replacing those the site holds when
    // serverRowsPresent: 0, error 20 or error 19. Runs inside the caller's transaction, if any.
    qint32 TransferTestQuestions(qint32 serverTestId, qint32 localTestId, bool serverRowsPresent);
    // The subject rows of a test under the site's test id, replacing those the site holds; 0.
    // Failures are raised for the caller's transaction.
    qint32 TransferTestSubjects(qint32 serverTestId, qint32 localTestId);

    // Sends every picture an HTML text refers to (src with double, single or no quotes) and answers
    // the text with those references pointed at the remote picture folder. allSent is false when a
    // reference was refused (not a plain name inside the picture folder) or a picture was not sent;
    // each such picture is counted in FailedPictureCount and recorded for the exception window.
    QString UploadContentImages(const QString& html, bool* allSent = nullptr);

    // Members the upload screen does not call. TransferAll sends every board, class, subject and
    // chapter, the flash cards and questions of those chapters and every custom test (0 or the
    // first error); the others raise
    // platform::Error with the error number of their routine (5, 9, 11) when they stop.
    qint32 TransferAll();
    // Mode 4 deletes the picture row of id; other modes register the picture name unless it is
    // there, keeping its id in ContentPictureId. False (after a message) when the server refused.
    bool UpdateContentImage(int mode, qint64 id, const QString& name, const QString& path);
    void TransferFormula(qint32 localSubjectId, qint32 serverSubjectId);
    void TransferSubmitterData();
    void TransferQuestionYearData(qint32 localQuestionId, qint32 serverQuestionId);
    void TransferCompQue(qint32 serverQuestionId);
    // True (after a message) when another holds the file, as IsFileInUse tells.
    bool IsFileLocked(const QString& path);
    qint64 ContentPictureId = 0;

    // Lookups on the site: a failure is shown and answers false, 0 or "".
    bool CheckRecordExists(const QString& column, const QString& table, const QString& guid);
    qint64 GetDestIDByGUID(const QString& column, const QString& table, const QString& guid);
    qint64 GetSourceIDForCompque(qint64 questionId, const QString& guid);
    QVariant GetNextSequence(const QString& column, const QString& table, const QString& parentColumn, qint64 parentId);
    QString CheckEntityGUID(const QString& column, const QString& table, const QString& value,
        const QString& parentColumn, qint64 parentId);
    // The largest id of the column + 1 (1 for none); failures are raised.
    qint64 GetDestinationNextID(const QString& column, const QString& table);

    // Lookups by a value on the site's server connection: the row of table whose column holds v and
    // that also meets extra (a condition whose "?" take extraValues; none when empty). Failures are
    // raised. GetDestGUIDUsingSourceID answers the column's own value as text (empty when there is
    // no row); GetDestIDUsingSourceIDForSubject the row's CustomTestID (0 when none);
    // GetDestIDCustQue whether table holds a row of the site's test id.
    QString GetDestGUIDUsingSourceID(const QString& column, const QString& table, const QString& v,
        const QString& extra, const QVariantList& extraValues = {});
    qint32 GetDestIDUsingSourceIDForSubject(const QString& column, const QString& table, const QString& v,
        const QString& extra, const QVariantList& extraValues = {});
    bool GetDestIDCustQue(qint32 testId, const QString& table);

    // Called inside a question's transaction once its row is written, before its answers (with the
    // attempt, from 1); a check of the resending breaks the link here.
    std::function<void(int)> QuestionWritten;

    // The engine's connections, open during and after a run.
    db::Connection& LocalConnection() { return *m_local; }
    odbc::Connection& ServerConnection() { return *m_server; }
    odbc::Connection& DeleteConnection() { return *m_delete; }
    odbc::Connection& LookupConnection() { return *m_lookup; }

signals:
    // A row was sent and marked uploaded.
    void RecordUploaded(qint32 recordId);

private:
    struct CatalogueRoutine;
    using Row = LocalRow;

    qint32 ConnectToSourceDB();
    qint32 MarkRecordUploaded(const QString& entity, qint32 id);
    // Commits the run's marks made so far, before the run waits on the user or the network.
    void settleMarks();
    // Called again and again while the run waits on the site or the FTP server: commits the marks
    // once their batch is old enough. For the site it runs on the watching thread of the connection
    // while the run is held in the call.
    void whileWaiting();
    void AddReportLine(const QString& table, qint32 inserted, qint32 updated);

    // The local rows, read on the engine's connection to the local file.
    SiteSyncLocalRows localRows();
    // Ends a run with its result: the progress display reset (unless the run is left as it
    // stands), the summary completed and handed to the view.
    qint32 endRun(qint32 result, bool resetProgress);
    qint32 transferCatalogueRow(const CatalogueRoutine& routine, qint32 id, const Row& row,
        const std::function<bool(
            QString& updateSql, QVariantList& updateParams, QString& insertSql, QVariantList& insertParams)>& build);
    // The same, build being told whether the site holds the row already.
    qint32 transferSiteRow(const CatalogueRoutine& routine, qint32 id, const Row& row,
        const std::function<bool(bool onSite, QString& updateSql, QVariantList& updateParams, QString& insertSql,
            QVariantList& insertParams)>& build);
    // A server lookup: the first column of the first row of "SELECT column FROM table WHERE column = ?",
    // 0 when there is none. Failures are raised.
    qint64 GetDestIDUsingSourceID(
        odbc::Connection& connection, const QString& column, const QString& table, const QVariant& value);
    // Whether the site holds the parent row; during a run a parent found is remembered for the run,
    // so each parent costs one lookup however many rows hang under it.
    bool ParentExists(const QString& column, const QString& table, qint64 id);
    // The site's RecordGUID of the question with this guid (empty when there is none), and which of
    // the answer ids the site holds, in one lookup.
    QString questionAndAnswersOnSite(const QString& guid, const QList<qint64>& answerIds, QSet<qint64>& onSite);
    // Which of these answer ids the site holds, in one lookup on the server connection.
    QSet<qint64> answersOnSite(const QList<qint64>& answerIds);
    // Looks up, in one query, which of these questions (by RecordGUID) and of their answers the site
    // holds, for the questions of the run that follow; what it cannot tell for sure (a failure, a
    // site RecordGUID that is not one of those asked for) is left to each question's own lookup.
    void lookAheadOnSite(const QList<qint64>& questionIds);
    // What the look-ahead tells of a question: true, with the site's RecordGUID (empty when the site
    // lacks it) and which of its answers the site holds, when it knows the question and every answer.
    bool knownOnSite(
        const QString& guid, const QList<qint64>& answerIds, QString& serverGuid, QSet<qint64>& onSite) const;
    // The local question and its answers as the look-ahead read them: false (nothing read) when it
    // did not read the question, or when another connection has changed the file since.
    bool readAhead(SiteSyncLocalRows& rows, qint64 id, LocalRow& question, QList<LocalRow>& answers);
    // "SELECT selected FROM table WHERE column = v [AND (extra)]" on the server connection.
    QList<QVariantList> siteLookup(const QString& selected, const QString& column, const QString& table,
        const QString& v, const QString& extra, const QVariantList& extraValues);
    // A failing lookup among the members the upload screen does not call: shown, naming the routine.
    void showLookupFailure(const std::exception& e, const QString& routine, const QString& text);
    qint64 GetDestSubmitterID(qint64 localId);
    // Decrypts a stored text, sends its pictures and scrambles it again; false when a picture was
    // not sent.
    bool convertStoredText(const QVariant& stored, QString& out, bool blanks = false);
    // The sender of files (the upload screen's, else the engine's own), reporting to the label.
    UploadFiles& fileSender();
    // Sends a flash card's media file (none when the stored name is blank) and answers the remote
    // path written; false when it was not sent (counted in FailedPictureCount).
    bool sendMediaFile(const QVariant& storedName, QString& remote);
    qint32 questionFailure(long number, const QString& description, const QString& shown = QString());
    // A row was held back: a file of it was not sent, for this reason.
    void holdBack(const QString& reason);

    void showLabel(const QString& text);
    void showFrame(const QString& text);
    void showRange(int min, int max);
    void showValue(int value);
    // The run's progress as the upload screen shows it: a start (the bar's range and the text in the
    // transfer label, which also becomes the caption, or in the frame) and each step (the bar's value
    // and the text).
    void InitProgress(int min, int max, const QString& text);
    void InitProgressFrame(int min, int max, const QString& text);
    void StepProgress(int value, const QString& text);
    void StepProgressFrame(int value, const QString& text);

    QString m_sourcePath;
    QString m_sourceImagePath;
    QString m_sourceMediaPath;
    qint32 m_rowCounter = 0;
    std::unique_ptr<db::Connection> m_local;
    db::BatchedTransaction* m_marks = nullptr; // the run's marking of rows, committed in batches
    std::unique_ptr<odbc::Connection> m_server;
    std::unique_ptr<odbc::Connection> m_delete;
    std::unique_ptr<odbc::Connection> m_lookup;
    std::unique_ptr<UploadFiles> m_ownSender;
    UploadFiles* m_sender = nullptr;
    SiteSyncAlerts m_alerts;
    std::unique_ptr<SiteSyncView> m_ownView; // the callbacks of setProgress
    SiteSyncView* m_view = &m_alerts;
    SyncRunSummary m_summary;
    // While a question goes: its answer and passage texts converted before anything was written,
    // and whether its transaction is open (a passage failure then fails the question).
    QHash<qint64, QString> m_preparedAnswers;
    std::optional<QString> m_preparedPassage;
    bool m_inQuestion = false;
    // The answer ids looked up with the question, and those of them the site holds.
    QSet<qint64> m_answersChecked;
    QSet<qint64> m_answersOnSite;
    // During a run: the parents found on the site (table, column, id).
    bool m_inRun = false;
    QSet<QString> m_parentsOnSite;
    // During a run: what the site held of the next questions when they were looked up ahead.
    struct SiteAhead
    {
        QHash<QString, QString> questions; // by local RecordGUID: the site's, empty when it has none
        QSet<qint64> answersChecked;
        QSet<qint64> answersOnSite;
        // The local rows of those questions and their answers, read in one go, good while the
        // file's data version stays localVersion.
        QHash<qint64, LocalRow> questionRows;
        QHash<qint64, QList<LocalRow>> answerRows;
        qint64 localVersion = -1;
    };
    SiteAhead m_ahead;
    // During a run: the base type of each question type met.
    QHash<qint64, qint64> m_baseTypes;
    // While a question goes: the answers it read, which its answers' upload sends.
    const QList<LocalRow>* m_questionAnswers = nullptr;
    qint64 m_questionAnswersOf = 0;
    QString m_answerFailure; // the description of the failure TransferAnswerData answered
};

} // namespace upload
