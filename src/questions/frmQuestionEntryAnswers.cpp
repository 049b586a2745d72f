// The answer panel of the question window: the rows of answer options, blanks or digits that the
// question's type asks for, their count, and keeping what was typed when the rows are built again.

#include "questions/QuestionEntryParts.h"
#include "questions/frmQuestionEntry.h"

#include "core/Alert.h"
#include "core/Globals.h"
#include "core/QuestionKinds.h"
#include "core/clsFillCombo.h"
#include "forms/CatalogueParts.h"
#include "platform/ComboList.h"
#include "platform/Dialogs.h"
#include "platform/Twips.h"
#include "platform/WaitCursor.h"
#include "richcontent/ctrlEditor.h"
#include "richcontent/modHTML.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>

using namespace modMainModule;
using namespace questionentry;

namespace {

// Builds and rebuilds the answer rows of the question window for the chosen question type, and
// keeps the count boxes, the type lists and the rows in step. Choosing a type in either list
// starts a timer. Its handler, resetOptions, writes the default count and, in add or edit mode
// after a type change, calls resizeRows. resizeRows takes a snapshot of each row's text, HTML and
// id, lets buildRows set the row count and layoutRow place and reset every row, then writes the
// snapshot back by index. m_bRowBuildActive stays raised for the whole of buildRows, so
// resetOptions does not start a resize inside it.
constexpr int kRowTop = 150;
// Rows are laid out at kRowTop + i * kRowPitch in the units setTopTw takes: row 0 at 150, row 1 at
// 535, row 2 at 920. That leaves 70 between one row's 315 and the next row.
constexpr int kRowHeight = 315;
constexpr int kRowPitch = kRowHeight + 70;
// Caps both the number of rows setRowCount keeps and the option count buildRows accepts.
constexpr int kMaxRows = clsQuestionEntry::kMaxAnswers;

// The number a count box holds; 0 for an empty or non-numeric text.
double countOf(const QLineEdit* box)
{
    bool ok = false;
    const double v = box->text().trimmed().toDouble(&ok);
    return ok ? v : 0;
}

// The kinds whose answers are rows of options (or steps); 0, no kind chosen yet, lays them out too.
bool isOptionLayout(int b)
{
    // Relies on the numeric order of the kinds: every value from 0 up to CompleteAnswer counts, so
    // any kind numbered in that range gets the option layout. Negative values do not.
    return (b >= 0 && b <= questionkinds::CompleteAnswer) || b == questionkinds::Comprehension
        || b == questionkinds::MatchThePairs || b == questionkinds::AssertionReason;
}

// The written answers and the older kinds: no answer rows.
bool isDescriptive(int b)
{
    return questionkinds::isDescriptive(b) || questionkinds::isOlderKind(b);
}

// The kinds whose answers are typed into blanks: fill in the blanks and the integer answer.
bool isBlankLayout(int b)
{
    return b == questionkinds::FillInTheBlanks || b == questionkinds::IntegerType;
}

// Row letters start at A for row 0 (65 is the character code of A), so row 3 is labelled D.
QString rowLetter(int i)
{
    return QString(QChar(65 + i));
}

// What resizeRows keeps of one row across a rebuild: the text to show again, the hidden HTML box
// and the answer id (0 when the id box is empty or not a number).
struct RowSnapshot
{
    QString shown;
    QString html;
    qint64 id = 0;
};

} // namespace

// ---------------------------------------------------------------------------------------------------
// Building the rows

void frmQuestionEntry::BuildAnswerRows()
{
    // The main type list decides the layout here; BuildSubAnswerRows does the same with the
    // sub-type list of a passage question.
    buildRows(m_cboAnswerType);
}

void frmQuestionEntry::BuildSubAnswerRows()
{
    buildRows(m_cbosubqtype);
}

void frmQuestionEntry::setRowCount(int count)
{
    // A count below 1 still leaves one row and a count above kMaxRows is cut down, so m_rows is
    // never empty; ClearAnswerInputs reads the first row without checking.
    count = std::clamp(count, 1, kMaxRows);
    Quietly quiet;
    while (m_rows.size() > count) {
        // Rows are dropped from the end only, so each remaining row keeps the index its handlers
        // were connected with in connectRow. Every widget of a dropped row is deleted.
        const AnswerRow r = m_rows.takeLast();
        for (QWidget* w : { static_cast<QWidget*>(r.lblAnswer), static_cast<QWidget*>(r.optAnswerSingle),
                 static_cast<QWidget*>(r.chkAnswerMultiple), static_cast<QWidget*>(r.txtAnswerSequence),
                 static_cast<QWidget*>(r.msfLblAnswerText), static_cast<QWidget*>(r.txtAnswerText),
                 static_cast<QWidget*>(r.txtAnswerHTML), static_cast<QWidget*>(r.txtAnswerID),
                 static_cast<QWidget*>(r.cmdEdit) })
            delete w;
    }
    // Each new row is made at the next index and connected at once, so its handlers carry that
    // index.
    while (m_rows.size() < count) {
        m_rows.append(makeRow(int(m_rows.size())));
        connectRow(int(m_rows.size()) - 1);
    }
}

