/*
 * The constructor looks up a user's rank text once, so MayUse checks that stored text on every
 * later command.
 */
#include "commands/CommandSpeaker.h"

#include "channel/Ranks.h"
#include "channel/UserFacts.h"

CommandSpeaker::CommandSpeaker(bool console, const QString& name)
    : console_(console), name_(name), rankText_(console ? QString() : ::RankText(name)) {}

bool CommandSpeaker::MayUse(const QString& permission) const {
    return console_ || (!rankText_.isEmpty() && RankHasCommand(rankText_, permission));
}
