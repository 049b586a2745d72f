#pragma once

// The manual picker's two lists without a window: the questions offered and the questions chosen, in
// the order of choosing. Choosing and removing move questions between the lists, comprehension groups
// move member by member, and the results the builder reads (ids, sections, totals) come from here.

#include <QList>
#include <QString>

namespace selection {

// One question as the picker's grids show it.
struct PickedQuestion
{
    qint64 id = 0;
    QString subjectName;
    QString chapterNumber;
    QString text; // plain text, "Contains image..." or ""
    QString textFont; // the legacy font the stored text is written in, "" for none
    double marks = 0;
    qint64 groupId = 0;
    QString years;
    int level = 0; // QuestionLevelID
    qint64 chapterId = 0;
    qint64 typeId = 0;
    QString typeName;
    QString section; // chosen questions of a sectioned test
};

// "Low", "Med", "High" for the levels 1 to 3, "" otherwise.
QString levelName(int level);

// The cell text of a question: the plain text when it has some, else "Contains image..." when the
// HTML holds a picture, else "".
QString questionCellText(const QString& html, const QString& plainText);
// The first of the legacy Indian-script font names that occurs in the HTML, "" when none does.
QString legacyFontOf(const QString& html);

// Whole hours and the remaining minutes of a minute total, as the duration boxes show them: the
// hours box stays empty below one hour.
void splitMinutes(double minutes, QString& hours, QString& remaining);

class PickedQuestions
{
public:
    // In a sectioned test every chosen question has a section from 1 to sectionCount.
    void setSectioned(bool sectioned) { m_sectioned = sectioned; }
    bool sectioned() const { return m_sectioned; }
    void setSectionCount(int count) { m_sectionCount = count; }
    int sectionCount() const { return m_sectionCount; }

    const QList<PickedQuestion>& available() const { return m_available; }
    const QList<PickedQuestion>& selected() const { return m_selected; }
    // The offered questions: the chosen ones never stand among them.
    void setAvailable(const QList<PickedQuestion>& rows);
    void setSelected(const QList<PickedQuestion>& rows);
    void clearAvailable() { m_available.clear(); }
    int availableIndex(qint64 id) const;
    int selectedIndex(qint64 id) const;

    // Moves an offered question to the end of the chosen ones (section 1 in a sectioned test); a
    // question without a type name gets fallbackTypeName. Answers its index among the chosen, -1 for
    // an index out of range.
    int choose(int availableIndex, const QString& fallbackTypeName);
    // A question fits the filters shown when its type is the chosen one and, with a chapter row
    // current, its chapter is that chapter; with neither chosen every question fits.
    static bool fitsFilters(const PickedQuestion& q, qint64 currentChapterId, qint64 currentTypeId);
    // Takes a chosen question out; it goes back to the end of the offered ones only when it fits the
    // filters shown. Answers whether it went back.
    bool remove(int selectedIndex, qint64 currentChapterId, qint64 currentTypeId);

    // Chooses the members of a group that are on offer, in the order of the ids; stops at an id 0.
    // Answers how many moved.
    int addGroup(const QList<qint64>& memberIds, const QString& fallbackTypeName);
    int removeGroup(const QList<qint64>& memberIds, qint64 currentChapterId, qint64 currentTypeId);

    // --- results ---------------------------------------------------------------------------------------
    int count() const { return int(m_selected.size()); }
    double totalMarks() const;
    // The chosen ids above 0 in order of choosing, joined by ",".
    QString questionList() const;
    // One section per chosen question, paired with questionList: a section that is no number from 1
    // up reads as 1.
    QString sectionList() const;
    // Sets a chosen question's section; refuses (false) anything but a whole number from 1 to the
    // section count.
    bool setSection(int selectedIndex, const QString& text);
    bool isSectionNumber(const QString& text) const;

private:
    QList<PickedQuestion> m_available;
    QList<PickedQuestion> m_selected;
    bool m_sectioned = false;
    int m_sectionCount = 5;
};

} // namespace selection
