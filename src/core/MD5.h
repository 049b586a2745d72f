#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// The MD5 message digest (RFC 1321) of a text, as 32 upper-case hexadecimal digits.
// Passwords are stored only as this digest. Each character is one byte in Windows-1252, so
// digests stored by earlier releases still match; a character outside that code page raises
// platform::Error number 6 ("Overflow") and no digest is answered.
// One object may be reused: every digest starts from a fresh state.
class MD5
{
public:
    MD5();

    QString DigestString(const QString& text);
    // True when every character of the text lies in the code page the digest reads.
    static bool CanDigest(const QString& text);

    // The state words after the last digest, as signed decimal text.
    QString RegisterA() const;
    QString RegisterB() const;
    QString RegisterC() const;
    QString RegisterD() const;

    // Rotates value left by count modulo 32; both arguments receive the results
    // (the rotated value and the reduced count). The rotated value is also answered.
    static qint32 LongLeftRotate(qint32& value, qint32& count);

private:
    void reset();
    void update(const QByteArray& bytes);
    void finish();
    void transform(const unsigned char* block);

    quint32 m_state[4];
    quint64 m_byteCount = 0;
    unsigned char m_buffer[64];
};
