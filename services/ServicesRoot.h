#pragma once

namespace NorvaneMediation {

class SDKManager;

// Builds the persistent services root (SDKManager with the start-up states, ads gate, consent,
// remote configuration, analytics and memory advisor) unless one exists; returns it.
SDKManager* CreateServicesRoot();

}  // namespace NorvaneMediation
