// The channel search over a big channel, in the main window shown (offscreen): a key typed into
// the search box, counted from the key going down until the pane that then shows (the result
// pane, or the channel pane when the box is emptied) has painted; and "- Ban them" over every
// result while the bot is an operator, counted until the chat pane shows its count line.
// BM_SearchKey types into the box holding `from` the key that makes it `to`; BM_SearchTyping
// types "*user1*" one key after another into the empty box and then takes it back key by key,
// and reports the slowest key. A turn is one pass of the event loop; the longest turn's
// processor time is what a busy machine does not change.
#include "bench/EventTurns.h"
#include "channel/ChannelUsers.h"
#include "channel/ChatEvents.h"
#include "channel/Moderation.h"
#include "channel/OutgoingQueue.h"
#include "channel/PresenceEvents.h"
#include "channel/Ranks.h"
#include "channel/UserDatabase.h"
#include "core/BotState.h"
#include "core/ChatEvent.h"
#include "core/Globals.h"
#include "core/MenuItems.h"
#include "core/clsConfig.h"
#include "core/clsSettings.h"
#include "ui/main/frmMain.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QThread>
#include <QTreeWidget>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int ChannelSize = 40000;

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

struct SearchWindow {
    SearchWindow() {
        qputenv("QUORVANEL_HOME", home.path().toLocal8Bit());
        ResetMenuItems();
        CreateGlobalInstances();
        Config->SetProfile("Bench");
        QFile rankFile(home.path() + "/Database Config.ini");
        if (rankFile.open(QIODevice::WriteOnly))
            rankFile.write("{\nRank=Admin\nColor=YELLOW\n}\n");
        rankFile.close();
        LoadDatabaseConfig(home.path());
        Settings->SetJoinLeave(false);
        Settings->SetListVisible(true);
        window = std::make_unique<frmMain>();
        window->resize(800, 600);
        window->show();
        searchPaints = std::make_unique<PaintCounter>(window->lvSearch->viewport());
        channelPaints = std::make_unique<PaintCounter>(window->lvUsers->viewport());
        chatPaints = std::make_unique<PaintCounter>(window->rtbMain->viewport());
        DispatchChatEvent({7, 0, 0, QString(), "Big"});
        for (int i = 0; i < ChannelSize; ++i)
            EventShowUser("user" + QString::number(i), 40, 0, "RATS 0 0 0");
        // The channel pane shows its users a little later.
        for (int waited = 0; waited < 5000; waited += 5) {
            QApplication::processEvents();
            if (window->lvUsers->topLevelItemCount() == ChannelSize)
                break;
            QThread::msleep(5);
        }
        QApplication::processEvents();
    }
    ~SearchWindow() {
        chatPaints.reset();
        channelPaints.reset();
        searchPaints.reset();
        window.reset();
        ClearChannelUsers();
        ResetQueueState();
        BotFlags = 0;
        ResetGlobalInstances();
    }
    QTemporaryDir home;
    std::unique_ptr<frmMain> window;
    std::unique_ptr<PaintCounter> searchPaints, channelPaints, chatPaints;
};

// Made at first use and torn down before the application.
std::unique_ptr<SearchWindow> searchWindow;

SearchWindow& Window() {
    if (!searchWindow)
        searchWindow = std::make_unique<SearchWindow>();
    return *searchWindow;
}

// Turns after the work until the counter has seen a paint, at most a second of them.
void TurnsUntilPainted(Turns& turns, const PaintCounter& counter, int paintsBefore) {
    for (int waited = 0; counter.paints == paintsBefore && waited < 1000; ++waited) {
        QThread::msleep(1);
        TimedTurn(turns, [] {});
    }
}

// Puts the text into the box and lets the window settle, outside any figure. The result pane
// first holds the results of another search, so that the next search makes its results anew.
void SetSearchText(const QString& text) {
    for (const QString& step : {QString("?*"), text}) {
        Window().window->txtSearch->setText(step);
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }
}

void SendKey(QWidget* target, int key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

// One key into the box, until the pane it leaves shown has painted.
Turns TypeKey(QChar typed) {
    SearchWindow& w = Window();
    QLineEdit* box = w.window->txtSearch;
    const bool erase = typed.isNull();
    const QString after = erase ? box->text().chopped(1) : box->text() + typed;
    const PaintCounter& counter = after.isEmpty() ? *w.channelPaints : *w.searchPaints;
    const int paintsBefore = counter.paints;
    Turns turns;
    TimedTurn(turns, [&] {
        if (erase)
            SendKey(box, Qt::Key_Backspace, QString());
        else
            SendKey(box, typed == u'*' ? Qt::Key_Asterisk : Qt::Key_A, QString(typed));
    });
    TurnsUntilPainted(turns, counter, paintsBefore);
    return turns;
}

void Report(benchmark::State& state, const Turns& turns) {
    ReportTurns(state, turns);
    state.counters["results"] = Window().window->lvSearch->topLevelItemCount();
}

// 0: "*" typed into the empty box (every user a result); 1: the "*" erased again (the channel
// pane back); 2: "r" typed after "*use" (no result); 3: "*" typed after "user1" (a quarter of
// the users).
void BM_SearchKey(benchmark::State& state) {
    struct Case {
        const char* from;
        QChar key; // null: Backspace
    };
    static const Case cases[] = {{"", u'*'}, {"*", QChar()}, {"*use", u'r'}, {"user1", u'*'}};
    const Case& c = cases[state.range(0)];
    Window();
    Turns turns;
    for (auto _ : state) {
        state.PauseTiming();
        SetSearchText(c.from);
        state.ResumeTiming();
        turns = TypeKey(c.key);
    }
    Report(state, turns);
}
BENCHMARK(BM_SearchKey)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(3);

// Each key of "*user1*" typed and then erased; the figures are those of the slowest key.
void BM_SearchTyping(benchmark::State& state) {
    Window();
    const QString typed = "*user1*";
    Turns slowest;
    for (auto _ : state) {
        state.PauseTiming();
        SetSearchText(QString());
        state.ResumeTiming();
        for (int key = 0; key < 2 * typed.size(); ++key) {
            const Turns turns = TypeKey(key < typed.size() ? typed[key] : QChar());
            if (turns.totalMs > slowest.totalMs)
                slowest = turns;
        }
    }
    Report(state, slowest);
}
BENCHMARK(BM_SearchTyping)->Unit(benchmark::kMillisecond)->Iterations(1);

// "- Ban them" over every user of the channel, from the click until the chat pane shows
// "Banned 40000 users.".
void BM_BanThem(benchmark::State& state) {
    SearchWindow& w = Window();
    Turns turns;
    for (auto _ : state) {
        state.PauseTiming();
        ClearQueue();
        BotFlags = FlagOperator;
        SetSearchText("*");
        const int paintsBefore = w.chatPaints->paints;
        state.ResumeTiming();
        turns = Turns{};
        TimedTurn(turns, [&] {
            QLabel* label = w.window->lblBanUsers;
            const QPointF at(2, 2);
            QMouseEvent press(QEvent::MouseButtonPress, at, label->mapToGlobal(at), Qt::LeftButton,
                              Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(label, &press);
            QMouseEvent release(QEvent::MouseButtonRelease, at, label->mapToGlobal(at),
                                Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(label, &release);
        });
        TurnsUntilPainted(turns, *w.chatPaints, paintsBefore);
    }
    state.counters["queued"] = double(Queue().OutgoingQueue.size());
    Report(state, turns);
    ClearQueue();
    BotFlags = 0;
}
BENCHMARK(BM_BanThem)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    searchWindow.reset();
    return 0;
}
