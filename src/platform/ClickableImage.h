#pragma once

#include <QLabel>

namespace platform {

// A picture that acts as a button: it reports clicks and the pointer entering it.
// Skinned buttons are pairs of these at one place, the normal and the roll-over picture.
class ClickableImage : public QLabel
{
    Q_OBJECT
public:
    explicit ClickableImage(QWidget* parent = nullptr);
    // Loads the picture file; a missing file leaves an empty picture of the given size.
    void setPicture(const QString& path);
    const QString& picturePath() const { return m_path; }

Q_SIGNALS:
    void clicked();
    void pressed();
    void released();
    void entered();
    void left();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    QString m_path;
    bool m_down = false;
};

} // namespace platform
