#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace engine {

// As the engine reports it: whether the internet can be reached, and over what.
enum class NetworkReachability {
    NotReachable,
    ReachableViaCarrierDataNetwork,
    ReachableViaLocalAreaNetwork,
};
const char* NetworkReachabilityName(NetworkReachability reachability);

// One ping on its way; polled once per frame, as the engine's ping object is.
class Ping {
public:
    virtual ~Ping() = default;
    virtual const std::string& ip() const = 0;
    virtual bool isDone() const = 0;
    // Round-trip time in milliseconds once done; -1 before (and for a ping never answered).
    virtual int time() const = 0;
};

class Network {
public:
    virtual ~Network() = default;
    virtual NetworkReachability internetReachability() const = 0;
    virtual std::unique_ptr<Ping> StartPing(std::string_view address) = 0;
};

}  // namespace engine
