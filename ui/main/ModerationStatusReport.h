// The moderation status report: every moderation switch of the loaded profile with its
// numbers, one chat line each, as "Moderation Status" prints it.
#pragma once

#include "core/ChatLine.h"

#include <QList>

QList<ChatLine> ModerationStatusReport();
