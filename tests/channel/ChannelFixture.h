// What the channel tests stand on: a fresh settings folder, a manual clock, a chat recorder,
// fresh settings, a rank table from a small rank file, empty lists, the layers wired as the
// program wires them and a queue that takes every line at once.
#pragma once

#include "channel/BanList.h"
#include "channel/BanLists.h"
#include "channel/ChannelUsers.h"
#include "channel/MessageEvents.h"
#include "channel/Moderation.h"
#include "channel/ModerationState.h"
#include "channel/OutgoingQueue.h"
#include "channel/Ranks.h"
#include "channel/UserDatabase.h"
#include "core/Globals.h"
#include "tests/support/TestSupport.h"
#include "ui/main/Wiring.h"

#include <QFile>

// Queue settings without pauses or duplicate filtering.
struct OpenQueueSettings : IQueueSettings {
    bool QRemDupe() const override { return false; }
    bool WhisperBack() const override { return true; }
    int BaseDelay1() const override { return 0; }
    int BaseDelay2() const override { return 0; }
    int BaseDelay3() const override { return 0; }
    int CharDelay1() const override { return 0; }
    int CharDelay2() const override { return 0; }
    int CharDelay3() const override { return 0; }
    int ConstantCount() const override { return 1000; }
    int ConstantDelay() const override { return 0; }
};

// Writes "Database Config.ini" with the text into the folder and loads it.
inline bool LoadRankFile(const QString& folder, const QByteArray& text) {
    QFile file(folder + "/Database Config.ini");
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        return false;
    file.close();
    return LoadDatabaseConfig(folder);
}

struct ChannelFixture {
    explicit ChannelFixture(const QByteArray& rankFile) {
        CreateGlobalInstances();
        ranksLoaded = LoadRankFile(home.Path(), rankFile);
        ClearDatabase();
        ClearPhraseBans();
        ClearClanBans();
        ClearBannedList();
        ClearChannelUsers();
        ResetQueueState();
        ResetModerationHistory();
        ResetModerationState();
        SweepInProgress = false;
        WireLayers(queue);
    }
    ~ChannelFixture() {
        UnwireLayers();
        ResetGlobalInstances();
    }

    testsupport::FreshHome home;
    testsupport::ScopedClock clock;
    testsupport::ChatRecorder chat;
    OpenQueueSettings queue;
    bool ranksLoaded = false;
};
