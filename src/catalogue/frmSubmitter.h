/*
 * Declares the submitter window, a CatalogueForm that keeps its one record object in m_record and
 * exposes the two name boxes and the record to tests. The protected overrides are the hooks the
 * base form calls to list, fill, check, write and delete.
 */
#pragma once

#include "catalogue/clsSubmitter.h"
#include "forms/CatalogueForm.h"

class QLabel;
class QLineEdit;

// The submitter window: the people of CC_Submitter who submit chapters, listed (last changed first),
// searched by name, added, edited and deleted.
class frmSubmitter : public CatalogueForm
{
    Q_OBJECT
public:
    explicit frmSubmitter(QWidget* parent = nullptr);
    ~frmSubmitter() override;

    QLineEdit* txtSubmitterFirstName() const { return m_txtFirstName; }
    QLineEdit* txtSubmitterLastName() const { return m_txtLastName; }
    clsSubmitter& submitterRecord() { return m_record; }

protected:
    CatalogueRecord& record() override { return m_record; }
    void SetData() override;
    void AssingValue() override;
    bool Findingerror() override;
    bool checkDuplicateEntry() override;
    // Writing and deleting hand the mode or the id straight to clsSubmitter and pass its answer
    // back.
    bool writeRecord(int mode) override { return m_record.Update(mode); }
    bool deleteRecord(qint64 id) override { return m_record.Delete(id); }
    bool retrieve(long p_navigate) override;
    void clearEntryFields() override;
    QWidget* firstField() const override;
    QString entryName() const override;
    void onAdd(bool afterSetFields) override;

private:
    // record(), writeRecord and deleteRecord all use this same object.
    clsSubmitter m_record;
    QLineEdit* m_txtFirstName = nullptr;
    QLineEdit* m_txtLastName = nullptr;
};
