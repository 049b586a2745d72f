#pragma once

// The equation editor: a formula typed in the formula language, drawn on the preview, saved as a
// picture or a ".eqn" file, and kept as a named formula of a subject. Nothing in the program
// opens it; it is registered by name so that an opener can. Every handler is a public member so
// that it can be driven without a person.

#include <QDialog>
#include <QImage>
#include <QPoint>
#include <QStringList>
#include <array>
#include <functional>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QComboBox;
class QScrollBar;
class QToolButton;
class QPushButton;
class TwoColumnCombo;
class TwoColumnList;

class frmQuestionEditor : public QDialog
{
    Q_OBJECT
public:
    explicit frmQuestionEditor(QWidget* parent = nullptr);
    ~frmQuestionEditor() override;

    static constexpr int SymbolCount = 90;
    static constexpr int CellCount = 10;

    // The eleven formulas listed under the subject "Default".
    static const QStringList& SampleFormulas();
    // A formula file's contents and back: one quoted field, inner quotes doubled.
    static QByteArray FormulaFileText(const QString& formula);
    static QString FormulaFromFileText(const QByteArray& contents);

    // How the character map is started; tests replace it. Null restores the real one.

    bool CloseForm() { return true; }
    void Redraw();
    void SetSymbolPictDimensions();
    // True when the formula was not saved.
    bool SaveFormulaRecord();
    bool checkDuplicateEntry();
    // Inserts a keyword at the caret with a blank on each side; answers the caret it found.
    int InsertKeyword(const QString& keyword);

    // Handlers.
    void Text2_Change();
    void List2_Click();
    void List2_DblClick();
    void cboFontSize_Change();
    void cboFontSize_Click();
    void cboSubject_Click();
    void List1_DblClick();
    void cmdSaveEquation_Click() { SaveFormulaRecord(); }
    void cmdDeleteFormula_Click();
    void cmdMoreCharaters_Click();
    void mnuLoadFormula_Click();
    void mnuSaveFormula_Click();
    void mnuSave_Click();
    void mnuPrint_Click();
    void mnuCrop_Click();
    void mnuClear_Click();
    void mnuCopy_Click();
    void mnuResetPicture_Click();
    void mnuAutoRedraw_Click();
    void mnuHelp_Click();
    void lblKeyWordSymbol_Click(int index);
    void lblKeyWordSymbol_DblClick(int index);
    void lblKeyWordSymbol_MouseMove(int index);
    void VScroll1_Change(int value);
    void HScroll1_Change(int value);
    void imgTab_Click(int index);
    void imgSymbols_Click(int index);
    void Picture1_MouseDown(QPoint at, Qt::MouseButtons buttons);
    void Picture1_MouseMove(QPoint at);
    void Picture1_MouseUp(QPoint at);

    // What the tests look at.
    QPlainTextEdit* Text2() const { return m_text2; }
    QLineEdit* txtFormulaName() const { return m_txtFormulaName; }
    QLineEdit* txtFormulaID() const { return m_txtFormulaID; }
    QListWidget* List2() const { return m_list2; }
    QListWidget* List3() const { return m_list3; }
    QLabel* Label1() const { return m_label1; }
    QComboBox* cboFontSize() const { return m_cboFontSize; }
    TwoColumnCombo* cboSubject() const { return m_cboSubject; }
    TwoColumnList* List1() const { return m_list1; }
    QLabel* lblKeyWordSymbol(int index) const { return m_symbols.at(index); }
    QLabel* lblGroup(int index) const { return m_groups.at(index); }
    QRect symbolTwips(int index) const { return m_symbolTwips.at(index); }
    QPoint keywordFrameTwips() const { return m_frameTwips; }
    const QImage& preview() const { return m_preview; }
    QAction* autoRedrawAction() const { return m_autoRedraw; }
    int formulaMode() const { return m_formulaMode; }
    int textSize() const { return m_textSize; }
    bool cropMode() const { return m_cropMode; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWindow();
    void buildPalettes(QWidget* host);
    void loadKeywordLists();
    void blankPreview();
    void showPreview(const QImage& picture);
    bool chooseFile(bool save, const QString& filter, QString& path);
    void writeFormulaFile(const QString& path);
    void reportHandlerError(const QString& suffix, const std::exception& e);
    void focusName();

    QPlainTextEdit* m_text2 = nullptr;
    QLineEdit* m_txtFormulaName = nullptr;
    QLineEdit* m_txtFormulaID = nullptr;
    QToolButton* m_cmdSaveEquation = nullptr;
    QToolButton* m_cmdMoreCharaters = nullptr;
    QToolButton* m_cmdDeleteFormula = nullptr;
    QLabel* m_label1 = nullptr;
    QListWidget* m_list2 = nullptr;
    QListWidget* m_list3 = nullptr;
    QComboBox* m_cboFontSize = nullptr;
    TwoColumnCombo* m_cboSubject = nullptr;
    TwoColumnList* m_list1 = nullptr;
    QLabel* m_picture1 = nullptr;
    QFrame* m_fraFrameScroll = nullptr;
    QFrame* m_fraKeywordSymbols = nullptr;
    QScrollBar* m_vscroll = nullptr;
    QScrollBar* m_hscroll = nullptr;
    std::array<QLabel*, SymbolCount> m_symbols {};
    std::array<QRect, SymbolCount> m_symbolTwips {};
    std::array<QLabel*, 4> m_groups {};
    std::array<QLabel*, 4> m_tabs {};
    std::array<QLabel*, CellCount> m_cells {};
    std::array<QFrame*, 4> m_cropLines {};
    QPoint m_frameTwips;
    QAction* m_autoRedraw = nullptr;

    int m_formulaMode = 0;
    QString m_textFont = QStringLiteral("verdana");
    int m_textSize = 12;
    bool m_cropMode = false;
    bool m_dragging = false;
    QPoint m_dragStart;
    QPoint m_dragEnd;
    QString m_savedTitle;
    QString m_defaultFileName;
    QString m_formulaBuffer;
    QImage m_preview; // the preview's persistent image
    bool m_loading = true;
    bool m_titleRestored = false;
};
