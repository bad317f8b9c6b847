/*
 * Tells a proxy reply from chat data, then maps the code byte to its outcome.
 */
#include "connection/ProxyReply.h"

ProxyReply ReadProxyReply(QByteArrayView bytes, qint64 bytesTotal) {
    if (bytes.isEmpty() || bytes[0] != '\0' || bytes.size() != bytesTotal)
        return ProxyReply::NotAReply;
    // A single zero byte has no code; -1 falls to Unknown.
    switch (bytes.size() > 1 ? quint8(bytes[1]) : -1) {
    case 90:
        return ProxyReply::Granted;
    case 91:
        return ProxyReply::Rejected;
    case 92:
        return ProxyReply::NoIdent;
    case 93:
        return ProxyReply::OtherUser;
    default:
        return ProxyReply::Unknown;
    }
}
