/*
 * Connects the fake chat server's clan side to a person at a terminal. AddClanOptions registers
 * the command-line options, and ApplyClanOptions reads them into the server once the accounts
 * exist. StartClanConsole reads the standard input on a detached thread and queues each line to
 * RunClanCommand on the server's own thread. Every command ends in one of the server's Send
 * methods, or in the help text when it cannot be read.
 */
#include "tests/fakes/FakeClanConsole.h"

#include "tests/fakes/FakeChatServer.h"

#include <QCommandLineParser>
#include <QMetaObject>
#include <QTextStream>
#include <iostream>
#include <string>
#include <thread>

namespace fakes {

namespace {

const QCommandLineOption kClan("clan", "Puts an account into a clan with its own rank 0-4.",
                               "account:tag:rank");
const QCommandLineOption kMember("clan-member", "A member of that clan (repeatable).",
                                 "name:rank:online[:location]");
const QCommandLineOption kMotd("clan-motd", "The clan's message of the day.", "text");
const QCommandLineOption kResult("clan-result",
                                 "Answers a clan request (hex id, 70-7A) with this result "
                                 "(repeatable).",
                                 "id:result");

const char* const kHelp =
    "clan commands: removed NAME | status NAME RANK ONLINE | rank OLD NEW BY | kicked [STATUS]"
    " | invite TAG INVITER [CLAN NAME] | create-invite TAG INVITER [CLAN NAME];"
    " chat: talk NAME TEXT | whisper NAME TEXT";

// Returns false for text that is not a number, or for a number over 255. It sets value to the
// truncated number even then, so callers must check the result first.
bool ReadByte(const QString& text, quint8& value, int base = 10) {
    bool ok = false;
    const uint number = text.toUInt(&ok, base);
    value = quint8(number);
    return ok && number <= 0xFF;
}

} // namespace

void AddClanOptions(QCommandLineParser& parser) {
    parser.addOptions({kClan, kMember, kMotd, kResult});
}

bool ApplyClanOptions(const QCommandLineParser& parser, FakeChatServer& chat, QString& error) {
    // Clan results are read first and do not need --clan. "77:9" answers request 0x77 with result
    // 9, since the id is read as hex and the result as decimal.
    for (const QString& entry : parser.values(kResult)) {
        const QStringList parts = entry.split(':');
        quint8 id = 0, result = 0;
        if (parts.size() != 2 || !ReadByte(parts[0], id, 16) || !ReadByte(parts[1], result)) {
            error = "--clan-result wants id:result, e.g. 77:9, not " + entry;
            return false;
        }
        chat.clanResults[id] = result;
    }
    // Without --clan, the motd and member options are ignored.
    if (!parser.isSet(kClan))
        return true;
    const QStringList parts = parser.value(kClan).split(':');
    FakeClan clan;
    if (parts.size() != 3 || !ReadByte(parts[2], clan.rank)) {
        error = "--clan wants account:tag:rank, not " + parser.value(kClan);
        return false;
    }
    clan.tag = parts[1].toLatin1();
    clan.motd = parser.value(kMotd).toLatin1();
    for (const QString& entry : parser.values(kMember)) {
        const QStringList m = entry.split(':');
        FakeClanMember member;
        if (m.size() < 3 || !ReadByte(m[1], member.rank) || !ReadByte(m[2], member.online)) {
            error = "--clan-member wants name:rank:online[:location], not " + entry;
            return false;
        }
        member.name = m[0].toLatin1();
        // Everything after the third colon is the location, joined back with colons.
        // "bob:2:1:room:a" gives rank 2, online 1 and location "room:a"; with no fourth part the
        // location is empty.
        member.location = m.mid(3).join(':').toLatin1();
        clan.members.append(member);
    }
    // The account must already be on the server, so the accounts have to be added before this is
    // called.
    if (!chat.Account(parts[0].toLatin1())) {
        error = "--clan names an account that --account does not give: " + parts[0];
        return false;
    }
    chat.SetClan(parts[0].toLatin1(), clan);
    return true;
}

QString RunClanCommand(FakeChatServer& chat, const QString& line) {
    // Runs of spaces count as one separator. Each command checks its word count and numbers, and
    // anything that does not fit falls through to the help text.
    const QStringList words = line.split(' ', Qt::SkipEmptyParts);
    const QString command = words.value(0);
    const auto arg = [&](int i) { return words.value(i).toLatin1(); };
    const auto rest = [&](int from) { return words.mid(from).join(' ').toLatin1(); };
    quint8 a = 0, b = 0;
    if (command == "removed" && words.size() == 2) {
        chat.SendMemberRemoved(arg(1));
        return "sent 0x7E";
    }
    if (command == "status" && words.size() == 4 && ReadByte(words[2], a) &&
        ReadByte(words[3], b)) {
        chat.SendMemberStatus({arg(1), a, b, {}});
        return "sent 0x7F";
    }
    if (command == "rank" && words.size() == 4 && ReadByte(words[1], a) && ReadByte(words[2], b)) {
        chat.SendRankChange(a, b, arg(3));
        return "sent 0x81";
    }
    if (command == "kicked" && words.size() <= 2 && (words.size() == 1 || ReadByte(words[1], a))) {
        // A bare "kicked" sends status 1.
        chat.SendRemovedFromClan(words.size() == 1 ? 1 : a);
        return "sent 0x76";
    }
    if ((command == "invite" || command == "create-invite") && words.size() >= 3) {
        const bool creation = command == "create-invite";
        // The clan name is every word from the fourth on, and it is empty when only TAG and
        // INVITER are given.
        chat.SendInvitation(creation, arg(1), rest(3), arg(2));
        return creation ? "sent 0x72" : "sent 0x79";
    }
    // What another user says in the channel or whispers to the bot, such as a command.
    if ((command == "talk" || command == "whisper") && words.size() >= 3) {
        // The event id depends on the command, and the text is every word after the name, with
        // single spaces.
        chat.SendChatEvent(command == "talk" ? 5 : 4, 0, 0, arg(1), rest(2));
        return "sent 0x0F";
    }
    return kHelp;
}

void StartClanConsole(FakeChatServer& chat, QTextStream& out) {
    out << kHelp << "\n";
    out.flush();
    // A blocking read of its own for as long as the program runs; each line is run on the
    // server's thread.
    FakeChatServer* server = &chat;
    // The thread is detached and blocks on std::cin until input ends. It keeps out by reference,
    // so out must live until the program exits.
    std::thread([server, &out] {
        std::string line;
        while (std::getline(std::cin, line)) {
            const QString command = QString::fromStdString(line);
            // A queued call runs RunClanCommand on the server object's thread, so the server is
            // never touched from the reading thread.
            QMetaObject::invokeMethod(
                server,
                [server, command, &out] {
                    out << RunClanCommand(*server, command) << "\n";
                    out.flush();
                },
                Qt::QueuedConnection);
        }
    }).detach();
}

} // namespace fakes
