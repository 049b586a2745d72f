#pragma once

// Earlier ways of the question export that the window keeps beside its current ones: the first
// proof-reading page (with an export stamp, flash-card highlights, years, level and marks), a
// document typed question by question as plain text, and the summary of a custom test.

#include "export/ExportQueries.h"

#include "platform/DocxDocument.h"

#include <QDate>
#include <QString>

namespace exportdata {

// The texts the export window shows in its boxes.
struct ShownCourse
{
    QString databasePath;
    QString board;
    QString className;
    QString subject;
};

// Every question of the chosen chapters (no approval, type or topic filter), with the export stamp
// of `today`. After an error: its message, and "".
QString createPreview(const ExportChoices& choices, const ShownCourse& course, const QDate& today);

// The summary of a custom test: its questions in the chosen chapters with their marks under the
// course and the test's total marks; "" when none of its questions lies there. An error is shown
// and gives "".
QString createTestSummary(qint64 customTestId, const QList<qint64>& chapterIds, const ShownCourse& course);

// A document typed line by line, as a user types into a word processor: text at the end of the
// document, a CR LF starting a new paragraph, and "$<id>$" standing for a content picture.
class TypedQuestionDocument
{
public:
    // A new empty document to type into.
    void openDoc();
    // Types the questions of the chosen chapters: chapter headings, flash cards, each question with
    // its lettered answers, explanation, hint, correct answers, years, level and marks. Returns 0.
    int createDoc(const ExportChoices& choices);
    // Types one text; a content picture whose file is in `imageFolder` goes in as a picture, an
    // unknown picture id is typed back as it stands. An error is shown; returns 0.
    int filterData(const QString& text);
    // Writes the document to `path` (nothing when it is empty) and lets it go; false with the error
    // shown when it cannot be written.
    bool closeDoc(const QString& path = {});

    const platform::DocxDocument& document() const { return m_document; }
    // The folder content pictures are read from (the database's "images" folder).
    QString imageFolder;

private:
    void type(const QString& text);
    void insertPicture(const QString& path);
    platform::DocxParagraph& current();

    platform::DocxDocument m_document;
    bool m_open = false;
};

} // namespace exportdata