void frmQuestionEntry::layoutRow(int i, int b, bool blankGeometry)
{
    const AnswerRow& r = m_rows.at(i);
    // Example for row 2: top = 150 + 2 * 385 = 920, and the small controls sit at 920 + 157 - 85 =
    // 992, about the middle of the 315 high row (157 is 315 / 2 in integer arithmetic).
    const int top = kRowTop + i * kRowPitch;
    const int small = top + kRowHeight / 2 - 85;
    setTopTw(r.lblAnswer, small);
    setTopTw(r.optAnswerSingle, small);
    setTopTw(r.chkAnswerMultiple, small);
    setTopTw(r.txtAnswerSequence, top);
    setTopTw(r.msfLblAnswerText, top);
    setTopTw(r.txtAnswerText, top);
    setTopTw(r.cmdEdit, top);
    // Every layout starts from the same state: the text, HTML and id boxes hidden, and the caption
    // label, the letter and the edit button shown. resizeRows later swaps the caption for the text
    // box where a row holds plain text.
    r.txtAnswerID->hide();
    r.txtAnswerHTML->hide();
    r.txtAnswerText->hide();
    r.msfLblAnswerText->show();
    r.lblAnswer->show();
    r.cmdEdit->show();
    r.cmdEdit->setToolTip(QStringLiteral("Edit Answer"));
    setLeftWidthTw(r.cmdEdit, 6500, 700);
    // Only fill in the blanks widens the label to hold 'Fill in the blank :n' and moves the
    // caption and text box right to 2000, with width 4000. An integer answer keeps the narrow 'Ans
    // :' label.
    const bool wideLabel = blankGeometry && b == questionkinds::FillInTheBlanks;
    setLeftWidthTw(r.lblAnswer, 60, wideLabel ? 1900 : 700);
    setLeftWidthTw(r.msfLblAnswerText, wideLabel ? 2000 : 800, wideLabel ? 4000 : 5500);
    setLeftWidthTw(r.txtAnswerText, wideLabel ? 2000 : 800, wideLabel ? 4000 : 5500);
    // In Qt an auto-exclusive radio button that is checked cannot be unchecked by
    // setChecked(false), so exclusivity is turned off for the uncheck and turned back on
    // afterwards.
    r.optAnswerSingle->setAutoExclusive(false);
    r.optAnswerSingle->setChecked(false);
    r.optAnswerSingle->setAutoExclusive(true);
    r.chkAnswerMultiple->setChecked(false);
    r.txtAnswerSequence->clear();
    r.optAnswerSingle->hide();
    r.chkAnswerMultiple->hide();
    r.txtAnswerSequence->hide();
    // Blank layouts end here with all three correct-answer controls hidden; the radio button only
    // gets its tooltip.
    if (blankGeometry) {
        r.lblAnswer->setText(b == questionkinds::IntegerType ? QStringLiteral("Ans :")
                                                             : QStringLiteral("Fill in the blank :%1").arg(i + 1));
        r.optAnswerSingle->setToolTip(QStringLiteral("Single Correct Answer"));
        return;
    }
    r.lblAnswer->setText(rowLetter(i));
    // Kind 0, no type chosen, shows no marking control at all; every kind not named here gets the
    // single correct option button.
    switch (b) {
    case questionkinds::MultipleCorrect:
        r.chkAnswerMultiple->show();
        r.chkAnswerMultiple->setToolTip(QStringLiteral("Multiple Correct Answer"));
        break;
    case questionkinds::Multistep:
        r.txtAnswerSequence->show();
        r.txtAnswerSequence->setToolTip(QStringLiteral("MultiStep Correct Sequence Answer"));
        break;
    case 0:
        break;
    default:
        r.optAnswerSingle->show();
        r.optAnswerSingle->setToolTip(QStringLiteral("Single Correct Answer"));
        break;
    }
}

