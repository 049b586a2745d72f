#include "shell/frmSplash.h"

#include "core/Globals.h"
#include "platform/Twips.h"

#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

frmSplash::frmSplash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    setWindowTitle(modMainModule::ProjectTitle);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("imgSplash"));
    picture->setAlignment(Qt::AlignCenter);
    picture->setText(modMainModule::ProjectTitle);
    picture->setMinimumSize(400, 250);
    layout->addWidget(picture);
}
