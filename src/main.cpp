/*
 * Sets the application names and version, registers the forms, and then enters the event loop
 * unless modMainModule::Main returns false, in which case it exits with 0.
 */
#include "core/Startup.h"
#include "shell/RegisterForms.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quizloom"));
    QApplication::setApplicationDisplayName(QStringLiteral("Quizloom 5.2"));
    QApplication::setApplicationVersion(QStringLiteral("5.2.0"));
    QApplication::setQuitOnLastWindowClosed(true);

    RegisterForms();
    if (!modMainModule::Main())
        return 0;
    return app.exec();
}
