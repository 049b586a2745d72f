/*
 * Builds and runs the modal print-options dialog: three tabs of check boxes, option groups and
 * text boxes, whose settings a caller reads back through the getters once the dialog closes. The
 * constructor builds the tabs and fills the starting values, and only then wires the rules, so the
 * starting texts do not run them. The rules keep dependent controls enabled or unticked as their
 * master boxes change, and they put invalid number texts back to defaults. OK checks the header
 * and footer documents before accepting, while Cancel and the window's close command set
 * m_cancelled to true. Getters that read a text box as a number do so when called and raise
 * platform::Error on text that is not a number.
 */
#include "papers/frmPrintOptions.h"

#include "controls/WindowKit.h"
#include "core/Alert.h"
#include "core/Globals.h"
#include "core/Modal.h"
#include "core/Programs.h"
#include "papers/Form1.h"
#include "platform/Dialogs.h"
#include "platform/Error.h"
#include "platform/ProgramFolder.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace papers {

namespace {

// Only digits and control keys (backspace and the like) reach the sets box.
class DigitsOnly : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const QString text = static_cast<QKeyEvent*>(event)->text();
            // A typed key is swallowed when its text is one character above code 26 that is not a
            // digit. Control characters such as backspace (8) have codes of 26 or less and pass,
            // as do keys with no text, such as the arrows. Pasted text is not filtered here;
            // txtNumberOfSets_Change turns a non-number back into 1.
            if (text.size() == 1 && text.at(0).unicode() > 26 && !text.at(0).isDigit())
                return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

// The buttons of the dialog are labels that act as buttons; a flat button keeps them in the tab order.
QPushButton* labelButton(const QString& name, const QString& caption)
{
    // Flat drawing and a hand cursor make the button look like a clickable label while it stays a
    // focusable QPushButton.
    auto* b = windowkit::named<QPushButton>(name, caption);
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

// 1, 2 or 3 for the first, second or third button; 0 when none is chosen.
short chosenOf(QRadioButton* const* buttons, int count)
{
    // The numbering is 1-based and the first checked button wins. With the second button of
    // m_optsubqtp checked, i = 1 gives 2.
    for (int i = 0; i < count; ++i)
        if (buttons[i]->isChecked())
            return short(i + 1);
    return 0;
}

// A box that means something only with another ticked: enabled with it, unticked without it.
void followTick(const QCheckBox* master, QCheckBox* dependent)
{
    dependent->setEnabled(master->isChecked());
    // setChecked(false) emits toggled, so the dependent's own rule runs as well. Unticking Show
    // Question Type unticks chkresetqnoforqtype, and that box's rule then disables the
    // sub-question-type options.
    if (!master->isChecked())
        dependent->setChecked(false);
}

// Text that is not a number raises the type-mismatch error from ReadNumber. A number is rounded to
// a short, and values outside the short range raise the overflow error. For example "2.4" gives 2
// and "40000" raises.
short wholeNumber(const QString& text)
{
    const double value = ReadNumber(text);
    if (value < -32768.5 || value >= 32767.5)
        throw platform::Error(6, QStringLiteral("Overflow"));
    return short(qRound(value));
}

} // namespace

double ReadNumber(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok)
        throw platform::Error(13, QStringLiteral("Type mismatch"));
    return value;
}

// Qt::CustomizeWindowHint with only Qt::WindowTitleHint asks for a title bar without the usual
// window buttons.
frmPrintOptions::frmPrintOptions(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmPrintOptions"));
    setWindowTitle(QStringLiteral("Print Type Options"));
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    // The object names set here and below let each control be looked up by name through
    // QObject::findChild.
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("SSTab1"));
    auto* printTab = new QWidget;
    auto* headerTab = new QWidget;
    auto* bordersTab = new QWidget;
    m_tabs->addTab(printTab, QStringLiteral("Print Options"));
    m_tabs->addTab(headerTab, QStringLiteral("Header/Footer/  Watermark"));
    m_tabs->addTab(bordersTab, QStringLiteral("Borders - Margins"));
    // The tab builders create every member control, so they must run before the starting values
    // and connectRules below touch those members.
    buildPrintTab(printTab);
    buildHeaderTab(headerTab);
    buildBordersTab(bordersTab);
    layout->addWidget(m_tabs);

    auto* buttons = new QHBoxLayout;
    auto* ok = labelButton(QStringLiteral("Lblok"), QStringLiteral("       OK"));
    auto* cancel = labelButton(QStringLiteral("Lalcancel"), QStringLiteral("  Cancel"));
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    auto* note
        = new QLabel(QStringLiteral("Note: Default options of single column will be used if nothing is selected."));
    note->setObjectName(QStringLiteral("lblNote"));
    layout->addWidget(note);
    connect(ok, &QPushButton::clicked, this, &frmPrintOptions::Lblok_Click);
    connect(cancel, &QPushButton::clicked, this, &frmPrintOptions::Lalcancel_Click);

    // The loaded dialog: the staged header and footer documents and one set.
    m_txtHeaderFile->setText(platform::programFolder() + QStringLiteral("/Header.docx"));
    m_txtFooterFile->setText(platform::programFolder() + QStringLiteral("/Footer.docx"));
    m_txtNumberOfSets->setText(QStringLiteral("1"));
    // These three start disabled because their masters start unticked: Show Question Type, Show
    // Subject Name and Include Header / Footer. That is the same state their rules would produce.
    m_chkresetqnoforqtype->setEnabled(false);
    m_ChkResetQuestionNumbering->setEnabled(false);
    m_cmdViewHeader->setEnabled(false);

    // Wired last, because otherwise the setText calls above would already run
    // txtNumberOfSets_Change and the other change rules.
    connectRules();
}

