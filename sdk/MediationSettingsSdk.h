#pragma once

namespace sdk {

// The mediation network's privacy and logging switches, which the start-up and consent steps
// set before any advertisement is requested.
class MediationSettingsSdk {
public:
    virtual ~MediationSettingsSdk() = default;
    virtual void SetVerboseLogging(bool on) = 0;
    virtual void SetHasUserConsent(bool consent) = 0;
};

}  // namespace sdk
