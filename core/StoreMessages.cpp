#include "core/StoreMessages.h"

QString NotSaved(const QString& failure) {
    return failure + ", the change could not be saved.";
}
