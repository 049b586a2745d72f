/*
 * A rich-text editing control made of a picture toolbar, three combos and three views stacked on
 * one rectangle: the design view (a QTextEdit), an HTML source view and a read-only preview.
 * setText parses HTML through HtmlReader into the design document, and Text writes it back out
 * through HtmlWriter. The source view gets a freshly written copy; once it has been edited,
 * leaving it reloads the document from it. Every paste path ends in pasteMimeData, which picks
 * RTF, picture, HTML or text. Pictures and equations go through modMainModule::PictureFileName, a
 * global that GetFileName fills and the paint and equation windows change.
 */
#include "richcontent/ctrlEditor.h"

#include "core/Alert.h"
#include "core/Forms.h"
#include "core/Globals.h"
#include "core/Modal.h"
#include "core/Programs.h"
#include "core/SystemInfo.h"
#include "core/Texts.h"
#include "platform/ClickableImage.h"
#include "platform/Dialogs.h"
#include "platform/DisplayInfo.h"
#include "platform/Error.h"
#include "platform/ProgramFolder.h"
#include "platform/Twips.h"
#include "platform/WaitCursor.h"
#include "richcontent/EditorCommands.h"
#include "richcontent/HtmlReader.h"
#include "richcontent/HtmlWriter.h"
#include "richcontent/PictureNames.h"
#include "richcontent/RtfPictureExtract.h"
#include "richcontent/TextResources.h"
#include "richcontent/frmFind.h"
#include "richcontent/frmPaint.h"
#include "richcontent/frmQuestionEditor.h"
#include "richcontent/frmTable.h"

#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QUrl>

using platform::tw;

namespace {

// One row per toolbar button, indexed like imgAction. tag is the command name that
// imgActionOver_Click dispatches on. picture names the files "<picture>.jpg" and
// "<picture>_over.jpg". toolTipKey is looked up in the "Editor" tooltip section and may differ
// from picture, as it does for EquEditor.
struct ButtonInfo
{
    const char* tag;
    const char* picture;
    const char* toolTipKey;
};

// By index: the command name, the skin picture and the tooltip key of each toolbar button.
const ButtonInfo kButtons[ctrlEditor::ButtonCount] = {
    { "Bold", "b_Bold", "b_Bold" },
    { "Italic", "b_Italic", "b_Italic" },
    { "UnderLine", "b_UnderLine", "b_UnderLine" },
    { "LeftAlign", "b_Leftalign", "b_Leftalign" },
    { "CenterAlign", "b_Centeralign", "b_Centeralign" },
    { "RightAlign", "b_Rightalign", "b_Rightalign" },
    { "JustifyAlign", "b_Justifyalign", "b_Justifyalign" },
    { "Numbers", "b_Numbers", "b_Numbers" },
    { "Bullets", "b_Bullets", "b_Bullets" },
    { "DecreaseIndent", "b_DecreaseIndent", "b_DecreaseIndent" },
    { "IncreaseIndent", "b_Increaseindent", "b_Increaseindent" },
    { "ForeColor", "b_Forecolor", "b_Forecolor" },
    { "BackColor", "b_BackColor", "b_BackColor" },
    { "DesignView", "b_DesignView", "b_DesignView" },
    { "CodeView", "b_CodeView", "b_CodeView" },
    { "Preview", "b_Preview", "b_Preview" },
    { "Undo", "b_Undo", "b_Undo" },
    { "Redo", "b_Redo", "b_Redo" },
    { "Cut", "b_Cut", "b_Cut" },
    { "Copy", "b_Copy", "b_Copy" },
    { "Paste", "b_Paste", "b_Paste" },
    { "Find", "b_Find", "b_Find" },
    { "SpellCheck", "b_Spellcheck", "b_Spellcheck" },
    { "InsertImage", "b_InsertImage", "b_InsertImage" },
    { "InsertLine", "b_InsertLine", "b_InsertLine" },
    { "Superscript", "b_Superscript", "b_Superscript" },
    { "Subscript", "b_Subscript", "b_Subscript" },
    { "Strikethrough", "b_Strikethrough", "b_Strikethrough" },
    { "EquEditor", "b_EquEditor", "b_Equ.Editor" },
    { "MSPaint", "b_MSPaint", "b_MSPaint" },
    { "AddTable", "b_AddTable", "b_AddTable" },
    { "InsertRows", "b_InsertRows", "b_InsertRows" },
    { "InsertColumns", "b_InsertColumns", "b_InsertColumns" },
    { "InsertCells", "b_InsertCells", "b_InsertCells" },
    { "DeleteCells", "b_DeleteCells", "b_DeleteCells" },
    { "DeleteRows", "b_DeleteRows", "b_DeleteRows" },
    { "DeleteColumns", "b_DeleteColumns", "b_DeleteColumns" },
    { "SplitCells", "b_SplitCells", "b_SplitCells" },
};

constexpr int kHiddenButton = 24; // InsertLine lies outside the rows and is never shown

// The upper row from left to right; -1 marks a separator line.
const int kRow1[] = { 13, 14, 15, -1, 16, 17, 18, 19, 20, 21, 22, -1, 23, 25, 26, 27, 28, 29, -1, 30, 31, 32, 33, 34,
    35, 36, 37, -1, 12, 11 };

// All geometry here is in twips and goes through tw/twRect. A button is 330 twips square, and
// buttons sit 345 twips apart.
constexpr int kButtonSize = 330; // twips
// Row 1 holds the view, edit and table buttons; row 2, 360 twips lower, holds the three combos and
// buttons 0 to 10.
constexpr int kRow1Top = 120;
constexpr int kRow2Top = 480;

// Marks what the editors copy themselves, which goes back in as Qt wrote it.
const QString kOwnFragment = QStringLiteral("application/x-quizloom-fragment");

// The RTF a clipboard offer holds, "" for none.
QByteArray rtfOf(const QMimeData* data)
{
    // The first offered format whose name mentions rtf or richtext and whose data really starts
    // with "{\rtf" wins. A format with such a name but other content is passed over.
    for (const QString& format : data->formats()) {
        if (!format.contains(QLatin1String("rtf"), Qt::CaseInsensitive)
            && !format.contains(QLatin1String("richtext"), Qt::CaseInsensitive))
            continue;
        const QByteArray bytes = data->data(format);
        if (bytes.trimmed().startsWith("{\\rtf"))
            return bytes;
    }
    return {};
}

// Design surface that sends every paste back to its ctrlEditor and tags its own copies, so the
// owner can tell them from outside data.
class DesignEdit : public QTextEdit
{
public:
    explicit DesignEdit(ctrlEditor* owner)
        : QTextEdit(owner)
        , m_owner(owner)
    {
    }
    // Pictures named in the document are loaded through loadTextResource instead of QTextEdit's
    // default lookup.
    QVariant loadResource(int type, const QUrl& name) override { return richcontent::loadTextResource(type, name); }
    // Calls the base class directly. Going through the override would send the data back into
    // pasteMimeData.
    void insertOwn(const QMimeData* source) { QTextEdit::insertFromMimeData(source); }

protected:
    // Every way in (keys, the Paste button, the middle button, a drop) comes here.
    void insertFromMimeData(const QMimeData* source) override { m_owner->pasteMimeData(source); }
    // RTF-only data also counts, so a drop of RTF alone is accepted and reaches rtfOf.
    bool canInsertFromMimeData(const QMimeData* source) const override
    {
        return source && (source->hasText() || source->hasHtml() || source->hasImage() || !rtfOf(source).isEmpty());
    }
    // Every copy, cut or drag out of this editor carries kOwnFragment. pasteMimeData checks for
    // that mark before anything else.
    QMimeData* createMimeDataFromSelection() const override
    {
        QMimeData* data = QTextEdit::createMimeDataFromSelection();
        data->setData(kOwnFragment, QByteArray("1"));
        return data;
    }

private:
    // The ctrlEditor that created this edit, which is also its Qt parent.
    ctrlEditor* m_owner;
};

void setBackground(QWidget* w, const QColor& colour)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, colour);
    w->setPalette(pal);
    // Without autoFillBackground the Window colour set above is not painted.
    w->setAutoFillBackground(true);
}

} // namespace

