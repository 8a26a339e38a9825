/*
 * Follows pads from a worker thread, which prepares and queues them, to the main thread, which
 * opens them into the device table in the order they were queued. The input task then polls them.
 */
#include "engine/platform/prepared_pad_queue.h"

#include <gtest/gtest.h>

#include <thread>

#include "engine/core/task_list.h"
#include "engine/platform/input_device_table.h"
#include "engine/platform/input_pad.h"
#include "engine/platform/input_task.h"
#include "host/input/input_system.h"
#include "host/input/scripted_input.h"

namespace {

TEST(PreparedPadQueue, ThreadPreparesMainThreadOpensAndPolls) {
  host::SelectInputBackend(host::InputBackend::Scripted);
  ASSERT_EQ(host::InitInput(), 1);
  host::PadGuid product;
  product.bytes[0] = 4;
  const int32_t a = host::script::AttachPad("first", product, 0);
  host::script::AttachPad("second", product, 0);

  VX_InputDeviceTable& table = VX_InputDeviceTable::GetInstance();
  table.Create(kInputDeviceCapacity);
  VX_PreparedPadQueue queue;
  std::thread enumerator([&] {
    for (uint32_t n = 0;; ++n) {
      auto* pad = new VXDX_CInputPad;
      // The first number with no pad ends the walk. That pad was never queued, so it is deleted
      // here; queued ones are left to the queue.
      if (!pad->Prepare(n)) {
        delete pad;
        break;
      }
      queue.Push(pad);
    }
  });
  // Joined before counting, so the count cannot change under the check.
  enumerator.join();
  EXPECT_EQ(queue.Count(), 2u);

  uint32_t index = 99;
  ASSERT_EQ(queue.OpenNext(table, &index), 1);
  EXPECT_EQ(index, 0u);
  ASSERT_EQ(queue.OpenNext(table, &index), 1);
  EXPECT_EQ(index, 1u);
  // An empty queue answers -1, while a pad that was queued but cannot be opened answers 0 below.
  EXPECT_EQ(queue.OpenNext(table, &index), -1);

  host::JoyState s;
  s.buttons[0] = 0x80;
  host::script::SetJoyState(a, s);
  VX_TaskList tasks;
  GAME_InputTaskFactory factory;
  tasks.AddTask(&factory, kInputTaskPriority);
  tasks.Run();
  EXPECT_EQ(table.Get(0)->GetButtonState(kPadButtonA), 1);
  EXPECT_EQ(table.Get(1)->GetButtonState(kPadButtonA), 0);

  // A pad that was pulled out before the main thread got to it is dropped.
  const int32_t c = host::script::AttachPad("third", product, 0);
  auto* late = new VXDX_CInputPad;
  ASSERT_EQ(late->Prepare(2), 1);
  queue.Push(late);
  host::script::DetachPad(c);
  EXPECT_EQ(queue.OpenNext(table, &index), 0);
  EXPECT_EQ(table.Count(), 2u);
  table.Clear();
  host::ShutdownInput();
}

}  // namespace
