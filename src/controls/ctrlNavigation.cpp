/*
 * Builds the list face's page bar: four picture buttons for first, previous, next and last, around
 * a record counter label. A button click raises NavigationClick with the row's code, 11 to 14. The
 * host sets the counter text through setRecordsLabel.
 */
#include "controls/ctrlNavigation.h"

#include "platform/Twips.h"

#include <QLabel>
#include <QVariant>

ctrlNavigation::ctrlNavigation(QWidget* parent)
    : PictureButtonBar(QStringLiteral("ctrlNavigation"), QStringLiteral("Navigation"), QStringLiteral("imgAction"),
        QStringLiteral("imgAction_Over"), parent)
{
    setObjectName(QStringLiteral("ctrlNavigation1"));
    resize(platform::tw(5265), platform::tw(480));
    setFixedSize(size());
    // Previous and Next leave a gap between 1875 and 3270 twips, and the record counter sits in
    // it.
    static const ButtonRow rows[] = {
        { 0, 0, "b_movefirst.jpg", "b_movefirst_over.jpg", "r_movefirst", 11, "<< First" },
        { 1, 945, "b_moveprev.jpg", "b_moveprev_over.jpg", "r_moveprev", 12, "< Prev" },
        { 2, 3270, "b_movenext.jpg", "b_movenext_over.jpg", "r_movenext", 13, "Next >" },
        { 3, 4230, "b_movelast.jpg", "b_movelast_over.jpg", "r_movelast", 14, "Last >>" },
    };
    addButtons(rows, 930, 420);

    // The counter is word-wrapped and centred, so a long text breaks inside its 1365 by 375 twip
    // box.
    m_lblRecordDetails = new QLabel(this);
    m_lblRecordDetails->setObjectName(QStringLiteral("lblRecordDetails"));
    m_lblRecordDetails->setGeometry(platform::twRect(1890, 30, 1365, 375));
    m_lblRecordDetails->setAlignment(Qt::AlignCenter);
    m_lblRecordDetails->setWordWrap(true);
    QFont f(QStringLiteral("Verdana"));
    f.setPointSizeF(8.25);
    m_lblRecordDetails->setFont(f);
    // This text is shown until the host first sets the counter.
    m_lblRecordDetails->setText(QStringLiteral("1 to 19 of 23"));
}

void ctrlNavigation::setRecordsLabel(const QVariant& value)
{
    // The value is converted with QVariant::toString, so a number shows as its digits, and a type
    // with no string conversion shows an empty text.
    guarded(QStringLiteral("setRecordsLabel"), [this, &value] { m_lblRecordDetails->setText(value.toString()); });
}

QString ctrlNavigation::recordsLabel() const
{
    return m_lblRecordDetails->text();
}
