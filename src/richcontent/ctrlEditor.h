#pragma once

// The HTML editing control in which every rich text of the program is written: an image toolbar,
// three combos, the document in a design view, its HTML in a source view, and a read-only preview.
// Its Text is the HTML of HtmlWriter; what is set is read by HtmlReader.

#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>

class QComboBox;
class QImage;
class QLabel;
class QMimeData;
class QPlainTextEdit;
class QTextBrowser;
class QTextDocument;
class QTextEdit;
class QKeyEvent;

namespace platform {
class ClickableImage;
}

class ctrlEditor : public QWidget
{
    Q_OBJECT
public:
    static constexpr int ButtonCount = 38;
    // Toolbar buttons by index.
    enum Button {
        BtnBold = 0,
        BtnItalic = 1,
        BtnUnderLine = 2,
        BtnLeftAlign = 3,
        BtnCenterAlign = 4,
        BtnRightAlign = 5,
        BtnJustifyAlign = 6,
        BtnNumbers = 7,
        BtnBullets = 8,
        BtnDecreaseIndent = 9,
        BtnIncreaseIndent = 10,
        BtnForeColor = 11,
        BtnBackColor = 12,
        BtnDesignView = 13,
        BtnCodeView = 14,
        BtnPreview = 15,
        BtnUndo = 16,
        BtnRedo = 17,
        BtnCut = 18,
        BtnCopy = 19,
        BtnPaste = 20,
        BtnFind = 21,
        BtnSpellCheck = 22,
        BtnInsertImage = 23,
        BtnInsertLine = 24,
        BtnSuperscript = 25,
        BtnSubscript = 26,
        BtnStrikethrough = 27,
        BtnEquEditor = 28,
        BtnMSPaint = 29,
        BtnAddTable = 30,
        BtnInsertRows = 31,
        BtnInsertColumns = 32,
        BtnInsertCells = 33,
        BtnDeleteCells = 34,
        BtnDeleteRows = 35,
        BtnDeleteColumns = 36,
        BtnSplitCells = 37,
    };

    // The current view.
    enum View { ViewNone = 0, ViewDesign = 1, ViewSource = 2, ViewPreview = 3 };

    explicit ctrlEditor(QWidget* parent = nullptr);
    ~ctrlEditor() override;

    // The whole document as HTML. In the source view this is the document as it was when the
    // source view was entered; imgActionOver_Click(13) brings the source edits in.
    QString Text();
    // Replaces the whole document; raises no Change.
    void setText(const QString& strValue);

    // The tooltip of the editing area.
    QString SetToolTip();
    void SetToolTip(const QString& text);

    // Runs toolbar button Index as a click on it does.
    void imgActionOver_Click(int Index);
    // The choices of the three combos, as choosing an entry runs them.
    void cboStyle_Click();
    void cboFont_Click();
    void cboFontSize_Click();
    void loadImages();
    void loadToolTips();
    void ResetImages();
    // Sorts ascending, ignoring case, by passes that swap neighbours.
    static void SortArray(QStringList& inpArray);
    // The family names a font list shows: the foundry the font system adds to a family that several
    // foundries make ("C059 [UKWN]") is dropped, and each family is named once.
    static QStringList FamilyNames(const QStringList& families);
    // Centres a window on another (or on the screen) and keeps it on the screen.
    static void CenterForm(QWidget* FrmChild, QWidget* FrmParent = nullptr);
    // Shows the insert-table dialog over the main window; true when it was closed with OK.
    bool InsertTable();
    // Runs a named text command ("Superscript", "Subscript", "StrikeThrough") on the selection.
    void ExecAndUpdateToolbarButton11(const QString& Button, const QString& Command);
    // Sends a numbered editing command; 0 sends nothing. The name is not used.
    void ExecAndUpdateToolbar_Standard(const QString& name, int command);
    // Starts the equation editor named by [Programs] EquationEditor, unless one already runs. With
    // none named, opens the program's own equation editor and puts the picture saved there into the
    // document at the caret.
    void OpenEquEditor();
    // A colour number (red in the lowest byte) as "#RRGGBB".
    static QString ColorToHTML(qint64 color);
    void ClearCodeView();
    // Height of the editing area and the source view in twips; the control grows or shrinks with it.
    void setControlHeight(int pHeight);
    QString BodyText() const;
    QString BodyHTML() const;
    // Shows the design view without changing the recorded view; reloads from the source text only
    // when the source text holds edits the document has not taken yet.
    void setDesignView();

