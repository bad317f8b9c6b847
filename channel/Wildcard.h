// The program's one wildcard match, used for user names, database patterns, phrase bans and
// the channel search.
#pragma once

#include <QString>
#include <QStringView>

// True when the whole text fits the pattern, without regard to case. Only "*" (any run,
// empty included) and "?" (exactly one character) are wildcards; every other character,
// "#", "[", "]" and "-" among them, stands for itself. An empty text never matches.
bool MatchesPattern(const QString& text, const QString& pattern);

// The lower-cased form that MatchesLowered expects; one character in, one character out, so
// "?" still counts the characters of the original text.
QString LowerForMatch(QStringView text);

// MatchesPattern for texts already passed through LowerForMatch; lets a caller that matches
// one name against many patterns lower everything once.
bool MatchesLowered(QStringView text, QStringView pattern);
