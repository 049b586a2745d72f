/*
 * Builds a fixed-size page bar on PictureButtonBar's button list: four picture buttons for first,
 * previous, next and last page, with a record counter label between them. Each button is a pair of
 * pictures. Entering the normal picture calls applyHover with that button's index, and clicking
 * the over picture emits NavigationClick with the button's code. Each public action runs under a
 * wait cursor and passes any std::exception to report, together with its own name.
 */
#include "shell/controls/ctrlNavigation.h"

#include "platform/ClickableImage.h"
#include "platform/Twips.h"
#include "platform/WaitCursor.h"

#include <QLabel>
#include <QVariant>

ctrlNavigation::ctrlNavigation(QWidget* parent)
    : PictureButtonBar(QStringLiteral("ctrlNavigation"), QStringLiteral("Navigation"), QStringLiteral("imgAction"),
        QStringLiteral("imgAction_Over"), parent)
{
    setObjectName(QStringLiteral("ctrlNavigation1"));
    resize(platform::tw(5265), platform::tw(480));
    // Locks the bar at the size just set, so a layout cannot stretch or shrink it.
    setFixedSize(size());
    struct Row
    {
        int index, left;
        const char *normal, *over, *tip;
        int code;
        const char* caption;
    };
    // Codes 11 to 14 follow the same order as indexes 0 to 3. The left values leave a gap between
    // Prev and Next for the counter label.
    static const Row rows[] = {
        { 0, 0, "b_movefirst.jpg", "b_movefirst_over.jpg", "r_movefirst", 11, "<< First" },
        { 1, 945, "b_moveprev.jpg", "b_moveprev_over.jpg", "r_moveprev", 12, "< Prev" },
        { 2, 3270, "b_movenext.jpg", "b_movenext_over.jpg", "r_movenext", 13, "Next >" },
        { 3, 4230, "b_movelast.jpg", "b_movelast_over.jpg", "r_movelast", 14, "Last >>" },
    };
    for (const Row& r : rows) {
        // Every button gets a 930 by 420 place on the top edge, shifted only by its left value.
        // The same rectangle serves both of its pictures.
        const QRect place(r.left, 0, 930, 420);
        addButton(r.index, place, place, QLatin1String(r.normal), QLatin1String(r.over), QLatin1String(r.tip), r.code,
            QLatin1String(r.caption));
    }
    // The index is copied into each lambda, so every connection calls back with its own button's
    // index long after the loop has ended.
    for (const Button& b : m_buttons) {
        const int index = b.index;
        connect(b.normal, &platform::ClickableImage::entered, this, [this, index] { imgAction_MouseMove(index); });
        connect(b.over, &platform::ClickableImage::clicked, this, [this, index] { imgAction_Over_Click(index); });
    }

    m_lblRecordDetails = new QLabel(this);
    m_lblRecordDetails->setObjectName(QStringLiteral("lblRecordDetails"));
    // The label fills the gap between the buttons. Prev ends at 945 + 930 = 1875, the label runs
    // from 1890 to 1890 + 1365 = 3255, and Next starts at 3270.
    m_lblRecordDetails->setGeometry(platform::twRect(1890, 30, 1365, 375));
    m_lblRecordDetails->setAlignment(Qt::AlignCenter);
    m_lblRecordDetails->setWordWrap(true);
    QFont f(QStringLiteral("Verdana"));
    f.setPointSizeF(8.25);
    m_lblRecordDetails->setFont(f);
    m_lblRecordDetails->setText(QStringLiteral("1 to 19 of 23"));
}

void ctrlNavigation::loadImages()
{
    try {
        platform::WaitCursor wait;
        loadButtonPictures();
    } catch (const std::exception& e) {
        report(QStringLiteral("loadImages"), e);
    }
}

void ctrlNavigation::loadToolTips()
{
    try {
        platform::WaitCursor wait;
        loadButtonToolTips();
    } catch (const std::exception& e) {
        report(QStringLiteral("loadToolTips"), e);
    }
}

void ctrlNavigation::ResetImages()
{
    try {
        platform::WaitCursor wait;
        // -1 matches none of the indexes 0 to 3 given to addButton.
        applyHover(-1);
    } catch (const std::exception& e) {
        report(QStringLiteral("ResetImages"), e);
    }
}

void ctrlNavigation::setRecordsLabel(const QVariant& value)
{
    try {
        platform::WaitCursor wait;
        m_lblRecordDetails->setText(value.toString());
    } catch (const std::exception& e) {
        report(QStringLiteral("setRecordsLabel"), e);
    }
}

QString ctrlNavigation::recordsLabel() const
{
    return m_lblRecordDetails->text();
}

void ctrlNavigation::imgAction_MouseMove(int index)
{
    try {
        platform::WaitCursor wait;
        applyHover(index);
    } catch (const std::exception& e) {
        report(QStringLiteral("imgAction_MouseMove"), e);
    }
}

void ctrlNavigation::imgAction_Over_Click(int index)
{
    try {
        platform::WaitCursor wait;
        int code = 0;
        // The signal goes out only when codeOf reports success for the index; otherwise nothing is
        // emitted and the 0 in code is never used.
        if (codeOf(index, code))
            Q_EMIT NavigationClick(code);
    } catch (const std::exception& e) {
        report(QStringLiteral("imgAction_Over_Click"), e);
    }
}
