// The handheld file dialog: the completed file name, the folder kept per
// workplace, cancelling, and emptying a handheld folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "exchange/handhelds/files/MobFileName.h"
#include "exchange/handhelds/files/ui/FormMobDial.h"
#include "platform/ini/IniFile.h"

using namespace lmw;
using namespace lmw::handheld;

namespace {

// Covers the choice of a handheld file's path: completing the typed name, remembering the folder,
// asking through a replaceable dialog, and emptying a folder. Env points the shared folder at a
// temporary directory, so remembered folders go to a mob.ini of the case's own. The first cases
// call the functions directly or through a stub dialog; the last two drive the real TFormMobDial.
struct Env {
  Env() { globals().DirCommon = dir.path(); }
  // The dialog callback is global and a case may install a lambda that captures its locals, so it
  // must not outlive the case.
  ~Env() { SetMobDialog(nullptr); }
  QString iniText() const {
    QFile f(dir.filePath("mob.ini"));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
  }
  ScopedGlobals g;
  QTemporaryDir dir;
};

// Opening for writing creates an empty file; the folder must exist already.
void touch(const QString& path) {
  QFile f(path);
  f.open(QIODevice::WriteOnly);
}

}  // namespace

// The extension is found whatever its case. Blanks before its first occurrence become underscores
// and the rest is kept; where it is absent, ".zz" is added and the blanks stay.
TEST(MobFileName, CompletesTheTypedName) {
  const struct {
    const char* typed;
    const char* result;
  } cases[] = {
      {"dolg list.zz", "dolg_list.zz"},   // a blank before the extension
      {"DOLG.ZZ", "DOLG.ZZ"},             // keeps its case, no second extension
      {"dolg list", "dolg list.zz"},      // no extension: the blank stays
      {"dolg.txt", "dolg.txt.zz"},        // another extension
      {"a b.zz c.zz", "a_b.zz c.zz"},     // only before the first ".ZZ"
  };
  for (const auto& c : cases) EXPECT_EQ(CompleteMobFileName(QString::fromUtf8(c.typed)), QString::fromUtf8(c.result)) << c.typed;
}

TEST(MobFileName, KeepsTheFolderPerWorkplaceAndKind) {
  Env e;
  const QString dir = e.dir.path() + "/ppc";
  // The folder is stored under the key followed by the workplace number, here EdMobDir0, and the
  // joined path is returned.
  EXPECT_EQ(AcceptMobDialog("EdMobDir", dir, "dolg.zz"), dir + "/dolg.zz");
  globals().NetUserNum = 2;
  EXPECT_TRUE(ReadMobDir("EdMobDir").isEmpty());  // the second workplace has its own
  AcceptMobDialog("EdMobDir", dir + "2", "dolg.zz");
  AcceptMobDialog("EdMobDirSklad", dir + "s", "price.zz");
  EXPECT_EQ(ReadMobDir("EdMobDir"), dir + "2");
  EXPECT_EQ(ReadMobDir("EdMobDirSklad"), dir + "s");
  globals().NetUserNum = 0;
  EXPECT_EQ(ReadMobDir("EdMobDir"), dir);
  const QString ini = e.iniText();
  EXPECT_TRUE(ini.contains("[Def]"));
  // The line end is part of the match, since the second workplace's folder begins with the same
  // text and differs only by a final "2".
  EXPECT_TRUE(ini.contains("EdMobDir0=" + dir + "\r\n"));
  EXPECT_TRUE(ini.contains("EdMobDir2=" + dir + "2\r\n"));
  EXPECT_TRUE(ini.contains("EdMobDirSklad2="));
}

TEST(MobFileName, WithoutADialogEveryRequestIsCancelled) {
  Env e;
  EXPECT_TRUE(GetMobFileName("dolg.zz", "Передача", false).isEmpty());
  MobDialogRequest seen;
  SetMobDialog([&](const MobDialogRequest& r) {
    seen = r;
    return QString("/x/") + r.fileName;
  });
  EXPECT_EQ(GetMobFileNameSklad("price.zz", "Склад", true), "/x/price.zz");
  // The two request functions differ in the key they store under and in whether clearing is
  // offered; the last argument decides if the name can be edited.
  EXPECT_EQ(seen.keyBase, "EdMobDirSklad");
  EXPECT_FALSE(seen.clearVisible);
  EXPECT_TRUE(seen.nameEditable);
  GetMobFileName("dolg.zz", "Передача", false);
  EXPECT_EQ(seen.keyBase, "EdMobDir");
  EXPECT_TRUE(seen.clearVisible);
  EXPECT_FALSE(seen.nameEditable);
}

