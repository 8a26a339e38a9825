// Who must hear about a device reset: every owner of a default-pool device object
// registers a release and a restore delegate right after making the object, and removes
// them (RemoveOwner) before it is destroyed. The renderer calls the release delegates in
// registration order before a reset and the restore delegates in the same order after
// it. The registry owns the delegates and the adapter interface. Main thread only.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "host/gfx/device.h"

class ResourceDelegateInterface {
 public:
  virtual ~ResourceDelegateInterface() = default;
  // Releases or restores the owner's device objects; 1 or 0.
  virtual int Invoke() = 0;
  virtual const void* Owner() const = 0;
};

// A delegate that calls one member of its owner, the shape of every owner's pair.
template <typename T, int (T::*Method)()>
class VX_MemberDelegate final : public ResourceDelegateInterface {
 public:
  explicit VX_MemberDelegate(T* owner) : owner_(owner) {}
  int Invoke() override { return (owner_->*Method)(); }
  const void* Owner() const override { return owner_; }

 private:
  T* owner_;
};

class VX_DeviceResourceRegistry {
 public:
  // The registry, or null before GetDirect3D made it.
  static VX_DeviceResourceRegistry* Instance();
  // Makes the registry and the adapter interface on first use; 1 when the interface exists.
  static int GetDirect3D();
  // Frees the delegate and resolution lists and releases the adapter interface; the
  // registry is forgotten.
  static void Destroy();

  int AddRelease(ResourceDelegateInterface* delegate);
  int AddRestore(ResourceDelegateInterface* delegate);
  // Destroys every delegate of the owner, keeping the others' order.
  int RemoveOwner(const void* owner);
  int InvokeRelease();
  int InvokeRestore();

  host::gfx::Direct3D* Direct3D() const { return direct3d_.get(); }
  size_t ReleaseCount() const { return release_.size(); }
  size_t RestoreCount() const { return restore_.size(); }

 private:
  std::vector<std::unique_ptr<ResourceDelegateInterface>> release_;
  std::vector<std::unique_ptr<ResourceDelegateInterface>> restore_;
  std::unique_ptr<host::gfx::Direct3D> direct3d_;
};

// Registers the owner's pair in one step; answers 1 when a registry exists.
int VX_RegisterDeviceResource(ResourceDelegateInterface* release, ResourceDelegateInterface* restore);
// Removes the owner's delegates when a registry exists.
void VX_UnregisterDeviceResource(const void* owner);
