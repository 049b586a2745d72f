/*
 * Keeps the states in a fixed array used as a ring, and next() wraps each index from 10 to 0. Each
 * push overwrites the slot after the current one and makes it the newest, so states that could
 * have been redone are lost. Each size is stored as a decimal tag.
 */
#include "richcontent/UndoRing.h"

namespace paint {

QString UndoRing::sizeTag(const QSize& outerTwips)
{
    // 6400 x 6000 gives 640000000 + 6000 = 640006000. A height of 100000 or more would spill into
    // the width digits.
    return QString::number(qint64(outerTwips.width()) * 100000 + outerTwips.height());
}

QSize UndoRing::tagSize(const QString& tag)
{
    if (tag.size() <= 5)
        return QSize(0, tag.toInt());
    return QSize(tag.left(tag.size() - 5).toInt(), tag.right(5).toInt());
}

void UndoRing::reset(const QImage& image, const QSize& outerTwips)
{
    BufferCurrent = BufferNewest = BufferOldest = 0;
    for (Slot& s : m_slots)
        s = Slot();
    m_slots[0] = Slot { image, sizeTag(outerTwips) };
}

void UndoRing::push(const QImage& image, const QSize& outerTwips)
{
    BufferCurrent = next(BufferCurrent);
    m_slots[size_t(BufferCurrent)] = Slot { image, sizeTag(outerTwips) };
    BufferNewest = BufferCurrent;
    // Once the ring is full, the new state overwrote the oldest one, so the oldest moves on and at
    // most ten undos remain.
    if (BufferOldest == BufferCurrent)
        BufferOldest = next(BufferOldest);
}

const UndoRing::Slot& UndoRing::undo()
{
    // Stepping back from slot 0 wraps to slot 10.
    BufferCurrent = BufferCurrent <= 0 ? Slots - 1 : BufferCurrent - 1;
    return m_slots[size_t(BufferCurrent)];
}

const UndoRing::Slot& UndoRing::redo()
{
    BufferCurrent = next(BufferCurrent);
    return m_slots[size_t(BufferCurrent)];
}

} // namespace paint
