/*
 * Hands out one shared list object, built on the first call.
 */
#include "engine/core/friend_list.h"

VX_CFriendListNULL* VX_CFriendListNULL::Get() {
  static VX_CFriendListNULL list;
  return &list;
}
