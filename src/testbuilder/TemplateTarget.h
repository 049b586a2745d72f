#pragma once

// What a template loader may set on the test builder. The loader lives in a library above the
// builder, so the builder offers its controls through this interface and calls the loader through
// the function that library registers at start-up.
//
// Setting a course list's selection or the test-type list's position runs the builder's own change
// handling, which fills the lists below and lays out the face; check boxes and options set by code
// do not, so the loader runs their handlers after setting them, as a user's click would.

#include <QString>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class TwoColumnCombo;
class TwoColumnList;

namespace testbuilder {

class TemplateTarget
{
public:
    virtual ~TemplateTarget() = default;

    // The template chosen in the builder's template list: its id (0 for none) and its name.
    virtual qint64 chosenTemplateId() const = 0;
    virtual TwoColumnCombo* cmbTemplateName() const = 0;

    // Hours (0) and minutes (1) of the test duration, with their captions.
    virtual QLineEdit* txtDuration(int index) const = 0;
    virtual QLabel* lblDuration() const = 0;
    virtual QLabel* lblHr() const = 0;
    virtual QLabel* lblMin() const = 0;

    virtual TwoColumnList* lstBoard() const = 0;
    virtual TwoColumnList* lstClass() const = 0;
    virtual TwoColumnList* lstSubject() const = 0;
    virtual TwoColumnList* lstChapters() const = 0;
    virtual TwoColumnList* lstTopic() const = 0;
    virtual QCheckBox* chkSelectAllChapters() const = 0;
    virtual void chkSelectAllChapters_Click() = 0;
    virtual QCheckBox* chkShowTopic() const = 0;
    virtual void chkShowTopic_Click() = 0;

    virtual TwoColumnCombo* CboTestType() const = 0;
    // 0 "Set Total Test Marks", 1 "Set Total Test Questions".
    virtual QRadioButton* optQMD(int index) const = 0;
    virtual void optQMD_Click(int index) = 0;
    virtual QLineEdit* txtTotalQuestions() const = 0;
    virtual QLineEdit* txtTotalMarks() const = 0;
    // "L1", "L2", "L3".
    virtual QCheckBox* chkDifficulty(int index) const = 0;
    virtual void chkDifficulty_Click(int index) = 0;

    // The rows 0 to 9 of the panel.
    virtual TwoColumnCombo* cboRange(int row) const = 0;
    virtual TwoColumnCombo* cbomark(int row) const = 0;
    virtual QLineEdit* txtSelected(int row) const = 0;
    virtual QLineEdit* txtSolved(int row) const = 0;
    virtual QLineEdit* txtComment(int row) const = 0;
    virtual QLineEdit* txtCommentFont() const = 0;
    // The comment-font list at the last font of that name, letter case aside; the first font when none.
    virtual void SetFont(const QString& fontName) = 0;
};

// Applies the chosen template to the builder; true when it ran to its end.
using TemplateApplier = std::function<bool(TemplateTarget&)>;

// The template library registers its loader here; nullptr-like (empty) to drop it.
void setTemplateApplier(TemplateApplier applier);
// Runs the registered loader; false when none is registered.
bool applyTemplate(TemplateTarget& target);

} // namespace testbuilder
