// Loading the network module, the one part of the program that links Qt Network. Its libraries
// take a while to map and relocate, and nothing needs them until the first connection or fetch,
// so they load beside start-up rather than before it.
#pragma once

#include "platform/network/NetworkSupport.h"

// Starts loading the module on a thread of its own. Called once the application object exists:
// while the module loads, the dynamic loader keeps other loads (Qt's platform plug-in) waiting.
void StartLoadingNetworkModule();
// The loaded network, or nullptr when the module cannot be loaded. Waits for a load already
// started, or loads on the calling thread when none was.
network::INetwork* Network();
// Loads the module from this file instead; takes effect only before the first load.
void SetNetworkModuleFile(const char* fileName);
