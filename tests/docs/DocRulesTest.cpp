// Totals, price routines, checks, the goods list, line entry, autosave and
// the protocol records of the document editors.
#include <QFile>

#include <QDir>
#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <set>
#include <utility>
#include "DocsFixture.h"
#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/NumberText.h"
#include "base/records/Real48.h"
#include "base/Rounding.h"
#include "common/PleaseWait.h"
#include "common/StGCollect.h"
#include "docs/DocDialogs.h"
#include "model/goods/BzElem.h"
#include "model/journals/ListElems.h"
#include "model/docs/NkElem.h"
#include "model/journals/OperList.h"
#include "platform/fs/IoError.h"
#include "platform/fs/MappedFile.h"
#include "store/lock/FlatStoreLock.h"
#include "store/NamedLists.h"
#include "store/records/RecordsPrices.h"
#include "support/TestUtil.h"

namespace lmw::test {

class DocRules : public DocsFile {
 protected:
  TNakl nk{QStringLiteral("FormNakl")};
  void addLine(double kol, double czg, double cen = 0, double pnds = 0) {
    Prihod_2 t =
        line(2000 + nk.StGBody().Count(), QStringLiteral("Л") + QString::number(nk.StGBody().Count()), kol, czg);
    t.setCen(cen);
    t.setPnds(pnds);
    nk.StGBody().AtInsert(nk.StGBody().Count(), std::make_unique<TNkElem>(TNkElem::Create02(t)));
  }
  void load() {
    nk.zn.setH(0);
    nk.ReloadBaza();
  }
  TBzElem* item(double code) {
    for (int i = 0; i < nk.StGBaza().Count(); ++i)
      if (nk.BazaItem(i)->b.model() == code) return nk.BazaItem(i);
    return nullptr;
  }
};

TEST_F(DocRules, TotalsOverLinesAndChosenGoods) {
  EXPECT_EQ(nk.Summa_czg(), 0);
  addLine(3, 33.33, 30, 20);
  EXPECT_NEAR(nk.Summa_czg(), 99.99, 1e-9);
  EXPECT_DOUBLE_EQ(nk.Summa_cen(), 90);
  EXPECT_DOUBLE_EQ(nk.Summa_NDS(), 18);
  EXPECT_NEAR(nk.Summa_nds_1(), 16.67, 1e-9);  // VAT within 99.99 at 20 %
  addLine(-1, 10);
  EXPECT_DOUBLE_EQ(nk.Summa_kol(), 2);
  EXPECT_TRUE(nk.TestReturn());
  // The running total is the 6-byte accumulator after each add.
  TNakl many(QStringLiteral("FormNakl_2"));
  double expect = 0;
  for (int i = 0; i < 1000; ++i) {
    Prihod_2 t = line(3000 + i, QStringLiteral("x"), 1, 0.01);
    many.StGBody().AtInsert(i, std::make_unique<TNkElem>(TNkElem::Create02(t)));
    expect = StoreReal48(expect + 0.01 * t.kol());
  }
  EXPECT_EQ(many.Summa_czg(), expect);
  // Chosen goods: KolSel without KeySel does not count.
  writeGoods({{1001, QStringLiteral("А"), 5}, {1002, QStringLiteral("Б"), 5}});
  load();
  item(1001)->KolSel = 2;
  item(1001)->CenSel = 3;
  item(1001)->KeySel = true;
  item(1002)->KolSel = 7;
  item(1002)->CenSel = 3;
  EXPECT_DOUBLE_EQ(nk.SummaB_sel(), 6);
}

TEST_F(DocRules, SetSNacRoundsByTheMarkup) {
  struct Case {
    double markup, zc, expect;
  } cases[] = {{4, 10.13, 10.54},    // 10.5352: two decimals, up at 0.3 of a kopeck
               {4.01, 10.13, 10.6},  // 10.5362: one decimal, up at 0.3 of ten kopecks
               {-4, 10.13, 9.73},    // 9.7248: two decimals
               {10.2, 10, 11.0},     // 11.02: one decimal, a remainder below 0.3 dropped
               {4, 10.0, 10.4}};
  for (const Case& c : cases) {
    Baz b;
    b.setZ_c(c.zc);
    b.setSnac(1, c.markup);
    EXPECT_NEAR(nk.SetSNac(b), c.expect, 1e-9) << c.markup;
  }
}

TEST_F(DocRules, DefaultPriceColumnOfAnAccount) {
  globals().UseOptCen = true;
  struct Case {
    QString okkod;
    int dt;
    int expect;
  } cases[] = {{QStringLiteral("2;3"), 1, 12}, {QStringLiteral("2;3"), 2, 13}, {QStringLiteral("2"), 1, 12},
               {QStringLiteral("2"), 2, 0},    {QStringLiteral("7;1"), 1, 0},  {QStringLiteral("x;4"), 2, 14},
               {QStringLiteral(" "), 1, 0}};
  for (const Case& c : cases) {
    source.add(5, QStringLiteral("Магазин"), c.okkod);
    EXPECT_EQ(nk.DefCodeCen(c.dt, 5), c.expect) << c.okkod.toStdString() << " " << c.dt;
  }
  globals().UseOptCen = false;
  EXPECT_EQ(nk.DefCodeCen(1, 5), 0);
  globals().UseDefCen = true;
  source.add(5, QStringLiteral("Магазин"), QString());
  EXPECT_EQ(nk.DefCodeCenV(5), 0);
  EXPECT_EQ(nk.DefCodeCenText, QStringLiteral("ДЦ 0"));
  source.add(5, QStringLiteral("Магазин"), QStringLiteral("3;1"));
  EXPECT_EQ(nk.DefCodeCenV(5), 3);
}

TEST_F(DocRules, TestOperBlockRulesInOrder) {
  Globals& g = globals();
  auto at = [](int days) { return QDate(2024, 3, 15).addDays(days); };
  auto check = [&](int days, bool f1 = false, int type = 1, bool printed = false) {
    const QDate d = at(days);
    return nk.TestOperBlock(f1, d.day(), d.month(), d.year() - 2000, type, printed);
  };
  EXPECT_TRUE(check(0));
  EXPECT_TRUE(check(100));
  EXPECT_FALSE(check(101));  // even with every right
  g.FutDayBlock = true;
  g.BlockFutDay = 10;
  EXPECT_FALSE(check(11));
  EXPECT_TRUE(check(10));
  g.DayBlock = true;
  g.BlockDay = 5;
  EXPECT_FALSE(check(-6));
  EXPECT_TRUE(check(-5));
  g.BlockAdmin = true;  // the administrator bit is not held: still refused
  EXPECT_FALSE(check(-6));
  g.BlockOldDate = true;
  docsHooks().servicePassword = [] { return false; };
  EXPECT_FALSE(check(-1));
  docsHooks().servicePassword = [] { return true; };
  EXPECT_TRUE(check(-1));
  docsHooks().servicePassword = nullptr;
  g.BlockOldDate = false;
  g.FullBlock = true;
  EXPECT_FALSE(check(-60));  // before the open period
  EXPECT_TRUE(boxes.rec.journal.back().text.contains(QStringLiteral("права доступа")));
}

TEST_F(DocRules, AdministratorBitPassesTheDayLimit) {
  Globals& g = globals();
  g.FlagVideoS = true;
  g.CurOperCode = 0;
  TOperElem op;
  op.Oper.setKod(0);
  op.Oper.setUserRight(0x20000u | 0xFFFFFFu);
  op.Oper.setDopUR(QString(200, QLatin1Char('1')));
  operList().Clear();
  operList().Add(op);
  g.DayBlock = true;
  g.BlockDay = 5;
  g.BlockAdmin = true;
  const QDate d = QDate(2024, 3, 1);
  EXPECT_TRUE(nk.TestOperBlock(false, d.day(), d.month(), 24, 1, false));
  g.BlockAdmin = false;
  EXPECT_FALSE(nk.TestOperBlock(false, d.day(), d.month(), 24, 1, false));
  operList().Clear();
}

TEST_F(DocRules, GoodsListFileModeKeepsOnlyGoodsOfTheAccount) {
  writeGoods({{1000, QStringLiteral("Код 1000"), 5},
              {1000.5, QStringLiteral("Код 1000.5"), 5},
              {1001, QStringLiteral("Пустой"), 0},
              {1002, QStringLiteral("Тара"), 0, 10, 0, 3},
              {1003, QStringLiteral("Секция 3"), 4, 10, 0, 0, 2, 3},
              {1004, QStringLiteral("Группа 12"), 4, 10, 0, 0, 12, 1}});
  load();
  EXPECT_EQ(item(1000), nullptr);
  EXPECT_NE(item(1000.5), nullptr);
  EXPECT_EQ(item(0), nullptr);     // the head record
  EXPECT_EQ(item(1001), nullptr);  // no stock
  ASSERT_NE(item(1002), nullptr);  // no stock but containers
  EXPECT_EQ(item(1002)->Box1All, 3);
  EXPECT_EQ(item(1002)->Nom, 4);
  nk.Filter = true;
  nk.SelSek = -3;
  nk.GetLoadParam();
  // GetLoadParam clears the section choice: set it through the filter record.
  nk.FRec.FUse = true;
  nk.FRec.SekNot = 3;
  load();
  EXPECT_EQ(item(1003), nullptr);
  EXPECT_NE(item(1004), nullptr);
  nk.FRec = TFilterRec();
  globals().FlagUseMaxSale = true;
  nk.LocalGrupOnly = QStringLiteral("1;12");
  load();
  EXPECT_EQ(item(1003), nullptr);  // group 2
  EXPECT_NE(item(1004), nullptr);
  nk.LocalGrupOnly.clear();
  // The quantity bounds: from 4 (kept) to below 5.
  nk.FRec.FUse = true;
  nk.FRec.MinKol = 4;
  nk.FRec.MaxKol = 5;
  load();
  EXPECT_NE(item(1003), nullptr);
  EXPECT_EQ(item(1000.5), nullptr);
}

// Each filter of the list alone leaves out the one card it refuses, from a
// list for an order's lines and from a whole one alike: a filter the load
// takes for unset would let that card in.
TEST_F(DocRules, GoodsListEachFilterLeavesOutItsCard) {
  writeGoods({{1001, QStringLiteral("Остаётся"), 5, 10, 0, 0, 1, 1}, {1002, QStringLiteral("Уходит"), 5, 10, 0, 0, 2, 2}});
  {
    // The refused card: another firm and another mark.
    TypedFile<Baz> baza(fileTable().baza);
    baza.open();
    Baz b = baza.read(2);
    b.setOrg_code(7);
    b.setArt3(9);
    baza.write(2, b);
    baza.close();
  }
  struct Case {
    const char* filter;
    std::function<void(TNakl&)> set;
  };
  const std::vector<Case> cases{
      {"section", [](TNakl& d) { d.FRec.FUse = true, d.FRec.Sek = 1; }},
      {"not section", [](TNakl& d) { d.FRec.FUse = true, d.FRec.SekNot = 2; }},
      {"group", [](TNakl& d) { d.FRec.FUse = true, d.FRec.Gr = 1; }},
      {"not group", [](TNakl& d) { d.FRec.FUse = true, d.FRec.GrNot = 2; }},
      {"firm", [](TNakl& d) { d.FlagOrg = true, d.SelOrg = 0; }},
      {"groups only", [](TNakl& d) { globals().FlagUseMaxSale = true, d.LocalGrupOnly = QStringLiteral("1"); }},
      {"groups not", [](TNakl& d) { globals().FlagUseMaxSale = true, d.LocalGrupNot = QStringLiteral("2"); }},
      {"marks only", [](TNakl& d) { globals().UseMark = true, d.LocalMarkOnly = QStringLiteral("0"); }},
      {"marks not", [](TNakl& d) { globals().UseMark = true, d.LocalMarkNot = QStringLiteral("9"); }},
  };
  for (const Case& c : cases)
    for (const bool forLines : {false, true}) {
      SCOPED_TRACE(std::string(c.filter) + (forLines ? ", for lines" : ", whole"));
      TNakl d{QStringLiteral("FormNakl")};
      d.zn.setH(0);
      d.GetLoadParam();
      c.set(d);
      if (forLines) d.ListKeep = [](const Baz&) { return true; };
      d.ReloadBaza();
      d.ListKeep = nullptr;
      globals().FlagUseMaxSale = globals().UseMark = false;
      ASSERT_EQ(d.StGBaza().Count(), 1);
      EXPECT_EQ(d.BazaItem(0)->b.model(), 1001);
    }
}

// Cards left out lie between kept ones, with longer names and other fields:
// each item holds its own card, as the file has it with its stock put in,
// and nothing of a card read before it. The same whether the list was
// emptied first (its items made together) or still holds an item (each
// item then made and put in its place on its own).
TEST_F(DocRules, GoodsListItemsHoldTheirOwnCardsBetweenCardsLeftOut) {
  const QString longName(60, QChar(u'Ж'));
  writeGoods({{1001, longName, 0, 99, 7, 0, 3, 9},
              {1002, QStringLiteral("Б"), 5},
              {1003, longName, 0, 98, 6, 0, 2, 8},
              {1004, QStringLiteral("Г"), 7, 12, 0, 2},
              {1005, longName, 0, 97}});
  Baz before;
  before.setModel(5000);
  before.setName(QStringLiteral("Ящик"));
  before.setP_c(11);
  before.setKl(4);
  for (const bool emptied : {true, false}) {
    SCOPED_TRACE(emptied ? "emptied list" : "list holding an item");
    nk.StGBaza().FreeAll();
    if (!emptied) nk.StGBaza().Insert(TBzElem::New05(before, false, 0));
    nk.zn.setH(0);
    nk.StGBazaSetData();
    ASSERT_EQ(nk.StGBaza().Count(), emptied ? 2 : 3);
    TypedFile<Baz> baza(fileTable().baza);
    baza.open();
    const struct {
      double code;
      int card;
      double kol;
      int box1;
    } kept[] = {{1002, 2, 5, 0}, {1004, 4, 7, 2}};
    for (const auto& c : kept) {
      const TBzElem* e = item(c.code);
      ASSERT_NE(e, nullptr) << c.code;
      Baz want = baza.read(c.card);
      want.setKl(c.kol);
      want.setH(0);
      if (!globals().UseSortN) want.setSn(0);
      EXPECT_TRUE(e->b == want) << c.code;
      EXPECT_EQ(e->Nom, c.card);
      EXPECT_EQ(e->Box1All, c.box1);
      EXPECT_EQ(e->KolRez, 0);
      EXPECT_EQ(e->DadezName(), e->b.name().trimmed());
    }
    baza.close();
    if (!emptied) {
      const TBzElem* e = item(5000);
      ASSERT_NE(e, nullptr);
      EXPECT_TRUE(e->b == before);
      EXPECT_EQ(nk.BazaItem(2), e);  // after "Б" and "Г"
    }
  }
}

// Each item's card holds its stock record's quantity byte for byte: a zero
// stored with bytes the format ignores (a zero exponent under a sign and a
// mantissa) as zeros, any other value as stored, and with reserves the free
// quantity. The zero's card stays for its containers.
TEST_F(DocRules, GoodsListCardsHoldTheirStockQuantityAsStored) {
  writeGoods({{1001, QStringLiteral("А"), 0, 10, 0, 1},
              {1002, QStringLiteral("Б"), -2.5},
              {1003, QStringLiteral("В"), 1.0 / 3},
              {1004, QStringLiteral("Г"), 7}});
  const int perCard = globals().KSMax + 1;  // stock records of a card
  const unsigned char oddZero[6] = {0x00, 0x12, 0x34, 0x56, 0x78, 0x80};
  {
    TypedFile<Kcc> kcc(fileTable().b_kcc);
    kcc.open();
    Kcc k = kcc.read(perCard);
    std::memcpy(k.data(), oddZero, 6);
    kcc.write(perCard, k);
    k = kcc.read(4 * perCard);
    k.setR_kol(2);
    kcc.write(4 * perCard, k);
    kcc.close();
  }
  const auto klBytes = [](const Baz& b) { return QByteArray(reinterpret_cast<const char*>(b.data()) + 20, 6); };
  const auto kolBytes = [](double v) {
    Kcc k;
    k.setKol(v);
    return QByteArray(reinterpret_cast<const char*>(k.data()), 6);
  };
  const QByteArray zeros(6, '\0');
  Kcc third;
  third.setKol(1.0 / 3);  // a third as the stock file holds it
  struct Restore {
    ~Restore() { globals().ControlRez = false; }
  } restore;
  for (const bool reserves : {false, true}) {
    SCOPED_TRACE(reserves ? "reserves counted" : "no reserves");
    globals().ControlRez = reserves;
    nk.StGBaza().FreeAll();
    load();
    ASSERT_EQ(nk.StGBaza().Count(), 4);
    const struct {
      double code;
      QByteArray kl;
      double kol;
    } want[] = {{1001, zeros, 0},
                {1002, kolBytes(-2.5), -2.5},
                {1003, kolBytes(1.0 / 3), third.kol()},
                {1004, kolBytes(reserves ? 5 : 7), reserves ? 5.0 : 7.0}};
    for (const auto& w : want) {
      const TBzElem* e = item(w.code);
      ASSERT_NE(e, nullptr) << w.code;
      EXPECT_EQ(klBytes(e->b).toHex(), w.kl.toHex()) << w.code;
      EXPECT_EQ(e->b.kl(), w.kol) << w.code;
    }
    EXPECT_EQ(item(1001)->Box1All, 1);
    EXPECT_EQ(item(1004)->KolRez, 2);
  }
}

TEST_F(DocRules, AFailedLoadGivesTheLockBackAndHidesTheProgress) {
  writeGoods({{1001, QStringLiteral("А"), 5}});
  {
    // The card's stock block lies beyond the stock file.
    TypedFile<Baz> baza(fileTable().baza);
    baza.open();
    Baz b = baza.read(1);
    b.setUk(5000);
    baza.write(1, b);
  }
  int shown = 0, hidden = 0;
  setPleaseWaitUi({[&](const QString&) { ++shown; }, [&] { ++hidden; }});
  nk.zn.setH(0);
  EXPECT_THROW(nk.ReloadBaza(), fs::IoError);
  setPleaseWaitUi({});
  EXPECT_EQ(flatStoreLockDepth(), 0);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(hidden, 1);
}

TEST_F(DocRules, LinesPageCapsTheSelectionAtTheStock) {
  writeGoods({{1001, QStringLiteral("А"), 5}});
  nk.FEdit = true;
  load();
  nk.StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create02(line(1001, QStringLiteral("А"), 8, 10))));
  // The line carries the card's identity, as a line made from it does.
  nk.StGBody().FreeAll();
  nk.StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create01(item(1001)->b, 8, 10, QString())));
  nk.BodySheetExit();
  EXPECT_EQ(item(1001)->KolSel, 5);
  globals().UseNaklAG = true;
  nk.BodySheetExit();
  EXPECT_EQ(item(1001)->KolSel, 8);
  globals().UseNaklAG = false;
  globals().ControlKol = false;
  nk.BodySheetExit();
  EXPECT_EQ(item(1001)->KolSel, 8);
}

