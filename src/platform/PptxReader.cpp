/*
 * Reads a .pptx package into one list of plain-text paragraphs per slide. open() resets the state
 * and wraps read(), turning any thrown std::exception into a refusal. read() first streams
 * ppt/presentation.xml for the slide relationship ids, then maps them to part names through the
 * presentation's relationships. It checks the sizes the package states against one shared
 * PackageBudget, then streams each slide part through slideParagraphs(). Every failure goes
 * through refuse(), which empties m_slides, and m_slides is assigned only after every slide has
 * been read, so the accessors see either a whole deck or none.
 */
#include "platform/PptxReader.h"

#include "platform/ErrorText.h"
#include "platform/PackageXml.h"

#include <QHash>
#include <QSet>
#include <new>

namespace platform {

namespace {

using Result = PackageBudget::Result;

// A relationship target of ppt/presentation.xml as a part name ("slides/slide1.xml" or an absolute
// "/ppt/slides/slide1.xml").
QString memberOf(const QString& target)
{
    // Targets here are relative to the ppt folder, where presentation.xml sits; read() treats an
    // empty result as a missing slide.
    return resolveTarget(QStringLiteral("ppt"), target);
}

// The paragraphs of a slide, in document order: every a:p, each the text of its runs and fields
// (their a:t) and its line breaks; what an a:p holds deeper is not its text.
QStringList slideParagraphs(PackageXmlStream& xml)
{
    QStringList paragraphs;
    QString text;
    int paragraph = 0; // the depth of the a:p being read, 0 outside one
    bool inRun = false;
    int textDepth = 0;
    while (xml.readNext()) {
        const int d = xml.depth();
        if (xml.isStart()) {
            if (paragraph == 0) {
                // Only an element with the "a:" prefix and local name p opens a paragraph; while
                // one is open (paragraph != 0) a nested a:p does not restart it.
                if (xml.name() == u"p" && xml.qualifiedName().startsWith(QLatin1String("a:"))) {
                    paragraph = d;
                    text.clear();
                }
            } else if (d == paragraph + 1) {
                // Every direct child of the paragraph resets inRun, so an a:t counts only under an
                // r or fld, never under any other child.
                inRun = xml.name() == u"r" || xml.name() == u"fld";
                if (xml.name() == u"br")
                    text += QLatin1Char('\n');
            } else if (d == paragraph + 2 && inRun && xml.name() == u"t") {
                // The depth of the open a:t; text events are kept only while their depth matches
                // it.
                textDepth = d;
            }
        } else if (xml.isText()) {
            if (paragraph != 0 && d == textDepth)
                text += xml.text();
        } else if (paragraph != 0) {
            // The paragraph's own end closes it; text that is only whitespace is dropped, so a
            // paragraph holding just a line break ("\n") is left out too.
            if (d == paragraph) {
                if (!text.trimmed().isEmpty())
                    paragraphs << text;
                paragraph = 0;
                inRun = false;
            } else if (d == textDepth) {
                textDepth = 0;
            } else if (d == paragraph + 1) {
                inRun = false;
            }
        }
    }
    return paragraphs;
}

} // namespace

// Always answers false, so each failure path in read() is a single return refuse(...).
bool PptxReader::refuse(Failure failure, const QString& text)
{
    m_slides.clear();
    m_failure = failure;
    m_error = text;
    return false;
}

bool PptxReader::open(const QString& path)
{
    m_slides.clear();
    m_error.clear();
    m_failure = Failure::None;
    try {
        return read(path);
    } catch (const std::exception& e) {
        // bad_alloc is reported as OutOfMemory and any other std::exception as Damaged, with the
        // path quoted in the text.
        return refuse(dynamic_cast<const std::bad_alloc*>(&e) ? Failure::OutOfMemory : Failure::Damaged,
            readFailureText(e, QStringLiteral("'%1'").arg(path)));
    }
}

bool PptxReader::read(const QString& path)
{
    const ZipReadArchive package(path);
    zip_t* archive = package.get();
    if (!archive)
        return refuse(Failure::NotAPresentation, QStringLiteral("'%1' cannot be opened as a presentation.").arg(path));
    const QString damaged = QStringLiteral("'%1' is no presentation, or it is damaged.").arg(path);
    // One budget for every part read below (slide list, relationships, slides), so the total limit
    // counts all of them together.
    PackageBudget budget(kMaxPartSize, kMaxTotalSize);
    // Picks the message by the result: PartTooLarge names the part against kMaxPartSize, anything
    // else reports the total against kMaxTotalSize.
    const auto tooLarge = [&](Result r, const QString& part) {
        return refuse(Failure::TooLarge,
            r == Result::PartTooLarge ? QStringLiteral("'%1' is too large: %2 takes more than %3.")
                                            .arg(path, part, megabytesText(kMaxPartSize))
                                      : QStringLiteral("'%1' is too large: its slides take more than %2 together.")
                                            .arg(path, megabytesText(kMaxTotalSize)));
    };

    // The slide list: relationship ids in the presentation's order.
    QStringList ids;
    {
        PackageXmlStream xml(archive, QStringLiteral("ppt/presentation.xml"), budget);
        // Only the first sldIdLst directly under a root presentation element is read; listSeen
        // makes a second list be ignored.
        bool inPresentation = false, inList = false, listSeen = false;
        while (xml.readNext()) {
            const int d = xml.depth();
            if (xml.isStart()) {
                if (d == 1) {
                    inPresentation = xml.name() == u"presentation";
                } else if (d == 2 && inPresentation && !listSeen && xml.name() == u"sldIdLst") {
                    inList = true;
                } else if (d == 3 && inList && xml.name() == u"sldId") {
                    // Checked before appending, so exactly kMaxSlides entries are accepted and the
                    // next one refuses the file.
                    if (ids.size() == kMaxSlides)
                        return refuse(Failure::TooLarge,
                            QStringLiteral("'%1' is too large: its slide list holds more than %2 slides.")
                                .arg(path, countText(kMaxSlides)));
                    ids << xml.relationshipId();
                }
            } else if (xml.isEnd() && d == 2 && inList) {
                inList = false;
                listSeen = true;
            }
        }
        const Result r = xml.result();
        // Size results are tested first, so a part cut off by the budget reads as too large rather
        // than damaged.
        if (PackageBudget::tooLarge(r))
            return tooLarge(r, QStringLiteral("its slide list"));
        if (r != Result::Ok)
            return refuse(Failure::NotAPresentation, damaged);
    }
    PackageRelationships relationships;
    const Result rels
        = readRelationships(archive, QStringLiteral("ppt/_rels/presentation.xml.rels"), budget, relationships);
    if (PackageBudget::tooLarge(rels))
        return tooLarge(rels, QStringLiteral("its relationships"));
    if (rels != Result::Ok)
        return refuse(Failure::NotAPresentation, damaged);

    // Each slide is one part of its own: a list that names a part again is no deck we read.
    QStringList members;
    QSet<QString> named;
    for (int i = 0; i < ids.size(); ++i) {
        // An id that is absent from the relationships gives an empty target, reported as slide i +
        // 1 missing.
        const QString target = relationships.targets.value(ids.at(i));
        const QString member = target.isEmpty() ? QString() : memberOf(target);
        if (member.isEmpty())
            return refuse(
                Failure::Damaged, QStringLiteral("Slide %1 of '%2' is missing or damaged.").arg(i + 1).arg(path));
        // For example, two sldId entries that both lead to slides/slide1.xml: the second refuses
        // the whole file.
        if (named.contains(member))
            return refuse(Failure::Damaged,
                QStringLiteral("'%1' cannot be read: its slide list names the slide \"%2\" more than once.")
                    .arg(path, member));
        named.insert(member);
        members << member;
    }

    // The sizes the package states for its slides are held against the budget before any is read: a
    // deck too large as a whole is refused at once rather than after the budget's worth of slides.
    qsizetype refused = -1;
    // admit() sets refused to the index of the failing member; the messages count slides from 1,
    // hence refused + 1.
    const Result stated = budget.admit(archive, members, &refused);
    if (PackageBudget::tooLarge(stated))
        return tooLarge(stated, QStringLiteral("slide %1").arg(refused + 1));
    if (stated != Result::Ok)
        return refuse(
            Failure::Damaged, QStringLiteral("Slide %1 of '%2' is missing or damaged.").arg(refused + 1).arg(path));

    QList<QStringList> slides;
    for (int i = 0; i < members.size(); ++i) {
        // Each slide stream draws on the same budget, so the running total grows slide by slide.
        PackageXmlStream xml(archive, members.at(i), budget);
        QStringList paragraphs = slideParagraphs(xml);
        const Result r = xml.result();
        if (PackageBudget::tooLarge(r))
            return tooLarge(r, QStringLiteral("slide %1").arg(i + 1));
        if (r != Result::Ok)
            return refuse(
                Failure::Damaged, QStringLiteral("Slide %1 of '%2' is missing or damaged.").arg(i + 1).arg(path));
        slides << paragraphs;
    }
    // Assigned only here, after every slide has succeeded, so a failure partway leaves m_slides
    // empty.
    m_slides = slides;
    return true;
}

QString PptxReader::html(int slide) const
{
    QString out;
    // value() answers an empty list for an index out of range, so such a slide gives an empty
    // string.
    for (const QString& p : m_slides.value(slide)) {
        QString escaped = p.toHtmlEscaped();
        // Escaping comes first so the inserted <BR> stays markup; "a<b\nc" becomes
        // "<P>a&lt;b<BR>c</P>".
        escaped.replace(QLatin1Char('\n'), QStringLiteral("<BR>"));
        out += QStringLiteral("<P>") + escaped + QStringLiteral("</P>");
    }
    return out;
}

} // namespace platform
