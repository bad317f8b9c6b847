// The clan side of the fake chat server for a person trying the bot by hand: command-line
// options that give an account its clan, and commands typed on the standard input that send
// the server's clan notices and invitations.
#pragma once

#include <QString>

class QCommandLineParser;
class QTextStream;

namespace fakes {

class FakeChatServer;

void AddClanOptions(QCommandLineParser& parser);
// False, with the reason in error, for an option that cannot be read.
bool ApplyClanOptions(const QCommandLineParser& parser, FakeChatServer& chat, QString& error);

// Runs one typed command; returns what it did, or how the commands are written.
QString RunClanCommand(FakeChatServer& chat, const QString& line);
// Reads commands from the standard input for as long as the program runs.
void StartClanConsole(FakeChatServer& chat, QTextStream& out);

} // namespace fakes
