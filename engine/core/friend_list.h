// The platform's friend list as the engine layer sees it. This system has one, the
// do-nothing list (always ready, never a friend), made on first use; friends-only
// leaderboard pages wait on its readiness and name no friend of their own.
#pragma once
#include <cstdint>

class VX_CFriendList {
 public:
  virtual ~VX_CFriendList() = default;
  virtual int IsReady() = 0;
  virtual int32_t GetCount() = 0;
  virtual uint64_t GetFriend(int32_t index) = 0;
  virtual void Refresh() = 0;
  virtual void Update() = 0;
  virtual void Clear() = 0;
};

class VX_CFriendListNULL : public VX_CFriendList {
 public:
  static VX_CFriendListNULL* Get();
  int IsReady() override { return 1; }
  int32_t GetCount() override { return 0; }
  uint64_t GetFriend(int32_t) override { return 0; }
  void Refresh() override {}
  void Update() override {}
  void Clear() override {}
};
