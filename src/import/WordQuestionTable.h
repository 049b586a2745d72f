#pragma once

// The question table of a Word document as the import reads it: the first table of the body, its
// cells by row and column counted from 1, each cell's text and its formatted content with the
// pictures the document carries.

#include "platform/DocxDocument.h"

#include <QList>
#include <QString>
#include <QStringList>

class WordQuestionTable
{
public:
    // Reads the document's first table. False with errorString() for a file that is no readable
    // Word document (a Word 97-2003 ".doc" is named as such) and for a document without a table.
    bool open(const QString& path);
    QString errorString() const { return m_error; }

    int rowCount() const { return int(m_table.rows.size()); }
    // The table's columns, as its grid has them (the widest row where the grid names none).
    int columnCount() const;

    // The cell, or nullptr where the row has no such cell.
    const platform::DocxCell* cell(int row, int column) const;
    // The cell's text: paragraphs separated by CR, line breaks as VT (11), tabs kept, each picture as
    // U+FFFC (so that a cell holding a picture alone is not empty), the cells of a table inside
    // each followed by CR; "" for a missing cell.
    const QString& text(int row, int column) const;
    static QString textOf(const platform::DocxCell& cell);

    const platform::DocxDocument& document() const { return m_document; }

private:
    QString m_error;
    platform::DocxDocument m_document;
    platform::DocxTable m_table;
    QList<QStringList> m_texts; // each cell's text, by row and column from 0
};
