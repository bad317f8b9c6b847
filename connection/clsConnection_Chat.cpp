// Chat entry, the welcome and the news, rejoining, chat lines and the handing on of chat events.
#include "connection/ChatEventDecoder.h"
#include "connection/clsConnection.h"
#include "core/BotState.h"
#include "platform/Clock.h"

void clsConnection::Send0x0A() {
    const LogonSettings cfg = Cfg();
    Print(ColorStatus, "Sent Chat Information");
    packet_.InsertCSTR(cfg.UserName);
    packet_.InsertCSTR(QString());
    packet_.SendPacket(0x0A);
    ChatRequested = true;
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

void clsConnection::HandleChatEvent(const ChatEvent& event) {
    if (event.id == 6 || event.id == 19)
        Print(ColorStatus, event.text);
    // A broadcast is the connection's alone; an error also ends the channel's wait for a
    // listing, so it goes on to the channel after it is shown.
    if (event.id == 6)
        return;
    if (ChatEventHandler)
        ChatEventHandler(event);
}
