// Loading the network module, the one part of the program that links Qt Network. Its libraries
// take a while to map and relocate, and nothing needs them before the update check that follows
// start-up or the first connect, so they are loaded then. Loaded on a thread beside start-up,
// they held start-up's own work back by more than their load takes.
#pragma once

#include "platform/network/NetworkSupport.h"

// The network, loaded at the first call (on the main thread, where every socket and fetch lives);
// nullptr when the module cannot be loaded.
network::INetwork* Network();
// Loads the module from this file instead; takes effect only before the first load.
void SetNetworkModuleFile(const char* fileName);
