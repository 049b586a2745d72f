#pragma once

// Files LibreOffice converts once for many test programs: the sources are written into the "src"
// folder of a folder of the temporary directory named after their contents, converted there in one
// LibreOffice run, and the folder marked done; later test processes (and programs running side by
// side, which wait on the folder's lock) reuse it. Nothing may change the files there.

#include <QByteArray>
#include <QList>
#include <QString>

struct CacheSource
{
    QString fileName; // with its extension, written under "src/"
    QByteArray content;
    bool convert = true; // false: a file beside the converted ones (a picture a page refers to)
};

struct ConversionCache
{
    QString folder; // the converted files lie here, under their source's base name
    QString error; // "" unless the folder could not be made or LibreOffice failed
};

// `prefix` names the kind of fixture ("ql-slide-fixtures"), `format` is LibreOffice's target
// ("pptx:Impress MS PowerPoint 2007 XML").
ConversionCache convertOnceWithLibreOffice(
    const QString& prefix, const QList<CacheSource>& sources, const QString& format);
