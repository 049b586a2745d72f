#pragma once

#include <QComboBox>
#include <QListWidget>

// Two-column lookup lists: column 0 is the text the user sees, column 1 the row's id, kept in
// Qt::UserRole (a qint64 for numeric ids, the text as stored for text ids such as user ids,
// nothing for rows like "ALL"). Rows are numbered from 0; -1 is "no row".
// Invalid row numbers throw platform::Error 381; invalid settings 380.

namespace platform {
// The id column's value as a whole number; false for an empty or non-numeric id.
bool idToNumber(const QVariant& id, qint64& number);
} // namespace platform

// A combo box with a hidden id column.
class TwoColumnCombo : public QComboBox
{
    Q_OBJECT
public:
    explicit TwoColumnCombo(QWidget* parent = nullptr);

    // Adding a row selects nothing.
    void AddItem(const QString& text); // column 1 empty
    void AddItem(const QString& text, qint64 id);
    void AddItem(const QString& text, const QString& idText); // a text id, kept as stored
    void RemoveItem(int index);
    void Clear();

    int ListIndex() const;
    void setListIndex(int index); // -1 selects nothing
    int ListCount() const;
    int NewIndex() const { return m_newIndex; } // row of the last AddItem, -1 before any

    // The id of a row as a number: 0 for an empty or non-numeric id column.
    qint64 ItemData(int index) const;
    void setItemData(int index, qint64 id);
    using QComboBox::setItemData;

    // Column 0 is the text, column 1 the id as text ("" when empty).
    QString List(int index, int column) const;
    void setList(int index, int column, const QString& text);
    // The raw id column of a row (invalid, qint64 or text).
    QVariant IdValue(int index) const;

    // The shown text. On a drop-down list, setting a text selects the row showing it
    // ("" selects nothing; a text no row shows is refused with error 380).
    QString Text() const;
    void setText(const QString& text);

    // A locked combo shows its value but ignores the user.
    bool Locked() const { return m_locked; }
    void setLocked(bool locked) { m_locked = locked; }

Q_SIGNALS:
    void Click(); // a row was selected, by the user or by code
    void Change(); // the shown text changed

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void showPopup() override;

private:
    void checkIndex(int index) const;
    void append(const QString& text, const QVariant& id);

    int m_newIndex = -1;
    bool m_locked = false;
};

// A list box with a hidden id column, several rows selectable by default.
class TwoColumnList : public QListWidget
{
    Q_OBJECT
public:
    enum MultiSelectSetting { fmMultiSelectSingle = 0, fmMultiSelectMulti = 1, fmMultiSelectExtended = 2 };

    explicit TwoColumnList(QWidget* parent = nullptr);

    void AddItem(const QString& text);
    void AddItem(const QString& text, qint64 id);
    void AddItem(const QString& text, const QString& idText);
    void RemoveItem(int index);
    void Clear();

    int ListIndex() const;
    void setListIndex(int index); // the focused row; selects it only in single selection
    int ListCount() const;
    int NewIndex() const { return m_newIndex; }

    qint64 ItemData(int index) const;
    void setItemData(int index, qint64 id);
    QString List(int index, int column) const;
    void setList(int index, int column, const QString& text);
    // The raw id column of a row (invalid, qint64 or text).
    QVariant IdValue(int index) const;

    bool Selected(int index) const;
    void setSelected(int index, bool selected);

    int MultiSelect() const { return m_multiSelect; }
    void setMultiSelect(int setting); // MultiSelectSetting

    QString Text() const; // text of the focused row

Q_SIGNALS:
    void Click(); // the user clicked a row
    void Change(); // the selection changed

private:
    void checkIndex(int index) const;

    int m_newIndex = -1;
    int m_multiSelect = fmMultiSelectMulti;
};
