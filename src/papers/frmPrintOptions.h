#pragma once

// "Print Type Options": the settings of one paper export, chosen before any paper is built. The
// export makes the dialog afresh each time, so every export starts from the defaults; it reads the
// settings through the properties below once OK has been accepted.

#include <QDialog>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace papers {

// The header document the viewer button opened last.
inline QString HeaderDocumentPath;
// True from the instructions label's click until the instructions window has loaded.
inline bool InstructionsEditorActive = false;

class frmPrintOptions : public QDialog
{
    Q_OBJECT
public:
    explicit frmPrintOptions(QWidget* parent = nullptr);

    // The test whose instructions "View" opens.
    void setTestID(qint64 id) { m_testId = id; }
    qint64 testID() const { return m_testId; }

    bool Cancelled() const { return m_cancelled; }

    // --- the settings (the texts of the number boxes are read as numbers by the export) ----------
    bool TwoColumnsPerPage() const;
    bool TwoAnsOptionsPerLine() const;
    bool AnsOptionsOneLine() const;
    short NumberOfSets() const;
    bool RandomizeAnswerOptions() const;
    bool keyperset() const;
    bool GenerateAnswers() const;
    bool IncludeQID() const;
    bool IncludeMarks() const;
    int PageSize() const;
    bool IncludeHeaderFooter() const;
    bool chkInstructions() const;
    bool IncludeQuestionText() const;
    bool IncludeChapterID() const;
    bool IncludeSection() const;
    bool showSubject() const;
    bool IncludeRef() const;
    bool chkincludeWatermak() const;
    bool chkMarkwiseOrders() const;
    bool ResetNumbering() const;
    bool ResetQtypeNumbering() const;
    short subquesno() const;
    bool chkroughpage() const;
    short NoofRoughpage() const;
    QString WatermarkText() const;
    QString Leftheader() const;
    QString Rightheader() const;
    QString Centerheader() const;
    QString LeftFooter() const;
    QString RightFooter() const;
    QString CenterFooter() const;
    short PageBorderIndex() const;
    double LeftMargin() const;
    double RightMargin() const;
    double TopMargin() const;
    double BottomMargin() const;
    short BorderStyleCheck() const;
    short chkshowsection() const;
    short sectionno() const;
    bool chkresetsectionqueno() const;
    double LeftPt() const;
    double Rightpt() const;
    double toppt() const;
    double Bottompt() const;
    short TypeforBorderMargin() const;
    short ChkNumericalNumberForOptions() const;
    bool chkGroupByChapters() const;
    QString HeaderFile() const;
    QString FooterFile() const;
    bool BlnFixedWidthInches() const;
    double FixedWidthInInches() const;

    // --- handlers (public so that tests drive them as the user would) -----------------------------
    void Lblok_Click();
    void Lalcancel_Click();
    void lblBrowse_Click(int index); // 0 header, 1 footer
    void cmdViewHeader_Click();
    void lblView_Click();
    // True when the header and footer documents can be used (after saying why not).
    bool ValidateOptions();

