// The settings store's file format: its schema as numbered SQL steps. A store file records
// the last step applied (PRAGMA user_version); opening it applies the steps it lacks.
#pragma once

#include <span>

struct SchemaStep {
    int version;
    const char* sql;
};

// Every step, oldest first; a new format appends a step and never edits an old one.
std::span<const SchemaStep> StoreSchemaSteps();

// Row ids of the seven hive roots, fixed by the first step.
enum class Hive : int {
    CurrentUser = 1,
    LocalMachine = 2,
    ClassesRoot = 3,
    Users = 4,
    PerformanceData = 5,
    DynData = 6,
    CurrentConfig = 7,
};
