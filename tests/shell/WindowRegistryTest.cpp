#include "shell/WindowRegistry.h"

#include <gtest/gtest.h>

#include <QObject>
#include <memory>

#include "shell/ui/FormInfoDesk.h"
#include "shell/ui/FormPending.h"
#include "store/StoreFixture.h"

using namespace lmw;
using namespace lmw::shell;

TEST(WindowRegistry, RegisteredFactoryGetsOwnerAndArgumentsAndIsTheCurrentInstance) {
  WindowRegistry r;
  QObject owner;
  QVariantList seen;
  r.add("TFormX", 8, [&](QObject* o, const QVariantList& a) -> QObject* {
    seen = a;
    return new QObject(o);
  });
  EXPECT_TRUE(r.has("TFormX"));
  EXPECT_EQ(r.subsystem("TFormX"), 8);
  QObject* a = r.create({"TFormX", 0, "x", &owner, {7, "k"}});
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->parent(), &owner);
  EXPECT_EQ(seen, (QVariantList{7, "k"}));
  QObject* b = r.create({"TFormX", 0, "x", &owner, {}});
  EXPECT_EQ(r.current("TFormX"), b);  // the latest one
  delete b;
  EXPECT_EQ(r.current("TFormX"), nullptr);  // a closed window is no current one
  EXPECT_EQ(r.current("TFormY"), nullptr);
}

TEST(WindowRegistry, UnregisteredClassOpensAPlaceholderThatRecordsPresets) {
  WindowRegistry r;
  EXPECT_EQ(r.create({"TFormNakl", 7, "Расходные накладные", nullptr, {}}), nullptr);  // no placeholder factory
  r.setPendingFactory([](const WindowRequest& q) -> QObject* { return new TFormPending(q); });
  QObject* w = r.create({"TFormNakl", 7, "Расходные накладные", nullptr, {3, "Y"}});
  auto* p = dynamic_cast<TFormPending*>(w);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->windowTitle(), "Расходные накладные");
  EXPECT_TRUE(p->Text().contains("TFormNakl"));
  EXPECT_TRUE(p->Text().contains("подсистема 7"));
  EXPECT_EQ(r.current("TFormNakl"), w);
  EXPECT_TRUE(SetWindowProperty(w, "FlagAuto", true));
  EXPECT_TRUE(InvokeWindow(w, "LoadMes"));
  PendingPresets* pre = pendingPresets(w);
  ASSERT_NE(pre, nullptr);
  EXPECT_EQ(pre->args, (QVariantList{3, "Y"}));
  EXPECT_EQ(pre->properties, QStringList{"FlagAuto=true"});
  EXPECT_EQ(pre->invoked, QStringList{"LoadMes"});
  delete w;
}

TEST(WindowRegistry, PresetsReachARealWindowAndUnknownNamesAreRefused) {
  test::StoreFolder folder;
  QObject* w = windowRegistry().create({"TFormInfoDesk", 6, "", nullptr, {}});
  auto* desk = dynamic_cast<TFormInfoDesk*>(w);
  ASSERT_NE(desk, nullptr);
  EXPECT_EQ(pendingPresets(w), nullptr);
  EXPECT_TRUE(SetWindowProperty(w, "FlagAuto", true));
  EXPECT_TRUE(desk->FlagAuto);
  EXPECT_FALSE(SetWindowProperty(w, "NoSuchProperty", 1));
  EXPECT_FALSE(InvokeWindow(w, "noSuchMethod"));
  delete w;
}
