/*
 * Routes every message box and every file, folder, colour and font question to one of three
 * answerers, checked in this order by each entry point: an installed responder, an unattended
 * answer in test mode, or a real Qt dialog. The responder lives in one function-local slot that
 * setResponder, clearResponder, hasResponder and respond share. A Request carries the caption,
 * text and presets, and only the Answer fields of that kind are read back. Plain boxes turn style
 * numbers into a QMessageBox's icon and buttons, and turn the pressed button back into 1, 2, 6 or
 * 7. A cancel comes back as an empty path or an empty optional.
 */
#include "platform/Dialogs.h"

#include "platform/ProgramFolder.h"
#include "platform/TitleBand.h"
#include "platform/WaitCursor.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QMessageBox>
#include <cstdio>

namespace dialogs {

namespace {
// A function-local static, so the slot exists on first use whatever order globals start in; it
// starts empty, so hasResponder is false until setResponder runs.
Responder& responderSlot()
{
    static Responder r;
    return r;
}
} // namespace

void setResponder(Responder responder)
{
    responderSlot() = std::move(responder);
}

void clearResponder()
{
    responderSlot() = nullptr;
}

bool hasResponder()
{
    return static_cast<bool>(responderSlot());
}

Answer respond(const Request& request)
{
    // Calls the slot as it stands: with no responder set, the empty std::function throws
    // std::bad_function_call, so every caller here checks hasResponder first.
    return responderSlot()(request);
}

void preparePlainBox(QMessageBox& box, const QString& text, int style, const QString& title)
{
    box.setWindowTitle(title.isEmpty() ? QGuiApplication::applicationDisplayName() : title);
    // The box carries its caption itself, also where the desktop frames no windows.
    if (!box.findChild<platform::TitleBand*>()) {
        platform::TitleBand::attach(&box, false);
        box.setContentsMargins(0, platform::TitleBand::kHeight, 0, 0);
    }
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    // Bits 4 to 6 choose the picture and bits 0 to 2 the buttons: style 36 gives 36 & 0x70 = 32, a
    // question mark, and 36 & 0x7 = 4, Yes and No.
    const int icon = style & 0x70;
    box.setIcon(icon == 16 ? QMessageBox::Critical
            : icon == 32   ? QMessageBox::Question
            : icon == 48   ? QMessageBox::Warning
            : icon == 64   ? QMessageBox::Information
                           : QMessageBox::NoIcon);
    switch (style & 0x7) {
    case 1:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case 3:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    case 4:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    // Style 0 and any button number not listed, 2 and 5 among them, show OK alone.
    default:
        box.setStandardButtons(QMessageBox::Ok);
    }
}

int plainMessage(const QString& text, int style, const QString& title, QWidget* parent)
{
    platform::ArrowCursor arrow;
    if (hasResponder()) {
        Request r;
        r.kind = Kind::Plain;
        r.caption = title;
        r.text = text;
        r.style = style;
        return respond(r).result;
    }
    if (platform::isTestMode()) {
        // Unattended: say what would be shown and take the harmless answer.
        std::fprintf(stderr, "%s: %s\n", title.toLocal8Bit().constData(), text.toLocal8Bit().constData());
        // Yes/No answers 7 (No), OK/Cancel answers 2 (Cancel), and any other style answers 1 (OK).
        return (style & 0x7) == 4 ? 7 : (style & 0x7) == 1 ? 2 : 1;
    }
    QMessageBox box(parent);
    preparePlainBox(box, text, style, title);
    // Maps the pressed button back to the style numbers; Ok and any result not listed give 1.
    switch (box.exec()) {
    case QMessageBox::Yes:
        return 6;
    case QMessageBox::No:
        return 7;
    case QMessageBox::Cancel:
        return 2;
    default:
        return 1;
    }
}

// The responder sees the filter as text and the folder as initial; a test run answers with an
// empty path, as a cancelled dialog would.
static QString askFile(Kind kind, QWidget* parent, const QString& caption, const QString& folder, const QString& filter)
{
    if (hasResponder()) {
        Request r;
        r.kind = kind;
        r.caption = caption;
        r.text = filter;
        r.initial = folder;
        return respond(r).path;
    }
    if (platform::isTestMode())
        return {};
    switch (kind) {
    case Kind::OpenFile:
        return QFileDialog::getOpenFileName(parent, caption, folder, filter);
    case Kind::SaveFile:
        return QFileDialog::getSaveFileName(parent, caption, folder, filter);
    // Kind::Folder lands here: the answer is the first selected entry, or empty when the dialog is
    // cancelled or nothing is selected.
    default: {
        QFileDialog dialog(parent);
        prepareFolderDialog(dialog, caption, folder);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        return dialog.selectedFiles().constFirst();
    }
    }
}

void prepareFolderDialog(QFileDialog& dialog, const QString& prompt, const QString& folder)
{
    // Our own dialog, so that the prompt stands inside it above the folders, where it is read, and
    // not only in a title bar the desktop may not show.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Offers directories only and accepts a folder rather than a file; an empty folder leaves the
    // dialog at its own starting place.
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setWindowTitle(prompt);
    dialog.setLabelText(QFileDialog::LookIn, prompt);
    if (!folder.isEmpty())
        dialog.setDirectory(folder);
}

QString getOpenFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filter)
{
    return askFile(Kind::OpenFile, parent, caption, folder, filter);
}

QString getSaveFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filter)
{
    return askFile(Kind::SaveFile, parent, caption, folder, filter);
}

QString getExistingDirectory(QWidget* parent, const QString& caption, const QString& folder)
{
    return askFile(Kind::Folder, parent, caption, folder, {});
}

std::optional<QColor> getColor(QWidget* parent, const QColor& initial, const QString& caption)
{
    if (hasResponder()) {
        Request r;
        r.kind = Kind::Color;
        r.caption = caption;
        r.color = initial;
        const Answer a = respond(r);
        // The responder cancels by returning an invalid colour, the same sign QColorDialog gives.
        if (!a.color.isValid())
            return std::nullopt;
        return a.color;
    }
    if (platform::isTestMode())
        return std::nullopt;
    const QColor chosen = QColorDialog::getColor(initial, parent, caption);
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}

std::optional<FontChoice> getFont(QWidget* parent, const FontChoice& initial, const QString& caption)
{
    if (hasResponder()) {
        Request r;
        r.kind = Kind::Font;
        r.caption = caption;
        r.color = initial.color;
        r.font = initial.font;
        const Answer a = respond(r);
        if (!a.font)
            return std::nullopt;
        // A responder that leaves the colour invalid keeps the preset colour, so it need only
        // answer the font.
        return FontChoice { *a.font, a.color.isValid() ? a.color : initial.color };
    }
    if (platform::isTestMode())
        return std::nullopt;
    // Qt's font dialog offers no colour: the text keeps the preset one.
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, initial.font, parent, caption);
    if (!ok)
        return std::nullopt;
    return FontChoice { chosen, initial.color };
}

} // namespace dialogs
