// The program's one top-level window, the frame: it owns the chat pane, the channel pane, the
// send box, the search and clan controls, the menu, the timers and the layout, and holds
// start-up.
#pragma once

#include "core/ChatLine.h"
#include "core/UpdateCheck.h"
#include "platform/InstanceLock.h"
#include "ui/main/ChannelPaneView.h"
#include "ui/main/ChatPane.h"
#include "ui/main/ClanPaneView.h"
#include "ui/main/ImageList.h"
#include "ui/main/MainWindowControl.h"
#include "ui/main/SendBox.h"

#include <QMainWindow>
#include <functional>
#include <memory>

class ClanAndProfileWindows;
class ClanPopupMenu;
class ConnectionDriver;
class IProfileWindow;
class ListDialogWindows;
class MinimiseEcho;
class frmTray;
class QFrame;
class QLabel;
class QLineEdit;
class QTimer;
class QTreeWidget;
class SearchPane;
struct WindowParts;

class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    // Start-up. False when a fatal start-up error ended the program (Startup.cpp). The steps
    // after the checks either run at once or, for the program, after the event loop's first
    // turn, so the window shows before the profile loads.
    enum class Rest { Now, AfterFirstTurn };
    bool Form_Load(Rest rest = Rest::Now);

    // The connection commands of the Bot and Moderation menus (ConnectionCommands.cpp).
    void mnuConnect_Click();
    void mnuReconnect_Click();
    void mnuDisconnect_Click();
    void mnuRejoinChannel_Click();
    // The two sockets, the keep-alive and the reconnect state.
    ConnectionDriver& Connector() { return *connector_; }
    // Chat entered and the chat-server socket still connected.
    bool LoggedOn() const;

    // "Minimize to Tray" and "About" (TrayAndAboutItems.cpp); the tray window is made on first use.
    void mnuMinimize_Click();
    void mnuAbout_Click();
    frmTray& Tray();

    void AppendChatLine(const ChatLine& line) { rtbMain->AppendChatLine(line); }
    void AppendChatLine(ChatColor color, const QString& text) {
        AppendChatLine(ChatLine{{color, text}});
    }
    void ClearChatWindow() { rtbMain->ClearChatWindow(); }
    // Minimises the window and brings it back, and says so (WindowCommands.cpp).
    void OptimizeMemoryUsage();
    // Brings the window back from minimised or hidden, in front and active.
    void ShowNormalAndActive();

    // The channel search with its result pane and actions.
    SearchPane& Search() { return *search_; }
    void RunChannelSearch();
    // The pop-up menu of the clan pane lvClan.
    ClanPopupMenu& ClanMenu() { return *clanMenu_; }

    // LayoutMainWindow.cpp
    void LayoutMainWindow();

    // The page the moderation dialog opens on, set by the moderation menu items; empty opens
    // the first page.
    QString ModMode;
    // Connects the menu items that open the settings dialogs (SettingsDialogMenus.cpp).
    void ConnectSettingsDialogMenus();
    // The window's steps in a profile load, for a load that the profile editor starts.
    std::unique_ptr<IProfileWindow> ProfileWindow();

    // Loads the profile named by Config->Profile(); Reconnect when it is another profile
    // than the loaded one (ProfileLoadSteps.cpp).
    void LoadConfigurationProfile(bool Reconnect);

    void SendBoxEnter() { cmbSend->SendBoxEnter(); }
    void PasteLines() { cmbSend->PasteLines(); }
    void ClearAfterPaste() { cmbSend->ClearAfterPaste(); }
    SendBoxRoutes& SendRoutes() { return cmbSend->SendRoutes(); }

    const ImageList& ClientIcons() const { return clientIcons_; }
    const ImageList& ClanIcons() const { return clanIcons_; }

    // Timer handlers; the timers call them, and tests may call them directly.
    void tmrAlive_Timer();
    void tmrIdleProtect_Timer();
    void tmrQueue_Timer();
    void tmrUpdate_Timer();

    ChatPane* rtbMain = nullptr;
    QLabel* lblSearch = nullptr;
    QLineEdit* txtSearch = nullptr;
    ChannelPaneView* lvUsers = nullptr;
    QTreeWidget* lvSearch = nullptr;
    QFrame* picSearch = nullptr;
    QLabel* lblBanUsers = nullptr;
    QLabel* lblKickUsers = nullptr;
    QLabel* lblIgnoreUsers = nullptr;
    QLabel* lblIpbanUsers = nullptr;
    QFrame* picFail = nullptr;
    ClanPaneView* lvClan = nullptr;
    SendBox* cmbSend = nullptr;
    QTimer* tmrAlive = nullptr;
    QTimer* tmrIdleProtect = nullptr;
    QTimer* tmrQueue = nullptr;
    QTimer* tmrUpdate = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void SetupWindow();
    void SetupChatPane();
    void SetupSearch();
    void SetupPanes();
    void SetupSendBox();
    void SetupTimers();
    void SetupConnection();
    void SetupTrayAndAbout();
    void WireMenuCommands();
    QTreeWidget* MakeListView(const char* name, const QList<int>& columnTwips,
                              const QStringList& headers);
    void SetOuterSizeTwips(int width, int height);
    void KeepMinimumSize();
    QSize OuterSize() const;
    void FinishLoad();
    void RunAfterFirstTurn(std::function<void()> work);
    void PrintWelcomeBanner();
    void CheckForAnotherCopy();
    // What the window hands to the layers below.
    WindowParts Parts();

    QWidget* client_ = nullptr;
    ConnectionDriver* connector_ = nullptr; // a child of the window
    SearchPane* search_ = nullptr;          // a child of the window
    ClanPopupMenu* clanMenu_ = nullptr;     // a child of lvClan
    std::unique_ptr<ClanAndProfileWindows> clanAndProfileWindows_;
    ImageList clientIcons_;
    ImageList clanIcons_;
    MainWindowControl windowControl_{*this};
    TrayWindowControl trayControl_{[this]() -> frmTray& { return Tray(); }};
    std::unique_ptr<InstanceLock> instanceLock_;
    std::unique_ptr<frmTray> tray_;
    std::unique_ptr<ListDialogWindows> listDialogs_;
    UpdateSchedule updateSchedule_;
    bool anotherCopyRuns_ = false;
    bool layingOut_ = false;
    // Set by OptimizeMemoryUsage until the window system has carried out its restore.
    MinimiseEcho* ownMinimise_ = nullptr; // a child of the window
};
