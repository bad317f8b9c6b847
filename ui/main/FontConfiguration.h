// The system's font configuration (fontconfig) is read once per process, at the first font the
// program resolves: a few milliseconds of parsing its files that the window's first font would
// wait for. Read on a thread of its own from the top of main, it loads beside the application
// object's start instead.
#pragma once

// Starts reading the font configuration on a thread of its own; once is enough.
void StartLoadingFontConfiguration();
// Waits until the reading started above has ended; at once when none was started. Called before
// the first font is resolved, so that font resolution never reads the configuration a second time.
void WaitForFontConfiguration();
