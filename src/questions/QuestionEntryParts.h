#pragma once

// Small pieces the question window's two source files share.

#include "core/Globals.h"
#include "forms/CatalogueParts.h"
#include "platform/Twips.h"

#include <QLabel>
#include <QPalette>
#include <QRegularExpression>
#include <QString>
#include <QWidget>

namespace questionentry {

inline const QString kContainsImage = QStringLiteral("Contains image...");

// The blocks of a question's HTML kept apart on one line: every run of block tags (paragraphs,
// breaks, list items, tables and their parts, divisions, headings, quotations, preformatted text,
// rules; opened or closed, in any case) with the white space around it becomes one blank.
QString joinBlocks(const QString& html);
// The same written as the regular expression it follows, for texts that hold letters whose case
// the expression matches beyond ASCII.
const QRegularExpression& blockRun();

// The built-in administrator, who enters questions for other users: known by the signed-in user id
// as user ids are always compared, without regard to letter case.
inline bool signedInAsAdmin()
{
    return modMainModule::CurrentUserId.toCaseFolded() == QStringLiteral("admin");
}

// An answer row's text under the pointer of its Edit button, and at rest.
constexpr long kHoverColour = 13697023; // RGB 255, 255, 208
constexpr long kRestColour = 16777215; // white

inline void setLabelBack(QLabel* label, long vbColour)
{
    QPalette pal = label->palette();
    pal.setColor(QPalette::Window, platform::vbColor(vbColour));
    label->setPalette(pal);
}

inline void setForeColour(QLabel* label, const QColor& colour)
{
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, colour);
    label->setPalette(pal);
}

// A row text that is markup (a document, a fragment or a picture) rather than typed plain text.
inline bool looksLikeHtml(const QString& text)
{
    static const QRegularExpression tag(
        QStringLiteral("<(/?[A-Za-z][A-Za-z0-9]*)(\\s[^>]*)?/?>|<!DOCTYPE"), QRegularExpression::CaseInsensitiveOption);
    return tag.match(text).hasMatch();
}

// Raises SettingComboValue for a scope, so the handlers of the controls set meanwhile do nothing,
// and puts back the value it had.
class Quietly
{
public:
    Quietly()
        : m_old(modMainModule::SettingComboValue)
    {
        modMainModule::SettingComboValue = true;
    }
    ~Quietly() { modMainModule::SettingComboValue = m_old; }
    Quietly(const Quietly&) = delete;
    Quietly& operator=(const Quietly&) = delete;

private:
    bool m_old;
};

// A row control's top in twips, kept beside its pixels so that moves add up without rounding.
inline void setTopTw(QWidget* w, int twips)
{
    w->setProperty("topTw", twips);
    w->move(w->x(), platform::tw(twips));
}

inline void setLeftWidthTw(QWidget* w, int left, int width)
{
    w->setGeometry(platform::tw(left), w->y(), platform::tw(width), w->height());
}

// The id (second column) of a list's chosen row; 0 with none.
inline qint64 chosenTypeId(const TwoColumnCombo* list)
{
    return catalogue::chosenId(list);
}

} // namespace questionentry