void frmQuestionEntry::buildRows(TwoColumnCombo* typeList)
{
    platform::WaitCursor wait;
    // Raised before anything else and lowered by the Done guard's destructor on every return, the
    // alert path included. resetOptions checks this flag, so it does not resize rows while they
    // are being built.
    m_bRowBuildActive = true;
    struct Done
    {
        bool& flag;
        ~Done() { flag = false; }
    } done { m_bRowBuildActive };
    // ClearAnswerInputs empties only the first row. layoutRow below then unchecks and empties the
    // marking controls of every row, while the text and HTML boxes of later rows are left as they
    // are.
    ClearAnswerInputs();
    const int b = chosenBaseType(typeList);

    if (isOptionLayout(b)) {
        m_fraAnswerOption->show();
        m_label16->show();
        m_label5->show();
        m_txtAnswerOptions->setReadOnly(false);
        const QString countText = m_txtAnswerOptions->text().trimmed();
        int n = 0;
        if (!countText.isEmpty()) {
            bool ok = false;
            const double count = countText.toDouble(&ok);
            // A count that is not a number stops the build with an alert and leaves the rows as
            // they were.
            if (!ok) {
                ShowAlert(QString(), -1, QStringLiteral("13 Type mismatch"), 64, windowTitle());
                return;
            }
            // The count becomes the index of the last row, so '4' gives n = 3 and four rows. While
            // a stored question loads (m_bBuildingRows), a count of 1 simply stays one row.
            // Otherwise a count of 1 is wiped from the box, which still gives one row.
            const int whole = int(catalogue::roundHalfEven(count));
            if (m_bBuildingRows) {
                n = whole - 1;
            } else if (whole == 1) {
                Quietly quiet;
                m_txtAnswerOptions->clear();
                n = 0;
            } else {
                n = whole - 1;
            }
        }
        // True/false always has two rows, whatever the box held, and the box is rewritten to 2 to
        // match.
        if (b == questionkinds::TrueFalse)
            n = 1;
        // Keeps between one and kMaxRows rows, so '0' or '-3' still yields one row.
        n = std::clamp(n, 0, kMaxRows - 1);
        setRowCount(n + 1);
        m_label5->setText(b == questionkinds::MultipleCorrect ? QStringLiteral("Check")
                : b == questionkinds::Multistep               ? QStringLiteral("Seq.")
                : b == 0                                      ? QString()
                                                              : QStringLiteral("Opt."));
        if (b == questionkinds::TrueFalse) {
            Quietly quiet;
            m_txtAnswerOptions->setText(QStringLiteral("2"));
        }
        for (int i = 0; i < m_rows.size(); ++i)
            layoutRow(i, b, false);
        // A single row (n = 0) is not shown: an empty count box, a count of 0 and a count of 1 all
        // leave the option frame and its headings hidden.
        if (n < 1) {
            m_fraAnswerOption->hide();
            m_label5->hide();
            m_label16->hide();
        }
        return;
    }
    if (isBlankLayout(b)) {
        m_fraAnswerOption->show();
        m_label5->hide();
        m_label16->hide();
        m_txtAnswerOptions->setReadOnly(false);
        int n = 0;
        if (b == questionkinds::FillInTheBlanks) {
            // Once the options box holds anything, fill in the blanks takes its row count from the
            // blank count box m_txtmtp: '3' blanks give n = 2 and three rows. An empty options box
            // gives one row.
            if (!m_txtAnswerOptions->text().trimmed().isEmpty())
                n = int(countOf(m_txtmtp)) - 1;
        } else if (m_bBuildingRows) {
            // A stored numerical question shows the answers it was stored with. Its blank count
            // box is never shown, so whatever another type left in it is no count of this one.
            n = int(countOf(m_txtAnswerOptions)) - 1;
        }
        // Blank layouts keep between one and nine rows, matching the 1 to 9 that txtmtp_Change
        // accepts.
        n = std::clamp(n, 0, 8);
        setRowCount(n + 1);
        m_label5->setText(QStringLiteral("Ans"));
        for (int i = 0; i < m_rows.size(); ++i)
            layoutRow(i, b, true);
        return;
    }
    // Descriptive and higher types have no rows: the rows stay as they are, hidden with the frame.
    {
        // These kinds take no count, so the options box is emptied quietly and then locked.
        Quietly quiet;
        m_txtAnswerOptions->clear();
    }
    m_txtAnswerOptions->setReadOnly(true);
    ShowAnswerControls();
}

void frmQuestionEntry::ShowAnswerControls()
{
    // A passage question with no sub-type chosen is treated like no type at all, so no part of the
    // answer panel shows.
    int b = chosenBaseType(m_cboAnswerType);
    if (b == questionkinds::Comprehension && m_cbosubqtype->ListIndex() < 0)
        b = 0;
    m_answerEditor->hide();
    if (b <= 0) {
        m_fraAnswerOption->hide();
        m_vscroll->hide();
        return;
    }
    // Kinds numbered below VeryShortAnswer, and the three named kinds, show the option frame
    // unless they are older kinds. The scroll bar appears from a count of 5.
    const bool shown = b < questionkinds::VeryShortAnswer || b == questionkinds::Comprehension
        || b == questionkinds::MatchThePairs || b == questionkinds::AssertionReason;
    m_fraAnswerOption->setVisible(shown && !questionkinds::isOlderKind(b));
    m_vscroll->setVisible(countOf(m_txtAnswerOptions) >= 5);
}

