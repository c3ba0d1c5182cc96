/*
 * Checks how the registry turns a WindowRequest into a window and keeps track of the latest one of
 * each class. A registered class goes through its factory, and any other class goes to the
 * placeholder factory if one is set. Callers then preset properties and invoke methods by name: a
 * real window accepts only names it has, while the placeholder records what it is given.
 */
#include "shell/WindowRegistry.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QObject>
#include <memory>

#include "shell/ui/main/FormInfoDesk.h"
#include "shell/ui/start/FormPending.h"
#include "support/StoreFixture.h"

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
  // The request carries subsystem 0 while the class was registered with 8: creation goes by the
  // class name, and the registered factory is used all the same.
  QObject* a = r.create({"TFormX", 0, "x", &owner, {7, "k"}});
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->parent(), &owner);
  EXPECT_EQ(seen, (QVariantList{7, "k"}));
  QObject* b = r.create({"TFormX", 0, "x", &owner, {}});
  EXPECT_EQ(r.current("TFormX"), b);  // the latest one
  // The first window is still alive here, yet the next check gives null: current follows the
  // latest instance and does not fall back to an earlier one.
  delete b;
  EXPECT_EQ(r.current("TFormX"), nullptr);  // a closed window is no current one
  EXPECT_EQ(r.current("TFormY"), nullptr);
}

TEST(WindowRegistry, UnregisteredClassOpensAPlaceholderThatRecordsPresets) {
  WindowRegistry r;
  // Null is a normal answer when neither kind of factory fits, so a caller has to check for it.
  EXPECT_EQ(r.create({"TFormNakl", 7, "Расходные накладные", nullptr, {}}), nullptr);  // no placeholder factory
  r.setPendingFactory([](const WindowRequest& q) -> QObject* { return new TFormPending(q); });
  QObject* w = r.create({"TFormNakl", 7, "Расходные накладные", nullptr, {3, "Y"}});
  auto* p = dynamic_cast<TFormPending*>(w);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->windowTitle(), "Расходные накладные");
  EXPECT_EQ(p->Text(), "Окно «Расходные накладные» ещё не построено в этой версии программы.");
  EXPECT_EQ(r.current("TFormNakl"), w);
  // The placeholder has no FlagAuto or LoadMes of its own. Both calls still return true, and
  // pendingPresets hands back what they were given, the property as name=value text.
  EXPECT_TRUE(SetWindowProperty(w, "FlagAuto", true));
  EXPECT_TRUE(InvokeWindow(w, "LoadMes"));
  PendingPresets* pre = pendingPresets(w);
  ASSERT_NE(pre, nullptr);
  EXPECT_EQ(pre->args, (QVariantList{3, "Y"}));
  EXPECT_EQ(pre->properties, QStringList{"FlagAuto=true"});
  EXPECT_EQ(pre->invoked, QStringList{"LoadMes"});
  // The request named no owner, so no parent will delete the window.
  delete w;
}

// A user knows a window by its caption: the placeholder never shows a class
// name or a subsystem number, and a caller that gives no caption gets the
// name the class is known by.
TEST(WindowRegistry, PlaceholderNamesTheWindowByItsCaptionNeverByItsClass) {
  WindowRegistry r;
  r.setPendingFactory([](const WindowRequest& q) -> QObject* { return new TFormPending(q); });
  r.setTitle("TFormTobacco", "Маркировка табака");
  r.setTitle("TFormTobacco", "Другое имя");  // the first name stays
  EXPECT_EQ(r.title("TFormTobacco"), "Маркировка табака");
  EXPECT_EQ(r.title("TFormNone"), "");
  struct Case {
    QString cls, caption, title, text;
  };
  // The caption in the request comes first, then the title set for the class, then a general text
  // that names no window.
  const Case cases[] = {
      {"TFormTobacco", "", "Маркировка табака", "Окно «Маркировка табака» ещё не построено в этой версии программы."},
      {"TFormTobacco", "Табак", "Табак", "Окно «Табак» ещё не построено в этой версии программы."},
      {"TFormNone", "", "Окно не построено", "Это окно ещё не построено в этой версии программы."},
  };
  for (const Case& c : cases) {
    std::unique_ptr<QObject> w(r.create({c.cls, 28, c.caption, nullptr, {}}));
    auto* p = dynamic_cast<TFormPending*>(w.get());
    ASSERT_NE(p, nullptr) << c.cls.toStdString();
    EXPECT_EQ(p->windowTitle(), c.title);
    EXPECT_EQ(p->Text(), c.text);
    EXPECT_EQ(p->LabInfo->text(), c.text);
    EXPECT_FALSE(p->Text().contains(c.cls));
    EXPECT_FALSE(p->Text().contains("подсистема"));
    EXPECT_EQ(p->className, c.cls);  // kept for the programmer
    EXPECT_EQ(p->subsystem, 28);
  }
}

TEST(WindowRegistry, PresetsReachARealWindowAndUnknownNamesAreRefused) {
  test::StoreFolder folder;
  // Uses the program's own registry, not a local one, so the class's real factory answers.
  QObject* w = windowRegistry().create({"TFormInfoDesk", 6, "", nullptr, {}});
  auto* desk = dynamic_cast<TFormInfoDesk*>(w);
  ASSERT_NE(desk, nullptr);
  // Null marks a real window, since only a placeholder keeps presets.
  EXPECT_EQ(pendingPresets(w), nullptr);
  EXPECT_TRUE(SetWindowProperty(w, "FlagAuto", true));
  EXPECT_TRUE(desk->FlagAuto);
  // Unlike a placeholder, a real window answers false to a name it lacks, so a misspelt preset
  // shows up in the return value.
  EXPECT_FALSE(SetWindowProperty(w, "NoSuchProperty", 1));
  EXPECT_FALSE(InvokeWindow(w, "noSuchMethod"));
  delete w;
}
