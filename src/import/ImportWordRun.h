#pragma once

// A run of the Word import: the preconditions, the checks of the whole question table, and then,
// question by question under the import lock, the cells converted and the rows stored. Nothing is
// stored by a run that a check refuses; a question refused for its answers is logged in
// "ImportLog.txt" in the program folder and the run goes on.

#include "import/TabularQuestionLayout.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QSet>
#include <QString>

class WordQuestionTable;

namespace modMainModule {
// Set when the import window closes: a run stops before its next question.
inline bool ImportStopRequested = false;
} // namespace modMainModule

// What the run shows on its window. Every member may do nothing (a run without a window).
class WordImportView
{
public:
    virtual ~WordImportView() = default;
    enum class Control { Board, Class, Subject, Type };
    virtual void focusControl(Control) { }
    virtual void ShowStatus(const QString&) { }
    virtual void ShowProgress(int, const QString&) { }
    virtual void InitProgress(int, int, const QString&) { }
    // The run starts: its start time to show, the messages emptied.
    virtual void runStarting(const QString& /*startTime*/) { }
    // The document is open: the status line shows.
    virtual void documentOpened() { }
    // Storing starts: the progress, the status and the time labels show.
    virtual void storageStarting() { }
    virtual void showTimeSpent(const QString&) { }
    virtual void showMessage(const QString&) { }
    virtual void setTypeListEnabled(bool) { }
    // The run has ended: with `summary` after its last question (`refused` when some were
    // refused), and for the all-types run the type-for-every-row box unticked.
    virtual void runEnded(bool /*summary*/, bool /*refused*/, bool /*allTypes*/) { }
    // The chapter the last chapter-number lookup found.
    virtual void setChapterID(qint64) { }
};

// The window's choices a run works with.
struct WordImportChoices
{
    bool boardChosen = false;
    bool classChosen = false;
    bool subjectChosen = false;
    qint64 subjectId = 0;
    QString filePath;
    // The one-type run's type (0: none chosen) and its name as the list shows it.
    qint64 typeId = 0;
    QString typeName;
    // The window's chapter list holds chapters; the chapter and the topic chosen there (0: none).
    bool chaptersListed = false;
    qint64 chapterId = 0;
    qint64 topicId = 0;
    // List positions of the board and class, which the picture names carry (-1: none).
    int boardPosition = -1;
    int classPosition = -1;
};

class ImportWordRun
{
public:
    explicit ImportWordRun(WordImportView* view = nullptr);

    // The one-type run; with `typeForEveryRow` the all-types run instead.
    void ImportSingleType(const WordImportChoices& choices, bool typeForEveryRow = false);
    void ImportAllTypes(const WordImportChoices& choices);

    // The machine name the lock is taken under (the computer's name unless set).
    QString hostName;
    // Questions stored and refused by the last run.
    int storedCount() const { return m_stored; }
    int refusedCount() const { return m_refused; }
    // Questions stored without some content the file held (named in the log).
    int leftOutCount() const { return m_leftOutQuestions; }

    static QString logPath();
    // How often a question is tried while the database reports it busy, locked or read-only.
    static constexpr int kMaxTries = 10;
    // The batches of the storage: committed once two seconds old or holding this many questions.
    static constexpr int kBatchMilliseconds = 2000;
    static constexpr int kBatchQuestions = 5000;
    // The page cache of the connection while the questions are stored, in KiB.
    static constexpr int kPageCacheKiB = 65536;

private:
    using Variant = TabularQuestionLayout::Variant;
    struct RowType
    {
        qint64 typeId = 0;
        int base = 0;
        int subBase = 0;
        QString name;
        bool imported = true; // a type the import stores
    };

    void run(const WordImportChoices& choices, Variant variant);
    bool preconditions(const WordImportChoices& choices, Variant variant);
    bool checks(const WordQuestionTable& table, QList<int>& rows);
    void storage(const WordQuestionTable& table, const QList<int>& rows);
    RowType rowType(const WordQuestionTable& table, int row) const;
    void say(const QString& text) const;
    void logRefusal(int questionNumber, const QString& reason);
    void showTimeSpent() const;
    static int baseTypeOf(qint64 typeId);

    WordImportView* m_view;
    WordImportView m_silent;
    WordImportChoices m_choices;
    Variant m_variant = Variant::OneType;
    QDateTime m_started;
    QElapsedTimer m_clock; // since m_started
    QString m_runStamp;
    bool m_logStarted = false;
    int m_stored = 0;
    int m_refused = 0;
    int m_leftOutQuestions = 0;
};
