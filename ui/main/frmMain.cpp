#include "ui/main/frmMain.h"

#include "channel/Moderation.h"
#include "channel/OutgoingQueue.h"
#include "ui/main/Controls.h"
#include "ui/main/MainMenu.h"
#include "ui/main/Wiring.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QTreeWidget>

frmMain::frmMain(QWidget* parent)
    : QMainWindow(parent), clientIcons_(MakeClientIcons()), clanIcons_(MakeClanIcons()) {
    SetupWindow();
    SetupChatPane();
    SetupSearch();
    SetupPanes();
    SetupSendBox();
    SetupTimers();
    BuildMainMenu(*this);
    SetupConnection();
    WireWindow({*rtbMain, *lvUsers, *lvClan, cmbSend->SendRoutes(), *connector_,
                [this] { mnuRejoinChannel_Click(); }});
}

frmMain::~frmMain() {
    UnwireWindow({*rtbMain, *lvUsers, *lvClan, cmbSend->SendRoutes(), *connector_, {}});
}

void frmMain::SetupWindow() {
    setObjectName("frmMain");
    QFont font("Tahoma");
    font.setPointSizeF(8.25);
    setFont(font);
    client_ = new QWidget(this);
    client_->setObjectName("frmMainClient");
    setCentralWidget(client_);
    SetColours(this, WindowGrey, Qt::white);
    SetColours(client_, WindowGrey, Qt::white);
}

void frmMain::SetupChatPane() {
    rtbMain = new ChatPane(client_);
    Place(rtbMain, DesignedMainControls().rtbMain);
}

void frmMain::SetupSearch() {
    const MainControls design = DesignedMainControls();
    lblSearch = MakeLabel(client_, "lblSearch", "Search:", Qt::white);
    Place(lblSearch, design.lblSearch);
    lblSearch->adjustSize();

    txtSearch = new QLineEdit(client_);
    txtSearch->setObjectName("txtSearch");
    txtSearch->setToolTip("Filter out users.");
    SetColours(txtSearch, Qt::black, Qt::white);
    Place(txtSearch, design.txtSearch);

    picSearch = new QFrame(client_);
    picSearch->setObjectName("picSearch");
    picSearch->setFrameShape(QFrame::NoFrame);
    SetColours(picSearch, WindowGrey, Qt::white);
    Place(picSearch, design.picSearch);
    MakeLabel(picSearch, nullptr, "Perform an action on these users:", Qt::white)->move(0, 0);
    const Rgb cyan = ToRgb(ColorHighlight);
    const QColor highlight(cyan.red, cyan.green, cyan.blue);
    auto addAction = [&](QLabel*& label, const char* name, const QString& text, int left, int top) {
        label = MakeLabel(picSearch, name, text, highlight);
        label->move(TwipsToPixels(left), TwipsToPixels(top));
        label->adjustSize();
    };
    addAction(lblBanUsers, "lblBanUsers", "- Ban them", 0, 240);
    addAction(lblKickUsers, "lblKickUsers", "- Kick them", 0, 480);
    addAction(lblIgnoreUsers, "lblIgnoreUsers", "- Ignore them", 1560, 240);
    addAction(lblIpbanUsers, "lblIpbanUsers", "- Ipban them", 1560, 480);
    picSearch->hide();

    picFail = new QFrame(client_);
    picFail->setObjectName("picFail");
    picFail->setFrameShape(QFrame::NoFrame);
    SetColours(picFail, Qt::black, Qt::white);
    Place(picFail, design.picFail);
    auto addCentred = [&](const QString& text, int top, bool bold) {
        QLabel* label = MakeLabel(picFail, nullptr, text, Qt::white);
        label->setAlignment(Qt::AlignHCenter);
        QFont font = label->font();
        font.setBold(bold);
        label->setFont(font);
        label->setGeometry(0, TwipsToPixels(top), TwipsToPixels(2535), label->sizeHint().height());
    };
    addCentred("0 users matched criteria", 0, true);
    addCentred("Try using * wildcards in the search", 240, false);
    picFail->hide();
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
    lvSearch = MakeListView("lvSearch", {1900, 500}, {"Username", "Ping"});
    Place(lvSearch, design.lvSearch);
    lvSearch->hide();
    lvClan = new ClanPaneView(client_, clanIcons_);
    Place(lvClan, design.lvClan);
    lvClan->hide();
}

void frmMain::SetupSendBox() {
    cmbSend = new SendBox(client_);
    Place(cmbSend, DesignedMainControls().cmbSend);
}

void frmMain::SetupTimers() {
    auto make = [this](QTimer*& timer, const char* name, int interval, void (frmMain::*work)()) {
        timer = new QTimer(this);
        timer->setObjectName(name);
        timer->setInterval(interval);
        connect(timer, &QTimer::timeout, this, work);
        timer->start();
    };
    make(tmrAlive, "tmrAlive", 1000, &frmMain::tmrAlive_Timer);
    make(tmrIdleProtect, "tmrIdleProtect", 1000, &frmMain::tmrIdleProtect_Timer);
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
    // The hourly update check arrives with the version check.
}

QSize frmMain::OuterSize() const {
    return frameGeometry().size();
}

void frmMain::SetOuterSizeTwips(int width, int height) {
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
    if (event->type() == QEvent::WindowStateChange && !isMinimized())
        LayoutMainWindow();
}

void frmMain::closeEvent(QCloseEvent* event) {
    // Every setting is written when it changes, so nothing is saved here; the other windows
    // end with the process.
    event->accept();
    QCoreApplication::exit(0);
}
