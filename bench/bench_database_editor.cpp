// The user database editor's opening, Add, Remove, Clear and Copy on a loaded profile of 10,000
// entries, with 200 users in a channel pane that is recoloured by rank at every database change.
// The counters give the recolours per operation, which must stay at one. Also the phrase-ban
// editor's Clear of 10,000 phrase bans.
#include "bench/OffscreenBenchmarks.h"
#include "channel/ChannelPane.h"
#include "channel/ListPersistence.h"
#include "channel/UserDatabase.h"
#include "core/Globals.h"
#include "core/SettingsTree.h"
#include "core/clsConfig.h"
#include "core/clsRegistryAccess.h"
#include "platform/Prompts.h"
#include "ui/dialogs/frmCopyDatabase.h"
#include "ui/dialogs/frmEditDatabase.h"
#include "ui/dialogs/frmEditPhrasebans.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int DatabaseEntries = 10000;
constexpr int ChannelUsers = 200;

// Recolours as the main window's pane does: each user's colour by the entry that applies.
struct ChannelOf200 : IChannelPane {
    ChannelOf200() {
        for (int i = 0; i < ChannelUsers; ++i)
            users << "User" + QString::number(i * 37);
        SetChannelPane(this);
    }
    ~ChannelOf200() override { SetChannelPane(nullptr); }
    void ReColorChannelList() override {
        ++recolors;
        for (const QString& user : users)
            benchmark::DoNotOptimize(RankColorOfUser(user));
    }
    QStringList users;
    int recolors = 0;
};

