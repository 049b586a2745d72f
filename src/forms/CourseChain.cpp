#include "forms/CourseChain.h"

#include "core/FormHelpers.h"
#include "core/clsFillCombo.h"
#include "forms/CatalogueParts.h"
#include "platform/ComboList.h"

#include <QKeyEvent>
#include <QSignalBlocker>
#include <QWidget>

namespace {

// The lookup list of each level, as the combo filler names them.
const char* const kKinds[] = { "BOARD", "CLASS", "SUBJECT", "CHAPTER", "TOPIC" };

// Writes a list's rows over the rows a combo holds with nothing chosen: the rows that come as the
// combo has them already stay, from the first that differs on the rest are made anew. However it
// ends (an error half-way too), the combo holds just the rows handed, the last of them the newest,
// as after Clear and AddItem; nothing gets chosen on the way, so it raises no event.
class Overwrite
{
public:
    explicit Overwrite(TwoColumnCombo* combo)
        : m_combo(combo)
    {
        Q_ASSERT(combo->ListIndex() < 0);
    }
    ~Overwrite()
    {
        if (!m_same)
            return;
        cutRest();
        // The rows were all there: the last one is made anew when it is not the newest.
        if (m_next > 0 && m_combo->NewIndex() != m_next - 1) {
            const QString text = m_combo->itemText(m_next - 1);
            const QVariant id = m_combo->IdValue(m_next - 1);
            m_combo->RemoveItem(m_next - 1);
            fillcombo::addRow(m_combo, text, id);
        }
    }
    Overwrite(const Overwrite&) = delete;
    Overwrite& operator=(const Overwrite&) = delete;

    void add(const QString& text, const QVariant& id)
    {
        if (m_same) {
            if (m_next < m_combo->ListCount() && m_combo->itemText(m_next) == text && m_combo->IdValue(m_next) == id) {
                ++m_next;
                return;
            }
            cutRest();
            m_same = false;
        }
        fillcombo::addRow(m_combo, text, id);
        ++m_next;
    }

private:
    void cutRest()
    {
        if (m_next == 0)
            m_combo->Clear();
        else if (m_next < m_combo->ListCount())
            m_combo->model()->removeRows(m_next, m_combo->ListCount() - m_next);
    }

    TwoColumnCombo* m_combo;
    int m_next = 0;
    bool m_same = true;
};

} // namespace

// The span of a put-back: the rows of lists emptied and not filled again go at its end.
class CourseChain::Reusing
{
public:
    explicit Reusing(CourseChain& chain)
        : m_chain(chain)
        , m_was(chain.m_reusing)
    {
        m_chain.m_reusing = true;
    }
    ~Reusing()
    {
        for (int level = 0; level < m_chain.levels(); ++level) {
            if (m_chain.m_stale.at(level))
                m_chain.m_combos.at(level)->Clear();
            m_chain.m_stale[level] = false;
        }
        m_chain.m_reusing = m_was;
    }
    Reusing(const Reusing&) = delete;
    Reusing& operator=(const Reusing&) = delete;

private:
    CourseChain& m_chain;
    bool m_was;
};

CourseChain::CourseChain(QWidget* window, const QList<TwoColumnCombo*>& combos)
    : QObject(window)
    , m_window(window)
    , m_combos(combos.begin(), combos.end())
    , m_last(combos.size(), -1)
    , m_filters(combos.size())
    , m_clearedByDelete(combos.size(), false)
    , m_stale(combos.size(), false)
{
    Q_ASSERT(combos.size() >= 2 && combos.size() <= 5);
    // The last level fills nothing: its Click is the window's own.
    for (int level = 0; level + 1 < levels(); ++level)
        connect(m_combos.at(level), &TwoColumnCombo::Click, this, [this, level] { levelClicked(level); });
}

void CourseChain::setClearedByDelete(int level)
{
    if (!m_clearedByDelete.at(level))
        m_combos.at(level)->installEventFilter(this);
    m_clearedByDelete[level] = true;
}