// Lays out the first tab: the sets group, the answer-option group, the other options with the
// sub-question numbering choice, and the section group, which starts hidden. Controls that depend
// on a master box start disabled here, and connectRules keeps them in step later.
void frmPrintOptions::buildPrintTab(QWidget* tab)
{
    auto* grid = new QGridLayout(tab);

    auto* sets = windowkit::named<QGroupBox>(QStringLiteral("fraMultipleSets"), QStringLiteral("Multiple Sets"));
    auto* setsLayout = new QGridLayout(sets);
    auto* setsLabel = new QLabel(QStringLiteral("Number of Sets:"));
    m_txtNumberOfSets = windowkit::named<QLineEdit>(QStringLiteral("txtNumberOfSets"));
    m_txtNumberOfSets->setFixedWidth(50);
    // The filter is parented to the box, so Qt deletes it together with the box.
    m_txtNumberOfSets->installEventFilter(new DigitsOnly(m_txtNumberOfSets));
    setsLayout->addWidget(setsLabel, 0, 0);
    setsLayout->addWidget(m_txtNumberOfSets, 0, 1);
    setsLayout->addWidget(new QLabel(QStringLiteral("Sets with same questions but different order.")), 1, 0, 1, 2);
    m_chkRandomizeAnswerOptions = windowkit::named<QCheckBox>(
        QStringLiteral("chkRandomizeAnswerOptions"), QStringLiteral("Randomize Answer Options"));
    // The set count starts at 1, so Randomize starts disabled. txtNumberOfSets_Change enables it
    // for 2 or more sets.
    m_chkRandomizeAnswerOptions->setEnabled(false);
    m_ChkGenerateAnswers
        = windowkit::named<QCheckBox>(QStringLiteral("ChkGenerateAnswers"), QStringLiteral("Generate Answers"));
    m_ChkIncludeQID
        = windowkit::named<QCheckBox>(QStringLiteral("ChkIncludeQID"), QStringLiteral("Include Question ID"));
    // Include Question ID and Include Question Text wait for Generate Answers;
    // ChkGenerateAnswers_Click enables them.
    m_ChkIncludeQID->setEnabled(false);
    m_chkGeneratekeyperset
        = windowkit::named<QCheckBox>(QStringLiteral("chkGeneratekeyperset"), QStringLiteral("Generate Keys."));
    m_ChkIncludeQText
        = windowkit::named<QCheckBox>(QStringLiteral("ChkIncludeQText"), QStringLiteral("Include Question Text"));
    m_ChkIncludeQText->setEnabled(false);
    // Rows 0 and 1 hold the set count and its note, so the check boxes start at row 2.
    int row = 2;
    for (QCheckBox* box : { m_chkRandomizeAnswerOptions, m_ChkGenerateAnswers, m_ChkIncludeQID, m_chkGeneratekeyperset,
             m_ChkIncludeQText })
        setsLayout->addWidget(box, row++, 0, 1, 2);
    grid->addWidget(sets, 0, 0);

    auto* answers = windowkit::named<QGroupBox>(
        QStringLiteral("fraAnswerOptions"), QStringLiteral("Settings for Answer Options "));
    auto* answersLayout = new QGridLayout(answers);
    m_ChkAnswerOptioninOneLine = windowkit::named<QCheckBox>(
        QStringLiteral("ChkAnswerOptioninOneLine"), QStringLiteral("All Answer options in one line"));
    m_chkTwoColsPerPage
        = windowkit::named<QCheckBox>(QStringLiteral("chkTwoColsPerPage"), QStringLiteral("Two Columns per page"));
    m_chkTwoAnsPerLine = windowkit::named<QCheckBox>(
        QStringLiteral("chkTwoAnsPerLine"), QStringLiteral("Two answer options per line"));
    m_ChkNumericalNumberForOptions = windowkit::named<QCheckBox>(QStringLiteral("ChkNumericalNumberForOptions"),
        QStringLiteral("Answer Options like (1),(2) instead of (a),(b)"));
    m_chkFixedWidthinInches = windowkit::named<QCheckBox>(
        QStringLiteral("chkFixedWidthinInches"), QStringLiteral("Fixed width in inches: "));
    m_txtFixedWidthinInches
        = windowkit::named<QLineEdit>(QStringLiteral("txtFixedWidthinInches"), QStringLiteral("2.5"));
    m_txtFixedWidthinInches->setFixedWidth(50);
    // The width box starts disabled together with its unticked box. chkFixedWidthinInches_Click
    // and ChkAnswerOptioninOneLine_Click change its state later.
    m_txtFixedWidthinInches->setEnabled(false);
    row = 0;
    for (QCheckBox* box :
        { m_ChkAnswerOptioninOneLine, m_chkTwoColsPerPage, m_chkTwoAnsPerLine, m_ChkNumericalNumberForOptions })
        answersLayout->addWidget(box, row++, 0, 1, 2);
    answersLayout->addWidget(m_chkFixedWidthinInches, row, 0);
    answersLayout->addWidget(m_txtFixedWidthinInches, row, 1);
    grid->addWidget(answers, 1, 0);

    auto* other = windowkit::named<QGroupBox>(QStringLiteral("fraOtherOptions"), QStringLiteral("Other Print Options"));
    auto* otherLayout = new QGridLayout(other);
    m_chkIncludeMarks
        = windowkit::named<QCheckBox>(QStringLiteral("chkIncludeMarks"), QStringLiteral("Show marks per question"));
    m_CHKChapterID = windowkit::named<QCheckBox>(QStringLiteral("CHKChapterID"), QStringLiteral("Show Chapter Number"));
    m_chkSection = windowkit::named<QCheckBox>(QStringLiteral("chkSection"), QStringLiteral("Show Question Type"));
    m_CHKref = windowkit::named<QCheckBox>(QStringLiteral("CHKref"), QStringLiteral("Show Reference"));
    m_chkGroupByChapter
        = windowkit::named<QCheckBox>(QStringLiteral("chkGroupByChapter"), QStringLiteral("Group By Chapter"));
    m_chkShowSubject
        = windowkit::named<QCheckBox>(QStringLiteral("chkShowSubject"), QStringLiteral("Show Subject Name"));
    m_chkMarkwiseOrder
        = windowkit::named<QCheckBox>(QStringLiteral("chkMarkwiseOrder"), QStringLiteral("Sort questions markwise"));
    m_chkresetqnoforqtype = windowkit::named<QCheckBox>(
        QStringLiteral("chkresetqnoforqtype"), QStringLiteral("Reset Question Numbering for each Question Type"));
    m_ChkResetQuestionNumbering = windowkit::named<QCheckBox>(
        QStringLiteral("ChkResetQuestionNumbering"), QStringLiteral("Reset Question Numbering for each subject"));
    row = 0;
    for (QCheckBox* box : { m_chkIncludeMarks, m_CHKChapterID, m_chkSection, m_CHKref, m_chkGroupByChapter,
             m_chkShowSubject, m_chkMarkwiseOrder, m_chkresetqnoforqtype, m_ChkResetQuestionNumbering })
        otherLayout->addWidget(box, row++, 0, 1, 3);
    // At this point row is one past the last check box, so the caption and then the radio row
    // follow the boxes.
    otherLayout->addWidget(new QLabel(QStringLiteral("Select Sub Question  Type : ")), row++, 0, 1, 3);
    const QString subCaptions[] = { QStringLiteral("Numeric no.(1,2,3...)"), QStringLiteral("Alphabetic (A,B,C,....)"),
        QStringLiteral("Roman no (i,ii,iii,....)") };
    // The three radio buttons share their own parent widget, so their automatic exclusivity covers
    // only each other and not the section-number buttons.
    auto* subBox = new QWidget;
    auto* subLayout = new QHBoxLayout(subBox);
    subLayout->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 3; ++i) {
        m_optsubqtp[i] = windowkit::named<QRadioButton>(QStringLiteral("optsubqtp_%1").arg(i), subCaptions[i]);
        m_optsubqtp[i]->setEnabled(false);
        subLayout->addWidget(m_optsubqtp[i]);
    }
    // The first choice is checked from the start, so subquesno returns 1 even while the buttons
    // stay disabled.
    m_optsubqtp[0]->setChecked(true);
    otherLayout->addWidget(subBox, row, 0, 1, 3);
    grid->addWidget(other, 0, 1, 2, 1);

    auto* sectionFrame
        = windowkit::named<QGroupBox>(QStringLiteral("frameshowSection"), QStringLiteral("Section Details"));
    m_frameshowSection = sectionFrame;
    auto* sectionLayout = new QGridLayout(sectionFrame);
    m_chkshowsection = windowkit::named<QCheckBox>(QStringLiteral("chkshowsection"), QStringLiteral("Show Sections"));
    sectionLayout->addWidget(m_chkshowsection, 0, 0, 1, 3);
    sectionLayout->addWidget(new QLabel(QStringLiteral("Section No. Type : ")), 1, 0, 1, 3);
    const QString sectionCaptions[] = { QStringLiteral("Numeric no.(1,2,3...)"),
        QStringLiteral("Alphabetic (A,B,C,....)"), QStringLiteral("Roman no (I,II,III,....)") };
    for (int i = 0; i < 3; ++i) {
        m_optsetion[i] = windowkit::named<QRadioButton>(QStringLiteral("optsetion_%1").arg(i), sectionCaptions[i]);
        m_optsetion[i]->setEnabled(false);
        sectionLayout->addWidget(m_optsetion[i], 2, i);
    }
    m_optsetion[0]->setChecked(true);
    m_chkresetsectionqueno = windowkit::named<QCheckBox>(
        QStringLiteral("chkresetsectionqueno"), QStringLiteral("Reset Question Numbering for each Sections"));
    m_chkresetsectionqueno->setEnabled(false);
    sectionLayout->addWidget(m_chkresetsectionqueno, 3, 0, 1, 3);
    // The section group starts hidden. While it stays hidden, the getters report its defaults:
    // sections off (0) and numeric numbering (1).
    m_frameshowSection->hide();
    grid->addWidget(m_frameshowSection, 2, 0, 1, 2);
}

