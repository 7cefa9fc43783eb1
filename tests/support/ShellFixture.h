#pragma once

// The whole program in the test process, as `main` starts it but without the single-instance
// claim, so each test can start its own.

#include "Shell.h"

#include <QGuiApplication>
#include <QStringList>

#include <memory>
#include <optional>

namespace ShellFixture {

// Nothing when the program refused to start. `feed` is an update feed, which may be served over
// plain http on the loopback interface.
inline std::unique_ptr<Shell> start(const QStringList &arguments, std::optional<QString> feed = std::nullopt)
{
    Shell::Options options { TestSwitches::fromArguments(arguments), {}, nullptr };
    options.config.version = QStringLiteral("1.4");
    options.config.build = QStringLiteral("27");
    options.config.updateFeed = std::move(feed);
    options.config.updateTransport = UpdateFeed::Transport::HttpsOrLoopbackHttp;
    auto shell = std::make_unique<Shell>(*qGuiApp, std::move(options));
    if (shell->start())
        return nullptr;
    return shell;
}

} // namespace ShellFixture
