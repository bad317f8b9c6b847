// Where the send box hands its lines: the command processor (for the local console) and the
// outgoing queue. The main window holds one of these; the command processor installs itself
// here, and tests replace both.
#pragma once

#include "channel/OutgoingQueue.h"

#include <QString>
#include <functional>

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
