// The window kit: a label shows its text as typed, and a font given a weight keeps it under a bold
// parent while one without a weight takes the parent's.

#include "controls/WindowKit.h"

#include <QLabel>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

TEST(WindowKit, ALabelIsNamedPlacedAndShowsItsTextAsTyped)
{
    QWidget parent;
    QLabel* label = windowkit::makeLabel(
        &parent, QStringLiteral("lblNote"), QStringLiteral("<b>1 < 2</b>"), QRect(8, 16, 200, 17));
    EXPECT_EQ(label->parent(), &parent);
    EXPECT_EQ(label->objectName(), QStringLiteral("lblNote"));
    EXPECT_EQ(label->geometry(), QRect(8, 16, 200, 17));
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(label->text(), QStringLiteral("<b>1 < 2</b>"));
}

struct FontCase
{
    const char* name;
    QFont (*make)(); // made once the application is up
    const char* family;
    double points;
    bool boldUnderBoldParent;
};

std::ostream& operator<<(std::ostream& os, const FontCase& c)
{
    return os << c.name;
}

class WindowKitFonts : public ::testing::TestWithParam<FontCase>
{
};

TEST_P(WindowKitFonts, FamilySizeAndWeightUnderABoldParent)
{
    const FontCase& c = GetParam();
    QWidget parent;
    QFont bold = parent.font();
    bold.setBold(true);
    parent.setFont(bold);
    QWidget child(&parent);
    child.setFont(c.make());
    EXPECT_EQ(child.font().family(), QString::fromLatin1(c.family));
    EXPECT_DOUBLE_EQ(child.font().pointSizeF(), c.points);
    EXPECT_EQ(child.font().bold(), c.boldUnderBoldParent);
}

INSTANTIATE_TEST_SUITE_P(Kinds, WindowKitFonts,
    ::testing::Values(
        FontCase { "verdanaLeavesTheWeight", [] { return windowkit::verdana(8.25); }, "Verdana", 8.25, true },
        FontCase { "verdanaNormal", [] { return windowkit::verdana(8.25, false); }, "Verdana", 8.25, false },
        FontCase { "verdanaBold", [] { return windowkit::verdana(9.75, true); }, "Verdana", 9.75, true },
        FontCase { "otherFamilyNormal", [] { return windowkit::fontOf(QStringLiteral("MS Sans Serif"), 9.75, false); },
            "MS Sans Serif", 9.75, false }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
