#include "upload/CaptionButton.h"

#include "controls/WindowKit.h"
#include "core/WindowChrome.h"
#include "platform/ClickableImage.h"

namespace upload {

platform::ClickableImage* makeCaptionButton(
    QWidget* parent, const QString& name, const QString& caption, const QRect& place)
{
    platform::ClickableImage* picture[2];
    const QString stem = name.startsWith(QLatin1String("lbl")) ? name.mid(3) : name;
    for (int i = 0; i < 2; ++i) {
        picture[i] = new platform::ClickableImage(parent);
        picture[i]->setObjectName(QStringLiteral("img%1_%2").arg(stem).arg(i));
        picture[i]->setGeometry(place);
        picture[i]->setPixmap(chrome::ownButtonPicture(QString(), place.size(), i == 1));
    }
    picture[1]->hide();

    auto* label = new platform::ClickableImage(parent);
    label->setObjectName(name);
    label->setText(caption);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(windowkit::verdana(8.25, true));
    label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    label->setGeometry(place);
    label->setCursor(Qt::PointingHandCursor);
    QObject::connect(label, &platform::ClickableImage::entered, label, [picture] {
        picture[1]->show();
        picture[0]->hide();
    });
    QObject::connect(label, &platform::ClickableImage::left, label, [picture] {
        picture[0]->show();
        picture[1]->hide();
    });
    return label;
}

} // namespace upload