// Second tab: the header and footer document paths with their Browse buttons, three header texts,
// three footer texts and the watermark.
void frmPrintOptions::buildHeaderTab(QWidget* tab)
{
    auto* layout = new QVBoxLayout(tab);
    auto* files = new QGridLayout;
    m_chkHeaderFooter
        = windowkit::named<QCheckBox>(QStringLiteral("chkHeaderFooter"), QStringLiteral("Include Header / Footer"));
    files->addWidget(m_chkHeaderFooter, 0, 0, 1, 3);
    m_txtHeaderFile = windowkit::named<QLineEdit>(QStringLiteral("txtHeaderFile"));
    m_txtFooterFile = windowkit::named<QLineEdit>(QStringLiteral("txtFooterFile"));
    const QString captions[] = { QStringLiteral("Header File:"), QStringLiteral("Footer File:") };
    QLineEdit* const boxes[] = { m_txtHeaderFile, m_txtFooterFile };
    for (int i = 0; i < 2; ++i) {
        m_lblBrowse[i] = labelButton(QStringLiteral("lblBrowse_%1").arg(i), QStringLiteral("Browse"));
        files->addWidget(new QLabel(captions[i]), i + 1, 0);
        files->addWidget(boxes[i], i + 1, 1);
        files->addWidget(m_lblBrowse[i], i + 1, 2);
        // Each Browse button captures its index, 0 for the header box and 1 for the footer box,
        // and lblBrowse_Click maps that index back to the box.
        connect(m_lblBrowse[i], &QPushButton::clicked, this, [this, i] { lblBrowse_Click(i); });
    }
    m_cmdViewHeader = new QPushButton(QStringLiteral("View doc/docx header file"));
    m_cmdViewHeader->setObjectName(QStringLiteral("cmdViewHeader"));
    connect(m_cmdViewHeader, &QPushButton::clicked, this, &frmPrintOptions::cmdViewHeader_Click);
    files->addWidget(m_cmdViewHeader, 3, 1);
    layout->addLayout(files);

    // Builds one group box with three labels on row 0 and their text boxes under them on row 1.
    // The arrays are taken by reference, so their size of three is checked at compile time.
    auto texts = [](const char* frameName, const QString& caption, const QString(&labels)[3], QLineEdit*(&boxes)[3]) {
        auto* box = windowkit::named<QGroupBox>(QLatin1String(frameName), caption);
        auto* grid = new QGridLayout(box);
        for (int i = 0; i < 3; ++i) {
            grid->addWidget(new QLabel(labels[i]), 0, i);
            grid->addWidget(boxes[i], 1, i);
        }
        return box;
    };
    m_txtlttop = windowkit::named<QLineEdit>(QStringLiteral("txtlttop"));
    m_txtcentermiddle = windowkit::named<QLineEdit>(QStringLiteral("txtcentermiddle"));
    m_txtrttop = windowkit::named<QLineEdit>(QStringLiteral("txtrttop"));
    QLineEdit* headerBoxes[3] = { m_txtlttop, m_txtcentermiddle, m_txtrttop };
    const QString headerLabels[3]
        = { QStringLiteral("Left Top"), QStringLiteral("Center Top"), QStringLiteral("Right Top") };
    layout->addWidget(texts("fraHeaderText", QStringLiteral("Set Header Text"), headerLabels, headerBoxes));
    m_txtltbottom = windowkit::named<QLineEdit>(QStringLiteral("txtltbottom"));
    m_txtcenterbottom = windowkit::named<QLineEdit>(QStringLiteral("txtcenterbottom"));
    m_txtrtbottom = windowkit::named<QLineEdit>(QStringLiteral("txtrtbottom"));
    QLineEdit* footerBoxes[3] = { m_txtltbottom, m_txtcenterbottom, m_txtrtbottom };
    const QString footerLabels[3]
        = { QStringLiteral("Left Bottom"), QStringLiteral("Center Bottom"), QStringLiteral("Right Bottom") };
    layout->addWidget(texts("fraFooterText", QStringLiteral("Set Footer Text"), footerLabels, footerBoxes));

    auto* watermark = windowkit::named<QGroupBox>(QStringLiteral("fraWatermark"), QStringLiteral("Set Watermark"));
    auto* watermarkLayout = new QGridLayout(watermark);
    m_chkincludeWatermak
        = windowkit::named<QCheckBox>(QStringLiteral("chkincludeWatermak"), QStringLiteral("Include WaterMark"));
    m_txtwatermark = windowkit::named<QLineEdit>(QStringLiteral("txtwatermark"));
    watermarkLayout->addWidget(m_chkincludeWatermak, 0, 0, 1, 2);
    watermarkLayout->addWidget(new QLabel(QStringLiteral("Watermark Text :")), 1, 0);
    watermarkLayout->addWidget(m_txtwatermark, 1, 1);
    layout->addWidget(watermark);
    layout->addStretch();
}

