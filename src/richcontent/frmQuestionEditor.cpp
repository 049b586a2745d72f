/*
 * Provides the equation editor window. The formula is typed in the text box or built from palette
 * symbols, keyword lists and sample or stored formulas, then rendered into a black-on-white
 * preview image. From there it can be cropped, copied, printed, saved as a picture or as a quoted
 * formula file, or stored as a named record under a subject. The global ActiveFormTitle is swapped
 * in for the window's life and restored on close. PictureFileName carries a proposed picture path
 * in and, after Save Image, the path that was written.
 */
#include "richcontent/frmQuestionEditor.h"

#include "core/Alert.h"
#include "core/FormHelpers.h"
#include "core/Forms.h"
#include "core/Globals.h"
#include "core/Modal.h"
#include "core/Programs.h"
#include "core/SystemInfo.h"
#include "core/Texts.h"
#include "core/clsFillCombo.h"
#include "platform/ComboList.h"
#include "platform/Dialogs.h"
#include "platform/Error.h"
#include "platform/IniFile.h"
#include "platform/Printer.h"
#include "platform/ProgramFolder.h"
#include "platform/WaitCursor.h"
#include "richcontent/BMPconvert.h"
#include "richcontent/FormulaKeywords.h"
#include "richcontent/FormulaRenderer.h"
#include "richcontent/FormulaSurface.h"
#include "richcontent/PictureFile.h"
#include "richcontent/clsEquationEditor.h"
#include "richcontent/frmQuestionEditorHelp.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollBar>
#include <QTextCursor>
#include <QToolButton>
#include <algorithm>

namespace {

// Every position and size below is given in twips and divided by this to get pixels, so a value
// that is not a multiple of 15 loses its remainder.
constexpr int Tw = 15; // twips a pixel

// Converts a twips rectangle to pixels by integer division of each part, e.g. twips(150, 60, 5355,
// 3735) gives x 10, y 4, width 357 and height 249.
QRect twips(int left, int top, int width, int height)
{
    return QRect(left / Tw, top / Tw, width / Tw, height / Tw);
}

const QString kFormulaFilter = QStringLiteral("All Files (*.eqn)");
const QString kImageFilter = QStringLiteral("Gif (*.gif);;JPEG (*.jpg);;BMP (*.bmp)");
// The preview label's first size in twips, which is 595 by 309 pixels.
const QSize kPreviewTwips(8925, 4635);
// The preview label's size after Clear or Reset Picture in twips, which is 595 by 345 pixels.
const QSize kResetTwips(8925, 5175);
// The size of the image each formula is rendered into, 760 by 175 pixels; showPreview clips it to
// the preview label.
const QSize kDrawingTwips(11400, 2625);

QString imagesFolder()
{
    // The folder that open dialogs start in, and that save dialogs start in when no picture name
    // was proposed.
    return platform::programPath(QStringLiteral("db/images/"));
}

QString characterMapProgram()
{
    // Empty when no character map program is configured, which cmdMoreCharaters_Click treats as
    // not available.
    return core::programCommand(QStringLiteral("CharacterMap"));
}

} // namespace

// Built once on first use and shared after that. Each entry starts with a title between @ signs,
// followed by formula text in the keyword syntax. List1_DblClick picks an entry by its row in the
// Default list, so the order here is the order shown.
const QStringList& frmQuestionEditor::SampleFormulas()
{
    static const QStringList samples {
        QStringLiteral("@ Quadratic solver @ Answer = -b +/-  sqr b sup 2 - 4ac esqr over      2a"),
        QStringLiteral("@ Chained inversions @ sinv x sup 2 inv a sup 2 einv + upespc  sinv y sup 2 inv b sup 2 einv - "
                       "upespc  sinv z sup 2 inv c sup 2 einv = 0 cmmt   Elliptic cone  cmmt "),
        QStringLiteral("@ Integral example @ GAMMA (n) = int ssub 0  ssupinf nospc ebkspc x sup n-1 e sup -x dx  (n > "
                       "0)   GAMMA (n) = sinv  GAMMA (n+1) inv   n    einv (0 > n  noteql  -1,-2,-3,...) cmmt tab20 "
                       "tab5 Gamma Function cmmt "),
        QStringLiteral("@ Limit example @ lim qbkspc ssub x->0 1/x = inf"),
        QStringLiteral(
            "@ Matrix example @ crlf vbar a b vbar crlf vbar c d vbar upqspc upespc  = crlf tab5    vbar e f "
            "vbar crlf tab5     vbar g h vbar uphspc"),
        QStringLiteral("@ Embedded square roots @ dnspc Q =  sinv2 bkspc bkspc 1 inv2 dnhspc tsqr2 sinv C sub 2 inv C "
                       "sub 1 einv  upqspc tparl nospc tsqr sinv R sub 3 inv R sub 2  einv esqr  dnhspc qbkspc +  "
                       "uphspc tsqr sinv R sub 2 inv R sub 3  einv esqr dnhspc +  uphspc tsqr  sinv R sub 3 / R sub 2 "
                       "inv   R sub 1    einv esqr  tparr uphspc esqr2 einv2 "),
        QStringLiteral("@ Superscript example @ y = sinv x inv 2 einv nospc (e sup x/a  +  e sup -x/a ) = a cosh sinv "
                       "x inv a einv cmmt upaline  Caternary, Hyperbolic cosine cmmt"),
        QStringLiteral("@ Differential example @ sinv dz inv dx einv =  upstspc sinv dz inv du einv hbkspc  sinv du "
                       "inv dx einv hbkspc  + sinv dz inv du einv hbkspc  sinv du inv dx einv  "),
        QStringLiteral("@ Integral example @ int u  delta v = uv - int v  delta u"),
        QStringLiteral("@ Multiple inversions @ (sinh sup -1 x)' =      sinv 1 inv y einv dnspc bkspc bkspc over   "
                       "sinv    1 inv sqr 1 + x sup 2  esqr einv   "),
        QStringLiteral("@ Superscript example @ (x sup 2 + y sup 2 ) sup 2 = ax sup 2 y      r = a sin ebkspc  theta  "
                       "cos sup 2 theta cmmt upaline upaline tab5 tab5 tab5  Bifolium cmmt "),
    };
    return samples;
}

// Writes the formula as one quoted field followed by CR LF, with every inner quote doubled. For
// example, a"b becomes "a""b" plus CR LF, encoded as UTF-8.
QByteArray frmQuestionEditor::FormulaFileText(const QString& formula)
{
    QString field = formula;
    field.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return (QLatin1Char('"') + field + QStringLiteral("\"\r\n")).toUtf8();
}

