#pragma once

// The paint window's undo ring: eleven slots, each a picture and the canvas size it had, so at
// most ten steps can be undone. A new step after some undos drops the states that could have
// been redone.

#include <QImage>
#include <QSize>
#include <QString>
#include <array>

namespace paint {

class UndoRing
{
public:
    static constexpr int Slots = 11;

    struct Slot
    {
        QImage image;
        QString tag; // the canvas outer size in twips: width x 100000 + height, as text
    };

    // Empties the ring and keeps the picture as its only state.
    void reset(const QImage& image, const QSize& outerTwips);
    // Records a new state after the current one.
    void push(const QImage& image, const QSize& outerTwips);
    // Steps back or forward and answers the state then current.
    const Slot& undo();
    const Slot& redo();
    bool canUndo() const { return BufferCurrent != BufferOldest; }
    bool canRedo() const { return BufferCurrent != BufferNewest; }
    const Slot& slot(int index) const { return m_slots[size_t(index)]; }

    int BufferCurrent = 0;
    int BufferNewest = 0;
    int BufferOldest = 0;

    // "640006000" for 6400 x 6000 twips; read back, the last five digits are the height.
    static QString sizeTag(const QSize& outerTwips);
    static QSize tagSize(const QString& tag);

private:
    static int next(int index) { return index > Slots - 2 ? 0 : index + 1; }
    std::array<Slot, Slots> m_slots;
};

} // namespace paint
