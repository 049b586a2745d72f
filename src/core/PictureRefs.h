#pragma once

// The pictures a stored text refers to. Every writer that moves a text to another database file or
// to the site lists its pictures here and rewrites their references to the new folder, so that the
// rule of which references may be followed lives in one place: a reference is followed only when
// its base name is a plain file name and it resolves inside the images folder the text belongs to.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace core {

struct PictureRef
{
    qsizetype start = 0; // where the attribute value starts in the text, its quote included
    qsizetype length = 0; // the length of the value as written, its quotes included
    QString path; // the value without its quotes
    QString fileName; // the part after the last "/" or "\"
    bool accepted = false; // a plain file name that resolves inside the images folder
};

// Every src attribute of the text's tags, in order: between double quotes, single quotes or none,
// with either separator. A reference resolves inside the images folder when it is a bare name, when
// its folder is the images folder, or when it is a path of either separator whose last two folders
// are "db" and "images", as the program stores them in another program folder or on another
// machine (a drive letter, a network share): the file is then looked for in this images folder,
// never outside it. A folder with ".." in it and a web address are refused.
QList<PictureRef> ListPictureRefs(const QString& text, const QString& imagesFolder);

struct PictureRewrite
{
    QString text;
    QStringList fileNames; // the accepted file names, each once, in the order met
    QStringList refused; // the refused references as written (without quotes), each once
};

// Rewrites every accepted reference to newFolder + the name newName answers for its file name,
// between double quotes. newName is asked once per file name (two references to one file share the
// answer); an empty answer leaves those references as they are. Without newName the file keeps its
// name. Refused references stay as they are and are listed.
PictureRewrite RewritePictureRefs(const QString& text, const QString& imagesFolder, const QString& newFolder,
    const std::function<QString(const QString& fileName)>& newName = {});

} // namespace core
