#include "import/ImportWindowParts.h"

#include "core/DatabaseFileRoutines.h"
#include "core/WindowChrome.h"
#include "platform/ClickableImage.h"
#include "platform/Database.h"
#include "platform/Error.h"
#include "platform/WaitCursor.h"

#include <QLabel>

namespace importparts {

QFont fontOf(const char* family, double points, bool bold)
{
    QFont f { QString::fromLatin1(family) };
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

QLabel* makeLabel(QWidget* parent, const QString& name, const QString& text, const QRect& place)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(place);
    return label;
}

void colour(QWidget* w, const QColor& c)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, c);
    w->setPalette(pal);
}

QLabel* buttonPicture(QWidget* parent, const QString& name, const QRect& place, bool hover)
{
    auto* image = new QLabel(parent);
    image->setObjectName(name);
    image->setGeometry(place);
    image->setPixmap(chrome::ownButtonPicture(QString(), place.size(), hover));
    return image;
}

platform::ClickableImage* imageButton(
    QWidget* parent, const QString& name, const QString& caption, const QString& tip, const QRect& place)
{
    auto* button = new platform::ClickableImage(parent);
    button->setObjectName(name);
    button->setGeometry(place);
    button->setText(caption);
    button->setAlignment(Qt::AlignCenter);
    button->setFont(fontOf("MS Sans Serif", 9.75, true));
    button->setToolTip(tip);
    colour(button, Qt::white);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

int openProgramDatabase(std::unique_ptr<db::Connection>& connection)
{
    // The connection is left as it was when the file does not open.
    std::unique_ptr<db::Connection> opened;
    const int r = DatabaseFileRoutines::OpenDestMDB(opened);
    if (r == 0)
        connection = std::move(opened);
    return r;
}

} // namespace importparts
