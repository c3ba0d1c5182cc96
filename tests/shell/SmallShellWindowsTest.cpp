// The per-client rights window, the favourites setup and the extra numbers
// dialog, offscreen, with their files read back as another program would.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QProcess>
#include <QPushButton>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "common/KlientFixture.h"
#include "support/SqlFixture.h"
#include "model/journals/OperList.h"
#include "shell/DopNumbers.h"
#include "shell/menu/Favourites.h"
#include "shell/operators/OperStore.h"
#include "shell/operators/UserRightKl.h"
#include "shell/WindowRegistry.h"
#include "shell/ui/service/FormEdDopN.h"
#include "shell/ui/main/FormSetBest.h"
#include "shell/ui/operators/FormUserRightKl.h"
#include "store/FileTable.h"
#include "support/StoreFixture.h"

using namespace lmw;
using namespace lmw::shell;

namespace {

QString sqlite3(const QString& db, const QString& sql) {
  QProcess p;
  p.start(QStringLiteral("sqlite3"), {db, sql});
  EXPECT_TRUE(p.waitForFinished(30000) && p.exitCode() == 0) << p.readAllStandardError().toStdString();
  return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

void addOper(int kod, int gr, const QString& name, uint32_t right = kNewOperRight) {
  TProt r;
  r.setKod(kod);
  r.setGr(gr);
  r.setName(name);
  r.setUserRight(right);
  operList().Add(TOperElem::CreateNew(r));
}

struct Operators {
  Operators() {
    operList().Clear();
    addOper(0, 0, QStringLiteral("Master"), 0xFFFFFFFFu);
    addOper(1, 0, QStringLiteral("Кассир"));
    addOper(2, 0, QStringLiteral("Кассир"));
    addOper(-3, 0, QStringLiteral("Удалённый"));
    addOper(4, 4, QStringLiteral("Шаблон"));
  }
  ~Operators() { operList().Clear(); }
};

}  // namespace

TEST(UserRightKlWindow, SavesTheGroupsRowsAndTheCheckReadsThem) {
  test::StoreFolder folder;
  ScopedRecordingPresenter boxes;
  Operators ops;
  test::TableKlients klients;
  klients.names.insert(150, QStringLiteral("Розница"));
  klients.groups.insert(1005, 150);
  const QString db = globals().DirCommon + QStringLiteral("/DopInfKl.db");
  QObject* o = windowRegistry().create({QStringLiteral("TFormUserRightKl"), 6, {}, nullptr, {150}});
  QPointer<TFormUserRightKl> w = dynamic_cast<TFormUserRightKl*>(o);
  ASSERT_TRUE(w);
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Права доступа к [150] Розница"));
  ASSERT_EQ(w->CheckList->count(), 5);
  QStringList texts;
  for (int i = 0; i < 5; ++i) {
    texts << w->CheckList->item(i)->text();
    EXPECT_EQ(w->CheckList->item(i)->checkState(), Qt::Unchecked);
  }
  EXPECT_TRUE(texts.contains(QStringLiteral("Кассир [1]")));
  EXPECT_TRUE(texts.contains(QStringLiteral("Кассир [2]")));
  EXPECT_TRUE(texts.contains(QStringLiteral("Удалённый [3]")));
  for (int i = 0; i < 5; ++i)
    if (w->CheckList->item(i)->text() == QStringLiteral("Кассир [2]")) w->CheckList->item(i)->setCheckState(Qt::Checked);
  w->ButSaveClick();
  EXPECT_EQ(sqlite3(db, QStringLiteral("SELECT code_user, code_kl FROM tab_ur")), QStringLiteral("2|150"));
  EXPECT_EQ(sqlite3(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index'")),
            QStringLiteral("ind_tab_ur"));

  // The check of a client goes by its group's row.
  InstallOperStorage();
  globals().FlagVideoS = true;
  globals().ProtectKl = true;
  for (int code : {1, 2}) {
    globals().CurOperCode = code;
    EXPECT_EQ(operList().IsAccessR(0, 1005, false), code == 2) << code;
  }
  setOperStorage(nullptr);

  // Reopened, the row is ticked; saving none leaves the group without rows.
  QPointer<TFormUserRightKl> again = new TFormUserRightKl(nullptr, 150);
  int ticked = 0;
  for (int i = 0; i < again->CheckList->count(); ++i) ticked += again->CheckList->item(i)->checkState() == Qt::Checked;
  EXPECT_EQ(ticked, 1);
  for (int i = 0; i < again->CheckList->count(); ++i) again->CheckList->item(i)->setCheckState(Qt::Unchecked);
  again->ButSaveClick();
  EXPECT_EQ(sqlite3(db, QStringLiteral("SELECT COUNT(*) FROM tab_ur")), QStringLiteral("0"));
}

TEST(UserRightKlWindow, AFailedSaveKeepsTheOldRowsAndSaysSo) {
  test::StoreFolder folder;
  ScopedRecordingPresenter boxes;
  Operators ops;
  const QString db = globals().DirCommon + QStringLiteral("/DopInfKl.db");
  QString error;
  ASSERT_TRUE(SaveUserRightKl(150, {1, 2}, error));
  // Inserts of this group now fail: the delete must be undone with them.
  sqlite3(db, QStringLiteral("CREATE TRIGGER no_ins BEFORE INSERT ON tab_ur BEGIN SELECT RAISE(FAIL, 'refused'); END"));
  QPointer<TFormUserRightKl> w = new TFormUserRightKl(nullptr, 150);
  w->ButSaveClick();
  EXPECT_EQ(sqlite3(db, QStringLiteral("SELECT code_user FROM tab_ur ORDER BY code_user")), QStringLiteral("1\n2"));
  ASSERT_EQ(boxes.rec.journal.size(), 1);
  EXPECT_TRUE(boxes.rec.journal[0].text.startsWith(QStringLiteral("Права доступа не сохранены")));
  EXPECT_TRUE(w->isVisible() || !w.isNull());
  EXPECT_FALSE(TabUrHasRow(150, 3));
}

namespace {

std::vector<MenuNode> menus(bool showSecond) {
  auto leaf = [](const char* name, const char* caption, bool visible = true) {
    return MenuNode{QString::fromLatin1(name), QString::fromUtf8(caption), visible, {}};
  };
  MenuNode reports{QStringLiteral("MReports"), QStringLiteral("&Отчеты"), true, {}};
  reports.children.push_back(MenuNode{QStringLiteral("MSub"), QStringLiteral("Остатки"), true,
                                      {leaf("N1", "Остатки товаров"), leaf("Sep", "-"),
                                       MenuNode{QStringLiteral("MDeep"), QStringLiteral("Ещё"), true,
                                                {leaf("N2", "Движение"), leaf("N3", "Скрытый", false)}}}});
  reports.children.push_back(leaf("N4", "Расчеты", showSecond));
  reports.children.push_back(MenuNode{QStringLiteral("MHidden"), QStringLiteral("Скрытое"), false, {leaf("N5", "Нет")}});
  MenuNode control{QStringLiteral("MControl"), QStringLiteral("&Управление"), true, {leaf("N6", "Журнал")}};
  MenuNode docs{QStringLiteral("MDocs"), QStringLiteral("&Документы"), true, {leaf("N7", "Накладные")}};
  return {docs, reports, control};
}

QStringList captions(const QListWidget* l) {
  QStringList out;
  for (int i = 0; i < l->count(); ++i) out << l->item(i)->text();
  return out;
}

}  // namespace

TEST(SetBestWindow, StoredPositionsComeBackInOrderAndAreSavedAgainFromZero) {
  test::StoreFolder folder;
  ScopedRecordingPresenter boxes;
  bool second = true;
  setMainMenuTree([&] { return menus(second); });
  globals().CurOperCode = 5;
  const QString ini = globals().DirCommon + QStringLiteral("/menu.ini");
  test::writeFile(ini, cp::toCp1251(QStringLiteral("[Оператор5]\r\nN1=5\r\nN2=2\r\nN4=9\r\n[Оператор7]\r\nN6=0\r\n")));
  AssignFileNames();
  QPointer<TFormSetBest> w = new TFormSetBest;
  EXPECT_EQ(captions(w->DstList), (QStringList{QStringLiteral("Движение"), QStringLiteral("Остатки товаров"),
                                               QStringLiteral("Расчеты")}));
  EXPECT_EQ(captions(w->SrcList), (QStringList{QStringLiteral("Журнал")}));
  w->OKBtnClick();
  const QString saved = cp::fromCp1251(test::readFile(ini));
  EXPECT_TRUE(saved.contains(QStringLiteral("[Оператор5]\r\nN2=0\r\nN1=1\r\nN4=2\r\n"))) << saved.toStdString();
  EXPECT_TRUE(saved.contains(QStringLiteral("[Оператор7]\r\nN6=0\r\n")));

  // A hidden item is not offered and leaves the section at the next save.
  second = false;
  QPointer<TFormSetBest> w2 = new TFormSetBest;
  EXPECT_EQ(captions(w2->DstList), (QStringList{QStringLiteral("Движение"), QStringLiteral("Остатки товаров")}));
  w2->DstList->item(1)->setSelected(true);
  w2->SBUpClick();
  w2->SrcList->item(0)->setSelected(true);
  w2->IncludeBtnClick();  // "Журнал" joins at the end
  EXPECT_EQ(captions(w2->DstList), (QStringList{QStringLiteral("Остатки товаров"), QStringLiteral("Движение"),
                                                QStringLiteral("Журнал")}));
  w2->OKBtnClick();
  EXPECT_TRUE(cp::fromCp1251(test::readFile(ini)).contains(QStringLiteral("[Оператор5]\r\nN1=0\r\nN2=1\r\nN6=2\r\n")));

  // An empty choice leaves the section empty.
  QPointer<TFormSetBest> w3 = new TFormSetBest;
  w3->ExcAllBtnClick();
  EXPECT_FALSE(w3->ExcludeBtn->isEnabled());
  w3->OKBtnClick();
  globals().CurOperCode = 6;  // no section: everything on the left
  QPointer<TFormSetBest> w4 = new TFormSetBest;
  EXPECT_EQ(w4->DstList->count(), 0);
  EXPECT_EQ(w4->SrcList->count(), 3);
  globals().CurOperCode = 5;
  QPointer<TFormSetBest> w5 = new TFormSetBest;
  EXPECT_EQ(w5->DstList->count(), 0);
  setMainMenuTree(nullptr);
}

TEST(EdDopNWindow, MissingFileShowsOnesAndSavesBothOrNeither) {
  test::StoreFolder folder;
  ScopedRecordingPresenter boxes;
  const QString lastn = globals().DirCommon + QStringLiteral("/lastn.dat");
  QPointer<TFormEdDopN> w = dynamic_cast<TFormEdDopN*>(windowRegistry().create({QStringLiteral("TFormEdDopN"), 6, {}, nullptr, {}}));
  ASSERT_TRUE(w);
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Дополнительные номера"));
  EXPECT_EQ(w->EdSF->text(), QStringLiteral("1"));
  EXPECT_EQ(w->EdPKO->text(), QStringLiteral("1"));
  EXPECT_EQ(test::readFile(lastn), test::hex("01000000 01000000 01000000 01000000"));
  w->EdSF->setText(QStringLiteral("125"));
  w->EdPKO->setText(QStringLiteral("4x"));
  w->ButSaveClick();
  EXPECT_EQ(test::readFile(lastn), test::hex("01000000 01000000 01000000 01000000"));
  ASSERT_EQ(boxes.rec.journal.size(), 1);
  w->EdPKO->setText(QStringLiteral("40"));
  w->ButSaveClick();
  EXPECT_EQ(test::readFile(lastn), test::hex("7d000000 28000000 01000000 01000000"));
  QPointer<TFormEdDopN> again = new TFormEdDopN;
  EXPECT_EQ(again->EdSF->text(), QStringLiteral("125"));
  EXPECT_EQ(again->EdPKO->text(), QStringLiteral("40"));
  again->EdSF->setText(QStringLiteral("7"));
  again->ButNotSave->click();
  EXPECT_EQ(ReadDopNumbers(), std::make_pair(125, 40));
}

namespace {
class EdDopNSql : public test::SqlFixture {
 protected:
  void SetUp() override {
    SqlFixture::SetUp();
    DataMod().DisConnectDB();
  }
  void TearDown() override { DataMod().DisConnectDB(); }
};
}  // namespace

TEST_F(EdDopNSql, CountersOfTheDatabase) {
  EXPECT_EQ(ReadDopNumbers(), std::make_pair(1, 1));
  EXPECT_TRUE(SaveDopNumbers(QStringLiteral("125"), QStringLiteral(" 40")));
  EXPECT_EQ(ReadDopNumbers(), std::make_pair(125, 40));
  EXPECT_FALSE(SaveDopNumbers(QStringLiteral(""), QStringLiteral("3")));
  EXPECT_EQ(ReadDopNumbers(), std::make_pair(125, 40));
}
