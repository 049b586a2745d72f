/*
 * Runs a bar of picture buttons, each a normal picture and a roll-over picture at its own place.
 * Pointing at the normal picture swaps it for the roll-over one, and a click on the roll-over
 * picture raises the subclass's emitClick with the button's code. addButton converts the twips
 * places to pixels, paints a gradient design picture with the caption onto both pictures and hides
 * the roll-over one; loadImages later swaps in the skin's files. Every public handler runs through
 * guarded, so errors are reported under the bar's control name instead of propagating. applyHover
 * also keeps the shared HoveredButtonName in step with the bar being hovered.
 */
#include "controls/PictureButtonBar.h"

#include "core/Alert.h"
#include "core/Globals.h"
#include "core/Texts.h"
#include "platform/ClickableImage.h"
#include "platform/Error.h"
#include "platform/Twips.h"

#include <QFileInfo>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>

namespace {

// The picture a button shows until the skin's pictures are loaded (or when they cannot be).
QPixmap designPicture(const QSize& size, const QString& caption, bool over)
{
    // An empty size falls back to 1×1, so the painter always has a surface.
    QPixmap pm(size.isEmpty() ? QSize(1, 1) : size);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The rectangle is inset by half a pixel, so the 1-pixel antialiased outline is not clipped at
    // the pixmap's edges.
    const QRectF r = QRectF(pm.rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, over ? QColor(66, 160, 236) : QColor(245, 245, 245));
    g.setColorAt(1, over ? QColor(18, 110, 200) : QColor(214, 214, 214));
    p.setBrush(g);
    p.setPen(over ? QColor(12, 80, 150) : QColor(150, 150, 150));
    p.drawRoundedRect(r, 3, 3);
    QFont f(QStringLiteral("Verdana"));
    f.setPointSizeF(7.5);
    f.setBold(true);
    p.setFont(f);
    p.setPen(over ? Qt::white : QColor(40, 40, 40));
    p.drawText(pm.rect(), Qt::AlignCenter, caption);
    return pm;
}

QRect pixels(const QRect& twips)
{
    // Each of x, y, width and height is converted from twips through twRect.
    return platform::twRect(twips.x(), twips.y(), twips.width(), twips.height());
}

} // namespace

PictureButtonBar::PictureButtonBar(const QString& controlName, const QString& toolTipSection, const QString& arrayName,
    const QString& overArrayName, QWidget* parent)
    : QWidget(parent)
    , m_controlName(controlName)
    , m_toolTipSection(toolTipSection)
    , m_arrayName(arrayName)
    , m_overArrayName(overArrayName)
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
}

void PictureButtonBar::addButton(int index, const QRect& twips, const QRect& overTwips, const QString& normalFile,
    const QString& overFile, const QString& toolTipKey, int code, const QString& caption)
{
    Button b;
    b.index = index;
    b.place = pixels(twips);
    b.overPlace = pixels(overTwips);
    b.normalFile = normalFile;
    b.overFile = overFile;
    b.toolTipKey = toolTipKey;
    b.code = code;

    b.normal = new platform::ClickableImage(this);
    // A name is "<arrayName>_<index>"; for example, index 3 gives "<arrayName>_3".
    b.normal->setObjectName(QStringLiteral("%1_%2").arg(m_arrayName).arg(index));
    b.normal->setGeometry(b.place);
    b.normal->setPixmap(designPicture(b.place.size(), caption, false));

    b.over = new platform::ClickableImage(this);
    b.over->setObjectName(QStringLiteral("%1_%2").arg(m_overArrayName).arg(index));
    b.over->setGeometry(b.overPlace);
    b.over->setPixmap(designPicture(b.overPlace.size(), caption, true));
    b.over->setCursor(Qt::PointingHandCursor);
    // At first only the normal picture shows; the roll-over one appears through applyHover.
    b.over->hide();
    m_buttons.append(b);

    // The lambdas capture the index, not a Button pointer, and look the button up again each time.
    // Later appends that move m_buttons' storage therefore do not affect them.
    connect(b.normal, &platform::ClickableImage::entered, this, [this, index] { hoverButton(index); });
    connect(b.over, &platform::ClickableImage::clicked, this, [this, index] { clickButton(index); });
}

void PictureButtonBar::addButtons(std::span<const ButtonRow> rows, int widthTwips, int heightTwips)
{
    for (const ButtonRow& r : rows) {
        // Every row sits at top 0, and the roll-over picture shares the normal one's place. A row
        // with left 1200 in a 900×300 bar gets QRect(1200, 0, 900, 300) twips for both pictures.
        const QRect place(r.left, 0, widthTwips, heightTwips);
        addButton(r.index, place, place, QLatin1String(r.normal), QLatin1String(r.over), QLatin1String(r.tip), r.code,
            QLatin1String(r.caption));
    }
}

