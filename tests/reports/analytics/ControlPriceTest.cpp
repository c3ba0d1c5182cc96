// The price-list zero position control in both storage modes: the codes of
// the ticked lists without stock against the fixture's reading of the
// same store (text order, once each, 0.001 counting as stock, groups and
// accounts), from the window of the menu row; the lock given back.
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <cstring>
#include <new>

#include "base/text/CodePage.h"
#include "common/CodeSets.h"
#include "reports/analytics/AnalyticsTestSupport.h"
#include "reports/analytics/misc/ControlPrice.h"
#include "reports/analytics/ui/AnalyticsWindows.h"
#include "reports/analytics/misc/ui/FormRepControlPrice.h"
#include "shell/menu/MainMenuTable.h"
#include "shell/WindowRegistry.h"
#include "store/lock/FlatStoreLock.h"
#include "store/NamedLists.h"
#include "store/records/RecordsPrices.h"
#include "store/TypedFile.h"
#include "support/SharedState.h"

namespace lmw {
namespace {

// The quantities sit on the edges of having no stock: 9 holds zero, 10 holds 0.001, 11 is below
// zero, and 12 has its 5 in account 2 with nothing listed for account 1. Group 3 holds 11 and 100
// and group 2 the rest, so the group and account choices have codes to tell apart. Code 13 of the
// lists has no stock row at all.
const char* const kPriceStore = R"({
  "whole": true, "ks": 3,
  "clients": {"1001": [101, "Покупатель"]},
  "names": {"1": "Склад", "2": "Магазин", "101": "Покупатели"},
  "stock_sql": true,
  "stock": [
    {"model": 9, "name": "Чай", "s": 2, "z_c": 1, "kol": {"1": 0}},
    {"model": 10, "name": "Кофе", "s": 2, "z_c": 1, "kol": {"1": 0.001}},
    {"model": 11, "name": "Соль", "s": 3, "z_c": 1, "kol": {"1": -2}},
    {"model": 12, "name": "Сахар", "s": 2, "z_c": 1, "kol": {"2": 5}},
    {"model": 100, "name": "Мука", "s": 3, "z_c": 1, "kol": {"1": 3}}
  ]
})";

// Two ticked lists sharing code 9; one never ticked.
const QJsonObject kLists{{"опт", QJsonArray{QJsonArray{9, 2}, QJsonArray{10, 2}, QJsonArray{11, 3}, QJsonArray{12, 2},
                                          QJsonArray{13, 2}}},
                         {"розн", QJsonArray{QJsonArray{9, 2}, QJsonArray{100, 3}}},
                         {"лишний", QJsonArray{QJsonArray{55, 2}}}};

// Each pair becomes one TPrice record, the code in NN and the group in Gr, at consecutive
// positions from 0. This has to run before runCases creates the window, which is expected to offer
// all three list names.
void writePriceLists() {
  QDir().mkpath(globals().DirBase + QStringLiteral("/PRICE"));
  for (auto it = kLists.begin(); it != kLists.end(); ++it) {
    TypedFile<TPrice> f(reports::TRepControlPrice::PriceFile(it.key()));
    f.rewrite();
    qint64 i = 0;
    for (const QJsonValue v : it.value().toArray()) {
      TPrice p;
      p.setNN(v.toArray()[0].toInt());
      p.setGr(uint8_t(v.toArray()[1].toInt()));
      f.write(i++, p);
    }
    f.close();
  }
}

