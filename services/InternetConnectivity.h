/*
 * Declares a probe that tells a callback whether a ping came back within a time limit and below a
 * round-trip limit.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/coro/Coroutine.h"

namespace engine {
class Ping;
}

namespace NorvaneMediation {

// A one-shot ping probe on its own object, destroyed once it has answered.
class InternetConnectivity : public engine::MonoBehaviour {
public:
    using Callback = std::function<void(bool fastEnough, int64_t ping)>;

    float timeOut = 1.0f;  // seconds
    int64_t ping = 130;    // milliseconds
    // Real seconds since the probe started; Finish compares it with timeOut, then clears it.
    float tempTime = 0.0f;
    // Set when a request is accepted and cleared in Finish; requests in between return early.
    bool busy = false;
    std::string IP_Address = "8.8.8.8";

    void CheckInternetConnection(float to, int64_t p, Callback callback);
    void CheckPing(const std::string& ip, Callback callback);

protected:
    void Awake() override;

private:
    engine::Coroutine PingRoutine(std::string ip);
    void Finish(int roundTrip);

    Callback callback_;
    std::unique_ptr<engine::Ping> probe_;
};

}  // namespace NorvaneMediation
