/*
 * Builds and checks the pieces every selection dialog shares: a close picture with a hover swap,
 * captioned button pictures, the grid's reset look and row colours, the confirm checks, the close
 * question and the exclude-tests frame. Each function works on widgets its caller passes in, and
 * the only shared state any of them writes is HoveredButtonName.
 */
#include "selection/SelectionParts.h"

#include "core/Alert.h"
#include "core/FormHelpers.h"
#include "core/Globals.h"
#include "core/Texts.h"
#include "core/WindowChrome.h"
#include "platform/ClickableImage.h"
#include "platform/FlexGrid.h"
#include "selection/SelectionStrings.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>

using namespace modMainModule;

namespace selection {

platform::ClickableImage* makeClosePicture(QWidget* dialog)
{
    auto* close = new platform::ClickableImage(dialog);
    close->setObjectName(QStringLiteral("imgClose"));
    close->setPicture(CloseImagePath);
    // Placed from the dialog's width at call time, so the dialog must be sized first; a later
    // resize does not move it.
    close->setGeometry(dialog->width() - 30, 6, 20, 20);
    close->setToolTip(QStringLiteral("Close this question selection form."));
    // Entering swaps in the roll-over picture and writes this button's name into the global
    // HoveredButtonName; leaving restores the picture and clears that name.
    QObject::connect(close, &platform::ClickableImage::entered, close, [close] {
        close->setPicture(CloseOverImagePath);
        HoveredButtonName = QStringLiteral("imgClose");
    });
    QObject::connect(close, &platform::ClickableImage::left, close, [close] {
        close->setPicture(CloseImagePath);
        HoveredButtonName.clear();
    });
    return close;
}

void setButtonCaption(platform::ClickableImage* button, const QString& caption)
{
    button->setPixmap(chrome::ownButtonPicture(caption, button->size(), false));
    button->setAccessibleName(caption.trimmed());
    // The full caption, spaces and all, is kept in the "caption" property, while the accessible
    // name gets it trimmed.
    button->setProperty("caption", caption);
}

void resetSelectionGrid(FlexGrid* grid)
{
    grid->Clear();
    grid->setRows(2);
    grid->setFixedRows(1);
    grid->setRowHeightMin(350);
    grid->setSelectionMode(FlexGrid::flexSelectionFree);
    grid->setAllowUserResizing(FlexGrid::flexResizeNone);
    grid->setBackColorSel(QColor(18, 144, 233));
    grid->setBackColor(QColor(252, 252, 252));
    grid->setBackColorFixed(QColor(228, 228, 228));
    grid->setGridColor(QColor(228, 229, 225));
}

void paintRow(FlexGrid* grid, int row, int lastColumn, const QColor& color)
{
    // Row 0 is the header and rows past the end are ignored, so only data rows get painted.
    if (row < 1 || row >= grid->Rows())
        return;
    const QSignalBlocker block(grid);
    // Cell colour goes through the current cell, so it is moved to each cell with signals blocked
    // and restored afterwards.
    const int keepRow = grid->Row(), keepCol = grid->Col();
    for (int c = 0; c <= lastColumn; ++c) {
        grid->setRow(row);
        grid->setCol(c);
        grid->setCellBackColor(color);
    }
    grid->setRow(keepRow);
    grid->setCol(keepCol);
}

QColor rowColor(int row, bool counted)
{
    if (counted)
        return QColor(220, 255, 220);
    return row % 2 == 1 ? QColor(Qt::white) : QColor(229, 229, 229);
}

bool checkQuestionsAndDuration(
    int totalQuestions, const QCheckBox* fromQuestions, QLineEdit* hours, QLineEdit* minutes, int durationStyle)
{
    if (totalQuestions <= 0) {
        ShowAlert(
            QString(), -1, GetMessageText(QStringLiteral("frmQuizloom"), QStringLiteral("no_questions")), 64, AppTitle);
        return false;
    }
    // Fails only when the duration is set by hand and both boxes read zero or less; hours "0" with
    // minutes "45" passes.
    if (!fromQuestions->isChecked() && leadingNumber(hours->text()) <= 0 && leadingNumber(minutes->text()) <= 0) {
        ShowAlert(QString(), -1, GetMessageText(QStringLiteral("frmQuizloom"), QStringLiteral("set_duration")),
            durationStyle, ActiveFormTitle);
        minutes->setFocus();
        return false;
    }
    return true;
}

bool confirmCloseSelection()
{
    // True only when ShowAlert returns 6.
    return ShowAlert(QString(), -1,
               GetMessageText(QStringLiteral("Common"), QStringLiteral("close_confirm"))
                   + QStringLiteral(" Question selection form?"),
               52, AppTitle + QStringLiteral(": Select your questions"))
        == 6;
}

} // namespace selection

namespace selection {

ExcludeFrame makeExcludeFrame(QWidget* parent, const ExcludeFrameLayout& layout)
{
    ExcludeFrame made;
    made.frame = new QFrame(parent);
    made.frame->setObjectName(QStringLiteral("fraExcludeTests"));
    made.frame->setGeometry(layout.frame);
    made.frame->setFrameShape(QFrame::Box);
    auto* title = new QLabel(QStringLiteral(" Exclude questions from previous Tests"), made.frame);
    title->setGeometry(6, 2, 300, 16);
    // The middle caption's spaces leave room for the number box, which sits at x 160 on the same
    // row inside that choice's 150-pixel span.
    const char* captions[3] = { "All Tests", "Last          tests", "Exclude none" };
    // "All Tests" and "Exclude none" both take noneWidth, but only "Exclude none" takes its left
    // edge from the layout.
    const int left[3] = { 8, 110, layout.noneLeft };
    const int width[3] = { layout.noneWidth, 150, layout.noneWidth };
    for (int i = 0; i < 3; ++i) {
        made.choices[i] = new QRadioButton(QLatin1String(captions[i]), made.frame);
        made.choices[i]->setObjectName(QStringLiteral("optExcludeTests%1").arg(i));
        made.choices[i]->setGeometry(left[i], layout.row, width[i], 20);
    }
    made.numberOfTests = new QLineEdit(made.frame);
    made.numberOfTests->setObjectName(QStringLiteral("txtNumberOfTests"));
    made.numberOfTests->setGeometry(160, layout.row, layout.boxWidth, 20);
    return made;
}

} // namespace selection