TEST_F(DocRules, StockAsOfTheDocumentDateFromTheTemporaryFiles) {
  globals().UseBazaTemp = true;
  QString askedFor;
  docsHooks().computeTempStock = [&](const QString& date) {
    askedFor = date;
    // The recomputed pair: record 0 is a goods card here too.
    TypedFile<Baz> baza(fileTable().tempbaza);
    TypedFile<Kcc> kcc(fileTable().tempb_kc);
    baza.rewrite();
    kcc.rewrite();
    for (int i = 0; i < 3; ++i) {
      Baz b;
      b.setModel(1001 + i);
      b.setName(QStringLiteral("Т%1").arg(i));
      b.setSek(static_cast<uint8_t>(i + 1));
      b.setH(7);
      b.setUk(i * 11);
      baza.append(b);
      for (int a = 0; a <= 10; ++a) {
        Kcc k;
        if (a == 0) k.setKol(i + 1);
        kcc.append(k);
      }
    }
    return true;
  };
  nk.OldDataText = QStringLiteral("01.03.24");
  nk.FRec.FUse = true;
  nk.FRec.Sek = 1;  // the list filter does not apply to this variant
  load();
  docsHooks().computeTempStock = nullptr;
  globals().UseBazaTemp = false;
  EXPECT_EQ(askedFor, QStringLiteral("01.03.24"));
  ASSERT_EQ(nk.StGBaza().Count(), 3);
  EXPECT_NE(item(1001), nullptr);  // record 0
  EXPECT_EQ(item(1003)->b.kl(), 3);
  EXPECT_EQ(item(1003)->b.h(), 7);  // kept as stored
  EXPECT_EQ(flatStoreLockDepth(), 0);
}

