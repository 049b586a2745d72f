// The exception window against the test FTP server: the recorded files listed and counted, sent
// again (a refusal stops the run and keeps the rest), an empty list, paths with blanks and
// apostrophes, missing settings, removing the records, and the window made by name.

#include "UploadTestSupport.h"

#include "upload/RegisterUploadForms.h"
#include "upload/frmException.h"

#include <QLabel>
#include <QListWidget>

using namespace modMainModule;

namespace {

QStringList lines(const QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

} // namespace

class ExceptionWindowTest : public FtpServerTest
{
protected:
    // Local pictures recorded as not sent; answers their paths in order.
    QStringList record(const QStringList& names)
    {
        QStringList paths;
        for (const QString& name : names) {
            const QString path = localFile(QStringLiteral("db/images/") + name, "picture " + name.toUtf8());
            ExceptionImageStore(*DBConnection).add(path);
            paths << path;
        }
        return paths;
    }
};

TEST_F(ExceptionWindowTest, TheRecordsAreListedAndSentAgain)
{
    const QStringList paths
        = record({ QStringLiteral("a.jpg"), QStringLiteral("it's a picture.jpg"), QStringLiteral("c.PNG") });
    frmException w;
    EXPECT_EQ(lines(w.lstImages()), paths);
    EXPECT_EQ(w.lblTotalImageError()->text(), QStringLiteral("3"));

    w.lblImageUpload_Click();
    EXPECT_TRUE(dialogs->asked().isEmpty()) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    for (const QString& name :
        { QStringLiteral("a.jpg"), QStringLiteral("it's a picture.jpg"), QStringLiteral("c.PNG") })
        EXPECT_EQ(readBytes(remote(QStringLiteral("images/") + name)), "picture " + name.toUtf8())
            << name.toStdString();
    EXPECT_TRUE(exceptionRows().isEmpty());
    EXPECT_EQ(ExceptionUploadCount, 3);
    EXPECT_EQ(ExceptionUploadLog,
        QStringLiteral("\r\nimage:") + paths.join(QStringLiteral("Uploaded\r\nimage:")) + QStringLiteral("Uploaded"));
    EXPECT_EQ(FailedPictureCount, 0);
    EXPECT_EQ(w.lblTotalImageError()->text(), QStringLiteral("0"));
    EXPECT_EQ(w.lblTransferImage()->text(), QStringLiteral("Transfering image 3 of 3"));
    EXPECT_EQ(w.lblUploadImage()->text(), QString());
}

TEST_F(ExceptionWindowTest, ARefusalStopsTheRunAndKeepsTheRecordsFromThereOn)
{
    const QStringList paths = record({ QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg") });
    // The server cannot store b.jpg: a folder of that name is in the way.
    QDir(home).mkpath(QStringLiteral("images/b.jpg"));
    frmException w;
    w.lblImageUpload_Click();

    EXPECT_EQ(exceptionRows(), paths.mid(1));
    EXPECT_EQ(FailedPictureCount, 1);
    EXPECT_EQ(ExceptionUploadCount, 1);
    EXPECT_EQ(readBytes(remote(QStringLiteral("images/a.jpg"))), QByteArray("picture a.jpg"));
    EXPECT_FALSE(QFileInfo::exists(remote(QStringLiteral("images/c.jpg"))));
    // The server's answer is shown.
    ASSERT_EQ(dialogs->count(), 1);
    EXPECT_TRUE(dialogs->last().text.contains(QStringLiteral("550"))) << dialogs->last().text.toStdString();
    EXPECT_EQ(w.lblTransferImage()->text(), QStringLiteral("Transfering image 2 of 3"));

    // The next run sends the rest once the server takes them.
    QDir(remote(QStringLiteral("images/b.jpg"))).removeRecursively();
    w.lblRefresh_Click();
    EXPECT_EQ(w.lblTotalImageError()->text(), QStringLiteral("2"));
    w.lblImageUpload_Click();
    EXPECT_TRUE(exceptionRows().isEmpty());
    EXPECT_EQ(FailedPictureCount, 1);
}

TEST_F(ExceptionWindowTest, AnEmptyListHasNothingToSend)
{
    frmException w;
    EXPECT_EQ(w.lblTotalImageError()->text(), QStringLiteral("0"));
    w.lblImageUpload_Click();
    ASSERT_EQ(dialogs->count(), 1);
    EXPECT_EQ(dialogs->last().text, QStringLiteral("No image found for upload."));
    EXPECT_EQ(dialogs->last().caption, QStringLiteral("Upload Images"));
    EXPECT_EQ(w.lblTransferImage()->text(), QStringLiteral("Transfering image 0 of 0"));
    EXPECT_EQ(w.lblTotalImageError()->text(), QStringLiteral("0"));
}

TEST_F(ExceptionWindowTest, ARefusedLogOnStopsAtTheFirstFile)
{
    record({ QStringLiteral("a.jpg"), QStringLiteral("b.jpg") });
    FtpPassword = QStringLiteral("not-the-password");
    frmException w;
    w.lblImageUpload_Click();
    EXPECT_EQ(exceptionRows().size(), 2);
    EXPECT_EQ(FailedPictureCount, 1);
    EXPECT_EQ(count(QStringLiteral("STOR")), 0);
    ASSERT_EQ(dialogs->count(), 1);
    EXPECT_FALSE(dialogs->last().text.contains(QStringLiteral("not-the-password")));
}

TEST_F(UploadTest, WithoutSettingsTheWindowCannotLogOn)
{
    ExceptionImageStore(*DBConnection).add(localFile(QStringLiteral("db/images/a.jpg"), "a"));
    frmException w;
    w.show();
    w.lblImageUpload_Click();
    ASSERT_EQ(dialogs->count(), 1);
    EXPECT_EQ(dialogs->last().text, QStringLiteral("Please enter a FTP server, user name and password."));
    EXPECT_EQ(dialogs->last().caption, QStringLiteral("LogOn Failed"));
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(exceptionRows().size(), 1);
}

TEST_F(UploadTest, RemoveImagesForgetsEveryRecord)
{
    ExceptionImageStore store(*DBConnection);
    store.add(QStringLiteral("/pictures/a.jpg"));
    store.add(QStringLiteral("/pictures/A.jpg"));
    store.add(QStringLiteral("/pictures/a.jpg"));
    // Paths differing in letter case are different files.
    EXPECT_EQ(store.list(), (QStringList { QStringLiteral("/pictures/a.jpg"), QStringLiteral("/pictures/A.jpg") }));
    EXPECT_EQ(store.remove(QStringLiteral("/pictures/A.jpg")), 1);
    EXPECT_EQ(store.list(), QStringList { QStringLiteral("/pictures/a.jpg") });

    frmException w;
    EXPECT_EQ(w.lblTotalImageError()->text(), QStringLiteral("1"));
    w.lblRemoveImages_Click();
    EXPECT_TRUE(exceptionRows().isEmpty());
    EXPECT_EQ(w.lstImages()->count(), 0);
    EXPECT_EQ(w.lblTotalImageError()->text(), QStringLiteral("0"));
}

TEST_F(UploadTest, TheExceptionWindowIsMadeByName)
{
    RegisterUploadForms();
    std::unique_ptr<QWidget> w(Forms::create(QStringLiteral("frmException")));
    ASSERT_NE(qobject_cast<frmException*>(w.get()), nullptr);
    EXPECT_EQ(w->objectName(), QStringLiteral("frmException"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Exception"));
    EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frmException")));
}
