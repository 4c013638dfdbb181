#pragma once

// src/platform/AdEvent.hpp: the handlers and events of the advertising services. A handler is a
// method of a component, bound with `AdHandler<...>::of(*this, &Class::Method)`; it belongs to
// that component and is dropped, never called, once the component has gone.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.hpp"
#include "platform/Handle.hpp"

namespace laneshift {

class Advertising;
class Engine;

// An advertisement of the first service (interstitial, banner or rewarded video), the sender
// of its events.
class AdObject {
public:
    AdObject(std::string kind, std::string unit) : kind_(std::move(kind)), unit_(std::move(unit)) {}
    virtual ~AdObject() = default;
    // "interstitial", "banner" or "rewarded".
    const std::string& kind() const { return kind_; }
    // The ad unit identifier it was created or last loaded for.
    const std::string& unit() const { return unit_; }

protected:
    void setUnit(std::string unit) { unit_ = std::move(unit); }

private:
    std::string kind_;
    std::string unit_;
};

// What an event of the first service carries.
struct AdEventArgs {
    std::string message;        // why a load failed
    std::string rewardType;     // what a rewarded video grants
    double rewardAmount = 0.0;  // and how much
};

// True while the component behind `owner` is alive.
bool componentAlive(const Engine& engine, Handle owner, const Component* component);

// A component's method taking `Args`, comparable, so that detaching names what was attached.
template <class... Args>
class AdHandler {
public:
    template <class C>
    static AdHandler of(C& owner, void (C::*method)(Args...)) {
        AdHandler handler;
        handler.component_ = &owner;
        handler.owner_ = owner.handle();
        handler.target_ = std::make_shared<Bound<C>>(method);
        return handler;
    }

    // The owner has not gone.
    bool alive(const Engine& engine) const { return componentAlive(engine, owner_, component_); }
    // Calls the method; only for a live owner.
    void operator()(Args... args) const { target_->call(*component_, args...); }
    // The same method on the same component.
    bool operator==(const AdHandler& other) const {
        return component_ == other.component_ && owner_.index == other.owner_.index &&
               owner_.generation == other.owner_.generation && target_->same(*other.target_);
    }

private:
    struct Target {
        virtual ~Target() = default;
        virtual void call(Component& owner, Args... args) const = 0;
        virtual bool same(const Target& other) const = 0;
    };
    template <class C>
    struct Bound final : Target {
        explicit Bound(void (C::*m)(Args...)) : method(m) {}
        void call(Component& owner, Args... args) const override {
            (static_cast<C&>(owner).*method)(args...);
        }
        bool same(const Target& other) const override {
            const auto* bound = dynamic_cast<const Bound*>(&other);
            return bound && bound->method == method;
        }
        void (C::*method)(Args...);
    };

    Component* component_ = nullptr;
    Handle owner_;
    std::shared_ptr<const Target> target_;
};

// The handler of a first-service event: the sender and the event's arguments.
using AdEventHandler = AdHandler<const AdObject&, const AdEventArgs&>;

// The handlers attached to events at one moment (when a load was requested or an advertisement
// shown): a report reaches only those, and only while they stay attached.
using AdAudience = std::vector<std::uint64_t>;

// One event of a first-service advertisement, with its attached handlers. Attaching and
// detaching are calls to the service, recorded for the report.
class AdEvent {
public:
    // The event `name` ("loaded", "closed", ...) of `sender`.
    AdEvent(Advertising& ads, const AdObject& sender, std::string name)
        : ads_(&ads), sender_(&sender), name_(std::move(name)) {}
    AdEvent(const AdEvent&) = delete;
    AdEvent& operator=(const AdEvent&) = delete;

    // Attaches a handler (the same one twice is called twice).
    void attach(const AdEventHandler& handler);
    // Detaches the last attachment of `handler`; nothing when it is not attached.
    void detach(const AdEventHandler& handler);
    // Adds the attachments of this moment to `audience`.
    void addAudience(AdAudience& audience) const;
    // Calls, in attachment order, every handler still attached that is in `audience` and whose
    // owner is alive. A handler may attach or detach others meanwhile.
    void raise(const AdAudience& audience, const AdEventArgs& args);
    // Attachments whose owner is alive.
    std::size_t attached() const;

private:
    struct Attachment {
        std::uint64_t id;
        AdEventHandler handler;
    };
    void dropGone();
    void record(const char* op) const;
    const Engine& engine() const;

    Advertising* ads_;
    const AdObject* sender_;
    std::string name_;
    std::vector<Attachment> attachments_;
};

}  // namespace laneshift