TEST_F(DocRules, InformationBoxOfTheChosenGoodsWhileEditing) {
  writeGoods({{1001, QStringLiteral("А"), 5, 10}});
  load();
  item(1001)->KeySel = true;
  item(1001)->KolSel = 2;
  item(1001)->CenSel = 15;
  addLine(1, 100);
  nk.FEdit = true;
  nk.OnBazaPage = true;
  EXPECT_EQ(nk.InfoBoxLines()[0], QStringLiteral("Розничная сумма  ") + FmtNumN(9, 2, 30));
  EXPECT_EQ(nk.InfoBoxLines()[4], QStringLiteral("Закупочная сумма ") + FmtNumN(9, 2, 10));
  EXPECT_EQ(nk.InfoBoxLines()[6], QStringLiteral("Процент наценки  ") + FmtNumN(9, 2, 200));
  nk.OnBazaPage = false;
  EXPECT_EQ(nk.InfoBoxLines()[0], QStringLiteral("Розничная сумма  ") + FmtNumN(9, 2, 100));
}

TEST_F(DocRules, TestOperBlockRightsOfPostedAndPrintedDocuments) {
  Globals& g = globals();
  g.FlagVideoS = true;
  g.CurOperCode = 0;
  auto withRights = [](std::initializer_list<int> rights) {
    TOperElem op;
    op.Oper.setKod(0);
    QString ur(200, QLatin1Char('0'));
    for (int r : rights) ur[r - 1] = QLatin1Char('1');  // right r is character r
    op.Oper.setDopUR(ur);
    operList().Clear();
    operList().Add(op);
  };
  struct Case {
    std::initializer_list<int> rights;
    bool f1;
    int type;
    bool printed;
    bool expect;
  } cases[] = {{{73, 71}, true, 1, false, false}, {{28, 73, 71}, true, 1, false, true},
               {{28}, false, 1, false, true},     {{28, 73, 71}, true, 2, true, false},
               {{28, 117}, true, 2, true, true},  {{}, false, 2, true, true}};
  for (const Case& c : cases) {
    withRights(c.rights);
    EXPECT_EQ(nk.TestOperBlock(c.f1, 15, 3, 24, c.type, c.printed), c.expect) << c.f1 << c.type << c.printed;
  }
  withRights({});
  EXPECT_FALSE(nk.TestOperBlock(false, 14, 3, 24, 1, false));  // yesterday needs right 73
  operList().Clear();
}

TEST_F(DocRules, PriceListRestrictsTheGoodsAndSetsTheColumn) {
  writeGoods({{1001, QStringLiteral("А"), 5}, {1002, QStringLiteral("Б"), 5}});
  QDir().mkpath(globals().DirBase + QStringLiteral("/PRICE"));
  TPrice p;
  p.setNN(1002);
  p.setCen1(77.5);
  writeFile(globals().DirBase + QStringLiteral("/PRICE/opt.prc"),
            QByteArray(reinterpret_cast<const char*>(p.data()), 206));
  nk.Checks.SelPrc = false;
  nk.SelPrcName = QStringLiteral("(нет)");
  load();
  EXPECT_EQ(nk.StGBaza().Count(), 2);
  // GetLoadParam empties the name unless the matrix is in use: load directly.
  struct Keep : TNakl {
    using TNakl::TNakl;
    void GetLoadParam() override { h = 0; }
  } k(QStringLiteral("FormNakl_3"));
  k.SelPrcName = QStringLiteral("opt");
  k.StGBazaSetData();
  ASSERT_EQ(k.StGBaza().Count(), 1);
  EXPECT_EQ(k.BazaItem(0)->b.snac2(7), 77.5);
  EXPECT_EQ(k.CodeCen, 107);
}

TEST_F(DocRules, RunMinimizeFastKeepsTheLastZeroStockBatchOfACode) {
  auto make = [](double code, double kol, bool fp, int32_t datLp, int32_t nom) {
    Baz b;
    b.setModel(code);
    b.setKl(kol);
    b.setFlag_price(fp);
    b.setDat_lp(datLp);
    b.setName(QStringLiteral("Т"));
    return std::make_unique<TBzElem>(TBzElem::Create01(b, 0, 0, 0, QString(), 0, 0, 0, 0, 0, 0, nom));
  };
  nk.StGBaza().Insert(make(1001, 0, true, 5, 1));
  nk.StGBaza().Insert(make(1001, 0, false, 9, 2));
  nk.StGBaza().Insert(make(1001, 0, true, 5, 3));  // sorts last: flag, date, then Nom
  nk.StGBaza().Insert(make(1002, 0, false, 1, 4));
  nk.StGBaza().Insert(make(1002, 5, false, 0, 5));  // stocked: the zero one goes
  nk.RunMinimizeFast();
  ASSERT_EQ(nk.StGBaza().Count(), 2);
  std::set<int> noms{nk.BazaItem(0)->Nom, nk.BazaItem(1)->Nom};
  EXPECT_EQ(noms, (std::set<int>{3, 5}));
}

