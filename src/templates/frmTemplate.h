#pragma once

#include "core/TestBuilderState.h"
#include "forms/CatalogueForm.h"
#include "selection/SelectionHost.h"
#include "templates/clsTemplate.h"

#include <functional>

class QCheckBox;
class TwoColumnCombo;
class QLineEdit;

namespace modMainModule {

// The stored test type of the template last opened in the template window (0 before any).
inline int LoadedTemplateTypeID = 0;

} // namespace modMainModule

// The template window: the stored paper templates listed, searched, deleted and opened for change.
class frmTemplate : public CatalogueForm, public selection::SelectionHost
{
    Q_OBJECT
public:
    explicit frmTemplate(QWidget* parent = nullptr);
    ~frmTemplate() override;

    QString MenuName() const override { return QStringLiteral("Quizloom"); }

    // Fills the entry face from the template named in txtTemplateName; true when the load ran to its
    // end. Until the entry face can be filled nothing is loaded.
    static inline std::function<bool(frmTemplate&)> templateLoader;

    void grid_DblClick() override;
    // The entry face's list of the template names the user may see.
    void PriveiwTemplate();

    qint32 m_TempID = 0; // the template opened by Edit
    bool isEdit = false; // opened by a double-click in the list
    // The selection dialogs reach isEdit through these.
    bool selectionEditFlag() const override { return isEdit; }
    void resetSelectionEditFlag() override { isEdit = false; }

    QLineEdit* txtTemplateName() const { return m_txtTemplateName; }
    QCheckBox* chkUpdate() const { return m_chkUpdate; }
    TwoColumnCombo* cmbTemplateName() const { return m_cmbTemplateName; }
    clsTemplate& listStore() { return m_record; }

protected:
    int performAction(int mode, long p_navigate) override;
    CatalogueRecord& record() override { return m_record; }
    void SetData() override { }
    void AssingValue() override { }
    bool Findingerror() override { return true; }
    bool checkDuplicateEntry() override { return false; }
    bool writeRecord(int) override { return false; }
    bool deleteRecord(qint64 id) override;
    bool retrieve(long p_navigate) override;
    void clearEntryFields() override { }
    QWidget* firstField() const override;
    QString entryName() const override;
    void onListFace() override;
    void onActivate() override;

private:
    int addAction();
    int deleteTemplates();
    int editTemplate();
    void showEntryFace();

    clsTemplate m_record;
    QLineEdit* m_txtTemplateName = nullptr;
    QCheckBox* m_chkUpdate = nullptr;
    TwoColumnCombo* m_cmbTemplateName = nullptr;
};
