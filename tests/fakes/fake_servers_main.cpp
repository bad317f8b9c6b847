// Starts the fake chat server and the fake BNLS server by hand, so the bot can be tried
// without the internet: point the profile's server and BNLS server at the address given.
// The hostile options make the servers misbehave as the tests' hostile servers do.
#include "tests/fakes/FakeBnlsServer.h"
#include "tests/fakes/FakeChatServer.h"
#include "tests/fakes/FakeClanConsole.h"
#include "tests/fakes/FakeHttpServer.h"
#include "tests/fakes/FakeLogon.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QMap>
#include <QTextStream>
#include <QTimer>
#include <memory>

using namespace fakes;

namespace {

// Holds references to the two servers and the hooks that the hostile options add. main folds those
// hooks into chat.intercept, and they run before the chat server's own Handle.
struct Servers {
    FakeChatServer& chat;
    FakeBnlsServer& bnls;
    // Run in order on every frame the chat server receives; one that answers it stops there.
    QList<std::function<bool(const FakeFrame&)>> chatHooks;
};

// The forced answer of each message that has one.
std::optional<quint32>* ForcedStatus(FakeChatServer& chat, int id) {
    // Returns the chat server's slot for a forced status of that message, or nullptr when the id
    // has none, in which case the status option does nothing.
    switch (id) {
    case 0x51:
        return &chat.keyResult;
    case 0x3A:
        return &chat.logonResult;
    case 0x3D:
        return &chat.createResult;
    case 0x31:
        return &chat.changeResult;
    case 0x52:
        return &chat.nlsCreateStatus;
    case 0x53:
        return &chat.nlsLogonStatus;
    case 0x54:
        return &chat.nlsProofStatus;
    case 0x55:
        return &chat.nlsChangeStatus;
    case 0x56:
        return &chat.nlsChangeProofStatus;
    default:
        return nullptr;
    }
}

// A hook that acts once on the first connection when the bot sends message `id`.
std::function<bool(const FakeFrame&)> OnFirstConnection(FakeChatServer& chat, quint8 id,
                                                        std::function<bool()> act) {
    return [&chat, id, act](const FakeFrame& frame) {
        // act runs only for the matching id while the count is 1. After a reconnect the count is 2
        // or more, so the hook never fires again.
        return frame.id == id && chat.ConnectionCount() == 1 && act();
    };
}

struct Hostile {
    // A switch has an option with no value name; main uses that to tell switches from options that
    // take a value.
    QCommandLineOption option;
    std::function<void(Servers&, const QString& value)> apply;
};

// One row per hostile behaviour: the option, its help, and what it does to the servers.
QList<Hostile> HostileOptions() {
    return {
        {{"fragment", "Split every write of both servers into pieces of this many bytes.", "bytes"},
         [](Servers& s, const QString& v) {
             // One value sets the fragment size on both servers.
             s.chat.fragmentSize = s.bnls.fragmentSize = v.toInt();
         }},
        {{"coalesce", "Send the answers to one read of both servers in one write."},
         [](Servers& s, const QString&) { s.chat.coalesce = s.bnls.coalesce = true; }},
        {{"delay", "Hold every write of both servers this many milliseconds.", "ms"},
         [](Servers& s, const QString& v) { s.chat.delayMs = s.bnls.delayMs = v.toInt(); }},
        {{"close-after", "Close the chat connection once this many frames came in.", "frames"},
         [](Servers& s, const QString& v) { s.chat.closeAfterFrames = v.toInt(); }},
        {{"close-mid-frame", "On the first connection, answer 0x50 with half a frame and close."},
         [](Servers& s, const QString&) {
             s.chatHooks << OnFirstConnection(s.chat, 0x50, [&chat = s.chat] {
                 // The raw bytes go out before the close. Returning true stops the chat server
                 // from sending its own 0x50 answer.
                 chat.SendRaw(QByteArray::fromHex("ff501000010203"));
                 chat.CloseClient();
                 return true;
             });
         }},
        {{"garbage", "On the first connection, send an unmarked and an unknown frame before "
                     "answering 0x50."},
         [](Servers& s, const QString&) {
             s.chatHooks << OnFirstConnection(s.chat, 0x50, [&chat = s.chat] {
                 chat.SendRaw(QByteArray::fromHex("fe50080001020304ff7b0500aa"));
                 // Returning false lets the chat server still answer this 0x50 in its usual way,
                 // right after the raw bytes.
                 return false;
             });
         }},
        {{"status",
          "Answer a message with this status in place of the server's own (repeatable): the "
          "message id in hex (51, 3A, 3D, 31, 52 to 57), '=', the status.",
          "id=status"},
         [](Servers& s, const QString& v) {
             const QStringList parts = v.split('=');
             // The id is read as hex ("3A") and the status with base 0, so "0x201" and "513" give
             // the same value. For example "53=5" sets nlsLogonStatus to 5. An id that does not
             // parse becomes 0 and is ignored, and a later value for the same id overrides an
             // earlier one.
             const int id = parts.value(0).toInt(nullptr, 16);
             const quint32 status = parts.value(1).toUInt(nullptr, 0);
             if (id == 0x57)
                 s.chat.upgradeStatus = status;
             else if (auto* forced = ForcedStatus(s.chat, id))
                 *forced = status;
         }},
        {{"corrupt-proof", "Send a wrong NLS server proof."},
         [](Servers& s, const QString&) { s.chat.corruptProof = true; }},
        {{"skip-proof", "Answer the logon request with the enter-chat answer and a chat event, "
                        "as a server that does not know the password would."},
         [](Servers& s, const QString&) {
             s.chatHooks << [&chat = s.chat](const FakeFrame& frame) {
                 // Fires on every 0x53 or 0x3A on any connection. Returning true means the real
                 // logon answer is never sent.
                 if (frame.id != 0x53 && frame.id != 0x3A)
                     return false;
                 chat.SendFrame(0x0A, BodyWriter().Text("Bot").Text("").Text("Bot").body);
                 chat.SendChatEvent(5, 0, 0, "Impostor", "the bot is in chat");
                 return true;
             };
         }},
        {{"echo-null", "Answer every 0x00 of the bot with a 0x00."},
         [](Servers& s, const QString&) { s.chat.echoNull = true; }},
        {{"unasked-change",
          "Send a password-change success the bot never asked for: 0x31 once the bot joins a "
          "channel (old system), 0x55 status 1 before the answer to the logon request 0x53 "
          "(NLS)."},
         [](Servers& s, const QString&) {
             // Returning false keeps the normal handling. Because hooks run before Handle, the
             // 0x55 is sent ahead of the chat server's own answer to 0x53.
             s.chatHooks << [&chat = s.chat](const FakeFrame& frame) {
                 if (frame.id == 0x0C && chat.logonType == 0)
                     chat.SendFrame(0x31, BodyWriter().Dword(1).body);
                 if (frame.id == 0x53)
                     chat.SendFrame(0x55, BodyWriter().Dword(1).body);
                 return false;
             };
         }},
        {{"late-logon",
          "Once the bot joins a channel (the first time on each connection), send every logon "
          "answer of both systems and the BNLS version check's answer again, this many times "
          "over.",
          "times"},
         [](Servers& s, const QString& v) {
             const int times = v.toInt();
             // The counter sits in a shared_ptr because std::function holds a copy of this lambda,
             // and the counter's changes must survive from one call to the next.
             auto answeredConnection = std::make_shared<int>(0);
             s.chatHooks << [&chat = s.chat, &bnls = s.bnls, times,
                             answeredConnection](const FakeFrame& frame) {
                 // Only the first 0x0C on each connection counts: the counter holds the connection
                 // number that was last answered.
                 if (frame.id != 0x0C || *answeredConnection == chat.ConnectionCount())
                     return false;
                 *answeredConnection = chat.ConnectionCount();
                 for (int i = 0; i < times; ++i)
                     for (const LateAnswer& late : LateLogonAnswers(chat, bnls)) {
                         // The BNLS version-check answer goes out on the BNLS connection, and
                         // every other answer goes out on the chat connection. All of them are
                         // sent before the chat server handles this 0x0C.
                         FakeServer& from = late.fromBnls ? static_cast<FakeServer&>(bnls) : chat;
                         from.SendFrame(late.frame.id, late.frame.body);
                     }
                 return false;
             };
         }},
        {{"flood",
          "Once the bot joins a channel, send this many talk events as fast as it "
          "reads them.",
          "count"},
         [](Servers& s, const QString& v) {
             // The count is parsed as a 64-bit number, so floods larger than an int are possible.
             const qint64 count = v.toLongLong();
             s.chatHooks << [&chat = s.chat, count](const FakeFrame& frame) {
                 if (frame.id == 0x0C)
                     QTimer::singleShot(0, &chat, [&chat, count] {
                         chat.SendRepeated(
                             chat.Frame(0x0F, FakeChatServer::ChatEventBody(
                                                  5, 0, 20, "Flooder",
                                                  "flooding the channel with a line of chat")),
                             count);
                     });
                 return false;
             };
         }},
    };
}

} // namespace

