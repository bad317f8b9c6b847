// The hashing library's start-up checks, with their chat lines and critical boxes.
#include "connection/HashLibraryCheck.h"

#include "connection/modBNCSutil.h"
#include "core/ChatLine.h"
#include "platform/CryptoLibrary.h"
#include "platform/Prompts.h"

namespace {

const QString ApplicationTitle = "Quorvanel";
// The refusal text below repeats this version, so both change together.
const QString MinimumLibraryVersion = "1.0.3";

// Shows the critical box and answers false, so each failure returns in one statement.
bool Refuse(const QString& text) {
    Prompts().MessageBox(text, PromptButtons::Ok, PromptIcon::Critical, ApplicationTitle);
    return false;
}

// The decoder needs libcrypto; when that is what failed, the box says so.
QString DecoderFailureText() {
    QString text =
        "The BNCSutil cdkey KeyDecoder could not be initialized, and the bot must close.";
    // An empty failure text means the crypto library reported nothing, and the box keeps the base
    // text.
    const std::string cryptoFailure = CryptoLibraryFailure();
    if (!cryptoFailure.empty())
        text += "\n\n" + QString::fromStdString(cryptoFailure) + ".";
    return text;
}

} // namespace

bool CheckHashLibraryAtStartup() {
    // The version is checked first, so the decoder is never initialized in a library too old.
    if (!CheckHashLibraryVersion(MinimumLibraryVersion)) {
        return Refuse("The available BNCSutil library is too old to use. BNCSutil 1.0.3 and up "
                      "is required.");
    }
    AppendChatLine(ColorStatus, "You are using an acceptable BNCSutil library dll. (Version " +
                                    GetHashLibraryVersionString() + ")");
    // A zero from kdInit means the decoder failed to start.
    if (HashLibrary().kdInit() == 0)
        return Refuse(DecoderFailureText());
    AppendChatLine(ColorStatus, "Cdkey decoder was successfully initialized.");
    return true;
}
