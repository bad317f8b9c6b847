// The two states the main window's items check before they ask the server for something.
#pragma once

class ConnectionDriver;

// Chat has been entered (LoggedOnTick above 0) and the chat-server socket is still connected.
bool IsLoggedOn(const ConnectionDriver& connector);
// The loaded profile's product is WarCraft III or its expansion, the products with clans.
bool ProfileIsWarcraftIII();
