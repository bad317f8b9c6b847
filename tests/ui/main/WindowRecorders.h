// What the main-window tests put in place of the code the window hands on to: recording
// dialog openers, a recording clan side and shell, and a logged-on state against a loopback
// listener.
#pragma once

#include "connection/ConnectionDriver.h"
#include "core/BotState.h"
#include "platform/Shell.h"
#include "tests/fakes/TestAddress.h"
#include "ui/main/WindowHooks.h"
#include "ui/main/frmMain.h"

#include <QStringList>
#include <QTcpServer>
#include <QTest>

namespace testsupport {

// One log of everything handed on: "open:<dialog>", "profile:<account>", "clan:<request>",
// "shell:open:<file name>", "shell:start:<file name>".
class HandOnRecorder : public IClanSide, public IShell {
public:
    HandOnRecorder() {
        WindowHooks& hooks = InstalledWindowHooks();
        // Returns a hook that logs "open:" plus the given name; the names are string literals, so
        // the captured pointer stays valid.
        const auto opener = [this](const char* name) {
            return [this, name] { log << QString("open:") + name; };
        };
        hooks.openDatabaseEditor = opener("database");
        hooks.openClanBanEditor = opener("clanbans");
        hooks.openPhraseBanEditor = opener("phrasebans");
        hooks.openBannedUsersViewer = opener("banned");
        hooks.openRankViewer = opener("ranks");
        hooks.openBotProfileEditor = opener("botprofile");
        hooks.openClanCreator = opener("clancreator");
        hooks.requestProfile = [this](const QString& account) { log << "profile:" + account; };
        // The window's clan calls and shell calls land on this object until the destructor puts
        // the defaults back.
        hooks.clan = this;
        SetShell(this);
    }
    ~HandOnRecorder() override {
        // Restoring default hooks drops the lambdas that capture this, so none of them outlives
        // the recorder.
        InstalledWindowHooks() = WindowHooks{};
        SetShell(nullptr);
    }

    void ChangeRank(const QString& member, int rank) override {
        // For example, ChangeRank("Bob", 3) logs "clan:rank Bob 3".
        log << QString("clan:rank %1 %2").arg(member).arg(rank);
    }
    void RemoveMember(const QString& member) override { log << "clan:remove " + member; }
    void ChangeChieftain(const QString& member) override { log << "clan:chieftain " + member; }
    void Disband() override { log << "clan:disband"; }
    void SetMotd(const QString& motd) override { log << "clan:motd " + motd; }
    void Invite(const QString& account) override { log << "clan:invite " + account; }
    void Leave() override { log << "clan:leave"; }
    QList<ClanRosterEntry> Members() const override { return members; }
    QString RankName(int rank) const override {
        static const QStringList names{"New Peon", "Peon", "Grunt", "Shaman", "Chieftain"};
        // value() gives an empty string for a rank outside 0 to 4, so ranks -1 and 5 have no name.
        return names.value(rank);
    }

    bool OpenUrl(const QString& url) override {
        // Only the part after the last slash goes into the log, so "docs/readme.txt" logs
        // "shell:open:readme.txt"; the full URL is kept in openedPaths.
        log << "shell:open:" + url.section('/', -1);
        openedPaths << url;
        return true;
    }
    bool StartProgram(const QString& program, const QStringList&) override {
        log << "shell:start:" + program.section('/', -1);
        startedPaths << program;
        // Arguments are ignored, and the result is startSucceeds, so a test can make starting a
        // program fail.
        return startSucceeds;
    }

    QStringList log;
    QStringList openedPaths, startedPaths;
    bool startSucceeds = true;
    QList<ClanRosterEntry> members;
};

// Logs the window on: its chat-server socket connected to a loopback listener, chat entered.
class LoggedOnWindow {
public:
    LoggedOnWindow(frmMain& window, int address) {
        // The listener must be up before the window connects to the same loopback address and
        // chat-server port.
        QVERIFY(server_.listen(QHostAddress(fakes::TestAddress(address)),
                               ConnectionDriver::ChatServerPort));
        window.Connector().wsBNCS.Connect(fakes::TestAddress(address),
                                          ConnectionDriver::ChatServerPort);
        QTRY_VERIFY(window.Connector().wsBNCS.IsConnected());
        // A nonzero LoggedOnTick marks the bot as logged on; the destructor sets it back to 0.
        LoggedOnTick = 1;
    }
    ~LoggedOnWindow() { LoggedOnTick = 0; }

private:
    // Held as a member so the listener stays open as long as the window is meant to be logged on.
    QTcpServer server_;
};

} // namespace testsupport
