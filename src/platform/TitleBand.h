#pragma once

// The title band the program draws across the top of a dialog: the caption in bold white on dark
// blue above an orange line, and a close button at its right end. A dialog shows its caption
// with it whether or not the desktop frames its windows; the band follows the dialog's window
// title and width, and dragging it moves the dialog.

#include <QLabel>

class QPushButton;

namespace platform {

class TitleBand : public QLabel
{
    Q_OBJECT
public:
    static constexpr int kHeight = 26; // pixels; the dialog's own controls start below it

    // Puts a band on the window (its objectName "lblFormCaption"), showing the window title.
    // The close button closes the window as its close box does; `withClose` false leaves it out.
    static TitleBand* attach(QWidget* window, bool withClose = true);
    // Gives a caption label the band's look (dialogs that place their own caption).
    static void styleCaption(QLabel* caption);
    // The band's colours: the text and the background behind it.
    static QColor textColour();
    static QColor backgroundColour();

    QPushButton* closeButton() const { return m_close; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    TitleBand(QWidget* window, bool withClose);
    void place();

    QWidget* m_window;
    QPushButton* m_close = nullptr;
    QPoint m_grab;
};

} // namespace platform