TEST_F(DocRules, LineEntryInPackagesPromotionAndSecondPrice) {
  writeGoods({{1012, QStringLiteral("Пиво"), 100, 12.5, 12}, {1013, QStringLiteral("Вода"), 3, 1234.56}});
  load();
  nk.Checks.MP = 1;
  const int i = nk.StGBaza().IndexOf(item(1012));
  nk.InBzGrid(7, i, QStringLiteral("2"));
  EXPECT_EQ(item(1012)->KolSel, 24);
  EXPECT_TRUE(item(1012)->KeySel);
  EXPECT_EQ(item(1012)->CenSel, 12.5);
  nk.Checks.MP = 0;
  // Quantity control: more than the stock keeps the old value.
  nk.InBzGrid(7, nk.StGBaza().IndexOf(item(1013)), QStringLiteral("4"));
  EXPECT_EQ(item(1013)->KolSel, 0);
  nk.TestSA = [](const TBzElem& e) { return e.b.model() == 1013 ? 0.0001 : 0.0; };
  nk.InBzGrid(7, nk.StGBaza().IndexOf(item(1013)), QStringLiteral("2"));
  EXPECT_EQ(item(1013)->CenSel, 1230);
  // A second price wins over the column and the discount.
  item(1013)->b.setOpt2(99);
  nk.zn.setProc(10);
  nk.InBzGrid(7, nk.StGBaza().IndexOf(item(1013)), QStringLiteral("1"));
  EXPECT_EQ(item(1013)->CenSel, 100);  // 99 less the promotion, rounded to tens
  nk.TestSA = nullptr;
  nk.InBzGrid(7, nk.StGBaza().IndexOf(item(1013)), QStringLiteral("1"));
  EXPECT_EQ(item(1013)->CenSel, 99);
  // A typed remainder: "Ввод остатков".
  nk.Checks.Ost = true;
  nk.InBzGrid(7, nk.StGBaza().IndexOf(item(1012)), QStringLiteral("90"));
  EXPECT_EQ(item(1012)->KolSel, 10);
  nk.Checks.Ost = false;
  // A bad text keeps the value.
  nk.InBzGrid(7, nk.StGBaza().IndexOf(item(1012)), QStringLiteral("abc"));
  EXPECT_EQ(item(1012)->KolSel, 10);
}

TEST_F(DocRules, PromotionRoundingTable) {
  struct Case {
    double price, expect;
  } cases[] = {{1234.56, 1230}, {2345, 2300}, {1235, 1240}, {4, 0}, {1999, 2000}};
  for (const Case& c : cases) {
    writeGoods({{1020, QStringLiteral("Т"), 10, c.price}});
    load();
    nk.TestSA = [](const TBzElem&) { return 1e-9; };
    nk.InBzGrid(7, 0, QStringLiteral("1"));
    EXPECT_EQ(nk.BazaItem(0)->CenSel, c.expect) << c.price;
  }
}

TEST_F(DocRules, LeavingThePagesKeepsSelectionAndLinesInStep) {
  writeGoods({{1001, QStringLiteral("А"), 5}, {1002, QStringLiteral("Б"), 5}});
  nk.FEdit = true;
  load();
  nk.BazaToBody();
  EXPECT_EQ(nk.StGBody().Count(), 0);  // nothing selected: no lines
  nk.InBzGrid(7, 0, QStringLiteral("2"));
  // A line from a receipt that no goods item stands for survives the goods page.
  Prihod_2 foreign = line(5555, QStringLiteral("Чужой"), 1, 3);
  foreign.setTvUID(77);
  nk.StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create02(foreign)));
  nk.BazaToBody();
  ASSERT_EQ(nk.StGBody().Count(), 2);
  // A return line adds its goods to the list when the lines page is left.
  Prihod_2 ret = line(6666, QStringLiteral("Возврат"), -2, 3);
  nk.StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create02(ret)));
  nk.BodySheetExit();
  ASSERT_NE(item(6666), nullptr);
  EXPECT_EQ(item(6666)->KolSel, -2);
  EXPECT_EQ(item(1001)->KolSel, 2);
}

// Leaving either page matches each line with the goods items of its own code
// only: a long invoice over a shop's whole goods list would else compare
// every line with every item on each change of page.
TEST_F(DocRules, LeavingThePagesLooksAtTheLinesOwnGoodsOnly) {
  writeGoods({{1001, QStringLiteral("А"), 5, 10},
              {1002, QStringLiteral("Б"), 5, 10},
              {1002, QStringLiteral("Б"), 5, 12},
              {1003, QStringLiteral("В"), 5, 10},
              {1004, QStringLiteral("Г"), 5, 10},
              {1005, QStringLiteral("Д"), 5, 10},
              {1006, QStringLiteral("Е"), 5, 10},
              {1007, QStringLiteral("Ж"), 5, 10}});
  nk.FEdit = true;
  load();
  ASSERT_EQ(nk.StGBaza().Count(), 8);
  std::vector<TBzElem*> chosen;
  for (int i = 0; i < nk.StGBaza().Count(); ++i)
    if (nk.BazaItem(i)->b.model() <= 1002) chosen.push_back(nk.BazaItem(i));
  ASSERT_EQ(chosen.size(), 3u);
  for (size_t k = 0; k < chosen.size(); ++k) {
    chosen[k]->KeySel = true;
    chosen[k]->KolSel = double(k + 1);
    chosen[k]->CenSel = 20;
  }
  nk.BazaToBody();
  ASSERT_EQ(nk.StGBody().Count(), 3);
  // A line of goods not in the list is kept by the goods page.
  Prihod_2 foreign = line(5555, QStringLiteral("Чужой"), 1, 3);
  foreign.setTvUID(77);
  nk.StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create02(foreign)));
  const int64_t before = nk.ItemsLookedAt();
  nk.BazaToBody();
  ASSERT_EQ(nk.StGBody().Count(), 4);
  // Each line looked at its code's items: 1 + 2 + 2, and none for 5555
  // (all 8 items each, 32, when every line walks the list).
  EXPECT_EQ(nk.ItemsLookedAt() - before, 5);
  // A return line of goods the list lacks puts them in it.
  nk.StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create02(line(6666, QStringLiteral("Возврат"), -2, 3))));
  nk.BodySheetExit();
  ASSERT_EQ(nk.StGBaza().Count(), 9);
  ASSERT_NE(item(6666), nullptr);
  EXPECT_EQ(item(6666)->KolSel, -2);
  // Both batches of 1002 got their own line's choice, the rest none.
  for (size_t k = 0; k < chosen.size(); ++k) {
    EXPECT_TRUE(chosen[k]->KeySel) << k;
    EXPECT_EQ(chosen[k]->KolSel, double(k + 1)) << k;
  }
  for (int i = 0; i < nk.StGBaza().Count(); ++i) {
    const TBzElem* e = nk.BazaItem(i);
    if (e->b.model() > 1002 && e->b.model() < 6666) {
      EXPECT_FALSE(e->KeySel) << i;
    }
  }
  // The return line found no item (0), then every line its code's items:
  // 1 + 2 + 2 + 0 + 1 (45 walking the whole list).
  EXPECT_EQ(nk.ItemsLookedAt() - before, 5 + 6);
}

// The chosen goods become lines in the body's own order, by code and by
// name: chosen in the list's order, whatever it is, with a line no goods
// item stands for kept among them, and goods whose line keys are equal
// (two batches of one code and name) after one another in the list's order.
TEST_F(DocRules, ChosenGoodsBecomeLinesInTheBodysOrder) {
  writeGoods({{1005, QStringLiteral("Вишня"), 5, 10}, {1002, QStringLiteral("Груша"), 5, 10},
              {1009, QStringLiteral("Айва"), 5, 10},  {1003, QStringLiteral("Банан"), 5, 10},
              {1002, QStringLiteral("Груша"), 5, 12}, {1001, QStringLiteral("Яблоко"), 5, 10}});
  nk.FEdit = true;
  for (bool byCode : {false, true}) {
    SCOPED_TRACE(byCode);
    globals().UseCode = byCode;
    load();
    nk.StGBody().FreeAll();
    Prihod_2 foreign = line(1004, QStringLiteral("Дыня"), 1, 3);
    foreign.setTvUID(77);
    nk.StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create02(foreign)));
    for (int i = 0; i < nk.StGBaza().Count(); ++i) {
      TBzElem& e = *nk.BazaItem(i);
      e.KeySel = true;
      e.KolSel = 1;
      e.CenSel = e.b.p_c();
    }
    nk.BazaToBody();
    // By hand: each line after every line whose key is not greater.
    auto key = [&](double code, const QString& name) {
      return (byCode ? QStringLiteral("%1 ").arg(qint64(code), 6, 10, QLatin1Char('0')) : QString()) + name;
    };
    std::vector<std::pair<QString, double>> expected{{key(1004, QStringLiteral("Дыня")), 3}};
    for (int i = 0; i < nk.StGBaza().Count(); ++i) {
      const TBzElem& e = *nk.BazaItem(i);
      const QString k = key(e.b.model(), e.b.name());
      auto at = std::upper_bound(expected.begin(), expected.end(), k, [](const QString& a, const auto& b) {
        return cp::toCp1251(a) < cp::toCp1251(b.first);
      });
      expected.insert(at, {k, e.CenSel});
    }
    ASSERT_EQ(nk.StGBody().Count(), 7);
    for (int i = 0; i < 7; ++i) {
      const Prihod_2& t = nk.BodyItem(i)->tl;
      EXPECT_EQ(key(t.nn(), t.name()), expected[size_t(i)].first) << i;
      EXPECT_EQ(t.czg(), expected[size_t(i)].second) << i;
    }
  }
}

