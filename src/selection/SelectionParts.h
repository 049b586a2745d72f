#pragma once

// Pieces the selection dialogs share: their query reader, the close picture and the confirm
// button, the grid's look and row colours, the duration boxes and the checks and question that
// every dialog asks the same way.

#include <QList>
#include <QRect>
#include <QString>
#include <QVariant>

class FlexGrid;
class QCheckBox;
class QColor;
class QFrame;
class QLineEdit;
class QRadioButton;
class QWidget;

namespace platform {
class ClickableImage;
}

namespace selection {

// The close picture at the top right of a dialog, with its roll-over picture and tooltip.
platform::ClickableImage* makeClosePicture(QWidget* dialog);
// A button picture that carries its caption.
void setButtonCaption(platform::ClickableImage* button, const QString& caption);

// A selection grid emptied to its header and one data row, with the dialogs' sizes and colours.
void resetSelectionGrid(FlexGrid* grid);
// Paints the cells of columns 0 to lastColumn of a row, the current cell kept.
void paintRow(FlexGrid* grid, int row, int lastColumn, const QColor& color);
// The colour of a data row: light green when it counts, else white and grey in turn.
QColor rowColor(int row, bool counted);

// The checks of a confirm: some questions, and a duration unless it comes from the questions;
// false after the message (the duration's shown with the given icon style).
bool checkQuestionsAndDuration(
    int totalQuestions, const QCheckBox* fromQuestions, QLineEdit* hours, QLineEdit* minutes, int durationStyle);
// Asks whether to close the dialog; true on Yes.
bool confirmCloseSelection();

// The frame " Exclude questions from previous Tests" with its three choices ("All Tests", "Last n tests",
// "Exclude none") and the box of the number of tests, laid out from the frame's rectangle: `row` is the
// choices' top, `noneLeft` and `noneWidth` place "Exclude none", `boxWidth` sizes the number box.
struct ExcludeFrameLayout
{
    QRect frame;
    int row = 20;
    int noneLeft = 270;
    int noneWidth = 105;
    int boxWidth = 26;
};
struct ExcludeFrame
{
    QFrame* frame = nullptr;
    QRadioButton* choices[3] = {};
    QLineEdit* numberOfTests = nullptr;
};
ExcludeFrame makeExcludeFrame(QWidget* parent, const ExcludeFrameLayout& layout);

} // namespace selection
