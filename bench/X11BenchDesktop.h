#pragma once

// A private X server with openbox and one xterm for the window-system benchmarks, started before
// the QGuiApplication so that Qt talks to it.

#include "XServer.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QThread>

#include <memory>
#include <vector>

class X11BenchDesktop
{
public:
    // Starts openbox (with the given arguments) and `terminals` xterms of class "KolvexaBench";
    // needs the QGuiApplication.
    void start(int terminals, const QStringList &openboxArguments = {})
    {
        startProgram(QStringLiteral("openbox"), openboxArguments);
        for (int i = 0; i < terminals; ++i)
            startProgram(QStringLiteral("xterm"), { QStringLiteral("-class"), QStringLiteral("KolvexaBench") });
        // Wait until every xterm is mapped and managed.
        QProcess search;
        search.start(QStringLiteral("xdotool"),
            { QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--class"),
                QStringLiteral("KolvexaBench") });
        search.waitForFinished(30000);
        firstWindow = QString::fromLatin1(search.readAllStandardOutput()).section(u'\n', 0, 0).toUInt();
        QThread::msleep(500);
    }
    ~X11BenchDesktop()
    {
        for (auto &process : m_processes) {
            process->kill();
            process->waitForFinished();
        }
    }

    quint32 firstWindow = 0;

private:
    void startProgram(const QString &program, const QStringList &arguments)
    {
        auto process = std::make_unique<QProcess>();
        process->setStandardOutputFile(QProcess::nullDevice());
        process->setStandardErrorFile(QProcess::nullDevice());
        process->start(program, arguments);
        process->waitForStarted();
        m_processes.push_back(std::move(process));
    }

    std::vector<std::unique_ptr<QProcess>> m_processes;
};