TEST_F(DocRules, AutoSaveWritesThisWindowsPairAndANewWindowReopensIt) {
  globals().AutoSave = true;
  writeGoods({{1001, QStringLiteral("А"), 5}});
  nk.CreateCore();
  nk.RedNew();
  nk.zn.setPrim(QStringLiteral("копия"));
  nk.StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create02(line(1001, QStringLiteral("А"), 2, 10))));
  nk.StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create02(line(1002, QStringLiteral("Б"), 1, 4))));
  nk.TimerASTimer();
  const QByteArray head = readFile(nk.AutoSaveHeaderPath());
  const QByteArray lines = readFile(nk.AutoSaveLinesPath());
  ASSERT_EQ(head.size(), 370);
  ASSERT_EQ(lines.size(), 2 * 1218);
  EXPECT_EQ(head, QByteArray(reinterpret_cast<const char*>(nk.zn.data()), 370));
  EXPECT_EQ(lines.left(1218), QByteArray(reinterpret_cast<const char*>(nk.BodyItem(0)->tl.data()), 1218));
  // A second invoice window keeps its own pair.
  TNakl other(QStringLiteral("FormNakl_1"));
  EXPECT_NE(other.AutoSaveHeaderPath(), nk.AutoSaveHeaderPath());
  other.CreateCore();
  other.TestAutoSave();
  EXPECT_FALSE(other.FEdit);
  EXPECT_EQ(readFile(nk.AutoSaveHeaderPath()).size(), 370);
  // The same window reopened finds its invoice in editing.
  TNakl again(QStringLiteral("FormNakl"));
  again.CreateCore();
  again.TestAutoSave();
  EXPECT_TRUE(again.FEdit);
  EXPECT_EQ(again.zn.prim(), QStringLiteral("копия"));
  EXPECT_EQ(again.StGBody().Count(), 2);
  // Leaving editing empties the pair.
  again.ButtonStatus(0);
  EXPECT_EQ(readFile(nk.AutoSaveHeaderPath()).size(), 0);
}

TEST_F(DocRules, AFailingAutoSaveIsReportedAndEditingGoesOn) {
  globals().AutoSave = true;
  struct Failing : TNakl {
    using TNakl::TNakl;
    void AutoSave() override { throw std::runtime_error("disk full"); }
  } f(QStringLiteral("FormNakl"));
  f.ButtonStatus(1);
  f.TimerASTimer();
  EXPECT_TRUE(f.FEdit);
  EXPECT_TRUE(f.TimerEnabled());
  EXPECT_TRUE(boxes.rec.journal.back().text.contains(QStringLiteral("disk full")));
}

TEST_F(DocRules, ShortageProtocolRecordsByteForByte) {
  nk.AddProt(QStringLiteral("Мыло"), 1002, 1005, 2.5);
  nk.AddProt(7, QStringLiteral("Соль"), 1006, 3, 4.5, 6.25, 1001, 2);
  const QByteArray a = readFile(fileTable().fprotdif.path), b = readFile(fileTable().fprdifps.path);
  ASSERT_EQ(a.size(), 177);
  ASSERT_EQ(b.size(), 181);
  const TDateTime day = 45366;  // 15.03.2024
  EXPECT_EQ(a.left(8), QByteArray(reinterpret_cast<const char*>(&day), 8));
  EXPECT_EQ(real48ToDouble(reinterpret_cast<const unsigned char*>(a.constData()) + 8), 1005);
  EXPECT_EQ(a.mid(14, 5), QByteArray("\x04\xcc\xfb\xeb\xee", 5));  // "Мыло" in 1251
  EXPECT_EQ(real48ToDouble(reinterpret_cast<const unsigned char*>(a.constData()) + 171), 2.5);
  EXPECT_EQ(b.left(177), a);
  EXPECT_EQ(b.mid(177, 4), hex("ea030000"));
  const QByteArray c = readFile(fileTable().fprdifc.path), d = readFile(fileTable().fprdifcp.path);
  ASSERT_EQ(c.size(), 189);
  ASSERT_EQ(d.size(), 197);
  EXPECT_EQ(real48ToDouble(reinterpret_cast<const unsigned char*>(c.constData()) + 183), 6.25);
  EXPECT_EQ(d.left(189), c);
  EXPECT_EQ(d.mid(189, 8), hex("e9030000 02000000"));
}

TEST_F(DocRules, QuantityChangeRecordByteForByte) {
  Prihod_2 t = line(1005, QStringLiteral("Мыло"), 5, 2.5);
  t.setSek(3);
  Naklad_1 z;
  z.setN(42);
  z.setD(15);
  z.setM(3);
  z.setG(24);
  EXPECT_FALSE(ApplyEditCount(t, z, 5, 1));  // the same quantity writes nothing
  EXPECT_FALSE(QFile::exists(fileTable().fprotedc.path));
  EXPECT_TRUE(ApplyEditCount(t, z, 3, 2));
  EXPECT_EQ(t.kol(), 3);
  const QByteArray r = readFile(fileTable().fprotedc.path);
  ASSERT_EQ(r.size(), 169);
  const auto* p = reinterpret_cast<const unsigned char*>(r.constData());
  EXPECT_EQ(r.mid(8, 4), hex("2a000000"));
  EXPECT_EQ(r.mid(20, 4), hex("02000000"));
  EXPECT_EQ(real48ToDouble(p + 145), 2);
  EXPECT_EQ(real48ToDouble(p + 151), 2.5);
  EXPECT_EQ(r.mid(157, 4), hex("03000000"));
}

TEST_F(DocRules, PurchaseHistoryKeepsTheFiveNewest) {
  writeGoods({{1001, QStringLiteral("А"), 5}});
  for (int day = 1; day <= 6; ++day)
    writeInvoice(day, {line(1001, QStringLiteral("А"), day, 10 + day)}, 1005, day, true);
  writeInvoice(9, {line(1001, QStringLiteral("А"), 9, 1)}, 1006, 9, true);  // another client
  nk.zn.setKod(1005);
  load();
  nk.ChHistory();
  ASSERT_GT(nk.HistCol, 0);
  const TBzElem& e = *item(1001);
  for (int k = 0; k < 5; ++k) EXPECT_EQ(e.More().InfoKol[static_cast<size_t>(k)], 6 - k) << k;
  EXPECT_EQ(e.More().InfoCen[0], 16);
  nk.ChHistory();
  EXPECT_EQ(nk.HistCol, 0);
  EXPECT_EQ(item(1001)->More().InfoKol[0], 0);
}

TEST_F(DocRules, FilterIniRoundTripClampsTheQuantities) {
  nk.FRec.FUse = true;
  nk.FRec.Gr = 4;
  nk.FRec.MinKol = -1e12;
  nk.FRec.MaxKol = 12.5;
  nk.SaveFilter();
  nk.FRec = TFilterRec();
  nk.LoadFilter();
  EXPECT_TRUE(nk.FRec.FUse);
  EXPECT_EQ(nk.FRec.Gr, 4);
  EXPECT_DOUBLE_EQ(nk.FRec.MinKol, -2147483.648);
  EXPECT_DOUBLE_EQ(nk.FRec.MaxKol, 12.5);
}

TEST_F(DocRules, SaveModeChoiceAndMarkupBase) {
  EXPECT_EQ(SaveDlgResult(TSaveChoice::Rewrite), 1);
  EXPECT_EQ(SaveDlgResult(TSaveChoice::FreeNumber), 22);
  EXPECT_EQ(SaveDlgResult(TSaveChoice::NextNumber), 21);
  EXPECT_EQ(SaveDlgResult(TSaveChoice::DoNotWrite), 2);
  EXPECT_TRUE(SaveDlgFreeAllowed());
  globals().FlagSQL = true;
  EXPECT_FALSE(SaveDlgFreeAllowed());
  EXPECT_EQ(SaveDlgPreset(TSaveChoice::FreeNumber), TSaveChoice::NextNumber);
  globals().FlagSQL = false;
  globals().ConfigCode = QStringLiteral("Brosk");
  EXPECT_FALSE(SaveDlgFreeAllowed());
  EXPECT_EQ(SaleBaseFromPosition(11), 102);  // additional price 9
  EXPECT_EQ(SaleBaseFromPosition(9), 9);
}

TEST_F(DocRules, InvoiceKindsOfSelectIni) {
  writeFile(
      fileTable().iniSelect.path,
      QByteArray("[0]\r\nInfo=Опт\r\nSh=2\r\n[1]\r\nInfo= \r\n[2]\r\nInfo=Розница\r\nSh=3\r\nOrg=2\r\nGrupOnly=1;2\r\n"
                 "[3]\r\nInfo=Склад\r\n")
          .replace("Опт", "\xce\xef\xf2")
          .replace("Розница", "\xd0\xee\xe7\xed\xe8\xf6\xe0")
          .replace("Склад", "\xd1\xea\xeb\xe0\xe4"));
  const auto entries = NklKindEntries();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[1].section, 2);
  const TNklKind k = NklKindOf(entries[1]);
  EXPECT_EQ(k.Sh, 3);
  EXPECT_EQ(k.Org, 2);
  EXPECT_EQ(k.TCode, 1);
  EXPECT_EQ(k.GrupOnly, QStringLiteral("1;2"));
}