// Third tab: page size, border lines and style, margins in inches, border distances in points,
// rough pages, blank-line removal and the instructions view.
void frmPrintOptions::buildBordersTab(QWidget* tab)
{
    auto* grid = new QGridLayout(tab);

    auto* size = windowkit::named<QGroupBox>(QStringLiteral("fraPageSize"), QStringLiteral(" Page Size "));
    auto* sizeLayout = new QHBoxLayout(size);
    m_optPageA4 = windowkit::named<QRadioButton>(QStringLiteral("optPageA4"), QStringLiteral("A4"));
    m_optPageLegal = windowkit::named<QRadioButton>(QStringLiteral("optPageLegal"), QStringLiteral("Legal"));
    m_optPageLetter = windowkit::named<QRadioButton>(QStringLiteral("optPageLetter"), QStringLiteral("Letter"));
    for (QRadioButton* b : { m_optPageA4, m_optPageLegal, m_optPageLetter })
        sizeLayout->addWidget(b);
    // Letter is the starting size, so PageSize returns 2 until the user picks another size.
    m_optPageLetter->setChecked(true);
    grid->addWidget(size, 0, 0);

    auto* borders = windowkit::named<QGroupBox>(QStringLiteral("fraPageBorders"), QStringLiteral("Page Borders"));
    auto* bordersLayout = new QVBoxLayout(borders);
    const QString borderCaptions[] = { QStringLiteral("All Borders Lines Visible"),
        QStringLiteral("All Borders Lines Invisible"), QStringLiteral("Only Top Border Line Visible"),
        QStringLiteral("Only Bottom Borders Line Visible"), QStringLiteral("Top and Bottom Borders Lines Visible") };
    // The index i in m_Optborder is what PageBorderIndex returns, 0 to 4 in caption order.
    for (int i = 0; i < 5; ++i) {
        m_Optborder[i] = windowkit::named<QRadioButton>(QStringLiteral("Optborder_%1").arg(i), borderCaptions[i]);
        bordersLayout->addWidget(m_Optborder[i]);
    }
    m_Optborder[0]->setChecked(true);
    grid->addWidget(borders, 1, 0);

    auto* style = windowkit::named<QGroupBox>(QStringLiteral("fraBorderStyle"), QStringLiteral("Borders Style"));
    auto* styleLayout = new QHBoxLayout(style);
    m_Optborderstyle[0]
        = windowkit::named<QRadioButton>(QStringLiteral("Optborderstyle_0"), QStringLiteral("Single line "));
    m_Optborderstyle[1]
        = windowkit::named<QRadioButton>(QStringLiteral("Optborderstyle_1"), QStringLiteral("Double Line"));
    styleLayout->addWidget(m_Optborderstyle[0]);
    styleLayout->addWidget(m_Optborderstyle[1]);
    // Single line starts checked. BorderStyleCheck gives 1 for it and 2 for Double Line.
    m_Optborderstyle[0]->setChecked(true);
    grid->addWidget(style, 2, 0);

    auto* margins = windowkit::named<QGroupBox>(QStringLiteral("fraMargins"), QStringLiteral("Page Margins in Inches"));
    auto* marginsLayout = new QGridLayout(margins);
    const QString marginCaptions[] = { QStringLiteral("Left Margin      :"), QStringLiteral("Right Margin    :"),
        QStringLiteral("Top Margin      :"), QStringLiteral("Bottom Margin :") };
    // Top and left in the first row, right and bottom in the second.
    const int cells[4][2] = { { 0, 2 }, { 1, 0 }, { 0, 0 }, { 1, 2 } };
    // m_txtmargin keeps the order left, right, top, bottom, which LeftMargin to BottomMargin read
    // by index; only the grid places differ. Each entry takes two columns, label then box, so
    // Right lands in row 1, columns 0 and 1.
    for (int i = 0; i < 4; ++i) {
        // The margin boxes have no key filter. A non-number typed here shows up as platform::Error
        // when a margin getter reads it.
        m_txtmargin[i] = new QLineEdit(QStringLiteral("0.5"));
        m_txtmargin[i]->setObjectName(QStringLiteral("txtmargin_%1").arg(i));
        m_txtmargin[i]->setFixedWidth(50);
        marginsLayout->addWidget(new QLabel(marginCaptions[i]), cells[i][0], cells[i][1]);
        marginsLayout->addWidget(m_txtmargin[i], cells[i][0], cells[i][1] + 1);
    }
    grid->addWidget(margins, 0, 1);

    auto* points = windowkit::named<QGroupBox>(
        QStringLiteral("fraBorderMargins"), QStringLiteral("Page Border Margins in Points "));
    auto* pointsLayout = new QGridLayout(points);
    m_txtpttop = windowkit::named<QLineEdit>(QStringLiteral("txtpttop"), QStringLiteral("1"));
    m_txtpttop->setFixedWidth(40);
    m_txtptleft = windowkit::named<QLineEdit>(QStringLiteral("txtptleft"), QStringLiteral("4"));
    m_txtptleft->setFixedWidth(40);
    m_txtptbottom = windowkit::named<QLineEdit>(QStringLiteral("txtptbottom"), QStringLiteral("1"));
    m_txtptbottom->setFixedWidth(40);
    m_txtptrt = windowkit::named<QLineEdit>(QStringLiteral("txtptrt"), QStringLiteral("4"));
    m_txtptrt->setFixedWidth(40);
    const struct
    {
        QString caption;
        QLineEdit* box;
    } pointBoxes[] = { { QStringLiteral("Top      :"), m_txtpttop }, { QStringLiteral("Left   :"), m_txtptleft },
        { QStringLiteral("Bottom :"), m_txtptbottom }, { QStringLiteral("Right :"), m_txtptrt } };
    for (int i = 0; i < 4; ++i) {
        // Two entries per row, each three columns wide (label, box, "pt"). For i = 0 to 3 this
        // puts Top at (0,0), Left at (0,3), Bottom at (1,0) and Right at (1,3).
        const int r = i / 2, c = (i % 2) * 3;
        pointsLayout->addWidget(new QLabel(pointBoxes[i].caption), r, c);
        pointsLayout->addWidget(pointBoxes[i].box, r, c + 1);
        pointsLayout->addWidget(new QLabel(QStringLiteral("pt")), r, c + 2);
    }
    pointsLayout->addWidget(new QLabel(QStringLiteral("Measure From :")), 2, 0, 1, 2);
    m_optmeasurefrm[0] = windowkit::named<QRadioButton>(QStringLiteral("optmeasurefrm_0"), QStringLiteral("Text"));
    m_optmeasurefrm[1]
        = windowkit::named<QRadioButton>(QStringLiteral("optmeasurefrm_1"), QStringLiteral("Edge of Page"));
    // Text starts checked, which matches the starting values 1, 4, 1, 4 that optmeasurefrm_Click
    // puts back for it.
    m_optmeasurefrm[0]->setChecked(true);
    pointsLayout->addWidget(m_optmeasurefrm[0], 2, 2, 1, 2);
    pointsLayout->addWidget(m_optmeasurefrm[1], 2, 4, 1, 2);
    grid->addWidget(points, 1, 1);

    auto* rest = new QWidget;
    auto* restLayout = new QGridLayout(rest);
    m_chkroughpage
        = windowkit::named<QCheckBox>(QStringLiteral("chkroughpage"), QStringLiteral("Include rough Pages "));
    m_txtroughpage = windowkit::named<QLineEdit>(QStringLiteral("txtroughpage"), QStringLiteral("1"));
    m_txtroughpage->setFixedWidth(40);
    // Include rough Pages enables this box (chkroughpage_Click). Its starting 1 can still be read
    // through NoofRoughpage while the box is disabled.
    m_txtroughpage->setEnabled(false);
    restLayout->addWidget(m_chkroughpage, 0, 0);
    restLayout->addWidget(new QLabel(QStringLiteral(" No. of Rough Pages")), 0, 1);
    restLayout->addWidget(m_txtroughpage, 0, 2);
    m_chkRemoveBlankLines
        = windowkit::named<QCheckBox>(QStringLiteral("chkRemoveBlankLines"), QStringLiteral("Remove Blank lines"));
    restLayout->addWidget(m_chkRemoveBlankLines, 1, 0);
    m_Check1 = windowkit::named<QCheckBox>(QStringLiteral("Check1"), QStringLiteral("Instructions"));
    m_lblView = labelButton(QStringLiteral("lblView"), QStringLiteral("View"));
    // View opens the instructions editor and is enabled only while Instructions is ticked
    // (Check1_Click).
    m_lblView->setEnabled(false);
    connect(m_lblView, &QPushButton::clicked, this, &frmPrintOptions::lblView_Click);
    restLayout->addWidget(m_Check1, 2, 0);
    restLayout->addWidget(m_lblView, 2, 1);
    grid->addWidget(rest, 2, 1);
}

