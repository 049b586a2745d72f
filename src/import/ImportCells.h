#pragma once

// The rich cells of an imported question table (question text, options, explanation, hint,
// passage) in the form question entry stores them: HTML of the editor's dialect whose pictures are
// bitmap files in the images folder, named by the import's picture names and referred to by IMG
// elements, passed through the text scrambler.

#include "platform/DocxDocument.h"
#include "richcontent/NewPictureFiles.h"
#include "richcontent/PictureNames.h"
#include "richcontent/RtfPictureExtract.h"

#include <QString>
#include <QStringList>
#include <functional>

class QTextDocument;

namespace ImportCells {

// What a cell holds, which decides how its HTML is finished before it is stored.
enum class Field {
    QuestionText,
    Hint,
    Explanation,
    Passage,
    Option,
    NumericOption, // an option of a one-digit-per-box question (base type 12), stored as converted
};

// The header the import's own documents start with (apostrophes, no line breaks).
QString WrapHtml(const QString& fragment);

// The texts an older conversion left in converted fields; removed from every field.
QString RemoveLeftovers(QString html);

// Builds the cell as a text document: paragraphs with their alignment, bold, italic, underline,
// strike, super- and subscript, colour, font and size, line breaks and tabs, characters of symbol
// fonts as the characters they show, and tables as the editor's insert-table makes them (its
// default attributes), their cells built alike. Each picture run stands as an IMG of the path `picturePath`
// gives for its index in the document's pictures, or is left out where that is "".
void toTextDocument(const platform::DocxCell& cell, const platform::DocxDocument& document, QTextDocument& out,
    const std::function<QString(int picture)>& picturePath);

// The cell split at each "#" of its text, each part with the formats and pictures it holds: the
// blanks of a fill-in-the-blanks answer.
QList<platform::DocxCell> splitAtHash(const platform::DocxCell& cell);

class Converter
{
public:
    // `inputs` are what the import's picture names are made of (chapter id, board and class
    // positions). With `pictures`, a run's writer for the images folder, names are chosen against
    // its index and pictures written through it (created new, put on the disk when it syncs);
    // without, the folder is listed for each name and each picture is on the disk when written.
    Converter(const platform::DocxDocument& document, const modRTBPicExtract::ImportPictureInputs& inputs,
        richcontent::NewPictureFiles* pictures = nullptr);

    // The cell as the fragment between <BODY> and </BODY>, each picture decoded and written as
    // "<base>_<index>.bmp" in the images folder under a new import picture name. A picture that
    // cannot be decoded or written is left out (named in LeftOut); an empty result when the name
    // is refused.
    modRTBPicExtract::RTFImageText CellWithPicturesToHTML(const platform::DocxCell& cell);

    // The fallback when a conversion gives nothing: the cell's text, then its first picture written
    // as "<base>_0.bmp", as "&nbsp; <IMG align=absmiddle SRC="…"> ". Without a picture written, the
    // text alone.
    QString CellToHtml(const platform::DocxCell& cell, int optionIndex);

    // The cell's first picture written as the package holds it and as a bitmap under
    // "File_<seconds>" (a ".emf" of that name is removed), as "&nbsp; <IMG align=absmiddle SRC='…'>"
    // naming the bitmap; "" when no bitmap could be written.
    QString SavePicture(const platform::DocxCell& cell);

    // The stored (scrambled) text of a field. `optionColumn` is the option's column for the
    // fallback of an option.
    QString StoredField(const platform::DocxCell& cell, Field field, int optionColumn = 0);
    // The stored answer of a fill-in-the-blanks cell: each part between "#" converted as an option
    // and the parts joined as question entry joins blanks, then scrambled.
    QString StoredBlanks(const platform::DocxCell& cell);

    // The last conversion, and every picture left out since the converter was made.
    const modRTBPicExtract::RTFImageText& last() const { return m_last; }
    const QStringList& leftOut() const { return m_leftOut; }
    // What the document held in the cells converted so far that the reader could not carry (a
    // linked picture, a chart …), each named once.
    const QStringList& notCarried() const { return m_notCarried; }

private:
    // The field's HTML before it is scrambled.
    QString fieldHtml(const platform::DocxCell& cell, Field field, int optionColumn);
    // The run's writer when it writes into `folder`, the folder in use.
    richcontent::NewPictureFiles* picturesFor(const QString& folder) const;
    // Sets PictureFileName for the next pictures; true when naming refused (no chapter).
    bool nameNext(richcontent::NewPictureFiles* pictures);
    // Writes a picture as a bitmap under `path`.
    richcontent::NewPictureFiles::Outcome writeBitmap(
        const QImage& image, const QString& path, richcontent::NewPictureFiles* pictures);

    const platform::DocxDocument& m_document;
    modRTBPicExtract::ImportPictureInputs m_inputs;
    richcontent::NewPictureFiles* m_pictures;
    modRTBPicExtract::RTFImageText m_last;
    QStringList m_leftOut;
    QStringList m_notCarried;
};

} // namespace ImportCells
