/*
 * Runs the file and network controllers as tasks in a real task list, with fakes in place of the
 * platform's filer and networker. The file test follows two requests from the queue through the
 * controller to the filer and back to a finished state, one pass at a time. The network test runs
 * the same two tasks first without a networker and then with one, and checks the order of work
 * within a pass.
 */
#include "engine/core/engine_controllers.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/core/file_request.h"
#include "engine/core/filer.h"
#include "engine/core/networker.h"

namespace {

// A filer that takes what it is given and finishes what the test says.
class FakeFiler : public VX_CFiler {
 public:
  // Apart from Start, Enqueue and IsFinished, the overrides are inert answers that satisfy the
  // interface.
  void Resume() override {}
  void Pause() override {}
  int IsPaused() override { return 0; }
  // The comma operator stores the count and then answers 1 for success; Enqueue and Receive below
  // use the same form.
  int Start(uint32_t n) override { return started = n, 1; }
  int Enqueue(uint32_t index) override { return taken.insert(index), 1; }
  int IsFinished(uint32_t index) override { return finished.count(index) ? 1 : 0; }
  int CountFiles(const char*) override { return 0; }
  int ListFiles(char*, uint32_t, int, const char*) override { return 0; }
  uint32_t GetFileSize(const char*, int) override { return 0; }
  void BeginFind() override {}
  int FindNext(VX_FindRecord*, const char*) override { return 0; }
  void EndFind() override {}

  uint32_t started = 0;
  std::set<uint32_t> taken, finished;
};

TEST(FileController, HandsRequestsToTheFilerAndFinishesThem) {
  VX_FileRequestQueue* queue = VX_FileRequestQueue::Get();
  queue->Create(VX_FileRequestQueue::kRecordCount);
  FakeFiler filer;
  VX_CFileCtrlFactory factory;
  ASSERT_EQ(factory.Init(&filer, VX_CFileController::kHandleCount), 1);
  EXPECT_EQ(filer.started, 40u);
  VX_TaskList tasks;
  // The cast holds because this factory makes the controller. The list owns the node, so the
  // pointer is good only as long as the list keeps it.
  auto* controller = static_cast<VX_CFileController*>(tasks.AddTask(&factory, VX_CFileController::kPriority));
  EXPECT_EQ(controller->FreeHandles(), 40u);
  char buffer[16];
  uint32_t a = 0, b = 0;
  ASSERT_EQ(VX_FileRequest::Request(queue, buffer, "a.pac", 0, 16, 0, &a), 1);
  ASSERT_EQ(VX_FileRequest::Request(queue, buffer, "b.pac", 0, 16, 0, &b), 1);
  // One pass hands both waiting requests over. Nothing is in the finished set yet, so both handles
  // stay busy.
  tasks.Run();
  EXPECT_EQ(filer.taken, (std::set<uint32_t>{a, b}));
  EXPECT_EQ(controller->BusyHandles(), 2u);
  EXPECT_EQ(queue->GetRecord(a)->state, uint32_t(VX_FileRequest::kTaken));
  // Only b is reported finished, so the next pass must free one handle of the two: 40 - 1 = 39
  // free, with a still taken.
  filer.finished.insert(b);
  tasks.Run();
  EXPECT_EQ(queue->GetRecord(b)->state, uint32_t(VX_FileRequest::kFinished));
  EXPECT_EQ(queue->GetRecord(a)->state, uint32_t(VX_FileRequest::kTaken));
  EXPECT_EQ(controller->FreeHandles(), 39u);
  // Request a is still taken and refers to this function's buffer, so the queue is cleared before
  // the buffer goes out of scope.
  queue->Reset();
}

// Counts its calls; its send drains the queue as a platform networker would.
class CountingNetworker : public VX_CNetworker {
 public:
  int Start(uint32_t) override { return 1; }
  int Stop() override { return 1; }
  // Popping until the queue answers nothing makes the sent count show how many packets were
  // waiting at the moment of the send.
  int Send() override {
    ++sends;
    const uint8_t* m;
    VX_NetAddress a;
    while (VX_NetPacketQueue::Get()->PopSend(&m, &a)) ++sent;
    return 1;
  }
  int Receive() override { return ++receives, 1; }
  int sends = 0, receives = 0, sent = 0;
};

TEST(NetworkControllers, DriveTheNetworkerOnlyWhenOneIsSet) {
  VX_NetPacketQueue* queue = VX_NetPacketQueue::Get();
  ASSERT_EQ(queue->Init(4096, 4096, 0), 1);
  ASSERT_EQ(queue->InitResend(7, 1024), 1);
  const uint8_t request[8] = {8, 0, 0x1A, 0};
  ASSERT_EQ(queue->SetResend(6, 10, request, VX_NetAddress::FromId(5)), 1);
  VX_TaskList tasks;
  VX_CNetworkReceiverFactory noReceiver;
  VX_CNetworkSenderFactory noSender;
  // Added in the reverse of their running order, so the passes depend on priority and not on the
  // order of addition.
  tasks.AddTask(&noSender, VX_CNetworkSender::kPriority);
  tasks.AddTask(&noReceiver, VX_CNetworkReceiver::kPriority);
  // Both tasks count as updated even with no networker set, yet the resend set above must not
  // reach the send queue.
  EXPECT_EQ(tasks.Run(), 2u);
  EXPECT_EQ(queue->SendUsed(), 0u);
  CountingNetworker net;
  // The casts rely on the receiver having the lower priority and so standing first in the list. If
  // the priorities were swapped, each cast would name the wrong type.
  static_cast<VX_CNetworkReceiver*>(tasks.First())->SetNetworker(&net);
  static_cast<VX_CNetworkSender*>(VX_TaskList::Next(tasks.First()))->SetNetworker(&net);
  EXPECT_EQ(tasks.Run(), 2u);
  EXPECT_EQ(net.receives, 1);
  EXPECT_EQ(net.sends, 1);
  // The resend tick ran before the send and the flush after it.
  EXPECT_EQ(net.sent, 1);
  EXPECT_EQ(queue->SendUsed(), 0u);
  VX_NetPacketQueue::Free();
}

}  // namespace