// Reverses FormulaFileText. Reading starts after the first quote, turns each doubled quote back
// into one, and stops at the next lone quote. With no closing quote the rest of the text is taken.
// With no quote at all the result is empty.
QString frmQuestionEditor::FormulaFromFileText(const QByteArray& contents)
{
    const QString text = QString::fromUtf8(contents);
    const qsizetype start = text.indexOf(QLatin1Char('"'));
    if (start < 0)
        return QString();
    QString formula;
    // A lone quote ends the field. Anything after it, such as the CR LF, is ignored.
    for (qsizetype i = start + 1; i < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('"')) {
            formula.append(text.at(i));
        } else if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
            formula.append(QLatin1Char('"'));
            ++i;
        } else {
            break;
        }
    }
    return formula;
}

// The steps run in order. Redraw and the subject handler do nothing while m_loading is set, and
// the keyword lists must exist before the seeded keywords can redraw.
frmQuestionEditor::frmQuestionEditor(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmQuestionEditor"));
    // The window is not deleted on close, so its owner can keep reading it after a modal run.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // 1. The title the other windows see while this one is loaded.
    m_savedTitle = modMainModule::ActiveFormTitle;
    // Other windows read this global while the editor is open; the destructor or closeEvent puts
    // the saved title back.
    modMainModule::ActiveFormTitle = QStringLiteral("Equation Editor");
    setWindowTitle(modMainModule::ActiveFormTitle);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    // The window size is fixed at 997 by 697 pixels.
    setFixedSize(14955 / Tw, 10455 / Tw);
    setStyleSheet(QStringLiteral("frmQuestionEditor { background: white; }"));
    buildWindow();
    Forms::add(this);

    // 2. Sizes, 12 chosen.
    m_cboFontSize->addItems({ QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("11"),
        QStringLiteral("12"), QStringLiteral("14"), QStringLiteral("16"), QStringLiteral("18"), QStringLiteral("20"),
        QStringLiteral("22"), QStringLiteral("24"), QStringLiteral("26"), QStringLiteral("28"), QStringLiteral("36"),
        QStringLiteral("48"), QStringLiteral("72") });
    // Index 4 is "12", which matches the m_textSize set below.
    m_cboFontSize->setCurrentIndex(4);
    // 3. The palette.
    SetSymbolPictDimensions();
    // 4. and 5.
    m_textFont = QStringLiteral("verdana");
    m_textSize = 12;
    // Empties the text that a formula file is written from; it is filled again by Load Formula and
    // Save Formula.
    m_formulaBuffer.clear();
    blankPreview();
    // 6. The keywords with their descriptions at the same index.
    loadKeywordLists();
    // From here on, text changes may redraw the preview if auto redraw is checked. Each call to
    // InsertKeyword below is such a change.
    m_loading = false;
    // 7.
    InsertKeyword(QStringLiteral("crlf"));
    // Every new formula starts with these two layout keywords; mnuClear_Click seeds them the same
    // way.
    InsertKeyword(QStringLiteral("tab5"));
    // 8. Subjects, "Default" first, the last one chosen.
    try {
        // Fills the subject combo from the SUBJECT table and reselects the subject last chosen
        // elsewhere. cboSubject_Click is then called directly to fill the formula list, since the
        // combo's own Click handler skips while loading.
        clsFillCombo().FillCombo(m_cboSubject, QStringLiteral("SUBJECT"), QStringLiteral(" "), QStringLiteral(" "));
        modMainModule::SetCombo_ItemData(m_cboSubject, modMainModule::LastSelectedSubjectID);
        cboSubject_Click();
    } catch (const std::exception& e) {
        // A database failure here is shown as an alert; the window still opens, with no subject
        // list.
        reportHandlerError(QString(), e);
    }
    // 9. The proposed picture name.
    m_defaultFileName = modMainModule::PictureFileName;
    // The proposal is kept for the save dialogs and the global is cleared. After close it stays
    // empty unless Save Image writes a path into it.
    modMainModule::PictureFileName.clear();
}

frmQuestionEditor::~frmQuestionEditor()
{
    // closeEvent already restored the title when the window was closed; this covers a window
    // destroyed without being closed.
    if (!m_titleRestored)
        modMainModule::ActiveFormTitle = m_savedTitle;
}