void frmQuestionEntry::ClearAnswerInputs()
{
    Quietly quiet;
    const AnswerRow& r = m_rows.first();
    r.txtAnswerHTML->clear();
    r.txtAnswerText->clear();
    r.msfLblAnswerText->clear();
    r.txtAnswerID->clear();
    r.optAnswerSingle->setAutoExclusive(false);
    r.optAnswerSingle->setChecked(false);
    r.optAnswerSingle->setAutoExclusive(true);
    r.chkAnswerMultiple->setChecked(false);
    r.txtAnswerSequence->clear();
}

// ---------------------------------------------------------------------------------------------------
// Resizing: rebuilding the rows while keeping what was typed

void frmQuestionEntry::ResizeAnswerRows(qint64 typeId)
{
    resizeRows(typeId, false);
}

void frmQuestionEntry::ResizeSubAnswerRows(qint64 typeId)
{
    resizeRows(typeId, true);
}

void frmQuestionEntry::resizeRows(qint64 typeId, bool sub)
{
    // The type id may be a custom one; baseTypeOf maps it to the built-in kind that decides the
    // layout.
    const int b = baseTypeOf(typeId);
    auto prepare = [this] {
        Quietly quiet;
        m_chkDemo[1]->setChecked(false);
        m_txtAnswerOptions->setReadOnly(false);
        m_fraAnswerOption->show();
        m_label16->show();
        m_label5->show();
        showAnswerTab();
        // Points the answer editor's Save at the rows.
        m_sEditorTarget = QStringLiteral("ans");
    };
    // What each row holds, by index; rows the rebuild adds find empty entries.
    auto snapshot = [this] {
        QList<RowSnapshot> saved;
        for (const AnswerRow& r : m_rows) {
            RowSnapshot s;
            // A row holding an HTML document shows its caption instead of its text box, so the
            // caption is what is kept. The kContainsImage marker is dropped, because restore
            // writes it again from the HTML.
            if (r.txtAnswerHTML->text().contains(QLatin1String("<html"), Qt::CaseInsensitive)) {
                const QString caption = r.msfLblAnswerText->text();
                s.shown = caption.trimmed() == kContainsImage ? QString() : caption;
            } else {
                s.shown = r.txtAnswerText->text();
            }
            // The HTML and the id are kept for every row; an id box that is empty or not a number
            // is kept as 0.
            s.html = r.txtAnswerHTML->text();
            s.id = r.txtAnswerID->text().trimmed().toLongLong();
            saved.append(s);
        }
        return saved;
    };
    auto restore = [this, sub](const QList<RowSnapshot>& saved, bool blankGeometry) {
        Quietly quiet;
        // Decides the blank geometry for rows with plain text: on the sub list blanksOf11or6
        // decides, on the main list only fill in the blanks counts as wide.
        const bool wide = sub ? blanksOf11or6() : CurrentAnswerType == questionkinds::FillInTheBlanks;
        for (int i = 0; i < m_rows.size(); ++i) {
            const AnswerRow& r = m_rows.at(i);
            // saved.value(i) gives an empty snapshot for rows the rebuild added, so they come back
            // empty with id 0.
            const RowSnapshot s = saved.value(i);
            if (!blankGeometry) {
                setLeftWidthTw(r.cmdEdit, 6500, 700);
                setLeftWidthTw(r.txtAnswerText, 800, 5500);
            }
            r.txtAnswerText->setText(s.shown);
            r.txtAnswerHTML->setText(s.html);
            // A plain row shows the text box with the kept text, or with the HTML box's content
            // when the kept text is empty. A document row shows a caption made from its HTML with
            // the tags stripped, or the kContainsImage marker when the HTML holds only a picture.
            if (!s.html.contains(QLatin1String("<html"), Qt::CaseInsensitive)) {
                r.txtAnswerText->setText(s.shown.isEmpty() ? s.html : s.shown);
                r.txtAnswerText->show();
                r.msfLblAnswerText->hide();
                if (blankGeometry)
                    setLeftWidthTw(r.txtAnswerText, wide ? 2000 : 800, wide ? 4000 : 5500);
            } else {
                const QString plain = modHTML::StripHTMLTags(s.html).trimmed();
                r.msfLblAnswerText->setText(plain.isEmpty() && modHTML::HasImage(s.html) ? kContainsImage : plain);
                r.msfLblAnswerText->show();
                r.txtAnswerText->hide();
            }
        }
        // Ids are written back in a second pass over the same indexes, after every row's texts.
        for (int i = 0; i < m_rows.size(); ++i)
            m_rows.at(i).txtAnswerID->setText(QString::number(saved.value(i).id));
    };
    auto rebuild = [this, sub] {
        if (sub)
            BuildSubAnswerRows();
        else
            BuildAnswerRows();
    };

    m_txtAnswerOptions->setStyleSheet(QString());
    if (b >= 1 && isOptionLayout(b)) {
        prepare();
        const double count = countOf(m_txtAnswerOptions);
        // Nothing is rebuilt for a count of 1 or less. Counts are rounded half to even, so 1.5 and
        // 2.5 both give 2 rows. A count outside 2 to 10 resets the box to 4 without a rebuild.
        if (count > 1) {
            const int n = int(catalogue::roundHalfEven(count));
            if (n < 2 || n > 10) {
                dialogs::plainMessage(
                    QStringLiteral("Please enter Options/Steps value between 2 and 10."), 64, ActiveFormTitle, this);
                {
                    Quietly quiet;
                    m_txtAnswerOptions->setText(QStringLiteral("4"));
                }
                m_txtAnswerOptions->setFocus();
            } else {
                // Six or more rows need the scroll bar, which starts back at the top.
                m_vscroll->setVisible(n >= 6);
                if (n >= 6)
                    m_vscroll->setValue(0);
                // The snapshot must be taken before rebuild resets the rows, and written back
                // after it.
                const QList<RowSnapshot> saved = snapshot();
                rebuild();
                restore(saved, false);
            }
        }
    } else if (isBlankLayout(b)) {
        prepare();
        // Blank layouts rebuild only while the options box holds exactly 1, the count resetOptions
        // writes for them. The scroll bar shows for more than five blanks.
        if (countOf(m_txtAnswerOptions) == 1) {
            if (b == questionkinds::FillInTheBlanks)
                m_vscroll->setVisible(countOf(m_txtmtp) > 5);
            else
                m_vscroll->hide();
            const QList<RowSnapshot> saved = snapshot();
            rebuild();
            restore(saved, true);
        }
    } else if (isDescriptive(b)) {
        // Descriptive and older kinds hide the rows, tick Question Only, and empty and lock the
        // count box.
        m_fraAnswerOption->hide();
        m_label16->hide();
        m_label5->hide();
        m_chkDemo[1]->setChecked(true);
        m_intRebuildRows = 1;
        Quietly quiet;
        m_txtAnswerOptions->clear();
        m_txtAnswerOptions->setReadOnly(true);
    }
    // True and false are the answers of a true/false question; other rows keep what was typed.
    if (b == questionkinds::TrueFalse && m_rows.size() >= 2) {
        Quietly quiet;
        const char* texts[2] = { "True", "False" };
        for (int i = 0; i < 2; ++i) {
            m_rows.at(i).msfLblAnswerText->setText(QLatin1String(texts[i]));
            m_rows.at(i).txtAnswerText->setText(QLatin1String(texts[i]));
        }
    }
    m_questionEditor->setFocus();
}