// A code typed into the goods list that no goods carry is named whole in
// the message, the cursor staying on the goods it was on.
TEST_F(DocRules, AnUnknownCodeIsNamedWholeAndTheCursorStays) {
  writeGoods({{1001, QStringLiteral("Чай"), 5}, {1002, QStringLiteral("Кофе"), 5}});
  load();
  const struct {
    bool useCode;
    const char* typed;
    const char* says;
    double stays;  // the goods the cursor ends on; 0: where it was
  } cases[] = {
      {true, "9999", "Товар с кодом 9999 не найден", 0},
      // "0100" finds the first of its codes before the "9" fails.
      {true, "01009", "Товар с кодом 1009 не найден", 1001},
      {false, "9999", "Товар с кодом 9999 не найден", 0},
      {false, "ЯБЛ", "Товар \"ЯБЛ\" не найден", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    globals().UseCode = c.useCode;
    nk.StGBaza().ReInsert();
    nk.SearchKey(QLatin1Char('\r'));
    nk.StGBaza().GoToInd(1);
    const double at = nk.StGBaza().SelAs<TBzElem>()->b.model();
    TDocStandart::SearchResult last = TDocStandart::SearchResult::Found;
    for (QChar ch : QString::fromUtf8(c.typed)) last = nk.SearchKey(ch);
    EXPECT_EQ(last, TDocStandart::SearchResult::NotFound);
    EXPECT_EQ(nk.FindMissText(), QString::fromUtf8(c.says));
    EXPECT_EQ(nk.StGBaza().SelAs<TBzElem>()->b.model(), c.stays ? c.stays : at);
  }
  // A search that finds something again says nothing.
  globals().UseCode = true;
  nk.StGBaza().ReInsert();
  nk.SearchKey(QLatin1Char('\r'));
  for (QChar ch : QStringLiteral("01002")) nk.SearchKey(ch);
  EXPECT_EQ(nk.StGBaza().SelAs<TBzElem>()->b.model(), 1002);
  EXPECT_TRUE(nk.FindMissText().isEmpty());
  EXPECT_FALSE(nk.FlagFindError);
  globals().UseCode = false;
}

TEST_F(DocRules, SearchByCodeAndName) {
  writeGoods({{1012, QStringLiteral("Чай"), 5}, {2012, QStringLiteral("Кофе"), 5}});
  load();
  globals().UseCode = true;
  nk.StGBaza().ReInsert();
  for (QChar ch : QStringLiteral("01012")) nk.SearchKey(ch);
  EXPECT_EQ(nk.StGBaza().SelAs<TBzElem>()->b.model(), 1012);
  nk.SearchKey(QLatin1Char('\r'));
  EXPECT_TRUE(nk.StFind.isEmpty());
  for (QChar ch : QStringLiteral("020")) nk.SearchKey(ch);
  EXPECT_EQ(nk.StGBaza().SelAs<TBzElem>()->b.model(), 2012);
  EXPECT_EQ(nk.SearchKey(QLatin1Char('9')), TDocStandart::SearchResult::NotFound);
  EXPECT_TRUE(nk.FlagFindError);
  EXPECT_EQ(nk.StFind, QStringLiteral("020"));  // the failed search keeps the previous text
  EXPECT_EQ(nk.StGBaza().SelAs<TBzElem>()->b.model(), 2012);
  nk.SearchKey(QLatin1Char('\r'));
  EXPECT_EQ(nk.SearchKey(QLatin1Char('1')), TDocStandart::SearchResult::NotFound);  // 01012 starts with 0
  // An item of code 12 (a line's goods taken into the list): "00012" finds
  // it, "12" does not.
  Baz twelve;
  twelve.setModel(12);
  twelve.setName(QStringLiteral("Двенадцать"));
  nk.StGBaza().Insert(std::make_unique<TBzElem>(TBzElem::Create01(twelve, 0, 0, 0, QString(), 0, 0, 0, 0, 0, 0, 0)));
  nk.StGBaza().GridRefresh();
  nk.SearchKey(QLatin1Char('\r'));
  for (QChar ch : QStringLiteral("00012")) nk.SearchKey(ch);
  EXPECT_EQ(nk.StGBaza().SelAs<TBzElem>()->b.model(), 12);
  nk.SearchKey(QLatin1Char('\r'));
  for (QChar ch : QStringLiteral("12")) nk.SearchKey(ch);
  EXPECT_TRUE(nk.FlagFindError);
  globals().UseCode = false;
  nk.StFind.clear();
  EXPECT_EQ(nk.SearchKey(QLatin1Char('*')), TDocStandart::SearchResult::OpenNameSearch);
  EXPECT_TRUE(nk.NameSearch(QStringLiteral("о")).empty());
  EXPECT_EQ(nk.NameSearch(QStringLiteral("оф")).size(), 1u);
}

// In name order a typed goods code finds its goods when no name starts with
// the digits; a name that does start with them wins, and digits of no code
// still fail.
TEST_F(DocRules, NameOrderFindsATypedGoodsCode) {
  writeGoods({{1012, QStringLiteral("Чай"), 5},
              {10120, QStringLiteral("Сахар"), 5},
              {2012, QStringLiteral("Кофе"), 5},
              {3000, QStringLiteral("3 в 1"), 5}});
  load();
  const auto typed = [&](const QString& text) {
    nk.SearchKey(QLatin1Char('\r'));
    TDocStandart::SearchResult r = TDocStandart::SearchResult::Cleared;
    for (QChar ch : text) r = nk.SearchKey(ch);
    return r == TDocStandart::SearchResult::Found ? nk.StGBaza().SelAs<TBzElem>()->b.model() : -1.0;
  };
  EXPECT_EQ(typed(QStringLiteral("2012")), 2012);
  EXPECT_EQ(typed(QStringLiteral("1012")), 1012);  // the whole code before a longer one
  EXPECT_EQ(typed(QStringLiteral("10120")), 10120);
  EXPECT_EQ(typed(QStringLiteral("3")), 3000);   // the name "3 в 1"
  EXPECT_EQ(typed(QStringLiteral("3 ")), 3000);
  EXPECT_EQ(typed(QStringLiteral("7")), -1);
  EXPECT_TRUE(nk.FlagFindError);
  EXPECT_EQ(typed(QStringLiteral("ча")), 1012);
}

// By code the list runs in the order of the zero-padded code texts, then
// the section: a code wider than the padding sorts by its digits.
TEST_F(DocRules, CodeOrderFollowsThePaddedCodeThenTheSection) {
  writeGoods({{1000000, QStringLiteral("А"), 5},
              {2000, QStringLiteral("Б"), 5},
              {1001, QStringLiteral("В"), 5, 10, 0, 0, 1, 12},
              {1001, QStringLiteral("Г"), 5, 10, 0, 0, 1, 3}});
  globals().UseCode = true;
  load();
  std::vector<QString> names;
  for (int i = 0; i < nk.StGBaza().Count(); ++i) names.push_back(nk.BazaItem(i)->b.name());
  EXPECT_EQ(names, (std::vector<QString>{"Г", "В", "Б", "А"}));
  globals().UseCode = false;
}

// The emptied list is filled by one sort of keys kept side by side: it must
// come out as the item-by-item comparison orders it, a name that begins
// another first, equal keys by their ties and then in the file's order.
TEST_F(DocRules, BulkLoadOrdersAsTheItemComparison) {
  writeGoods({{1005, QStringLiteral("Гвоздь 10"), 5},
              {1002, QStringLiteral("Гвоздь"), 5, 12},
              {1003, QStringLiteral("Гвоздь"), 5, 9},
              {1004, QStringLiteral("Гво"), 5},
              {1001, QStringLiteral("Гвоздь"), 5, 12},
              {1006, QStringLiteral("болт"), 5},
              {1007, QStringLiteral("Болт"), 5, 10, 0, 0, 1, 2},
              // Keys alike in their first eight bytes, with codes or without.
              {1008, QStringLiteral("Гвоздь 12"), 5, 14},
              {1008, QStringLiteral("Гвоздь 100"), 5, 11},
              {1009, QStringLiteral("Гвоздь 12"), 5},
              // A zero byte in a name, where a shorter key is padded.
              {1010, QStringLiteral("Гв") + QChar(0) + QStringLiteral("а"), 5},
              {1011, QStringLiteral("Гв"), 5}});
  constexpr int kCards = 12;
  for (const bool useCode : {false, true}) {
    for (const bool special : {false, true}) {
      SCOPED_TRACE(testing::Message() << "codes " << useCode << ", special order " << special);
      globals().UseCode = useCode;
      globals().UseSpecSort = special;
      load();
      ASSERT_EQ(nk.StGBaza().Count(), kCards);
      for (int i = 1; i < nk.StGBaza().Count(); ++i) {
        const TBzElem &a = *nk.BazaItem(i - 1), &b = *nk.BazaItem(i);
        const int c = nk.StGBazaCompXE(a, b);
        EXPECT_NE(c, 1) << a.b.name().toStdString() << " before " << b.b.name().toStdString();
        if (c == 0) {
          EXPECT_LT(a.Nom, b.Nom);
        }
      }
    }
  }
  globals().UseCode = false;
  globals().UseSpecSort = false;
  // Without codes the shorter name leads and equal names follow their ties.
  load();
  std::vector<double> codes;
  for (int i = 0; i < nk.StGBaza().Count(); ++i) codes.push_back(nk.BazaItem(i)->b.model());
  EXPECT_EQ(codes.front(), 1007);  // "Б" below "б" in the code page
  EXPECT_LT(std::find(codes.begin(), codes.end(), 1004), std::find(codes.begin(), codes.end(), 1002));
  EXPECT_LT(std::find(codes.begin(), codes.end(), 1003), std::find(codes.begin(), codes.end(), 1005));
  const auto at = [&](double code) { return std::find(codes.begin(), codes.end(), code) - codes.begin(); };
  EXPECT_LT(at(1011), at(1010));  // "Гв" before "Гв", zero, "а"
  EXPECT_LT(at(1010), at(1004));  // a zero byte below "о"
  EXPECT_LT(at(1008), at(1009));  // "Гвоздь 100" below "Гвоздь 12"
  EXPECT_LT(at(1005), at(1008));  // "Гвоздь 10" a head of "Гвоздь 100"
}

// A list of enough cards to be made in parts at once (a part for each
// 12,288 cards, at most four and no more than the cores): the same items in
// the same order as one pass makes them (a predicate that takes every card
// makes the load one pass). At the edges of three parts the cards on both
// sides are left out; at the edges of two and four parts the two cards on
// either side are out of order. A card whose stock lies past the stock
// file's end raises and leaves the list empty; the next load is whole.
TEST_F(DocRules, AListMadeInPartsIsTheListMadeInOnePass) {
  constexpr int kCards = 4 * 12288 + 10;  // records 1..kCards after the head
  const int perCard = globals().KSMax + 1;
  const auto edge = [](int k, int parts) { return 1 + kCards * k / parts; };  // the first card of part k
  const std::set<int> leftOut = {edge(1, 3) - 1, edge(1, 3), edge(2, 3) - 1, edge(2, 3)};
  const std::set<int> swapped = {edge(1, 4), edge(2, 4), edge(3, 4)};  // each with the card before it
  // The number in card i's name.
  const auto nameNumber = [&](int i) { return swapped.count(i) ? i - 1 : swapped.count(i + 1) ? i + 1 : i; };
  const auto write = [&](bool stockPastTheEnd) {
    std::vector<Baz> cards(size_t(kCards) + 1);
    std::vector<Kcc> stock(size_t(kCards + 1) * size_t(perCard));
    for (int i = 1; i <= kCards; ++i) {
      Baz& b = cards[size_t(i)];
      const bool out = leftOut.count(i) > 0;
      // Left out by a code of 1000, or by no stock (and no containers).
      b.setModel(out && i % 2 == 0 ? 1000 : 1000 + i);
      b.setName(QStringLiteral("Товар %1").arg(nameNumber(i), 6, 10, QLatin1Char('0')));
      b.setP_c(10 + i % 7);
      b.setPs(1002);
      b.setUk(i * perCard);
      Kcc& k = stock[size_t(i * perCard)];
      k.setKol(out && i % 2 == 1 ? 0 : 1 + i % 5);
      k.setBox1(out ? 0 : i % 3);
      k.setCen(i % 11);
    }
    if (stockPastTheEnd) cards[size_t(kCards - 5)].setUk(int32_t(stock.size()));
    TypedFile<Baz> baza(fileTable().baza);
    TypedFile<Kcc> kcc(fileTable().b_kcc);
    baza.rewrite();
    kcc.rewrite();
    baza.file().writeMany(0, qint64(cards.size()), cards[0].data());
    kcc.file().writeMany(0, qint64(stock.size()), stock[0].data());
    baza.close();
    kcc.close();
  };
  struct Item {
    QByteArray card;
    int nom, box1;
    double kolRez;
    bool operator==(const Item&) const = default;
  };
  const auto items = [&] {
    std::vector<Item> v;
    for (int i = 0; i < nk.StGBaza().Count(); ++i) {
      const TBzElem& e = *nk.BazaItem(i);
      v.push_back({QByteArray(reinterpret_cast<const char*>(e.b.data()), Baz::kSize), e.Nom, e.Box1All, e.KolRez});
    }
    return v;
  };
  write(false);
  load();
  const std::vector<Item> inParts = items();
  // By hand: every card but those left out, in their names' order.
  std::vector<int> want;
  for (int i = 1; i <= kCards; ++i)
    if (!leftOut.count(i)) want.push_back(i);
  for (const int i : swapped) {
    auto at = std::find(want.begin(), want.end(), i);
    std::iter_swap(at, at - 1);
  }
  ASSERT_EQ(inParts.size(), want.size());
  for (size_t j = 0; j < want.size(); ++j) ASSERT_EQ(inParts[j].nom, want[j]) << j;
  EXPECT_EQ(inParts.front().box1, 1);
  nk.ListKeep = [](const Baz&) { return true; };
  load();
  EXPECT_TRUE(items() == inParts);
  nk.ListKeep = nullptr;

  write(true);
  nk.StGBaza().FreeAll();
  nk.zn.setH(0);
  EXPECT_THROW(nk.StGBazaSetData(), fs::IoError);
  EXPECT_EQ(nk.StGBaza().Count(), 0);
  write(false);
  load();
  EXPECT_TRUE(items() == inParts);
}

TEST_F(DocRules, GroupRowsComeAndGoWithGroupSorting) {
  writeGoods({{1001, QStringLiteral("Б"), 5, 10, 0, 0, 2}, {1002, QStringLiteral("А"), 5, 10, 0, 0, 1}});
  for (TGrupName& e : namedLists().GrupNames) e.setNom(-1);
  namedLists().GrupNames[0].setNom(2);
  namedLists().GrupNames[0].setName(QStringLiteral("Вторая по порядку"));
  namedLists().GrupNames[1].setNom(1);
  namedLists().GrupNames[1].setName(QStringLiteral("Первая по порядку"));
  load();
  ASSERT_EQ(nk.StGBaza().Count(), 2);
  nk.MenuSortGrupClick();
  ASSERT_EQ(nk.StGBaza().Count(), 4);
  // Group 2 comes first by its order number, with its goods under it.
  EXPECT_EQ(nk.BazaItem(0)->b.model(), 2);
  EXPECT_EQ(nk.BazaItem(1)->b.model(), 1001);
  EXPECT_EQ(nk.BazaItem(2)->b.model(), 1);
  nk.MenuSortGrupClick();
  ASSERT_EQ(nk.StGBaza().Count(), 2);
  EXPECT_EQ(nk.BazaItem(0)->b.model(), 1002);
  for (TGrupName& e : namedLists().GrupNames) e = TGrupName();
  // The price-tag list is emptied under the write lock.
  writeFile(fileTable().lcen.path, QByteArray(654 * 2, 'x'));
  nk.MenuEraseCenClick();
  EXPECT_EQ(readFile(fileTable().lcen.path).size(), 0);
  EXPECT_EQ(flatStoreLockDepth(), 0);
}

TEST_F(DocRules, LayoutSectionsByNameAndState) {
  globals().CurOperCode = 7;
  EXPECT_EQ(nk.LayoutSection(TWinState::Normal), QStringLiteral("FormNakl_7"));
  EXPECT_EQ(nk.LayoutSection(TWinState::Maximized), QStringLiteral("max_FormNakl_7"));
  TNakl second(QStringLiteral("FormNakl_2"));
  EXPECT_EQ(second.LayoutSection(TWinState::Normal), QStringLiteral("FormNakl_7"));
  TDocStandart::TLayout l{800, 600, {45, 220}, {40}};
  nk.SaveWinParam(TWinState::Normal, l);
  nk.SaveWinParam(TWinState::Minimized, {1, 1, {1, 1}, {1}});
  const auto back = nk.LoadWinParam(TWinState::Normal, {0, 0, {0, 0}, {0}});
  EXPECT_EQ(back.W, 800);
  EXPECT_EQ(back.BazaCols, (std::vector<int>{45, 220}));
  EXPECT_EQ(nk.LoadWinParam(TWinState::Maximized, {5, 5, {5, 5}, {5}}).W, 5);
}

TEST_F(DocRules, InformationBoxDiscountZeroWithoutSecondSum) {
  addLine(2, 10);
  const QStringList lines = nk.InfoBoxLines();
  ASSERT_EQ(lines.size(), 7);
  EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Розничная сумма  ")));
  EXPECT_EQ(lines[2], QStringLiteral("Процент скидки   ") + FmtNumN(9, 2, 0));
}

// An editor whose goods go to a second account (as a transfer's do).
class NaklToAccount1 : public TNakl {
 public:
  NaklToAccount1() : TNakl(QStringLiteral("FormNakl")) {}
  void GetLoadParam() override {
    TNakl::GetLoadParam();
    h2 = 1;
  }
};

// The highest base price of each code at the receiving account is shown
// beside it, also when the list is loaded empty in one pass.
TEST_F(DocRules, ReceivingAccountsHighestPriceOfTheCode) {
  writeGoods({{1001, QStringLiteral("Гвоздь"), 5, 10},
              {1001, QStringLiteral("Гвоздь"), 0, 30},
              {1001, QStringLiteral("Гвоздь"), 0, 20},
              {1002, QStringLiteral("Болт"), 4, 15}});
  {
    TypedFile<Kcc> kcc(fileTable().b_kcc);
    kcc.open();
    const int blk = globals().KSMax + 1;
    for (int card : {2, 3, 4}) {  // stock on account 1 for the batches at 30 and 20, and the bolt
      Kcc k;
      k.setKol(1);
      kcc.write(int64_t(card) * blk + 1, k);
    }
  }
  globals().VideoCP = true;
  NaklToAccount1 v;
  v.zn.setH(0);
  for (int pass = 0; pass < 2; ++pass) {
    v.ReloadBaza();  // into an emptied list
    ASSERT_EQ(v.StGBaza().Count(), 2);
    for (int i = 0; i < 2; ++i) {
      const TBzElem* e = v.BazaItem(i);
      EXPECT_DOUBLE_EQ(e->More().InfoCen[0], e->b.model() == 1001 ? 30 : 15) << e->b.model();
    }
  }
  globals().VideoCP = false;
}

// An editor that shows the stock of two more accounts beside each item.
class NaklShowingAccounts1And2 : public TNakl {
 public:
  NaklShowingAccounts1And2() : TNakl(QStringLiteral("FormNakl")) {}
  void GetLoadParam() override {
    TNakl::GetLoadParam();
    ost_h1 = 1;
    ost_h2 = 2;
  }
};

// The two accounts' stock goes into the second and third recent-sales
// quantities; an item without any keeps the empty entries of a new item,
// and a card out of stock here but held at one of them stays in the list.
TEST_F(DocRules, StockOfTwoMoreAccountsBesideEachItem) {
  writeGoods({{1001, QStringLiteral("Гвоздь"), 5, 10},
              {1002, QStringLiteral("Болт"), 4, 15},
              {1003, QStringLiteral("Шуруп"), 0, 20},
              {1004, QStringLiteral("Гайка"), 3, 25}});
  {
    TypedFile<Kcc> kcc(fileTable().b_kcc);
    kcc.open();
    const int blk = globals().KSMax + 1;
    const auto put = [&](int card, int account, double kol) {
      Kcc k;
      k.setKol(kol);
      kcc.write(int64_t(card) * blk + account, k);
    };
    put(1, 1, 2);
    put(2, 2, 3.5);
    put(3, 1, 7);
  }
  struct Want {
    double code, one, two;
  };
  const Want want[] = {{1001, 2, 0}, {1002, 0, 3.5}, {1003, 7, 0}, {1004, 0, 0}};
  NaklShowingAccounts1And2 v;
  v.zn.setH(0);
  v.ReloadBaza();  // into an emptied list
  v.StGBazaSetData();  // then the same items again over those there
  ASSERT_EQ(v.StGBaza().Count(), 8);
  for (int i = 0; i < v.StGBaza().Count(); ++i) {
    const TBzElem& e = *v.BazaItem(i);
    const Want* w = std::find_if(std::begin(want), std::end(want), [&](const Want& x) { return x.code == e.b.model(); });
    ASSERT_NE(w, std::end(want)) << e.b.model();
    const TBzElemMore& m = e.More();
    EXPECT_EQ(m.InfoKol, (std::array<double, 5>{0, w->one, w->two, 0, 0})) << w->code << " item " << i;
    EXPECT_EQ(m.InfoCen, (std::array<double, 5>{})) << w->code;
    EXPECT_EQ(m.InfoDat, (std::array<TDateTime, 5>{EmptyDate, EmptyDate, EmptyDate, EmptyDate, EmptyDate}))
        << w->code;
  }
}

}  // namespace lmw::test

