#pragma once

// The course lists a window chooses its place in the course tree with: board, class, subject,
// chapter and topic, each list filled from the choice above it. The window builds and places the
// combos; the chain fills them, remembers their positions across refills, and answers the ids
// chosen as the filters of a list. It needs no particular kind of window.

#include <QList>
#include <QObject>
#include <QString>
#include <QVector>
#include <exception>
#include <functional>

class QWidget;
class TwoColumnCombo;

class CourseChain : public QObject
{
    Q_OBJECT
public:
    enum Level { Board = 0, Class, Subject, Chapter, Topic };

    // The window's combos from the board down: two to five of them, as far as the window goes.
    // Errors of a combo's Click go to the window's title in the list error box unless the window
    // hands them elsewhere (setErrorHandler).
    CourseChain(QWidget* window, const QList<TwoColumnCombo*>& combos);

    int levels() const { return int(m_combos.size()); }
    TwoColumnCombo* combo(int level) const { return m_combos.at(level); }

    // --- settings ------------------------------------------------------------------------------------
    // "ALL" leaves the lists below the board as they are (else they empty with every board choice).
    void setKeepsLowerLists(bool keep) { m_keepsLowerLists = keep; }
    // The Delete key in this level's combo takes its choice away.
    void setClearedByDelete(int level);
    // Where the errors of a Click go: the procedure ("cboClass_Click") and the error.
    using ErrorHandler = std::function<void(const QString& procedure, const std::exception& e)>;
    void setErrorHandler(ErrorHandler handler) { m_onError = std::move(handler); }
    // Fills a level's list in place of the common lookup lists: the boards (parent id 0, "ALL" first
    // as the filler writes it) and the rows under a chosen row. A window whose lists differ from the
    // common ones (a limited user's boards and classes) hands its own.
    using Filler = std::function<void(int level, TwoColumnCombo* list, qint64 parentId)>;
    void setFiller(Filler filler) { m_filler = std::move(filler); }

    // --- filling -------------------------------------------------------------------------------------
    // The first filling: the list font, the boards, "ALL" chosen and remembered.
    void load();
    // The boards again ("ALL" first) with nothing chosen and no Click; the lists below emptied unless
    // they are kept.
    void refill();
    // Nothing chosen in any level.
    void clearChoices();

    // --- choices -------------------------------------------------------------------------------------
    // A row is chosen; for the board a real one, not "ALL".
    bool chosen(int level) const;
    // The id of the level's chosen row; 0 with nothing chosen.
    qint64 chosenId(int level) const;
    // Each choice fills the list below it, so positions are kept and chosen again top down.
    void remember();
    void restore();
    int remembered(int level) const { return m_last.at(level); }
    // The boards again with the remembered board chosen and nothing chosen below it.
    void restoreBoard();
    // Chooses a record's place, top down, by the ids of its levels (board id first).
    void showRecord(const QList<qint64>& ids);

    // --- filters of a list ---------------------------------------------------------------------------
    // Before a list: the positions below the board are taken from the combos, the lists filled
    // again and chosen as they were, and the filters taken. Every Click, Change and
    // lowerListsEmptied of an emptying and a fresh fill is raised, in the same order; but rows that
    // come back as the list already holds them are kept rather than made anew.
    void prepareList();
    // The ids chosen now become the filters; none while "ALL" (or no board) is chosen.
    void takeFilters();
    // The id list a level filters on ("" for no filter), as taken last.
    QString filter(int level) const { return m_filters.at(level); }

Q_SIGNALS:
    // The lists below the board were emptied (a refill or a board choice): boxes that follow them
    // (a next-number box) empty too.
    void lowerListsEmptied();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Reusing;

    void levelClicked(int level);
    void emptyBelow(int level);
    void empty(int level);
    void fillUnder(int level, const TwoColumnCombo* parent);
    void fillBoards();
    void reportError(int level, const std::exception& e) const;

    QWidget* m_window;
    QVector<TwoColumnCombo*> m_combos;
    QVector<int> m_last;
    QVector<QString> m_filters;
    QVector<bool> m_clearedByDelete;
    bool m_keepsLowerLists = false;
    // While the lists are put back (prepareList), a list emptied only loses its choice: its rows stay
    // until it is filled again (then those that come back alike are kept) or the put-back ends (then
    // they go). Meanwhile it counts as empty.
    bool m_reusing = false;
    QVector<bool> m_stale;
    ErrorHandler m_onError;
    Filler m_filler;
};
