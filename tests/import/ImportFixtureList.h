#pragma once

// Every document the import tests read, by name: the source LibreOffice converts to a .docx.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

struct FixtureSource
{
    FixtureSource(const QString& name, const QString& content, const QString& extension = QStringLiteral("fodt"))
        : name(name)
        , content(content)
        , extension(extension)
    {
    }
    QString name;
    QString content;
    QString extension; // "fodt" or "html"
    QList<QPair<QString, QByteArray>> sideFiles; // files the source refers to, beside it
};

QList<FixtureSource> allFixtures();

// Where the linked-picture fixture points its picture: outside the package, never to be read.
QString linkedPictureTarget();

// The colours of the pictures the cell fixture holds.
inline constexpr unsigned kInlineColour = 0xffd02010;
inline constexpr unsigned kAnchoredColour = 0xff1040c0;
inline constexpr unsigned kTextPictureColour = 0xff20a040;
inline constexpr unsigned kObjectColour = 0xff1ea0dc;
