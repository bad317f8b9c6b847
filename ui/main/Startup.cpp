// Start-up: the main window's Load handler brings every global object and list into a known
// state, greets the operator, checks what the program cannot run without, makes sure two
// copies never work on one profile, and loads the last used profile.
#include "channel/BanList.h"
#include "channel/BanLists.h"
#include "channel/ChannelUsers.h"
#include "channel/ClanList.h"
#include "channel/OutgoingQueue.h"
#include "channel/Ranks.h"
#include "channel/UserDatabase.h"
#include "connection/HashLibraryCheck.h"
#include "core/ChatLine.h"
#include "core/Globals.h"
#include "core/ProfileRequired.h"
#include "core/SettingsTree.h"
#include "core/Version.h"
#include "core/clsConfig.h"
#include "core/clsRegistryAccess.h"
#include "platform/Clock.h"
#include "platform/SettingsFolder.h"
#include "ui/main/ChannelPopupMenu.h"
#include "ui/main/frmMain.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <optional>

bool frmMain::Form_Load(Rest rest) {
    SetOuterSizeTwips(9000, 5500);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();

    ClearClanList();
    ClearQueue();
    ClearBannedList();
    ClearPhraseBans();
    ClearDatabase();
    ClearChannelUsers();

    StartTick = GetTickCount();
    CreateGlobalInstances();
    RegistryAccess->OpenAhead(); // while the window is built and the checks run
    setWindowTitle(QString(ProgramTitle) + " " + GetBuildSuffix());
    PrintWelcomeBanner();

    ::AppendChatLine(ColorStatus, "Loading the database ranks for this bot...");
    if (!LoadDatabaseConfig())
        return false; // the rank file is missing: its message box has been shown
    lvUsers->PopupMenu().SetAddAsCaptions(AddAsMenuCaptions());

    ::AppendChatLine(ColorStatus, "Please wait, various checks are being done...");
    if (!CheckHashLibraryAtStartup())
        return false;

    // The profile's lists read ahead are waited for between turns, before the load begins: the
    // load then runs in one turn of its own work, and no turn shows a half-loaded profile.
    if (rest == Rest::AfterFirstTurn)
        RunAfterFirstTurn(
            [this] { clsRegistryAccess::WhenReadAheadEnds(this, [this] { FinishLoad(); }); });
    else
        FinishLoad();
    return true;
}

// The steps after the checks, in their order; none of them can end the program.
void frmMain::FinishLoad() {
    CheckForAnotherCopy();
    // One commit to the disk for all that start-up writes: the program's folder, the profile's
    // name and the profile load's write-back.
    std::optional<clsRegistryAccess::Batch> startWrites;
    startWrites.emplace(*RegistryAccess);
    WriteApplicationPath(*RegistryAccess);

    if (anotherCopyRuns_) {
        ::AppendChatLine(ColorError,
                         "There is another instance of this application running. Configuration "
                         "profile not loaded to maintain the profiles' data integrity. Please "
                         "load a different configuration profile by pressing Ctrl+O.");
    } else if (const auto last = ReadLastProfile(*RegistryAccess)) {
        Config->SetProfile(*last);
        RegistryAccess->WriteString(SettingsRootKey, RootValueProfile, Config->Profile());
        ::AppendChatLine(ColorStatus,
                         "Continuing to load " + Config->Profile() + " configuration profile...");
        LoadConfigurationProfile(true);
    } else {
        // Another profile in its place would be obeyed as if it were the user's own.
        ::AppendChatLine(ColorError,
                         QString("The last configuration profile was not loaded, as its name "
                                 "could not be read from %1: %2.")
                                 .arg(QDir::toNativeSeparators(clsRegistryAccess::StoreFile()),
                                      RegistryAccess->ReadFailure()) +
                             LoadProfileHint());
    }
    startWrites.reset();
    clsRegistryAccess::DropReadAhead();

    OptimizeMemoryUsage();

    tmrUpdate_Timer();
    emit StartupFinished();
}

// Twice posted: the first turn (the window painted, with the lines so far) comes between.
void frmMain::RunAfterFirstTurn(std::function<void()> work) {
    QMetaObject::invokeMethod(
        this,
        [this, work = std::move(work)] {
            QMetaObject::invokeMethod(this, work, Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

void frmMain::PrintWelcomeBanner() {
    ::AppendChatLine(ColorHighlight, "Welcome to Quorvanel v" + GetVersionString(true));
    ::AppendChatLine(ColorInfo, "\tUshering in a new standard of Battle.Net channel moderation!");
    ::AppendChatLine(ColorGrayText, QString(83, '-'));
}

// Only a lock held by a live copy is another copy; a lock that cannot be made at all says the
// settings folder cannot be written.
void frmMain::CheckForAnotherCopy() {
    instanceLock_ = std::make_unique<InstanceLock>(SettingsFolder());
    instanceLock_->Acquire();
    anotherCopyRuns_ = instanceLock_->AnotherCopyRuns();
    if (instanceLock_->Failed())
        ::AppendChatLine(ColorError, "The settings folder " +
                                         QDir::toNativeSeparators(SettingsFolder()) +
                                         " cannot be written, so settings may not be saved.");
}