void frmQuestionEditor::buildWindow()
{
    auto* menus = new QMenuBar(this);
    menus->setObjectName(QStringLiteral("menuBar"));
    // The places below are measured from under the menu bar; both are placed once the menus are in
    // it, since an empty bar asks for no height and the body would cover it.
    auto* body = new QWidget(this);

    auto* frame4 = new QGroupBox(QStringLiteral("Editor"), body);
    frame4->setObjectName(QStringLiteral("Frame4"));
    frame4->setGeometry(twips(150, 60, 5355, 3735));
    m_text2 = new QPlainTextEdit(frame4);
    m_text2->setObjectName(QStringLiteral("Text2"));
    m_text2->setGeometry(twips(90, 270, 5175, 3375));
    m_text2->setFont(QFont(QStringLiteral("Courier"), 10));
    // Every edit goes to Text2_Change, which redraws the preview when auto redraw is checked.
    connect(m_text2, &QPlainTextEdit::textChanged, this, [this] { Text2_Change(); });

    m_txtFormulaName = new QLineEdit(body);
    m_txtFormulaName->setObjectName(QStringLiteral("txtFormulaName"));
    m_txtFormulaName->setGeometry(twips(150, 3870, 4425, 315));
    // Formula names are cut at 50 characters.
    m_txtFormulaName->setMaxLength(50);
    m_cmdSaveEquation = new QToolButton(body);
    m_cmdSaveEquation->setObjectName(QStringLiteral("cmdSaveEquation"));
    m_cmdSaveEquation->setGeometry(twips(4680, 3870, 375, 360));
    m_cmdSaveEquation->setToolTip(QStringLiteral("Save Equation/Formula"));
    m_cmdSaveEquation->setText(QStringLiteral("S"));
    connect(m_cmdSaveEquation, &QToolButton::clicked, this, [this] { cmdSaveEquation_Click(); });
    m_cmdMoreCharaters = new QToolButton(body);
    m_cmdMoreCharaters->setObjectName(QStringLiteral("cmdMoreCharaters"));
    m_cmdMoreCharaters->setGeometry(twips(5130, 3870, 375, 360));
    m_cmdMoreCharaters->setToolTip(QStringLiteral("Open Character Map"));
    // Hidden, so the character map launch is reached only through code that calls the handler.
    m_cmdMoreCharaters->hide();
    connect(m_cmdMoreCharaters, &QToolButton::clicked, this, [this] { cmdMoreCharaters_Click(); });

    auto* frame1 = new QGroupBox(QStringLiteral("Keywords"), body);
    frame1->setObjectName(QStringLiteral("Frame1"));
    frame1->setGeometry(twips(150, 4320, 5355, 5400));
    m_label1 = new QLabel(frame1);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_label1->setGeometry(twips(90, 225, 5190, 690));
    m_label1->setWordWrap(true);
    m_label1->setStyleSheet(QStringLiteral("color: blue;"));
    m_list2 = new QListWidget(frame1);
    m_list2->setObjectName(QStringLiteral("List2"));
    m_list2->setGeometry(twips(90, 990, 5175, 4350));
    m_list2->setFont(QFont(QStringLiteral("Verdana"), 9));
    connect(m_list2, &QListWidget::itemClicked, this, [this] { List2_Click(); });
    connect(m_list2, &QListWidget::itemDoubleClicked, this, [this] { List2_DblClick(); });
    m_list3 = new QListWidget(frame1);
    // Hidden list holding each keyword's description at the same row as the keyword in List2.
    // Selecting a row in it is how a description is looked up.
    m_list3->setObjectName(QStringLiteral("List3"));
    m_list3->hide();

    auto* sizeCaption = new QLabel(QStringLiteral("Change character font"), body);
    sizeCaption->setObjectName(QStringLiteral("ChangeCharacterFont"));
    sizeCaption->move(5580 / Tw, 90 / Tw);
    sizeCaption->adjustSize();
    m_cboFontSize = new QComboBox(body);
    m_cboFontSize->setObjectName(QStringLiteral("cboFontSize"));
    m_cboFontSize->setEditable(true);
    // The 20 extra pixels widen the combo beyond its twips width.
    m_cboFontSize->setGeometry(7860 / Tw, 30 / Tw, 585 / Tw + 20, 315 / Tw);
    connect(m_cboFontSize, &QComboBox::currentIndexChanged, this, [this] { cboFontSize_Click(); });
    connect(m_cboFontSize, &QComboBox::editTextChanged, this, [this] { cboFontSize_Change(); });

    buildPalettes(body);

    auto* frame3 = new QGroupBox(QStringLiteral("Preview Pane"), body);
    frame3->setObjectName(QStringLiteral("Frame3"));
    frame3->setGeometry(twips(5580, 2250, 9105, 4905));
    m_picture1 = new QLabel(frame3);
    m_picture1->setObjectName(QStringLiteral("Picture1"));
    m_picture1->setGeometry(twips(90, 210, kPreviewTwips.width(), kPreviewTwips.height()));
    m_picture1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_picture1->setStyleSheet(QStringLiteral("background: white;"));
    // The event filter routes the label's mouse events to the crop handlers. Mouse tracking lets
    // move events arrive with no button held.
    m_picture1->installEventFilter(this);
    m_picture1->setMouseTracking(true);
    for (int i = 0; i < 4; ++i) {
        m_cropLines[i] = new QFrame(m_picture1);
        m_cropLines[i]->setObjectName(QStringLiteral("Line%1").arg(i + 1));
        // The four dotted frames are the crop rectangle's edges; they stay hidden until a crop
        // drag starts.
        m_cropLines[i]->setStyleSheet(QStringLiteral("border: 1px dotted black;"));
        m_cropLines[i]->hide();
    }

    const std::array<std::pair<const char*, const char*>, 4> buttons { { { "Command1", "C&lear" },
        { "Command2", "&Reset Picture" }, { "Command3", "Cro&p" }, { "Command9", "Refresh &View" } } };
    for (int i = 0; i < 4; ++i) {
        auto* button = new QPushButton(QString::fromLatin1(buttons[i].second), body);
        button->setObjectName(QString::fromLatin1(buttons[i].first));
        // The buttons sit side by side 100 pixels apart (1500 twips), each 93 pixels wide.
        button->setGeometry(twips(5580 + i * 1500, 7200, 1400, 315));
        // The index i is captured by value, so each button calls its own handler: 0 clears, 1
        // resets the picture, 2 starts a crop and 3 redraws.
        connect(button, &QPushButton::clicked, this, [this, i] {
            if (i == 0)
                mnuClear_Click();
            else if (i == 1)
                mnuResetPicture_Click();
            else if (i == 2)
                mnuCrop_Click();
            else
                Redraw();
        });
    }

    auto* frame5 = new QFrame(body);
    frame5->setObjectName(QStringLiteral("Frame5"));
    frame5->setGeometry(twips(5580, 7515, 9105, 500));
    auto* label2 = new QLabel(QStringLiteral("Subject:"), frame5);
    label2->setObjectName(QStringLiteral("Label2"));
    label2->setGeometry(twips(90, 90, 1000, 315));
    m_cboSubject = new TwoColumnCombo(frame5);
    m_cboSubject->setObjectName(QStringLiteral("cboSubject"));
    m_cboSubject->setGeometry(twips(1170, 60, 7845, 315));
    // Selections made while the window is still loading are ignored here; the constructor fills
    // the list itself.
    connect(m_cboSubject, &TwoColumnCombo::Click, this, [this] {
        if (!m_loading)
            cboSubject_Click();
    });
    // Filtered so that the Delete key can clear the subject selection.
    m_cboSubject->installEventFilter(this);

    auto* frame2 = new QGroupBox(QStringLiteral("Sample Formulas"), body);
    frame2->setObjectName(QStringLiteral("Frame2"));
    frame2->setGeometry(twips(5580, 8115, 9105, 1830));
    m_list1 = new TwoColumnList(frame2);
    m_list1->setObjectName(QStringLiteral("List1"));
    m_list1->setGeometry(twips(90, 270, 8190, 1425));
    m_list1->setFont(QFont(QStringLiteral("Courier"), 9));
    connect(m_list1, &QListWidget::itemDoubleClicked, this, [this] { List1_DblClick(); });
    m_cmdDeleteFormula = new QToolButton(frame2);
    m_cmdDeleteFormula->setObjectName(QStringLiteral("cmdDeleteFormula"));
    m_cmdDeleteFormula->setGeometry(twips(8370, 1365, 375, 360));
    m_cmdDeleteFormula->setToolTip(QStringLiteral("Delete Formula."));
    m_cmdDeleteFormula->setText(QStringLiteral("X"));
    connect(m_cmdDeleteFormula, &QToolButton::clicked, this, [this] { cmdDeleteFormula_Click(); });
    // Hidden field holding the id of the stored formula being edited; it is empty for a new
    // formula.
    m_txtFormulaID = new QLineEdit(body);
    m_txtFormulaID->setObjectName(QStringLiteral("txtFormulaID"));
    m_txtFormulaID->hide();

    // Adds a menu command with a shortcut and binds it to a member handler through a member
    // function pointer.
    auto add
        = [this](QMenu* menu, const QString& text, const QKeySequence& keys, void (frmQuestionEditor::*handler)()) {
              QAction* action = menu->addAction(text);
              action->setShortcut(keys);
              connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
              return action;
          };
    QMenu* file = menus->addMenu(QStringLiteral("&File"));
    add(file, QStringLiteral("&Load Formula"), QKeySequence(QStringLiteral("Ctrl+L")),
        &frmQuestionEditor::mnuLoadFormula_Click);
    add(file, QStringLiteral("Save &Formula"), QKeySequence(QStringLiteral("Ctrl+F")),
        &frmQuestionEditor::mnuSaveFormula_Click);
    add(file, QStringLiteral("Save &Image"), QKeySequence(QStringLiteral("Ctrl+I")), &frmQuestionEditor::mnuSave_Click);
    file->addSeparator();
    add(file, QStringLiteral("&Print"), QKeySequence(QStringLiteral("Ctrl+P")), &frmQuestionEditor::mnuPrint_Click);
    file->addSeparator();
    connect(file->addAction(QStringLiteral("E&xit")), &QAction::triggered, this, [this] { close(); });
    QMenu* edit = menus->addMenu(QStringLiteral("&Edit"));
    add(edit, QStringLiteral("C&rop"), QKeySequence(QStringLiteral("Ctrl+R")), &frmQuestionEditor::mnuCrop_Click);
    add(edit, QStringLiteral("Cl&ear"), QKeySequence(QStringLiteral("Ctrl+E")), &frmQuestionEditor::mnuClear_Click);
    add(edit, QStringLiteral("C&opy to Clipboard"), QKeySequence(QStringLiteral("Ctrl+O")),
        &frmQuestionEditor::mnuCopy_Click);
    add(edit, QStringLiteral("Rese&t Picture"), QKeySequence(QStringLiteral("Ctrl+T")),
        &frmQuestionEditor::mnuResetPicture_Click);
    QMenu* options = menus->addMenu(QStringLiteral("&Options"));
    m_autoRedraw = options->addAction(QStringLiteral("Auto redra&w on"));
    m_autoRedraw->setShortcut(QKeySequence(QStringLiteral("Ctrl+W")));
    m_autoRedraw->setCheckable(true);
    m_autoRedraw->setChecked(true);
    // A checkable action flips its own check before this runs. The line below flips it back, and
    // the handler flips it again, so each trigger changes the check once.
    connect(m_autoRedraw, &QAction::triggered, this, [this] {
        // The check mark is the handler's to set.
        m_autoRedraw->setChecked(!m_autoRedraw->isChecked());
        mnuAutoRedraw_Click();
    });
    QAction* help = menus->addAction(QStringLiteral("&Help"));
    connect(help, &QAction::triggered, this, [this] { mnuHelp_Click(); });

    // Measured only now that the menus are in the bar; the body starts under that height.
    const int menuHeight = menus->sizeHint().height();
    menus->setGeometry(0, 0, width(), menuHeight);
    body->setGeometry(0, menuHeight, width(), height() - menuHeight);
}

