#pragma once

// The printer the windows print on: the print dialog with the number of copies, pictures placed
// on the page, and the end of the document. Under the test setting no dialog is shown and the
// page goes to a PDF file the test names.

#include <QImage>
#include <QList>
#include <QPoint>
#include <QString>
#include <memory>

class QPrinter;
class QWidget;

namespace platform {

class Printer
{
public:
    Printer();
    ~Printer();
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;

    // Shows the print dialog (no page range, no selection) on the default printer; false when
    // cancelled.
    bool choose(QWidget* parent);
    int copies() const;
    // Places a picture with its top-left corner (x, y) twips from the page's printable origin,
    // at the size it has on the screen (15 twips a pixel).
    void paintPicture(const QImage& picture, int xTwips, int yTwips);
    // Prints what was placed, as many copies as chosen; false with the reason when the printer
    // could not take it.
    bool endDoc(QString* error = nullptr);

private:
    std::unique_ptr<QPrinter> m_printer;
    QList<QPair<QImage, QPoint>> m_pictures;
};

// Under the test setting: the print dialog answers as if the user chose the copies, and the
// pages go to the PDF file; an empty path answers as a cancelled dialog (the default).
void setTestPrintOutput(const QString& pdfPath, int copies = 1);

} // namespace platform
