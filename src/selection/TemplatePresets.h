#pragma once

// A template's selection string split for the chapter-, topic- and subject-wise dialogs: one comma
// list per field of its entries, entry k of each list describing entry k of the string. A field the
// template's type does not have stays empty.

#include <QString>

namespace selection {

struct TemplatePresets
{
    QString chapterIds;
    QString topicIds;
    QString subjectIds;
    QString typeIds;
    QString counts;
    QString sectionNos;
};

} // namespace selection
