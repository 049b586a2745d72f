/*
 * Shared helpers for the catalogue windows. They turn a caught exception into a number and a text.
 * They run one step of a window so that a std::exception becomes an alert instead of leaving the
 * call. They also build right-aligned labels and two-column combos at fixed rectangles under a
 * parent.
 */
#include "catalogue/CatalogueParts.h"

#include "core/Alert.h"
#include "platform/ComboList.h"
#include "platform/Error.h"

#include <QLabel>

namespace catalogue {

long errorNumberOf(const std::exception& e)
{
    // A platform::Error numbered 0 answers 1, as does any other exception, so the answer is never
    // 0.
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
        // Only std::exception is caught; anything else thrown by the body leaves this call without
        // an alert.
        body();
    } catch (const std::exception& e) {
        modMainModule::ShowAlert(
            descriptionOf(e) + QStringLiteral("\r\nin prjTessary.%1.%2 at line %3").arg(form, procedure).arg(line), -1,
            QString(), 0, QString());
    }
}

QLabel* label(QWidget* parent, const QString& name, const QString& text, const QRect& place)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setGeometry(place);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

TwoColumnCombo* combo(QWidget* parent, const QString& name, const QRect& place)
{
    auto* c = new TwoColumnCombo(parent);
    c->setObjectName(name);
    c->setGeometry(place);
    return c;
}

} // namespace catalogue
