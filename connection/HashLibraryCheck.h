// The start-up checks of the hashing library: its version and its CD-key decoder.
#pragma once

// Prints the library's version line and the decoder line. On a failure shows the critical
// box and answers false: start-up must then end the program.
bool CheckHashLibraryAtStartup();
