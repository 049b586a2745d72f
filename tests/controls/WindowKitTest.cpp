// The window kit: a label shows its text as typed, a font given a weight keeps it under a bold
// parent while one without a weight takes the parent's, a picture button lays its face under its
// caption (the roll-over picture following the pointer), a named widget carries its name, and a
// placed widget is made with its text in its parent, named and where the window put it.

#include "controls/WindowKit.h"
#include "platform/ClickableImage.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

TEST(WindowKit, ALabelIsNamedPlacedAndShowsItsTextAsTyped)
{
    QWidget parent;
    // The text holds tags and a bare '<', which show as typed only because the label is set to
    // plain text.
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
    // The child's bold() once its parent's font is bold.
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
    // The parent is made bold before the child's font is set, so a font with no weight of its own
    // takes the parent's bold, while one given a weight keeps it.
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

// verdana(8.25) given no weight comes out bold under the bold parent, while passing false keeps it
// normal; the last argument names each case after its name field.
INSTANTIATE_TEST_SUITE_P(Kinds, WindowKitFonts,
    ::testing::Values(
        FontCase { "verdanaLeavesTheWeight", [] { return windowkit::verdana(8.25); }, "Verdana", 8.25, true },
        FontCase { "verdanaNormal", [] { return windowkit::verdana(8.25, false); }, "Verdana", 8.25, false },
        FontCase { "verdanaBold", [] { return windowkit::verdana(9.75, true); }, "Verdana", 9.75, true },
        FontCase { "otherFamilyNormal", [] { return windowkit::fontOf(QStringLiteral("MS Sans Serif"), 9.75, false); },
            "MS Sans Serif", 9.75, false }),
    [](const auto& info) { return std::string(info.param.name); });

struct ButtonCase
{
    const char* name;
    windowkit::ButtonFace face;
    const char* picture; // the look's face name ("" derives it)
    QStringList faceNames; // the widgets laid under the caption, in order
};

std::ostream& operator<<(std::ostream& os, const ButtonCase& c)
{
    return os << c.name;
}

class WindowKitButtons : public ::testing::TestWithParam<ButtonCase>
{
};

TEST_P(WindowKitButtons, TheFaceLiesUnderTheCaptionWhichTakesTheClicks)
{
    const ButtonCase& c = GetParam();
    QWidget parent;
    const QRect place(10, 20, 104, 22);
    const QFont font = windowkit::verdana(8.25, true);
    platform::ClickableImage* button
        = windowkit::pictureButton(&parent, QStringLiteral("lblStartUpload"), QStringLiteral("<Connect>"), place,
            { font, QStringLiteral("Connect to the site"), c.face, QLatin1String(c.picture) });

    // The face first, the caption last: on top of it.
    QStringList names;
    // A parent's children() lists its widgets bottom to top, so the face names must come before
    // the caption's for the caption to lie on top.
    for (QObject* child : parent.children())
        names << child->objectName();
    EXPECT_EQ(names, c.faceNames + QStringList { QStringLiteral("lblStartUpload") });
    // Every widget takes exactly the button's place, so the caption covers its face entirely.
    for (QObject* child : parent.children())
        EXPECT_EQ(static_cast<QWidget*>(child)->geometry(), place) << child->objectName().toStdString();

    // The caption keeps its '<' and '>' because it is plain text.
    EXPECT_EQ(button->text(), QStringLiteral("<Connect>"));
    EXPECT_EQ(button->textFormat(), Qt::PlainText);
    EXPECT_EQ(button->alignment(), Qt::AlignCenter);
    EXPECT_EQ(button->font(), font);
    EXPECT_EQ(button->toolTip(), QStringLiteral("Connect to the site"));
    EXPECT_EQ(button->cursor().shape(), Qt::PointingHandCursor);

    parent.show();
    // Only a roll-over face has two pictures; entered and left are emitted by hand to swap them
    // without real pointer events.
    if (c.face == windowkit::ButtonFace::RollOver) {
        auto* normal = parent.findChild<QLabel*>(c.faceNames.at(0));
        auto* hover = parent.findChild<QLabel*>(c.faceNames.at(1));
        ASSERT_TRUE(normal && hover);
        EXPECT_FALSE(normal->pixmap().isNull());
        // The two faces must differ, or the swap could not be seen.
        EXPECT_NE(normal->pixmap().toImage(), hover->pixmap().toImage());
        EXPECT_TRUE(normal->isVisible());
        EXPECT_FALSE(hover->isVisible());
        Q_EMIT button->entered();
        EXPECT_FALSE(normal->isVisible());
        EXPECT_TRUE(hover->isVisible());
        Q_EMIT button->left();
        EXPECT_TRUE(normal->isVisible());
        EXPECT_FALSE(hover->isVisible());
    }
}

// With no picture name the faces are named after the caption, lblStartUpload giving
// imgStartUpload_0 and imgStartUpload_1; the name imgGo gives imgGo_0 and imgGo_1; a panel is one
// widget under its given name, and an own face adds no widget.
INSTANTIATE_TEST_SUITE_P(Faces, WindowKitButtons,
    ::testing::Values(ButtonCase { "own", windowkit::ButtonFace::Own, "", {} },
        ButtonCase { "rollOverNamedAfterTheCaption", windowkit::ButtonFace::RollOver, "",
            { QStringLiteral("imgStartUpload_0"), QStringLiteral("imgStartUpload_1") } },
        ButtonCase { "rollOverNamed", windowkit::ButtonFace::RollOver, "imgGo",
            { QStringLiteral("imgGo_0"), QStringLiteral("imgGo_1") } },
        ButtonCase { "panel", windowkit::ButtonFace::Panel, "imgConnect", { QStringLiteral("imgConnect") } }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WindowKit, AButtonWithoutATipHasNone)
{
    QWidget parent;
    windowkit::ButtonLook look;
    // A ButtonLook with only a font set gives no tooltip, and the parent's single child shows that
    // no face widget was added.
    look.font = windowkit::verdana(8.25);
    auto* button = windowkit::pictureButton(
        &parent, QStringLiteral("Label9"), QStringLiteral("Import"), QRect(0, 0, 80, 21), look);
    EXPECT_TRUE(button->toolTip().isEmpty());
    EXPECT_EQ(parent.children().size(), 1);
}

TEST(WindowKit, ANamedWidgetIsMadeWithItsArguments)
{
    QWidget parent;
    // named passes everything after the name to the widget's constructor: the check box gets its
    // text and parent, while the line edit gets nothing and so has no parent and is deleted here.
    auto* box
        = windowkit::named<QCheckBox>(QStringLiteral("chkSection"), QStringLiteral("Show Question Type"), &parent);
    EXPECT_EQ(box->objectName(), QStringLiteral("chkSection"));
    EXPECT_EQ(box->text(), QStringLiteral("Show Question Type"));
    EXPECT_EQ(box->parent(), &parent);
    auto* text = windowkit::named<QLineEdit>(QStringLiteral("txtwatermark"));
    EXPECT_EQ(text->objectName(), QStringLiteral("txtwatermark"));
    EXPECT_TRUE(text->text().isEmpty());
    EXPECT_EQ(text->parent(), nullptr);
    delete text;
    const std::unique_ptr<QGroupBox> frame(
        windowkit::named<QGroupBox>(QStringLiteral("fraWatermark"), QStringLiteral("Set Watermark")));
    EXPECT_EQ(frame->title(), QStringLiteral("Set Watermark"));
}

struct PlacedCase
{
    const char* kind;
    // make wraps a call to placed for one widget type, and textOf reads the text back through that
    // same type.
    QWidget* (*make)(QWidget* parent, const QString& name, const QRect& place, const QString& text);
    QString (*textOf)(const QWidget* widget);
    const char* text;
};

std::ostream& operator<<(std::ostream& os, const PlacedCase& c)
{
    return os << c.kind;
}

template <class W> QString textOf(const QWidget* widget)
{
    // Each case pairs textOf with the type its make builds, so the cast matches the widget.
    return static_cast<const W*>(widget)->text();
}

class WindowKitPlaced : public ::testing::TestWithParam<PlacedCase>
{
};

TEST_P(WindowKitPlaced, IsMadeWithItsTextInItsParentNamedAndPlaced)
{
    const PlacedCase& c = GetParam();
    QWidget window;
    auto* frame = new QWidget(&window);
    const QRect place(12, 34, 156, 22);
    // The widget is made inside a frame rather than the window, so placed must put it in the
    // parent it was given.
    QWidget* widget = c.make(frame, QStringLiteral("ctlUnderTest"), place, QLatin1String(c.text));
    EXPECT_EQ(widget->parent(), frame);
    EXPECT_EQ(widget->objectName(), QStringLiteral("ctlUnderTest"));
    EXPECT_EQ(widget->geometry(), place);
    EXPECT_EQ(c.textOf(widget), QLatin1String(c.text));
    // findChild on the frame finds the widget by the name it was given.
    EXPECT_EQ(frame->findChild<QWidget*>(QStringLiteral("ctlUnderTest")), widget);
}

INSTANTIATE_TEST_SUITE_P(Kinds, WindowKitPlaced,
    ::testing::Values(PlacedCase { "CheckBox",
                          [](QWidget* parent, const QString& name, const QRect& place, const QString& text)
                              -> QWidget* { return windowkit::placed<QCheckBox>(parent, name, place, text); },
                          textOf<QCheckBox>, "Select All" },
        PlacedCase { "Label",
            [](QWidget* parent, const QString& name, const QRect& place, const QString& text) -> QWidget* {
                return windowkit::placed<QLabel>(parent, name, place, text);
            },
            textOf<QLabel>, "Question Type :" },
        PlacedCase { "PushButton",
            [](QWidget* parent, const QString& name, const QRect& place, const QString& text) -> QWidget* {
                return windowkit::placed<QPushButton>(parent, name, place, text);
            },
            textOf<QPushButton>, "Search" },
        // Made from its parent alone: it starts empty.
        PlacedCase { "LineEdit",
            [](QWidget* parent, const QString& name, const QRect& place, const QString&) -> QWidget* {
                return windowkit::placed<QLineEdit>(parent, name, place);
            },
            textOf<QLineEdit>, "" }),
    [](const ::testing::TestParamInfo<PlacedCase>& info) { return std::string(info.param.kind); });

// Widgets are made in the order of the calls, which is the order the tab key takes them.
TEST(WindowKit, PlacedWidgetsFollowEachOtherInTheOrderMade)
{
    // Two kinds of widget are mixed: both the focus chain and children() follow the order of the
    // calls, whatever the kind.
    QWidget window;
    auto* first = windowkit::placed<QLineEdit>(&window, QStringLiteral("txtFirst"), QRect(0, 0, 50, 20));
    auto* second
        = windowkit::placed<QCheckBox>(&window, QStringLiteral("chkSecond"), QRect(0, 30, 50, 20), QStringLiteral("B"));
    auto* third = windowkit::placed<QLineEdit>(&window, QStringLiteral("txtThird"), QRect(0, 60, 50, 20));
    EXPECT_EQ(first->nextInFocusChain(), second);
    EXPECT_EQ(second->nextInFocusChain(), third);
    EXPECT_EQ(window.children(), (QObjectList { first, second, third }));
}

} // namespace
