/*
 * Reads the rank file into the module's one-based rankTable and answers lookups over it.
 * LoadDatabaseConfig clears the table, reads the file's bytes and hands them to
 * ParseRankDefinitions. The parser decodes the bytes from ANSI, splits them into lines and gathers
 * the key lines between "{" and "}" into one RankDefinition per block. FindRank maps a name or
 * alias to a table index, with 0 for none. RankHasCommand checks a rank's own Commands, then those
 * of the ranks its AdditionalRanks names.
 */
#include "channel/Ranks.h"

#include "platform/Ansi.h"
#include "platform/ProgramFiles.h"
#include "platform/Prompts.h"

#include <QDir>
#include <QFile>

namespace {

// Filled only by LoadDatabaseConfig, which clears it first, so a failed read leaves it empty.
OneBasedList<RankDefinition> rankTable;

ChatColor ColorFromName(const QString& word) {
    // Matches exact upper-case names; ApplyKeyLine uppercases the value first, so "red" and "Red"
    // both match. An unknown or empty name falls back to the value WHITE has.
    static const QList<std::pair<QString, ChatColor>> colors = {
        {"GRAY", 0xA0A0A0},   {"WHITE", 0xFFFFFF}, {"RED", 0x0000FF},
        {"BLUE", 0xFF0000},   {"GREEN", 0x00FF00}, {"PURPLE", 0xFF00FF},
        {"YELLOW", 0x00FFFF}, {"CYAN", 0xFFFF00},  {"ORANGE", 0x0080FF}};
    for (const auto& [name, color] : colors)
        if (name == word)
            return color;
    return 0xFFFFFF;
}

// A block's values before its lines: a block without a colour line draws its users white.
RankDefinition NewBlock() {
    RankDefinition rank;
    rank.Color = ColorFromName(QString());
    return rank;
}

bool IsYes(const QString& value) {
    // Only the first character counts: "Yes", "y" and "yep" are true; "No", "" and " Y" are false.
    return value.startsWith('Y') || value.startsWith('y');
}

// Sets the field that a key line names; lines of no key change nothing.
void ApplyKeyLine(RankDefinition& rank, const QString& line) {
    const qsizetype equals = line.indexOf('=');
    // -1 (no '=') or 0 (an empty key, as in "=x") skips the line. Keys are compared
    // case-sensitively and untrimmed, so "rank=x" and "Rank =x" set nothing. The value keeps
    // everything after the first '=': "BanMessage=a=b" gives "a=b". A later line with the same key
    // overwrites an earlier one.
    if (equals <= 0)
        return;
    const QString key = line.left(equals);
    const QString value = line.mid(equals + 1);
    if (key == "Rank")
        rank.Rank = value;
    else if (key == "Alias")
        rank.Alias = value;
    else if (key == "Commands")
        rank.Commands = value;
    else if (key == "Description")
        rank.Description = value;
    else if (key == "AdditionalRanks")
        rank.AdditionalRanks = value;
    else if (key == "Banned")
        rank.Banned = IsYes(value);
    else if (key == "Ignored")
        rank.Ignored = IsYes(value);
    else if (key == "Friend")
        rank.Friend = IsYes(value);
    else if (key == "CanAddRanks")
        rank.CanAddRanks = value;
    else if (key == "CanDelRanks")
        rank.CanDelRanks = value;
    else if (key == "Color")
        rank.Color = ColorFromName(value.toUpper());
    else if (key == "BanMessage")
        rank.BanMessage = value;
    else if (key == "GreetMessage")
        rank.GreetMessage = value;
}

// Lines end at LF; a CR before it belongs to the line end, so files saved with either
// convention read the same.
QStringList SplitLines(const QString& text) {
    // Example: "a\r\nb\r\n" gives "a", "b" and a final empty line. The parser ignores the empty
    // line, since it holds no '='.
    QStringList lines = text.split('\n');
    for (QString& line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    return lines;
}

void ShowRankFileMissing() {
    Prompts().MessageBox(
        QString("The Database Config.ini file was missing or unreadable, please obtain another "
                "copy of this file from %1!")
            .arg(MakerWebSiteAddress),
        PromptButtons::Ok, PromptIcon::Critical, "Database Config.ini Missing!");
}

bool ReadWholeFile(const QString& path, QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bytes = file.readAll();
    return file.error() == QFileDevice::NoError;
}

// Tests one Commands list: pieces split at commas, each trimmed, compared case aside.
bool CommandListHas(const QString& commands, const QString& command) {
    // An empty command is never granted, even when the list holds an empty piece as in "a,,b".
    if (command.isEmpty())
        return false;
    for (const QString& piece : commands.split(','))
        if (piece.trimmed().compare(command, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// A list with a comma is split and trimmed; a single name is taken exactly as written.
QStringList AdditionalRankNames(const QString& additional) {
    // Split without trimming; RankHasCommand trims the pieces. A single name is looked up
    // untrimmed, so " Op" finds no rank named "Op".
    if (additional.contains(','))
        return additional.split(',');
    if (additional.isEmpty())
        return {};
    return {additional};
}

} // namespace

const OneBasedList<RankDefinition>& Ranks() {
    return rankTable;
}

QList<RankDefinition> ParseRankDefinitions(const QByteArray& fileBytes) {
    QList<RankDefinition> ranks;
    RankDefinition current = NewBlock();
    bool inBlock = false;
    for (const QString& line : SplitLines(FromAnsi(fileBytes))) {
        // Braces must stand alone on their line. Lines outside a block are skipped. A second "{"
        // before "}" keeps the values gathered so far.
        if (line == "{") {
            inBlock = true;
        } else if (!inBlock) {
            continue;
        } else if (line == "}") {
            // Each block stands alone: a rankless block's values do not leak into the next.
            if (!current.Rank.isEmpty())
                ranks.append(current);
            current = NewBlock();
            inBlock = false;
        } else {
            ApplyKeyLine(current, line);
        }
    }
    return ranks;
}

bool LoadDatabaseConfig(const QString& folder) {
    rankTable.Clear();
    QByteArray bytes;
    if (!ReadWholeFile(QDir(folder).filePath(RankDefinitionFileName), bytes)) {
        ShowRankFileMissing();
        return false;
    }
    // Appended in file order, so the first block becomes index 1.
    for (const RankDefinition& rank : ParseRankDefinitions(bytes))
        rankTable.Append(rank);
    return true;
}

bool LoadDatabaseConfig() {
    return LoadDatabaseConfig(ProgramDataFolder());
}

QStringList AddAsMenuCaptions() {
    QStringList captions;
    for (const RankDefinition& rank : rankTable)
        captions << AddAsCaptionPrefix + rank.Rank;
    // One empty caption, so the list is never empty.
    if (captions.isEmpty())
        captions << QString();
    return captions;
}

int FindRank(const QString& name) {
    if (name.isEmpty())
        return 0;
    // The first match in table order wins, so a rank whose alias equals a later rank's name
    // shadows that rank.
    for (int i = 1; i <= rankTable.Count(); ++i) {
        const RankDefinition& rank = rankTable[i];
        if (rank.Rank.compare(name, Qt::CaseInsensitive) == 0 ||
            rank.Alias.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return 0;
}

bool RankHasCommand(const QString& rank, const QString& command) {
    const int index = FindRank(rank);
    if (index == 0)
        return false;
    if (CommandListHas(rankTable[index].Commands, command))
        return true;
    const QStringList additional = AdditionalRankNames(rankTable[index].AdditionalRanks);
    // Trimming applies only when a comma split the list. Example: "Op, Mod" gives "Op" and " Mod",
    // which is looked up as "Mod".
    const bool trim = additional.size() > 1;
    for (const QString& name : additional) {
        // One level only: if A adds B and B adds C, A gets B's commands but not C's, so no chain
        // or loop is followed.
        const int other = FindRank(trim ? name.trimmed() : name);
        if (other != 0 && CommandListHas(rankTable[other].Commands, command))
            return true;
    }
    return false;
}
