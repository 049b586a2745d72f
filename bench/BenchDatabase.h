#pragma once

// The large databases the benchmarks read are built once into the temporary folder and kept for
// later runs; a file that holds another number of questions (an older or broken build) is built again.

#include "core/Globals.h"
#include "core/ListIndexes.h"
#include "core/Scrambler.h"
#include "platform/Database.h"
#include "platform/IniFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <functional>
#include <memory>

inline QByteArray benchDatabaseKey()
{
    return platform::readIniValue(
        QStringLiteral(QL_SOURCE_DIR "/resources/quizloom.ini"), QStringLiteral("Database"), QStringLiteral("Password"))
        .toUtf8();
}

// The open database at path with the given number of questions. kept runs on a file built earlier;
// fill writes the rows of a new one, whose schema is in place. A new file starts as a copy of the
// blank database when one is given, so the program itself can open it; else it gets the schema alone.
inline std::unique_ptr<db::Connection> openBenchDatabase(const QString& path, qint64 questions,
    const std::function<void(db::Connection&)>& fill, const std::function<void(db::Connection&)>& kept = {},
    const QString& blank = QString())
{
    auto conn = std::make_unique<db::Connection>();
    if (QFile::exists(path)) {
        try {
            conn->open(path, benchDatabaseKey());
            if (conn->scalar(QStringLiteral("SELECT COUNT(*) FROM CC_Question")).toLongLong() == questions) {
                if (kept)
                    kept(*conn);
                return conn;
            }
        } catch (const std::exception&) {
        }
        conn->close();
        QFile::remove(path);
    }
    std::fprintf(stderr, "Building %s (%lld questions)...\n", qPrintable(path), static_cast<long long>(questions));
    if (!blank.isEmpty() && QFile::copy(blank, path)) {
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        conn->open(path, benchDatabaseKey());
    } else {
        conn->open(path, benchDatabaseKey(), true);
        QFile schema(QStringLiteral(QL_SOURCE_DIR "/resources/schema.sql"));
        schema.open(QIODevice::ReadOnly);
        conn->executeScript(
            QStringLiteral("BEGIN;\n") + QString::fromUtf8(schema.readAll()) + QStringLiteral("\nCOMMIT;"));
    }
    fill(*conn);
    return conn;
}

// ---------------------------------------------------------------------------------------------------
// The question bank the list and draw benchmarks share, at 1,000, 10,000 and 100,000 questions.
//
// One board, class and subject hold 50 chapters of three topics each. Questions come in blocks of
// 20 of one chapter, the chapters taking turns, so a chapter holds a fiftieth of the bank wherever
// in it a block stands. The first four of a block are a comprehension passage (type 11, 1 mark);
// the other sixteen are four kinds of four questions, each kind a type and marks that depend on the
// chapter, so a chapter of a bank of any size has every kind. Every ninth question outside the
// passages is not approved. Texts are question-sized HTML, scrambled as the program stores them,
// and the questions were changed at scattered times, so the list's order is not the id order.

