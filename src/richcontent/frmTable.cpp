/*
 * Runs the insert-table dialog: two number boxes, a caption box, two hidden attribute boxes, and
 * OK and Cancel. The constructor lays out the controls and gives the number boxes a digits-only
 * key filter, with this dialog as their event filter. It then calls Form_Load, which resets the
 * shared InsertTableParam and fills the boxes. Leaving a number box for another control runs its 1
 * to 50 range check. OK checks both boxes again, rounds them and writes the counts and the
 * non-empty texts into InsertTableParam. Cancel and the close box set m_cancelled, which callers
 * read through Cancelled.
 */
#include "richcontent/frmTable.h"

#include "core/Alert.h"
#include "core/FormHelpers.h"
#include "core/Globals.h"
#include "platform/Dialogs.h"
#include "platform/TitleBand.h"
#include "platform/Twips.h"
#include "richcontent/EditorCommands.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <cmath>

using richcontent::InsertTableParam;
using richcontent::TableParameters;

namespace {

// The upper bound for both rows and columns; the lower bound is anything above 0, as checkRange
// tests it.
constexpr int kMaxCells = 50;
const QString kRowsRange = QStringLiteral("Rows number should be between 1 and 50");
const QString kColsRange = QStringLiteral("Column number should be between 1 and 50");

// The number a box holds, as the program reads numbers typed into boxes: "" and other text are
// not numbers.
bool numberOf(const QLineEdit* box, double* value)
{
    // trimmed lets surrounding blanks pass, and isfinite keeps out any infinite or not-a-number
    // result.
    bool ok = false;
    *value = box->text().trimmed().toDouble(&ok);
    return ok && std::isfinite(*value);
}

} // namespace

// These reach InsertTableParam only through the hidden TableAttrs box, which Form_Load fills with
// them; cell attributes and caption start from TableParameters' defaults instead.
const QString frmTable::kDefaultTableAttributes = QStringLiteral(
    "border=\"1\" cellpadding=\"2\" cellspacing=\"0\" style=\"border-collapse: collapse\" bordercolor=\"#808080\" "
    "width=\"80%\"");

