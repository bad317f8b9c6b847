// A main window with a small rank table and channel: the rank file, the users listed through
// the presence events, and the queue and chat lines to look at.
#pragma once

#include "channel/ChannelUsers.h"
#include "channel/Moderation.h"
#include "channel/OutgoingQueue.h"
#include "channel/PresenceEvents.h"
#include "channel/Ranks.h"
#include "channel/UserDatabase.h"
#include "core/BotState.h"
#include "core/Globals.h"
#include "core/MenuItems.h"
#include "core/clsConfig.h"
#include "core/clsSettings.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/main/WindowRecorders.h"
#include "ui/main/frmMain.h"

#include <QFile>
#include <QTreeWidget>
#include <memory>

namespace testsupport {

class PaneFixture {
public:
    PaneFixture() {
        ResetMenuItems();
        CreateGlobalInstances();
        Config->SetProfile("Test");
        ResetQueueState();
        ResetModerationHistory();
        ClearDatabase();
        ClearChannelUsers();
        BotFlags = 0;
        LoggedOnTick = 0;
        QFile rankFile(home.Path() + "/Database Config.ini");
        if (rankFile.open(QIODevice::WriteOnly))
            rankFile.write("{\nRank=Admin\nColor=YELLOW\n}\n{\nRank=Friend\nColor=GREEN\n"
                           "Friend=Y\n}\n");
        rankFile.close();
        LoadDatabaseConfig(home.Path());
        window = std::make_unique<frmMain>();
        handOn = std::make_unique<HandOnRecorder>();
        recorder = std::make_unique<ChatRecorder>(); // over the window's chat pane
    }
    ~PaneFixture() {
        recorder.reset();
        handOn.reset();
        window.reset();
        ClearDatabase();
        ClearChannelUsers();
        ResetQueueState();
        BotFlags = 0;
        ResetGlobalInstances();
    }

    // Each user listed as the server lists a channel on entry.
    void List(const QStringList& fullNames) {
        for (const QString& name : fullNames)
            EventShowUser(name, 40, 0, "RATS 0 0 0");
    }
    QStringList Queued() const { return Queue().OutgoingQueue; }

    FreshHome home;
    ScriptedPrompts prompts;
    std::unique_ptr<frmMain> window;
    std::unique_ptr<HandOnRecorder> handOn;
    std::unique_ptr<ChatRecorder> recorder;
    ChatRecorder& chat() { return *recorder; }
};

} // namespace testsupport