// buildToolbar must run before loadBuiltInPictures, because it creates the imgAction and
// imgActionOver widgets that get the pictures. The source view and the preview copy the design
// view's rectangle, and showView keeps just one of them visible.
ctrlEditor::ctrlEditor(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ctrlEditor"));
    setBackground(this, QColor(252, 252, 252));
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // 9930 by 2880 twips, converted to pixels by tw.
    resize(tw(9930), tw(2880));

    buildToolbar();

    DHTMLEdit1 = new DesignEdit(this);
    DHTMLEdit1->setObjectName(QStringLiteral("DHTMLEdit1"));
    DHTMLEdit1->setGeometry(platform::twRect(0, 840, 9285, 1785));
    // Tab leaves the editor rather than putting a tab into a paragraph, where HTML would fold it.
    DHTMLEdit1->setTabChangesFocus(true);
    // Mouse presses and double-clicks arrive at the viewport; keys and shortcut overrides arrive
    // at the edit itself. eventFilter handles both.
    DHTMLEdit1->viewport()->installEventFilter(this);
    DHTMLEdit1->installEventFilter(this);

    txtCodeView = new QPlainTextEdit(this);
    txtCodeView->setObjectName(QStringLiteral("txtCodeView"));
    txtCodeView->setGeometry(DHTMLEdit1->geometry());
    txtCodeView->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    txtCodeView->hide();

    m_preview = new richcontent::SafeTextBrowser(this);
    m_preview->setObjectName(QStringLiteral("DHTMLPreview"));
    m_preview->setGeometry(DHTMLEdit1->geometry());
    m_preview->hide();

    // loadDocument raises m_settingText, so only the user's edits emit Change, not a document
    // being loaded.
    connect(DHTMLEdit1, &QTextEdit::textChanged, this, [this] {
        if (!m_settingText)
            Q_EMIT Change();
    });
    // An edit typed in the source view marks it, so leaving that view reloads the design document
    // from the source text.
    connect(txtCodeView, &QPlainTextEdit::textChanged, this, [this] {
        if (m_settingText)
            return;
        m_sourceEdited = true;
        Q_EMIT Change();
    });

    try {
        // -1 means no button has been clicked yet.
        m_lastButton = -1;
        loadBuiltInPictures();
    } catch (const std::exception& e) {
        modMainModule::ReportError(QStringLiteral("ctrlEditor - UserControl_Initialize"), e);
    }
}

ctrlEditor::~ctrlEditor() = default;

QSize ctrlEditor::sizeHint() const
{
    // Keeps layouts at the twip-based size set in the constructor and in setControlHeight.
    return size();
}

QString ctrlEditor::buttonTag(int index) const
{
    // An index out of range gives "", which matches no command in imgActionOver_Click.
    if (index < 0 || index >= ButtonCount)
        return {};
    return QLatin1String(kButtons[index].tag);
}

void ctrlEditor::buildToolbar()
{
    // Puts a normal and an "over" picture on the same spot. The over picture is shown while its
    // button is hovered or latched. A click on either goes to imgActionOver_Click.
    auto place = [this](int index, int left, int top) {
        for (auto* arr : { &imgAction, &imgActionOver }) {
            auto* img = new platform::ClickableImage(this);
            img->setObjectName(
                QStringLiteral("%1_%2")
                    .arg(arr == &imgAction ? QStringLiteral("imgAction") : QStringLiteral("imgActionOver"))
                    .arg(index));
            img->setGeometry(platform::twRect(left, top, kButtonSize, kButtonSize));
            img->setProperty("Tag", QLatin1String(kButtons[index].tag));
            (*arr)[size_t(index)] = img;
            connect(img, &platform::ClickableImage::clicked, this, [this, index] { imgActionOver_Click(index); });
        }
        // Entering the normal picture starts the hover look. Leaving the over picture ends it,
        // because MouseOverEffect with "UserControl" shows only latched buttons as over.
        connect(imgAction[size_t(index)], &platform::ClickableImage::entered, this, [this, index] {
            try {
                MouseOverEffect(index, QStringLiteral("imgAction"));
            } catch (const std::exception& e) {
                modMainModule::ReportError(QStringLiteral("ctrlEditor - imgAction_MouseMove"), e);
            }
        });
        connect(imgActionOver[size_t(index)], &platform::ClickableImage::left, this,
            [this] { MouseOverEffect(0, QStringLiteral("UserControl")); });
    };

    constexpr int step = kButtonSize + 15;
    int left = 120;
    int separator = 0;
    // Trace: index 13 at 120, 14 at 465, 15 at 810. The separator then draws a line at 1185 and
    // moves left to 1245, where 16 goes. Image1 needs one slot for each -1 in kRow1.
    for (int index : kRow1) {
        if (index < 0) {
            auto* line = new QLabel(this);
            line->setObjectName(QStringLiteral("Image1_%1").arg(separator));
            // The line sits 30 twips into its 90-twip gap and is 15 twips wide.
            line->setGeometry(platform::twRect(left + 30, kRow1Top, 15, kButtonSize));
            setBackground(line, QColor(160, 160, 160));
            Image1[size_t(separator++)] = line;
            left += 90;
            continue;
        }
        place(index, left, kRow1Top);
        left += step;
    }
    // The hidden button still needs its widgets in both arrays, because the loops over ButtonCount
    // touch every index. Row 1 (11 to 37 without 24), row 2 (0 to 10) and this call place each
    // index exactly once.
    place(kHiddenButton, 0, 0);

    cboStyle = new QComboBox(this);
    cboStyle->setObjectName(QStringLiteral("cboStyle"));
    cboStyle->setGeometry(platform::twRect(120, kRow2Top, 1500, kButtonSize));
    cboFont = new QComboBox(this);
    cboFont->setObjectName(QStringLiteral("cboFont"));
    cboFont->setGeometry(platform::twRect(1680, kRow2Top, 1950, kButtonSize));
    cboFontSize = new QComboBox(this);
    cboFontSize->setObjectName(QStringLiteral("cboFontSize"));
    cboFontSize->setGeometry(platform::twRect(3690, kRow2Top, 600, kButtonSize));
    for (QComboBox* combo : { cboStyle, cboFont, cboFontSize }) {
        combo->setFocusPolicy(Qt::StrongFocus);
        // The filter tints a combo while it has the focus.
        combo->installEventFilter(this);
    }
    // Only a user's choice formats the text: the entries the control chooses itself when a
    // document loads would otherwise turn the first paragraph into "Normal".
    connect(cboStyle, &QComboBox::activated, this, [this] { cboStyle_Click(); });
    connect(cboFont, &QComboBox::activated, this, [this] { cboFont_Click(); });
    connect(cboFontSize, &QComboBox::activated, this, [this] { cboFontSize_Click(); });
    left = 4380;
    // Bold through IncreaseIndent, to the right of the combos.
    for (int index = 0; index <= 10; ++index) {
        place(index, left, kRow2Top);
        left += step;
    }
    // Starts with no button hovered.
    MouseOverEffect(0, QStringLiteral("UserControl"));
}

