/*
 * Picks a user's channel-list icons as 1-based positions in the key list: a client icon from the
 * statstring or flags, and a lag icon from the ping.
 */
#include "channel/ClientIcons.h"

#include <algorithm>

const QStringList& ClientIconKeys() {
    static const QStringList keys{"Moderator", "Blizzard", "Squelched", "CHAT", "SSHR",   "STAR",
                                  "SEXP",      "JSTR",     "W2BN",      "DRTL", "DSHR",   "D2DV",
                                  "D2XP",      "WAR3",     "W3XP",      "Lag1", "Lag2",   "Lag3",
                                  "Lag4",      "Lag5",     "Lag6",      "Plug", "Unknown"};
    return keys;
}

namespace {

int LagIcon(qint32 ping) {
    if (ping == 0)
        return 0;
    if (ping < 0 || ping > 600)
        return IconLag6;
    // Ping 201 gives Lag2, since (201-101)/100 = 1; ping 600 gives 499/100 = 4, which is Lag5.
    return IconLag1 + (ping <= 200 ? 0 : (ping - 101) / 100);
}

} // namespace

UserIcons GetClientAndLagIcons(qint32 ping, quint32 flags, const QString& statstring) {
    QString key = statstring.left(4);
    // The first four characters are reversed, so "RATS" becomes "STAR".
    std::reverse(key.begin(), key.end());
    if (flags & 0x02)
        key = "Moderator";
    else if (flags & 0x01)
        key = "Blizzard";
    // Icon numbers are key positions plus one, so a key that is not found (-1) becomes 0 and falls
    // back to Unknown.
    const int found = int(ClientIconKeys().indexOf(key)) + 1;
    UserIcons icons{LagIcon(ping), found > 0 ? found : IconUnknown};
    if (flags & 0x20)
        icons.client = IconSquelched;
    return icons;
}
