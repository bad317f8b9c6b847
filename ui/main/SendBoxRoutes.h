// Where the send box hands its lines: the command processor (as the local console) and the
// outgoing queue. The main window holds one of these; the command processor installs itself
// here, and tests replace both.
#pragma once

#include "channel/OutgoingQueue.h"

#include <QString>
#include <functional>

struct SendBoxRoutes {
    // Runs a console command line (without its "/"); answers whether a command took it.
    // Until the command processor is installed no command is known.
    std::function<bool(const QString& speaker, const QString& text)> processCommand =
        [](const QString&, const QString&) { return false; };
    // Queues a line for the server.
    std::function<void(const QString& line)> addToQueue = [](const QString& line) {
        AddToQueue(line);
    };
};
