#include "ui/main/TextExports.h"

#include "channel/ChannelUsers.h"
#include "core/Globals.h"
#include "core/clsConfig.h"
#include "platform/Ansi.h"

#include <QLocale>
#include <QSaveFile>

namespace {

// A secret is never written: only whether it is set.
QString Masked(const QString& secret) {
    return secret.isEmpty() ? QString() : QString(8, '*');
}

} // namespace

QStringList ConfigurationExport() {
    const clsConfig& c = *Config;
    return {
        "Username = " + c.UserName(),
        "Password = " + Masked(c.Password()),
        "New Password = " + Masked(c.NewPassword()),
        "E-Mail = " + c.EMail(),
        "New E-Mail = " + c.NewEmail(),
        "Channel = " + c.Channel(),
        "CDKey = " + Masked(c.CDKey()),
        "Expansion CDKey = " + Masked(c.ExpansionCdkey()),
        "ProductID = " + c.ProductID(),
        "Server = " + c.Server(),
        "Trigger = " + c.Trigger(),
        "Verbyte = " + QString::number(quint32(c.Verbyte()), 16).toUpper(),
        "BNLS Server = " + c.bnlsServer(),
        "Proxy Server = " + c.ProxyServer(),
        "Proxy Port = " + QString::number(c.ProxyPort()),
        QString("Use Proxy = ") + (c.UseProxy() ? "1" : "0"),
    };
}

QStringList ChannelListExport() {
    QStringList lines;
    for (const ChannelUser& user : ChannelUsers())
        lines << user.FullName + " (" + QString::number(user.Ping) + ", " +
                     QString::number(user.Flags) + ", " + user.Statstring + ")";
    return lines;
}

QStringList ClanListExport(const IClanSide* clan) {
    QStringList lines;
    if (!clan)
        return lines;
    const QList<ClanRosterEntry> members = clan->Members();
    for (int rank = 0; rank <= 4; ++rank)
        for (const ClanRosterEntry& member : members)
            if (member.rank == rank)
                lines << member.name + " (" + clan->RankName(rank) + ")";
    return lines;
}

QByteArray ExportFileBytes(const QString& title, const QStringList& body,
                           const QDateTime& created) {
    const QLocale locale = QLocale::system();
    QStringList lines{title,
                      "Created: " + locale.toString(created.date(), QLocale::ShortFormat) + " at " +
                          locale.toString(created.time(), QLocale::ShortFormat),
                      QString(61, '-')};
    lines += body;
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += ToAnsi(line) + "\r\n";
    return bytes;
}

// The file is written unbuffered, so that each write reaches the disk at once and says when it
// did not: a buffered write is only tried by commit(), which (in Qt 6.4) then still replaces the
// old file. A write the disk took only part of names no reason; writing the rest names it.
QString WriteWholeFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return file.errorString();
    const auto cancel = [&file] {
        const QString error = file.errorString();
        file.cancelWriting();
        return error;
    };
    for (qsizetype written = 0; written < bytes.size();) {
        const qint64 n = file.write(bytes.constData() + written, bytes.size() - written);
        if (n <= 0)
            return cancel();
        written += n;
    }
    if (!file.flush() || file.error() != QFileDevice::NoError)
        return cancel();
    if (!file.commit())
        return file.errorString();
    return QString();
}