bool frmQuestionEntry::blanksOf11or6() const
{
    return (CurrentAnswerType == questionkinds::Comprehension
               && CurrentSubQuestionType == questionkinds::FillInTheBlanks)
        || CurrentAnswerType == questionkinds::FillInTheBlanks;
}

// ---------------------------------------------------------------------------------------------------
// The type lists and their timers

void frmQuestionEntry::cboAnswerType_Change()
{
    // CurrentAnswerType follows the list only while an entry is chosen; with none chosen it keeps
    // its last value.
    if (m_cboAnswerType->ListIndex() >= 0)
        CurrentAnswerType = baseTypeOf(chosenTypeId(m_cboAnswerType));
    // The passage text belongs only to a passage question, so any other type drops it.
    if (CurrentAnswerType != questionkinds::Comprehension)
        m_sComprehensionQue.clear();
    if (m_cboAnswerType->ListIndex() >= 0) {
        m_lblOptionsSteps->setText(QStringLiteral("Options/Steps:"));
        // Only fill in the blanks shows the blank count box, which starts at 1 each time the type
        // is chosen.
        if (CurrentAnswerType == questionkinds::FillInTheBlanks) {
            m_lblmtp->setText(QStringLiteral("No of Blank in Question"));
            m_lblmtp->show();
            m_txtmtp->show();
            Quietly quiet;
            m_txtmtp->setText(QStringLiteral("1"));
        } else {
            m_lblmtp->hide();
            m_txtmtp->hide();
        }
    }
    // Quiet changes, such as loading a stored question, stop here. A change by the user marks the
    // type changed and lets timer2 reset the count later from the event loop.
    if (quiet())
        return;
    markTypeChanged();
    m_timer2ResetOptions->start();
}

