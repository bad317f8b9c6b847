// How the program words what the settings store could not do.
#pragma once

#include <QString>

// The reply or line to a change the store did not keep: "<failure>, the change could not be
// saved."
QString NotSaved(const QString& failure);
