#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QFileDialog;
class QMessageBox;
class QWidget;

// The one seam every message box, question and file dialog of the program passes through.
// In tests a scripted responder answers and records; nothing modal then blocks.
namespace dialogs {

enum class Kind { Alert, Plain, OpenFile, SaveFile, Folder, Color, Font };

struct Request
{
    Kind kind = Kind::Alert;
    QString caption; // the window's caption as shown
    QString text; // message text, or the file filter for file dialogs
    QString location; // alerts: where the program raised it ("frmQuizloom - Form_Load")
    int style = 0; // message box style number
    QString buttonType; // skinned box: "OK", "OK_CANCEL", "YES", "YES_NO"
    QString imageType; // skinned box: "EXCLAMATION", "INFORMATION", "CRITICAL"
    QString initial; // file dialogs: initial folder or file
    QColor color; // colour and font dialogs: the colour preset
    QFont font; // font dialog: the font preset
};

struct Answer
{
    int result = 0; // message boxes: 6 Yes, 7 No/Cancel, 0 OK (plain boxes: 1 OK, 2 Cancel, 6, 7)
    QString path; // file and folder dialogs: the chosen path, "" for cancel
    QColor color; // colour and font dialogs: the chosen colour; invalid for cancel (font: unchanged)
    std::optional<QFont> font; // font dialog: the chosen font; none for cancel
};

using Responder = std::function<Answer(const Request&)>;

void setResponder(Responder responder);
void clearResponder();
bool hasResponder();
// Asks the responder; only valid while one is set.
Answer respond(const Request& request);

// Plain platform message box (no skin). Buttons: QMessageBox-like style numbers
// (0 OK, 1 OK/Cancel, 4 Yes/No, + 16 critical, 32 question, 48 exclamation, 64 information).
// Answers 1 OK, 2 Cancel, 6 Yes, 7 No.
int plainMessage(const QString& text, int style, const QString& title, QWidget* parent = nullptr);
// Gives a plain box its title, text (shown as it stands, never as markup), picture and buttons.
void preparePlainBox(QMessageBox& box, const QString& text, int style, const QString& title);

QString getOpenFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filter);
QString getSaveFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filter);
// The folder picker: the caption is its prompt, shown in the dialog above the folders and as its
// title; it opens at `folder` (when not empty).
QString getExistingDirectory(QWidget* parent, const QString& caption, const QString& folder);
void prepareFolderDialog(QFileDialog& dialog, const QString& prompt, const QString& folder);

// The colour dialog: the chosen colour, nothing when cancelled.
std::optional<QColor> getColor(QWidget* parent, const QColor& initial, const QString& caption = {});

// The font dialog with a text colour: both as chosen, nothing when cancelled.
struct FontChoice
{
    QFont font;
    QColor color;
};
std::optional<FontChoice> getFont(QWidget* parent, const FontChoice& initial, const QString& caption = {});

} // namespace dialogs
