// Notifications from controls ("click", "selectchanged") and the notification map a window
// routes them through.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrin::ui {

class CControl;

struct Notification {
    CControl* sender = nullptr;
    std::string type;  // "click", "selectchanged", "loadfailed", "loadfinished"
};

class INotifyListener {
public:
    virtual ~INotifyListener() = default;
    virtual void Notify(const Notification& message) = 0;
};

// Entries (type, sender name, handler). A map is searched before the map it chains to; the
// first entry whose type and name match (case-sensitive; an empty name matches any sender)
// handles the message and the search stops.
class CNotifyMap {
public:
    using Handler = std::function<void(const Notification&)>;

    explicit CNotifyMap(const CNotifyMap* baseMap = nullptr) : base(baseMap) {}
    void Add(std::string type, std::string senderName, Handler handler);
    // True when some entry handled the message.
    bool Dispatch(const Notification& message) const;

private:
    struct Entry {
        std::string type;
        std::string senderName;
        Handler handler;
    };
    const CNotifyMap* base;
    std::vector<Entry> entries;
};

}  // namespace tavrin::ui
