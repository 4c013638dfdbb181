/*
 * Holds the handlers attached to one advertisement event and calls them. Delivery has two stages:
 * addAudience collects the ids of the handlers alive at that moment, and raise later calls only
 * those that are still attached and alive. Handlers whose owner is gone are dropped on attaching
 * and raising.
 */
#include "platform/AdEvent.hpp"

#include <algorithm>

#include "platform/Advertising.hpp"
#include "platform/Engine.hpp"

namespace laneshift {

namespace {
// Attachment ids are unique in the process, so an audience never matches a later attachment.
std::uint64_t nextAttachment = 0;
}  // namespace

// Compares the pointer with what the handle resolves to now, without dereferencing it.
bool componentAlive(const Engine& engine, Handle owner, const Component* component) {
    return component && engine.component(owner) == component;
}

const Engine& AdEvent::engine() const { return ads_->engine(); }

void AdEvent::record(const char* op) const {
    AdCall call;
    call.op = op;
    call.kind = sender_->kind();
    call.unit = sender_->unit();
    call.event = name_;
    ads_->record(std::move(call));
}

void AdEvent::attach(const AdEventHandler& handler) {
    record("attach");
    dropGone();
    attachments_.push_back({++nextAttachment, handler});
}

void AdEvent::detach(const AdEventHandler& handler) {
    record("detach");
    // Searches from the newest, so a handler attached twice loses only its latest attachment.
    for (auto it = attachments_.rbegin(); it != attachments_.rend(); ++it)
        if (it->handler == handler) {
            // A reverse iterator's base points one element past it, hence the step before
            // converting.
            attachments_.erase(std::next(it).base());
            return;
        }
}

void AdEvent::addAudience(AdAudience& audience) const {
    for (const Attachment& attachment : attachments_)
        if (attachment.handler.alive(engine())) audience.push_back(attachment.id);
}

void AdEvent::raise(const AdAudience& audience, const AdEventArgs& args) {
    dropGone();
    // Ids are gathered in attachment order, which is the order of the calls, whatever order the
    // audience has.
    std::vector<std::uint64_t> ids;
    for (const Attachment& attachment : attachments_)
        if (std::find(audience.begin(), audience.end(), attachment.id) != audience.end())
            ids.push_back(attachment.id);
    // A handler may detach the others (or attach new ones): look each one up again.
    for (std::uint64_t id : ids) {
        auto found = std::find_if(attachments_.begin(), attachments_.end(),
                                  [id](const Attachment& a) { return a.id == id; });
        if (found == attachments_.end() || !found->handler.alive(engine())) continue;
        // Called through a copy, because a handler that attaches or detaches can move or erase the
        // stored one while it runs.
        const AdEventHandler handler = found->handler;
        handler(*sender_, args);
    }
}

// Counts live handlers only; dead ones may still be in the list.
std::size_t AdEvent::attached() const {
    return static_cast<std::size_t>(
        std::count_if(attachments_.begin(), attachments_.end(),
                      [this](const Attachment& a) { return a.handler.alive(engine()); }));
}

void AdEvent::dropGone() {
    std::erase_if(attachments_, [this](const Attachment& a) { return !a.handler.alive(engine()); });
}

}  // namespace laneshift
