// What the channel tests and the benchmarks both stand on, without the test support library:
// a queue that takes every line at once and a rank table from a small rank file.
#pragma once

#include "channel/OutgoingQueue.h"
#include "channel/Ranks.h"
#include "core/Globals.h"
#include "core/clsSettings.h"

#include <QFile>

// Queue settings without pauses or duplicate filtering.
struct OpenQueueSettings : IQueueSettings {
    bool QRemDupe() const override { return false; }
    bool WhisperBack() const override { return true; }
    int BaseDelay1() const override { return 0; }
    int BaseDelay2() const override { return 0; }
    int BaseDelay3() const override { return 0; }
    int CharDelay1() const override { return 0; }
    int CharDelay2() const override { return 0; }
    int CharDelay3() const override { return 0; }
    int ConstantCount() const override { return 1000; }
    int ConstantDelay() const override { return 0; }
};

// The open queue, whispering back as the loaded profile says.
struct ProfileWhisperQueueSettings : OpenQueueSettings {
    bool WhisperBack() const override { return Settings->WhisperBack(); }
};

// Writes "Database Config.ini" with the text into the folder and loads it.
inline bool LoadRankFile(const QString& folder, const QByteArray& text) {
    QFile file(folder + "/Database Config.ini");
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        return false;
    file.close();
    return LoadDatabaseConfig(folder);
}
