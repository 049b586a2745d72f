#pragma once

// The Word export back end: one HTML fragment of a paper, its keys or its answers becomes a .docx
// laid out from the print settings (PaperLayoutOptions).

#include "papers/PaperLayoutOptions.h"
#include "platform/DocxDocument.h"

#include <QString>

namespace papers {

// True while the export window's question export writes its document: fixed margins, and no page
// borders, rough pages or watermark whatever the last paper export chose.
inline bool QuestionBankExportActive = false;
// True while that export writes its Tabular document: the table's columns are laid out
// automatically, each at least as wide as its longest word.
inline bool TabularExportActive = false;

// The texts of the layout that the tests and the export share.
inline constexpr const char* kRoughWorkHeading = "SPACE FOR ROUGH WORK";
inline constexpr const char* kWatermarkColour = "9BA5B3";

// The document as the export lays it out from PaperLayoutOptions and the header texts, without
// writing it. Header and footer documents that cannot be read are reported and left out.
platform::DocxDocument LayOutExportDocument(
    const QString& html, bool twoColumns, bool isKeysDocument, bool isAnswersDocument);

} // namespace papers

namespace modHTML {

// Writes filePath + ".docx" from the fragment; true when the document was written. Whatever the
// outcome the busy window is closed and the header texts are emptied. testName is not used.
bool ExportHTMLToWord(const QString& html, const QString& filePath, bool twoColumns, const QString& testName,
    bool isKeysDocument, bool isAnswersDocument);

} // namespace modHTML
