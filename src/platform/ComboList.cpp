/*
 * Wraps QComboBox and QListWidget in one row API: each keeps column 1 in Qt::UserRole, row-taking
 * accessors go through checkIndex, and ItemData in both turns the stored id into a number through
 * idToNumber. AddItem records its row in m_newIndex and Clear resets it to -1. Bad rows, columns
 * and settings throw platform::Error rather than being clamped.
 */
#include "platform/ComboList.h"

#include "platform/Error.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QWheelEvent>

#include <cmath>

namespace {

constexpr long kErrInvalidIndex = 381;
constexpr long kErrInvalidValue = 380;

// A text written into the id column is kept as written (user ids are texts); "" is no id.
QVariant idFromText(const QString& text)
{
    // Stored as an invalid QVariant, so List(i, 1) reads it back as "" and idToNumber answers
    // false, making ItemData 0.
    if (text.isEmpty())
        return {};
    return text;
}

QString idToText(const QVariant& id)
{
    return id.isValid() ? id.toString() : QString();
}

} // namespace

namespace platform {

bool idToNumber(const QVariant& id, qint64& number)
{
    if (!id.isValid() || id.isNull())
        return false;
    // Ids stored by AddItem(text, qint64) arrive here as LongLong and are taken directly.
    switch (id.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::Short:
    case QMetaType::UInt:
        number = id.toLongLong();
        return true;
    default:
        break;
    }
    // Text ids are trimmed first, so " 42 " gives 42.
    const QString text = id.toString().trimmed();
    bool ok = false;
    const qint64 n = text.toLongLong(&ok);
    if (ok) {
        number = n;
        return true;
    }
    // Ids once kept as real numbers ("12.0") still count when they are whole.
    const double d = text.toDouble(&ok);
    // For example "12.0" gives 12, while "12.5" fails the floor test and "1e19" fails the bound
    // that keeps the cast within qint64 range.
    if (ok && std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9.0e18) {
        number = qint64(d);
        return true;
    }
    return false;
}

} // namespace platform

// --- TwoColumnCombo -----------------------------------------------------------------------------

TwoColumnCombo::TwoColumnCombo(QWidget* parent)
    : QComboBox(parent)
{
    // currentIndexChanged fires for changes made by code as well; index -1 (nothing selected)
    // emits no Click, though a change of the shown text still emits Change.
    connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            Q_EMIT Click();
    });
    connect(this, &QComboBox::currentTextChanged, this, [this] { Q_EMIT Change(); });
}

void TwoColumnCombo::checkIndex(int index) const
{
    // Shared by every row-taking accessor; setListIndex checks on its own because it also accepts
    // -1.
    if (index < 0 || index >= count())
        throw platform::Error(kErrInvalidIndex, QStringLiteral("Invalid property array index"));
}

void TwoColumnCombo::AddItem(const QString& text)
{
    append(text, QVariant());
}

void TwoColumnCombo::AddItem(const QString& text, qint64 id)
{
    append(text, QVariant::fromValue<qint64>(id));
}

void TwoColumnCombo::AddItem(const QString& text, const QString& idText)
{
    append(text, idText.isEmpty() ? QVariant() : QVariant(idText));
}

void TwoColumnCombo::append(const QString& text, const QVariant& id)
{
    // Adding rows selects nothing (a plain combo box would select its first row).
    const bool noneSelected = currentIndex() < 0;
    {
        const QSignalBlocker quiet(this);
        addItem(text, id);
        if (noneSelected)
            setCurrentIndex(-1);
    }
    // addItem appends, so the new row is the last one.
    m_newIndex = count() - 1;
}

void TwoColumnCombo::RemoveItem(int index)
{
    checkIndex(index);
    removeItem(index);
}

void TwoColumnCombo::Clear()
{
    clear();
    m_newIndex = -1;
}

int TwoColumnCombo::ListIndex() const
{
    return currentIndex();
}

