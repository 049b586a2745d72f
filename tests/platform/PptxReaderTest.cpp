// The presentation reader on small decks made here: the paragraphs it takes from a slide, and the
// slide lists and sizes it refuses.
#include "platform/PptxReader.h"

#include "GeneratedPackage.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

using platform::PptxReader;

// Wraps the given paragraph markup in the fixed chain of slide, shape tree, shape and text body
// elements, so each case writes only its paragraphs.
QByteArray slide(const QByteArray& body)
{
    return R"(<p:sld xmlns:a="a" xmlns:p="p"><p:cSld><p:spTree><p:sp><p:txBody>)" + body
        + "</p:txBody></p:sp></p:spTree></p:cSld></p:sld>";
}

// The slide list names slide2 first by a relative target and slide1 second by an absolute one.
// Index 0 must therefore be slide2: the order follows the list, not the part names, and both forms
// of target must lead to parts under ppt/.
TEST(PptxReader, ReadsTheParagraphsOfEachSlideInListOrder)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("deck.pptx"));
    QList<testpkg::Member> members
        = testpkg::presentationParts({ QStringLiteral("slides/slide2.xml"), QStringLiteral("/ppt/slides/slide1.xml") });
    // Runs, fields and breaks make a paragraph; text deeper in it, and blank paragraphs, do not count.
    members << testpkg::fixed(QStringLiteral("ppt/slides/slide2.xml"),
        slide("<a:p><a:r><a:rPr/><a:t>one</a:t></a:r><a:br/><a:fld><a:t>two</a:t></a:fld>"
              "<a:r><a:t>&amp;<x>hidden</x> three</a:t></a:r></a:p><a:p><a:r><a:t> </a:t></a:r></a:p>"
              "<a:p><a:r><a:t>four</a:t></a:r></a:p>"))
            << testpkg::fixed(
                   QStringLiteral("ppt/slides/slide1.xml"), slide("<a:p><a:r><a:t>a &lt; b</a:t></a:r></a:p>"));
    // The package must be written before open() is tried, so a failure here stops the test before
    // the reader is judged.
    ASSERT_TRUE(testpkg::write(path, members));
    PptxReader deck;
    ASSERT_TRUE(deck.open(path)) << deck.errorString().toStdString();
    ASSERT_EQ(deck.slideCount(), 2);
    // The first paragraph joins the run "one", the break as a newline, the field "two", and the
    // last run with its nested x element dropped: "&" plus " three". The second paragraph holds
    // only a space, so it counts as blank and is left out, and "four" becomes the second entry.
    EXPECT_EQ(deck.paragraphs(0), (QStringList { QStringLiteral("one\ntwo& three"), QStringLiteral("four") }));
    // html() writes one P per kept paragraph, turns the break into BR and escapes the ampersand
    // again.
    EXPECT_EQ(deck.html(0), QStringLiteral("<P>one<BR>two&amp; three</P><P>four</P>"));
    // The escaped &lt; in the slide text comes back as a plain <.
    EXPECT_EQ(deck.paragraphs(1), QStringList { QStringLiteral("a < b") });
}

// Slide lists and sizes a deck of flash cards never has: each refused with its reason, no slide
// kept.
struct RefusalCase
{
    const char* name;
    // This is called inside the test, so a package of a thousand slide entries is only built when
    // its own case runs.
    std::function<QList<testpkg::Member>()> members;
    const char* message; // %1: the file's path
    // The category that open() must report alongside the message.
    PptxReader::Failure failure;
};

// Lets gtest name a failed case by its name field when it prints the parameter.
void PrintTo(const RefusalCase& c, std::ostream* os)
{
    *os << c.name;
}

class PptxRefusal : public ::testing::TestWithParam<RefusalCase>
{
};

// Each refusal must make open() return false, give the message with the file's path filled in and
// the matching failure category, and leave no slides, so nothing read before the refusal is kept.
TEST_P(PptxRefusal, RefusesTheDeckWithItsReason)
{
    const RefusalCase& c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("deck.pptx"));
    ASSERT_TRUE(testpkg::write(path, c.members()));
    PptxReader deck;
    EXPECT_FALSE(deck.open(path));
    EXPECT_EQ(deck.errorString().toStdString(), QString::fromUtf8(c.message).arg(path).toStdString());
    EXPECT_EQ(deck.failure(), c.failure);
    EXPECT_EQ(deck.slideCount(), 0);
}

// Relative targets slides/slide1.xml up to slides/slideN.xml, in list order; a count of 0 gives an
// empty list.
QStringList slideTargets(int count)
{
    QStringList targets;
    for (int i = 1; i <= count; ++i)
        targets << QStringLiteral("slides/slide%1.xml").arg(i);
    return targets;
}

// A package whose list names count slides and which holds each of them as a text slide of the
// given size.
QList<testpkg::Member> slides(int count, qint64 bytes)
{
    QList<testpkg::Member> members = testpkg::presentationParts(slideTargets(count));
    for (int i = 1; i <= count; ++i)
        members << testpkg::textSlide(QStringLiteral("ppt/slides/slide%1.xml").arg(i), bytes);
    return members;
}

