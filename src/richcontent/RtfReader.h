#pragma once

// Reads RTF by its grammar into tokens and groups. The tokens point into the RTF they were read
// from (which must outlive the reader); line ends carry nothing and a damaged text (truncated
// groups, stray braces, huge parameters) still gives tokens. Converters walk the tokens and use
// the group model to skip destinations, and take the font, colour and list tables and the
// pictures from here.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <vector>

namespace richcontent {

struct RtfToken
{
    enum Kind : quint8 {
        GroupStart, // "{"; `end` is the index of its "}" (the token count when the text stops first)
        GroupEnd, // "}" of an open group (stray ones are dropped)
        Word, // a control word: text() its letters, `parameter` when `hasParameter`
        Symbol, // a control symbol: text() the one character after "\" ("*", "~", "{" ...)
        HexByte, // "\'hh": `parameter` the byte (the escape without both digits is dropped)
        Text, // a run of plain characters, without line ends and "\", "{", "}"
        Binary, // the data of "\binN": text() the bytes
    };
    // Kept small: a long text has hundreds of thousands of tokens.
    const char* data = nullptr;
    int length = 0;
    int parameter = 0;
    int end = 0;
    Kind kind = Text;
    bool hasParameter = false;

    QByteArrayView text() const { return QByteArrayView(data, length); }
    bool is(const char* word) const { return kind == Word && text() == QByteArrayView(word); }
};

struct RtfFont
{
    QString name;
    int charset = 0; // \fcharsetN: 0 ANSI, 2 symbol, 161 Greek...
};

// A picture of a \pict group, as found (whether in \*\shppict, an object's \result or the text).
struct RtfPicture
{
    QByteArray data; // the picture file's bytes (hex digits decoded, or the \bin data)
    QString format; // "png", "jpeg", "emf", "wmf", "dib", "bmp" or "" when the group names none
    int width = 0, height = 0; // \picw, \pich: the picture's own size (pixels for bitmaps)
    int goalWidth = 0, goalHeight = 0; // \picwgoal, \pichgoal: the shown size in twips, 0 unset
    int scaleX = 100, scaleY = 100; // \picscalex, \picscaley in percent
    qsizetype token = 0; // the index of the group's "{" among the tokens
};

class RtfReader
{
public:
    // Reads at most the first 1 GB of the text.
    explicit RtfReader(QByteArrayView rtf);

    // True when the text starts (after white space) with "{\rtf".
    bool isRtf() const { return m_isRtf; }
    const std::vector<RtfToken>& tokens() const { return m_tokens; }
    qsizetype tokenCount() const { return qsizetype(m_tokens.size()); }

    // The control word that names the group starting at `index` (after "\*" when it is there);
    // an empty view when the group starts with text or another group.
    QByteArrayView destination(qsizetype index) const;
    // True when the group starting at `index` opens with "\*".
    bool isIgnorable(qsizetype index) const;

    // Font table by font number; colour table as "RRGGBB" by entry (empty for the automatic
    // entry or an entry without colour words).
    const QMap<int, RtfFont>& fonts() const { return m_fonts; }
    const QStringList& colours() const { return m_colours; }
    // True when the list override \lsN names a list whose first level is a bullet (or that the
    // list table does not describe).
    bool isBulletList(int overrideNumber) const;
    // The font size in half-points that the paragraph style \sN of the style sheet gives, its own
    // or the one of the style it is based on; -1 when it gives none.
    int styleFontSize(int styleNumber) const;

    // The \pict group starting at `index`.
    RtfPicture picture(qsizetype index) const;

    // The character of a byte in Windows-1252, the code page of RTF text (\ansicpg1252).
    static QChar ansiCharacter(uchar byte);
    // The parameter value of a text of digits with an optional "-", limited to the int range.
    static int clampedNumber(QByteArrayView digits, bool negative);

private:
    void tokenize(QByteArrayView rtf);
    void readTables();
    void readFontTable(qsizetype index);
    void readColourTable(qsizetype index);
    void readListTables(qsizetype index, bool overrides);
    void readStyleSheet(qsizetype index);

    std::vector<RtfToken> m_tokens;
    bool m_isRtf = false;
    QMap<int, RtfFont> m_fonts;
    QStringList m_colours;
    QMap<int, bool> m_listIsBullet; // by \listid
    QMap<int, int> m_overrideList; // \lsN to \listid
    struct Style
    {
        int fontSize = -1; // \fsN, -1 none
        int basedOn = -1; // \sbasedonN
    };
    QMap<int, Style> m_styles; // paragraph styles by \sN
};

} // namespace richcontent
