// The send box's two ways out, apart from its widget so that the wiring root fills them
// without Qt Widgets.
#pragma once

#include "channel/OutgoingQueue.h"

#include <QString>
#include <functional>

// Where the send box hands its lines: the command processor (as the local console) and the
// outgoing queue. The command processor installs itself here, and tests replace both.
struct SendBoxRoutes {
    // Runs a typed command line (without its "/") for the console; answers whether the bot
    // took it (some command of it ran), so that the line is not also sent to the server.
    // Until the command processor is installed no command is known.
    std::function<bool(const QString& text)> processCommand = [](const QString&) { return false; };
    // Queues a line for the server.
    std::function<void(const QString& line)> addToQueue = [](const QString& line) {
        AddToQueue(line);
    };
};