namespace benchbank {

constexpr int kChapters = 50;
constexpr int kTopicsPerChapter = 3;
constexpr int kBlock = 20;
constexpr int kPassage = 4;
constexpr int kKinds = 4;
constexpr int kTypes[] = { 1, 2, 4, 6, 7, 8, 9, 10, 12, 13 };
constexpr qint64 kSizes[] = { 1000, 10000, 100000 };

inline int positionOf(qint64 id)
{
    return int((id - 1) % kBlock);
}
inline qint64 blockOf(qint64 id)
{
    return (id - 1) / kBlock;
}
inline int chapterOf(qint64 id)
{
    return 1 + int(blockOf(id) % kChapters);
}
inline bool inPassage(qint64 id)
{
    return positionOf(id) < kPassage;
}
// The kind of a question outside the passages: 0 to 3.
inline int kindOf(qint64 id)
{
    return (positionOf(id) - kPassage) % kKinds;
}
inline int kindType(int chapter, int kind)
{
    return kTypes[(chapter + kind) % 10];
}
inline double kindMarks(int kind)
{
    return 1 + kind;
}
inline int typeOf(qint64 id)
{
    return inPassage(id) ? 11 : kindType(chapterOf(id), kindOf(id));
}
inline double marksOf(qint64 id)
{
    return inPassage(id) ? 1 : kindMarks(kindOf(id));
}
inline bool approved(qint64 id)
{
    return inPassage(id) || id % 9 != 0;
}
inline qint64 groupOf(qint64 id)
{
    return inPassage(id) ? 1 + blockOf(id) : 0;
}
inline qint64 topicOf(qint64 id)
{
    return (chapterOf(id) - 1) * kTopicsPerChapter + 1 + positionOf(id) % kTopicsPerChapter;
}
// Changed at scattered times over the last few years, some at the same second.
inline QString changedAt(qint64 id)
{
    static const QDateTime start(QDate(2022, 1, 1), QTime(8, 0));
    return start.addSecs((id * 7919) % 90000000 / 60 * 60).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

inline const QStringList& vocabulary()
{
    static const QStringList words
        = { QStringLiteral("force"), QStringLiteral("velocity"), QStringLiteral("mass"), QStringLiteral("the"),
              QStringLiteral("of"), QStringLiteral("a"), QStringLiteral("body"), QStringLiteral("moving"),
              QStringLiteral("energy"), QStringLiteral("constant"), QStringLiteral("which"), QStringLiteral("is"),
              QStringLiteral("equal"), QStringLiteral("to"), QStringLiteral("momentum"), QStringLiteral("find") };
    return words;
}

// A question-sized piece of HTML, as the editor stores it, scrambled.
inline QString html(QRandomGenerator& rng, int words)
{
    QString text = QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\r\n"
                                  "<HTML><HEAD></HEAD>\r\n<BODY>\r\n<P>");
    for (int i = 0; i < words; ++i) {
        text += vocabulary().at(rng.bounded(int(vocabulary().size())));
        text += (i % 12 == 11) ? QStringLiteral(".</P>\r\n<P>") : QStringLiteral(" ");
    }
    text += QStringLiteral("</P></BODY></HTML>");
    return modMainModule::EncryptText(text, 1);
}

// A word about one question in twenty holds somewhere in its texts.
inline QString rareWord()
{
    return QStringLiteral("pendulum");
}

inline void fill(db::Connection& conn, qint64 questions)
{
    QRandomGenerator rng(4419);
    db::Transaction tx(conn);
    conn.execute(QStringLiteral("INSERT INTO CC_Board (BoardID, BoardName) VALUES (1, 'Board')"));
    conn.execute(QStringLiteral("INSERT INTO CC_Class (ClassID, BoardID, ClassName) VALUES (1, 1, 'Class')"));
    conn.execute(QStringLiteral("INSERT INTO CC_Subject (SubjectID, ClassID, SubjectName) VALUES (1, 1, 'Physics')"));
    for (int c = 1; c <= kChapters; ++c) {
        conn.execute(QStringLiteral("INSERT INTO CC_Chapter (ChapterID, SubjectID, ChapterNumber, ChapterName) "
                                    "VALUES (?, 1, ?, ?)"),
            { c, c, QStringLiteral("Chapter %1").arg(c) });
        for (int t = 1; t <= kTopicsPerChapter; ++t)
            conn.execute(QStringLiteral("INSERT INTO CC_Topic (TopicID, ChapterID, TopicNo, TopicName) "
                                        "VALUES (?, ?, ?, ?)"),
                { (c - 1) * kTopicsPerChapter + t, c, t, QStringLiteral("Topic %1.%2").arg(c).arg(t) });
    }
    db::Statement insert(conn,
        QStringLiteral("INSERT INTO CC_Question (QuestionID, ChapterID, TopicID, QuestionTypeID, QuestionLevelID, "
                       "QuestionText, Hint, Explanation, Marks, Duration, IsApproved, GroupId, InsertedDate, "
                       "LastUpdateDate, RecordGUID) VALUES (?,?,?,?,?,?,?,?,?,1,?,?,?,?,?)"));
    db::Statement passage(
        conn, QStringLiteral("INSERT INTO CC_Questions_Comprehensive (GroupID, QuestionText) VALUES (?, ?)"));
    for (qint64 id = 1; id <= questions; ++id) {
        QString text = html(rng, 60 + rng.bounded(120));
        if (id % 20 == 7)
            text = modMainModule::EncryptText(
                QStringLiteral("<HTML><BODY><P>A %1 swings.</P></BODY></HTML>").arg(rareWord()), 1);
        insert.reset();
        insert.bindAll({ id, chapterOf(id), topicOf(id), typeOf(id), 1 + id % 3, text, html(rng, 10 + rng.bounded(20)),
            html(rng, 30 + rng.bounded(60)), marksOf(id), approved(id) ? 1 : 0, groupOf(id), changedAt(id),
            changedAt(id), QStringLiteral("{%1}").arg(id, 36, 10, QLatin1Char('0')) });
        insert.step();
        if (positionOf(id) == 0) {
            passage.reset();
            passage.bindAll({ groupOf(id), html(rng, 200) });
            passage.step();
        }
    }
    tx.commit();
}

inline QString path(qint64 questions)
{
    return QDir::tempPath() + QStringLiteral("/quizloom-bench-bank-%1.mdb").arg(questions);
}

// The bank of that many questions, built on the first call. A file built before the program's
// latest list indexes gets them, as the program would add them when it opens the file.
inline std::unique_ptr<db::Connection> open(qint64 questions)
{
    return openBenchDatabase(
        path(questions), questions, [&](db::Connection& conn) { fill(conn, questions); },
        [](db::Connection& conn) { modMainModule::AddListIndexes(conn); },
        QStringLiteral(QL_STAGE_DIR "/Blank_Brenlow.mdb"));
}

// The size of the bank the program's connection holds now (0: none).
inline qint64& openSize()
{
    static qint64 size = 0;
    return size;
}

// The bank of that many questions as the program's connection, opened again only for another size.
inline db::Connection& use(qint64 questions)
{
    if (openSize() != questions) {
        modMainModule::DBConnection.reset();
        modMainModule::DBConnection = open(questions);
        openSize() = questions;
    }
    return *modMainModule::DBConnection;
}

} // namespace benchbank
