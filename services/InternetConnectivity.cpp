/*
 * Sends one ping, polls it until it answers or time runs out, passes a yes or no to the callback
 * and then destroys its own object. Both check methods store the callback and start PingRoutine,
 * which ends in Finish; tempTime carries the elapsed seconds from one to the other.
 */
#include "services/InternetConnectivity.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"

namespace NorvaneMediation {

void InternetConnectivity::Awake() {
    DontDestroyOnLoad(gameObject());
}

void InternetConnectivity::CheckInternetConnection(float to, int64_t p, Callback callback) {
    timeOut = to;
    ping = p;
    if (busy) return;
    busy = true;
    callback_ = std::move(callback);
    StartCoroutine(PingRoutine(IP_Address));
}

void InternetConnectivity::CheckPing(const std::string& ip, Callback callback) {
    // The probe in flight keeps its own callback; the new one is not stored.
    if (busy) return;
    busy = true;
    callback_ = std::move(callback);
    StartCoroutine(PingRoutine(ip));
}

engine::Coroutine InternetConnectivity::PingRoutine(std::string ip) {
    probe_ = engine::Platform::network().StartPing(ip);
    // Counts the real time that passed, not one frame per 0.05 s step: otherwise a 1 s limit
    // would wait three seconds at 60 frames a second.
    const float start = engine::Time::realtimeSinceStartup;
    for (;;) {
        if (probe_ != nullptr && probe_->isDone()) break;
        if (tempTime >= timeOut) break;
        co_await engine::WaitForSecondsRealtime(0.05f);
        tempTime = engine::Time::realtimeSinceStartup - start;
    }
    Finish(probe_ != nullptr && probe_->isDone() ? probe_->time() : -1);
}

void InternetConnectivity::Finish(int roundTrip) {
    busy = false;
    Callback callback = std::move(callback_);
    const bool timedOut = tempTime >= timeOut;
    tempTime = 0.0f;
    if (callback) {
        // Elapsed time outranks the answer: at or past timeOut the result is false. Within it, a
        // limit of 130 accepts 129 but refuses 130 and -1.
        if (timedOut)
            callback(false, ping);
        else
            callback(roundTrip >= 0 && roundTrip < ping, ping);
    }
    Destroy(gameObject());
}

}  // namespace NorvaneMediation