void ctrlEditor::loadBuiltInPictures()
{
    // The pictures a host that never calls loadImages sees: those of the default skin.
    const QString folder = platform::programPath(QStringLiteral("images/skins/default/editor/"));
    for (int i = 0; i < ButtonCount; ++i) {
        const QString normal = folder + QLatin1String(kButtons[i].picture) + QLatin1String(".jpg");
        const QString over = folder + QLatin1String(kButtons[i].picture) + QLatin1String("_over.jpg");
        // A missing file is skipped here and the button stays blank. loadImages instead stops at
        // the first missing file.
        if (QFile::exists(normal))
            imgAction[size_t(i)]->setPicture(normal);
        if (QFile::exists(over))
            imgActionOver[size_t(i)]->setPicture(over);
    }
}

QString ctrlEditor::imagesFolder() const
{
    return richcontent::picturesFolder();
}

// --- the document -------------------------------------------------------------------------------

void ctrlEditor::loadDocument(const QString& html)
{
    // The rollback restores m_settingText when the function exits, even if an exception is thrown,
    // so later user edits emit Change again.
    QScopedValueRollback<bool> quiet(m_settingText, true);
    richcontent::HtmlReader(imagesFolder()).load(DHTMLEdit1->document(), html);
    // A loaded document starts with the caret at its start.
    DHTMLEdit1->moveCursor(QTextCursor::Start);
}

void ctrlEditor::setSourceText(const QString& text)
{
    QScopedValueRollback<bool> quiet(m_settingText, true);
    txtCodeView->setPlainText(text);
    // The text now matches the document, so leaving the source view needs no reload.
    m_sourceEdited = false;
}

QString ctrlEditor::Text()
{
    try {
        platform::WaitCursor wait;
        // Always written from the design document. Edits typed in the source view are included
        // only after the design view or preview has loaded them.
        return richcontent::HtmlWriter::write(DHTMLEdit1->document());
    } catch (const std::exception& e) {
        modMainModule::ReportError(QStringLiteral("ctrlEditor - Text"), e);
        return {};
    }
}

void ctrlEditor::setText(const QString& strValue)
{
    try {
        platform::WaitCursor wait;
        // The design document is replaced first, and the other views are refreshed from it.
        loadDocument(strValue);
        // A source view or preview on screen shows the new document, so that leaving it keeps the new one.
        if (m_currentView == ViewSource)
            setSourceText(richcontent::HtmlWriter::write(DHTMLEdit1->document()));
        else if (m_currentView == ViewPreview)
            showPreviewCopy();
    } catch (const std::exception& e) {
        modMainModule::ReportError(QStringLiteral("ctrlEditor - Text"), e);
        return;
    }
    // Skipped when loading failed, so the combos and toolbar keep their state.
    DHTMLEdit1_DocumentComplete();
}

void ctrlEditor::DHTMLEdit1_DocumentComplete()
{
    try {
        // The first load chooses the design view and fills the block formats. Later loads only
        // reset the selections.
        if (!m_initialised) {
            if (m_currentView == ViewNone)
                m_currentView = ViewDesign;
            cboStyle->clear();
            cboStyle->addItems(richcontent::EditorCommands::blockFormatNames());
            cboFontSize->setCurrentIndex(-1);
        }
        // Selects the first block format.
        if (cboStyle->count() > 0)
            cboStyle->setCurrentIndex(0);
        // The size combo goes to its third entry, "3" once FillFontCombos has filled it with 1 to
        // 7.
        if (cboFont->count() > 2)
            cboFontSize->setCurrentIndex(2);
        ResetImages();
        // cboFont_Click and cboFontSize_Click do nothing until this is set.
        m_initialised = true;
    } catch (const std::exception& e) {
        modMainModule::ReportError(QStringLiteral("ctrlEditor - DHTMLEdit1_DocumentComplete"), e);
    }
}

QString ctrlEditor::BodyText() const
{
    return richcontent::HtmlWriter::plainText(DHTMLEdit1->document());
}

QString ctrlEditor::BodyHTML() const
{
    return richcontent::HtmlWriter::writeBody(DHTMLEdit1->document());
}

QString ctrlEditor::SetToolTip()
{
    try {
        return DHTMLEdit1->toolTip();
    } catch (const std::exception& e) {
        modMainModule::ReportError(QStringLiteral("ctrlEditor - SetToolTip"), e);
        return {};
    }
}

void ctrlEditor::SetToolTip(const QString& text)
{
    try {
        DHTMLEdit1->setToolTip(text);
    } catch (const std::exception& e) {
        modMainModule::ReportError(QStringLiteral("ctrlEditor - SetToolTip"), e);
    }
}

void ctrlEditor::ClearCodeView()
{
    setSourceText(QString());
}

// --- views --------------------------------------------------------------------------------------

void ctrlEditor::showView(int view)
{
    // ViewNone, the state before the first document, also shows the design view.
    DHTMLEdit1->setVisible(view == ViewDesign || view == ViewNone);
    txtCodeView->setVisible(view == ViewSource);
    m_preview->setVisible(view == ViewPreview);
}

void ctrlEditor::designViewStep(bool reload)
{
    try {
        if (reload) {
            // Without reload the design document stays as it was, and the source text is only
            // hidden.
            QString source = txtCodeView->toPlainText();
            // A word processor's empty paragraph marks would leave paragraphs without height.
            source.replace(QLatin1String("<o:p></o:p>"), QLatin1String("<o:p>&nbsp;</o:p>"));
            // Both spellings of the empty paragraph mark get a non-breaking space.
            source.replace(QLatin1String("<o:p></O:P>"), QLatin1String("<o:p>&nbsp;</o:p>"));
            loadDocument(source);
            m_sourceEdited = false;
        }
        showView(ViewDesign);
        DHTMLEdit1->setFocus();
    } catch (...) {
        // The view steps pass over their errors.
    }
}

void ctrlEditor::sourceViewStep()
{
    try {
        // If writing fails, the view is still recorded as source, while the old view stays on
        // screen.
        setSourceText(richcontent::HtmlWriter::write(DHTMLEdit1->document()));
        showView(ViewSource);
    } catch (...) {
    }
    m_currentView = ViewSource;
}

void ctrlEditor::previewStep()
{
    try {
        // A preview opened from the source view first takes any source edits into the document, so
        // the preview shows them.
        if (m_currentView == ViewSource)
            designViewStep(m_sourceEdited);
        m_currentView = ViewPreview;
        showPreviewCopy();
        showView(ViewPreview);
        m_preview->setFocus();
    } catch (...) {
    }
}

void ctrlEditor::showPreviewCopy()
{
    // A read-only copy: links are not followed, pictures come only from local files.
    QTextDocument* copy = DHTMLEdit1->document()->clone(m_preview);
    m_preview->setDocument(copy);
    // The previous copy is deleted only after the browser has switched to the new one.
    delete m_previewDocument;
    m_previewDocument = copy;
}

void ctrlEditor::setDesignView()
{
    // Reloads only when the source view was current and had been edited.
    designViewStep(m_currentView == ViewSource && m_sourceEdited);
}