void TwoColumnCombo::setListIndex(int index)
{
    // -1 clears the selection; anything else outside the rows is error 380 rather than 381.
    if (index < -1 || index >= count())
        throw platform::Error(kErrInvalidValue, QStringLiteral("Invalid property value"));
    setCurrentIndex(index);
}

int TwoColumnCombo::ListCount() const
{
    return count();
}

QVariant TwoColumnCombo::IdValue(int index) const
{
    checkIndex(index);
    return itemData(index, Qt::UserRole);
}

qint64 TwoColumnCombo::ItemData(int index) const
{
    qint64 n = 0;
    // An id of 0 and a missing or non-numeric id both read as 0 here; IdValue tells them apart.
    return platform::idToNumber(IdValue(index), n) ? n : 0;
}

void TwoColumnCombo::setItemData(int index, qint64 id)
{
    checkIndex(index);
    QComboBox::setItemData(index, QVariant::fromValue<qint64>(id), Qt::UserRole);
}

QString TwoColumnCombo::List(int index, int column) const
{
    checkIndex(index);
    if (column == 0)
        return itemText(index);
    if (column == 1)
        return idToText(itemData(index, Qt::UserRole));
    throw platform::Error(kErrInvalidIndex, QStringLiteral("Invalid property array index"));
}

void TwoColumnCombo::setList(int index, int column, const QString& text)
{
    checkIndex(index);
    if (column == 0)
        setItemText(index, text);
    else if (column == 1)
        QComboBox::setItemData(index, idFromText(text), Qt::UserRole);
    else
        throw platform::Error(kErrInvalidIndex, QStringLiteral("Invalid property array index"));
}

QString TwoColumnCombo::Text() const
{
    return currentText();
}

void TwoColumnCombo::setText(const QString& text)
{
    // An editable combo takes any text into its edit field without selecting or checking a row.
    if (isEditable()) {
        setEditText(text);
        return;
    }
    if (text.isEmpty()) {
        setCurrentIndex(-1);
        return;
    }
    // Exact match; with duplicate texts the lowest row showing it is chosen.
    const int index = findText(text, Qt::MatchExactly);
    if (index < 0)
        throw platform::Error(kErrInvalidValue, QStringLiteral("Invalid property value"));
    setCurrentIndex(index);
}

void TwoColumnCombo::mousePressEvent(QMouseEvent* e)
{
    if (m_locked) {
        // Accepted, so a click on a locked combo neither opens it nor reaches the parent widget.
        e->accept();
        return;
    }
    QComboBox::mousePressEvent(e);
}

void TwoColumnCombo::keyPressEvent(QKeyEvent* e)
{
    // Unlike mouse and wheel events, keys are ignored rather than accepted, so the parent still
    // receives them.
    if (m_locked) {
        // Tab and the window's own keys still pass on.
        e->ignore();
        return;
    }
    QComboBox::keyPressEvent(e);
}

void TwoColumnCombo::wheelEvent(QWheelEvent* e)
{
    if (m_locked) {
        // The wheel would otherwise change the row; accepted, it also does not scroll a parent.
        e->accept();
        return;
    }
    QComboBox::wheelEvent(e);
}

void TwoColumnCombo::showPopup()
{
    // Also stops a popup opened by code, which passes through none of the event handlers above.
    if (!m_locked)
        QComboBox::showPopup();
}

// --- TwoColumnList --------------------------------------------------------------------------------

TwoColumnList::TwoColumnList(QWidget* parent)
    : QListWidget(parent)
{
    // Matches the starting value of m_multiSelect, fmMultiSelectMulti; the two must change
    // together.
    setSelectionMode(QAbstractItemView::MultiSelection);
    connect(this, &QListWidget::itemClicked, this, [this] { Q_EMIT Click(); });
    // Selection changes made by code, such as setSelected, also emit Change.
    connect(this, &QListWidget::itemSelectionChanged, this, [this] { Q_EMIT Change(); });
}

void TwoColumnList::checkIndex(int index) const
{
    if (index < 0 || index >= count())
        throw platform::Error(kErrInvalidIndex, QStringLiteral("Invalid property array index"));
}