void PictureButtonBar::ResetImages()
{
    // Index -1 matches no button, so every button that is not kept hidden shows its normal
    // picture.
    guarded(QStringLiteral("ResetImages"), [this] { applyHover(-1); });
}

void PictureButtonBar::loadImages()
{
    guarded(QStringLiteral("loadImages"), [this] { loadButtonPictures(); });
}

void PictureButtonBar::loadToolTips()
{
    guarded(QStringLiteral("loadToolTips"), [this] { loadButtonToolTips(); });
}

void PictureButtonBar::hoverButton(int index)
{
    guarded(m_arrayName + QStringLiteral("_MouseMove"), [this, index] { applyHover(index); });
}

void PictureButtonBar::clickButton(int index)
{
    guarded(m_overArrayName + QStringLiteral("_Click"), [this, index] {
        int code = 0;
        // A click on an index the bar does not have, or on a code clickAllowed refuses, raises
        // nothing.
        if (codeOf(index, code) && clickAllowed(code))
            emitClick(code);
    });
}

platform::ClickableImage* PictureButtonBar::normalPicture(int index) const
{
    const Button* b = button(index);
    return b ? b->normal : nullptr;
}

platform::ClickableImage* PictureButtonBar::overPicture(int index) const
{
    const Button* b = button(index);
    return b ? b->over : nullptr;
}

int PictureButtonBar::hoveredIndex() const
{
    // Finds the first button whose roll-over picture is not hidden. applyHover hides both pictures
    // of a kept-hidden button, so such a button is never reported.
    for (const Button& b : m_buttons)
        if (!b.over->isHidden())
            return b.index;
    return -1;
}

const PictureButtonBar::Button* PictureButtonBar::button(int index) const
{
    // Searches by each button's own index, not its position in m_buttons. With duplicate indexes,
    // the button added first wins.
    for (const Button& b : m_buttons)
        if (b.index == index)
            return &b;
    return nullptr;
}

bool PictureButtonBar::codeOf(int index, int& code) const
{
    const Button* b = button(index);
    if (!b)
        return false;
    code = b->code;
    return true;
}

void PictureButtonBar::loadButtonPictures()
{
    // Loaded one after the other: a missing file stops here and the rest keep their design pictures.
    for (Button& b : m_buttons) {
        // A button with no normal file keeps both design pictures; its over file is not even
        // checked.
        if (b.normalFile.isEmpty())
            continue;
        for (const auto& [image, file] : { std::pair { b.normal, b.normalFile }, std::pair { b.over, b.overFile } }) {
            // The path is SkinImagePath followed directly by the file name. It is test-loaded into
            // a throwaway pixmap before setPicture receives the path.
            const QString path = modMainModule::SkinImagePath + file;
            QPixmap pm;
            if (!QFileInfo::exists(path) || !pm.load(path))
                throw platform::Error(53, QStringLiteral("File not found: %1").arg(path));
            image->setPicture(path);
        }
    }
}

void PictureButtonBar::loadButtonToolTips()
{
    // Tooltips are set only when ShowToolTips is exactly 1; otherwise both pictures keep whatever
    // tooltip they had.
    if (modMainModule::ShowToolTips != 1)
        return;
    for (Button& b : m_buttons) {
        const QString tip = modMainModule::GetToolTipText(m_toolTipSection, b.toolTipKey);
        // Both pictures get the same tip, so it shows whichever picture is visible.
        b.normal->setToolTip(tip);
        b.over->setToolTip(tip);
    }
}

void PictureButtonBar::applyHover(int index)
{
    bool any = false;
    for (Button& b : m_buttons) {
        // A kept-hidden button loses both pictures even when it is the one hovered, and it does
        // not count toward any.
        if (keptHidden(b.index)) {
            b.normal->hide();
            b.over->hide();
            continue;
        }
        const bool hovered = b.index == index;
        b.over->setVisible(hovered);
        b.normal->setVisible(!hovered);
        any = any || hovered;
    }
    // The name is set when a visible button is hovered. An index matching no visible button leaves
    // it unchanged, unless the index is -1, which clears it.
    if (any)
        modMainModule::HoveredButtonName = m_arrayName;
    else if (index == -1)
        modMainModule::HoveredButtonName.clear();
}

void PictureButtonBar::report(const QString& procedure, const std::exception& e) const
{
    // The error location reads "<controlName> - <procedure>".
    modMainModule::ReportError(m_controlName + QStringLiteral(" - ") + procedure, e);
}
