#include "questions/frmQuestionPreview.h"

#include "core/Alert.h"
#include "core/FormHelpers.h"
#include "core/Forms.h"
#include "core/Globals.h"
#include "core/QuestionKinds.h"
#include "platform/DisplayInfo.h"
#include "platform/Error.h"
#include "platform/ProgramFolder.h"
#include "platform/TitleBand.h"
#include "platform/Twips.h"
#include "platform/WaitCursor.h"
#include "questions/Preview.h"
#include "richcontent/HtmlReader.h"
#include "richcontent/TextResources.h"
#include "richcontent/modHTML.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <algorithm>
#include <utility>

using namespace modMainModule;

namespace {

// The expand button's pictures: double arrows pointing left (to widen) and right (to narrow).
const QString kArrowLeft = QString(QChar(0x21D0));
const QString kArrowRight = QString(QChar(0x21D2));
// What the window system adds around the window (its border and caption): before the window first
// shows, no frame is known yet.
const QSize kWindowFrame(16, 40);

frmQuestionPreview::TestDriver& testDriver()
{
    static frmQuestionPreview::TestDriver driver;
    return driver;
}

QString descriptionOf(const std::exception& e)
{
    if (const auto* pe = dynamic_cast<const platform::Error*>(&e))
        return pe->description();
    return QString::fromUtf8(e.what());
}

long numberOf(const std::exception& e)
{
    if (const auto* pe = dynamic_cast<const platform::Error*>(&e))
        return pe->number();
    return 0;
}

// The program's own card style sheet when the page links one by that name; a page never makes the
// browser read a file it names.
QString linkedStyleSheet(const richcontent::HtmlReader::Normalised& page)
{
    static const QRegularExpression href(
        QStringLiteral("\\bhref\\s*=\\s*\"?([^\"\\s>]*)"), QRegularExpression::CaseInsensitiveOption);
    for (const QString& link : page.bodyLinks + page.head) {
        if (!link.startsWith(QLatin1String("<LINK"), Qt::CaseInsensitive))
            continue;
        QString target = href.match(link).captured(1);
        target.replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (target.section(QLatin1Char('/'), -1).compare(QLatin1String("fc.css"), Qt::CaseInsensitive) == 0)
            return richcontent::importableStyleSheet(QString::fromUtf8(richcontent::readRegularFile(
                platform::programPath(QStringLiteral("fc.css")), richcontent::kMaxStyleSheetBytes)));
    }
    return {};
}

// Scripts never run here. A page whose script turns off selection, keys or the context menu gets
// that effect from the browser itself.
void blockInputAsScripted(QTextBrowser* browser, const QString& page)
{
    static const QRegularExpression script(QStringLiteral("<script\\b[^>]*>(.*?)</script>"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    QString code;
    for (auto it = script.globalMatch(page); it.hasNext();)
        code += it.next().captured(1);
    const auto blocked = [&code](const char* handler) {
        const QRegularExpression off(
            QStringLiteral("document\\.%1\\s*=\\s*new\\s+Function\\s*\\(\\s*'return false'\\s*\\)")
                .arg(QLatin1String(handler)),
            QRegularExpression::CaseInsensitiveOption);
        return code.contains(off);
    };
    Qt::TextInteractionFlags flags = Qt::TextBrowserInteraction;
    if (blocked("onselectstart"))
        flags &= ~Qt::TextSelectableByMouse;
    if (blocked("onkeydown") || blocked("onkeypress"))
        flags &= ~(Qt::TextSelectableByKeyboard | Qt::LinksAccessibleByKeyboard);
    browser->setTextInteractionFlags(flags);
    browser->setContextMenuPolicy(blocked("oncontextmenu") ? Qt::NoContextMenu : Qt::DefaultContextMenu);
}

} // namespace

void showPage(QTextDocument* document, const QString& page)
{
    // Read as the editor reads it: Qt's own importer would hide everything after a body LINK.
    const richcontent::HtmlReader reader(platform::programPath(QStringLiteral("db/images")));
    const richcontent::HtmlReader::Normalised data = reader.normalise(page);
    const QString css = linkedStyleSheet(data);
    document->setDefaultStyleSheet(css);
    // The sheet's BODY rules need a body to match.
    document->setHtml(css.isEmpty() ? data.html : QStringLiteral("<body>") + data.html + QStringLiteral("</body>"));
}

namespace {

// About how much of a page one step shows: laid out in well under a tenth of a second.
constexpr qsizetype kStepCharacters = 20000;

// The page's step places thinned to about kStepCharacters apart: each later part runs from its
// place to the next one (or the page's end) and opens with the tables open where it begins. The
// parts stay places in the one page, so a long paper is held once while it is shown in steps.
QList<PreviewPageStep> stepsOf(const QString& page, const QList<PreviewPageStep>& places)
{
    QList<PreviewPageStep> cuts;
    qsizetype last = 0;
    for (const PreviewPageStep& place : places) {
        if (place.start - last >= kStepCharacters && place.start < page.size()) {
            cuts.append(place);
            last = place.start;
        }
    }
    return cuts;
}

// One more part of a page, read as the page was, at the end of the document.
void appendPage(QTextDocument* document, const QString& part)
{
    const richcontent::HtmlReader reader(platform::programPath(QStringLiteral("db/images")));
    QTextCursor cursor(document);
    cursor.movePosition(QTextCursor::End);
    cursor.insertHtml(reader.normalise(part).html);
}

} // namespace

// ---------------------------------------------------------------------------------------------------

namespace {

const QString kTable = QStringLiteral("<TABLE WIDTH='100%' CELLSPECING='1' CELLPADDING='2' BORDER='0' FONT "
                                      "NAME='Verdana' FONT SIZE='10'>");
const QString kRule = QStringLiteral("<TD colspan='2'><hr></TD></TR>");

// A field as it goes into a table cell: a whole document written by the editor shows by its body, so
// a page never nests documents.
QString cellText(const db::Recordset& rs, int position)
{
    return modUtility::GetHTMLBody(modHTML::FieldToHTML(rs.field(position)));
}

// A hint or explanation with nothing to read: spaces, breaks and empty paragraphs only.
bool blankField(const QString& body)
{
    return modHTML::IsBlankText(body)
        || (!modHTML::HasImage(body) && modHTML::IsBlankText(modHTML::StripHTMLTags(body).trimmed()));
}

QString questionPage(db::Recordset& rs, bool browse)
{
    const int type = CurrentAnswerType == questionkinds::Comprehension ? CurrentSubQuestionType : CurrentAnswerType;
    const int firstAnswer = browse ? 1 : 3;
    QString page;
    int number = 0;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        ++number;
        page += kTable;
        page += browse ? QStringLiteral("<TR><TD ALIGN='left' valign='top' WIDTH='10%'><B>Q.</B></TD>")
                       : QStringLiteral("<TR><TD ALIGN='left' valign='top' WIDTH='10%'><B>Q. %1</B></TD>").arg(number);
        page += QStringLiteral("<TD ALIGN='left' valign='top'> ") + cellText(rs, 0) + QStringLiteral("</TD></TR>")
            + kRule + QStringLiteral("</TABLE>");
        page += kTable
            + (type == questionkinds::IntegerType
                    ? QStringLiteral("<TR><TD ALIGN='left' valign='top' WIDTH='10%'><B>Answer</B></TD>")
                    : QStringLiteral("<TR><TD ALIGN='left' valign='top' WIDTH='10%'><B>Answers</B></TD>"))
            + QStringLiteral("<TD valign='top' align='center'><TABLE WIDTH='100%' CELLSPECING='0' CELLPADDING='0' "
                             "BORDER='0'><TR><TD ALIGN='left' valign='top' WIDTH='2%'></TD></TR></TABLE></TABLE>");
        for (int position = firstAnswer, k = 1; position < rs.fieldCount(); ++position, ++k) {
            const QString answer = cellText(rs, position);
            if (type == questionkinds::FillInTheBlanks)
                page += kTable
                    + QStringLiteral("<TR><TD width='16%'><B> Fill in the Blank %1:</B></TD><TD valign='top' "
                                     "align='left'>")
                          .arg(k)
                    + answer + QStringLiteral("</TD></TR></TABLE>");
            else if (type == questionkinds::IntegerType)
                page += kTable + QStringLiteral("<TR><TD width='2%'>") + answer
                    + QStringLiteral("</TD><TD valign='top' align='left'></TD></TR></TABLE>");
            else
                page += kTable
                    + QStringLiteral("<TR><TD width='2%'><B>%1.</B></TD><TD valign='top' align='left'>")
                          .arg(QChar(64 + k))
                    + answer + QStringLiteral("</TD></TR></TABLE>");
        }
        if (browse)
            return page + kRule + QStringLiteral("</TABLE>");
        const QString hint = cellText(rs, 1);
        if (!blankField(hint))
            page += kTable + kRule
                + QStringLiteral("<TR><TD ALIGN='left' valign='top' WIDTH='10%'><B>Hint</B></TD><TD align='left' "
                                 "valign='top'>")
                + hint + QStringLiteral("</TD></TR>") + kRule + QStringLiteral("</TABLE>");
        const QString explanation = cellText(rs, 2);
        if (!blankField(explanation))
            page += kTable
                + QStringLiteral("<TR><TD ALIGN='left' valign='top' WIDTH='10%'><B>Explanation</B></TD><TD "
                                 "align='left' valign='top'>")
                + explanation + QStringLiteral("</TD></TR>") + kRule + QStringLiteral("</TABLE>");
    }
    return page;
}

} // namespace

QString clsQuestionPreview::Preview(db::Recordset* rs)
{
    try {
        if (!rs || !rs->isOpen() || rs->recordCount() < 1)
            return QString();
        if (PreviewMode == kFlashCardPreview || PreviewMode == kCustomTestPreview) {
            // The text is the whole page (callers add one record).
            rs->moveLast();
            const QVariant text = rs->field(0);
            return text.isNull() ? QString() : text.toString();
        }
        if (PreviewMode == kQuestionPreview || PreviewMode == kBrowsePreview)
            return questionPage(*rs, PreviewMode == kBrowsePreview);
        return QString();
    } catch (const std::exception& e) {
        ShowAlert(QString(), -1, descriptionOf(e), 48, AppTitle);
        return QString();
    }
}

// ---------------------------------------------------------------------------------------------------

frmQuestionPreview::frmQuestionPreview(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmQuestionPreview"));
    setWindowTitle(QStringLiteral("Question Preview"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setAttribute(Qt::WA_DeleteOnClose, false);
    QFont f(QStringLiteral("Verdana"));
    f.setPointSizeF(8.25);
    setFont(f);

    m_frame1 = new QFrame(this);
    m_frame1->setObjectName(QStringLiteral("Frame1"));
    m_frame1->setFrameShape(QFrame::StyledPanel);
    m_wbSummary = new richcontent::SafeTextBrowser(m_frame1);
    m_wbSummary->setObjectName(QStringLiteral("wbSummary"));

    m_cmdExpand = new QPushButton(kArrowLeft, this);
    m_cmdExpand->setObjectName(QStringLiteral("cmdExpand"));
    QFont bf = m_cmdExpand->font();
    bf.setPointSize(12);
    bf.setBold(true);
    m_cmdExpand->setFont(bf);
    m_cmdExpand->setAutoDefault(false);
    m_cmdExpand->setFocusPolicy(Qt::NoFocus);
    connect(m_cmdExpand, &QPushButton::clicked, this, &frmQuestionPreview::cmdExpand_Click);

    applyLayout(Layout::Design);
    platform::TitleBand::attach(this);
    Forms::add(this);
    Form_Load();
    // Centred on the screen, never past its edges, whatever window the program shows behind it.
    placeOnScreen(true);
}

frmQuestionPreview::~frmQuestionPreview()
{
    if (ActiveFormTitle == QLatin1String("Question Preview"))
        ActiveFormTitle = QStringLiteral("Questions");
    else if (ActiveFormTitle == QLatin1String("Flash Card Preview"))
        ActiveFormTitle = QStringLiteral("Flash Card");
}

void frmQuestionPreview::setTestDriver(TestDriver driver)
{
    testDriver() = std::move(driver);
}

void frmQuestionPreview::ShowModal()
{
    QPointer<frmQuestionPreview> window = new frmQuestionPreview();
    if (platform::isTestMode()) {
        window->show();
        // The driver may itself ask for another preview: keep this one alive while it runs.
        const TestDriver driver = testDriver();
        if (driver && window)
            driver(*window);
    } else {
        window->exec();
    }
    // Unloading by name may already have taken the window.
    delete window.data();
}

void frmQuestionPreview::ShowQuestion(
    const QString& question, const QString& hint, const QString& explanation, const QStringList& answers)
{
    struct Release
    {
        ~Release() { PreviewRecordset.reset(); }
    } release;
    QStringList fields { QStringLiteral("QuestionText"), QStringLiteral("Hint"), QStringLiteral("Explanation") };
    QVariantList values { question, hint, explanation };
    for (int i = 0; i < answers.size(); ++i) {
        fields << QStringLiteral("AnswerText%1").arg(i);
        values << answers.at(i);
    }
    PreviewRecordset = std::make_unique<db::Recordset>();
    PreviewRecordset->openInMemory(fields);
    PreviewRecordset->addRow(values);
    PreviewMode = kQuestionPreview;
    ShowModal();
}

void frmQuestionPreview::Form_Load()
{
    try {
        {
            platform::WaitCursor wait;
            render();
        }
        if (PreviewMode == kQuestionPreview || PreviewMode == kBrowsePreview) {
            ActiveFormTitle = QStringLiteral("Question Preview");
        } else if (PreviewMode == kFlashCardPreview) {
            ActiveFormTitle = QStringLiteral("Flash Card Preview");
            applyLayout(Layout::Wide);
        } else if (PreviewMode == kChapterPreview) {
            ActiveFormTitle = QStringLiteral("Chapter Summary Preview");
            applyLayout(Layout::Wide);
        } else {
            ActiveFormTitle = QStringLiteral("Preview");
        }
        PreviewMode.clear();
    } catch (const std::exception& e) {
        ShowAlert(QString(), -1, QStringLiteral("%1 %2").arg(numberOf(e)).arg(descriptionOf(e)), 64, windowTitle());
    }
}

void frmQuestionPreview::render()
{
    try {
        clsQuestionPreview builder;
        m_wbSummary->clear();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        m_page = builder.Preview(PreviewRecordset.get());
        // Laying out a whole long paper before the window shows would keep the reader waiting.
        m_pendingSteps = stepsOf(m_page, std::exchange(PreviewPageSteps, {}));
        showPage(
            m_wbSummary->document(), m_pendingSteps.isEmpty() ? m_page : m_page.left(m_pendingSteps.first().start));
        if (!m_pendingSteps.isEmpty())
            QTimer::singleShot(0, this, &frmQuestionPreview::showNextStep);
        // The page replaced the document under the browser's cursor, which the insertion pushed to
        // its end: the reader starts at the top.
        m_wbSummary->moveCursor(QTextCursor::Start);
        blockInputAsScripted(m_wbSummary, m_page);
    } catch (const std::exception& e) {
        ShowAlert(QString(), -1, QStringLiteral("%1 %2 0").arg(numberOf(e)).arg(descriptionOf(e)), 64, windowTitle());
    }
}

void frmQuestionPreview::showNextStep()
{
    if (m_pendingSteps.isEmpty())
        return;
    const PreviewPageStep step = m_pendingSteps.takeFirst();
    const qsizetype end = m_pendingSteps.isEmpty() ? m_page.size() : m_pendingSteps.first().start;
    QString part = step.reopen;
    part.append(QStringView(m_page).mid(step.start, end - step.start));
    appendPage(m_wbSummary->document(), part);
    if (!m_pendingSteps.isEmpty())
        QTimer::singleShot(0, this, &frmQuestionPreview::showNextStep);
}

void frmQuestionPreview::applyLayout(Layout layout)
{
    struct Geometry
    {
        int width, height;
        QRect frame, browser;
        bool button, expanded;
    };
    Geometry g
        = { 14730, 8655, platform::twRect(45, -15, 14640, 8610), platform::twRect(90, 180, 14475, 8325), false, false };
    switch (layout) {
    case Layout::Design:
        break;
    case Layout::Wide:
        g = { 13520, 8075, platform::twRect(45, 250, 13430, 7575), platform::twRect(90, 180, 13250, 7215), true, true };
        break;
    case Layout::Normal:
        g = { 9525, 8075, platform::twRect(45, 250, 9435, 7575), platform::twRect(90, 180, 9255, 7215), true, false };
        break;
    }
    // Everything stands below the title band. A screen too small for the layout takes its size from
    // the frame and the page, which scrolls.
    const int band = platform::TitleBand::kHeight;
    const QRect area = platform::DisplayInfo::availableArea();
    const QSize room = area.size() - kWindowFrame;
    const int narrower = std::max(0, platform::tw(g.width) - room.width());
    const int lower = std::max(0, platform::tw(g.height) + band - room.height());
    setFixedSize(platform::tw(g.width) - narrower, platform::tw(g.height) + band - lower);
    m_frame1->setGeometry(g.frame.translated(0, band).adjusted(0, 0, -narrower, -lower));
    m_wbSummary->setGeometry(g.browser.adjusted(0, 0, -narrower, -lower));
    m_cmdExpand->setGeometry(platform::twRect(90, 75, 390, 255).translated(0, band));
    m_cmdExpand->setVisible(g.button);
    m_expanded = g.expanded;
    m_layout = layout;
}

void frmQuestionPreview::placeOnScreen(bool centred)
{
    const QRect area = platform::DisplayInfo::availableArea();
    const QSize whole = size() + kWindowFrame;
    QPoint at = pos();
    if (centred)
        at = area.topLeft() + QPoint((area.width() - whole.width()) / 2, (area.height() - whole.height()) / 2);
    at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() + 1 - whole.width())));
    at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() + 1 - whole.height())));
    move(at);
}

void frmQuestionPreview::cmdExpand_Click()
{
    if (m_expanded) {
        m_cmdExpand->setText(kArrowRight);
        m_cmdExpand->setToolTip(QStringLiteral("Expand"));
        applyLayout(Layout::Normal);
    } else {
        m_cmdExpand->setText(kArrowLeft);
        m_cmdExpand->setToolTip(QStringLiteral("Un-Expand"));
        applyLayout(Layout::Wide);
    }
    placeOnScreen(false);
}

void frmQuestionPreview::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    setWindowTitle(ActiveFormTitle);
}

void frmQuestionPreview::changeEvent(QEvent* e)
{
    QDialog::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        setWindowTitle(ActiveFormTitle);
}
