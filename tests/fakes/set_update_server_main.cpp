// Points the bot's update check at a server of the user's choosing, such as the fake servers'
// update answer: writes the root value "UpdateServer" to the settings store of
// $QUORVANEL_HOME (else of the usual settings folder), as the bot itself writes it. A store
// that is not there yet is made; a value already there is replaced. Run it before the bot's
// first start in that folder, or the first check has asked the default host already.
//   quorvanel-set-update-server HOST[:PORT]
#include "core/ChatLine.h"
#include "core/SettingsTree.h"
#include "core/clsRegistryAccess.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

namespace {

// The store's own reports (a file it cannot use, a write it could not keep) go to the terminal.
class ErrorOutput : public IChatWriter {
public:
    void AppendChatLine(const ChatLine& line) override {
        QString text;
        for (const ChatSegment& segment : line)
            text += segment.text;
        std::fprintf(stderr, "%s\n", qPrintable(text));
    }
};

bool IsServer(const QString& text) {
    return !text.isEmpty() && !text.startsWith('-') && !text.contains(' ') &&
           text.size() <= clsRegistryAccess::MaxTextLength;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.size() != 1 || !IsServer(arguments.first())) {
        std::fprintf(stderr,
                     "usage: quorvanel-set-update-server HOST[:PORT]\n"
                     "Sets the host the bot's update check asks (the root value UpdateServer) in "
                     "the settings folder $QUORVANEL_HOME, else %s.\n",
                     qPrintable(QDir::toNativeSeparators(QDir::homePath() + "/.config/quorvanel")));
        return 2;
    }
    ErrorOutput errors;
    SetChatWriter(&errors);
    bool written = false;
    {
        clsRegistryAccess store;
        written = store.WriteString(SettingsRootKey, RootValueUpdateServer, arguments.first());
    }
    SetChatWriter(nullptr);
    if (!written)
        return 1;
    std::printf("UpdateServer is %s in %s\n", qPrintable(arguments.first()),
                qPrintable(QDir::toNativeSeparators(clsRegistryAccess::StoreFile())));
    return 0;
}