// Every box answers Yes.
struct YesPrompts : IPrompts {
    PromptAnswer MessageBox(const QString&, PromptButtons, PromptIcon, const QString&) override {
        return PromptAnswer::Yes;
    }
    std::optional<QString> InputBox(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
    std::optional<QString> SaveFileName(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
};

void FillDatabase(const QString& profile) {
    const QString key = ProfileSubkey(profile, DatabaseKey);
    clsRegistryAccess::Batch batch(*RegistryAccess);
    for (int i = 0; i < DatabaseEntries; ++i) {
        const QString entry = key + "\\User" + QString::number(i);
        RegistryAccess->WriteString(entry, "Rank", "Friend");
        RegistryAccess->WriteString(entry, "AddedBy", "Bench");
        RegistryAccess->WriteString(entry, "AddedTime", "1/1/26, 12:00:00");
    }
}

void EnsureStore() {
    static const bool made = [] {
        static QTemporaryDir home;
        qputenv("QUORVANEL_HOME", home.path().toLocal8Bit());
        CreateGlobalInstances();
        static YesPrompts prompts;
        SetPrompts(&prompts);
        Config->SetProfile("Bench");
        FillDatabase("Bench");
        FillDatabase("Source");
        return true;
    }();
    (void)made;
}

// The loaded profile holds its 10,000 entries, in the store and in memory.
void EnsureFullDatabase() {
    QStringList names;
    if (RegistryAccess->EnumKeys(ProfileSubkey("Bench", DatabaseKey), names) != DatabaseEntries)
        FillDatabase("Bench");
    if (DatabaseUsers().Count() != DatabaseEntries)
        ReadDatabaseValues(false);
}

void Report(benchmark::State& state, const ChannelOf200& pane) {
    state.counters["recolours_per_op"] =
        double(pane.recolors) / double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["entries"] = DatabaseEntries;
}

// Showing the editor: the window made, the ranks listed and the 10,000 entries read and shown.
// One editor is opened and closed first: in the program the main window has already paid what
// the first window of the process pays once.
void BM_EditorOpen(benchmark::State& state) {
    EnsureStore();
    EnsureFullDatabase();
    frmEditDatabase().Form_Load();
    for (auto _ : state) {
        auto editor = std::make_unique<frmEditDatabase>();
        editor->Form_Load();
        benchmark::DoNotOptimize(editor->lvDatabase->topLevelItemCount());
        state.PauseTiming();
        editor.reset(); // closing the window is not what the operator waits for
        state.ResumeTiming();
    }
    state.counters["entries"] = DatabaseEntries;
}
BENCHMARK(BM_EditorOpen)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_EditorAdd(benchmark::State& state) {
    EnsureStore();
    EnsureFullDatabase();
    frmEditDatabase editor;
    editor.Form_Load();
    ChannelOf200 pane;
    for (auto _ : state) {
        editor.txtUsername->setText("Newcomer");
        editor.Command1_Click();
        state.PauseTiming();
        const int recolors = pane.recolors;
        RemoveDatabaseUser("Newcomer");
        editor.LoadDatabase();
        pane.recolors = recolors;
        state.ResumeTiming();
    }
    Report(state, pane);
}
BENCHMARK(BM_EditorAdd)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_EditorRemove(benchmark::State& state) {
    EnsureStore();
    EnsureFullDatabase();
    frmEditDatabase editor;
    editor.Form_Load();
    ChannelOf200 pane;
    for (auto _ : state) {
        state.PauseTiming();
        const int recolors = pane.recolors;
        AddDatabaseUser({"Leaving", "", "", "Friend"});
        editor.LoadDatabase();
        editor.lvDatabase->setCurrentItem(
            editor.lvDatabase->findItems("Leaving", Qt::MatchExactly).value(0));
        pane.recolors = recolors;
        state.ResumeTiming();
        editor.Command2_Click();
    }
    Report(state, pane);
}
BENCHMARK(BM_EditorRemove)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_EditorClear(benchmark::State& state) {
    EnsureStore();
    frmEditDatabase editor;
    ChannelOf200 pane;
    for (auto _ : state) {
        state.PauseTiming();
        EnsureFullDatabase();
        editor.Form_Load();
        pane.recolors = 0;
        state.ResumeTiming();
        editor.cmdClearDB_Click();
        state.PauseTiming();
        state.counters["recolours_per_op"] = pane.recolors;
        state.ResumeTiming();
    }
    state.counters["entries"] = DatabaseEntries;
}
BENCHMARK(BM_EditorClear)->Unit(benchmark::kMillisecond)->Iterations(3);

// "Source" (10,000 entries) over the loaded profile (10,000 entries).
void BM_CopyOverLoadedProfile(benchmark::State& state) {
    EnsureStore();
    EnsureFullDatabase();
    frmCopyDatabase copy;
    copy.Form_Load();
    ChannelOf200 pane;
    for (auto _ : state) {
        copy.Combo1->setCurrentIndex(copy.Combo1->findText("Source", Qt::MatchStartsWith));
        copy.Combo2->setCurrentIndex(copy.Combo2->findText("Bench", Qt::MatchStartsWith));
        copy.cmdCloneReset_Click();
    }
    Report(state, pane);
}
BENCHMARK(BM_CopyOverLoadedProfile)->Unit(benchmark::kMillisecond)->Iterations(3);

void FillPhraseBans() {
    clsRegistryAccess::Batch batch(*RegistryAccess);
    for (int i = 0; i < DatabaseEntries; ++i) {
        const QString phrase = "phrase " + QString::number(i);
        const QString entry = ProfileSubkey("Bench", PhrasebansKey) + "\\" + phrase;
        RegistryAccess->WriteString(entry, "Phrase", phrase);
        RegistryAccess->WriteString(entry, "AddedBy", "Bench");
        RegistryAccess->WriteString(entry, "AddedTime", "1/1/26, 12:00:00");
    }
}

void BM_PhraseBanClear(benchmark::State& state) {
    EnsureStore();
    frmEditPhrasebans editor;
    for (auto _ : state) {
        state.PauseTiming();
        FillPhraseBans();
        ReadPhraseValues(false);
        editor.Form_Load();
        state.ResumeTiming();
        editor.cmdClear_Click();
    }
    state.counters["entries"] = DatabaseEntries;
}
BENCHMARK(BM_PhraseBanClear)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    return RunOffscreenBenchmarks(argc, argv);
}