// The cases through the window: all groups and accounts, group 3 only,
// account 1 marked, nothing ticked.
void runCases(const QString& desc, RecordingPresenter& boxes) {
  const test::ScopedSharedLists keep;
  // Group g goes into slot g - 1, so groups 2 and 3 fill slots 1 and 2. They are set before the
  // window is created because its group list is checked for at least two entries.
  for (int g : {2, 3}) {
    namedLists().GrupNames[size_t(g - 1)].setNom(g);
    namedLists().GrupNames[size_t(g - 1)].setKod(uint8_t(g));
    namedLists().GrupNames[size_t(g - 1)].setName(g == 2 ? QStringLiteral("Чай") : QStringLiteral("Бакалея"));
  }
  shell::WindowRegistry reg;
  reports::registerAnalyticsWindows(reg);
  const shell::MenuRow* row = shell::FindMenuRow(QStringLiteral("MenuControlP"));
  ASSERT_TRUE(row);
  shell::WindowRequest req;
  req.className = QString::fromLatin1(row->cls);
  std::unique_ptr<reports::TFormRepControlPrice> w(qobject_cast<reports::TFormRepControlPrice*>(reg.create(req)));
  ASSERT_TRUE(w);
  // The unique_ptr owns the window, so a close must not delete it as well.
  w->setAttribute(Qt::WA_DeleteOnClose, false);
  w->show();
  ASSERT_EQ(w->CLBoxPrice->count(), 3);
  ASSERT_GE(w->CLBoxGr->count(), 2);
  struct Case {
    QStringList ticked;
    QList<int> groups;
    int sh;
    QList<int> marked;
  } cases[] = {{{"опт", "розн"}, {}, -1, {}},
               {{"опт", "розн"}, {3}, -1, {}},
               {{"опт", "розн"}, {}, 1, {1}},
               {{"опт"}, {}, 2, {}},
               {{}, {}, -1, {}}};
  // One window serves all the cases in turn. Each pass therefore sets every tick both on and off
  // and gives the account again, or the choices of the case before would carry over.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ticked.join(',').toStdString() + " sh " + std::to_string(c.sh));
    for (int i = 0; i < w->CLBoxPrice->count(); ++i)
      w->CLBoxPrice->item(i)->setCheckState(c.ticked.contains(w->CLBoxPrice->item(i)->text()) ? Qt::Checked
                                                                                             : Qt::Unchecked);
    // Groups are matched by the number in the item's user data, not by the text shown.
    for (int i = 0; i < w->CLBoxGr->count(); ++i)
      w->CLBoxGr->item(i)->setCheckState(c.groups.contains(w->CLBoxGr->item(i)->data(Qt::UserRole).toInt())
                                             ? Qt::Checked
                                             : Qt::Unchecked);
    // One bit per account: byte h / 8, bit h % 8, so account 1 turns byte 0 into 2. Thirteen bytes
    // cover accounts 0 to 103; a larger number in a case would write past the array.
    std::array<uint8_t, 13> marked{};
    for (int h : c.marked) marked[size_t(h / 8)] |= uint8_t(1 << (h % 8));
    w->SetAccount(c.sh, marked);
    // Marks win over the single account: the third case passes sh 1 together with mark 1 and shows
    // "Выборка", while sh 2 without marks shows that account's name from the store.
    EXPECT_EQ(w->LabSh->text(), !c.marked.isEmpty() ? QStringLiteral("Выборка")
                                : c.sh == -1        ? QStringLiteral("Все")
                                                    : QStringLiteral("Магазин"));
    w->ButtonWork->click();
    EXPECT_EQ(flatStoreLockDepth(), 0);
    QJsonArray ticked, groups, marks;
    for (const QString& t : c.ticked) ticked.append(t);
    for (int g : c.groups) groups.append(g);
    for (int h : c.marked) marks.append(h);
    const QJsonArray ref = test::analyticsReference(QStringLiteral("controlp"), desc,
                                                    QJsonObject{{"lists", kLists},
                                                                {"ticked", ticked},
                                                                {"groups", groups},
                                                                {"sh", c.sh},
                                                                {"marked", marks}})
                               .array();
    const QStringList text =
        cp::fromCp1251(test::readFile(globals().DirTemp + QStringLiteral("/contrP-FormRepControlPrice.txt")))
            .split(QStringLiteral("\r\n"));
    ASSERT_GE(text.size(), 5);
    EXPECT_EQ(text[2], QStringLiteral("Контроль нулевых позиций в прайс-листах "));
    QStringList expected{QString()};
    for (const QJsonValue v : ref) expected << v.toString();
    expected << QString() << QString();
    EXPECT_EQ(text.mid(3).join("|").toStdString(), expected.join("|").toStdString());
  }
  // A code outside the accounts changes nothing.
  w->SetAccount(500, {});
  // The last case left the account at -1, so "Все" is simply the text from before the call.
  // Another closing case would need another expected text here.
  EXPECT_EQ(w->LabSh->text(), QStringLiteral("Все"));
  // A ticked list that cannot be read ends the run with a message and gives
  // the store's lock back.
  const QString bad = reports::TRepControlPrice::PriceFile(QStringLiteral("опт"));
  // A directory under the list's name cannot be opened as a file. The file goes first, since
  // mkpath cannot create a directory over it. The list is not written again, so this step has to
  // stay the last one.
  QFile::remove(bad);
  QDir().mkpath(bad);
  for (int i = 0; i < w->CLBoxPrice->count(); ++i) w->CLBoxPrice->item(i)->setCheckState(Qt::Checked);
  boxes.clear();
  w->ButtonWork->click();
  EXPECT_EQ(flatStoreLockDepth(), 0);
  EXPECT_EQ(boxes.journal.size(), 1);
  QDir(bad).removeRecursively();
}

