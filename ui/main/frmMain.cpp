/*
 * Builds the program's main window and joins it to the layers below. The constructor makes the
 * widgets, menu, connection, tray and menu commands in a fixed order. It then hands the panes and
 * sockets down through WireWindow(Parts()), and the destructor takes them back with UnwireWindow.
 * Four timers started here drive the keep-alive, idle protection, the send queue and the update
 * check. Resizes and returns from minimised rerun the layout.
 */
#include "ui/main/frmMain.h"

#include "channel/Moderation.h"
#include "channel/OutgoingQueue.h"
#include "channel/ProfileLoading.h"
#include "core/MenuItems.h"
#include "core/UpdateCheck.h"
#include "core/clsRegistryAccess.h"
#include "platform/CryptoLibrary.h"
#include "ui/dialogs/DialogLook.h"
#include "ui/main/ClanAndProfileWindows.h"
#include "ui/main/ClanPopupMenu.h"
#include "ui/main/Controls.h"
#include "ui/main/DeferredIconStyle.h"
#include "ui/main/FontConfiguration.h"
#include "ui/main/ListDialogWindows.h"
#include "ui/main/LogonState.h"
#include "ui/main/MainMenu.h"
#include "ui/main/MenuCommands.h"
#include "ui/main/MenuShortcutGuard.h"
#include "ui/main/MinimiseEcho.h"
#include "ui/main/SearchPane.h"
#include "ui/main/Wiring.h"
#include "ui/main/frmTray.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QTreeWidget>
#include <utility>

// The icon lists are members set before the body runs, so they exist when the panes made later
// take them.
frmMain::frmMain(QWidget* parent)
    : QMainWindow(parent), clientIcons_(MakeClientIcons()), clanIcons_(MakeClanIcons()) {
    DeferStandardIcons();        // before the menu bar is made
    WaitForFontConfiguration();  // before the window's font
    StartLoadingCryptoLibrary(); // not before: it would slow the font configuration's reading
    // SetupWindow makes client_, the parent of every pane and box made after it.
    SetupWindow();
    SetupChatPane();
    SetupSearch();
    SetupPanes();
    SetupSendBox();
    SetupTimers();
    BuildMainMenu(*this);
    SetupConnection();
    SetupTrayAndAbout();
    ConnectSettingsDialogMenus();
    WireMenuCommands();
    new MenuShortcutGuard(*this);
    clanAndProfileWindows_ = std::make_unique<ClanAndProfileWindows>(*this);
    listDialogs_ = std::make_unique<ListDialogWindows>(*this);
    // Parts() dereferences connector_, clanAndProfileWindows_ and listDialogs_, so this call has
    // to come after SetupConnection and the two make_unique lines.
    WireWindow(Parts());
}

frmMain::~frmMain() {
    // When start-up ends early, the read-ahead begun before the window must end before the
    // program's objects that it uses go.
    clsRegistryAccess::DropReadAhead();
    // The body runs before the members and the QMainWindow base are destroyed, so every object
    // Parts() refers to still exists here.
    UnwireWindow(Parts());
}

WindowParts frmMain::Parts() {
    // lvUsers is handed over twice: as the presence pane and as the channel pane.
    return {*rtbMain,
            *lvUsers,
            *lvClan,
            cmbSend->SendRoutes(),
            *lvUsers,
            *connector_,
            windowControl_,
            trayControl_,
            [this] { mnuRejoinChannel_Click(); },
            *clanAndProfileWindows_,
            *listDialogs_};
}

void frmMain::WireMenuCommands() {
    WireDisplaySwitches(*this);
    WireEditorItems(*this);
    WireClanCommands(*this);
    WireWindowCommands(*this);
    WireModerationStatus(*this);
    WireExportItems(*this);
}

// Passing the window as the context object makes Qt drop the connection when the window goes.
void OnClick(frmMain& window, const char* item, std::function<void()> handler) {
    QObject::connect(MenuItem(item), &QAction::triggered, &window, std::move(handler));
}

// Valid only once SetupConnection has set connector_.
bool frmMain::LoggedOn() const {
    return IsLoggedOn(*connector_);
}

void frmMain::SetupWindow() {
    setObjectName("frmMain");
    SetDialogFont(*this);
    client_ = new QWidget(this);
    client_->setObjectName("frmMainClient");
    setCentralWidget(client_);
    SetColours(this, WindowGrey, Qt::white);
    SetColours(client_, WindowGrey, Qt::white);
    ownMinimise_ = new MinimiseEcho(this);
}

