#pragma once

// Keeps every message the program logs while it is installed (and still shows it), so a test can
// check what was written, for example that no secret ever reached a log line.

#include <QList>
#include <QString>
#include <QtGlobal>

class MessageLog
{
public:
    MessageLog()
    {
        s_lines.clear();
        m_previous = qInstallMessageHandler(&MessageLog::record);
        s_previous = m_previous;
    }
    ~MessageLog() { qInstallMessageHandler(m_previous); }
    MessageLog(const MessageLog &) = delete;
    MessageLog &operator=(const MessageLog &) = delete;

    // The lines that contain `text`.
    static QStringList linesContaining(const QString &text)
    {
        QStringList found;
        for (const QString &line : std::as_const(s_lines))
            if (line.contains(text))
                found.append(line);
        return found;
    }

private:
    static void record(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        s_lines.append(QString::fromUtf8(context.category ? context.category : "") + u' ' + message);
        if (s_previous)
            s_previous(type, context, message);
    }

    QtMessageHandler m_previous = nullptr;
    static inline QStringList s_lines;
    static inline QtMessageHandler s_previous = nullptr;
};
