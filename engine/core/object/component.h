#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "engine/core/object/object.h"

namespace engine {

class Component;
class Entity;
class FieldList;
class Sequence;
class Transform;
class World;
struct Contact;
struct SequenceHandle;

/// A component operation that a timed call invokes.
using Operation = void (Component::*)();

/// Makes a new component of one class, for scene data and cloning.
using ComponentFactory = std::unique_ptr<Component> (*)();
/// Adds a class to the registry by name (see component_registry.h). SCRAPLINE_COMPONENT calls
/// it once per class, before main, in every program that links a unit including the class.
void RegisterComponentClass(std::string_view name, ComponentFactory factory,
                            const std::type_info& type);

template <class C>
struct ComponentRegistration {
  explicit ComponentRegistration(std::string_view name) {
    RegisterComponentClass(
        name, []() -> std::unique_ptr<Component> { return std::make_unique<C>(); }, typeid(C));
  }
};

/// The per-step hooks a component class overrides, so a frame visits only those that do.
struct HookSet {
  bool frame = true;
  bool fixedStep = true;
};

/// A piece of behaviour or data on an entity. Subclasses override the hooks they need and
/// declare their editor-set fields in DeclareFields. Every concrete class puts
/// SCRAPLINE_COMPONENT(ClassName) in its body.
class Component : public Object {
 public:
  Component() = default;

  Entity& GetEntity() const { return *entity_; }
  Transform& GetTransform() const;
  World& GetWorld() const;

  bool IsEnabled() const { return enabled_; }
  /// Enabling or disabling runs the activation or deactivation hook when the entity is active.
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;

  /// Lists the editor-set fields, once, by name. Subclasses call their base's first.
  virtual void DeclareFields(FieldList&) {}
  virtual std::string_view TypeName() const { return "Component"; }
  virtual std::unique_ptr<Component> CreateSameType() const = 0;
  /// Which per-step hooks the class overrides (SCRAPLINE_COMPONENT fills it in).
  virtual HookSet DeclaredHooks() const { return {}; }

  /// Calls `op` once after `seconds` of game time.
  template <class T>
  void CallLater(void (T::*op)(), float seconds) {
    ScheduleCall(static_cast<Operation>(op), seconds, -1.0f);
  }
  /// Calls `op` after `firstDelay`, then every `period` seconds. Calling this while one is
  /// pending adds a second schedule.
  template <class T>
  void CallRepeating(void (T::*op)(), float firstDelay, float period) {
    ScheduleCall(static_cast<Operation>(op), firstDelay, period);
  }
  /// Calls `op` once after `seconds` on the steady clock: a faster or paused game clock does
  /// not change when it runs (see FrameClock). Cancelling and the pending test cover it too.
  template <class T>
  void CallLaterSteady(void (T::*op)(), float seconds) {
    ScheduleSteadyCall(static_cast<Operation>(op), seconds);
  }
  /// Cancels every pending call of `op` on this component.
  template <class T>
  void CancelCalls(void (T::*op)()) {
    CancelScheduled(static_cast<Operation>(op));
  }
  template <class T>
  bool IsCallPending(void (T::*op)()) const {
    return IsScheduled(static_cast<Operation>(op));
  }
  void CancelAllCalls();

  /// Starts a sequence owned by this component; its first step runs at once. It stops when
  /// the entity is deactivated or destroyed. Starting on an inactive entity does nothing.
  SequenceHandle StartSequence(Sequence sequence);
  void StopSequence(SequenceHandle handle);
  void StopAllSequences();
  bool IsSequenceRunning(SequenceHandle handle) const;

  /// Changes each time the entity stops being active; sequences of an older epoch end.
  std::uint64_t SequenceEpoch() const { return sequenceEpoch_; }

 protected:
  /// Once, the first time the entity is active in the hierarchy (even when disabled).
  virtual void OnCreate() {}
  /// Each time the component becomes active and enabled.
  virtual void OnActivate() {}
  /// Once, before the first per-frame hook, while active and enabled.
  virtual void OnFirstRun() {}
  /// Every frame while active and enabled, after the first run.
  virtual void OnFrame() {}
  /// Every fixed step (0.02 s of game time) while active and enabled, after the first run.
  virtual void OnFixedStep() {}
  /// When a collider of this entity starts touching another collider.
  virtual void OnContactBegin(const Contact&) {}
  /// Each time it stops being active and enabled (also before destruction).
  virtual void OnDeactivate() {}
  /// Once when destroyed, if the creation hook ran.
  virtual void OnDestroy() {}

 private:
  friend class World;
  friend class Entity;
  friend void DispatchContactBegin(Component& receiver, const Contact& contact);
  void ScheduleCall(Operation op, float delay, float period);
  void ScheduleSteadyCall(Operation op, float delay);
  void CancelScheduled(Operation op);
  bool IsScheduled(Operation op) const;

  Entity* entity_ = nullptr;
  std::uint64_t order_ = 0;  // creation order in the world
  HookSet hooks_;
  bool inFrameList_ = false;  // listed for per-frame hooks (perhaps no longer eligible)
  bool inFixedList_ = false;
  bool enabled_ = true;
  bool created_ = false;       // creation hook ran
  bool activeHooked_ = false;  // activation hook ran without a matching deactivation
  bool started_ = false;       // first-run hook ran
  bool inStartQueue_ = false;
  std::uint64_t sequenceEpoch_ = 0;
};

/// Delivers a contact-begin hook; for the physics system, after its step.
inline void DispatchContactBegin(Component& receiver, const Contact& contact) {
  if (!receiver.IsDestroyed()) {
    receiver.OnContactBegin(contact);
  }
}

}  // namespace engine

/// Put inside the class body of every component class (it leaves the access public).
/// Gives the class its type name, a factory for cloning and a registry entry.
#define SCRAPLINE_COMPONENT(Class)                                                            \
 public:                                                                                      \
  std::string_view TypeName() const override {                                                \
    return #Class;                                                                            \
  }                                                                                           \
  std::unique_ptr<::engine::Component> CreateSameType() const override {                      \
    return std::make_unique<Class>();                                                         \
  }                                                                                           \
  ::engine::HookSet DeclaredHooks() const override {                                          \
    /* A hook no class up to Component overrides is still Component's own. */                 \
    return {!std::is_same_v<decltype(&Class::OnFrame), void (::engine::Component::*)()>,      \
            !std::is_same_v<decltype(&Class::OnFixedStep), void (::engine::Component::*)()>}; \
  }                                                                                           \
                                                                                              \
 private:                                                                                     \
  static inline const ::engine::ComponentRegistration<Class> componentRegistration_{#Class};  \
                                                                                              \
 public:
