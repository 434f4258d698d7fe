#pragma once

namespace NorvaneMediation {

// The start-up state of one outside service. States only move forward within a launch.
enum class InitializationProcess { None = 0, InProgress = 1, Successfull = 2, Failed = 3 };
const char* InitializationProcessName(InitializationProcess state);
inline bool HasEnded(InitializationProcess state) {
    return state == InitializationProcess::Successfull || state == InitializationProcess::Failed;
}

enum class PluginsInUse { Max = 0, Admob = 1, GA = 2, Adjust = 3, Firebase = 4, GDPR = 5 };

}  // namespace NorvaneMediation
