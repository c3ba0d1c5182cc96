// The shared calls against a file renamed over while they wait for its lock:
// a call that opened the old file writes and reads the new one.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <functional>
#include <string>

#include "platform/fs/FileOps.h"
#include "platform/fs/SharedAppend.h"
#include "support/TestUtil.h"

using namespace lmw;

namespace {

// The step hook set for a scope.
struct StepHook {
  explicit StepHook(std::function<void(fs::SharedStep, const QString&)> fn) { fs::setSharedStepHook(std::move(fn)); }
  ~StepHook() { fs::setSharedStepHook({}); }
};

TEST(SharedFile, ACallThatOpenedTheFileBeforeItWasReplacedActsOnTheNewFile) {
  struct Case {
    const char* name;
    std::function<QByteArray(const QString& path)> call;  // what it gives back
    QByteArray gives, target;
  };
  const Case cases[] = {
      {"append",
       [](const QString& p) {
         fs::appendShared(p, "EEEE", 4);
         return QByteArray();
       },
       {}, "CCCCDDDDEEEE"},
      {"read", [](const QString& p) { return fs::readShared(p, 4, 4); }, "DDDD", "CCCCDDDD"},
      {"rewrite",
       [](const QString& p) { return QByteArray(fs::rewriteShared(p, 0, "XXXX") ? "yes" : "no"); },
       "yes", "XXXXDDDD"},
  };
  for (const Case& c : cases) {
    QTemporaryDir tmp;
    const QString path = tmp.path() + "/log.dat", fresh = tmp.path() + "/log.new", old = tmp.path() + "/log.old";
    test::writeFile(path, "AAAABBBB");
    bool replaced = false;
    // Between the call's open and its lock, a clean-up puts a new file in its place.
    StepHook hook([&](fs::SharedStep step, const QString& p) {
      if (step != fs::SharedStep::Opened || p != path || replaced) return;
      replaced = true;
      const fs::SharedFileLock held(path);
      test::writeFile(fresh, "CCCCDDDD");
      fs::replaceShared(held, fresh, old);
    });
    EXPECT_EQ(c.call(path), c.gives) << c.name;
    EXPECT_TRUE(replaced) << c.name;
    EXPECT_EQ(test::readFile(path), c.target) << c.name;
    EXPECT_EQ(test::readFile(old), QByteArray("AAAABBBB")) << c.name;
  }
}

}  // namespace