void frmMain::SetupChatPane() {
    rtbMain = new ChatPane(client_);
    Place(rtbMain, DesignedMainControls().rtbMain);
}

void frmMain::SetupSearch() {
    lblSearch = MakeLabel(client_, "lblSearch", "Search:", Qt::white);
    Place(lblSearch, DesignedMainControls().lblSearch);
    lblSearch->adjustSize();
}

QTreeWidget* frmMain::MakeListView(const char* name, const QList<int>& columnTwips,
                                   const QStringList& headers) {
    auto* view = new QTreeWidget(client_);
    SetUpListView(view, name, columnTwips, headers);
    return view;
}

void frmMain::SetupPanes() {
    const MainControls design = DesignedMainControls();
    lvUsers = new ChannelPaneView(client_, clientIcons_);
    Place(lvUsers, design.lvUsers);
    // The search pane calls back into LayoutMainWindow whenever its own layout has to change.
    search_ = new SearchPane(client_, clientIcons_, *lvUsers, [this] { LayoutMainWindow(); });
    txtSearch = search_->txtSearch;
    lvSearch = search_->lvSearch;
    picSearch = search_->picSearch;
    lblBanUsers = search_->lblBanUsers;
    lblKickUsers = search_->lblKickUsers;
    lblIgnoreUsers = search_->lblIgnoreUsers;
    lblIpbanUsers = search_->lblIpbanUsers;
    picFail = search_->picFail;
    lvClan = new ClanPaneView(client_, clanIcons_);
    Place(lvClan, design.lvClan);
    // The clan pane starts hidden.
    lvClan->hide();
    // The menu receives a predicate instead of a value, so it checks the logon state each time it
    // is used.
    clanMenu_ = new ClanPopupMenu(*lvClan, [this] { return LoggedOn(); });
}

void frmMain::RunChannelSearch() {
    search_->RunChannelSearch();
}

void frmMain::SetupSendBox() {
    cmbSend = new SendBox(client_);
    Place(cmbSend, DesignedMainControls().cmbSend);
}

void frmMain::SetupTimers() {
    // Each timer is owned by the window and starts at once with its interval in milliseconds.
    auto make = [this](QTimer*& timer, const char* name, int interval, void (frmMain::*work)()) {
        timer = new QTimer(this);
        timer->setObjectName(name);
        timer->setInterval(interval);
        connect(timer, &QTimer::timeout, this, work);
        timer->start();
    };
    make(tmrAlive, "tmrAlive", 1000, &frmMain::tmrAlive_Timer);
    make(tmrIdleProtect, "tmrIdleProtect", 1000, &frmMain::tmrIdleProtect_Timer);
    // The queue is pumped every 10 ms. The update timer fires once a minute, and
    // updateSchedule_.Tick() decides which of those ticks really check.
    make(tmrQueue, "tmrQueue", 10, &frmMain::tmrQueue_Timer);
    make(tmrUpdate, "tmrUpdate", 60000, &frmMain::tmrUpdate_Timer);
}

void frmMain::tmrIdleProtect_Timer() {
    IdleProtectPass();
}

void frmMain::tmrQueue_Timer() {
    PumpQueue();
}

void frmMain::tmrUpdate_Timer() {
    if (updateSchedule_.Tick())
        CheckForUpdate();
}

// The frame geometry includes the window decorations, unlike size().
QSize frmMain::OuterSize() const {
    return frameGeometry().size();
}

void frmMain::SetOuterSizeTwips(int width, int height) {
    // The frame is the difference between the outer size and the client size. resize() takes a
    // client size, so it is taken off again below.
    const QSize frame = frameGeometry().size() - size();
    // Round up so that the outer size never falls below what was asked for.
    auto pixels = [](int twips) { return (twips + TwipsPerPixel - 1) / TwipsPerPixel; };
    resize(pixels(width) - frame.width(), pixels(height) - frame.height());
}

void frmMain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    LayoutMainWindow();
}

void frmMain::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    // A spontaneous minimise while ownMinimise_ reports Due is undone by a restore queued for the
    // next event-loop turn, after this state change has finished. A minimised window is never laid
    // out.
    if (isMinimized() && event->spontaneous() && ownMinimise_->Due())
        QTimer::singleShot(0, this, &frmMain::ShowNormalAndActive);
    else if (!isMinimized())
        LayoutMainWindow();
}

void frmMain::closeEvent(QCloseEvent* event) {
    // Every setting is written when it changes, so nothing is saved here; the other windows
    // end with the process.
    event->accept();
    // Ends the event loop even while other windows are still open.
    QCoreApplication::exit(0);
}
