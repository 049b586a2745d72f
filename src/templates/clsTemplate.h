#pragma once

// The template store: the named blueprints of a custom test in T_Template (one row each, the test
// type's choices packed into the TemplateParameter) with their subjects in T_TemplateSubject.

#include "forms/CatalogueRecord.h"
#include "selection/TemplatePresets.h"
#include "templates/TemplateParameter.h"

#include <QList>
#include <QString>
#include <functional>

class FlexGrid;
class QWidget;
namespace testbuilder {
struct BuilderTemplate;
class TemplateTarget;
} // namespace testbuilder

// What a save of the template window hands to the store.
struct TemplateSave
{
    qint64 templateId = 0; // the id a new template takes (an update keeps its own)
    QString boardId; // as chosen in the window; stored as a number
    QString classId;
    int subjectId = 0;
    QString duration; // minutes as typed; must fit a 16-bit whole number
    int typePosition = -1; // position in the window's type list
    QString name; // as typed, untrimmed
    bool update = false; // "Update Template" ticked
    qint64 editedTemplateId = 0; // the template being edited (update)
    // The type's choices: chapters, topics, levels and count or marks, the mark list, or the
    // selection string, by the type's layout.
    TemplateParameter::Choices choices;
};

// A stored template as the template window opens it again: its choices, and the ids among them that
// are still stored. Where the template cannot be opened whole, the value says where the window stops.
struct StoredTemplate
{
    enum class Stop {
        None,
        Course, // after the board and class
        Duration, // after the totals, the topics box and the subjects
    };

    int storedType = 0;
    qint64 boardId = 0;
    qint64 classId = 0;
    // Count and mark types: the choices, their id lists whole numbers only.
    TemplateParameter::Choices choices;
    // The template's chapter and topic ids (of a selection type, those of its entries).
    QString chapterIds;
    QString topicIds;
    // Selection types: the dialog's presets, one comma list per field of the entries.
    selection::TemplatePresets presets;
    // Still stored: the subjects of the chapters (subject-wise, the template's subjects with chapters),
    // the chapters (of a topic-wise template those of its topics) and the topics of its chapters.
    QList<qint64> subjectIds;
    QList<qint64> chapterIdsFound;
    QList<qint64> topicIdsFound;
    TemplateParameter::DurationBoxes duration;

    Stop stop = Stop::None;
    long errorNumber = 0;
    QString errorText;
};

class clsTemplate : public CatalogueRecord
{
public:
    clsTemplate();

    // Inserts the template, or updates the edited one (its subject, board and class stay as first
    // saved). A name another template holds, letter case aside, is refused with a message. True when
    // a row was written and committed.
    bool GenerateTemplate(const TemplateSave& save);
    // One page of the template list: templates of the subjects given, else of the subjects the
    // user may see, whose name holds the filter.
    bool RetriveGrid(FlexGrid* grid, const QString& nameFilter, const QString& subjectFilter, const QString& sortColumn,
        qint64 p_navigate);
    // The template with its subject rows, in one transaction. False when it was not there.
    bool Delete(qint64 templateId);

    // Selects the first entry of a combo or list whose item data is the value; anything else, or no
    // such entry, leaves the control as it was. True when an entry was selected.
    static bool SelectItemData(QWidget* control, qint64 value);
    // The same, comparing the entry's text read as a number.
    static bool SelectItemData_Marks(QWidget* control, double value);

    // The names of the templates of the subjects the user may see, as stored.
    static QStringList TemplateNames();
    // The same templates with their ids: names may repeat, the id tells them apart.
    struct TemplateChoice
    {
        qint64 id = 0;
        QString name;
    };
    static QList<TemplateChoice> TemplateList();
    // Every mark value the questions have, each once, as the range lists show it ("0" for none).
    static QStringList StoredMarkValues();

    // The stored template as the template window opens it; a template no longer stored throws.
    static StoredTemplate ReadStoredTemplate(qint64 templateId);
    // Reads the stored template and hands it to the window, which sets each value on its controls as
    // the user would set them and throws where the value says it stops. A question-type-wise template
    // is refused with a message (the window cannot write it back). An error is reported and stops the
    // load, keeping what was set. True when the load ran to its end.
    bool CreateTemplate(qint64 templateId, const std::function<void(const StoredTemplate&)>& apply);
    // The last CreateTemplate refused the template: the window cannot write its type back.
    bool refusedEdit() const { return m_refusedEdit; }

    // The message a taken name gives.
    static QString nameTakenText(const QString& name);
    // True when a template other than exceptId has this name, letter case aside; reports a taken name.
    bool refuseTakenName(const QString& name, qint64 exceptId);

    // The approved questions of a mark in the chapters (and topics) at the levels, leaving out the
    // excluded ones and the comprehension passages: how many, and their average mark.
    struct MarkAvailability
    {
        qint64 count = 0;
        double averageMark = 0;
    };
    static MarkAvailability CountMarkQuestions(double mark, const QString& chapterIds, const QString& topicIds,
        const QString& levelIds, const QString& excludedIds);

    // A stored template as the builder applies it: its choices, with the subjects, chapters, topics
    // and levels among them that are still stored. A template that cannot be applied whole says in
    // the value where the builder stops and why; errors of the database are thrown.
    static testbuilder::BuilderTemplate ReadTemplateQZ(qint64 templateId);
    // The template chosen in the builder's template list, by its id, read and applied to the builder:
    // courses, type, totals, duration, levels, panel rows and the selection dialogs' presets. True when
    // it ran to its end; a failure is reported and leaves the builder as far as it was set.
    bool CreateTemplateQZ(testbuilder::TemplateTarget& builder);
    // Makes the builder's template choice run CreateTemplateQZ.
    static void RegisterBuilderLoader();

private:
    bool m_refusedEdit = false;
    // True when a template other than exceptId has this name, letter case aside.
    bool TemplateNameExists(const QString& name, qint64 exceptId);
};
