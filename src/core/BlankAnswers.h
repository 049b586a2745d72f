#pragma once

// The answers of a fill-in-the-blanks question are kept as one text. Each blank's HTML is put
// behind a unit separator (U+001F), which no HTML text, typed answer or scrambled character holds;
// "#" cannot serve, as entities ("&#945;") and colours ("color=#ff0000") hold it. Every reader and
// writer of such answers goes through these two functions. Texts written before the separator
// (no leading separator) are still read, split at "#".

#include <QString>
#include <QStringList>

namespace modUtility {

inline constexpr QChar kBlankSeparator = QChar(0x1F);

QString JoinBlankAnswers(const QStringList& parts);
QStringList SplitBlankAnswers(const QString& stored);

} // namespace modUtility
