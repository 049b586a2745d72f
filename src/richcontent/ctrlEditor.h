#pragma once

// The HTML editing control in which every rich text of the program is written: an image toolbar,
// three combos, the document in a design view, its HTML in a source view, and a read-only preview.
// Its Text is the HTML of HtmlWriter; what is set is read by HtmlReader.

#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QTextBrowser;
class QTextDocument;
class QTextEdit;

namespace platform {
class ClickableImage;
}

class ctrlEditor : public QWidget
{
    Q_OBJECT
public:
    static constexpr int ButtonCount = 38;
    // Toolbar buttons the host contract names.
    static constexpr int BtnDesignView = 13;
    static constexpr int BtnCodeView = 14;
    static constexpr int BtnPreview = 15;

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

    // Opens the paint window on the selected picture or on a new one.
    void OpenMSpaint();
    // The file of the picture that is the whole selection; "" when the selection is no picture.
    QString selectedPictureSource() const;

    qint64 m_curChapterID = 0; // chapter value for picture names; hosts may set it
    qint64 m_curSubjectID = 0; // set by the flash-card window, read by nothing
    int m_intMode = 0; // the host's screen mode; set by the flash-card window

    int currentView() const { return m_currentView; }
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
    bool isLatched(int index) const;
    QString imagesFolder() const;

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
    QStringList m_fontNames;
    bool m_settingText = false; // the control itself is filling a view: no Change
    bool m_sourceEdited = false; // the source text holds edits the document has not taken
};
