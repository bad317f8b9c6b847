/*
 * One WindowHooks for the whole process, made on first call and shared by reference.
 */
#include "ui/main/WindowHooks.h"

WindowHooks& InstalledWindowHooks() {
    static WindowHooks hooks;
    return hooks;
}