void frmQuestionEntry::cboAnswerType_Click()
{
    if (quiet())
        return;
    {
        Quietly quiet;
        // Cleared quietly, so the sub-type list's change and click handlers do not start their own
        // timer.
        m_cbosubqtype->setListIndex(-1);
    }
    markTypeChanged();
    const int b = chosenBaseType(m_cboAnswerType);
    if (m_cboAnswerType->ListIndex() >= 0) {
        ShowTypePicture(b);
        CurrentAnswerType = b;
    }
    const qint64 typeId = chosenTypeId(m_cboAnswerType);
    // The group controls show for a passage question, judged both by the current kind and by the
    // chosen id.
    ShowGroupControls(CurrentAnswerType == questionkinds::Comprehension || questionkinds::isComprehension(typeId));
    m_timer2ResetOptions->start();
    if (b == questionkinds::Comprehension) {
        // A passage question chooses its first sub-type, which starts the sub-type timer.
        m_cbosubqtype->Clear();
        {
            Quietly quiet;
            clsFillCombo().FillCombo(
                m_cbosubqtype, QStringLiteral("SUB_QUESTION_TYPE"), QStringLiteral(" "), QStringLiteral(" "));
        }
        if (m_cbosubqtype->ListCount() > 0)
            m_cbosubqtype->setListIndex(0);
        return;
    }
    // Any other type has no sub-type.
    CurrentSubQuestionType = 0;
}

void frmQuestionEntry::cbosubqtype_Change()
{
    // Mirrors cboAnswerType_Change for the sub-type list: the blank count box follows a fill in
    // the blanks sub-type, and timer1 resets the sub-type's count.
    if (m_cbosubqtype->ListIndex() >= 0)
        CurrentSubQuestionType = baseTypeOf(chosenTypeId(m_cbosubqtype));
    ShowSubTypePicture();
    if (m_cbosubqtype->ListIndex() >= 0) {
        m_lblOptionsSteps->setText(QStringLiteral("Options/Steps:"));
        const bool blanks = CurrentSubQuestionType == questionkinds::FillInTheBlanks;
        m_lblmtp->setText(QStringLiteral("No of Blank in Question"));
        m_lblmtp->setVisible(blanks);
        m_txtmtp->setVisible(blanks);
        if (blanks) {
            Quietly quiet;
            m_txtmtp->setText(QStringLiteral("1"));
        }
    }
    if (quiet())
        return;
    markTypeChanged();
    m_timer1ResetOption->start();
}

void frmQuestionEntry::cbosubqtype_Click()
{
    // A sub-type set while a question is loaded must not reset the loaded counts.
    if (quiet())
        return;
    markTypeChanged();
    if (m_cbosubqtype->ListIndex() >= 0)
        CurrentSubQuestionType = baseTypeOf(chosenTypeId(m_cbosubqtype));
    m_timer1ResetOption->start();
}

void frmQuestionEntry::timer2ResetOptions_Timer()
{
    // Each timer is stopped first, so it fires once per type change.
    m_timer2ResetOptions->stop();
    resetOptions(m_cboAnswerType, false);
}

void frmQuestionEntry::Timer1ResetOption_Timer()
{
    m_timer1ResetOption->stop();
    resetOptions(m_cbosubqtype, true);
}