// toggled also fires on a programmatic setChecked, so a rule that unticks another box runs that
// box's rule too.
void frmPrintOptions::connectRules()
{
    // Each rule is a member function without arguments, so it reads the ticked state from the box
    // itself.
    auto onToggle
        = [this](QCheckBox* box, void (frmPrintOptions::*rule)()) { connect(box, &QCheckBox::toggled, this, rule); };
    onToggle(m_chkShowSubject, &frmPrintOptions::chkShowSubject_Click);
    onToggle(m_chkSection, &frmPrintOptions::chkSection_Click);
    onToggle(m_chkresetqnoforqtype, &frmPrintOptions::chkresetqnoforqtype_Click);
    onToggle(m_chkshowsection, &frmPrintOptions::chkshowsection_Click);
    onToggle(m_ChkGenerateAnswers, &frmPrintOptions::ChkGenerateAnswers_Click);
    onToggle(m_ChkAnswerOptioninOneLine, &frmPrintOptions::ChkAnswerOptioninOneLine_Click);
    onToggle(m_chkTwoAnsPerLine, &frmPrintOptions::chkTwoAnsPerLine_Click);
    onToggle(m_chkTwoColsPerPage, &frmPrintOptions::chkTwoColsPerPage_Click);
    onToggle(m_chkFixedWidthinInches, &frmPrintOptions::chkFixedWidthinInches_Click);
    onToggle(m_chkroughpage, &frmPrintOptions::chkroughpage_Click);
    onToggle(m_Check1, &frmPrintOptions::Check1_Click);
    onToggle(m_chkHeaderFooter, &frmPrintOptions::chkHeaderFooter_Click);
    // textChanged also fires on setText, so the resets inside these two rules run the rule once
    // more on the default text, which then passes.
    connect(m_txtFixedWidthinInches, &QLineEdit::textChanged, this, &frmPrintOptions::txtFixedWidthinInches_Change);
    connect(m_txtNumberOfSets, &QLineEdit::textChanged, this, &frmPrintOptions::txtNumberOfSets_Change);
    // clicked fires only on a user click, so the constructor's checking of Text rewrites nothing.
    // Clicking the button that is already chosen reruns the rule and restores that choice's
    // defaults.
    for (QRadioButton* b : m_optmeasurefrm)
        connect(b, &QRadioButton::clicked, this, &frmPrintOptions::optmeasurefrm_Click);
}