// Builds the grouped symbol palette and, over it, the scrolled keyword symbol palette with its two
// scroll bars.
void frmQuestionEditor::buildPalettes(QWidget* host)
{
    // The grouped palette lies under the keyword palette, which covers it whole.
    auto* fraSymbols = new QFrame(host);
    fraSymbols->setObjectName(QStringLiteral("FraSymbols"));
    fraSymbols->setGeometry(twips(5580, 750, 8835, 1155));
    const std::array<const char*, 4> groups { "Greek", "Arrows", "Algebra", "Sets" };
    const std::array<int, 4> tabLefts { 30, 720, 1590, 2460 };
    for (int i = 0; i < 4; ++i) {
        m_tabs[i] = new QLabel(fraSymbols);
        m_tabs[i]->setObjectName(QStringLiteral("imgTab_%1").arg(i));
        // Each tab image and its group label share one rectangle. Only the label is filtered, so a
        // click on a tab reaches imgTab_Click through its label.
        m_tabs[i]->setGeometry(twips(tabLefts[i], 0, 690, 255));
        m_groups[i] = new QLabel(QString::fromLatin1(groups[i]), fraSymbols);
        m_groups[i]->setObjectName(QStringLiteral("lblGroup_%1").arg(i));
        m_groups[i]->setGeometry(twips(tabLefts[i], 0, 690, 255));
        m_groups[i]->setFont(QFont(QStringLiteral("Verdana"), 7));
        m_groups[i]->installEventFilter(this);
    }
    auto* pictSymbols = new QFrame(fraSymbols);
    pictSymbols->setObjectName(QStringLiteral("PictSymbols"));
    pictSymbols->setGeometry(twips(0, 300, 8775, 855));
    for (int i = 0; i < CellCount; ++i) {
        m_cells[i] = new QLabel(pictSymbols);
        m_cells[i]->setObjectName(QStringLiteral("imgSymbols_%1").arg(i));
        // Cells are 26 pixels apart but 27 wide, so neighbours overlap by one pixel.
        m_cells[i]->setGeometry(twips(390 * i, 0, 405, 405));
        m_cells[i]->installEventFilter(this);
    }
    // Starts with the first group's tab highlighted.
    imgTab_Click(0);

    m_fraFrameScroll = new QFrame(host);
    m_fraFrameScroll->setObjectName(QStringLiteral("fraFrameScroll"));
    // This frame is the visible window, 8865 by 1575 twips. It clips the larger keyword symbol
    // frame, which the scroll bars move.
    m_fraFrameScroll->setGeometry(twips(5580, 390, 8865, 1575));
    m_fraFrameScroll->setStyleSheet(
        QStringLiteral("QFrame#fraFrameScroll, QFrame#fraKeywordSymbols { background: white; }"));
    m_fraKeywordSymbols = new QFrame(m_fraFrameScroll);
    m_fraKeywordSymbols->setObjectName(QStringLiteral("fraKeywordSymbols"));
    m_vscroll = new QScrollBar(Qt::Vertical, host);
    m_vscroll->setObjectName(QStringLiteral("VScroll1"));
    m_vscroll->setGeometry(twips(14430, 630, 255, 1380));
    // Both bars run from 0 to 100; their handlers map that range to the frame's offset in twips.
    m_vscroll->setRange(0, 100);
    connect(m_vscroll, &QScrollBar::valueChanged, this, [this](int value) { VScroll1_Change(value); });
    m_hscroll = new QScrollBar(Qt::Horizontal, host);
    m_hscroll->setObjectName(QStringLiteral("HScroll1"));
    m_hscroll->setGeometry(twips(5550, 1980, 9135, 255));
    m_hscroll->setRange(0, 100);
    connect(m_hscroll, &QScrollBar::valueChanged, this, [this](int value) { HScroll1_Change(value); });
}

