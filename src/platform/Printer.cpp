/*
 * Queues pictures at twip positions and prints them all in one pass at endDoc(). choose() sets up
 * the QPrinter, either from the process-wide test output (a PDF file and a copy count) or through
 * a print dialog. paintPicture() only appends to the queue, and endDoc() opens a painter, draws
 * the queue once per round and then clears it. setTestPrintOutput() stores the test output, which
 * choose() reads again on each call in test mode.
 */
#include "platform/Printer.h"

#include "platform/ProgramFolder.h"
#include "platform/WaitCursor.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

namespace platform {

namespace {

struct TestOutput
{
    QString pdfPath;
    int copies = 1;
};

TestOutput& testOutput()
{
    // One instance for the process, created on first use and shared by setTestPrintOutput() and
    // choose().
    static TestOutput output;
    return output;
}

} // namespace

void setTestPrintOutput(const QString& pdfPath, int copies)
{
    testOutput() = TestOutput { pdfPath, copies };
}

Printer::Printer()
    : m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
}

Printer::~Printer() = default;

bool Printer::choose(QWidget* parent)
{
    if (isTestMode()) {
        const TestOutput& out = testOutput();
        // An empty path answers as a cancelled dialog.
        if (out.pdfPath.isEmpty())
            return false;
        m_printer->setOutputFormat(QPrinter::PdfFormat);
        m_printer->setOutputFileName(out.pdfPath);
        // A copy count below 1 is raised to 1.
        m_printer->setCopyCount(std::max(1, out.copies));
        return true;
    }
    ArrowCursor arrow;
    QPrintDialog dialog(m_printer.get(), parent);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    return dialog.exec() == QDialog::Accepted;
}

int Printer::copies() const
{
    return m_printer->copyCount();
}

void Printer::paintPicture(const QImage& picture, int xTwips, int yTwips)
{
    m_pictures.append({ picture, QPoint(xTwips, yTwips) });
}

bool Printer::endDoc(QString* error)
{
    QPainter painter;
    if (!painter.begin(m_printer.get())) {
        if (error)
            *error = QStringLiteral("The printer is not ready.");
        return false;
    }
    // Printers that cannot make copies themselves get the page again.
    const int rounds = m_printer->supportsMultipleCopies() ? 1 : std::max(1, m_printer->copyCount());
    const double scale = m_printer->resolution() / 1440.0; // device pixels per twip
    for (int round = 0; round < rounds; ++round) {
        // A new page only between rounds, so a single round prints one page.
        if (round > 0)
            m_printer->newPage();
        for (const auto& [picture, at] : m_pictures) {
            const QRectF target(
                at.x() * scale, at.y() * scale, picture.width() * 15 * scale, picture.height() * 15 * scale);
            painter.drawImage(target, picture);
        }
    }
    const bool ok = painter.end();
    if (!ok && error)
        *error = QStringLiteral("The printer did not take the document.");
    // The queue is emptied whether or not the painter ended well, so the next document starts
    // empty.
    m_pictures.clear();
    return ok;
}

} // namespace platform
