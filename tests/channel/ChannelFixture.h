// What the channel tests stand on: a fresh settings folder, a manual clock, a chat recorder,
// fresh settings of a profile named Test (so list changes are stored), a rank table from a
// small rank file, empty lists, the layers wired as the program wires them and a queue that
// takes every line at once.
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
#include "core/BotState.h"
#include "core/Globals.h"
#include "core/clsConfig.h"
#include "tests/channel/ChannelSetup.h"
#include "tests/support/TestSupport.h"
#include "ui/main/Wiring.h"

struct ChannelFixture {
    explicit ChannelFixture(const QByteArray& rankFile) {
        CreateGlobalInstances();
        Config->SetProfile("Test");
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
        BotUniqueName.clear();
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
