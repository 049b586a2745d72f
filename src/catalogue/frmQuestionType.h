#pragma once

// The dialog in which users keep question types of their own: a name and a category (the built-in
// type whose answer layout the type takes). Question entry opens it, calls FillQuestionTypes,
// DefineGrid, FillUserTypeGrid and FillUserQuestionTypes, and shows it modally.

#include <QDialog>
#include <QString>

class FlexGrid;
class QLabel;
class QLineEdit;
class TwoColumnCombo;

namespace platform {
class ClickableImage;
}

class frmQuestionType : public QDialog
{
    Q_OBJECT
public:
    explicit frmQuestionType(QWidget* parent = nullptr);
    ~frmQuestionType() override;

    // --- members question entry calls ------------------------------------------------------------
    // Every type into the category list (name, id), in table order.
    Q_INVOKABLE void FillQuestionTypes();
    // Lays the grid out afresh: the header and one empty row.
    Q_INVOKABLE void DefineGrid();
    // The user types by name into the grid.
    Q_INVOKABLE void FillUserTypeGrid();
    // The built-in types only into the category list, none chosen.
    Q_INVOKABLE void FillUserQuestionTypes();

    // --- handlers (public so that tests can drive them as the user would) ------------------------
    // A click selects a data row (for Delete); a double click also loads it for editing.
    void MSHUserQuestionType_Click();
    void MSHUserQuestionType_DblClick();
    void lblSave_Click();
    void lblDelete_Click();
    void lblClear_Click();
    // The name box's key filter: answers the key, or 0 after emptying the box.
    int txtQuestionType_KeyPress(int keyAscii);

    // --- state and controls ---------------------------------------------------------------------
    // The type a click or double click selected; 0 for none.
    qint64 selectedId() const { return m_selectedId; }
    // The type loaded for editing by a double click; 0 while a Save adds a new type.
    qint64 loadedId() const { return m_loadedId; }
    QLineEdit* txtQuestionType() const { return m_txtQuestionType; }
    TwoColumnCombo* CBOQuestionCategory() const { return m_cboCategory; }
    FlexGrid* MSHUserQuestionType() const { return m_grid; }
    platform::ClickableImage* lblSave() const { return m_lblSave; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    bool isDataRow(int row) const;
    void selectRow(int row);
    void endSelection();
    void emptyFields();
    void refreshLists();
    void message(const QString& text);
    void placeOnScreen();

    qint64 m_selectedId = 0;
    qint64 m_loadedId = 0;
    qint64 m_loadedCategoryId = 0;

    QLineEdit* m_txtQuestionType = nullptr;
    TwoColumnCombo* m_cboCategory = nullptr;
    FlexGrid* m_grid = nullptr;
    platform::ClickableImage* m_lblSave = nullptr;
    platform::ClickableImage* m_lblDelete = nullptr;
    platform::ClickableImage* m_lblClear = nullptr;
    QLabel* m_label3 = nullptr;
};
