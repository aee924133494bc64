/*
 * Plays the far side of the game's JSON bridge on the desktop. Each message is recorded and
 * logged, then sorted by its method name: a video request queues a canned verdict stamped with a
 * due frame, and an advert slot request goes straight to the callback. endFrame hands the verdicts
 * that have come due back to the game through the bridge.
 */
#include "desktop/HostStandIn.h"

#include <jansson.h>

#include "game/bridge/Bridge.h"

namespace desktop {

namespace {

// The message name of an envelope, or "" when the text is not one.
std::string messageName(const std::string& json) {
    json_error_t err;
    json_t* root = json_loads(json.c_str(), 0, &err);
    std::string name;
    if (root) {
        // Jansson returns null for a missing key, a non-object root or a non-string value, so all
        // of these leave the name empty.
        if (const char* s = json_string_value(json_object_get(root, "calling_method_name")))
            name = s;
        // The string belongs to root, so it has to be copied into name before this release.
        json_decref(root);
    }
    return name;
}

// 1..3 for "cacheSlotN" / "showSlotN", else 0.
int advertSlot(const std::string& name) {
    for (const char* prefix : {"cacheSlot", "showSlot"}) {
        std::string p(prefix);
        // Exactly one character may follow the prefix: "showSlot2" gives 2, while "showSlot12" is
        // too long and gives 0.
        if (name.size() == p.size() + 1 && name.compare(0, p.size(), p) == 0) {
            char d = name.back();
            if (d >= '1' && d <= '9') return d - '0';
        }
    }
    return 0;
}

}  // namespace

HostStandIn::HostStandIn(shell::VideoMode video, std::ostream* log, std::ostream* echo)
    : video_(video), log_(log), echo_(echo) {}

std::string HostStandIn::verdict(shell::VideoMode mode) {
    const char* internet = "yes";
    const char* video = "yes";
    const char* reward = "yes";
    switch (mode) {
    case shell::VideoMode::Granted: break;
    case shell::VideoMode::Declined: reward = "no"; break;
    case shell::VideoMode::NoVideo: video = "no"; break;
    case shell::VideoMode::Offline: internet = "no"; break;
    // The empty text tells receive() to queue no answer at all.
    case shell::VideoMode::Silent: return "";
    }
    return std::string("{\"calling_method_name\":\"gameTestMethod\",\"calling_method_params\":"
                       "{\"internet\":\"") +
           internet + "\",\"video\":\"" + video + "\",\"reward\":\"" + reward + "\"}}";
}

void HostStandIn::receive(const std::string& json) {
    received_.push_back(json);
    if (log_) *log_ << json << '\n' << std::flush;
    if (echo_) *echo_ << "host <- " << json << '\n' << std::flush;

    std::string name = messageName(json);
    if (name == "nativeTestMethod") {
        std::string answer = verdict(video_);
        // Queued instead of sent from here, so the game is not called back in the middle of its
        // own send.
        if (!answer.empty()) pending_.push_back({frame_ + kAnswerDelayFrames, answer});
    } else if (int slot = advertSlot(name); slot > 0 && advert_) {
        advert_(slot, name);
    }
}

void HostStandIn::sendScreen(const std::string& screen) {
    if (echo_) *echo_ << "host <- sendScreen " << screen << '\n' << std::flush;
}

void HostStandIn::sendEvent(const std::string& category, const std::string& action,
                            const std::string& label) {
    if (echo_)
        *echo_ << "host <- sendEvent " << category << " / " << action << " / " << label << '\n'
               << std::flush;
}

void HostStandIn::endFrame() {
    // Answers may make the game send more requests; deliver only those due now.
    std::vector<Pending> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->due <= frame_) {
            due.push_back(std::move(*it));
            // erase() returns the next element, so the iterator advances by itself only when an
            // entry is kept.
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    for (const auto& p : due) {
        if (echo_) *echo_ << "host -> " << p.json << '\n' << std::flush;
        // The game may call receive() from inside this call and grow pending_; looping over the
        // separate due list keeps the iterators valid.
        bridge::receive(p.json.c_str());
    }
}

}  // namespace desktop
