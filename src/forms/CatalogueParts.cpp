/*
 * Shared helpers of the catalogue windows: they turn an exception into an error number and text (a
 * platform::Error supplies its own), run a handler step that reports a failure and lets the next
 * step go on, build placed captions, lists and frames, and fill parent and child lists from the
 * chosen parent row. nextNumber reads the largest existing number under a parent through the
 * shared connection.
 */
#include "forms/CatalogueParts.h"

#include "controls/WindowKit.h"
#include "core/Alert.h"
#include "core/CustomTestFormats.h"
#include "core/SharedConnection.h"
#include "core/clsFillCombo.h"
#include "platform/ComboList.h"
#include "platform/Database.h"
#include "platform/Error.h"
#include "platform/Twips.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <cmath>

namespace catalogue {

long errorNumberOf(const std::exception& e)
{
    if (const auto* pe = dynamic_cast<const platform::Error*>(&e))
        return pe->number() != 0 ? pe->number() : 1;
    return 1;
}

QString descriptionOf(const std::exception& e)
{
    if (const auto* pe = dynamic_cast<const platform::Error*>(&e))
        return pe->description();
    return QString::fromUtf8(e.what());
}

void runStep(const QString& form, const QString& procedure, int line, const std::function<void()>& body)
{
    try {
        // The error is shown but not rethrown, so the caller's next numbered step still runs.
        body();
    } catch (const std::exception& e) {
        modMainModule::ShowAlert(
            descriptionOf(e) + QStringLiteral("\r\nin prjTessary.%1.%2 at line %3").arg(form, procedure).arg(line), -1,
            QString(), 0, QString());
    }
}

QLabel* label(QWidget* parent, const QString& name, const QString& text, const QRect& place)
{
    auto* l = windowkit::placed<QLabel>(parent, name, place, text);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

TwoColumnCombo* combo(QWidget* parent, const QString& name, const QRect& place)
{
    return windowkit::placed<TwoColumnCombo>(parent, name, place);
}

QFrame* commonFrame(QWidget* parent, int top, int height, long colour)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QStringLiteral("frCommon"));
    // Pixels: one in from the left edge and 784 wide; only top and height vary.
    frame->setGeometry(1, top, 784, height);
    frame->setAutoFillBackground(true);
    paintFrame(frame, colour);
    return frame;
}

void paintFrame(QWidget* frame, long colour)
{
    QPalette pal = frame->palette();
    pal.setColor(QPalette::Window, platform::vbColor(colour));
    frame->setPalette(pal);
}

int typedKey(const QKeyEvent* key)
{
    const QString text = key->text();
    // Several typed characters, or Ctrl or Alt held, give -1, so the key filters leave such
    // presses alone.
    if (text.size() == 1 && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return text.at(0).unicode();
    return -1;
}

void choose(TwoColumnCombo* list, int index)
{
    if (index >= 0 && index < list->ListCount())
        list->setListIndex(index);
}

qint64 chosenId(const TwoColumnCombo* list)
{
    const int index = list->ListIndex();
    // With nothing chosen this is 0, so fillUnder asks for the rows under id "0".
    return index >= 0 ? list->ItemData(index) : 0;
}

void fillUnder(TwoColumnCombo* list, const QString& kind, const TwoColumnCombo* parent)
{
    clsFillCombo().FillCombo(list, kind, QStringLiteral(" "), QString::number(chosenId(parent)));
}

void fillBoards(TwoColumnCombo* boards)
{
    // Signals stay blocked during the fill. The catch still clears the choice and unblocks before
    // rethrowing.
    boards->blockSignals(true);
    try {
        clsFillCombo().FillCombo(boards, QStringLiteral("BOARD"), QStringLiteral(" "), QStringLiteral(" "));
    } catch (...) {
        boards->setListIndex(-1);
        boards->blockSignals(false);
        throw;
    }
    boards->setListIndex(-1);
    boards->blockSignals(false);
}

double roundHalfEven(double value)
{
    return modUtility::RoundHalfEven(value);
}

QString nextNumber(const QString& largestSql, qint64 parentId)
{
    const QVariant largest = modMainModule::SharedConnection().scalar(largestSql, { parentId });
    // A largest of 4 gives "5" and no row gives "1". A fractional 1.5 becomes 2.5, which rounds to
    // "2".
    const double next = roundHalfEven((largest.isNull() ? 0.0 : largest.toDouble()) + 1);
    return QString::number(next, 'f', 0);
}

void showListError(const std::exception& e, const QString& title)
{
    // Uses e.what(), not descriptionOf, beside the error number.
    const QString text = QString::number(errorNumberOf(e)) + QLatin1Char(' ') + QString::fromUtf8(e.what());
    modMainModule::ShowAlert(QString(), -1, text, 64, title);
}

} // namespace catalogue