// Lays out one label per formula symbol in rows across a 9000 by 3000 twips frame and returns the
// frame to offset (0, 0). Labels made on an earlier call are reused and only placed and restyled
// again.
void frmQuestionEditor::SetSymbolPictDimensions()
{
    const QSize frameTwips(9000, 3000);
    m_frameTwips = QPoint(0, 0);
    m_fraKeywordSymbols->setGeometry(0, 0, frameTwips.width() / Tw, frameTwips.height() / Tw);
    const int labelWidth = 465;
    const int labelHeight = 420;
    QFont symbolFont = richcontent::PainterFormulaSurface::fontFor(QStringLiteral("Symbol"), 12);
    symbolFont.setBold(true);
    for (int i = 0; i < SymbolCount; ++i) {
        // Each label is 465 by 420 twips (31 by 28 pixels). The first starts at (60, 180) and each
        // next one sits 465 twips to the right.
        QRect place(60, 180, labelWidth, labelHeight);
        if (i > 0) {
            const QRect before = m_symbolTwips[i - 1];
            place.moveLeft(before.left() + labelWidth);
            place.moveTop(before.top());
            // A label whose right edge would pass 9000 twips wraps to the first column, 400 twips
            // lower. The column test 60 + 465(k+1) <= 9000 holds up to k = 18, so each row holds
            // 19 labels. Rows overlap by 20 twips.
            if (place.left() + labelWidth > frameTwips.width())
                place.moveTo(m_symbolTwips[0].left(), m_frameTwips.y() + before.top() + 400);
        }
        m_symbolTwips[i] = place;
        if (!m_symbols[i]) {
            auto* label = new QLabel(m_fraKeywordSymbols);
            label->setObjectName(QStringLiteral("lblKeyWordSymbol_%1").arg(i));
            label->setAlignment(Qt::AlignCenter);
            label->setFrameShape(QFrame::Box);
            label->setFont(symbolFont);
            label->setMouseTracking(true);
            label->installEventFilter(this);
            m_symbols[i] = label;
        }
        // The symbol table is indexed with at(), so it must hold at least SymbolCount entries or
        // this throws.
        const richcontent::FormulaSymbol& symbol = richcontent::FormulaSymbols.at(size_t(i));
        m_symbols[i]->setText(QString(QChar(symbol.character)));
        // The trimmed keyword is kept as the label's tag. Tooltips, clicks and double clicks look
        // the keyword up by this tag.
        m_symbols[i]->setProperty("tag", QString::fromLatin1(symbol.keyword).trimmed());
        m_symbols[i]->setStyleSheet(QStringLiteral("background: white; color: black;"));
        m_symbols[i]->setGeometry(place.left() / Tw, place.top() / Tw, labelWidth / Tw, labelHeight / Tw);
        m_symbols[i]->show();
    }
}

void frmQuestionEditor::loadKeywordLists()
{
    // Both lists sorted by the keyword, so that one index gives a keyword and its description.
    std::vector<const richcontent::FormulaKeyword*> keywords;
    for (const auto& keyword : richcontent::FormulaKeywords)
        keywords.push_back(&keyword);
    // The sort ignores case and keeps the table order for equal keywords. Each keyword and its
    // description are added at the same row, which keeps the two lists parallel.
    std::stable_sort(keywords.begin(), keywords.end(), [](const auto* a, const auto* b) {
        return QString::fromLatin1(a->keyword).compare(QLatin1String(b->keyword), Qt::CaseInsensitive) < 0;
    });
    m_list2->clear();
    m_list3->clear();
    for (const auto* keyword : keywords) {
        m_list2->addItem(QString::fromLatin1(keyword->keyword));
        m_list3->addItem(QString::fromLatin1(keyword->description));
    }
}

// Returns the caret position from before the insert. With the caret past the start, the keyword
// goes there padded by a space on each side, e.g. "ab" with the caret at 1 becomes "a x b". With
// the caret at 0 it is appended at the end instead, so "ab" becomes "ab x ".
int frmQuestionEditor::InsertKeyword(const QString& keyword)
{
    const QString text = m_text2->toPlainText();
    const int caret = m_text2->textCursor().position();
    if (caret > 0)
        m_text2->setPlainText(text.left(caret) + QLatin1Char(' ') + keyword + QLatin1Char(' ') + text.mid(caret));
    else
        m_text2->setPlainText(text + QLatin1Char(' ') + keyword + QLatin1Char(' '));
    return caret;
}

// Replaces the preview with a white image the size of the preview label, so the preview always
// matches the label's current size.
void frmQuestionEditor::blankPreview()
{
    m_preview = QImage(m_picture1->size(), QImage::Format_RGB32);
    m_preview.fill(Qt::white);
    m_picture1->setPixmap(QPixmap::fromImage(m_preview));
}

// Draws the picture at the top left of a white image the label's size. Parts of the picture beyond
// the label are cut off, and a smaller picture leaves white around it.
void frmQuestionEditor::showPreview(const QImage& picture)
{
    m_preview = QImage(m_picture1->size(), QImage::Format_RGB32);
    m_preview.fill(Qt::white);
    QPainter painter(&m_preview);
    painter.drawImage(0, 0, picture);
    painter.end();
    m_picture1->setPixmap(QPixmap::fromImage(m_preview));
}

// Renders the editor's text with the current font and size onto a white 760 by 175 pixel image and
// shows it as the preview. Nothing happens while loading. Repaints are held off until the new
// preview is in place.
void frmQuestionEditor::Redraw()
{
    if (m_loading)
        return;
    setUpdatesEnabled(false);
    blankPreview();
    QImage drawing(kDrawingTwips / Tw, QImage::Format_RGB32);
    drawing.fill(Qt::white);
    {
        QPainter painter(&drawing);
        richcontent::PainterFormulaSurface surface(painter);
        // Rendering uses the current m_textFont and m_textSize, which the font size combo sets.
        richcontent::RenderFormula(m_text2->toPlainText(), m_textFont, m_textSize, surface, windowTitle());
    }
    showPreview(drawing);
    m_picture1->unsetCursor();
    setUpdatesEnabled(true);
}

void frmQuestionEditor::reportHandlerError(const QString& suffix, const std::exception& e)
{
    long number = -1;
    QString description = QString::fromUtf8(e.what());
    if (const auto* error = dynamic_cast<const platform::Error*>(&e)) {
        number = error->number();
        description = error->description();
    }
    // The message is "number description". Errors other than platform::Error show number -1 with
    // their what() text. A non-empty suffix is appended to the window title to name the command
    // that failed.
    modMainModule::ShowAlert(QString(), -1, QString::number(number) + QLatin1Char(' ') + description, 64,
        suffix.isEmpty() ? windowTitle() : windowTitle() + QLatin1Char(' ') + suffix);
}

void frmQuestionEditor::Text2_Change()
{
    if (m_loading || !m_autoRedraw->isChecked())
        return;
    Redraw();
}

void frmQuestionEditor::List2_Click()
{
    // The description is taken from the hidden list at the same row, since the two lists are
    // parallel.
    const int row = m_list2->currentRow();
    if (row < 0)
        return;
    m_list3->setCurrentRow(row);
    m_label1->setText(m_list3->item(row)->text());
}

void frmQuestionEditor::List2_DblClick()
{
    if (m_list2->currentRow() >= 0)
        InsertKeyword(m_list2->currentItem()->text());
}

void frmQuestionEditor::cboFontSize_Change()
{
    // Text that is not a number gives size 0.
    m_textSize = m_cboFontSize->currentText().trimmed().toInt();
    Redraw();
}

void frmQuestionEditor::cboFontSize_Click()
{
    m_textSize = m_cboFontSize->currentText().trimmed().toInt();
    // Choosing from the list also resets the font to verdana; typing a size does not.
    m_textFont = QStringLiteral("verdana");
    Redraw();
}

