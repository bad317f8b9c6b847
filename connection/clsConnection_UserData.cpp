// User data: the bot's own account data after logon, any user's profile, and writing the
// bot's own profile. Each reply is read by the request it answers, found by its number.
#include "connection/clsConnection.h"
#include "connection/modFileTime.h"
#include "platform/Clock.h"

#include <cmath>

namespace {

// Requests the server never answers are forgotten beyond this many.
constexpr int MaxUnansweredRequests = 16;

const QStringList SystemKeys{"system\\username", "system\\account created", "system\\last logon",
                             "system\\last logoff", "system\\time logged"};
const QStringList ProfileKeys{"profile\\sex", "profile\\age", "profile\\location",
                              "profile\\description"};
const QStringList WrittenProfileKeys{"profile\\sex", "profile\\location", "profile\\description"};

// A value of two characters or fewer is absent.
bool Present(const QString& value) {
    return value.size() > 2;
}

QString AccountTime(const QString& value, const QString& absent) {
    return Present(value) ? FormatAccountTime(value).value_or(absent) : absent;
}

QString TimeLogged(const QString& value) {
    bool ok = false;
    const double seconds = value.trimmed().toDouble(&ok);
    if (!Present(value) || !ok || !(seconds >= 0 && seconds <= 2147483647.0))
        return "N/A";
    return FormatDurationSeconds(qint32(std::lround(seconds)));
}

} // namespace

void clsConnection::Send0x26(bool Yours, const QString& UserName) {
    const LogonSettings cfg = Cfg();
    const QStringList keys = Yours ? SystemKeys + ProfileKeys : ProfileKeys;
    const QString account = Yours ? cfg.UserName : UserName;
    // The tick names the request; two in one millisecond still get numbers of their own.
    quint32 number = quint32(GetTickCount());
    const auto taken = [this](quint32 n) {
        return std::any_of(userDataRequests_.cbegin(), userDataRequests_.cend(),
                           [n](const UserDataRequest& r) { return r.number == n; });
    };
    while (taken(number))
        ++number;
    userDataRequests_.append({number, Yours, account});
    if (userDataRequests_.size() > MaxUnansweredRequests)
        userDataRequests_.removeFirst();

    packet_.InsertDWORD(1);
    packet_.InsertDWORD(quint32(keys.size()));
    packet_.InsertDWORD(number);
    packet_.InsertCSTR(account);
    for (const QString& key : keys)
        packet_.InsertCSTR(key);
    packet_.SendPacket(0x26);
    if (Yours)
        Print(ColorStatus, "Send Read Account Data");
}

void clsConnection::Recv0x26() {
    packet_.Skip(8);
    const quint32 number = quint32(packet_.GetDWORD());
    const auto request =
        std::find_if(userDataRequests_.cbegin(), userDataRequests_.cend(),
                     [number](const UserDataRequest& r) { return r.number == number; });
    if (request == userDataRequests_.cend()) {
        qCDebug(lcConnection, "user data for no pending request (0x%08X)", number);
        return;
    }
    const UserDataRequest answered = *request;
    userDataRequests_.erase(request);

    const auto read = [this](qsizetype count) {
        QStringList values;
        for (qsizetype i = 0; i < count; ++i)
            values << packet_.GetCSTR();
        return values;
    };
    const LogonSettings cfg = Cfg();
    if (answered.YourProfile) {
        const QStringList system = read(SystemKeys.size());
        Print(ColorStatus, "Received Read Account Data");
        if (cfg.AccountData) {
            Print(ColorInfo, "Account Created: " + AccountTime(system[1], "N/A"));
            Print(ColorInfo, "Time Logged: " + TimeLogged(system[4]));
            Print(ColorInfo, "Last Logon: " + AccountTime(system[2], "Never logged on"));
            Print(ColorInfo, "Last Logoff: " + AccountTime(system[3], "Never logged on"));
        }
        const QStringList profile = read(ProfileKeys.size());
        if (cfg.AccountData)
            PrintProfileLines(profile);
        return;
    }
    const QStringList profile = read(ProfileKeys.size());
    if (answered.ProfileUser == cfg.UserName && FillBotProfileEditor) {
        FillBotProfileEditor(profile[0], profile[2], profile[3]);
        return;
    }
    Print(ColorHighlight, "Profile for: " + answered.ProfileUser);
    PrintProfileLines(profile);
}

void clsConnection::PrintProfileLines(const QStringList& profile) {
    const QStringList labels{"Sex: ", "Age: ", "Location: ", "Description: "};
    for (qsizetype i = 0; i < labels.size(); ++i)
        Print(ColorInfo, profile[i].isEmpty() ? labels[i] : labels[i] + "\r\n" + profile[i]);
}

void clsConnection::Send0x27(const QString& Sex, const QString& Location,
                             const QString& Description) {
    packet_.InsertDWORD(1);
    packet_.InsertDWORD(3);
    packet_.InsertCSTR(Cfg().UserName);
    for (const QString& key : WrittenProfileKeys)
        packet_.InsertCSTR(key);
    for (const QString& value : {Sex, Location, Description})
        packet_.InsertCSTR(value);
    packet_.SendPacket(0x27);
}
