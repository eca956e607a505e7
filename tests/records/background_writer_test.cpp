#include "records/io/background_writer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace quonder {
namespace {

// A job that stays in the writer until the test lets it go, as a write to a
// hanging disk does.
struct Gate {
  std::promise<void> open;
  std::shared_future<void> opened = open.get_future().share();
  std::promise<void> entered;
  BackgroundWriter::Job Job() {
    return [this] {
      entered.set_value();
      opened.wait();
      return true;
    };
  }
};

TEST(BackgroundWriter, JobsRunInOrderAndOnlyTheNewestStateIsWritten) {
  BackgroundWriter writer;
  std::mutex guard;
  std::vector<std::string> done;
  auto job = [&](std::string name, bool ok = true) {
    return [&, name, ok] {
      std::lock_guard<std::mutex> hold(guard);
      done.push_back(name);
      return ok;
    };
  };
  Gate gate;
  writer.Post(gate.Job(), false);
  gate.entered.get_future().wait();
  // The caller is never held by a job: these return while the first hangs.
  writer.Post(job("state 1"), true);
  writer.Post(job("state 2"), true);
  writer.Post(job("removal"), false);
  writer.Post(job("state 3"), true);
  writer.Post(job("state 4", false), true);
  EXPECT_FALSE(writer.WaitIdle(20)) << "a job still hangs";
  gate.open.set_value();
  ASSERT_TRUE(writer.WaitIdle(60000));
  EXPECT_EQ(done, (std::vector<std::string>{"state 2", "removal", "state 4"}));
  EXPECT_TRUE(writer.lastFailed());
  writer.Post(job("state 5"), true);
  ASSERT_TRUE(writer.WaitIdle(60000));
  EXPECT_FALSE(writer.lastFailed());
}

TEST(BackgroundWriter, WhatWasQueuedLandsAfterItsOwnerIsGone) {
  auto landed = std::make_shared<std::atomic<int>>(0);
  Gate gate;
  {
    BackgroundWriter writer;
    writer.Post(gate.Job(), false);
    writer.Post([landed] { return ++*landed > 0; }, true);
  }
  gate.open.set_value();
  for (int waited = 0; *landed == 0 && waited < 60000; waited += 5) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(*landed, 1);
}

}  // namespace
}  // namespace quonder