void frmQuestionEntry::resetOptions(TwoColumnCombo* typeList, bool sub)
{
    // Lets pending events run, but no user input, before the count is reset.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // No entry chosen counts as type 0; custom ids above kLastBuiltInType are first mapped to
    // their built-in kind.
    qint64 a = typeList->ListIndex() >= 0 ? chosenTypeId(typeList) : 0;
    if (a > questionkinds::kLastBuiltInType)
        a = baseTypeOf(a);
    {
        Quietly quiet;
        QString count;
        bool locked = false;
        // Default counts are 4 for the option kinds, 2 for true/false, and 1 for blanks and the
        // integer answer. Type 0 on the sub list still gets 4. On the main list, and for every
        // kind not listed, the box is left empty and read-only.
        switch (a) {
        case questionkinds::SingleCorrect:
        case questionkinds::MultipleCorrect:
        case questionkinds::Multistep:
        case questionkinds::CompleteAnswer:
        case questionkinds::Comprehension:
        case questionkinds::MatchThePairs:
        case questionkinds::AssertionReason:
            count = QStringLiteral("4");
            break;
        case questionkinds::TrueFalse:
            count = QStringLiteral("2");
            break;
        case questionkinds::FillInTheBlanks:
        case questionkinds::IntegerType:
            count = QStringLiteral("1");
            break;
        case 0:
            if (sub)
                count = QStringLiteral("4");
            else
                locked = true;
            break;
        default:
            locked = true;
            break;
        }
        m_txtAnswerOptions->setReadOnly(locked);
        m_txtAnswerOptions->setText(count);
    }
    // Rows are rebuilt only for a type the user changed in add or edit mode. The flag is lowered
    // first, so this runs once per change, and never while buildRows is running.
    if ((m_intMode != action::MODE_ADD && m_intMode != action::MODE_EDIT) || !m_bTypeChanged)
        return;
    Quietly quiet;
    m_bTypeChanged = false;
    if (a > 0 && !m_bRowBuildActive) {
        resizeRows(a, sub);
        // clearRowsForNewType runs after the resize, so it wipes the texts the resize restored to
        // the leading rows.
        clearRowsForNewType(baseTypeOf(a));
    }
}

void frmQuestionEntry::clearRowsForNewType(int b)
{
    // What the rows of the old type held is no answer of the new one: the first rows, where the
    // old type's own answers stand, start empty (a document written in the answer editor stays
    // in its hidden box); true/false writes its own. The assertion, passage and digit layouts
    // start with every row empty.
    int first = 0;
    bool documents = false;
    switch (b) {
    case questionkinds::SingleCorrect:
    case questionkinds::MultipleCorrect:
    case questionkinds::Multistep:
    case questionkinds::CompleteAnswer:
    case questionkinds::MatchThePairs:
        first = 2;
        break;
    case questionkinds::FillInTheBlanks:
        first = 1;
        break;
    case questionkinds::Comprehension:
    case questionkinds::IntegerType:
    case questionkinds::AssertionReason:
        first = int(m_rows.size());
        documents = true;
        break;
    default:
        return;
    }
    Quietly quiet;
    // The loop stops at the number of rows, so first = 2 on a one-row layout clears only that row.
    // Hidden HTML boxes are emptied only for the kinds that clear every row, and those rows go
    // back to showing the text box.
    for (int i = 0; i < first && i < m_rows.size(); ++i) {
        const AnswerRow& r = m_rows.at(i);
        r.txtAnswerText->clear();
        r.msfLblAnswerText->clear();
        if (documents) {
            r.txtAnswerHTML->clear();
            r.txtAnswerText->show();
            r.msfLblAnswerText->hide();
        }
    }
}

// ---------------------------------------------------------------------------------------------------
// The counts

void frmQuestionEntry::txtAnswerOptions_Change()
{
    // Nothing runs while SettingComboValue is raised.
    if (SettingComboValue)
        return;
    const qint64 a = chosenTypeId(m_cboAnswerType);
    fieldChanged();
    // For kinds numbered below fill in the blanks, a count under 1 is replaced by 2; m_optionGuard
    // stops that rewrite from running this check again.
    if (countOf(m_txtAnswerOptions) < 1 && a < questionkinds::FillInTheBlanks && !m_optionGuard) {
        m_optionGuard = true;
        {
            Quietly quiet;
            m_txtAnswerOptions->setText(QStringLiteral("2"));
        }
        m_optionGuard = false;
    }
    // A visible scroll bar is put back to the top and the rows are moved with it before they are
    // rebuilt.
    if (m_vscroll->isVisible()) {
        m_vscroll->setValue(0);
        VScroll1_Change();
    }
    // Rebuilds only for a change by the user with a type chosen; the chosen id is passed as it is
    // and resizeRows maps it to its kind.
    if (!quiet() && m_cboAnswerType->ListIndex() >= 0)
        ResizeAnswerRows(a);
}

void frmQuestionEntry::txtmtp_Change()
{
    if (quiet())
        return;
    // An emptied blank count box of fill in the blanks goes back to 1.
    if (CurrentAnswerType == questionkinds::FillInTheBlanks && m_txtmtp->text().isEmpty()) {
        Quietly quiet;
        m_txtmtp->setText(QStringLiteral("1"));
    }
    // A count of 0, or one that is not a number, does nothing. Other counts are rounded half to
    // even and must fall in 1 to 9: '0.4' rounds to 0 and '12' stays 12, and both bring the alert.
    const double value = countOf(m_txtmtp);
    if (value == 0)
        return;
    const int whole = int(catalogue::roundHalfEven(value));
    if (whole >= 1 && whole <= 9) {
        // A passage question resizes its sub rows only when its sub-type is fill in the blanks;
        // any other question resizes only when it is itself fill in the blanks.
        if (chosenBaseType(m_cboAnswerType) == questionkinds::Comprehension) {
            if (CurrentSubQuestionType == questionkinds::FillInTheBlanks)
                ResizeSubAnswerRows(questionkinds::FillInTheBlanks);
        } else if (CurrentAnswerType == questionkinds::FillInTheBlanks) {
            ResizeAnswerRows(questionkinds::FillInTheBlanks);
        }
        return;
    }
    ShowAlert(QString(), -1, QStringLiteral("Please enter number of blank in question 1 to 9."), 0, QString());
}

