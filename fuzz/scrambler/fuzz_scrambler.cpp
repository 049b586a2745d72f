// The text scrambler: decrypt(encrypt(x)) == x for any UTF-16 text (lone surrogates included), the
// length is kept, and a text with no NUL and no lone surrogate scrambles to one with neither.
//
// Input: UTF-16 code units, little-endian (an odd last byte is dropped).

#include "FuzzSupport.h"

#include "core/Scrambler.h"

namespace {

bool isCleanText(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.unicode() == 0)
            return false;
        if (c.isHighSurrogate()) {
            if (i + 1 >= text.size() || !text.at(i + 1).isLowSurrogate())
                return false;
            ++i;
        } else if (c.isLowSurrogate()) {
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QString text(qsizetype(size / 2), Qt::Uninitialized);
    for (size_t i = 0; i + 1 < size; i += 2)
        text[qsizetype(i / 2)] = QChar(char16_t(data[i] | (data[i + 1] << 8)));

    const QString scrambled = modMainModule::EncryptText(text, 1);
    if (scrambled.size() != text.size())
        fuzz::fail("the scrambled text changed its length", text, scrambled);
    if (isCleanText(text) && !isCleanText(scrambled))
        fuzz::fail("a clean text scrambled to a NUL or a lone surrogate", text, scrambled);
    const QString back = modMainModule::DecryptText(scrambled, 1);
    if (back != text)
        fuzz::fail("decrypt(encrypt(x)) != x", text, back);
    return 0;
}