// 17 MiB is just over the 16 MB cap for one slide; five slides of 15 MiB make 75 MiB, which is
// over the 64 MB total while each slide stays under its own cap.
constexpr qint64 kMiB = 1024 * 1024;

INSTANTIATE_TEST_SUITE_P(Decks, PptxRefusal,
    ::testing::Values(
        // A list of exactly the most slides passes the count (its first slide is then missing).
        RefusalCase { "ThousandSlides", [] { return testpkg::presentationParts(slideTargets(1000)); },
            "Slide 1 of '%1' is missing or damaged.", PptxReader::Failure::Damaged },
        // No part may declare a document type.
        RefusalCase { "SlideBehindADocumentType",
            [] {
                QList<testpkg::Member> m = testpkg::presentationParts({ QStringLiteral("slides/slide1.xml") });
                // The entity would expand to text in the paragraph if the declaration were
                // honoured. The expected Damaged result shows that the declaration alone is enough
                // to refuse the slide.
                m << testpkg::fixed(QStringLiteral("ppt/slides/slide1.xml"),
                    R"(<!DOCTYPE p:sld [ <!ENTITY e "card"> ]>)" + slide("<a:p><a:r><a:t>&e;</a:t></a:r></a:p>"));
                return m;
            },
            "Slide 1 of '%1' is missing or damaged.", PptxReader::Failure::Damaged },
        RefusalCase { "SlideListBehindADocumentType",
            [] {
                QList<testpkg::Member> m = testpkg::presentationParts({ QStringLiteral("slides/slide1.xml") });
                // The declaration goes in front of the first member's own head, so the refusal
                // comes while the slide list is read and is reported as NotAPresentation rather
                // than as a fault in a slide.
                m[0].head.prepend("<!DOCTYPE p:presentation>");
                m << testpkg::fixed(QStringLiteral("ppt/slides/slide1.xml"), slide({}));
                return m;
            },
            "'%1' is no presentation, or it is damaged.", PptxReader::Failure::NotAPresentation },
        RefusalCase { "ThousandAndOneSlides", [] { return testpkg::presentationParts(slideTargets(1001)); },
            "'%1' is too large: its slide list holds more than 1,000 slides.", PptxReader::Failure::TooLarge },
        RefusalCase { "OnePartTwice",
            [] {
                // slide1 is named twice, once relative and once absolute. Both lead to the same
                // part, and the message names that part by its resolved path.
                QList<testpkg::Member> m = testpkg::presentationParts({ QStringLiteral("slides/slide1.xml"),
                    QStringLiteral("slides/slide2.xml"), QStringLiteral("/ppt/slides/slide1.xml") });
                m << testpkg::fixed(QStringLiteral("ppt/slides/slide1.xml"), slide({}))
                  << testpkg::fixed(QStringLiteral("ppt/slides/slide2.xml"), slide({}));
                return m;
            },
            "'%1' cannot be read: its slide list names the slide \"ppt/slides/slide1.xml\" more than once.",
            PptxReader::Failure::Damaged },
        RefusalCase { "SlidePastItsCap", [] { return slides(1, 17 * kMiB); },
            "'%1' is too large: slide 1 takes more than 16 MB.", PptxReader::Failure::TooLarge },
        RefusalCase { "SlidesPastTheTotal", [] { return slides(5, 15 * kMiB); },
            "'%1' is too large: its slides take more than 64 MB together.", PptxReader::Failure::TooLarge },
        // The sizes the package states are held against the limits before any slide is read: the
        // first slide, which is not even well-formed, is never reached.
        RefusalCase { "ThousandSlidesOf100KiBBeforeAnyIsRead",
            [] {
                // 1000 slides of 100 KiB make 102,400,000 bytes, about 97.7 MiB. That is above the
                // 64 MB total, while each slide stays far under its 16 MB cap.
                QList<testpkg::Member> m = slides(1000, 100 * 1024);
                // Replaces the member that holds slide1 with a truncated element, so any parse of
                // slide 1 would fail as damaged rather than too large.
                m[2] = testpkg::fixed(QStringLiteral("ppt/slides/slide1.xml"), "<p:sld>");
                return m;
            },
            "'%1' is too large: its slides take more than 64 MB together.", PptxReader::Failure::TooLarge },
        RefusalCase { "ThirdSlidePastItsCapBeforeAnyIsRead",
            [] {
                // Slide 1 is broken and slide 3 is 17 MiB. The error must name slide 3, so the
                // stated size of every slide is checked before slide 1 is parsed.
                QList<testpkg::Member> m = slides(3, 1024);
                m[2] = testpkg::fixed(QStringLiteral("ppt/slides/slide1.xml"), "<p:sld>");
                m[4] = testpkg::textSlide(QStringLiteral("ppt/slides/slide3.xml"), 17 * kMiB);
                return m;
            },
            "'%1' is too large: slide 3 takes more than 16 MB.", PptxReader::Failure::TooLarge }),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

} // namespace