// Every server and the servers struct are locals of main, and they live until app.exec returns.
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
    const QCommandLineOption userData(
        "user-data", "A user-data value that 0x26 answers, name:key=value (repeatable).",
        "name:key=value");
    const QCommandLineOption who(
        "who",
        "What /who lists for a channel, channel=line|line (repeatable), e.g. "
        "\"Foo=alice, bob|carol\".",
        "listing");
    const QCommandLineOption updatePort(
        "update-port",
        "Also answer the update check over HTTP on this port (the root value UpdateServer: "
        "address:port), with a document naming version 0.0.9.0.",
        "port");
    const QCommandLineOption updateEndless(
        "update-endless",
        "Answer the update check with a chunked body that never ends, in chunks of this many "
        "bytes (on the --update-port, 8080 if not given).",
        "bytes");
    const QCommandLineOption updateHostile(
        "update-hostile",
        "Answer the update check with a head that never ends, as fast as the bot reads it: "
        "status-line (\"HTTP/1.1 200 \" and endless bytes), header-line (a header line that "
        "never ends) or headers (an endless list of 1 KB headers); on the --update-port, 8080 if "
        "not given.",
        "kind");
    parser.addOptions({address, account, nls, key, news, userData, who, updatePort, updateEndless,
                       updateHostile});
    fakes::AddClanOptions(parser);
    const QList<Hostile> hostile = HostileOptions();
    for (const Hostile& h : hostile)
        parser.addOption(h.option);
    parser.process(app);

    FakeChatServer chat;
    FakeBnlsServer bnls;
    // 2 selects the NLS logon and 0 selects the old system, the same values LateLogonAnswers
    // checks.
    chat.logonType = parser.isSet(nls) ? 2 : 0;
    for (const QString& entry : parser.values(account)) {
        // The text is split at colons, and a missing part comes through value() as an empty
        // string.
        const QStringList parts = entry.split(':');
        chat.AddAccount(parts.value(0).toLatin1(), parts.value(1).toLatin1());
    }
    for (const QString& entry : parser.values(key)) {
        // The numbers are decimal and the private value is hex. For example
        // "13:52:6353193:fc010000" is the tests' key from AcceptTestAccount.
        const QStringList parts = entry.split(':');
        chat.keys.append({parts.value(0).toUInt(), parts.value(1).toUInt(), parts.value(2).toUInt(),
                          QByteArray::fromHex(parts.value(3).toLatin1())});
    }
    for (const QString& entry : parser.values(news))
        chat.news.append(entry.toLatin1());
    for (const QString& entry : parser.values(who)) {
        QList<QByteArray> lines;
        // Everything after the first '=' is split at '|', and the channel name is lower-cased to
        // form the key. "Foo=alice, bob|carol" lists "alice, bob" and "carol" under "foo".
        for (const QString& line : entry.section('=', 1).split('|'))
            lines.append(line.toLatin1());
        chat.whoListings[entry.section('=', 0, 0).toLower().toLatin1()] = lines;
    }
    for (const QString& entry : parser.values(userData)) {
        // The name runs to the first colon, the key to the first '=' after it, and the value is
        // the rest.
        const QString name = entry.section(':', 0, 0);
        const QString setting = entry.section(':', 1);
        chat.SetUserData(name.toLatin1(), setting.section('=', 0, 0).toLatin1(),
                         setting.section('=', 1).toLatin1());
    }

    Servers servers{chat, bnls, {}};
    for (const Hostile& h : hostile) {
        if (!parser.isSet(h.option))
            continue;
        // A switch is applied once with an empty value, while a valued option is applied once for
        // each value it was given, in order.
        const bool isSwitch = h.option.valueName().isEmpty();
        for (const QString& value : isSwitch ? QStringList{QString()} : parser.values(h.option))
            h.apply(servers, value);
    }
    // Hooks run in the order of the HostileOptions list, not the order given on the command line.
    // The first hook that returns true skips the chat server's own handling.
    chat.intercept = [&servers](const FakeFrame& frame) {
        for (const auto& hook : servers.chatHooks)
            if (hook(frame))
                return true;
        return false;
    };

    QTextStream out(stdout);
    // A clan-option error ends the program with 1 before anything listens.
    if (QString error; !fakes::ApplyClanOptions(parser, chat, error)) {
        out << error << "\n";
        return 1;
    }
    const QHostAddress host(parser.value(address));
    // If the chat port fails, the BNLS port is never tried.
    if (!chat.Listen(host, 6112) || !bnls.Listen(host, 9367)) {
        out << "Could not listen on " << host.toString() << " (ports 6112 and 9367).\n";
        return 1;
    }
    QObject::connect(&chat, &fakes::FakeServer::FrameReceived, [&](quint8 id) {
        // rightJustified pads single-digit ids, so id 5 is printed as 0x05.
        out << "chat server got 0x" << QString::number(id, 16).rightJustified(2, '0');
        // A chat line is shown with its text, any line break in it written as \r or \n.
        if (id == 0x0E && !chat.ChatLines().isEmpty()) {
            QByteArray text = chat.ChatLines().last();
            // Escaping the line breaks keeps each received frame on one line of the log.
            text.replace("\r", "\\r").replace("\n", "\\n");
            out << ": " << QString::fromUtf8(text);
        }
        out << "\n";
        out.flush();
    });
    QObject::connect(&bnls, &fakes::FakeServer::FrameReceived, [&](quint8 id) {
        out << "BNLS server got 0x" << QString::number(id, 16).rightJustified(2, '0') << "\n";
        out.flush();
    });
    out << "Listening on " << host.toString() << " ports 6112 and 9367.\n";
    FakeHttpServer update;
    // Any of the three update options turns the update server on, on port 8080 unless
    // --update-port is given.
    if (parser.isSet(updatePort) || parser.isSet(updateEndless) || parser.isSet(updateHostile)) {
        const quint16 port = parser.isSet(updatePort) ? parser.value(updatePort).toUShort() : 8080;
        update.document = "\xA4\nversion=0.0.9.0\nchanges=Served by the fake update server\n";
        // When --update-endless is not set, the empty value parses to 0, so the document is sent
        // as it is.
        update.endlessChunk = parser.value(updateEndless).toLongLong();
        const QMap<QString, EndlessHead> heads{{"status-line", EndlessHead::StatusLine},
                                               {"header-line", EndlessHead::HeaderLine},
                                               {"headers", EndlessHead::Headers}};
        // An unknown kind ends the program with 1. When the option is not set at all, the empty
        // value falls back to None below.
        if (parser.isSet(updateHostile) && !heads.contains(parser.value(updateHostile))) {
            out << "--update-hostile takes status-line, header-line or headers.\n";
            return 1;
        }
        update.endlessHead = heads.value(parser.value(updateHostile), EndlessHead::None);
        if (!update.Listen(host, port)) {
            out << "Could not listen on " << host.toString() << " port " << port << ".\n";
            return 1;
        }
        out << "Update server on " << update.HostAndPort()
            << (update.endlessHead != EndlessHead::None
                    ? ", answering with a head that never ends (" + parser.value(updateHostile) +
                          ")"
                : update.endlessChunk > 0 ? ", answering with an endless chunked body"
                                          : "")
            << ".\n";
    }
    fakes::StartClanConsole(chat, out);
    return app.exec();
}
