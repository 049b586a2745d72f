#pragma once

#include "core/ChildForm.h"

#include <QWidget>

class MenuPicture;
class QLineEdit;
namespace platform {
class ClickableImage;
}

// The choice of the database file the program works on (administrators only).
class frmConfig : public QWidget, public IChildForm
{
    Q_OBJECT
public:
    explicit frmConfig(QWidget* parent = nullptr);
    ~frmConfig() override;

    QString MenuName() const override { return QStringLiteral("Configuration"); }
    QString MenuItemName() const override { return QStringLiteral("Database"); }
    bool CloseForm() override;
    int ExecuteAction(int, long = 0) override { return 0; }
    void ZOrder(int position = 0) override;

    void Form_Activate();
    void lblBrowseAccess_Click();
    void lblMDBConnect_Click();
    void imgClose_Click();

    // Test-opens the chosen file; 0 or the error number (the previous connection stays on failure).
    long OpenMDB();
    static bool FileExists(const QString& sPathName);

    QLineEdit* txtAccessFile() const { return m_txtAccessFile; }

protected:
    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void unloadSelf();

    QLineEdit* m_txtAccessFile = nullptr;
    platform::ClickableImage* m_lblBrowseAccess = nullptr;
    platform::ClickableImage* m_lblMDBConnect = nullptr;
    MenuPicture* m_imgClose[2] = {};
    QString m_path;
    int m_intMode = 0;
};
