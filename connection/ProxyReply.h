// The reply of a SOCKS4 proxy to the connect request, told apart from chat-server data: all the
// bytes of one data event, the first of them 0, the second the proxy's code.
#pragma once

#include <QByteArrayView>
#include <QtGlobal>

enum class ProxyReply { NotAReply, Granted, Rejected, NoIdent, OtherUser, Unknown };

// bytesTotal is the count the data event announced.
ProxyReply ReadProxyReply(QByteArrayView bytes, qint64 bytesTotal);
