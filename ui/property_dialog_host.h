// What the properties dialog needs of the object it belongs to, besides the
// settings it edits: one call that starts all counting over. The dialog sees
// nothing else of the plug-in object.
#pragma once

namespace tallix {

class IPropertyDialogHost {
 public:
  // Empties every count, republishes the snapshot and tells clients to read
  // it again.
  virtual void ClearAllCounts() noexcept = 0;

 protected:
  ~IPropertyDialogHost() = default;
};

}  // namespace tallix
