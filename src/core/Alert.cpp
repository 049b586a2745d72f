/*
 * Shows the program's one message box and the questions built on it, and answers without a window
 * when none can be shown. ShowAlert turns a style into button and image types, then takes the
 * first path that applies: no owner window, an installed dialog responder, unattended test mode,
 * and finally a modal frmAlert. Each path stores its answer in the shared AlertResult before
 * returning it. Unload_Confirmation and ReportError reach the user only through ShowAlert.
 */
#include "core/Alert.h"

#include "core/ChildForm.h"
#include "core/Forms.h"
#include "core/Globals.h"
#include "core/Texts.h"
#include "core/frmAlert.h"
#include "platform/Dialogs.h"
#include "platform/Error.h"
#include "platform/ProgramFolder.h"
#include "platform/WaitCursor.h"

#include <QApplication>
#include <QPointer>
#include <cstdio>

namespace modMainModule {

// Only an exact "OK" button type counts as a notice; every other button type counts as a question.
bool IsQuestionStyle(int style)
{
    QString buttons, image;
    frmAlert::styleToTypes(style, buttons, image);
    return buttons != QLatin1String("OK");
}

namespace {

// The answer of a box nobody saw: OK for a notice, else the answer that changes nothing.
int unseenAnswer(const QString& buttonType)
{
    if (buttonType == QLatin1String("OK"))
        return 0;
    // A Yes/No/Cancel box gets frmAlert's cancelled code, and any other question gets 7, the No
    // answer, so an unseen question never answers 6.
    return buttonType == QLatin1String("YES_NO_CANCEL") ? frmAlert::kCancelled : 7;
}

} // namespace

int ShowAlert(const QString& location, long /*errorNumber*/, const QString& text, int style, const QString& title)
{
    try {
        QString buttonType, imageType;
        frmAlert::styleToTypes(style, buttonType, imageType);
        // An empty title falls back to the location. ShowInfoMessage passes no location, so an
        // empty caption there leaves the box untitled.
        const QString formCaption = !title.isEmpty() ? title : location;

        QWidget* owner = Forms::find(QStringLiteral("frmLogin"));
        if (!owner)
            owner = Forms::find(QStringLiteral("mdiMain"));
        if (!owner) {
            // Nothing can be shown: a question never seen must not answer Yes.
            AlertResult = unseenAnswer(buttonType);
            return AlertResult;
        }

        platform::ArrowCursor arrow;
        // A registered responder receives the whole request, and its result becomes the answer; no
        // widget is created.
        if (dialogs::hasResponder()) {
            dialogs::Request r;
            r.kind = dialogs::Kind::Alert;
            r.caption = frmAlert::captionFor(formCaption);
            r.text = text;
            r.location = location;
            r.style = style;
            r.buttonType = buttonType;
            r.imageType = imageType;
            AlertResult = dialogs::respond(r).result;
            return AlertResult;
        }

        if (platform::isTestMode()) {
            // Unattended: nothing modal may wait for a person.
            std::fprintf(stderr, "%s: %s\n", frmAlert::captionFor(formCaption).toLocal8Bit().constData(),
                text.toLocal8Bit().constData());
            AlertResult = unseenAnswer(buttonType);
            return AlertResult;
        }

        // Any earlier alert box is unloaded and pending events are processed before the new box is
        // created and registered with Forms.
        Forms::unload(QStringLiteral("frmAlert"));
        QApplication::processEvents();
        QPointer<frmAlert> box = new frmAlert(owner);
        box->FormCaption = formCaption;
        box->Message = text;
        box->ButtonType = buttonType;
        box->ImageType = imageType;
        Forms::add(box);
        box->Form_Load();
        // AlertResult is set before exec, so a box that closes without recording an answer leaves
        // the same answer an unseen box would.
        AlertResult = unseenAnswer(buttonType);
        box->exec();
        // QPointer becomes null if the box was destroyed during exec, and the delete then does
        // nothing.
        delete box;
        return AlertResult;
    } catch (...) {
        return 0;
    }
}

void ShowInfoMessage(const QString& text, const QString& caption)
{
    ShowAlert(QString(), -1, text, 0, caption);
}

int Unload_Confirmation(QWidget* form, const QString& caption, int screenMode)
{
    try {
        platform::WaitCursor wait;
        const QString title = AppTitle + QStringLiteral(" : ") + caption;
        const bool isMain = form && form->objectName() == QLatin1String("mdiMain");
        IChildForm* child = dynamic_cast<IChildForm*>(form);

        // Only a changed window in adding or editing mode (0 or 1) gets the save question. The
        // dirty flag is cleared first and set again only when the save (INT_SAVE with the requery
        // selector) reports a failure.
        if (child && child->IsDirty() && (screenMode == 0 || screenMode == 1)) {
            child->setIsDirty(false);
            const QString question = isMain ? GetMessageText(QStringLiteral("frmMDI"), QStringLiteral("Exit-confirm"))
                                            : GetMessageText(QStringLiteral("Common"), QStringLiteral("save_confirm"));
            if (ShowAlert(QString(), -1, question, 36, title) == 6) {
                if (child->ExecuteAction(2, -1) != 0)
                    child->setIsDirty(true);
            } else {
                child->ExecuteAction(5, -1); // list again from the first page
            }
            // This branch returns 1 whichever answer was given.
            return 1;
        }

        // The ternary binds before the concatenation, so the main window asks its exit text alone,
        // while other windows get close_confirm followed by the caption and " form?".
        const QString question = isMain ? GetMessageText(QStringLiteral("frmMDI"), QStringLiteral("Exit-confirm"))
                                        : GetMessageText(QStringLiteral("Common"), QStringLiteral("close_confirm"))
                + QStringLiteral(" ") + caption + QStringLiteral(" form?");
        // Yes (6) gives 0; No, Cancel or an unseen box gives 1.
        return ShowAlert(QString(), -1, question, 36, title) == 6 ? 0 : 1;
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("modMainModule - Unload_Confirmation"), e);
        return 0;
    }
}

void ReportError(const QString& location, long number, const QString& description)
{
    ShowAlert(location, number, description, 16, AppTitle);
}

void ReportError(const QString& location, const std::exception& error)
{
    // A platform::Error keeps its own number and description; any other exception is reported as
    // number 0 with its what() text read as UTF-8.
    if (const auto* e = dynamic_cast<const platform::Error*>(&error))
        ReportError(location, e->number(), e->description());
    else
        ReportError(location, 0, QString::fromUtf8(error.what()));
}

} // namespace modMainModule
