// Starts the fake chat server and the fake BNLS server by hand, so the bot can be tried
// without the internet: point the profile's server and BNLS server at the address given.
#include "tests/fakes/FakeBnlsServer.h"
#include "tests/fakes/FakeChatServer.h"
#include "tests/fakes/FakeClanConsole.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription("Fake chat server (port 6112) and BNLS server (port 9367).");
    parser.addHelpOption();
    const QCommandLineOption address("address", "Loopback address to listen on.", "ip",
                                     "127.0.0.1");
    const QCommandLineOption account("account", "An account, name:password (repeatable).",
                                     "name:password");
    const QCommandLineOption nls("nls", "Use the NLS logon instead of the old system.");
    const QCommandLineOption key(
        "key", "An accepted CD key, length:product:public:private-hex (repeatable).", "key");
    const QCommandLineOption news("news", "A news entry (repeatable).", "text");
    const QCommandLineOption who(
        "who",
        "What /who lists for a channel, channel=line|line (repeatable), e.g. "
        "\"Foo=alice, bob|carol\".",
        "listing");
    parser.addOptions({address, account, nls, key, news, who});
    fakes::AddClanOptions(parser);
    parser.process(app);

    fakes::FakeChatServer chat;
    fakes::FakeBnlsServer bnls;
    chat.logonType = parser.isSet(nls) ? 2 : 0;
    for (const QString& entry : parser.values(account)) {
        const QStringList parts = entry.split(':');
        chat.AddAccount(parts.value(0).toLatin1(), parts.value(1).toLatin1());
    }
    for (const QString& entry : parser.values(key)) {
        const QStringList parts = entry.split(':');
        chat.keys.append({parts.value(0).toUInt(), parts.value(1).toUInt(), parts.value(2).toUInt(),
                          QByteArray::fromHex(parts.value(3).toLatin1())});
    }
    for (const QString& entry : parser.values(news))
        chat.news.append(entry.toLatin1());
    for (const QString& entry : parser.values(who)) {
        QList<QByteArray> lines;
        for (const QString& line : entry.section('=', 1).split('|'))
            lines.append(line.toLatin1());
        chat.whoListings[entry.section('=', 0, 0).toLower().toLatin1()] = lines;
    }

    QTextStream out(stdout);
    if (QString error; !fakes::ApplyClanOptions(parser, chat, error)) {
        out << error << "\n";
        return 1;
    }
    const QHostAddress host(parser.value(address));
    if (!chat.Listen(host, 6112) || !bnls.Listen(host, 9367)) {
        out << "Could not listen on " << host.toString() << " (ports 6112 and 9367).\n";
        return 1;
    }
    QObject::connect(&chat, &fakes::FakeServer::FrameReceived, [&](quint8 id) {
        out << "chat server got 0x" << QString::number(id, 16).rightJustified(2, '0') << "\n";
        out.flush();
    });
    QObject::connect(&bnls, &fakes::FakeServer::FrameReceived, [&](quint8 id) {
        out << "BNLS server got 0x" << QString::number(id, 16).rightJustified(2, '0') << "\n";
        out.flush();
    });
    out << "Listening on " << host.toString() << " ports 6112 and 9367.\n";
    fakes::StartClanConsole(chat, out);
    return app.exec();
}
