#pragma once

// The insert-table dialog: the numbers of rows and columns and a caption, with the attributes of the
// TABLE tag and of each cell kept (not shown). OK writes them into InsertTableParam.

#include <QDialog>

class QLineEdit;
class QPushButton;

class frmTable : public QDialog
{
    Q_OBJECT
public:
    explicit frmTable(QWidget* parent = nullptr);

    // The TABLE attributes a new table starts with.
    static const QString kDefaultTableAttributes;

    bool Cancelled() const { return m_cancelled; }
    void setCancelled(bool cancelled) { m_cancelled = cancelled; }
    bool IsDirty() const { return false; }
    bool CloseForm() { return true; }

    // Fills the boxes with the defaults and starts InsertTableParam afresh.
    void Form_Load();
    void OkCmd_Click();
    void CancelCmd_Click();
    // Leaving a number box: outside 1 to 50 it is refused, set back to "4" and keeps the focus.
    // Cancel becomes true when refused.
    void Rows_Validate(bool& Cancel);
    void Cols_Validate(bool& Cancel);

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // Checks a number box on leaving it or on OK; false (after the message) when refused.
    bool checkRange(QLineEdit* box, const QString& message);

    QLineEdit* Rows = nullptr;
    QLineEdit* Cols = nullptr;
    QLineEdit* TableAttrs = nullptr;
    QLineEdit* CellAttrs = nullptr;
    QLineEdit* TableCaption = nullptr;
    QPushButton* OkCmd = nullptr;
    QPushButton* CancelCmd = nullptr;
    bool m_cancelled = false;
    bool m_validating = false;
};
