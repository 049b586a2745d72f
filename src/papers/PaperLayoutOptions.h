#pragma once

// The print settings of one export. The export assigns them from the print options dialog, some
// only under a condition; a field an export does not assign keeps the value an earlier export gave
// it for the rest of the process. The paper builders, the paper preview and the Word export read
// them. Before the first export every field is false, 0 or empty.

#include <QString>

namespace papers {

struct PaperLayoutOptionsRecord
{
    bool TwoColumnsPerPage = false;
    bool TwoAnsOptionsPerLine = false;
    bool AnsOptionsOneLine = false;
    short NumberOfSets = 0;
    bool RandomizeAnswerOptions = false;
    bool keyperset = false;
    bool GenerateAnswers = false;
    bool IncludeQID = false;
    bool IncludeMarks = false;
    int PageSize = 0; // 7 A4, 4 Legal, 2 Letter, 0 none chosen
    bool IncludeHeaderFooter = false;
    bool chkInstructions = false;
    bool IncludeQuestionText = false;
    bool IncludeChapterID = false;
    bool IncludeSection = false;
    bool showSubject = false;
    bool IncludeRef = false;
    bool chkincludeWatermak = false;
    bool chkMarkwiseOrders = false;
    bool ResetNumbering = false;
    bool ResetQtypeNumbering = false;
    short subquesno = 0; // 1 numeric, 2 alphabetic, 3 roman, 0 none chosen
    bool chkroughpage = false;
    short NoofRoughpage = 0;
    QString WatermarkText;
    QString Leftheader, Rightheader, Centerheader;
    QString LeftFooter, RightFooter, CenterFooter;
    short PageBorderIndex = 0; // 0 all visible, 1 none, 2 top, 3 bottom, 4 top and bottom
    double LeftMargin = 0, RightMargin = 0, TopMargin = 0, BottomMargin = 0; // inches
    short BorderStyleCheck = 0; // 1 single, 2 double, 0 none chosen
    short chkshowsection = 0; // the check box state: 0 unticked, 1 ticked
    short sectionno = 0; // 1 numeric, 2 alphabetic, 3 roman, 0 none chosen
    bool chkresetsectionqueno = false;
    double LeftPt = 0, Rightpt = 0, toppt = 0, Bottompt = 0; // border distance, points
    short TypeforBorderMargin = 0; // 0 from the text, 1 from the edge of the page
    short ChkNumericalNumberForOptions = 0; // code of the first option label: 49 "1" or 97 "a"
    bool chkGroupByChapters = false;
    QString HeaderFile, FooterFile;
    bool BlnFixedWidthInches = false;
    double FixedWidthInInches = 0; // inches
};

// The mark-wise paper (questions ordered by marks, then type) writes a few pieces its own way.
enum class PaperKind { Standard, Markwise };

// The process-wide record.
inline PaperLayoutOptionsRecord PaperLayoutOptions;

// Texts a paper build leaves for the documents made from it. The header texts print in the first
// page's header ("Total Marks: 50", "Time: 1 Hr. 30 Min."); ExportSetLabel names the document being
// exported; TestInstructionsHtml is the built test's cleaned instructions; OptionColumnGroup is the
// column head of every option table.
inline QString HeaderMarksText;
inline QString HeaderTimeText;
inline QString ExportSetLabel;
inline QString TestInstructionsHtml;
inline const QString OptionColumnGroup = QStringLiteral(
    "<colgroup><col width=\"10px\"><col width=\"*\"><col width=\"10px\"><col width=\"*\"></colgroup><tbody>");

} // namespace papers
