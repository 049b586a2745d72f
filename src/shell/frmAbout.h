#pragma once

#include <QDialog>

class MenuPicture;
class QLabel;

// The About window: the program's title, version and legal notice, and a button that starts
// the system information program when one is set up.
class frmAbout : public QDialog
{
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent = nullptr);
    ~frmAbout() override;

    // Shows the window modally, owned by the given window.
    static void ShowModal(QWidget* owner);

    bool IsDirty() const { return false; }
    bool CloseForm() { return true; }

    void Form_Load();
    void imgOK_Click();
    void imgClose_Click();
    void imgSysInfo_Click();
    void MakeRolloverEffect(const QString& controlName);
    // Starts the system information program, or says that none is available.
    void StartSysInfo();

    // "Version " and the three version numbers joined by ".".
    static QString VersionText(int major, int minor, int revision);
    // The system information program: [Programs] SystemInformation of "quizloom.ini"; "" when not set.
    static QString SystemInformationCommand();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadImages();
    void SetToolTips();
    void reportPictureError(const std::exception& e, const QString& where);

    QLabel* m_background = nullptr;
    QLabel* m_lblVersion = nullptr;
    QLabel* m_lblDescription = nullptr;
    QLabel* m_lblDisclaimer = nullptr;
    MenuPicture* m_imgClose[2] = {};
    MenuPicture* m_imgOK[2] = {};
    MenuPicture* m_imgSysInfo[2] = {};
};