    // The frame and the box whose visibility the export sets before showing the dialog.
    QWidget* frameshowSection() const { return m_frameshowSection; }
    QCheckBox* chkMarkwiseOrder() const { return m_chkMarkwiseOrder; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildPrintTab(QWidget* tab);
    void buildHeaderTab(QWidget* tab);
    void buildBordersTab(QWidget* tab);
    void connectRules();
    void ShowHeaderDocument();
    bool checkDocument(const QString& path, QString& message) const;

    void chkShowSubject_Click();
    void chkSection_Click();
    void chkresetqnoforqtype_Click();
    void chkshowsection_Click();
    void ChkGenerateAnswers_Click();
    void ChkAnswerOptioninOneLine_Click();
    void chkTwoAnsPerLine_Click();
    void chkTwoColsPerPage_Click();
    void chkFixedWidthinInches_Click();
    void txtFixedWidthinInches_Change();
    void txtNumberOfSets_Change();
    void optmeasurefrm_Click();
    void chkroughpage_Click();
    void Check1_Click();
    void chkHeaderFooter_Click();

    qint64 m_testId = 0;
    bool m_cancelled = false;

    QTabWidget* m_tabs = nullptr;
    QCheckBox* m_chkTwoColsPerPage = nullptr;
    QCheckBox* m_chkTwoAnsPerLine = nullptr;
    QCheckBox* m_ChkAnswerOptioninOneLine = nullptr;
    QLineEdit* m_txtNumberOfSets = nullptr;
    QCheckBox* m_chkRandomizeAnswerOptions = nullptr;
    QCheckBox* m_chkGeneratekeyperset = nullptr;
    QCheckBox* m_ChkGenerateAnswers = nullptr;
    QCheckBox* m_ChkIncludeQID = nullptr;
    QCheckBox* m_ChkIncludeQText = nullptr;
    QCheckBox* m_chkIncludeMarks = nullptr;
    QRadioButton* m_optPageA4 = nullptr;
    QRadioButton* m_optPageLegal = nullptr;
    QRadioButton* m_optPageLetter = nullptr;
    QCheckBox* m_chkHeaderFooter = nullptr;
    QCheckBox* m_Check1 = nullptr;
    QPushButton* m_lblView = nullptr;
    QCheckBox* m_CHKChapterID = nullptr;
    QCheckBox* m_chkSection = nullptr;
    QCheckBox* m_chkShowSubject = nullptr;
    QCheckBox* m_CHKref = nullptr;
    QCheckBox* m_chkincludeWatermak = nullptr;
    QLineEdit* m_txtwatermark = nullptr;
    QCheckBox* m_chkMarkwiseOrder = nullptr;
    QCheckBox* m_ChkResetQuestionNumbering = nullptr;
    QCheckBox* m_chkresetqnoforqtype = nullptr;
    QRadioButton* m_optsubqtp[3] = {};
    QCheckBox* m_chkroughpage = nullptr;
    QLineEdit* m_txtroughpage = nullptr;
    QCheckBox* m_chkRemoveBlankLines = nullptr;
    QLineEdit* m_txtlttop = nullptr;
    QLineEdit* m_txtcentermiddle = nullptr;
    QLineEdit* m_txtrttop = nullptr;
    QLineEdit* m_txtltbottom = nullptr;
    QLineEdit* m_txtcenterbottom = nullptr;
    QLineEdit* m_txtrtbottom = nullptr;
    QRadioButton* m_Optborder[5] = {};
    QLineEdit* m_txtmargin[4] = {};
    QRadioButton* m_Optborderstyle[2] = {};
    QWidget* m_frameshowSection = nullptr;
    QCheckBox* m_chkshowsection = nullptr;
    QRadioButton* m_optsetion[3] = {};
    QCheckBox* m_chkresetsectionqueno = nullptr;
    QLineEdit* m_txtptleft = nullptr;
    QLineEdit* m_txtptrt = nullptr;
    QLineEdit* m_txtpttop = nullptr;
    QLineEdit* m_txtptbottom = nullptr;
    QRadioButton* m_optmeasurefrm[2] = {};
    QCheckBox* m_ChkNumericalNumberForOptions = nullptr;
    QCheckBox* m_chkGroupByChapter = nullptr;
    QLineEdit* m_txtHeaderFile = nullptr;
    QLineEdit* m_txtFooterFile = nullptr;
    QPushButton* m_lblBrowse[2] = {};
    QPushButton* m_cmdViewHeader = nullptr;
    QCheckBox* m_chkFixedWidthinInches = nullptr;
    QLineEdit* m_txtFixedWidthinInches = nullptr;
};

// A text box's number as the export reads it; a text that is no number stops the export.
double ReadNumber(const QString& text);

} // namespace papers
