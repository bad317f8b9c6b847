/*
 * Prints a chat event in one form for debug output and for Qt Test failure messages.
 */
#include "core/ChatEvent.h"

#include <QByteArray>

QDebug operator<<(QDebug debug, const ChatEvent& event) {
    QDebugStateSaver saver(debug);
    debug.nospace() << "ChatEvent(id " << event.id << ", flags 0x" << Qt::hex << event.flags
                    << Qt::dec << ", ping " << event.ping << ", user " << event.user << ", text "
                    << event.text << ")";
    return debug;
}

char* toString(const ChatEvent& event) {
    QString text;
    QDebug(&text) << event;
    // qstrdup allocates with new[], which matches the delete[] Qt Test applies to the result.
    return qstrdup(text.toUtf8().constData());
}
