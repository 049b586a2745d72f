#pragma once

#include "catalogue/CatalogueRecord.h"

// The record class of CC_Chapter. So far only its delete, which the subject delete runs for each
// of the subject's chapters.
class clsChapter : public CatalogueRecord
{
public:
    clsChapter();

    // The chapter's topics (with their questions), its other questions, its flash cards, then the
    // chapter row.
    bool Delete(qint64 id);
};