void ctrlEditor::imgActionOver_Click(int Index)
{
    namespace cmd = richcontent::EditorCommands;
    try {
        platform::WaitCursor wait;
        // Error 9 with a message about the index is reported like any other error below.
        if (Index < 0 || Index >= ButtonCount)
            throw platform::Error(9, QStringLiteral("Subscript out of range"));
        m_lastButton = Index;
        // Latching or releasing the button's picture comes before the command runs.
        updateToolbarState(Index);
        const QString tag = buttonTag(Index);
        if (tag == QLatin1String("DesignView")) {
            // A second click on DesignView while already in it does nothing.
            if (m_currentView == ViewDesign)
                return;
            // Only edits made in the source view replace the document.
            designViewStep(m_currentView == ViewSource && m_sourceEdited);
            m_currentView = ViewDesign;
        } else if (tag == QLatin1String("CodeView")) {
            // Entering the source view again would overwrite edits not yet taken into the document.
            if (m_currentView != ViewSource)
                sourceViewStep();
        } else if (tag == QLatin1String("Preview")) {
            previewStep();
            // PreviewClick is handed a copy of the tag.
            QString btn = tag;
            Q_EMIT PreviewClick(btn);
        } else if (tag == QLatin1String("MSPaint")) {
            OpenMSpaint();
        } else if (tag == QLatin1String("Bold")) {
            ExecAndUpdateToolbar_Standard(tag, cmd::Bold);
        } else if (tag == QLatin1String("Italic")) {
            ExecAndUpdateToolbar_Standard(tag, cmd::Italic);
        } else if (tag == QLatin1String("UnderLine")) {
            ExecAndUpdateToolbar_Standard(tag, cmd::Underline);
        } else if (tag == QLatin1String("LeftAlign")) {
            ExecAndUpdateToolbar_Standard(tag, cmd::JustifyLeft);
        } else if (tag == QLatin1String("CenterAlign")) {
            ExecAndUpdateToolbar_Standard(tag, cmd::JustifyCenter);
        } else if (tag == QLatin1String("RightAlign")) {
            ExecAndUpdateToolbar_Standard(tag, cmd::JustifyRight);
        } else if (tag == QLatin1String("Numbers")) {
            ExecAndUpdateToolbar_Standard(tag, cmd::OrderList);
        } else if (tag == QLatin1String("Bullets")) {
            ExecAndUpdateToolbar_Standard(tag, cmd::UnorderList);
        } else if (tag == QLatin1String("DecreaseIndent")) {
            ExecAndUpdateToolbar_Standard(tag, cmd::Outdent);
        } else if (tag == QLatin1String("IncreaseIndent")) {
            ExecAndUpdateToolbar_Standard(tag, cmd::Indent);
        } else if (tag == QLatin1String("ForeColor")) {
            colorCommand(cmd::ForeColor);
        } else if (tag == QLatin1String("BackColor")) {
            colorCommand(cmd::BackColor);
        } else if (tag == QLatin1String("Undo")) {
            DHTMLEdit1->undo();
        } else if (tag == QLatin1String("Redo")) {
            DHTMLEdit1->redo();
        } else if (tag == QLatin1String("Cut")) {
            DHTMLEdit1->cut();
        } else if (tag == QLatin1String("Copy")) {
            DHTMLEdit1->copy();
        } else if (tag == QLatin1String("Paste")) {
            richPaste();
        } else if (tag == QLatin1String("Find")) {
            // The search works on the design view's document. ArrowCursor shows the normal pointer
            // during the dialog, although the WaitCursor above is still held.
            frmFind dialog(DHTMLEdit1, window());
            platform::ArrowCursor arrow;
            core::runModal(dialog);
        } else if (tag == QLatin1String("InsertImage")) {
            insertPicture();
        } else if (tag == QLatin1String("Superscript")) {
            ExecAndUpdateToolbarButton11(QStringLiteral("SuperScript"), QStringLiteral("Superscript"));
        } else if (tag == QLatin1String("Subscript")) {
            ExecAndUpdateToolbarButton11(QStringLiteral("SubScript"), QStringLiteral("Subscript"));
        } else if (tag == QLatin1String("Strikethrough")) {
            ExecAndUpdateToolbarButton11(QStringLiteral("StrikeThrough"), QStringLiteral("StrikeThrough"));
        } else if (tag == QLatin1String("EquEditor")) {
            OpenEquEditor();
        } else if (tag == QLatin1String("AddTable")) {
            // The table is inserted with richcontent::InsertTableParam, and only after the dialog
            // was accepted.
            if (InsertTable()) {
                QTextCursor cursor = DHTMLEdit1->textCursor();
                richcontent::EditorCommands::insertTable(cursor, richcontent::InsertTableParam);
                DHTMLEdit1->setTextCursor(cursor);
            }
        } else if (tag == QLatin1String("InsertRows")) {
            tableCommand(cmd::InsertRow);
        } else if (tag == QLatin1String("InsertColumns")) {
            tableCommand(cmd::InsertColumn);
        } else if (tag == QLatin1String("InsertCells")) {
            tableCommand(cmd::InsertCell);
        } else if (tag == QLatin1String("DeleteCells")) {
            tableCommand(cmd::DeleteCells);
        } else if (tag == QLatin1String("DeleteRows")) {
            tableCommand(cmd::DeleteRows);
        } else if (tag == QLatin1String("DeleteColumns")) {
            tableCommand(cmd::DeleteColumns);
        } else if (tag == QLatin1String("SplitCells")) {
            tableCommand(cmd::SplitCell);
        }
        // JustifyAlign, SpellCheck and InsertLine send nothing.
        QCoreApplication::processEvents();
    } catch (const std::exception& e) {
        modMainModule::ReportError(QStringLiteral("ctrlEditor - imgActionOver_Click"), e);
    }
}

void ctrlEditor::execCommand(int command, const QString& argument)
{
    // The command acts on the current selection, or on the caret.
    QTextCursor cursor = DHTMLEdit1->textCursor();
    richcontent::EditorCommands::exec(cursor, command, argument);
    // The cursor carries the format of what is typed next.
    DHTMLEdit1->setTextCursor(cursor);
}

void ctrlEditor::ExecAndUpdateToolbar_Standard(const QString& name, int command)
{
    Q_UNUSED(name);
    try {
        // A command of 0 sends nothing; name is not used.
        if (command != 0)
            execCommand(command);
    } catch (const std::exception& e) {
        modMainModule::ReportError(QStringLiteral("ctrlEditor - ExecAndUpdateToolbar_Standard"), e);
    }
}

void ctrlEditor::ExecAndUpdateToolbarButton11(const QString& Button, const QString& Command)
{
    // Either name empty means no command. Otherwise only Command is passed on.
    if (Button.isEmpty() || Command.isEmpty())
        return;
    try {
        QTextCursor cursor = DHTMLEdit1->textCursor();
        richcontent::EditorCommands::execDocumentCommand(cursor, Command);
        DHTMLEdit1->setTextCursor(cursor);
    } catch (...) {
        // Document commands pass over their errors.
    }
}

void ctrlEditor::tableCommand(int command)
{
    try {
        QTextCursor cursor = DHTMLEdit1->textCursor();
        // Commands that do not apply where the caret is, such as a row command outside a table,
        // are dropped without notice.
        if (!richcontent::EditorCommands::isEnabled(cursor, command))
            return;
        richcontent::EditorCommands::exec(cursor, command);
        DHTMLEdit1->setTextCursor(cursor);
    } catch (...) {
        // Table commands pass over their errors.
    }
}