namespace lmw::test {

// An editor that reads every other stock of a card the load can: a second
// account beside its own (its stock and its highest price), two more
// accounts' quantities, and the extra account's check.
class NaklReadingEveryStock : public TNakl {
 public:
  NaklReadingEveryStock() : TNakl(QStringLiteral("FormNakl")) {}
  void GetLoadParam() override {
    TNakl::GetLoadParam();
    h2 = 1;
    ost_h1 = 2;
    ost_h2 = 3;
  }
};

// The files are mapped where they can be and read through their windows
// where not: both give the same list, byte for byte, over cards that span
// several read windows, into an emptied list and over items already there;
// and a card whose stock lies past the stock file's end stops both alike.
TEST_F(DocRules, TheListIsTheSameWhetherItsFilesAreMappedOrRead) {
  Globals& g = globals();
  const int perCard = g.KSMax + 1;
  constexpr int kCards = 3000;  // about three read windows of cards
  {
    TypedFile<Baz> baza(fileTable().baza);
    TypedFile<Kcc> kcc(fileTable().b_kcc);
    baza.rewrite();
    kcc.rewrite();
    std::vector<Baz> cards(kCards + 1);
    std::vector<Kcc> stock(size_t(kCards + 1) * size_t(perCard));
    for (int n = 1; n <= kCards; ++n) {
      Baz& b = cards[size_t(n)];
      b.setModel(n % 97 == 0 ? 900 + n % 50 : 1000 + n / 2);  // a few codes of no goods, most twice
      b.setName(QStringLiteral("Товар ") + QString(n % 13, QChar(u'Я')) + QString::number(n));
      b.setP_c(10 + n % 31);
      b.setZ_c(5 + n % 7);
      b.setS(uint8_t(1 + n % 4));
      b.setSek(uint8_t(1 + n % 3));
      b.setPs(1002);
      b.setUk(n * perCard);
      for (int a = 0; a < perCard; ++a) {
        Kcc& k = stock[size_t(n * perCard + a)];
        if (a < 4 && (n + a) % 5 != 0) k.setKol(((n * 7 + a * 3) % 23) / 2.0 - (n % 11 == 0 ? 3 : 0));
        if (a == 0 && n % 9 == 0) k.setBox1(n % 4);
        if (a == 0 && n % 6 == 0) k.setR_kol(1);
        k.setCen(n % 17);
      }
    }
    baza.appendMany(cards.data(), kCards + 1);
    kcc.appendMany(stock.data(), qint64(stock.size()));
  }
  struct Restore {
    ~Restore() {
      fs::refuseMappings(false);
      Globals& gl = globals();
      gl.ControlRez = gl.VideoKolShP = gl.VideoCP = gl.ControlDopSh = false;
    }
  } restore;
  g.ControlRez = g.VideoKolShP = g.VideoCP = g.ControlDopSh = true;
  g.DopControlSh = 3;
  // Every item as text: its card's bytes and every field the load sets.
  const auto listText = [](NaklReadingEveryStock& v) {
    QStringList out;
    for (int i = 0; i < v.StGBaza().Count(); ++i) {
      const TBzElem& e = *v.BazaItem(i);
      QString s = QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(e.b.data()), Baz::kSize).toHex());
      for (double x : {e.KolSel, e.KolRez, e.KolShP, e.KolSale}) s += QLatin1Char(' ') + QString::number(x, 'g', 17);
      for (int32_t x : {e.Box1All, e.Box2All, e.Box3All, e.Box1Rez, e.Box2Rez, e.Box3Rez, e.Nom})
        s += QLatin1Char(' ') + QString::number(x);
      for (double x : e.More().InfoKol) s += QLatin1Char(' ') + QString::number(x, 'g', 17);
      for (double x : e.More().InfoCen) s += QLatin1Char(' ') + QString::number(x, 'g', 17);
      out << s;
    }
    out << v.LDopSh.join(QLatin1Char(';'));
    return out;
  };
  const auto load = [&](bool refused) {
    fs::refuseMappings(refused);
    NaklReadingEveryStock v;
    v.zn.setH(0);
    v.ReloadBaza();      // into an emptied list
    QStringList once = listText(v);
    v.StGBazaSetData();  // then again over the items there
    fs::refuseMappings(false);
    return std::make_pair(once, listText(v));
  };
  const auto mapped = load(false), read = load(true);
  ASSERT_GT(mapped.first.size(), 1000);
  EXPECT_GT(mapped.second.size(), mapped.first.size());
  EXPECT_EQ(mapped.first, read.first);
  EXPECT_EQ(mapped.second, read.second);
  EXPECT_FALSE(mapped.first.back().isEmpty());  // the extra account's codes

  {  // the last card's stock block runs past the stock file
    TypedFile<Kcc> kcc(fileTable().b_kcc);
    kcc.open();
    kcc.file().truncate(qint64(kCards) * perCard + 2);
  }
  for (const bool refused : {false, true}) {
    SCOPED_TRACE(refused ? "read" : "mapped");
    fs::refuseMappings(refused);
    NaklReadingEveryStock v;
    v.zn.setH(0);
    EXPECT_THROW(v.ReloadBaza(), fs::IoError);
    EXPECT_EQ(flatStoreLockDepth(), 0);
  }
}

}  // namespace lmw::test
