// Chat entry, the welcome and the news, rejoining, chat lines and the decoding of chat events.
#include "connection/clsConnection.h"
#include "core/BotState.h"
#include "platform/Clock.h"

void clsConnection::Send0x0A() {
    const LogonSettings cfg = Cfg();
    Print(ColorStatus, "Sent Chat Information");
    packet_.InsertCSTR(cfg.UserName);
    packet_.InsertCSTR(QString());
    packet_.SendPacket(0x0A);
    packet_.InsertDWORD(2);
    packet_.InsertCSTR(cfg.Channel);
    packet_.SendPacket(0x0C);
}

void clsConnection::Recv0x0A() {
    Print(ColorStatus, "Received Chat Information");
    const QString uniqueName = packet_.GetCSTR();
    const QString statstring = packet_.GetCSTR();
    const QString account = packet_.GetCSTR();
    const LogonSettings cfg = Cfg();
    if (cfg.AccountData) {
        Print(ColorInfo, "- Current Account: " + account);
        Print(ColorInfo, "- Current Stats: " + statstring);
        Print(ColorInfo, "- Current Username: " + uniqueName);
    }
    LoggedOnTick = GetTickCount();
    BotUniqueName = cfg.ProductID.left(2) == "D2" ? "*" + uniqueName : uniqueName;
    BotStatstring = statstring;
    BotFlags = 0;
    BotPing = 0;
    CurrentChannel.clear();
    Send0x46();
    if (RequestOwnAccountData)
        RequestOwnAccountData();
}

void clsConnection::SendRejoin() {
    packet_.SendPacket(0x10);
    packet_.InsertDWORD(2);
    packet_.InsertCSTR(CurrentChannel);
    packet_.SendPacket(0x0C);
}

void clsConnection::Send0x46() {
    packet_.InsertDWORD(0);
    packet_.SendPacket(0x46);
    Print(ColorStatus, "Sent News Request");
}

void clsConnection::Recv0x46() {
    const int count = packet_.GetBYTE();
    packet_.Skip(12);
    const bool showNews = Cfg().News;
    for (int i = 0; i < count; ++i) {
        packet_.Skip(4);
        const QString text = packet_.GetCSTR();
        // Entries the count promises but the message does not hold are not shown.
        if (packet_.ReadPastEnd() && text.isEmpty())
            break;
        if (text.contains("muted"))
            Print(ColorNotice, "Cdkey is muted, therefore you cannot communicate with other users "
                               "on Battle.Net.");
        if (text.contains("VOIDed"))
            Print(ColorError, "Cdkey is restricted to The Void and cannot communicate with other "
                              "usrs on Battle.Net.");
        if (showNews)
            Print(ColorInfo, text);
    }
}

void clsConnection::Send0x0E(const QString& Text) {
    packet_.InsertCSTR(Text);
    packet_.SendPacket(0x0E);
    if (Text.startsWith('/'))
        return;
    sink_(ChatLine{
        {ColorUserPrefix, "(" + QString::number(BotPing) + ", " + QString::number(BotFlags) + ") "},
        {ColorHighlight, "You said: "},
        {ColorInfo, Text}});
}

void clsConnection::Recv0x0F() {
    HandleChatEvent(DecodeChatEvent(packet_));
}

void clsConnection::HandleChatEvent(const ChatEvent& e) {
    const ChatEventHandlers& h = ChatEventHooks();
    const auto call = [](const auto& hook, auto&&... args) {
        if (hook)
            hook(args...);
    };
    switch (e.id) {
    case 1:
        call(h.EventShowUser, e.user, e.ping, e.flags, e.text);
        break;
    case 2:
        call(h.EventJoin, e.user, e.ping, e.flags, e.text);
        break;
    case 3:
        call(h.EventLeave, e.user);
        break;
    case 4:
        call(h.EventWhisper, e.user, e.text, e.ping, e.flags);
        break;
    case 5:
        call(h.EventTalk, e.user, e.text, e.ping, e.flags);
        break;
    case 6:
        Print(ColorStatus, e.text);
        break;
    case 19:
        Print(ColorStatus, e.text);
        call(h.EventError, e.text);
        break;
    case 7:
        call(h.EventChannel, e.text);
        break;
    case 9:
        call(h.EventUserFlags, e.user, e.ping, e.flags, e.text);
        break;
    case 10:
        call(h.EventWhisperSent, e.user, e.text, e.ping, e.flags);
        break;
    case 18:
        call(h.EventInfo, e.text);
        break;
    case 23:
        call(h.EventEmote, e.user, e.text, e.ping, e.flags);
        break;
    default:
        qCDebug(lcConnection, "ignored chat event %d", e.id);
        break;
    }
}