TEST(MobFileName, ClearingDeletesOnlyTheHandheldFiles) {
  Env e;
  const QString dir = e.dir.path() + "/ppc";
  QDir().mkpath(dir + "/sub");
  for (const char* f : {"/dolg.zz", "/PRICE.ZZ", "/notes.txt", "/sub/inner.zz"}) touch(dir + f);
  // Two of the four files count: the extension matches in either case, notes.txt has another one,
  // and the subfolder is not entered.
  EXPECT_EQ(ClearMobFolder(dir), 2);
  EXPECT_FALSE(QFile::exists(dir + "/dolg.zz"));
  EXPECT_FALSE(QFile::exists(dir + "/PRICE.ZZ"));
  EXPECT_TRUE(QFile::exists(dir + "/notes.txt"));
  EXPECT_TRUE(QFile::exists(dir + "/sub/inner.zz"));
  EXPECT_EQ(ClearMobFolder(e.dir.path() + "/missing"), 0);
}

TEST(FormMobDial, OkReturnsTheFolderAndNameAndCancelStoresNothing) {
  Env e;
  // Has to precede the first request, which without an installed dialog would return an empty name
  // at once.
  installHandheldUi();
  const QString dir = e.dir.path() + "/ppc";
  // The first dialog: the name is fixed, the folder typed, "Продолжить".
  QTimer::singleShot(0, [&] {
    // Runs inside the dialog's modal loop, because GetMobFileName below returns only once the
    // dialog is closed.
    auto* d = dynamic_cast<TFormMobDial*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), "Передача долгов покупателей на КПК");
    EXPECT_EQ(d->EdMobName->text(), "dolg.zz");
    EXPECT_FALSE(d->EdMobName->isEnabled());
    EXPECT_TRUE(d->EdMobDir->text().isEmpty());
    d->EdMobDir->setText(dir);
    d->ButOk->click();
  });
  EXPECT_EQ(GetMobFileName("dolg.zz", "Передача долгов покупателей на КПК", false), dir + "/dolg.zz");
  // The next one shows the remembered folder; cancelled, it keeps it.
  QTimer::singleShot(0, [&] {
    auto* d = dynamic_cast<TFormMobDial*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->EdMobDir->text(), dir);
    EXPECT_TRUE(d->EdMobName->isEnabled());
    d->EdMobDir->setText(dir + "/other");
    d->ButExit->click();
  });
  EXPECT_TRUE(GetMobFileName("list zz", "Маршрут", true).isEmpty());
  EXPECT_EQ(ReadMobDir("EdMobDir"), dir);
}

TEST(FormMobDial, ClearAsksFirst) {
  Env e;
  const QString dir = e.dir.path() + "/ppc";
  QDir().mkpath(dir);
  touch(dir + "/dolg.zz");
  ScopedRecordingPresenter boxes;
  TFormMobDial d({"Передача", "dolg.zz", false, "EdMobDir", true});
  // The dialog lives on the stack, so Qt must not delete it when it closes.
  d.setAttribute(Qt::WA_DeleteOnClose, false);
  d.EdMobDir->setText(dir);
  // Queued before the click, as the question is asked and answered within click().
  boxes.rec.queueAnswer(MsgResult::No);
  d.ButClear->click();
  EXPECT_TRUE(QFile::exists(dir + "/dolg.zz"));
  ASSERT_EQ(boxes.rec.journal.size(), 1);
  EXPECT_TRUE(boxes.rec.journal[0].text.startsWith("Продолжить удаление на КПК"));
  boxes.rec.queueAnswer(MsgResult::Yes);
  d.ButClear->click();
  EXPECT_FALSE(QFile::exists(dir + "/dolg.zz"));
  TFormMobDial sklad({"Склад", "price.zz", true, "EdMobDirSklad", false});
  sklad.setAttribute(Qt::WA_DeleteOnClose, false);
  EXPECT_TRUE(sklad.ButClear->isHidden());
}
