/*
 * Turns the update server's version document into chat lines, and fetches that document.
 * CheckForUpdate builds the document's URL from the host named in the settings store and fetches
 * it with a byte limit. It hands what arrives to ReadUpdateDocument, whose lines go to the chat
 * window. UpdateSchedule decides on which timer ticks a check runs.
 */
#include "core/UpdateCheck.h"

#include "core/Globals.h"
#include "core/SettingsTree.h"
#include "core/Version.h"
#include "core/clsRegistryAccess.h"
#include "platform/Ansi.h"
#include "platform/Http.h"

namespace {

const QChar DocumentMark(0x00A4);
// After parsing, the URL's path must come out exactly as this, and UpdateDocumentUrl checks that
// it does.
const QString DocumentPath = QStringLiteral("/quorvanel.version.txt");

// Splits at LF, CR LF or a lone CR, so that the end of a line never joins its value; a final
// line end adds no empty line.
QStringList SplitLines(QString text) {
    // CR LF becomes LF before lone CRs are replaced, or each CR LF would turn into two line ends
    // and an empty line.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    // "a\nb\n" splits into "a", "b" and "", and the empty last entry is dropped; only one trailing
    // empty line is removed.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The head of an announcement is a rule of 83 dashes followed by three fixed lines naming the
// offered version.
QList<ChatLine> Announcement(const QString& version) {
    return {{{ColorInfo, QString(83, '-')}},
            {{ColorError, "Your version of Quorvanel is outdated!"}},
            {{ColorSuccess, "Quorvanel v" + version + " is available!"}},
            {{ColorInfo, "Changes made in this version:"}}};
}

} // namespace

QString UpdateVersionText() {
    return QStringLiteral("0.%1.%2.%3").arg(VersionMajor).arg(VersionMinor).arg(VersionRevision);
}

QList<ChatLine> ReadUpdateDocument(QByteArrayView document) {
    if (document.size() > MaxUpdateDocumentBytes)
        return {};
    const QString text = FromAnsi(document);
    if (!text.startsWith(DocumentMark))
        return {};
    const QStringList lines = SplitLines(text);
    if (lines.size() > MaxUpdateDocumentLines)
        return {};
    QList<ChatLine> out;
    for (const QString& line : lines) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        const QString key = line.left(equals);
        // The value runs from the first '=' to the next one, if there is one: "changes=a=b" gives
        // the key "changes" and the value "a".
        const QString value = line.mid(equals + 1).section(QLatin1Char('='), 0, 0);
        // Keys match without regard to case. A version equal to this build's text adds nothing,
        // and each other version line adds an announcement of its own.
        if (key.compare(QLatin1String("version"), Qt::CaseInsensitive) == 0) {
            if (value != UpdateVersionText())
                out += Announcement(value);
        } else if (key.compare(QLatin1String("changes"), Qt::CaseInsensitive) == 0) {
            out += ChatLine{{ColorInfo, value}};
        }
    }
    return out;
}

QUrl UpdateDocumentUrl(const QString& host) {
    // A host that carries its own path, query, fragment or user info changes the parsed parts, and
    // the URL is refused: host "h/x" yields the path "/x/quorvanel.version.txt", which is not
    // DocumentPath.
    const QUrl url(QStringLiteral("http://") + host + DocumentPath, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || url.path() != DocumentPath || url.hasQuery() ||
        url.hasFragment() || !url.userInfo().isEmpty())
        return {};
    return url;
}

bool UpdateSchedule::Tick() {
    // The first tick finds UpdateChecked false and checks. The count then restarts at 0, ticks 1
    // to 59 return false, and the 60th returns true.
    ++UpdateTimerCount;
    if (UpdateTimerCount < 60 && UpdateChecked)
        return false;
    UpdateTimerCount = 0;
    UpdateChecked = true;
    return true;
}

void CheckForUpdate() {
    // Without a store access object the default server is used.
    const QString host = RegistryAccess
                             ? RegistryAccess->ReadString(SettingsRootKey, RootValueUpdateServer,
                                                          DefaultUpdateServer)
                             : DefaultUpdateServer;
    const QUrl url = UpdateDocumentUrl(host);
    if (!url.isValid())
        return;
    // The result arrives later through the callback; no document, as after a failed fetch, prints
    // nothing.
    Http().Fetch(url, MaxUpdateDocumentBytes, [](std::optional<QByteArray> document) {
        if (!document)
            return;
        for (const ChatLine& line : ReadUpdateDocument(*document))
            AppendChatLine(line);
    });
}