// --- rules that tie the controls together --------------------------------------------------------

void frmPrintOptions::chkShowSubject_Click()
{
    // Reset Question Numbering for each subject follows Show Subject Name.
    followTick(m_chkShowSubject, m_ChkResetQuestionNumbering);
}

void frmPrintOptions::chkSection_Click()
{
    followTick(m_chkSection, m_chkresetqnoforqtype);
}

void frmPrintOptions::chkresetqnoforqtype_Click()
{
    // Sub-question numbering can be chosen only while numbering restarts for each question type.
    // Unticking keeps the last choice checked, and subquesno still reports it.
    for (QRadioButton* b : m_optsubqtp)
        b->setEnabled(m_chkresetqnoforqtype->isChecked());
}

void frmPrintOptions::chkshowsection_Click()
{
    const bool on = m_chkshowsection->isChecked();
    // The section number style and the per-section reset both depend on Show Sections. Unticking
    // also unticks the reset but keeps the style choice.
    for (QRadioButton* b : m_optsetion)
        b->setEnabled(on);
    followTick(m_chkshowsection, m_chkresetsectionqueno);
}

void frmPrintOptions::ChkGenerateAnswers_Click()
{
    // Include Question ID is also unticked when Generate Answers goes off. Include Question Text
    // only loses its enabled state and keeps its tick.
    m_ChkIncludeQText->setEnabled(m_ChkGenerateAnswers->isChecked());
    followTick(m_ChkGenerateAnswers, m_ChkIncludeQID);
}

void frmPrintOptions::ChkAnswerOptioninOneLine_Click()
{
    // All options in one line excludes two options per line and a fixed width, so those controls
    // are disabled while it is ticked, keeping their ticks. Two columns per page is always left
    // available.
    const bool on = m_ChkAnswerOptioninOneLine->isChecked();
    m_chkTwoAnsPerLine->setEnabled(!on);
    m_chkFixedWidthinInches->setEnabled(!on);
    m_txtFixedWidthinInches->setEnabled(!on);
    m_chkTwoColsPerPage->setEnabled(true);
}

void frmPrintOptions::chkTwoAnsPerLine_Click()
{
    // The same exclusion from the other side: two options per line disables All options in one
    // line.
    m_ChkAnswerOptioninOneLine->setEnabled(!m_chkTwoAnsPerLine->isChecked());
}

void frmPrintOptions::chkTwoColsPerPage_Click()
{
    const bool twoColumns = m_chkTwoColsPerPage->isChecked();
    const bool twoPerLine = m_chkTwoAnsPerLine->isChecked();
    const bool oneLine = m_ChkAnswerOptioninOneLine->isChecked();
    // The cases: two columns with two per line keeps one-line disabled; two columns with one-line
    // re-enables both layouts; one column with one-line disables two per line; one column with two
    // per line disables one-line. When both layouts are ticked the first matching case wins, and
    // with neither ticked nothing changes.
    if (twoColumns && twoPerLine) {
        m_ChkAnswerOptioninOneLine->setEnabled(false);
    } else if (twoColumns && oneLine) {
        m_ChkAnswerOptioninOneLine->setEnabled(true);
        m_chkTwoAnsPerLine->setEnabled(true);
    } else if (!twoColumns && oneLine) {
        m_chkTwoAnsPerLine->setEnabled(false);
    } else if (!twoColumns && twoPerLine) {
        m_ChkAnswerOptioninOneLine->setEnabled(false);
    }
}

void frmPrintOptions::chkFixedWidthinInches_Click()
{
    m_txtFixedWidthinInches->setEnabled(m_chkFixedWidthinInches->isChecked());
    // Every toggle, on or off, puts back 2.5 inches. This setText runs
    // txtFixedWidthinInches_Change, which accepts 2.5.
    m_txtFixedWidthinInches->setText(QStringLiteral("2.5"));
}

// Widths above 0 and up to 5 inches are accepted. "3" stays, while "0", "6", "." or an emptied box
// turn into 2.5 at once, so the box is never left blank while the user types. The reset reruns the
// rule with 2.5, which passes, so it stops after one step.
void frmPrintOptions::txtFixedWidthinInches_Change()
{
    bool ok = false;
    const QString text = m_txtFixedWidthinInches->text().trimmed();
    const double value = text.toDouble(&ok);
    // A text that reads as no number is refused like one out of range.
    if (text.isEmpty() || !ok || value <= 0 || value > 5)
        m_txtFixedWidthinInches->setText(QStringLiteral("2.5"));
}

void frmPrintOptions::txtNumberOfSets_Change()
{
    bool ok = false;
    const QString text = m_txtNumberOfSets->text().trimmed();
    const int value = text.toInt(&ok);
    // An empty count, a non-integer, zero or a negative becomes 1. Text beyond the int range also
    // fails toInt and becomes 1.
    if (text.isEmpty() || !ok || value <= 0) {
        m_txtNumberOfSets->setText(QStringLiteral("1"));
        return; // the change of the text ran this rule again
    }
    // After the check above, this branch means exactly 1 set, and it unticks and disables
    // Randomize. Two or more sets only enable it, without ticking it.
    if (value <= 1) {
        m_chkRandomizeAnswerOptions->setChecked(false);
        m_chkRandomizeAnswerOptions->setEnabled(false);
    } else {
        m_chkRandomizeAnswerOptions->setEnabled(true);
    }
}

void frmPrintOptions::optmeasurefrm_Click()
{
    // Edge of Page sets all four distances to 24 pt. Text restores 1 pt top and bottom and 4 pt
    // left and right, the constructor's values. Both overwrite whatever the user typed.
    if (m_optmeasurefrm[1]->isChecked()) {
        for (QLineEdit* box : { m_txtpttop, m_txtptbottom, m_txtptleft, m_txtptrt })
            box->setText(QStringLiteral("24"));
    } else {
        m_txtpttop->setText(QStringLiteral("1"));
        m_txtptbottom->setText(QStringLiteral("1"));
        m_txtptleft->setText(QStringLiteral("4"));
        m_txtptrt->setText(QStringLiteral("4"));
    }
}

void frmPrintOptions::chkroughpage_Click()
{
    m_txtroughpage->setEnabled(m_chkroughpage->isChecked());
}

void frmPrintOptions::Check1_Click()
{
    m_lblView->setEnabled(m_Check1->isChecked());
}

