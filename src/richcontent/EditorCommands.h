#pragma once

// The editing commands of the editor's toolbar, applied to a document through a text cursor:
// character formats, alignment, lists, indents, block formats and tables. No widget is needed,
// so each command is testable on a bare QTextDocument.

#include <QString>

class QTextCursor;

namespace richcontent {

// What the insert-table dialog hands to the insert-table command.
struct TableParameters
{
    int rows = 4;
    int columns = 4;
    QString tableAttributes; // the TABLE tag's attributes as written ("" for none)
    QString cellAttributes; // each cell tag's attributes as written ("" for none)
    QString caption; // the caption text ("" for none)
};

// The process-wide parameters of the next table to insert; the dialog fills them anew each time.
inline TableParameters InsertTableParam;

namespace EditorCommands {

// The numbered commands the toolbar sends.
enum Command {
    Bold = 5000,
    Copy = 5002,
    Cut = 5003,
    DeleteCells = 5005,
    DeleteColumns = 5006,
    DeleteRows = 5007,
    FindText = 5008,
    Indent = 5018,
    InsertCell = 5019,
    InsertColumn = 5020,
    InsertRow = 5021,
    InsertTable = 5022,
    Italic = 5023,
    JustifyCenter = 5024,
    JustifyLeft = 5025,
    JustifyRight = 5026,
    OrderList = 5030,
    Outdent = 5031,
    Paste = 5032,
    Redo = 5033,
    BackColor = 5042,
    BlockFormat = 5043,
    FontName = 5044,
    FontSize = 5045,
    ForeColor = 5046,
    SplitCell = 5047,
    Underline = 5048,
    Undo = 5049,
    UnorderList = 5051,
};

// The status of a command where the cursor stands: 0 not supported, 1 disabled, 3 enabled.
int status(const QTextCursor& cursor, int command);
inline bool isEnabled(const QTextCursor& cursor, int command)
{
    return status(cursor, command) > 2;
}

// Runs a formatting or table command on the selection (or, for character formats without a
// selection, on what is typed next). `argument` is the colour ("#rrggbb"), the font name, the size
// ("1" to "7") or the block format name. Commands the document alone cannot run (clipboard, undo,
// find) do nothing here. Table commands outside a table do nothing.
void exec(QTextCursor& cursor, int command, const QString& argument = QString());

// The named text commands: "Superscript", "Subscript" and "StrikeThrough" toggle that format.
void execDocumentCommand(QTextCursor& cursor, const QString& name);

// Inserts a table at the cursor; the attribute texts and the caption are written back as given.
void insertTable(QTextCursor& cursor, const TableParameters& parameters);

// The block formats offered by the style combo, in order.
const QStringList& blockFormatNames();

} // namespace EditorCommands

} // namespace richcontent