    // The hover look: with "imgAction" button `index` and the latched buttons show their hover
    // picture, otherwise only the latched ones; index -1 clears HoveredButtonName.
    void MouseOverEffect(int index, const QString& controlName);

    // Opens the paint window on the selected picture or on a new one, and puts the picture saved
    // there into the document in place of the selected one or at the caret.
    void OpenMSpaint();
    // Pastes what the clipboard holds (Ctrl+V, the Paste button).
    void richPaste();
    // Pastes one offer of the clipboard, a drag or the selection: rich text converted with its
    // pictures, a picture as a file, other HTML through our reader, else plain text. Nothing is
    // pasted over a selected picture. False when nothing was pasted.
    bool pasteMimeData(const QMimeData* data);
    // Writes the picture as a file of the images folder and inserts its tag at the caret.
    void PastePicture(const QImage& picture);
    // A new picture base name from the host window into PictureFileName.
    void GetFileName();
    // The file of the picture that is the whole selection; "" when the selection is no picture.
    QString selectedPictureSource() const;
    // The program's own equation editor, its saved picture put in at the caret.
    void insertEquation();

    qint64 m_curChapterID = 0; // chapter value for picture names; hosts may set it
    qint64 m_curSubjectID = 0; // set by the flash-card window, read by nothing
    int m_intMode = 0; // the host's screen mode; set by the flash-card window

    int currentView() const { return m_currentView; }
    bool isLatched(int index) const;
    // The latched buttons' tags, each followed by "#", in the order they were latched.
    QString latchedList() const { return m_latched; }
    int lastButton() const { return m_lastButton; }
    QString buttonTag(int index) const;
    QTextEdit* designEditor() const { return DHTMLEdit1; }
    QPlainTextEdit* sourceEditor() const { return txtCodeView; }
    QTextBrowser* previewBrowser() const { return m_preview; }
    QSize sizeHint() const override;

Q_SIGNALS:
    void Change();
    // After the editor has switched to its preview; btn holds "Preview".
    void PreviewClick(QString& btn);
    void CTRLS();
    void CTRLN();
    void CTRLP();
    // Declared for hosts; never raised.
    void KeyPress(int& KeyAscii);

protected:
    void focusInEvent(QFocusEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildToolbar();
    void loadBuiltInPictures();
    void FillFontCombos();
    void DHTMLEdit1_DocumentComplete();
    void loadDocument(const QString& html);
    void setSourceText(const QString& text);
    void designViewStep(bool reload);
    void sourceViewStep();
    void previewStep();
    void showPreviewCopy();
    void showView(int view);
    QString imagesFolder() const;
    bool keyDown(QKeyEvent* e);
    bool doubleClick(const QPoint& at);
    void insertHtmlAtCaret(const QString& html);
    void insertConvertedRtf(const QByteArray& rtf);
    void updateToolbarState(int index);
    void setLatched(int index, bool latched);
    void showLook(int index, bool over);
    void execCommand(int command, const QString& argument = QString());
    void colorCommand(int command);
    void tableCommand(int command);
    void insertPicture();

    std::array<platform::ClickableImage*, ButtonCount> imgAction {};
    std::array<platform::ClickableImage*, ButtonCount> imgActionOver {};
    std::array<QLabel*, 4> Image1 {};
    QComboBox* cboStyle = nullptr;
    QComboBox* cboFont = nullptr;
    QComboBox* cboFontSize = nullptr;
    QTextEdit* DHTMLEdit1 = nullptr;
    QPlainTextEdit* txtCodeView = nullptr;
    QTextBrowser* m_preview = nullptr;
    QTextDocument* m_previewDocument = nullptr;

    int m_currentView = ViewNone;
    bool m_initialised = false;
    int m_lastButton = -1;
    QString m_latched; // tags of the latched buttons, each followed by "#"
    std::array<bool, ButtonCount> m_toggle {}; // the toggle flags of the buttons that latch
    QStringList m_fontNames;
    bool m_settingText = false; // the control itself is filling a view: no Change
    bool m_sourceEdited = false; // the source text holds edits the document has not taken
};
