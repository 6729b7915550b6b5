// The root of the class library's objects and the event type they raise.
#pragma once

#include <functional>

namespace qarvel {

/// Base of every form, control and component. Not copyable.
class TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() = default;
};

/// An event with no data but its sender. An empty function means no handler.
using TNotifyEvent = std::function<void(TObject* sender)>;

}  // namespace qarvel
