#include "toolkit/controls/Notify.h"

#include "toolkit/controls/Control.h"

namespace tavrin::ui {

void CNotifyMap::Add(std::string type, std::string senderName, Handler handler) {
    entries.push_back(Entry{std::move(type), std::move(senderName), std::move(handler)});
}

bool CNotifyMap::Dispatch(const Notification& message) const {
    for (const CNotifyMap* map = this; map != nullptr; map = map->base) {
        for (const Entry& entry : map->entries) {
            if (entry.type != message.type) continue;
            if (!entry.senderName.empty() &&
                (message.sender == nullptr || message.sender->Name() != entry.senderName)) {
                continue;
            }
            if (entry.handler) entry.handler(message);
            return true;
        }
    }
    return false;
}

}  // namespace tavrin::ui
