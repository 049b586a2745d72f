#pragma once

// Storing the slides of a presentation as flash cards of one chapter, one card per slide in the
// presentation's order, each optionally with a sound or animation file found by its slide's
// position in a media folder. Each card is stored whole or not at all; a failure stops the run
// with a message naming the slide, and the cards stored before it stay.

#include <QString>

struct SlideImportChoices
{
    qint64 subjectId = 0;
    QString chapterText; // the chosen chapter entry: "<number>) <name>", "" for none
    qint64 chapterItem = 0; // the entry's number as a whole number
    QString presentationPath;
    bool boardChosen = false, classChosen = false, subjectChosen = false;
    bool media = false;
    QString mediaSourceFolder; // "" when media search is off
    QString mediaTargetFolder; // the program's "db/media/"
    QString prefix; // the typed extra prefix, trimmed
};

namespace SlideTransfer {

// 1 when every slide was stored, 0 otherwise (after its message).
int TransferSlides(const SlideImportChoices& choices);

// A prefix may hold letters, digits, "-" and "_" only (it becomes part of a file name).
bool ValidPrefix(const QString& prefix);
// "[prefix_]c<chapter number, '.' as '_'>s<slide as three digits>".
QString MediaBaseName(const QString& prefix, const QString& chapterNumber, int slide);
// The i-th (from 1) name of the folder's files, lower-cased and sorted; "" beyond the last.
QString GetSortedMediaFile(const QString& folder, int i);
// The media file of a slide: the source's stem with ".mp3", ".wav" or ".swf" (matched to the real
// file whatever its letter case) copied into the target folder as base + extension; "" when none.
QString FindMediaFile(
    const QString& sourceFolder, const QString& targetFolder, const QString& baseName, const QString& sourceFile);
// The n-th (from 1) file name of the folder in the file system's listing order; "" beyond the last.
QString GetMediaFileAt(const QString& folder, int n);
// A name not yet used in the folder: the name itself, else stem.ext, stem_k.ext for k counting up;
// stem is the part before the first "." up to its first "_", and k starts after the digit that
// follows that "_" (at 0 when none).
QString NextFreeMediaName(const QString& folder, const QString& name);

} // namespace SlideTransfer
