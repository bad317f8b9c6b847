// The user's locale values that the logon tells the server.
#pragma once

#include <QString>

constexpr int LOCALE_SABBREVCTRYNAME = 7;
constexpr int LOCALE_SNATIVECTRYNAME = 8;

// The user locale's value of that type; empty when the locale has none or the type is unknown.
QString GetUserLocaleString(int type);
