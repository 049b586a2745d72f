#pragma once

// The counts of the question bank summary: one grouped statement over the course tables, the
// question types and the users who saved the questions. No window code.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

struct SummaryFilter
{
    // Comma lists of the selected ids; "" for no restriction on that level.
    QString boardIds, classIds, subjectIds, chapterIds, topicIds;
    QString userId; // "" for every user
    bool dateFilter = false; // false: no date condition
    bool insertedDate = true;
    bool modifiedDate = true;
    QDate from, to; // the To day counts in full
    bool groupBy[8] = {}; // boards, classes, subjects, chapters, topics, question types, levels, marks
};

struct SummaryResult
{
    QStringList fields; // the headings; "QuestionCount" last
    QList<QStringList> rows; // trimmed values, "" for null
};

class clsQuestionBankSummary
{
public:
    static constexpr int kGroupCount = 8;
    // The captions of the grouping boxes, in order.
    static QString groupCaption(int index);

    // The grouped statement and its bound values.
    static QString statement(const SummaryFilter& filter, QVariantList& params);
    // Runs it on the shared connection. Errors pass to the caller.
    static SummaryResult count(const SummaryFilter& filter);
};
