#pragma once

// The store of the bulk approval window: the questions of a course listed page by page (the id
// result is held between page moves), their texts as the grid shows them, and the change of their
// approval in one transaction. No window code: the window reads the filters and shows the results.

#include "platform/Database.h"

#include <QList>
#include <QString>
#include <QStringList>

struct ApprovalFilter
{
    qint64 boardId = 0; // 0: no condition
    qint64 classId = 0;
    qint64 subjectId = 0; // 0: the subjects the user may see
    QString chapterIds; // comma lists, "" for no condition
    QString topicIds;
    bool approvedList = false; // false: the questions not yet approved
};

struct ApprovalRow
{
    qint64 rowNumber = 0; // position in the whole result
    qint64 questionId = 0;
    QString text; // as the grid shows it
    QString marks;
};

struct ApprovalPage
{
    bool filled = false; // false when the result is empty (nothing moved, nothing to show)
    qint64 total = 0;
    qint64 page = 0;
    QString recordsLabel; // "11 to 20 of 35", "Zero records"
    QList<ApprovalRow> rows;
};

class clsApprovedQuestions
{
public:
    // One page by page selector (0 next, 1 previous, 2 first, 3 last, -1 the query afresh). The
    // query runs for -1 or when no result is held; a move past either end shows the same page
    // and sets PageLimitReached. Errors pass to the caller.
    ApprovalPage RetrivePage(const ApprovalFilter& filter, long pageSelector, int pageSize);
    void dropResult();
    bool holdsResult() const { return m_held; }
    int currentPage() const { return int(m_page); }

    // Every question the filter finds, each once (the ids "Approve All" changes).
    QList<qint64> matchingIds(const ApprovalFilter& filter);
    // Of the ids, those some custom test holds, in id order.
    QList<qint64> usedInTests(const QList<qint64>& ids);

    // Sets the approval of the questions, each with a new LastUpdateDate, in one transaction; only
    // IsApproved and LastUpdateDate change. When a question cannot be changed (it was deleted since
    // it was listed) nothing is kept and failedId tells which. Answers the questions changed, or -1.
    int setApproval(const QList<qint64>& ids, bool approved, qint64* failedId = nullptr);

    // The grid text of a stored (scrambled) question text.
    static QString displayText(const QString& stored);

private:
    // The FROM and WHERE of the listing, with its bound values.
    static QString fromWhere(const ApprovalFilter& filter, QVariantList& params);

    db::Recordset m_ids;
    bool m_held = false;
    qint64 m_page = 0;
};
