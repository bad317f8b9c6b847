// The program's one top-level window: the chat window, the channel, search and clan panes,
// the send box, the window's timers and its start-up.
#pragma once

#include "channel/PresencePane.h"
#include "core/ChatLine.h"
#include "platform/InstanceLock.h"
#include "ui/main/ImageList.h"
#include "ui/main/MainLayout.h"
#include "ui/main/SendBoxRoutes.h"

#include <QMainWindow>
#include <memory>

class ConnectionDriver;
class IProfileWindow;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QTextEdit;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

class frmMain : public QMainWindow, public IChatWriter, public IPresencePane {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    // Start-up. False when a fatal start-up error ended the program.
    bool Form_Load();
    // Connects the channel events, the queue and the moderation sweeps to this window.
    void InstallChannel();

    // The connection commands of the Bot and Moderation menus (frmMain_Connection.cpp).
    void mnuConnect_Click();
    void mnuReconnect_Click();
    void mnuDisconnect_Click();
    void mnuRejoinChannel_Click();
    // The two sockets, the keep-alive and the reconnect state.
    ConnectionDriver& Connector() { return *connector_; }

    // The one writer of the chat window.
    void AppendChatLine(const ChatLine& line) override;
    void AppendChatLine(ChatColor color, const QString& text) {
        AppendChatLine(ChatLine{{color, text}});
    }
    // Empties the chat window.
    void ClearChatWindow();

    void LayoutMainWindow();

    // The page the moderation dialog opens on, set by the moderation menu items; empty opens
    // the first page.
    QString ModMode;
    // Connects the menu items that open the settings dialogs (SettingsDialogMenus.cpp).
    void ConnectSettingsDialogMenus();
    // The window's steps in a profile load, for a load that the profile editor starts.
    std::unique_ptr<IProfileWindow> ProfileWindow();

    // Loads the profile named by Config->Profile(); Reconnect when it is another profile
    // than the loaded one (frmMain_Profile.cpp).
    void LoadConfigurationProfile(bool Reconnect);

    void SendBoxEnter();
    void PasteLines();
    void ClearAfterPaste();
    SendBoxRoutes& SendRoutes() { return sendRoutes_; }

    // The channel pane's items, one per user, keyed "u" + the full name.
    void ClearUsers() override;
    void AddUser(const PaneUser& user, bool atTop) override;
    bool HasUser(const QString& fullName) const override;
    void UpdateUser(const PaneUser& user) override;
    void RemoveUser(const QString& fullName) override;

    const ImageList& ClientIcons() const { return clientIcons_; }
    const ImageList& ClanIcons() const { return clanIcons_; }

    // Timer handlers; the timers call them, and tests may call them directly.
    void tmrAlive_Timer();
    void tmrIdleProtect_Timer();
    void tmrQueue_Timer();
    void tmrUpdate_Timer();

    QTextEdit* rtbMain = nullptr;
    QLabel* lblSearch = nullptr;
    QLineEdit* txtSearch = nullptr;
    QTreeWidget* lvUsers = nullptr;
    QTreeWidget* lvSearch = nullptr;
    QFrame* picSearch = nullptr;
    QLabel* lblBanUsers = nullptr;
    QLabel* lblKickUsers = nullptr;
    QLabel* lblIgnoreUsers = nullptr;
    QLabel* lblIpbanUsers = nullptr;
    QFrame* picFail = nullptr;
    QTreeWidget* lvClan = nullptr;
    QComboBox* cmbSend = nullptr;
    QTimer* tmrAlive = nullptr;
    QTimer* tmrIdleProtect = nullptr;
    QTimer* tmrQueue = nullptr;
    QTimer* tmrUpdate = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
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
    QTreeWidgetItem* FindUserItem(const QString& fullName) const;
    void FillUserItem(QTreeWidgetItem* item, const PaneUser& user);
    QTreeWidget* MakeListView(const char* name, const QList<int>& columnTwips,
                              const QStringList& headers);
    void Place(QWidget* widget, const TwipRect& rect);
    TwipRect PlaceOf(const QWidget* widget) const;
    void SetOuterSizeTwips(int width, int height);
    QSize OuterSize() const;
    void PrintWelcomeBanner();
    void CheckForAnotherCopy();
    void AddToHistory(const QString& line);
    void EmptySendBox();

    QWidget* client_ = nullptr;
    ConnectionDriver* connector_ = nullptr; // a child of the window
    ImageList clientIcons_;
    ImageList clanIcons_;
    SendBoxRoutes sendRoutes_;
    std::unique_ptr<InstanceLock> instanceLock_;
    bool anotherCopyRuns_ = false;
    qint64 paneCharacters_ = 0;
    bool layingOut_ = false;
};
