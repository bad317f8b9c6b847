// The user's locale values that the logon tells the server.
#pragma once

#include <QString>

constexpr int LOCALE_SABBREVCTRYNAME = 7;
constexpr int LOCALE_SNATIVECTRYNAME = 8;

class QLocale;

// The locale's value of that type; empty when the locale has none or the type is unknown.
QString LocaleString(const QLocale& locale, int type);

// The same for the user's locale.
QString GetUserLocaleString(int type);
