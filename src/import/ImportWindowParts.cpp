/*
 * Shared helpers for the import windows: laying out wrapped note labels, building a program
 * subfolder path and the note texts, colouring text, styling button captions and opening the
 * program database. stackNotes sets each label's font and geometry itself, so the labels must
 * already exist. openProgramDatabase changes the caller's connection only when the file opens.
 */
#include "import/ImportWindowParts.h"

#include "core/DatabaseFileRoutines.h"
#include "platform/Database.h"
#include "platform/Error.h"
#include "platform/ProgramFolder.h"
#include "platform/WaitCursor.h"

#include <QDir>
#include <QLabel>

namespace importparts {

void stackNotes(const QList<QLabel*>& notes, int left, int top, int width, int bottom)
{
    if (notes.isEmpty())
        return;
    // Each pass lays out every note again at the new size. Starting from 10 points, it tries 10,
    // 9.25 and 8.5. It then stops at 8.5, because 7.75 is below 8, even if the notes still run
    // past bottom.
    for (double points = notes.first()->font().pointSizeF();; points -= 0.75) {
        int y = top;
        for (QLabel* note : notes) {
            QFont f = note->font();
            f.setPointSizeF(points);
            note->setFont(f);
            note->setWordWrap(true);
            const int height = note->heightForWidth(width);
            note->setGeometry(left, y, width, height);
            y += height;
        }
        if (y <= bottom || points - 0.75 < 8)
            return;
    }
}

QString programSubfolder(const QString& name)
{
    return QDir::toNativeSeparators(QDir(platform::programFolder()).filePath(name));
}

QString sameFileNote()
{
    return QStringLiteral("2) If you import data from same file again, duplicate question entries will be created.");
}

QString chapterNumberNote()
{
    return QStringLiteral("3) If the chapters/topics are selected from the list, then the chapter/topic number in the "
                          "import file will be ignored.");
}

void colour(QWidget* w, const QColor& c)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, c);
    w->setPalette(pal);
}

windowkit::ButtonLook buttonLook(const QString& tip)
{
    windowkit::ButtonLook look;
    look.font = fontOf("MS Sans Serif", 9.75, true);
    look.tip = tip;
    return look;
}

int openProgramDatabase(std::unique_ptr<db::Connection>& connection)
{
    // The connection is left as it was when the file does not open.
    std::unique_ptr<db::Connection> opened;
    const int r = DatabaseFileRoutines::OpenDestMDB(opened);
    // Only a zero result replaces the caller's connection, and the old one is released at that
    // point.
    if (r == 0)
        connection = std::move(opened);
    return r;
}

} // namespace importparts
