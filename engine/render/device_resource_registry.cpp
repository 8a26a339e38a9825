/*
 * Holds one process-wide pair of delegate lists plus the adapter interface in a slot that
 * GetDirect3D fills and Destroy empties. Owners join through VX_RegisterDeviceResource, which
 * needs the slot filled first, and leave by their owner address. InvokeRelease and InvokeRestore
 * walk their lists front to back.
 */
#include "engine/render/device_resource_registry.h"

#include <algorithm>

#include "engine/render/display_modes.h"

namespace {

// Never destroyed: owners that are themselves process-wide unregister at exit.
std::unique_ptr<VX_DeviceResourceRegistry>& Slot() {
  static auto* registry = new std::unique_ptr<VX_DeviceResourceRegistry>();
  return *registry;
}

// Every delegate is called even after one answers 0: their results are dropped, and the answer is
// 1 for an empty list too.
int InvokeAll(const std::vector<std::unique_ptr<ResourceDelegateInterface>>& list) {
  // A delegate may register or remove others while it runs, so walk by index.
  for (size_t i = 0; i < list.size(); ++i) list[i]->Invoke();
  return 1;
}

}  // namespace

VX_DeviceResourceRegistry* VX_DeviceResourceRegistry::Instance() { return Slot().get(); }

int VX_DeviceResourceRegistry::GetDirect3D() {
  auto& slot = Slot();
  if (!slot) slot.reset(new VX_DeviceResourceRegistry());
  // After a failed Create the registry stays without an interface, so the next call tries again;
  // meanwhile Instance already answers non-null.
  if (!slot->direct3d_) slot->direct3d_ = host::gfx::Direct3D::Create();
  return slot->direct3d_ ? 1 : 0;
}

void VX_DeviceResourceRegistry::Destroy() {
  // Delegates still registered are destroyed without being invoked. Later
  // VX_UnregisterDeviceResource calls find no registry and do nothing.
  Slot().reset();
  // The resolution lists belong to the registry: they are built again when next asked for.
  VX_ResolutionLists::Get().Reset();
}

int VX_DeviceResourceRegistry::AddRelease(ResourceDelegateInterface* delegate) {
  // The list's unique_ptr takes over the raw pointer, so the caller must not delete it.
  release_.emplace_back(delegate);
  return 1;
}

int VX_DeviceResourceRegistry::AddRestore(ResourceDelegateInterface* delegate) {
  restore_.emplace_back(delegate);
  return 1;
}

int VX_DeviceResourceRegistry::RemoveOwner(const void* owner) {
  auto gone = [owner](const std::unique_ptr<ResourceDelegateInterface>& d) { return d->Owner() == owner; };
  // Erasing destroys the delegates, and one call drops all that share the owner address, however
  // many pairs it registered.
  release_.erase(std::remove_if(release_.begin(), release_.end(), gone), release_.end());
  restore_.erase(std::remove_if(restore_.begin(), restore_.end(), gone), restore_.end());
  return 1;
}

int VX_DeviceResourceRegistry::InvokeRelease() { return InvokeAll(release_); }
int VX_DeviceResourceRegistry::InvokeRestore() { return InvokeAll(restore_); }

int VX_RegisterDeviceResource(ResourceDelegateInterface* release, ResourceDelegateInterface* restore) {
  VX_DeviceResourceRegistry* registry = VX_DeviceResourceRegistry::Instance();
  // The pair is taken over in this case too: it is deleted here, so the caller must not touch
  // either pointer whatever the answer.
  if (!registry) {
    delete release;
    delete restore;
    return 0;
  }
  registry->AddRelease(release);
  registry->AddRestore(restore);
  return 1;
}

void VX_UnregisterDeviceResource(const void* owner) {
  if (VX_DeviceResourceRegistry* registry = VX_DeviceResourceRegistry::Instance()) registry->RemoveOwner(owner);
}
