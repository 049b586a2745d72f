#pragma once

// The shared preview: shows a question, a flash card or a test paper as a rendered page. The caller fills
// PreviewRecordset and PreviewMode (questions/Preview.h) and calls frmQuestionPreview::ShowModal().

#include "questions/Preview.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>

class QFrame;
class QPushButton;
class QTextBrowser;
class QTextDocument;

namespace db {
class Recordset;
}

// Shows a stored page in a preview's document: read as the editor reads it, pictures only through
// the browser's safe loader, the card style sheet taken from the program folder.
void showPage(QTextDocument* document, const QString& page);

// Builds the page of a preview request.
class clsQuestionPreview
{
public:
    // The HTML of the page for the record set, by PreviewMode: the question page (QuestionText, Hint,
    // Explanation, then one field per answer; browse: QuestionText, then the answers), the text of a
    // flash card or paper as it stands, and an empty page for any other kind. Fields are read by
    // position; a passage comes in front of the question text, from the request alone.
    QString Preview(db::Recordset* rs);
};

class frmQuestionPreview : public QDialog
{
    Q_OBJECT
public:
    enum class Layout { Design, Wide, Normal };

    // Loading renders PreviewRecordset by PreviewMode, sets ActiveFormTitle and empties PreviewMode.
    explicit frmQuestionPreview(QWidget* parent = nullptr);
    // The closing: "Question Preview" becomes "Questions" and "Flash Card Preview" "Flash Card".
    ~frmQuestionPreview() override;

    // Loads the window, shows it modally and returns when it has closed (or was unloaded by name).
    static void ShowModal();
    // Previews one question from its texts: a record of the question, hint, explanation and answers,
    // released again when the window has closed (or failed, whose error passes on).
    static void ShowQuestion(
        const QString& question, const QString& hint, const QString& explanation, const QStringList& answers);

    // Under the test setting ShowModal shows the window without a modal loop and hands it to this
    // driver, which plays the user's part; the window closes when the driver returns.
    using TestDriver = std::function<void(frmQuestionPreview&)>;
    static void setTestDriver(TestDriver driver);

    bool CloseForm() { return true; }
    void cmdExpand_Click();

    bool expanded() const { return m_expanded; }
    Layout layout() const { return m_layout; }
    // The page written into the browser.
    const QString& page() const { return m_page; }
    // A long paper shows its first questions at once and the rest in steps, one step each time the
    // event loop is idle: true while steps are still to come.
    bool stepsPending() const { return !m_pendingSteps.isEmpty(); }
    QTextBrowser* wbSummary() const { return m_wbSummary; }
    QPushButton* cmdExpand() const { return m_cmdExpand; }
    QFrame* Frame1() const { return m_frame1; }

protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void Form_Load();
    void render();
    void showNextStep();
    void applyLayout(Layout layout);
    // Keeps the whole window, its frame included, on the screen's free area; centred sets it in the
    // middle of that area.
    void placeOnScreen(bool centred);

    QFrame* m_frame1 = nullptr;
    QTextBrowser* m_wbSummary = nullptr;
    QPushButton* m_cmdExpand = nullptr;
    bool m_expanded = false;
    Layout m_layout = Layout::Design;
    QString m_page;
    QList<modMainModule::PreviewPageStep> m_pendingSteps; // where the parts of a long page still to show begin
};
