// The ST02 card: its fields, the extra information of the local file, the
// goods numbers of new items, and the customer blocks.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QSet>
#include <memory>

#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/records/RecordBytes.h"
#include "db/dm/Journals.h"
#include "support/SqlFixture.h"
#include "goods/info/DopTovInfo.h"
#include "goods/GoodsCardCalc.h"
#include "goods/RecPos.h"
#include "goods/ui/card/FormNewPosST.h"
#include "store/FileTable.h"
#include "support/StoreFixture.h"
#include "support/TestUtil.h"

using namespace lmw;
using namespace lmw::goods;

namespace {

QString sqliteTool(const QString& file, const QString& sql) {
  QProcess p;
  p.start(QStringLiteral("sqlite3"), {file, sql});
  if (!p.waitForFinished(20000) || p.exitCode() != 0)
    return QStringLiteral("<sqlite3 failed: %1>").arg(QString::fromUtf8(p.readAllStandardError()));
  return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

void writeCounter(const QString& common, int32_t n) {
  unsigned char b[4];
  rec::setI32(b, 0, n);
  test::writeFile(common + "/l_nn.dat", QByteArray(reinterpret_cast<const char*>(b), 4));
}

std::unique_ptr<TFormNewPosST02> openSt02() {
  auto w = std::make_unique<TFormNewPosST02>();
  w->setAttribute(Qt::WA_DeleteOnClose, false);
  w->FormCreate();
  return w;
}

// A new item with a name: a card without one is not accepted.
void InitNamedNewPos() {
  InitNewPos();
  RecPos().name = "Товар";
}

// New items accepted one after another on the card, each with one line of
// information naming it; their goods numbers.
QList<int32_t> acceptNewItems(const QString& prefix, int count) {
  QList<int32_t> numbers;
  for (int i = 0; i < count; ++i) {
    InitNewPos();
    auto w = openSt02();
    w->EdName->setText(prefix + QString::number(i));
    w->EdDopInfo[0]->setText(prefix + QString::number(i));
    if (!w->ButtonSaveClick()) return {};
    numbers << static_cast<int32_t>(RecPos().nn);
  }
  return numbers;
}

struct St02Env {
  test::StoreFolder folder;
  ScopedRecordingPresenter boxes;
  St02Env() {
    ResetGoodsCardState();
    globals().DopInfoTov = true;
    writeCounter(globals().DirCommon, 5000);
  }
  ~St02Env() { ResetGoodsCardState(); }
  QString file() const { return globals().DirCommon + "/DopInfKl.db"; }
};

}  // namespace

TEST(GoodsCardSt02, FieldsOldValuesKindsAndDates) {
  St02Env env;
  globals().DopInfoTov = false;
  TRecPos& r = RecPos();
  InitNewPos();
  r.nn = 2000;
  r.StNac[4] = 5;  // a kind without a choice
  r.StNac[5] = 1;
  r.StNac2[6] = 10;
  r.StNac2[4] = 2;
  r.name = QString(120, '_');
  auto w = openSt02();
  EXPECT_EQ(w->windowTitle(), "02 Характеристики товара");
  EXPECT_EQ(w->CBDopCen[0]->currentIndex(), -1);
  EXPECT_EQ(w->CBDopCen[1]->currentIndex(), 1);
  EXPECT_EQ(w->LabNameCount->text(), "0/120");
  EXPECT_TRUE(w->PanelInfo->isHidden());
  EXPECT_TRUE(w->CBoxAct->isHidden());
  w->EdName->setText("Сок");
  EXPECT_EQ(w->LabNameCount->text(), "3/120");
  w->EdDayCount->setText("-30");
  w->EdQuantum->setText("12x");
  w->EdDopCen[2]->setText("3,5");
  w->MEdDatFix->setText("01.01.00");
  w->EdName61->setText(QString(40, 'b'));
  ASSERT_TRUE(w->ButtonSaveClick());
  EXPECT_EQ(r.StNac[4], -1);
  EXPECT_EQ(r.StNac[5], 1);
  EXPECT_EQ(r.StNac2[6], 30);
  EXPECT_EQ(r.StNac2[4], 2);
  EXPECT_NEAR(r.StNac[3], 3.5, 1e-9);
  EXPECT_EQ(r.dat_r, 200101);
  EXPECT_EQ(r.name61, QString(30, 'b'));
  EXPECT_EQ(r.nn, 2000);
}

TEST(GoodsCardSt02, TheCurrencyLayoutEditsOnlyPriceThree) {
  St02Env env;
  globals().FlagUseVal = globals().UseRub = true;
  InitNamedNewPos();
  RecPos().StNac[1] = 8;
  RecPos().StNac2[5] = 4;
  auto w = openSt02();
  w->DisableCurrencyFields();
  EXPECT_FALSE(w->EdDopCen[0]->isEnabled());
  EXPECT_EQ(w->EdReserv->text(), "");
  w->EdDopCen[2]->setText("9");
  ASSERT_TRUE(w->ButtonSaveClick());
  EXPECT_EQ(RecPos().StNac[3], 9);
  EXPECT_EQ(RecPos().StNac[1], 8);
  EXPECT_EQ(RecPos().StNac2[5], 4);
}

// A new item gets its goods number when the card is accepted, and its row
// is written under it; the texts are stored as typed, a double quote as a
// blank.
TEST(GoodsCardSt02, ExtraInformationIsStoredUnderTheNewNumber) {
  St02Env env;
  InitNamedNewPos();
  auto w = openSt02();
  EXPECT_FALSE(w->PanelInfo->isHidden());
  const QString typed[5] = {"Экран 15\" дюймов", "O'Neil's", "a; DROP TABLE tab_dop_tov_info; --", "info_1",
                            "\"\""};
  for (int i = 0; i < 5; ++i) w->EdDopInfo[static_cast<size_t>(i)]->setText(typed[i]);
  ASSERT_TRUE(w->ButtonSaveClick());
  EXPECT_EQ(RecPos().nn, 5000);
  const QString row = sqliteTool(env.file(), "SELECT info_1, info_2, info_3, info_4, info_5 FROM tab_dop_tov_info "
                                             "WHERE code_tov = 5000");
  EXPECT_EQ(row, "Экран 15  дюймов|O'Neil's|a; DROP TABLE tab_dop_tov_info; --|info_1|");
  EXPECT_EQ(sqliteTool(env.file(), "SELECT length(info_5) FROM tab_dop_tov_info"), "2");
  // Opened again, the card shows the stored lines.
  auto again = openSt02();
  EXPECT_EQ(again->EdDopInfo[1]->text(), "O'Neil's");
  EXPECT_EQ(again->EdDopInfo[0]->text(), "Экран 15  дюймов");
  // Without the switch a new item keeps number 0.
  globals().DopInfoTov = false;
  InitNamedNewPos();
  ASSERT_TRUE(openSt02()->ButtonSaveClick());
  EXPECT_EQ(RecPos().nn, 0);
}

TEST(GoodsCardSt02, AnUnreadableFileLeavesTheLinesEmptyWithoutABox) {
  St02Env env;
  test::writeFile(env.file(), QByteArray("not a database at all, not at all", 33));
  InitNamedNewPos();
  RecPos().nn = 3000;
  auto w = openSt02();
  w->EdDopInfo[0]->setText("x");
  env.boxes.rec.clear();
  EXPECT_TRUE(w->ButtonSaveClick());
  EXPECT_TRUE(env.boxes.rec.journal.isEmpty());
  TDopTovInfo info(env.file());
  EXPECT_FALSE(info.OpenDopTovInfo());
}

// Two workstations accept new items at the same time: every goods number
// once. The other workstation is this test program started again.
TEST(GoodsCardSt02, TwoProcessesGetDistinctGoodsNumbers) {
  St02Env env;
  const int kEach = 25;
  QProcess child;
  QProcessEnvironment pe = QProcessEnvironment::systemEnvironment();
  pe.insert("LMW_CARDS_CHILD_BASE", globals().DirBase);
  child.setProcessEnvironment(pe);
  child.start(QCoreApplication::applicationFilePath(),
              {"--gtest_also_run_disabled_tests", "--gtest_filter=DISABLED_GoodsCardSt02Child.AcceptsNewItems"});
  ASSERT_TRUE(child.waitForStarted());
  const QList<int32_t> mine = acceptNewItems("P", kEach);
  ASSERT_TRUE(child.waitForFinished(120000));
  ASSERT_EQ(child.exitCode(), 0) << child.readAllStandardOutput().toStdString();
  ASSERT_EQ(mine.size(), kEach);
  QSet<int32_t> all(mine.begin(), mine.end());
  EXPECT_EQ(all.size(), kEach);
  EXPECT_EQ(sqliteTool(env.file(), "SELECT COUNT(DISTINCT code_tov) FROM tab_dop_tov_info"), "50");
  EXPECT_EQ(sqliteTool(env.file(), "SELECT COUNT(*) FROM tab_dop_tov_info WHERE info_1 LIKE 'C%'"), "25");
  for (int32_t n : mine)
    EXPECT_TRUE(sqliteTool(env.file(), QString("SELECT info_1 FROM tab_dop_tov_info WHERE code_tov = %1").arg(n))
                    .startsWith("P"));
  EXPECT_EQ(sqliteTool(env.file(), "SELECT MIN(code_tov) || '-' || MAX(code_tov) FROM tab_dop_tov_info"),
            "5000-5049");
}

// The other workstation of the test above (a disabled suite that it starts).
TEST(DISABLED_GoodsCardSt02Child, AcceptsNewItems) {
  const QString base = qEnvironmentVariable("LMW_CARDS_CHILD_BASE");
  ASSERT_FALSE(base.isEmpty());
  ScopedGlobals keep;
  ScopedRecordingPresenter boxes;
  globals().DirBase = base;
  globals().DirCommon = base + "/COMMON";
  globals().DopInfoTov = true;
  AssignFileNames();
  EXPECT_EQ(acceptNewItems("C", 25).size(), 25);
  ResetGoodsCardState();
}

// For "Brosk" the ДК/ДМ boxes and the marking list show one byte; the last
// change of either is what is stored.
TEST(GoodsCardSt02, BroskBoxesAndMarkingShareTheByte) {
  St02Env env;
  globals().DopInfoTov = false;
  globals().ConfigCode = "Brosk";
  InitNamedNewPos();
  RecPos().art3 = 2;
  auto w = openSt02();
  EXPECT_FALSE(w->CBoxDK->isHidden());
  EXPECT_FALSE(w->CBoxDK->isChecked());
  EXPECT_TRUE(w->CBoxDM->isChecked());
  EXPECT_EQ(w->ComBoxMark->currentIndex(), 2);
  w->CBoxDK->setChecked(true);
  EXPECT_EQ(w->ComBoxMark->currentIndex(), 3);
  ASSERT_TRUE(w->ButtonSaveClick());
  EXPECT_EQ(RecPos().art3, 3);
  w = openSt02();
  w->ComBoxMark->setCurrentIndex(1);
  EXPECT_TRUE(w->CBoxDK->isChecked());
  EXPECT_FALSE(w->CBoxDM->isChecked());
  ASSERT_TRUE(w->ButtonSaveClick());
  EXPECT_EQ(RecPos().art3, 1);
}

namespace {

class GoodsCardVarnet : public test::SqlFixture {
 protected:
  void TearDown() override {
    DataModJournals().DisConnectDB();
    ResetGoodsCardState();
  }
};

}  // namespace

// The ticks of "Varnet" go to the database lists and come back when the
// card opens again.
TEST_F(GoodsCardVarnet, TicksAreStoredAndShownAgain) {
  ScopedRecordingPresenter boxes;
  globals().ConfigCode = "Varnet";
  InitNamedNewPos();
  RecPos().nn = 4321;
  {
    auto w = openSt02();
    EXPECT_FALSE(w->CBoxAct->isHidden());
    EXPECT_FALSE(w->CBoxAct->isChecked());
    EXPECT_TRUE(w->CBoxAct->isEnabled());
    w->CBoxAct->setChecked(true);
    w->CBoxAkc->setChecked(true);
    w->CBoxControlBox->setChecked(true);
    w->EdBoxCount->setText("12");
    ASSERT_GE(w->CBoxBoxType->count(), 2);
    w->CBoxBoxType->setCurrentIndex(1);
    ASSERT_TRUE(w->ButtonSaveClick());
  }
  const int boxType = DataModJournals().GetBoxType(4321);
  EXPECT_GT(boxType, 0);
  DataModJournals().DisConnectDB();
  {
    auto w = openSt02();
    EXPECT_TRUE(w->CBoxAct->isChecked());
    EXPECT_TRUE(w->CBoxAkc->isChecked());
    EXPECT_TRUE(w->CBoxControlBox->isChecked());
    EXPECT_EQ(w->EdBoxCount->text(), "12");
    EXPECT_EQ(w->CBoxBoxType->currentIndex(), 1);
    w->CBoxAkc->setChecked(false);
    ASSERT_TRUE(w->ButtonSaveClick());
  }
  EXPECT_FALSE(DataModJournals().TestAkc(4321));
  EXPECT_TRUE(DataModJournals().TestActTov(4321));
  // A new item (no number yet) cannot be ticked.
  InitNewPos();
  auto w = openSt02();
  EXPECT_FALSE(w->CBoxAct->isEnabled());
  EXPECT_FALSE(w->EdBoxCount->isEnabled());
}

// For "Kamvel" the ST03 card keeps the item in the action list of the
// local file; a new item cannot be ticked, other customers never see it.
TEST(GoodsCardSt03, KamvelActionList) {
  St02Env env;
  globals().ConfigCode = "Kamvel";
  InitNamedNewPos();
  RecPos().nn = 7001;
  auto open03 = [] {
    auto w = std::make_unique<TFormNewPosST03>();
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->FormCreate();
    return w;
  };
  auto w = open03();
  EXPECT_FALSE(w->CBoxActTov->isHidden());
  EXPECT_FALSE(w->CBoxActTov->isChecked());
  w->CBoxActTov->setChecked(true);
  ASSERT_TRUE(w->ButtonSaveClick());
  EXPECT_EQ(sqliteTool(env.file(), "SELECT model FROM tab_list_act_tov"), "7001");
  w = open03();
  EXPECT_TRUE(w->CBoxActTov->isChecked());
  w->CBoxActTov->setChecked(false);
  ASSERT_TRUE(w->ButtonSaveClick());
  EXPECT_EQ(sqliteTool(env.file(), "SELECT COUNT(*) FROM tab_list_act_tov"), "0");
  InitNewPos();
  EXPECT_FALSE(open03()->CBoxActTov->isEnabled());
  globals().ConfigCode.clear();
  EXPECT_TRUE(open03()->CBoxActTov->isHidden());
}