void frmQuestionEditor::cboSubject_Click()
{
    const int row = m_cboSubject->ListIndex();
    if (row < 0)
        return;
    platform::WaitCursor wait;
    // The "Default" subject shows the built-in samples; any other subject loads its stored
    // formulas by the subject's id.
    if (m_cboSubject->Text() == QLatin1String("Default")) {
        m_list1->Clear();
        for (const QString& sample : SampleFormulas())
            m_list1->AddItem(sample);
    } else {
        clsEquationEditor().Retrive(m_list1, m_cboSubject->ItemData(row));
    }
}

void frmQuestionEditor::List1_DblClick()
{
    const int row = m_list1->ListIndex();
    if (row < 0)
        return;
    try {
        QTextCursor cursor = m_text2->textCursor();
        const int caret = cursor.position();
        // A stored formula switches to edit mode 1, replaces the editor's text, and fills the
        // hidden id and the name. A sample, in the Default subject, is appended to the text
        // instead, with the editor's formula left in edit mode 0.
        if (m_cboSubject->Text() != QLatin1String("Default")) {
            m_formulaMode = 1;
            const qint64 id = m_list1->ItemData(row);
            const QVariant text = EquationStore::formulaText(id);
            // The stored formula takes the editor's place, so that a save stores it alone.
            if (!text.isNull())
                m_text2->setPlainText(text.toString());
            m_txtFormulaID->setText(QString::number(id));
            m_txtFormulaName->setText(m_list1->List(row, 0));
        } else {
            // The row indexes the sample list directly, so the Default list must show the samples
            // in their stored order; an out-of-range row appends nothing.
            m_text2->setPlainText(m_text2->toPlainText() + SampleFormulas().value(row));
        }
        cursor = m_text2->textCursor();
        // Puts the caret back where it was, clamped to the new text's length.
        cursor.setPosition(std::min(caret, int(m_text2->toPlainText().size())));
        m_text2->setTextCursor(cursor);
    } catch (const std::exception& e) {
        reportHandlerError(QString(), e);
    }
}

void frmQuestionEditor::focusName()
{
    m_txtFormulaName->setFocus();
    m_txtFormulaName->selectAll();
}

bool frmQuestionEditor::checkDuplicateEntry()
{
    // Counts a name that could not be checked as taken, as well as one that is in use.
    const auto result = EquationStore::checkDuplicateEntry(
        m_txtFormulaName->text(), m_formulaMode, m_txtFormulaID->text().trimmed().toLongLong());
    return result != EquationStore::NameCheck::Free;
}

// Stores the editor's formula under the chosen subject and name. It returns true when nothing was
// stored, after an alert, and false when the store succeeded.
bool frmQuestionEditor::SaveFormulaRecord()
{
    const QString title = modMainModule::ActiveFormTitle;
    if (m_cboSubject->ListIndex() < 0) {
        modMainModule::ShowAlert(QString(), -1, QStringLiteral("Please select subject."), 5, title);
        m_cboSubject->setFocus();
        return true;
    }
    if (m_text2->toPlainText().isEmpty()) {
        modMainModule::ShowAlert(QString(), -1, QStringLiteral("Please enter Formula."), 5, title);
        m_text2->setFocus();
        return true;
    }
    if (m_txtFormulaName->text().isEmpty()) {
        modMainModule::ShowAlert(QString(), -1, QStringLiteral("Please enter Formula Name."), 5, title);
        m_txtFormulaName->setFocus();
        return true;
    }
    // In edit mode 1, answering Yes (6) to the question turns the save into an insert: mode 0 and
    // no id.
    if (m_formulaMode == 1
        && dialogs::plainMessage(QStringLiteral("Do you want to save it as New Formula?"), 4 + 32, title, this) == 6) {
        m_formulaMode = 0;
        m_txtFormulaID->clear();
    }
    // The name check takes the mode and the id. Failed means the check itself failed and was
    // already reported.
    const auto check = EquationStore::checkDuplicateEntry(
        m_txtFormulaName->text(), m_formulaMode, m_txtFormulaID->text().trimmed().toLongLong());
    if (check == EquationStore::NameCheck::Failed)
        return true; // reported; a name that could not be checked is not saved
    if (check == EquationStore::NameCheck::Taken) {
        dialogs::plainMessage(
            QStringLiteral("Formula Name already exists, Please enter different Formula Name"), 64, title, this);
        focusName();
        return true;
    }
    clsEquationEditor formula;
    formula.setFormula_Id(m_txtFormulaID->text().trimmed().toLongLong());
    formula.setSubject_Id(m_cboSubject->ItemData(m_cboSubject->ListIndex()));
    formula.setFormula_Text(m_text2->toPlainText());
    formula.setFormula_Name(m_txtFormulaName->text());
    bool refused = true;
    // On success the editor, the name and the id are cleared and the mode goes back to 0, ready
    // for a new formula.
    if (formula.Update(m_formulaMode)) {
        modMainModule::ShowAlert(QString(), -1,
            modMainModule::GetMessageText(QStringLiteral("frmQuestionEditor"), QStringLiteral("save")), 64, title);
        m_formulaMode = 0;
        m_text2->clear();
        m_txtFormulaName->clear();
        m_txtFormulaID->clear();
        refused = false;
    }
    // The list for the subject is reloaded whether or not the store succeeded.
    cboSubject_Click();
    return refused;
}

void frmQuestionEditor::cmdDeleteFormula_Click()
{
    // Needs both a selected subject and a selected formula row. The record is removed by the row's
    // item data, then the list is reloaded.
    if (m_cboSubject->ListIndex() < 0 || m_list1->ListIndex() < 0)
        return;
    clsEquationEditor().Delete(m_list1->ItemData(m_list1->ListIndex()));
    cboSubject_Click();
}

void frmQuestionEditor::cmdMoreCharaters_Click()
{
    const QString title = modMainModule::ActiveFormTitle;
    const QString program = characterMapProgram();
    // Does not start a second copy while the program is already running.
    if (!program.isEmpty() && mdlAPI::IsProcessRunning(program)) {
        dialogs::plainMessage(QStringLiteral("Symbols application is already open."), 64, title, this);
        return;
    }
    bool started = false;
    // Starts the program only if the configured path is an existing file. A missing or failed
    // launch shows the setup message below.
    if (!program.isEmpty() && QFileInfo(program).isFile()) {
        started = core::startProgram(program);
    }
    if (!started)
        dialogs::plainMessage(QStringLiteral("More Symbols application is not available \n\n"
                                             "Please set the character map program under [Programs] CharacterMap\n"
                                             "in quizloom.ini, or contact your Quizloom support."),
            64, title, this);
}

