#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A system alert dialog. `onButton` gets the index of the pressed button; it runs on the main
// thread.
struct DialogRequest {
    std::string title;
    std::string message;
    std::vector<std::string> buttons;
    bool cancelable = false;
    std::function<void(int button)> onButton;
};

enum class ToastLength { Short, Long };

// The platform's own screens: dialogs, toasts, the Wi-Fi settings, addresses opened outside the
// game. Main thread only.
class SystemUi {
public:
    virtual ~SystemUi() = default;
    // Returns an id for the dialog (to press its buttons in a simulated run).
    virtual int ShowDialog(DialogRequest request) = 0;
    virtual void ShowToast(std::string_view message, ToastLength length = ToastLength::Short) = 0;
    virtual void OpenWifiSettings() = 0;
    // A web or store address; the system decides what opens it.
    virtual void OpenURL(std::string_view address) = 0;
};

}  // namespace engine
