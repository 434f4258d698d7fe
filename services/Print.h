/*
 * Turns arguments of mixed types into text and passes them on as one list of parts. Message does
 * so only while IsOn holds; the DisplayMessage template makes no such test.
 */
#pragma once

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace NorvaneMediation {

// The services log: one line per call, parts joined by " : ", the first part a fixed tag.
struct Print {
    static constexpr const char* SDKTag = "SDK Initialization";
    static constexpr const char* ADStatusTag = "Ads Status";
    static constexpr const char* ADCallTag = "Ads Call";
    static constexpr const char* ADCallBackTag = "Ads Server CallBack";
    static constexpr const char* FirebaseTag = "FirebaseTag";
    static constexpr const char* GATag = "GA Values";
    static constexpr const char* ErrorTag = "Error In";
    static constexpr const char* AnalyticsCall = "Analytics Call";
    static constexpr const char* NativeAdTag = "NativeAdTag";
    static constexpr const char* GDPRTag = "GDPRTAG";
    static constexpr const char* MemoryTAG = "MemoryTAG";

    // On once the remote values have arrived and ask for it, or, until they have, in test mode.
    static bool IsOn();
    static void Message(const std::vector<std::string>& parts);
    static void DisplayMessage(const std::vector<std::string>& parts);
    static std::string Join(const std::vector<std::string>& parts);

    // The switch is tested before any part is converted, so a silenced line builds no strings
    // here. The braced list cannot be deduced as a T, which leads the call to the vector overload.
    template <class... T>
    static void Message(const T&... parts) {
        if (IsOn()) DisplayMessage({Text(parts)...});
    }
    // Naming the vector type picks the non-template overload; without it this template would call
    // itself.
    template <class... T>
    static void DisplayMessage(const T&... parts) {
        DisplayMessage(std::vector<std::string>{Text(parts)...});
    }

    template <class T>
    static std::string Text(const T& part) {
        // bool and char are caught before the stream branch, which would print 1 for true and a
        // raw null byte for '\0'.
        if constexpr (std::is_same_v<T, bool>) {
            return part ? "True" : "False";
        } else if constexpr (std::is_same_v<T, char>) {
            return part == '\0' ? std::string() : std::string(1, part);
        } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            // A C string passed here must not be null.
            return std::string(std::string_view(part));
        } else {
            // Default stream precision applies, so 0.123456789 comes out as 0.123457.
            std::ostringstream os;
            os << part;
            return os.str();
        }
    }
};

}  // namespace NorvaneMediation
