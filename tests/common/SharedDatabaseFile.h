#pragma once

// The database file of another program folder in use, as a teacher's program uses the file that
// networkpath.txt names: the program's database, as the test has filled it, is moved into a second
// program folder and the program connects to it there. asOwner() then works as the program of that
// second folder does, on the same file as its own local database. Destroyed, the program works on
// its own folder and file again.

#include "TestProgramFolder.h"

#include "core/Connections.h"
#include "core/Globals.h"
#include "platform/Database.h"
#include "platform/ProgramFolder.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextEdit>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>

class SharedDatabaseFile
{
public:
    SharedDatabaseFile()
        : m_program(platform::programFolder())
    {
        using namespace modMainModule;
        m_owner = std::make_unique<TestProgramFolder>(false);
        platform::setProgramFolder(m_program);
        const QString own = m_program + QStringLiteral("/db/Brenlow.mdb");
        DBConnection.reset();
        QFile::remove(m_owner->databasePath());
        EXPECT_TRUE(QFile::copy(own, m_owner->databasePath()));
        NetworkDatabasePath = m_owner->databasePath();
        std::exception_ptr failure;
        EXPECT_TRUE(ConnectNetworkDatabase(&failure));
        EXPECT_EQ(QuestionImagePath, images());
    }
    ~SharedDatabaseFile()
    {
        using namespace modMainModule;
        DBConnection.reset();
        m_owner.reset();
        platform::setProgramFolder(m_program);
        NetworkDatabasePath.clear();
        ConnectMDBDataBase();
    }
    SharedDatabaseFile(const SharedDatabaseFile&) = delete;
    SharedDatabaseFile& operator=(const SharedDatabaseFile&) = delete;

    // The images folder beside the shared file.
    QString images() const { return m_owner->file(QStringLiteral("db/images")); }
    // A red picture in the program folder's own images folder, as a user inserts one from there.
    QString ownPicture(const QString& name) const
    {
        const QString path = m_program + QStringLiteral("/db/images/") + name;
        QImage image(6, 6, QImage::Format_RGB32);
        image.fill(Qt::red);
        EXPECT_TRUE(image.save(path));
        return path;
    }
    // The colour of a picture beside the shared file; Qt::transparent when it is not there.
    QColor besideTheFile(const QString& name) const
    {
        const QImage image(images() + QLatin1Char('/') + name);
        return image.isNull() ? QColor(Qt::transparent) : image.pixelColor(0, 0);
    }

    // From now on the program is the one whose own file it is.
    void asOwner()
    {
        modMainModule::DBConnection.reset();
        platform::setProgramFolder(m_owner->path());
        modMainModule::ConnectMDBDataBase();
        modMainModule::ConnectedDatabaseText = QStringLiteral("Local DataBase");
        EXPECT_EQ(modMainModule::QuestionImagePath, images());
    }

    // The src of every picture of an HTML text.
    static QStringList sources(const QString& html)
    {
        static const QRegularExpression src(
            QStringLiteral("src=\"([^\"]+)\""), QRegularExpression::CaseInsensitiveOption);
        QStringList found;
        for (auto it = src.globalMatch(html); it.hasNext();)
            found << it.next().captured(1);
        return found;
    }
    // The colour of each picture of the text as the view loads it: Qt::transparent for one it cannot
    // show.
    static QList<QColor> shown(QTextEdit* view, const QString& html)
    {
        QList<QColor> colours;
        for (const QString& path : sources(html)) {
            const QImage image
                = view->loadResource(QTextDocument::ImageResource, QUrl::fromLocalFile(path)).value<QImage>();
            colours << (image.isNull() ? QColor(Qt::transparent) : image.pixelColor(0, 0));
        }
        return colours;
    }

private:
    QString m_program;
    std::unique_ptr<TestProgramFolder> m_owner;
};
