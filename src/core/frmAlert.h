#pragma once

#include <QDialog>

namespace platform {
class ClickableImage;
}
class QLabel;

// The program's one skinned message box.
class frmAlert : public QDialog
{
    Q_OBJECT
public:
    explicit frmAlert(QWidget* owner = nullptr);
    ~frmAlert() override;

    QString FormCaption;
    QString Message;
    QString ButtonType; // "OK", "OK_CANCEL", "YES", "YES_NO", "YES_NO_CANCEL"
    QString ImageType; // "EXCLAMATION", "INFORMATION", "CRITICAL"

    // Builds the box from the four properties (the window's load).
    void Form_Load();

    // The caption the box shows for a FormCaption.
    static QString captionFor(const QString& formCaption);
    // Button set and picture of a style number.
    static void styleToTypes(int style, QString& buttonType, QString& imageType);
    // The left edges (twips) of the shown buttons, by ButtonType.
    struct Placement
    {
        int ok = -1, cancel = -1, yes = -1, no = -1;
    };
    static Placement placementFor(const QString& buttonType);

    bool IsDirty() const { return false; }
    bool CloseForm() { return true; }

    // The answer of Cancel in a Yes / No / Cancel box (the box closed counts as Cancel there).
    static constexpr int kCancelled = 2;
    // What Cancel and the close picture answer: kCancelled beside Yes and No, else 7 as No.
    int cancelAnswer() const;

    void pressOk();
    void pressCancel();
    void pressYes();
    void pressNo();
    void pressClose();
    // The pointer moves over the named button: "OK", "CANCEL", "YES", "NO" or "CLOSE".
    void hoverButton(const QString& name);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void answer(int result);
    // Makes the box tall enough for its whole text.
    void fitToText();
    platform::ClickableImage* makeImage(
        const QString& name, const QString& path, int left, int top, int width, int height);

    QLabel* m_background = nullptr;
    QLabel* m_caption = nullptr;
    QLabel* m_icon = nullptr;
    QLabel* m_prompt = nullptr;
    platform::ClickableImage* m_close[2] = {};
    platform::ClickableImage* m_ok[2] = {};
    platform::ClickableImage* m_cancel[2] = {};
    platform::ClickableImage* m_yes[2] = {};
    platform::ClickableImage* m_no[2] = {};
    bool m_answered = false;
};