QString ctrlEditor::ColorToHTML(qint64 color)
{
    // The low byte holds red. For pure red, 255 gives "0000FF", and the pairs are taken in
    // reverse: "FF", "00", "00" gives "#FF0000".
    const QString hex = QStringLiteral("%1").arg(color & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper();
    return QLatin1Char('#') + hex.mid(4, 2) + hex.mid(2, 2) + hex.mid(0, 2);
}

void ctrlEditor::colorCommand(int command)
{
    const std::optional<QColor> chosen = dialogs::getColor(this, QColor(0, 0, 0));
    // A cancelled dialog applies nothing (not black).
    if (!chosen)
        return;
    // Packs red into the low byte, the order ColorToHTML reads it in. For blue (0, 0, 255) this
    // gives 0xFF0000, which becomes "#0000FF".
    const qint64 number = qint64(chosen->red()) | qint64(chosen->green()) << 8 | qint64(chosen->blue()) << 16;
    execCommand(command, ColorToHTML(number));
}

void ctrlEditor::insertPicture()
{
    const QString path = dialogs::getOpenFileName(this, QStringLiteral("Picture"), imagesFolder(),
        QStringLiteral("Pictures (*.gif *.jpg *.jpeg *.bmp *.png);;All files (*)"));
    // A cancelled file dialog inserts nothing.
    if (path.isEmpty())
        return;
    QTextImageFormat picture;
    // The picture is named as HtmlReader would name it on load, relative to the images folder.
    picture.setName(richcontent::HtmlReader::normalisePicturePath(path, imagesFolder()));
    DHTMLEdit1->textCursor().insertImage(picture);
}

void ctrlEditor::cboStyle_Click()
{
    try {
        QTextCursor cursor = DHTMLEdit1->textCursor();
        // The combo's text is the block format name, from the list filled in
        // DHTMLEdit1_DocumentComplete.
        if (richcontent::EditorCommands::isEnabled(cursor, richcontent::EditorCommands::BlockFormat))
            execCommand(richcontent::EditorCommands::BlockFormat, cboStyle->currentText());
    } catch (...) {
    }
}

void ctrlEditor::cboFont_Click()
{
    try {
        if (!m_initialised)
            return;
        const int index = cboFont->currentIndex();
        // cboFont and m_fontNames are filled from the same list in FillFontCombos, so the combo
        // index picks the matching family.
        if (index >= 0 && index < m_fontNames.size()
            && richcontent::EditorCommands::isEnabled(DHTMLEdit1->textCursor(), richcontent::EditorCommands::FontName))
            execCommand(richcontent::EditorCommands::FontName, m_fontNames.at(index));
    } catch (...) {
    }
}

void ctrlEditor::cboFontSize_Click()
{
    try {
        if (!m_initialised || cboFontSize->currentIndex() < 0)
            return;
        // The combo holds the HTML sizes 1 to 7: index 0 sends "1", and index 6 sends "7".
        execCommand(richcontent::EditorCommands::FontSize, QString::number(cboFontSize->currentIndex() + 1));
    } catch (...) {
    }
}

bool ctrlEditor::InsertTable()
{
    // The dialog is owned by the main window when there is one, otherwise by this control's
    // window.
    QWidget* main = Forms::find(QStringLiteral("mdiMain"));
    if (!main)
        main = window();
    frmTable dialog(main);
    CenterForm(&dialog, main);
    // The dialog is answered with the arrow, whatever the toolbar command holds.
    platform::ArrowCursor arrow;
    const int result = core::runModal(dialog);
    // Both an accepted dialog and no Cancelled flag are needed.
    return result == QDialog::Accepted && !dialog.Cancelled();
}

void ctrlEditor::OpenEquEditor()
{
    try {
        const QString command = core::programCommand(QStringLiteral("EquationEditor"));
        // An empty command setting means the program's own equation window is used.
        if (command.isEmpty()) {
            // No outside program is named: the program's own equation editor serves.
            insertEquation();
            return;
        }
        const QString program = core::programExecutable(command);
        if (program.isEmpty()) {
            // The same missing-editor message is shown when no executable is found and when it
            // fails to start.
            modMainModule::ShowAlert(QString(), -1,
                modMainModule::GetMessageText(QStringLiteral("Editor"), QStringLiteral("MSEqEditor_missing")), 64,
                modMainModule::ActiveFormTitle);
        } else if (mdlAPI::IsProcessRunning(program)) {
            modMainModule::ShowAlert(QString(), -1,
                QStringLiteral("Another instance of equation editor is already running. Please use that instance."), 64,
                modMainModule::ActiveFormTitle);
        } else if (!core::startProgram(command)) {
            modMainModule::ShowAlert(QString(), -1,
                modMainModule::GetMessageText(QStringLiteral("Editor"), QStringLiteral("MSEqEditor_missing")), 64,
                modMainModule::ActiveFormTitle);
        }
    } catch (const std::exception& e) {
        modMainModule::ReportError(QStringLiteral("ctrlEditor - OpenEquEditor"), e);
    }
}

void ctrlEditor::insertEquation()
{
    // The caret is saved now, because the modal window below can move the focus and the selection.
    QTextCursor caret = DHTMLEdit1->textCursor();
    // A selected picture stays: the equation comes after it.
    if (!selectedPictureSource().isEmpty())
        caret.setPosition(caret.selectionEnd());
    // The window proposes a fresh picture name of the images folder for its Save Image.
    GetFileName();
    // GetFileName leaves an empty name when it could not make one, and then nothing opens.
    if (modMainModule::PictureFileName.isEmpty())
        return;
    const QString folder = imagesFolder();
    QDir().mkpath(folder);
    // For a base name "p1" this becomes "<images folder>/p1.bmp", the path the window offers for
    // Save Image.
    modMainModule::PictureFileName
        = folder + QLatin1Char('/') + modMainModule::PictureFileName + QStringLiteral(".bmp");
    {
        platform::ArrowCursor arrow;
        frmQuestionEditor equations(window());
        core::runModal(equations);
    }
    // Save Image leaves the picture's path; any other way out leaves nothing.
    const QString saved = modMainModule::PictureFileName;
    if (saved.isEmpty() || !QFileInfo(saved).isFile())
        return;
    const QImage picture(saved);
    if (picture.isNull())
        return;
    DHTMLEdit1->setTextCursor(caret);
    const QFileInfo file(saved);
    // Folders are compared after resolving their real paths, so a link or a different spelling of
    // the images folder still counts as the same folder.
    if (QFileInfo(file.absolutePath()).canonicalFilePath() != QFileInfo(folder).canonicalFilePath()) {
        // Saved elsewhere: the text gets a copy in the images folder, as a pasted picture does.
        PastePicture(picture);
        return;
    }
    // The tag carries the absolute path, while the resource is stored under the normalised name
    // that HtmlReader gives the picture.
    const QString path = file.absoluteFilePath();
    // The document keeps the pictures it has shown: a file saved over must be read again.
    DHTMLEdit1->document()->addResource(
        QTextDocument::ImageResource, QUrl(richcontent::HtmlReader::normalisePicturePath(path, folder)), picture);
    insertHtmlAtCaret(QStringLiteral("&nbsp; <IMG align=absmiddle SRC=\"%1\">").arg(path.toHtmlEscaped()));
}

QString ctrlEditor::selectedPictureSource() const
{
    const QTextCursor cursor = DHTMLEdit1->textCursor();
    // Only a selection of exactly one character can be a picture.
    if (cursor.selectionEnd() - cursor.selectionStart() != 1)
        return {};
    QTextCursor probe(DHTMLEdit1->document());
    // charFormat gives the format of the character just before the position, which here is the
    // selected character.
    probe.setPosition(cursor.selectionEnd());
    const QTextCharFormat format = probe.charFormat();
    return format.isImageFormat() ? format.toImageFormat().name() : QString();
}

void ctrlEditor::GetFileName()
{
    // Callers then read modMainModule::PictureFileName, and treat an empty value as giving up.
    modRTBPicExtract::NameFromHost(modRTBPicExtract::PictureHost(this), m_curChapterID);
}

void ctrlEditor::OpenMSpaint()
{
    platform::WaitCursor wait;
    const QTextCursor selection = DHTMLEdit1->textCursor();
    const QString selected = selectedPictureSource();
    // The paint window edits the selected picture, or starts a new one under a fresh name.
    modMainModule::PictureFileName = selected;
    // A selected picture whose file no longer exists is replaced by a new picture under a fresh
    // name.
    if (selected.isEmpty() || !QFileInfo(selected).isFile())
        GetFileName();
    if (modMainModule::PictureFileName.isEmpty())
        return;
    {
        platform::ArrowCursor arrow;
        frmPaint::ShowPaint(window());
    }
    const QString saved = modMainModule::PictureFileName;
    // An empty name after the paint window means nothing was saved.
    if (saved.isEmpty())
        return;
    const QString name = richcontent::HtmlReader::normalisePicturePath(saved, imagesFolder());
    // The document keeps the pictures it has shown: a file painted over must be read again.
    DHTMLEdit1->document()->addResource(QTextDocument::ImageResource, QUrl(name), QImage(saved));
    if (!selected.isEmpty()) {
        // Still holds the selection on the old picture, so insertImage replaces it.
        QTextCursor cursor = selection;
        QTextCursor probe(DHTMLEdit1->document());
        probe.setPosition(cursor.selectionEnd());
        // The new picture keeps the old one's alignment and takes its own size.
        QTextImageFormat picture = probe.charFormat().toImageFormat();
        picture.setName(name);
        // Clearing the width and height lets the new picture show at its own size instead of the
        // old one's.
        picture.clearProperty(QTextFormat::ImageWidth);
        picture.clearProperty(QTextFormat::ImageHeight);
        cursor.insertImage(picture);
        DHTMLEdit1->setTextCursor(cursor);
    } else {
        DHTMLEdit1->setTextCursor(selection);
        // A new painting goes in at the caret with align=middle, unlike pasted pictures and
        // equations, which use absmiddle.
        insertHtmlAtCaret(QStringLiteral("&nbsp; <IMG align=middle SRC=\"%1\">").arg(saved.toHtmlEscaped()));
    }
}

// --- paste --------------------------------------------------------------------------------------

void ctrlEditor::richPaste()
{
    // The Paste button and Ctrl+V reach the same path as key, middle-button and drop pastes.
    pasteMimeData(QGuiApplication::clipboard()->mimeData());
}

bool ctrlEditor::pasteMimeData(const QMimeData* data)
{
    try {
        // Nothing is pasted while a picture is selected, so that picture is never overwritten.
        if (!data || !selectedPictureSource().isEmpty())
            return false;
        // The editor's own copies go back in as Qt wrote them, without conversion.
        if (data->hasFormat(kOwnFragment)) {
            static_cast<DesignEdit*>(DHTMLEdit1)->insertOwn(data);
            return true;
        }
        // Set for every outside paste before any conversion runs, and not cleared here.
        modMainModule::EditorPasteMode = true;
        // The formats are tried in order: RTF first, then a picture, HTML, and plain text.
        const QByteArray rtf = rtfOf(data);
        if (!rtf.isEmpty()) {
            insertConvertedRtf(rtf);
        } else if (data->hasImage()) {
            PastePicture(qvariant_cast<QImage>(data->imageData()));
        } else if (data->hasHtml()) {
            insertHtmlAtCaret(data->html());
        } else if (data->hasText()) {
            DHTMLEdit1->textCursor().insertText(data->text());
        } else {
            // Data with none of these formats pastes nothing and answers false.
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        modMainModule::ReportError(QStringLiteral("ctrlEditor - Paste"), e);
        return false;
    }
}

void ctrlEditor::insertConvertedRtf(const QByteArray& rtf)
{
    platform::WaitCursor wait;
    const modRTBPicExtract::RTFImageText result
        = modRTBPicExtract::RTFWithPicturesToHTML(rtf, modRTBPicExtract::PictureHost(this));
    // The alert gives every left-out picture in the count but lists each kind once. Three entries,
    // two of them alike, report 3 pictures of 2 kinds.
    if (!result.LeftOut.isEmpty()) {
        QStringList kinds = result.LeftOut;
        kinds.removeDuplicates();
        modMainModule::ShowAlert(QString(), -1,
            QStringLiteral("%1 picture(s) of the pasted text could not be read and were left out (%2). "
                           "Copy such a picture as PNG or JPEG and paste it again.")
                .arg(result.LeftOut.size())
                .arg(kinds.join(QStringLiteral(", "))),
            64, modMainModule::ActiveFormTitle);
    }
    QString html = result.HTML;
    // Marks of the word processors' paragraph styles that come through as text.
    QStringList marks { QStringLiteral("a200l276lmult1"), QStringLiteral("b100a100") };
    // The extra marks are removed only outside the instructions editor.
    if (!modMainModule::InstructionsEditorActive)
        marks << QStringLiteral("l276lmult1") << QStringLiteral("l360lmult1") << QStringLiteral("Normalheading")
              << QStringLiteral("1heading 2");
    for (const QString& mark : marks)
        html.remove(mark);
    if (!html.isEmpty())
        insertHtmlAtCaret(html);
}

void ctrlEditor::PastePicture(const QImage& picture)
{
    platform::WaitCursor wait;
    // Nothing is pasted over a selected picture, and nothing when no picture came.
    if (picture.isNull() || !selectedPictureSource().isEmpty())
        return;
    GetFileName();
    if (modMainModule::PictureFileName.isEmpty())
        return;
    const QString folder = imagesFolder();
    QDir().mkpath(folder);
    // Saved in the images folder under the fresh name as ".bmp", for example "<images
    // folder>/p2.bmp".
    const QString path = folder + QLatin1Char('/') + modMainModule::PictureFileName + QStringLiteral(".bmp");
    // If the picture cannot be written, nothing is inserted.
    if (!richcontent::writePastedPicture(picture, path))
        return;
    insertHtmlAtCaret(QStringLiteral("&nbsp; <IMG align=absmiddle SRC=\"%1\">").arg(path.toHtmlEscaped()));
}

void ctrlEditor::insertHtmlAtCaret(const QString& html)
{
    QTextDocument scratch;
    // Parsing into a separate document applies the same picture-path rules as a full load, before
    // the result goes in at the caret.
    richcontent::HtmlReader(imagesFolder()).load(&scratch, html);
    QTextCursor cursor = DHTMLEdit1->textCursor();
    cursor.insertFragment(QTextDocumentFragment(&scratch));
    DHTMLEdit1->setTextCursor(cursor);
}

bool ctrlEditor::keyDown(QKeyEvent* e)
{
    // Set on every key press that reaches here, Ctrl held or not.
    modMainModule::EditorPasteMode = true;
    // The shortcuts act only while Ctrl is held with the key.
    if (!(e->modifiers() & Qt::ControlModifier))
        return false;
    switch (e->key()) {
    case Qt::Key_V:
        richPaste();
        return true;
    case Qt::Key_Equal:
    // Ctrl with = or + gives superscript, and Ctrl with - or _ gives subscript, whether or not
    // Shift is held.
    case Qt::Key_Plus:
        ExecAndUpdateToolbarButton11(QStringLiteral("SuperScript"), QStringLiteral("Superscript"));
        return true;
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
        ExecAndUpdateToolbarButton11(QStringLiteral("SubScript"), QStringLiteral("Subscript"));
        return true;
    case Qt::Key_S:
        Q_EMIT CTRLS();
        return true;
    case Qt::Key_N:
        Q_EMIT CTRLN();
        return true;
    case Qt::Key_P:
        Q_EMIT CTRLP();
        return true;
    case Qt::Key_D:
        // Ctrl+D types the degree sign.
        DHTMLEdit1->textCursor().insertText(QStringLiteral("\u00B0"));
        return true;
    // Returning false lets the edit handle the key as usual.
    default:
        return false;
    }
}

bool ctrlEditor::doubleClick(const QPoint& at)
{
    const QTextCursor hit = DHTMLEdit1->cursorForPosition(at);
    // The picture under the pointer, whichever side of it the nearest caret position lies.
    for (const int start : { hit.position(), hit.position() - 1 }) {
        if (start < 0)
            continue;
        QTextCursor probe(DHTMLEdit1->document());
        probe.setPosition(start);
        probe.setPosition(start + 1, QTextCursor::KeepAnchor);
        // At the end of the document the selection does not reach start + 1, so that candidate is
        // skipped.
        if (probe.selectionEnd() != start + 1 || !probe.charFormat().isImageFormat())
            continue;
        // The picture is selected first, because OpenMSpaint works on the selection.
        DHTMLEdit1->setTextCursor(probe);
        OpenMSpaint();
        return true;
    }
    return false;
}

// --- toolbar pictures, tooltips, looks ----------------------------------------------------------

bool ctrlEditor::isLatched(int index) const
{
    // m_latched holds tags ending in '#', such as "Bold#Italic#".
    return m_latched.split(QLatin1Char('#'), Qt::SkipEmptyParts).contains(buttonTag(index));
}

void ctrlEditor::showLook(int index, bool over)
{
    // Only one of the two pictures is visible at a time.
    imgAction[size_t(index)]->setVisible(!over);
    imgActionOver[size_t(index)]->setVisible(over);
}

void ctrlEditor::setLatched(int index, bool latched)
{
    const QString tag = buttonTag(index);
    QStringList tags = m_latched.split(QLatin1Char('#'), Qt::SkipEmptyParts);
    // Removing before appending keeps each tag in the list at most once.
    tags.removeAll(tag);
    if (latched)
        tags.append(tag);
    // Starting from "Bold#", latching Italic gives "Bold#Italic#", and releasing Bold then gives
    // "Italic#". An empty list gives "".
    m_latched = tags.isEmpty() ? QString() : tags.join(QLatin1Char('#')) + QLatin1Char('#');
    showLook(index, latched);
}

void ctrlEditor::updateToolbarState(int index)
{
    // Groups whose buttons release each other: alignment (a radio group) and the two pairs.
    static const std::array<int, 4> alignment { BtnLeftAlign, BtnCenterAlign, BtnRightAlign, BtnJustifyAlign };
    auto partner = [](int i) {
        switch (i) {
        case BtnNumbers:
            return int(BtnBullets);
        case BtnBullets:
            return int(BtnNumbers);
        case BtnSuperscript:
            return int(BtnSubscript);
        case BtnSubscript:
            return int(BtnSuperscript);
        default:
            return -1;
        }
    };
    // Each button keeps its own on/off state, which is flipped on each click in the groups below.
    bool& flag = m_toggle[size_t(index)];
    // These four latch and release independently.
    if (index == BtnBold || index == BtnItalic || index == BtnUnderLine || index == BtnStrikethrough) {
        flag = !flag;
        setLatched(index, flag);
    } else if (std::find(alignment.begin(), alignment.end(), index) != alignment.end()) {
        flag = !flag;
        // The clicked alignment is always latched and the other three are released, whatever its
        // flag says.
        for (int other : alignment)
            setLatched(other, other == index);
    } else if (const int other = partner(index); other >= 0) {
        flag = !flag;
        setLatched(index, flag);
        // Latching or releasing one of the pairs always releases its partner, so Numbers and
        // Bullets, or Superscript and Subscript, are never both shown latched.
        setLatched(other, false);
    } else if (index != kHiddenButton) {
        // Any other button only falls back to its normal picture.
        showLook(index, false);
    }
}

void ctrlEditor::MouseOverEffect(int index, const QString& controlName)
{
    try {
        const bool overButton = controlName == QLatin1String("imgAction");
        for (int i = 0; i < ButtonCount; ++i) {
            // The hidden button is hidden again on every call.
            if (i == kHiddenButton) {
                imgAction[size_t(i)]->hide();
                imgActionOver[size_t(i)]->hide();
                continue;
            }
            // A latched button always shows its over picture. A hover counts only when controlName
            // is "imgAction", so index 0 with "UserControl" shows no hover.
            const bool over = isLatched(i) || (overButton && i == index);
            imgAction[size_t(i)]->setVisible(!over);
            imgActionOver[size_t(i)]->setVisible(over);
        }
        // -1 also clears the shared name of the hovered button.
        if (index == -1)
            modMainModule::HoveredButtonName.clear();
    } catch (const std::exception& e) {
        modMainModule::ReportError(QStringLiteral("ctrlEditor - MouseOverEffect"), e);
    }
}

void ctrlEditor::ResetImages()
{
    try {
        // No button has index -1, so only the latched buttons stay lit.
        MouseOverEffect(-1, QStringLiteral("imgAction"));
    } catch (const std::exception& e) {
        modMainModule::ReportError(QStringLiteral("ctrlEditor - ResetImages"), e);
    }
}

void ctrlEditor::loadImages()
{
    try {
        platform::WaitCursor wait;
        // Uses the current skin's editor folder instead of the default skin used in the
        // constructor.
        const QString folder = modMainModule::SkinImagePath + QStringLiteral("editor/");
        for (int i = 0; i < ButtonCount; ++i) {
            const QString normal = folder + QLatin1String(kButtons[i].picture) + QLatin1String(".jpg");
            const QString over = folder + QLatin1String(kButtons[i].picture) + QLatin1String("_over.jpg");
            // The first missing file stops the loop. Earlier buttons already show the new skin,
            // later ones keep their pictures, and the font combos are not filled.
            for (const QString& path : { normal, over })
                if (!QFile::exists(path))
                    throw platform::Error(53, QStringLiteral("File not found: ") + path);
            imgAction[size_t(i)]->setPicture(normal);
            imgActionOver[size_t(i)]->setPicture(over);
        }
        MouseOverEffect(-1, QString());
        FillFontCombos();
        // The source view stays visible only while it is the current view.
        if (m_currentView != ViewSource)
            txtCodeView->hide();
    } catch (const std::exception& e) {
        modMainModule::ReportError(QStringLiteral("ctrlEditor - loadImages"), e);
    }
}

void ctrlEditor::FillFontCombos()
{
    // The combo entries and m_fontNames are the same sorted list, which cboFont_Click relies on.
    m_fontNames = FamilyNames(QFontDatabase::families());
    SortArray(m_fontNames);
    cboFont->clear();
    cboFont->addItems(m_fontNames);
    int chosen = 0;
    for (int i = 0; i < m_fontNames.size(); ++i) {
        // The named family is chosen when it is installed; otherwise the first family in sorted
        // order is chosen.
        if (m_fontNames.at(i).compare(QLatin1String("arial unicode ms"), Qt::CaseInsensitive) == 0) {
            chosen = i;
            break;
        }
    }
    if (cboFont->count() > 0)
        cboFont->setCurrentIndex(chosen);
    cboFontSize->clear();
    // Sizes 1 to 7, the range cboFontSize_Click sends.
    for (int size = 1; size <= 7; ++size)
        cboFontSize->addItem(QString::number(size));
}

void ctrlEditor::loadToolTips()
{
    try {
        // Tooltips are loaded only when the setting is 1; otherwise the controls keep whatever
        // tooltip they had.
        if (modMainModule::ShowToolTips != 1)
            return;
        const QString section = QStringLiteral("Editor");
        cboFont->setToolTip(modMainModule::GetToolTipText(section, QStringLiteral("cbo_font")));
        cboFontSize->setToolTip(modMainModule::GetToolTipText(section, QStringLiteral("cbo_FontSize")));
        cboStyle->setToolTip(modMainModule::GetToolTipText(section, QStringLiteral("cbo_style")));
        for (int i = 0; i < ButtonCount; ++i) {
            const QString tip = modMainModule::GetToolTipText(section, QLatin1String(kButtons[i].toolTipKey));
            imgAction[size_t(i)]->setToolTip(tip);
            imgActionOver[size_t(i)]->setToolTip(tip);
        }
    } catch (const std::exception& e) {
        modMainModule::ReportError(QStringLiteral("ctrlEditor - loadToolTips"), e);
    }
}

QStringList ctrlEditor::FamilyNames(const QStringList& families)
{
    // Removes a trailing foundry in brackets: "Serif [abc]" becomes "Serif".
    static const QRegularExpression foundry(QStringLiteral("\\s*\\[[^\\]]*\\]$"));
    QStringList names;
    for (QString family : families) {
        family.remove(foundry);
        // After that removal, the first of any names that differ only in case is kept.
        if (!family.isEmpty() && !names.contains(family, Qt::CaseInsensitive))
            names.append(family);
    }
    return names;
}

void ctrlEditor::SortArray(QStringList& inpArray)
{
    // An empty or one-entry list gives upper 0 or -1, and no pass runs.
    const int upper = int(inpArray.size()) - 1;
    for (int pass = 0; pass < upper; ++pass) {
        bool swapped = false;
        for (int i = 0; i < upper - pass; ++i) {
            // Bubble sort without regard to case. Only out-of-order neighbours swap, so names
            // equal but for case keep their order, and a pass with no swap ends the sort early.
            if (inpArray.at(i).compare(inpArray.at(i + 1), Qt::CaseInsensitive) > 0) {
                inpArray.swapItemsAt(i, i + 1);
                swapped = true;
            }
        }
        if (!swapped)
            break;
    }
}

void ctrlEditor::setControlHeight(int pHeight)
{
    // pHeight is in twips. All three views get the same new height.
    const int height = tw(pHeight);
    const int change = height - DHTMLEdit1->height();
    for (QWidget* view :
        { static_cast<QWidget*>(DHTMLEdit1), static_cast<QWidget*>(txtCodeView), static_cast<QWidget*>(m_preview) })
        view->resize(view->width(), height);
    // The control grows or shrinks by the same amount, so the toolbar above keeps its size. For
    // example, an edit of 100 px set to 150 px makes the control 50 px taller.
    resize(width(), this->height() + change);
    updateGeometry();
}

void ctrlEditor::CenterForm(QWidget* FrmChild, QWidget* FrmParent)
{
    if (!FrmChild)
        return;
    const QRect screen(QPoint(0, 0), platform::DisplayInfo::screenSize());
    QRect area = screen;
    if (FrmParent) {
        const QPoint origin
            = FrmParent->isWindow() ? FrmParent->frameGeometry().topLeft() : FrmParent->mapToGlobal(QPoint(0, 0));
        area = QRect(origin, FrmParent->size());
    }
    const QSize size = FrmChild->frameGeometry().size();
    int top = area.top() + (area.height() - size.height()) / 2;
    int left = area.left() + (area.width() - size.width()) / 2;
    // Always moved (a position of 0 or below included), and never off the screen.
    if (!screen.isEmpty()) {
        // Example: on a screen 1920 wide, a dialog 400 wide centred on a parent at 1700 with width
        // 400 would start at 1700, and is pulled back to 1520.
        left = std::max(screen.left(), std::min(left, screen.left() + screen.width() - size.width()));
        top = std::max(screen.top(), std::min(top, screen.top() + screen.height() - size.height()));
    }
    FrmChild->move(left, top);
}

// --- events -------------------------------------------------------------------------------------

void ctrlEditor::focusInEvent(QFocusEvent* e)
{
    try {
        QWidget::focusInEvent(e);
        QWidget* target = m_currentView == ViewSource ? static_cast<QWidget*>(txtCodeView)
            : m_currentView == ViewPreview            ? static_cast<QWidget*>(m_preview)
                                                      : static_cast<QWidget*>(DHTMLEdit1);
        // The focus goes on to whichever view is showing, and the reason is kept.
        target->setFocus(e->reason());
    } catch (const std::exception& ex) {
        modMainModule::ReportError(QStringLiteral("ctrlEditor - UserControl_GotFocus"), ex);
    }
}

void ctrlEditor::mouseMoveEvent(QMouseEvent* e)
{
    // Moving over the control's own background ends any button hover.
    MouseOverEffect(0, QStringLiteral("UserControl"));
    QWidget::mouseMoveEvent(e);
}

bool ctrlEditor::eventFilter(QObject* watched, QEvent* e)
{
    if ((watched == cboStyle || watched == cboFont || watched == cboFontSize)
        && (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut)) {
        auto* combo = static_cast<QComboBox*>(watched);
        QPalette pal = combo->palette();
        // A pale yellow marks the combo that has the focus; white is restored when it loses it.
        const QColor colour = e->type() == QEvent::FocusIn ? QColor(255, 255, 208) : QColor(Qt::white);
        pal.setColor(QPalette::Base, colour);
        pal.setColor(QPalette::Button, colour);
        combo->setPalette(pal);
    }
    if (watched == DHTMLEdit1->viewport() && e->type() == QEvent::MouseButtonPress)
        MouseOverEffect(0, QStringLiteral("DHTMLEdit1"));
    // A double-click on a picture opens it in the paint window and is not passed on; elsewhere it
    // selects text as usual.
    if (watched == DHTMLEdit1->viewport() && e->type() == QEvent::MouseButtonDblClick
        && doubleClick(static_cast<QMouseEvent*>(e)->position().toPoint()))
        return true;
    if (watched == DHTMLEdit1 && e->type() == QEvent::KeyPress) {
        try {
            if (keyDown(static_cast<QKeyEvent*>(e)))
                return true;
        } catch (const std::exception& ex) {
            // An error from a shortcut is shown and the key is consumed.
            modMainModule::ShowAlert(QString(), -1, QString::fromLocal8Bit(ex.what()), 64, QString());
            return true;
        }
    }
    if (watched == DHTMLEdit1 && e->type() == QEvent::ShortcutOverride) {
        // Ctrl+D, Ctrl+S ... belong to the editor while it has the focus, not to a window's menu.
        auto* key = static_cast<QKeyEvent*>(e);
        if (key->modifiers() & Qt::ControlModifier) {
            // Must list the same keys as keyDown. Accepting the override makes Qt deliver the key
            // to the edit as a KeyPress instead of firing a window shortcut.
            static const int mine[] = { Qt::Key_V, Qt::Key_Equal, Qt::Key_Plus, Qt::Key_Minus, Qt::Key_Underscore,
                Qt::Key_S, Qt::Key_N, Qt::Key_P, Qt::Key_D };
            if (std::find(std::begin(mine), std::end(mine), key->key()) != std::end(mine)) {
                e->accept();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, e);
}
