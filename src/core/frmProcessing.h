#pragma once

#include "core/ChildForm.h"

#include <QWidget>

class QFrame;
class QLabel;
class QMovie;

// The small busy window shown while a long operation runs: a looping animation and a message.
// Built by modUtility::ShowProcessingWindow; see core/Processing.h.
class frmProcessing : public QWidget, public IChildForm
{
    Q_OBJECT
public:
    // The load: the label shows "Processing..." and the animation file is opened. A missing
    // animation leaves it empty and is reported; the window still works.
    explicit frmProcessing(QWidget* parent = nullptr);
    ~frmProcessing() override;

    QString MenuName() const override { return {}; }
    bool IsDirty() const override { return false; }
    void setIsDirty(bool) override { }
    bool CloseForm() override { return true; }
    int ExecuteAction(int, long = 0) override { return 0; }
    void ZOrder(int position = 0) override;

    // The message label; long operations may write into it while they run.
    QLabel* lblMessage() const { return m_message; }
    QWidget* Ani_process() const { return m_animation; }
    QFrame* Shape1() const { return m_shape; }
    // The animation; null when its file could not be opened.
    QMovie* movie() const { return m_movie; }

    // The animation file under the program folder.
    static QString animationPath();

    // Centres the window in the main window's client area.
    void placeWindow();

protected:
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    QWidget* m_animation = nullptr;
    QFrame* m_shape = nullptr;
    QLabel* m_message = nullptr;
    QMovie* m_movie = nullptr;
};