bool frmQuestionEditor::chooseFile(bool save, const QString& filter, QString& path)
{
    // Save dialogs start at the proposed picture name if there is one. Open dialogs always start
    // in the images folder.
    QString folder = save && !m_defaultFileName.isEmpty() ? m_defaultFileName : imagesFolder();
    if (save && !m_defaultFileName.isEmpty() && filter == kFormulaFilter) {
        // The formula is proposed beside the picture under its own extension: saving the proposal
        // as it stands must not write the formula over the picture just saved.
        const QString suffix = QFileInfo(m_defaultFileName).suffix();
        if (!suffix.isEmpty())
            folder = m_defaultFileName.chopped(suffix.size()) + QStringLiteral("eqn");
    }
    path = save ? dialogs::getSaveFileName(this, windowTitle(), folder, filter)
                : dialogs::getOpenFileName(this, windowTitle(), imagesFolder(), filter);
    return !path.isEmpty();
}

void frmQuestionEditor::mnuLoadFormula_Click()
{
    QString path;
    if (!chooseFile(false, kFormulaFilter, path))
        return;
    try {
        // Clears first, which also seeds crlf and tab5; the file's formula then replaces all of
        // the text.
        mnuClear_Click();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw platform::Error(53, QStringLiteral("File not found"));
        // The loaded formula also becomes the buffer that a later formula file save would write.
        m_formulaBuffer = FormulaFromFileText(file.readAll());
        m_text2->setPlainText(m_formulaBuffer);
        Redraw();
    } catch (const std::exception& e) {
        reportHandlerError(QString(), e);
    }
}

void frmQuestionEditor::writeFormulaFile(const QString& path)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any old file whole.
    QSaveFile file(path);
    const QByteArray bytes = FormulaFileText(m_formulaBuffer);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw platform::Error(75, QStringLiteral("Path/File access error"));
}

void frmQuestionEditor::mnuSaveFormula_Click()
{
    try {
        Redraw();
        QString path;
        const bool chosen = chooseFile(true, kFormulaFilter, path);
        // The buffer is taken from the editor even when the dialog is cancelled, so it always
        // holds the latest text.
        m_formulaBuffer = m_text2->toPlainText();
        if (chosen)
            writeFormulaFile(path);
    } catch (const std::exception& e) {
        reportHandlerError(QStringLiteral("mnuSaveFormula"), e);
    }
}

// Writes the preview as a picture, then offers a formula file save and a database record. The
// window closes unless a requested record was refused.
void frmQuestionEditor::mnuSave_Click()
{
    try {
        QString path;
        if (!chooseFile(true, kImageFilter, path))
            return;
        // The chosen path goes into the global before anything is written; the window's owner
        // reads it as the saved picture.
        modMainModule::PictureFileName = path;
        Redraw();
        // The picture is black and white whatever its type.
        const QImage picture = m_preview.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
        const paint::PictureFormat format = paint::pictureFormatOf(path);
        if (format == paint::PictureFormat::Gif || format == paint::PictureFormat::Jpeg) {
            QString why;
            if (!paint::writePicture(picture, path, &why))
                throw platform::Error(75, why);
        } else if (!BMPconvert::SaveAsBitmap(m_preview, path, 1)) {
            return;
        }
        // Offers a formula file too, proposed beside the proposed picture name with an .eqn
        // extension.
        mnuSaveFormula_Click();
        // Answering Yes (6) tries to store a formula record. If that is refused the window stays
        // open for a correction; otherwise, or on No, the window closes.
        if (dialogs::plainMessage(
                QStringLiteral("Do you want to save this as a formula?"), 4 + 32, modMainModule::ActiveFormTitle, this)
                == 6
            && SaveFormulaRecord())
            return;
        close();
    } catch (const std::exception& e) {
        reportHandlerError(QStringLiteral("mnuSave"), e);
    }
}

void frmQuestionEditor::mnuPrint_Click()
{
    try {
        platform::Printer printer;
        if (!printer.choose(this))
            return;
        // Prints the preview at the page's origin; a failed end of document is raised as error
        // 482.
        printer.paintPicture(m_preview, 0, 0);
        QString why;
        if (!printer.endDoc(&why))
            throw platform::Error(482, why);
    } catch (const std::exception& e) {
        reportHandlerError(QString(), e);
    }
}

void frmQuestionEditor::mnuCrop_Click()
{
    // Arms crop mode. The next press, drag and release on the preview pick the rectangle that is
    // kept.
    m_cropMode = true;
    m_picture1->setCursor(Qt::CrossCursor);
}

void frmQuestionEditor::mnuClear_Click()
{
    m_text2->clear();
    m_formulaBuffer.clear();
    // Resets the preview label to 595 by 345 pixels before blanking it, undoing any crop's resize.
    m_picture1->resize(kResetTwips / Tw);
    blankPreview();
    m_picture1->unsetCursor();
    InsertKeyword(QStringLiteral("crlf"));
    InsertKeyword(QStringLiteral("tab5"));
}

void frmQuestionEditor::mnuCopy_Click()
{
    // Clears the clipboard first, so only the preview image is left on it.
    QApplication::clipboard()->clear();
    QApplication::clipboard()->setImage(m_preview);
}

void frmQuestionEditor::mnuResetPicture_Click()
{
    // Unlike Clear, this keeps the editor's text and only restores the preview's size and blank
    // image.
    m_picture1->resize(kResetTwips / Tw);
    blankPreview();
    m_picture1->unsetCursor();
}

void frmQuestionEditor::mnuAutoRedraw_Click()
{
    // The only place the check changes for real; Text2_Change reads it to decide whether to
    // redraw.
    m_autoRedraw->setChecked(!m_autoRedraw->isChecked());
}

void frmQuestionEditor::mnuHelp_Click()
{
    // Runs the help window modally on the stack; it is gone when the call returns.
    frmQuestionEditorHelp help(this);
    core::runModal(help);
}

