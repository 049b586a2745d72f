#pragma once

#include "shell/AdminWindow.h"

class QLineEdit;
namespace platform {
class ClickableImage;
}

// The choice of the database file the program works on (administrators only).
class frmConfig : public AdminWindow
{
    Q_OBJECT
public:
    explicit frmConfig(QWidget* parent = nullptr);
    ~frmConfig() override;

    QString MenuName() const override { return QStringLiteral("Configuration"); }
    QString MenuItemName() const override { return QStringLiteral("Database"); }

    void Form_Activate() override;
    void lblBrowseAccess_Click();
    void lblMDBConnect_Click();
    // The close question is asked for screen mode 3 from now on.
    void imgClose_Click() override;

    // Test-opens the chosen file; 0 or the error number (the previous connection stays on failure).
    long OpenMDB();
    static bool FileExists(const QString& sPathName);

    QLineEdit* txtAccessFile() const { return m_txtAccessFile; }

protected:
    int closeMode() const override { return m_intMode; }
    int closePictureMode() const override { return m_intMode; }

private:
    QLineEdit* m_txtAccessFile = nullptr;
    platform::ClickableImage* m_lblBrowseAccess = nullptr;
    platform::ClickableImage* m_lblMDBConnect = nullptr;
    QString m_path;
    int m_intMode = 0;
};