void TwoColumnList::AddItem(const QString& text)
{
    addItem(text);
    m_newIndex = count() - 1;
}

void TwoColumnList::AddItem(const QString& text, qint64 id)
{
    // The list takes ownership of the item once addItem runs.
    auto* it = new QListWidgetItem(text);
    it->setData(Qt::UserRole, QVariant::fromValue<qint64>(id));
    addItem(it);
    m_newIndex = count() - 1;
}

void TwoColumnList::AddItem(const QString& text, const QString& idText)
{
    auto* it = new QListWidgetItem(text);
    if (!idText.isEmpty())
        it->setData(Qt::UserRole, idText);
    addItem(it);
    m_newIndex = count() - 1;
}

void TwoColumnList::RemoveItem(int index)
{
    checkIndex(index);
    // takeItem hands the item back to the caller, so it is deleted here; m_newIndex is not
    // adjusted.
    delete takeItem(index);
}

void TwoColumnList::Clear()
{
    clear();
    m_newIndex = -1;
}

int TwoColumnList::ListIndex() const
{
    // The focused row, which in multi or extended mode need not be selected.
    return currentRow();
}

void TwoColumnList::setListIndex(int index)
{
    if (index < -1 || index >= count())
        throw platform::Error(kErrInvalidValue, QStringLiteral("Invalid property value"));
    // In the multi modes NoUpdate moves only the focus, leaving the selection as it was.
    if (m_multiSelect == fmMultiSelectSingle)
        setCurrentRow(index);
    else
        setCurrentRow(index, QItemSelectionModel::NoUpdate);
}

int TwoColumnList::ListCount() const
{
    return count();
}

QVariant TwoColumnList::IdValue(int index) const
{
    checkIndex(index);
    return item(index)->data(Qt::UserRole);
}

qint64 TwoColumnList::ItemData(int index) const
{
    qint64 n = 0;
    return platform::idToNumber(IdValue(index), n) ? n : 0;
}

void TwoColumnList::setItemData(int index, qint64 id)
{
    checkIndex(index);
    item(index)->setData(Qt::UserRole, QVariant::fromValue<qint64>(id));
}

QString TwoColumnList::List(int index, int column) const
{
    checkIndex(index);
    if (column == 0)
        return item(index)->text();
    if (column == 1)
        return idToText(item(index)->data(Qt::UserRole));
    throw platform::Error(kErrInvalidIndex, QStringLiteral("Invalid property array index"));
}

void TwoColumnList::setList(int index, int column, const QString& text)
{
    checkIndex(index);
    if (column == 0)
        item(index)->setText(text);
    else if (column == 1)
        item(index)->setData(Qt::UserRole, idFromText(text));
    else
        throw platform::Error(kErrInvalidIndex, QStringLiteral("Invalid property array index"));
}

bool TwoColumnList::Selected(int index) const
{
    checkIndex(index);
    return item(index)->isSelected();
}

void TwoColumnList::setSelected(int index, bool selected)
{
    checkIndex(index);
    // Single mode: ClearAndSelect makes the row current and the only one selected; deselecting
    // goes to the item directly.
    if (m_multiSelect == fmMultiSelectSingle && selected)
        setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    else
        item(index)->setSelected(selected);
}

void TwoColumnList::setMultiSelect(int setting)
{
    // An unknown setting throws before m_multiSelect is written, so it stays in step with the
    // selection mode.
    switch (setting) {
    case fmMultiSelectSingle:
        setSelectionMode(QAbstractItemView::SingleSelection);
        break;
    case fmMultiSelectMulti:
        setSelectionMode(QAbstractItemView::MultiSelection);
        break;
    case fmMultiSelectExtended:
        setSelectionMode(QAbstractItemView::ExtendedSelection);
        break;
    default:
        throw platform::Error(kErrInvalidValue, QStringLiteral("Invalid property value"));
    }
    m_multiSelect = setting;
}

QString TwoColumnList::Text() const
{
    const QListWidgetItem* it = currentItem();
    return it ? it->text() : QString();
}