void frmQuestionEditor::lblKeyWordSymbol_MouseMove(int index)
{
    const QString tag = m_symbols[index]->property("tag").toString();
    // Matches the tag exactly and with case. A tag with no keyword row gets a "not available"
    // tooltip instead of a description.
    const QList<QListWidgetItem*> found = m_list2->findItems(tag, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (found.isEmpty()) {
        m_symbols[index]->setToolTip(tag + QStringLiteral(" - Tooltip not available"));
        return;
    }
    const int row = m_list2->row(found.first());
    // Also moves the hidden description list to the matched row.
    m_list3->setCurrentRow(row);
    m_symbols[index]->setToolTip(m_list3->item(row)->text());
}

void frmQuestionEditor::lblKeyWordSymbol_Click(int index)
{
    // The description line is cleared even when the tag has no keyword.
    m_label1->clear();
    const QString tag = m_symbols[index]->property("tag").toString();
    const QList<QListWidgetItem*> found = m_list2->findItems(tag, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (!found.isEmpty()) {
        const int row = m_list2->row(found.first());
        m_list3->setCurrentRow(row);
        m_label1->setText(m_list3->item(row)->text());
    }
    // Highlights only the clicked symbol and turns every other symbol back to white.
    for (int i = 0; i < SymbolCount; ++i)
        m_symbols[i]->setStyleSheet(i == index ? QStringLiteral("background: rgb(49, 106, 197); color: white;")
                                               : QStringLiteral("background: white; color: black;"));
}

void frmQuestionEditor::lblKeyWordSymbol_DblClick(int index)
{
    const QString keyword = m_symbols[index]->property("tag").toString();
    const int caret = InsertKeyword(keyword);
    QTextCursor cursor = m_text2->textCursor();
    // Puts the caret just after the inserted keyword, past its leading space. With the caret at 1
    // and keyword x, "a x b" gets the caret at 3. The position is clamped to the text length.
    cursor.setPosition(std::min(caret + int(keyword.size()) + 1, int(m_text2->toPlainText().size())));
    m_text2->setTextCursor(cursor);
}

void frmQuestionEditor::VScroll1_Change(int value)
{
    // Maps 0 to 100 onto offsets of 0 to -1425 twips, the frame's height beyond the 1575 twips
    // window. For example, value 50 gives -712 twips, which moves the frame up 47 pixels.
    m_frameTwips.setY(-(3000 - 1575) * value / 100);
    m_fraKeywordSymbols->move(m_frameTwips.x() / Tw, m_frameTwips.y() / Tw);
}

void frmQuestionEditor::HScroll1_Change(int value)
{
    // The frame is only 135 twips wider than the window, so value 100 moves it 9 pixels left.
    m_frameTwips.setX(-(9000 - 8865) * value / 100);
    m_fraKeywordSymbols->move(m_frameTwips.x() / Tw, m_frameTwips.y() / Tw);
}

// Highlights the chosen group's tab and label and greys the others; it changes only these styles.
void frmQuestionEditor::imgTab_Click(int index)
{
    for (int j = 0; j < 4; ++j) {
        m_tabs[j]->setStyleSheet(j == index ? QStringLiteral("background: rgb(49, 106, 197);")
                                            : QStringLiteral("background: rgb(212, 208, 200);"));
        m_groups[j]->setStyleSheet(j == index ? QStringLiteral("color: white;") : QStringLiteral("color: black;"));
    }
}

void frmQuestionEditor::imgSymbols_Click(int index)
{
    InsertKeyword(m_cells[index]->property("tag").toString());
}

void frmQuestionEditor::Picture1_MouseDown(QPoint at, Qt::MouseButtons buttons)
{
    // Presses outside crop mode are ignored. Within it, only the left button starts a drag, but
    // any button sets the start point.
    if (!m_cropMode)
        return;
    m_dragging = buttons & Qt::LeftButton;
    m_dragStart = at;
    m_dragEnd = at;
    for (QFrame* line : m_cropLines) {
        // All four edges start as one pixel at the press point.
        line->setGeometry(QRect(at, QSize(1, 1)));
        line->show();
    }
}

void frmQuestionEditor::Picture1_MouseMove(QPoint at)
{
    if (!m_dragging)
        return;
    m_dragEnd = at;
    const QRect box = QRect(m_dragStart, at).normalized();
    // Edges 0 and 3 are horizontal at the start and current y; edges 1 and 2 are vertical at the
    // start and current x.
    m_cropLines[0]->setGeometry(box.left(), m_dragStart.y(), box.width(), 1);
    m_cropLines[1]->setGeometry(m_dragStart.x(), box.top(), 1, box.height());
    m_cropLines[2]->setGeometry(at.x(), box.top(), 1, box.height());
    m_cropLines[3]->setGeometry(box.left(), at.y(), box.width(), 1);
}

void frmQuestionEditor::Picture1_MouseUp(QPoint at)
{
    // A release leaves crop mode and always crops, even when no left-button drag took place.
    if (!m_cropMode)
        return;
    for (QFrame* line : m_cropLines)
        line->hide();
    m_picture1->unsetCursor();
    m_cropMode = false;
    if (m_dragging)
        m_dragEnd = at;
    m_dragging = false;
    QRect box = QRect(m_dragStart, m_dragEnd).normalized();
    // QRect from two points is inclusive, so width and height are reset to the plain distance, at
    // least 1. For example, a drag from (10,10) to (40,30) keeps a 30 by 20 region at (10,10).
    box.setWidth(std::max(1, std::abs(m_dragEnd.x() - m_dragStart.x())));
    box.setHeight(std::max(1, std::abs(m_dragEnd.y() - m_dragStart.y())));
    const QImage cropped = m_preview.copy(box);
    // The label goes back to its place in the frame, 6 by 14 pixels.
    m_picture1->move(90 / Tw, 210 / Tw);
    // The label takes the cropped size only when the crop is wider than 50 twips, i.e. 4 pixels or
    // more. A narrower crop keeps the old label size.
    if (cropped.width() * Tw > 50)
        m_picture1->resize(cropped.size());
    m_preview = cropped;
    m_picture1->setPixmap(QPixmap::fromImage(m_preview));
}

void frmQuestionEditor::keyPressEvent(QKeyEvent* event)
{
    // Escape closes the window through the same path as the close button.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmQuestionEditor::closeEvent(QCloseEvent* event)
{
    modMainModule::ActiveFormTitle = m_savedTitle;
    // Tells the destructor that the title is already restored.
    m_titleRestored = true;
    QDialog::closeEvent(event);
}

bool frmQuestionEditor::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == m_picture1) {
        // Only mouse events are read as such: the picture gets paint and other events too.
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
            return false;
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (type == QEvent::MouseButtonPress)
            Picture1_MouseDown(mouse->position().toPoint(), mouse->buttons());
        else if (type == QEvent::MouseMove)
            Picture1_MouseMove(mouse->position().toPoint());
        else if (type == QEvent::MouseButtonRelease)
            Picture1_MouseUp(mouse->position().toPoint());
        // Returning false lets the label still get its mouse events.
        return false;
    }
    // The Delete key in the subject combo clears the selection and is consumed there.
    if (watched == m_cboSubject && type == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        m_cboSubject->setListIndex(-1);
        return true;
    }
    for (int i = 0; i < SymbolCount; ++i) {
        if (watched != m_symbols[i])
            continue;
        // A double click also arrives after a press, so a symbol is selected before its keyword is
        // inserted.
        if (type == QEvent::MouseButtonPress)
            lblKeyWordSymbol_Click(i);
        else if (type == QEvent::MouseButtonDblClick)
            lblKeyWordSymbol_DblClick(i);
        else if (type == QEvent::MouseMove || type == QEvent::Enter)
            lblKeyWordSymbol_MouseMove(i);
        return false;
    }
    // Group labels and cells only react to presses; their events are still passed on below.
    for (int i = 0; i < 4; ++i)
        if (watched == m_groups[i] && type == QEvent::MouseButtonPress)
            imgTab_Click(i);
    for (int i = 0; i < CellCount; ++i)
        if (watched == m_cells[i] && type == QEvent::MouseButtonPress)
            imgSymbols_Click(i);
    return QDialog::eventFilter(watched, event);
}