// ---------------------------------------------------------------------------------------------------
// Scrolling and pictures

void frmQuestionEntry::VScroll1_Change()
{
    platform::WaitCursor wait;
    const int value = m_vscroll->value();
    // The rows move by the scroll bar's own move, so they come back where they were.
    const int delta = m_intScrollValue - value;
    // Only the visible row widgets move; the hidden HTML and id boxes stay in place. Moving the
    // bar from 0 to 1500 lifts every row by 1500, and moving it back lowers them by 1500 again.
    for (const AnswerRow& r : m_rows)
        for (QWidget* w : { static_cast<QWidget*>(r.lblAnswer), static_cast<QWidget*>(r.chkAnswerMultiple),
                 static_cast<QWidget*>(r.optAnswerSingle), static_cast<QWidget*>(r.txtAnswerSequence),
                 static_cast<QWidget*>(r.msfLblAnswerText), static_cast<QWidget*>(r.txtAnswerText),
                 static_cast<QWidget*>(r.cmdEdit) })
            setTopTw(w, topOf(w) + delta);
    // Kept so the next move's difference can be worked out.
    m_intScrollValue = value;
}

void frmQuestionEntry::ShowTypePicture(int baseType)
{
    // Index 11 is never read: a passage question shows the picture of its sub-type.
    static const char* const pictures[] = { "mcq_img.jpg", "mcq_img.jpg", "multiple_correct_img.jpg", "multistep.jpg",
        "true_false_img.jpg", "complete_answer.jpg", "fill_blank_img.jpg", "very_short_img.jpg", "short_desc_img.jpg",
        "med_desc_img.jpg", "long_desc_img.jpg", "mcq_img.jpg", "integer_img.jpg", "match_pairs_img.jpg",
        "assertion_reason_img.jpg" };
    if (baseType == questionkinds::Comprehension) {
        ShowSubTypePicture();
        return;
    }
    // The base kind is used as the index; a negative or too large kind falls back to the single
    // correct picture.
    const QString file = baseType >= 1 && baseType < int(std::size(pictures)) ? QLatin1String(pictures[baseType])
                                                                              : QStringLiteral("mcq_img.jpg");
    // m_typePicture names the file even when it cannot be loaded; the shown pixmap then stays as
    // it was.
    m_typePicture = file;
    QPixmap pm;
    if (pm.load(SkinImagePath + file))
        m_imgpicture->setPixmap(pm);
}

void frmQuestionEntry::ShowSubTypePicture()
{
    // With no sub-type chosen, id 1 is used. The switch compares the chosen id itself, not its
    // base kind, and any id it does not name leaves both m_typePicture and the picture unchanged.
    const qint64 sub = m_cbosubqtype->ListIndex() >= 0 ? chosenTypeId(m_cbosubqtype) : 1;
    QString file;
    switch (sub) {
    case questionkinds::SingleCorrect:
        file = QStringLiteral("Submcq_img.jpg");
        break;
    case questionkinds::MultipleCorrect:
        file = QStringLiteral("Submultiple_correct_img.jpg");
        break;
    case questionkinds::TrueFalse:
        file = QStringLiteral("subtrue_false_img.jpg");
        break;
    case questionkinds::FillInTheBlanks:
        file = QStringLiteral("subfill_blank_img.jpg");
        break;
    case questionkinds::VeryShortAnswer:
        file = QStringLiteral("subvery_short_img.jpg");
        break;
    case questionkinds::ShortAnswer:
        file = QStringLiteral("Sub short_desc_img.jpg");
        break;
    case questionkinds::MediumAnswer:
        file = QStringLiteral("submed_desc_img.jpg");
        break;
    case questionkinds::LongDescriptive:
        file = QStringLiteral("Sublong_desc_img.jpg");
        break;
    default:
        return; // the picture stays
    }
    m_typePicture = file;
    QPixmap pm;
    if (pm.load(SkinImagePath + file))
        m_imgpicture->setPixmap(pm);
}