bool CourseChain::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        for (int level = 0; level < levels(); ++level) {
            if (m_combos.at(level) == watched && m_clearedByDelete.at(level)) {
                m_combos.at(level)->setListIndex(-1);
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

void CourseChain::levelClicked(int level)
{
    try {
        TwoColumnCombo* list = m_combos.at(level);
        const int index = list->ListIndex();
        if (level == Board) {
            if (!m_keepsLowerLists)
                emptyBelow(Board);
            if (chosen(Board)) {
                emptyBelow(Class);
                fillUnder(Class, list);
            }
        } else {
            // The lists further down belong to the choice made before.
            emptyBelow(level + 1);
            if (index >= 0)
                fillUnder(level + 1, list);
            else
                empty(level + 1);
        }
        m_last[level] = index;
    } catch (const std::exception& e) {
        reportError(level, e);
    }
}

void CourseChain::emptyBelow(int level)
{
    for (int below = level + 1; below < levels(); ++below)
        empty(below);
    if (level == Board)
        Q_EMIT lowerListsEmptied();
}

void CourseChain::empty(int level)
{
    TwoColumnCombo* list = m_combos.at(level);
    if (!m_reusing) {
        list->Clear();
        return;
    }
    // The events of Clear: the choice and the text shown go (nothing when there were none).
    list->setListIndex(-1);
    m_stale[level] = true;
}

void CourseChain::fillUnder(int level, const TwoColumnCombo* parent)
{
    TwoColumnCombo* list = m_combos.at(level);
    // A list emptied during a put-back is filled over the rows it kept; one chosen on meanwhile, or
    // one the window fills itself, is emptied and filled as always.
    const bool reuse = m_stale.at(level) && list->ListIndex() < 0 && !m_filler;
    if (m_stale.at(level) && !reuse)
        list->Clear();
    m_stale[level] = false;
    if (m_filler) {
        m_filler(level, list, catalogue::chosenId(parent));
    } else if (!reuse) {
        catalogue::fillUnder(list, QLatin1String(kKinds[level]), parent);
    } else {
        Overwrite rows(list);
        fillcombo::readRows(QLatin1String(kKinds[level]), QStringLiteral(" "),
            QString::number(catalogue::chosenId(parent)),
            [&rows](const QString& text, const QVariant& id) { rows.add(text, id); });
    }
}

void CourseChain::fillBoards()
{
    TwoColumnCombo* boards = m_combos.at(Board);
    if (!m_reusing) {
        catalogue::fillBoards(boards);
        return;
    }
    // As a fresh fill: nothing chosen and no event meanwhile.
    const QSignalBlocker quiet(boards);
    boards->setListIndex(-1);
    Overwrite rows(boards);
    fillcombo::readRows(QStringLiteral("BOARD"), QStringLiteral(" "), QStringLiteral(" "),
        [&rows](const QString& text, const QVariant& id) { rows.add(text, id); });
}

void CourseChain::reportError(int level, const std::exception& e) const
{
    if (m_onError)
        m_onError(m_combos.at(level)->objectName() + QStringLiteral("_Click"), e);
    else
        catalogue::showListError(e, m_window->windowTitle());
}

void CourseChain::load()
{
    const QFont font(QStringLiteral("Arial Unicode MS"));
    for (TwoColumnCombo* list : m_combos)
        list->setFont(font);
    refill();
    catalogue::choose(m_combos.at(Board), 0); // "ALL"
    m_last[Board] = m_combos.at(Board)->ListIndex();
}

void CourseChain::refill()
{
    TwoColumnCombo* boards = m_combos.at(Board);
    if (m_filler) {
        // As the common board list: filled with nothing chosen and no Click meanwhile.
        const QSignalBlocker quiet(boards);
        try {
            m_filler(Board, boards, 0);
        } catch (...) {
            boards->setListIndex(-1);
            throw;
        }
        boards->setListIndex(-1);
    } else {
        fillBoards();
    }
    if (!m_keepsLowerLists)
        emptyBelow(Board);
}

void CourseChain::clearChoices()
{
    for (TwoColumnCombo* list : m_combos)
        list->setListIndex(-1);
}

bool CourseChain::chosen(int level) const
{
    // The board list's first row is "ALL".
    const int index = m_combos.at(level)->ListIndex();
    return level == Board ? index > 0 : index >= 0;
}

qint64 CourseChain::chosenId(int level) const
{
    return catalogue::chosenId(m_combos.at(level));
}

void CourseChain::remember()
{
    for (int level = 0; level < levels(); ++level)
        m_last[level] = m_combos.at(level)->ListIndex();
}

void CourseChain::restore()
{
    // A list emptied and not filled again has no row to choose, whatever it still holds.
    for (int level = 0; level < levels(); ++level)
        if (!m_stale.at(level))
            catalogue::choose(m_combos.at(level), m_last.at(level));
}

void CourseChain::restoreBoard()
{
    refill();
    catalogue::choose(m_combos.at(Board), m_last.at(Board));
    for (int level = Class; level < levels(); ++level)
        m_combos.at(level)->setListIndex(-1);
}

void CourseChain::showRecord(const QList<qint64>& ids)
{
    for (int level = 0; level < levels() && level < ids.size(); ++level)
        modMainModule::SetCombo_ItemData(m_combos.at(level), ids.at(level));
}

void CourseChain::prepareList()
{
    // The board's position is the one its last Click left: a refill chooses nothing without one.
    for (int level = Class; level < levels(); ++level)
        m_last[level] = m_combos.at(level)->ListIndex();
    {
        const Reusing reuse(*this);
        refill();
        restore();
    }
    takeFilters();
}

void CourseChain::takeFilters()
{
    const bool all = !chosen(Board);
    for (int level = 0; level < levels(); ++level)
        m_filters[level] = all || m_combos.at(level)->ListIndex() < 0 ? QString() : QString::number(chosenId(level));
}