void frmPrintOptions::chkHeaderFooter_Click()
{
    const bool on = m_chkHeaderFooter->isChecked();
    // The header and footer paths, their Browse buttons and the viewer button are usable only with
    // Include Header / Footer ticked. When it is unticked their texts stay, but HeaderFile and
    // FooterFile return empty.
    for (QWidget* w : std::initializer_list<QWidget*> {
             m_cmdViewHeader, m_txtHeaderFile, m_txtFooterFile, m_lblBrowse[0], m_lblBrowse[1] })
        w->setEnabled(on);
}

// --- commands --------------------------------------------------------------------------------------

void frmPrintOptions::lblBrowse_Click(int index)
{
    // The box is emptied before the file dialog opens, so a cancelled choice leaves no path, which
    // checkDocument accepts as no document.
    QLineEdit* box = index == 0 ? m_txtHeaderFile : m_txtFooterFile;
    box->clear();
    const QString path = dialogs::getOpenFileName(this, windowTitle(), QString(), QStringLiteral("Doc Files (*.docx)"));
    if (!path.isEmpty())
        box->setText(path);
}

void frmPrintOptions::cmdViewHeader_Click()
{
    // The path is stored in HeaderDocumentPath, which ShowHeaderDocument reads. An empty box shows
    // nothing.
    HeaderDocumentPath = m_txtHeaderFile->text();
    if (!HeaderDocumentPath.isEmpty())
        ShowHeaderDocument();
}

void frmPrintOptions::ShowHeaderDocument()
{
    // A path that is not an existing file, such as a folder, gets the missing-document alert and
    // nothing is started.
    if (!QFileInfo(HeaderDocumentPath).isFile()) {
        modMainModule::ShowAlert(QString(), -1,
            QStringLiteral("Help document file '\\Header.doc' is missing.\r\nPlease locate the file, or contact the "
                           "supplier of the program for it."),
            64, QStringLiteral("Missing Doc File"));
        return;
    }
    // The word processor is the command named in the settings; the document is handed to it.
    const QString command = core::programCommand(QStringLiteral("WordProcessor"));
    QString quoted = HeaderDocumentPath;
    // Each double quote inside the path is replaced by three before the path is wrapped in quotes
    // and appended to the command line.
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\"\""));
    // When the configured command has no executable, nothing is started. That case and a failed
    // start both show the same alert.
    if (core::programExecutable(command).isEmpty()
        || !core::startProgram(command + QStringLiteral(" \"") + quoted + QLatin1Char('"'))) {
        modMainModule::ShowAlert(QString(), -1,
            QStringLiteral("Help document needs MS Word application to be installed on your computer.Please install "
                           "MS Word (version 2003 and above) and try again."),
            64, QStringLiteral("Missing MS Word Application"));
    }
}

void frmPrintOptions::lblView_Click()
{
    InstructionsEditorActive = true;
    // The editor lives on the stack for this call. runModal blocks until it closes, and the editor
    // is destroyed when the method returns.
    Form1 editor(this);
    editor.Ctrinstructions()->loadImages();
    try {
        bool found = false;
        const QString html = LoadTestInstructions(m_testId, &found);
        // When the test has no row, the editor is left empty; a row with empty instructions sets
        // an empty text.
        if (found)
            editor.Ctrinstructions()->setText(html);
    } catch (const std::exception& e) {
        dialogs::plainMessage(QString::fromUtf8(e.what()), 64, modMainModule::AppTitle, this);
        return;
    }
    core::runModal(editor);
}

// Returns false and sets message for a missing file or a .doc file. An empty path counts as no
// document and passes, and message is left untouched on success. The suffix test ignores case, so
// "Head.DOC" is refused too.
bool frmPrintOptions::checkDocument(const QString& path, QString& message) const
{
    if (path.isEmpty())
        return true;
    if (!QFileInfo(path).isFile()) {
        message = path + QStringLiteral(" does not exist.");
        return false;
    }
    if (QFileInfo(path).suffix().compare(QLatin1String("doc"), Qt::CaseInsensitive) == 0) {
        message = path
            + QStringLiteral(" is a .doc document, which cannot be read. Please save it as a .docx "
                             "document and choose that.");
        return false;
    }
    return true;
}

// Nothing is checked unless Include Header / Footer is ticked. The footer is examined only after
// the header passes, so message holds at most one problem, and it stays empty when both pass.
bool frmPrintOptions::ValidateOptions()
{
    if (!m_chkHeaderFooter->isChecked())
        return true;
    QString message;
    // Both documents are checked: a missing footer fails every document of the export as surely as a header.
    if (checkDocument(m_txtHeaderFile->text(), message))
        checkDocument(m_txtFooterFile->text(), message);
    if (message.isEmpty())
        return true;
    modMainModule::ShowAlert(QString(), -1, message, 64, modMainModule::AppTitle);
    return false;
}

void frmPrintOptions::Lblok_Click()
{
    // A failed check leaves the dialog open with m_cancelled unchanged. ValidateOptions has
    // already shown the alert.
    if (!ValidateOptions())
        return;
    // Set before accept() ends the modal loop, so the caller sees the final value once the dialog
    // returns.
    m_cancelled = false;
    accept();
}

void frmPrintOptions::Lalcancel_Click()
{
    // Set before reject() ends the modal loop, the same as for the close command.
    m_cancelled = true;
    reject();
}

void frmPrintOptions::closeEvent(QCloseEvent* event)
{
    // The system's close command counts as Cancel.
    m_cancelled = true;
    QDialog::closeEvent(event);
}

// --- the settings ----------------------------------------------------------------------------------

bool frmPrintOptions::TwoColumnsPerPage() const
{
    return m_chkTwoColsPerPage->isChecked();
}
bool frmPrintOptions::TwoAnsOptionsPerLine() const
{
    return m_chkTwoAnsPerLine->isChecked();
}
bool frmPrintOptions::AnsOptionsOneLine() const
{
    return m_ChkAnswerOptioninOneLine->isChecked();
}
short frmPrintOptions::NumberOfSets() const
{
    // Read when called. A count above 32767 passes txtNumberOfSets_Change but raises the overflow
    // error here.
    return wholeNumber(m_txtNumberOfSets->text());
}
bool frmPrintOptions::RandomizeAnswerOptions() const
{
    return m_chkRandomizeAnswerOptions->isChecked();
}
bool frmPrintOptions::keyperset() const
{
    return m_chkGeneratekeyperset->isChecked();
}
bool frmPrintOptions::GenerateAnswers() const
{
    return m_ChkGenerateAnswers->isChecked();
}
bool frmPrintOptions::IncludeQID() const
{
    return m_ChkIncludeQID->isChecked();
}
bool frmPrintOptions::IncludeMarks() const
{
    return m_chkIncludeMarks->isChecked();
}

