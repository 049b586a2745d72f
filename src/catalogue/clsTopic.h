#pragma once

#include "catalogue/CatalogueRecord.h"

// The record class of CC_Topic. So far only its delete, which the chapter delete runs for each of
// the chapter's topics.
class clsTopic : public CatalogueRecord
{
public:
    clsTopic();

    // The topic's questions, then the topic row.
    bool Delete(qint64 id);
};
