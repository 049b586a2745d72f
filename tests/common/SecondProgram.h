#pragma once

// A database held open by a second program (tests/helpers/dbholder.cpp), the way another copy of
// the program, here or on another workstation, holds it. Only test executables that define
// QL_DBHOLDER use it.

#include <QProcess>
#include <QString>
#include <gtest/gtest.h>

class SecondProgram
{
public:
    SecondProgram(const QString& database, const QByteArray& key)
    {
        m_process.start(QStringLiteral(QL_DBHOLDER), { database, QString::fromUtf8(key) });
        m_firstLine = readLine();
    }
    ~SecondProgram() { stop(); }
    SecondProgram(const SecondProgram&) = delete;
    SecondProgram& operator=(const SecondProgram&) = delete;

    // "ready" when it has the file open, else "error " and the reason.
    const QString& firstLine() const { return m_firstLine; }
    bool holdsTheFile() const { return m_firstLine == QLatin1String("ready"); }

    // Runs one statement there: "ok" or "error " and the reason.
    QString run(const QString& sql)
    {
        m_process.write(sql.toUtf8() + '\n');
        m_process.waitForBytesWritten(5000);
        return readLine();
    }

    // Closes the file and ends the program.
    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(10000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    // Ends the program at once, as a power cut or a crash would: the file is left as it stands.
    void kill()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }

private:
    QString readLine()
    {
        while (!m_process.canReadLine()) {
            if (!m_process.waitForReadyRead(10000))
                return QStringLiteral("error no answer: ") + m_process.errorString()
                    + QString::fromLocal8Bit(m_process.readAllStandardError());
        }
        return QString::fromUtf8(m_process.readLine()).trimmed();
    }

    QProcess m_process;
    QString m_firstLine;
};
