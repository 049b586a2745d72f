#pragma once

#include "catalogue/CatalogueRecord.h"

// The record class of CC_Subject. So far only its delete, which the class delete runs for each of
// the class's subjects.
class clsSubject : public CatalogueRecord
{
public:
    clsSubject();

    // The subject's chapters (with their topics, questions and flash cards), the users' rights to
    // the subject, then the subject row.
    bool Delete(qint64 id);
};
