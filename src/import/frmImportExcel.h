#pragma once

// "Import Data" from a workbook: the questions of one worksheet, all of one chosen type, into the
// chosen board, class and subject, optionally into a chosen chapter and topic. The sheet is either
// in the standard form (fixed columns) or mapped column by column (custom form).

#include "import/ExcelQuestionSheet.h"
#include "platform/Database.h"
#include "platform/XlsxReader.h"
#include "forms/ReviewWindow.h"

#include <QList>
#include <QString>
#include <memory>
#include <optional>

class CourseChain;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class TwoColumnCombo;
namespace platform {
class ClickableImage;
}

class frmImportExcel : public ReviewWindow
{
    Q_OBJECT
public:
    explicit frmImportExcel(QWidget* parent = nullptr);
    ~frmImportExcel() override;

    QString MenuName() const override { return QStringLiteral("Import From"); }
    QString MenuItemName() const override { return QStringLiteral("Ms Excel"); }
    bool IsDirty() const override { return false; }
    // Refused while an import runs; otherwise the close question.
    bool CloseForm() override;

    bool ImportRunning = false;
    bool WorkbookConnected = false;
    QString WorkbookPath;
    QString WorksheetName;

    // --- handlers (public so that tests drive them as the user would) ---------------------------
    void cboSubjects_Click();
    void cboChapter_Click();
    void lblBrowseExcel_Click();
    void lblConnect_Click();
    void optFormat_Click(int index);
    void cboExcelFields_Click(int index);
    void lblImport_Click();
    void lblCancel_Click();

    // --- members ----------------------------------------------------------------------------------
    // Opens the workbook (first row as column names): 0, or the error number.
    int OpenXLS(const QString& path);
    // Opens the workbook with its first row read as data.
    int OpenNetworkXLS(const QString& path);
    // Opens the program's database on a connection of the window's own: 0, or the error number.
    int OpenMDB();
    bool FileExists(const QString& path);
    void CopyFileWindowsWay(const QString& source, const QString& destination);
    qint16 MixedRandom(qint16 a, qint16 b, qint16 m, qint16 previous);
    void ClearSourceQuestions();
    QString FieldTypeName(int code);
    void SetImportButtonVisible(bool visible);
    void FillBoards();
    // The chapter of that number in the chosen subject, and the topic of that number in a chapter, as
    // the row checks and the import find them; 0 when there is none.
    qint64 GetChapterID(double chapterNumber) const;
    qint64 GetTopicID(qint16 chapterId, double topicNumber) const;
    // Rebuilds the sixteen mapping lists from the worksheet's column names.
    void FillMappingLists();

    // The worksheet named in the window, as the checks and imports read it.
    std::optional<StandardExcelSheet> ReadSheet();
    // The window's choices for a check or an import.
    ExcelImportChoices Choices() const;
    // The connection that OpenMDB opened, null before.
    db::Connection* OwnDestination() const { return m_destination.get(); }

    TwoColumnCombo* cboBoard() const { return m_cboBoard; }
    TwoColumnCombo* cboClass() const { return m_cboClass; }
    TwoColumnCombo* cboSubjects() const { return m_cboSubjects; }
    TwoColumnCombo* cboChapter() const { return m_cboChapter; }
    TwoColumnCombo* cboTopic() const { return m_cboTopic; }
    TwoColumnCombo* cboAnswerType() const { return m_cboAnswerType; }
    TwoColumnCombo* cboDifficultyLevel() const { return m_cboDifficultyLevel; }
    TwoColumnCombo* cboMarks() const { return m_cboMarks; }
    QLineEdit* txtExcelFile() const { return m_txtExcelFile; }
    QLineEdit* txtWorksheet() const { return m_txtWorksheet; }
    QRadioButton* optFormat(int i) const { return m_optFormat[i]; }
    QGroupBox* Frame1() const { return m_Frame1; }
    const QList<QComboBox*>& cboExcelFields() const { return m_cboExcelFields; }

protected:
    void onUnload() override;
    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void buildControls();
    void Form_Load();
    void placeForFormat(bool custom);
    void alert(const QString& text, int style = 64) const;
    void courseError(const std::exception& e);
    int openWorkbook(const QString& path, bool firstRowIsData);

    CourseChain* m_chain = nullptr;
    TwoColumnCombo* m_cboBoard = nullptr;
    TwoColumnCombo* m_cboClass = nullptr;
    TwoColumnCombo* m_cboSubjects = nullptr;
    TwoColumnCombo* m_cboChapter = nullptr;
    TwoColumnCombo* m_cboTopic = nullptr;
    TwoColumnCombo* m_cboAnswerType = nullptr;
    TwoColumnCombo* m_cboDifficultyLevel = nullptr;
    TwoColumnCombo* m_cboMarks = nullptr;
    QGroupBox* m_Frame2 = nullptr;
    QLineEdit* m_txtExcelFile = nullptr;
    QLineEdit* m_txtWorksheet = nullptr;
    QRadioButton* m_optFormat[2] = {};
    QGroupBox* m_Frame1 = nullptr;
    QList<QLabel*> m_notes; // the notes below the buttons, in their order
    QList<QComboBox*> m_cboExcelFields;
    platform::ClickableImage* m_lblImport = nullptr;
    platform::ClickableImage* m_lblCancel = nullptr;
    QLabel* m_imgImport[2] = {};
    QLabel* m_imgCancel = nullptr;

    std::unique_ptr<platform::XlsxReader> m_workbook;
    bool m_firstRowIsData = false;
    std::unique_ptr<db::Connection> m_destination;
};
