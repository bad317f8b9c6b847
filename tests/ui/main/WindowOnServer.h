// The main window against the fake chat and BNLS servers: a fresh settings folder, the test's
// own clock, a WarCraft III profile whose key and version the servers accept, and the window's
// timers stopped so that the test drives them itself.
#pragma once

#include "connection/ConnectionDriver.h"
#include "core/Globals.h"
#include "tests/connection/TestConnectionSettings.h"
#include "tests/fakes/FakeBnlsServer.h"
#include "tests/fakes/FakeChatServer.h"
#include "tests/fakes/TestAddress.h"
#include "tests/support/TestSupport.h"
#include "ui/main/frmMain.h"

#include <QTest>
#include <QTimer>
#include <memory>

class WindowOnServer {
public:
    WindowOnServer() {
        CreateGlobalInstances();
        const QString address = fakes::TestAddress(1);
        listening =
            server.Listen(QHostAddress(address), 6112) && bnls.Listen(QHostAddress(address), 9367);
        server.AddAccount("Quorvanel", "Secret");
        server.keys = {{13, 52, 6353193, QByteArray::fromHex("fc010000")}}; // private 508
        server.expectedVersion = bnls.version;
        server.expectedChecksum = bnls.checksum;
        LogonSettings& cfg = settings.cfg;
        cfg.Profile = "Test";
        cfg.Server = cfg.bnlsServer = address;
        cfg.ProductID = "WAR3";
        cfg.Verbyte = 0x1C;
        cfg.UserName = "Quorvanel";
        cfg.Password = "Secret";
        cfg.CDKey = "1234567890123";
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
