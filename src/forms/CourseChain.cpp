#include "forms/CourseChain.h"

#include "core/FormHelpers.h"
#include "forms/CatalogueParts.h"
#include "platform/ComboList.h"

#include <QKeyEvent>
#include <QSignalBlocker>
#include <QWidget>

namespace {

// The lookup list of each level, as the combo filler names them.
const char* const kKinds[] = { "BOARD", "CLASS", "SUBJECT", "CHAPTER", "TOPIC" };

} // namespace

CourseChain::CourseChain(QWidget* window, const QList<TwoColumnCombo*>& combos)
    : QObject(window)
    , m_window(window)
    , m_combos(combos.begin(), combos.end())
    , m_last(combos.size(), -1)
    , m_filters(combos.size())
    , m_clearedByDelete(combos.size(), false)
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
                m_combos.at(level + 1)->Clear();
        }
        m_last[level] = index;
    } catch (const std::exception& e) {
        reportError(level, e);
    }
}

void CourseChain::emptyBelow(int level)
{
    for (int below = level + 1; below < levels(); ++below)
        m_combos.at(below)->Clear();
    if (level == Board)
        Q_EMIT lowerListsEmptied();
}

void CourseChain::fillUnder(int level, const TwoColumnCombo* parent)
{
    if (m_filler)
        m_filler(level, m_combos.at(level), catalogue::chosenId(parent));
    else
        catalogue::fillUnder(m_combos.at(level), QLatin1String(kKinds[level]), parent);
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
        catalogue::fillBoards(boards);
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
    for (int level = 0; level < levels(); ++level)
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
    refill();
    restore();
    takeFilters();
}

void CourseChain::takeFilters()
{
    const bool all = !chosen(Board);
    for (int level = 0; level < levels(); ++level)
        m_filters[level] = all || m_combos.at(level)->ListIndex() < 0 ? QString() : QString::number(chosenId(level));
}