TEST(ControlPriceFile, ListsTheCodesWithoutStock) {
  test::ReportEnv env;
  test::AnalyticsNames names(kPriceStore);
  globals().KSMax = 3;
  globals().FlagSQL = false;
  AssignFileNames();
  QTemporaryDir dir;
  const QString desc = test::writeAnalyticsStore(dir, kPriceStore);
  writePriceLists();
  runCases(desc, env.boxes.rec);
}

// A record's group byte runs to 255, the set of groups holds 208: a group
// beyond it is in no choice and is never read from past the set (the run's
// object sits in memory that held all ones, as a heap block may).
TEST(ControlPriceFile, AGroupBeyondTheSetNeverPasses) {
  test::ReportEnv env;
  globals().FlagSQL = false;
  AssignFileNames();
  QDir().mkpath(globals().DirBase + QStringLiteral("/PRICE"));
  {
    TypedFile<TPrice> f(reports::TRepControlPrice::PriceFile(QStringLiteral("группы")));
    f.rewrite();
    qint64 i = 0;
    // The codes are 1000 + g, so each result names its group. 207 is the last number the set holds
    // and 208 the first beyond it. Group 2 is within range but not chosen, so it also shows that
    // the set starts out empty in spite of the filled memory.
    for (int g : {3, 207, 208, 215, 230, 247, 255, 2}) {
      TPrice p;
      p.setNN(1000 + g);
      p.setGr(uint8_t(g));
      f.write(i++, p);
    }
    f.close();
  }
  alignas(reports::TRepControlPrice) unsigned char room[sizeof(reports::TRepControlPrice)];
  std::memset(room, 0xFF, sizeof room);
  // Written without parentheses on purpose: with them, a class that has no constructor of its own
  // would be zeroed first and the 0xFF bytes lost.
  auto* r = new (room) reports::TRepControlPrice;
  includeInSet(r->SetGr, 3);
  includeInSet(r->SetGr, 207);
  r->Lists = {QStringLiteral("группы")};
  r->ReadLists();
  QStringList codes;
  for (const auto& [k, v] : r->ListT) codes << k;
  // An object built in place is not destroyed by leaving the scope, so the destructor is called by
  // hand, after the codes have been copied out.
  r->~TRepControlPrice();
  EXPECT_EQ(codes, (QStringList{QStringLiteral("1003"), QStringLiteral("1207")}));
  EXPECT_EQ(flatStoreLockDepth(), 0);
}

class ControlPriceSql : public test::AnalyticsSql {
 protected:
  void SetUp() override { load(kPriceStore); }
};

TEST_F(ControlPriceSql, ListsTheCodesWithoutStock) {
  test::AnalyticsNames names(kPriceStore);
  globals().FlagSQL = true;
  writePriceLists();
  // A failed ASSERT inside runCases returns from that function only, so the flag below is still
  // put back for the tests that follow.
  runCases(desc, env->boxes.rec);
  globals().FlagSQL = false;
}

}  // namespace
}  // namespace lmw
