// The main window against the fake chat and BNLS servers: a fresh settings folder, the test's
// own clock, a WarCraft III profile whose key and version the servers accept, and the window's
// timers stopped so that the test drives them itself.
#pragma once

#include "connection/ConnectionDriver.h"
#include "core/Globals.h"
#include "core/clsConfig.h"
#include "tests/connection/TestConnectionSettings.h"
#include "tests/fakes/FakeBnlsServer.h"
#include "tests/fakes/FakeChatServer.h"
#include "tests/fakes/FakeLogon.h"
#include "tests/fakes/TestAddress.h"
#include "tests/support/TestSupport.h"
#include "ui/main/frmMain.h"

#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

// Stores a WarCraft III profile named Test in the configuration, which logs on through the
// chat and BNLS servers at `address` with the account and key of fakes::AcceptTestAccount.
inline void StoreTestLogon(const QString& address) {
    Config->SetProfile("Test");
    Config->SetServer(address);
    Config->SetbnlsServer(address);
    Config->SetProductID("WAR3");
    Config->SetUserName("Quorvanel");
    Config->SetPassword("Secret");
    Config->SetCDKey("1234567890123");
}

class WindowOnServer {
public:
    WindowOnServer() {
        CreateGlobalInstances();
        Config->SetProfile("Test"); // list changes are stored only under a profile
        const QString address = fakes::TestAddress(1);
        listening = fakes::ListenForLogon(server, bnls, address);
        fakes::AcceptTestAccount(server);
        server.expectedVersion = bnls.version;
        server.expectedChecksum = bnls.checksum;
        LogonSettings& cfg = settings.cfg;
        SetTestLogon(cfg, address);
        cfg.Verbyte = 0x1C;
        cfg.Channel = "Op Quorvanel";
    }
    ~WindowOnServer() {
        driver.reset();
        window.reset();
        chat.reset();
        ResetGlobalInstances();
    }

    // Makes the window and logs on; true once the bot has joined its channel.
    bool LogOn() {
        window = std::make_unique<frmMain>();
        for (QTimer* timer :
             {window->tmrAlive, window->tmrIdleProtect, window->tmrQueue, window->tmrUpdate})
            timer->stop();
        chat = std::make_unique<testsupport::ChatRecorder>();
        driver = std::make_unique<ConnectionDriver>(settings);
        driver->Connect();
        return listening &&
               QTest::qWaitFor([&] { return server.channelJoined == "Op Quorvanel"; }, 5000);
    }

    // Pumps the queue, a queue delay at a time, until the server has a chat line that fits.
    bool ServerReceivesWhere(const std::function<bool(const QByteArray&)>& fits) {
        return QTest::qWaitFor(
            [&] {
                clock.Advance(10000);
                window->tmrQueue_Timer();
                for (const QByteArray& line : server.ChatLines())
                    if (fits(line))
                        return true;
                return false;
            },
            5000);
    }
    // The same until the server has the line.
    bool ServerReceives(const QByteArray& line) {
        return ServerReceivesWhere([&](const QByteArray& sent) { return sent == line; });
    }

    testsupport::FreshHome home;
    testsupport::ScopedClock clock;
    testsupport::ScriptedPrompts prompts;
    fakes::FakeChatServer server;
    fakes::FakeBnlsServer bnls;
    TestConnectionSettings settings;
    std::unique_ptr<frmMain> window;
    std::unique_ptr<testsupport::ChatRecorder> chat;
    std::unique_ptr<ConnectionDriver> driver;
    bool listening = false;
};