// 7, 4 and 2 for A4, Legal and Letter; 0 only when no size button is checked.
int frmPrintOptions::PageSize() const
{
    if (m_optPageA4->isChecked())
        return 7;
    if (m_optPageLegal->isChecked())
        return 4;
    if (m_optPageLetter->isChecked())
        return 2;
    return 0;
}

bool frmPrintOptions::IncludeHeaderFooter() const
{
    return m_chkHeaderFooter->isChecked();
}
bool frmPrintOptions::chkInstructions() const
{
    return m_Check1->isChecked();
}
bool frmPrintOptions::IncludeQuestionText() const
{
    return m_ChkIncludeQText->isChecked();
}
bool frmPrintOptions::IncludeChapterID() const
{
    return m_CHKChapterID->isChecked();
}
bool frmPrintOptions::IncludeSection() const
{
    return m_chkSection->isChecked();
}
bool frmPrintOptions::showSubject() const
{
    return m_chkShowSubject->isChecked();
}
bool frmPrintOptions::IncludeRef() const
{
    return m_CHKref->isChecked();
}
bool frmPrintOptions::chkincludeWatermak() const
{
    return m_chkincludeWatermak->isChecked();
}
bool frmPrintOptions::chkMarkwiseOrders() const
{
    return m_chkMarkwiseOrder->isChecked();
}
bool frmPrintOptions::ResetNumbering() const
{
    return m_ChkResetQuestionNumbering->isChecked();
}
bool frmPrintOptions::ResetQtypeNumbering() const
{
    return m_chkresetqnoforqtype->isChecked();
}
short frmPrintOptions::subquesno() const
{
    // 1 to 3 for numeric, alphabetic and roman sub-question numbers.
    return chosenOf(m_optsubqtp, 3);
}
bool frmPrintOptions::chkroughpage() const
{
    return m_chkroughpage->isChecked();
}
short frmPrintOptions::NoofRoughpage() const
{
    // Rounds the same way as NumberOfSets. The box has no key filter, so a non-number raises
    // platform::Error even while rough pages are off.
    return wholeNumber(m_txtroughpage->text());
}
QString frmPrintOptions::WatermarkText() const
{
    return m_txtwatermark->text();
}
QString frmPrintOptions::Leftheader() const
{
    return m_txtlttop->text();
}
QString frmPrintOptions::Rightheader() const
{
    return m_txtrttop->text();
}
QString frmPrintOptions::Centerheader() const
{
    return m_txtcentermiddle->text();
}
QString frmPrintOptions::LeftFooter() const
{
    return m_txtltbottom->text();
}
QString frmPrintOptions::RightFooter() const
{
    return m_txtrtbottom->text();
}
QString frmPrintOptions::CenterFooter() const
{
    return m_txtcenterbottom->text();
}

// Unlike chosenOf this is 0-based: 0 for all borders visible up to 4 for top and bottom borders.
short frmPrintOptions::PageBorderIndex() const
{
    for (int i = 0; i < 5; ++i)
        if (m_Optborder[i]->isChecked())
            return short(i);
    return 0;
}

double frmPrintOptions::LeftMargin() const
{
    // The margins are read fresh on each call and raise platform::Error for text that is not a
    // number, such as "half".
    return ReadNumber(m_txtmargin[0]->text());
}
double frmPrintOptions::RightMargin() const
{
    return ReadNumber(m_txtmargin[1]->text());
}
double frmPrintOptions::TopMargin() const
{
    return ReadNumber(m_txtmargin[2]->text());
}
double frmPrintOptions::BottomMargin() const
{
    return ReadNumber(m_txtmargin[3]->text());
}
short frmPrintOptions::BorderStyleCheck() const
{
    // 1 for single line and 2 for double line.
    return chosenOf(m_Optborderstyle, 2);
}
short frmPrintOptions::chkshowsection() const
{
    // The tick is returned as 1 or 0 rather than as a bool.
    return m_chkshowsection->isChecked() ? 1 : 0;
}
short frmPrintOptions::sectionno() const
{
    // 1 to 3 for numeric, alphabetic and roman section numbers. The first choice is checked from
    // construction.
    return chosenOf(m_optsetion, 3);
}
bool frmPrintOptions::chkresetsectionqueno() const
{
    return m_chkresetsectionqueno->isChecked();
}
double frmPrintOptions::LeftPt() const
{
    // The point distances behave like the margins and raise platform::Error for non-numeric text.
    return ReadNumber(m_txtptleft->text());
}
double frmPrintOptions::Rightpt() const
{
    return ReadNumber(m_txtptrt->text());
}
double frmPrintOptions::toppt() const
{
    return ReadNumber(m_txtpttop->text());
}
double frmPrintOptions::Bottompt() const
{
    return ReadNumber(m_txtptbottom->text());
}
short frmPrintOptions::TypeforBorderMargin() const
{
    // 0 measures from the text and 1 from the edge of the page.
    return m_optmeasurefrm[0]->isChecked() ? 0 : 1;
}
short frmPrintOptions::ChkNumericalNumberForOptions() const
{
    // 49 and 97 are the character codes of '1' and 'a', the first option label in each style.
    return m_ChkNumericalNumberForOptions->isChecked() ? 49 : 97;
}
bool frmPrintOptions::chkGroupByChapters() const
{
    return m_chkGroupByChapter->isChecked();
}
QString frmPrintOptions::HeaderFile() const
{
    // Empty whenever Include Header / Footer is off, whatever the box holds.
    return IncludeHeaderFooter() ? m_txtHeaderFile->text() : QString();
}
QString frmPrintOptions::FooterFile() const
{
    return IncludeHeaderFooter() ? m_txtFooterFile->text() : QString();
}
bool frmPrintOptions::BlnFixedWidthInches() const
{
    return m_chkFixedWidthinInches->isChecked();
}
double frmPrintOptions::FixedWidthInInches() const
{
    // txtFixedWidthinInches_Change keeps the text within (0, 5], so it normally reads as a number,
    // even while the fixed width is off.
    return ReadNumber(m_txtFixedWidthinInches->text());
}

} // namespace papers
