#pragma once

#include <QString>

// The scrambler of stored rich texts. Each UTF-16 code unit is replaced by itself, so the scrambled
// text has the plain text's length and a scrambled word lies inside every scrambled text holding it
// (searches scramble their words and compare with LIKE).
//
// The mapping, fixed for ever because stored texts depend on it:
//  - a code unit outside the surrogate range has its low byte shifted by kScrambleShift modulo 256
//    and its high byte shifted by kScrambleShift among the 248 high bytes that are no surrogate
//    (0x00-0xD7, 0xE0-0xFF, taken as a ring); when that lands on U+0000 or U+FEFF the shift is
//    applied again until it does not. U+0000 and U+FEFF stay as they are. So the result is never a
//    surrogate, never NUL and never a byte-order mark that a UTF-8 reader could swallow.
//  - a high surrogate (D800-DBFF) and a low surrogate (DC00-DFFF) each have their ten payload bits
//    shifted by kScrambleShift within their own half, so a pair stays a pair.
//  - ASCII letters land on 0x07xx, which SQLite's LIKE does not fold, so a scrambled word matches
//    only in the letter case it was scrambled in.
namespace modMainModule {

inline constexpr int kScrambleShift = 7;

// Mode 1 is the scrambler above; no other mode exists and any other answers an empty text.
QString EncryptText(const QString& text, int mode);
QString DecryptText(const QString& text, int mode);

QString encryptUnicodeText(const QString& text, int shift);
QString decryptUnicodeText(const QString& text, int shift);

} // namespace modMainModule