frmTable::frmTable(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmTable"));
    setWindowTitle(QStringLiteral("Insert Table"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    // The teacher gives the size and the caption; the attributes of the TABLE and cell tags keep
    // their values without being shown, as they are HTML.
    const int band = platform::TitleBand::kHeight;
    // top is in pixels, since it is measured from the title band, while left, width and height are
    // twips converted by platform::tw.
    auto label = [this](const char* text, int top) {
        auto* l = new QLabel(QLatin1String(text), this);
        l->setGeometry(platform::tw(240), top, platform::tw(2000), platform::tw(285));
        return l;
    };
    auto box = [this](const char* name, int top, int width) {
        auto* b = new QLineEdit(this);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(platform::tw(2280), top, platform::tw(width), platform::tw(315));
        return b;
    };
    // Rows are 28 pixels apart, starting 14 below the title band; the buttons sit 8 pixels below
    // the third row, and the dialog ends 14 pixels below them.
    constexpr int kPitch = 28;
    const int first = band + 14;
    label("Number of rows:", first);
    Rows = box("Rows", first, 900);
    label("Number of columns:", first + kPitch);
    Cols = box("Cols", first + kPitch, 900);
    label("Caption:", first + 2 * kPitch);
    TableCaption = box("TableCaption", first + 2 * kPitch, 5280);
    // The attribute boxes keep text for OkCmd_Click but are hidden at once, so their top of 0 is
    // never seen.
    TableAttrs = box("TableAttrs", 0, 5280);
    CellAttrs = box("CellAttrs", 0, 5280);
    TableAttrs->hide();
    CellAttrs->hide();
    const int buttons = first + 3 * kPitch + 8;
    setFixedSize(platform::tw(7845), buttons + platform::tw(375) + 14);

    OkCmd = new QPushButton(QStringLiteral("OK"), this);
    OkCmd->setObjectName(QStringLiteral("OkCmd"));
    OkCmd->setGeometry(platform::tw(4920), buttons, platform::tw(1215), platform::tw(375));
    OkCmd->setDefault(true);
    CancelCmd = new QPushButton(QStringLiteral("Cancel"), this);
    CancelCmd->setObjectName(QStringLiteral("CancelCmd"));
    CancelCmd->setGeometry(platform::tw(6345), buttons, platform::tw(1215), platform::tw(375));
    connect(OkCmd, &QPushButton::clicked, this, &frmTable::OkCmd_Click);
    connect(CancelCmd, &QPushButton::clicked, this, &frmTable::CancelCmd_Click);

    // Both number boxes accept only digit keys, and their focus changes come to eventFilter here
    // for the range check.
    for (QLineEdit* number : { Rows, Cols }) {
        modMainModule::InstallKeyFilter(number, modMainModule::DigitsOnlyKey);
        number->installEventFilter(this);
    }
    platform::TitleBand::attach(this);
    Form_Load();
}

void frmTable::Form_Load()
{
    // InsertTableParam is shared state and is reset on each load, so a Cancel leaves the defaults
    // rather than an earlier table's values.
    InsertTableParam = TableParameters();
    const TableParameters defaults;
    m_cancelled = false;
    Rows->setText(QStringLiteral("4"));
    Cols->setText(QStringLiteral("4"));
    TableAttrs->setText(kDefaultTableAttributes);
    CellAttrs->setText(defaults.cellAttributes);
    TableCaption->setText(defaults.caption);
}

bool frmTable::checkRange(QLineEdit* box, const QString& message)
{
    double value = 0;
    // Text that is not a number leaves value at 0 and is refused like 0; 50 passes, while 50.4 and
    // 0 do not.
    numberOf(box, &value);
    if (value > 0 && value <= kMaxCells)
        return true;
    // m_validating stays true while the message box is up, so the focus loss it causes does not
    // run the check again; the rollback clears it on return.
    QScopedValueRollback<bool> busy(m_validating, true);
    dialogs::plainMessage(message, 64, modMainModule::AppTitle, this);
    box->setText(QStringLiteral("4"));
    box->setFocus();
    return false;
}

void frmTable::Rows_Validate(bool& Cancel)
{
    Cancel = !checkRange(Rows, kRowsRange);
}

void frmTable::Cols_Validate(bool& Cancel)
{
    Cancel = !checkRange(Cols, kColsRange);
}

bool frmTable::eventFilter(QObject* watched, QEvent* e)
{
    // A box is checked when the focus moves on to another control of the dialog, not when another
    // window takes it, nor on the way to Cancel.
    if (e->type() == QEvent::FocusOut && !m_validating && (watched == Rows || watched == Cols)) {
        // Tab, back-tab, mouse and other reasons count as moving within the dialog; any other
        // reason, such as the window losing activation, skips the check.
        const auto reason = static_cast<QFocusEvent*>(e)->reason();
        const bool toControl = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason
            || reason == Qt::MouseFocusReason || reason == Qt::OtherFocusReason;
        if (toControl && QApplication::focusWidget() != CancelCmd) {
            bool cancel = false;
            if (watched == Rows)
                Rows_Validate(cancel);
            else
                Cols_Validate(cancel);
        }
    }
    // The event always goes on to QDialog; a refused box takes the focus back through checkRange.
    return QDialog::eventFilter(watched, e);
}

void frmTable::OkCmd_Click()
{
    double rows = 0;
    // Empty or non-numeric text, 0 and negatives get their own message here, before the range
    // check.
    if (!numberOf(Rows, &rows) || rows <= 0) {
        modMainModule::ShowAlert(QString(), 0,
            QStringLiteral("Please specify a positive integer for the number of table rows."), 16,
            modMainModule::AppTitle);
        return;
    }
    double columns = 0;
    if (!numberOf(Cols, &columns) || columns <= 0) {
        modMainModule::ShowAlert(QString(), 0,
            QStringLiteral("Please specify a positive integer for the number of table columns."), 16,
            modMainModule::AppTitle);
        return;
    }
    // Enter takes OK without leaving the box: the range is checked here too, or a huge table
    // would be built.
    if (!checkRange(Rows, kRowsRange) || !checkRange(Cols, kColsRange))
        return;
    // Whole numbers as the program rounds them: halves to even.
    InsertTableParam.rows = int(std::nearbyint(rows));
    InsertTableParam.columns = int(std::nearbyint(columns));
    // A count in range can still round to 0, for example 0.4; OK then stops here, with the rounded
    // counts already written into InsertTableParam.
    if (InsertTableParam.rows < 1 || InsertTableParam.columns < 1) {
        checkRange(InsertTableParam.rows < 1 ? Rows : Cols, InsertTableParam.rows < 1 ? kRowsRange : kColsRange);
        return;
    }
    // Empty boxes leave the values Form_Load set. Table attributes are copied as typed, while cell
    // attributes and the caption are trimmed.
    if (!TableAttrs->text().isEmpty())
        InsertTableParam.tableAttributes = TableAttrs->text();
    if (!CellAttrs->text().isEmpty())
        InsertTableParam.cellAttributes = CellAttrs->text().trimmed();
    if (!TableCaption->text().isEmpty())
        InsertTableParam.caption = TableCaption->text().trimmed();
    accept();
}

void frmTable::CancelCmd_Click()
{
    // Set before reject, so a caller that reads Cancelled after the dialog ends sees it.
    m_cancelled = true;
    reject();
}

void frmTable::closeEvent(QCloseEvent* e)
{
    // The close box cancels; the dialog then ends as Cancel ends it.
    m_cancelled = true;
    QDialog::closeEvent(e);
}
