#pragma once

#include "forms/CatalogueRecord.h"

#include <QString>

// The record class of CC_FlashCard: one page of the card list, a card's save, and a card's delete
// with its media file when no other card names that file.
class clsFlashCard : public CatalogueRecord
{
public:
    clsFlashCard();

    qint64 FlashCard_Id() const { return m_FlashCard_Id; }
    void FlashCard_Id(qint64 value) { m_FlashCard_Id = value; }
    qint64 Chapter_Id() const { return m_Chapter_Id; }
    void Chapter_Id(qint64 value) { m_Chapter_Id = value; }
    qint64 Topic_Id() const { return m_Topic_Id; }
    void Topic_Id(qint64 value) { m_Topic_Id = value; }
    // The card's HTML, already scrambled by the caller.
    const QString& Flash_Card() const { return m_Flash_Card; }
    void Flash_Card(const QString& value) { m_Flash_Card = value; }
    // The bare name of the media file in the media folder; "" for none.
    const QString& MMFile() const { return m_MMFile; }
    void MMFile(const QString& value) { m_MMFile = value; }
    double FlashCard_Sequence() const { return m_FlashCard_Sequence; }
    void FlashCard_Sequence(double value) { m_FlashCard_Sequence = value; }

    // One page of the cards the filters keep (ids or id lists as texts, blank for no filter; with no
    // subject the subjects the user may see) whose text holds the search text as typed, in capitals
    // or capitalised; the highest sequence first.
    bool RetriveGrid(FlexGrid* grid, const QString& subjectId, const QString& chapterId, const QString& topicId,
        const QString& searchText, const QString& boardId, const QString& classId, qint64 p_navigate);
    bool Update(int mode);
    // Deletes the card. Its media file goes once the delete is committed and no card names it any more
    // (inside a caller's transaction: when that has ended). The chapter id is not used.
    bool Delete(qint64 id, qint64 chapterId = 0);

    // The media folder beside the database file in use, ending in "/"; "" while none is set.
    static QString MediaFolder();
    // The card's text as stored (scrambled; null when it has none).
    static QVariant StoredText(qint64 id);
    // Deletes the media files of deleted cards that no card names now. Inside a transaction it waits
    // until that has ended: the catalogue deletes call it when their outermost transaction commits, and
    // a short timer catches a caller's own transaction.
    static void DeleteUnusedMediaFiles();
    // The first characters of a card's text as a reader sees it (the stored text unscrambled).
    static QString PlainText(const QString& storedText, int length);

private:
    static void forgetMediaFile(const QString& name);

    qint64 m_FlashCard_Id = 0;
    qint64 m_Chapter_Id = 0;
    qint64 m_Topic_Id = 0;
    QString m_Flash_Card;
    QString m_MMFile;
    double m_FlashCard_Sequence = 0;
};
