#pragma once

// The base of the working windows that open inside the main window and review or move questions:
// bulk approval and the question bank summary, the Word, Excel and slide imports, the data export,
// the database export and import, and the upload start and data windows. It gives each its
// caption, its close picture (normal and roll-over), the close question, error reports, focus on
// hover, and the colours of a grid of results.

#include "core/ChildForm.h"

#include <QString>
#include <QWidget>
#include <exception>

class FlexGrid;
class QLabel;
namespace platform {
class ClickableImage;
}

class ReviewWindow : public QWidget, public IChildForm
{
    Q_OBJECT
public:
    QString MenuName() const override { return m_menuName; }
    bool CloseForm() override;
    int ExecuteAction(int mode, long pageSelector = 0) override;
    void ZOrder(int position = 0) override;

    // The close picture: the close question, then the window unloads unless the user keeps it.
    void imgClose_Click();

    QLabel* lblFormCaption() const { return m_caption; }

protected:
    ReviewWindow(const QString& name, const QString& caption, const QString& menuName, QWidget* parent);

    // Runs as the window unloads (flags the window set while open).
    virtual void onUnload() { }
    // Unloads the window once closing is agreed; a window busy with work of its own may put it off.
    virtual void unloadSelf();
    // Reports an error of a handler: "<window> - <procedure>", critical, AppTitle.
    void reportError(const QString& procedure, const std::exception& e) const;

    // The grid look both windows share: colours, whole-row selection, resizable rows and columns,
    // minimum row height; the heading row white on green.
    static void styleResultGrid(FlexGrid* grid);

    // The pointer moving over the widget gives it the focus (when it can take it).
    void focusOnHover(QWidget* widget);

    void mouseMoveEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    QString m_menuName;
    QLabel* m_caption = nullptr;
    platform::ClickableImage* m_close[2] = {};
};
