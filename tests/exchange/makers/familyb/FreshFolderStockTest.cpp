// The stock passes of the Ловерья and Tormed sets on a folder the program
// made itself: goods numbered from 1001, the first card (1001) entered as
// the goods list enters it, received and sold through the documents' own
// operations, so that it is the first card of the temporary stock files.
// Expected figures worked by hand: 20 received and 2 sold on the 13th, 5
// sold on the 14th, 1 sold today (the 15th); the period is today, so the
// stock at its start is 20 - 2 - 5 = 13 and at its end 13 - 1 = 12, at the
// purchase price 4 each.
#include <gtest/gtest.h>

#include "FamilyBEnv.h"
#include "base/Dates.h"
#include "clients/KlientDir.h"
#include "docs/StoredGoods.h"
#include "exchange/makers/engine/MakerRun.h"
#include "exchange/makers/csv/TormedSet.h"
#include "exchange/makers/familyb/NeonSet.h"
#include "shell/ParamRec.h"

namespace lmw::test {
namespace {

class FreshFolderStock : public FreshFolderTest {
 protected:
  QString exp;

  void SetUp() override {
    Globals& g = globals();
    g.FlagSQL = false;
    g.RepSQLMode = false;
    onDay(13);
    FreshFolderTest::SetUp();
    InstallKlientDir();
    KlientDir().ClearReadFlags();
    exp = g.DirBase + QStringLiteral("/export");

    // The first card of the folder, 20 of it received on the 13th.
    ASSERT_EQ(AddCardAsListDoes(QStringLiteral("Чай"), 6), 1001);
    setPurchasePrice(1001, 4);
    ASSERT_EQ(ReceiveEveryCard(QStringLiteral("20"), 1001), 1);
    sell(2);
    onDay(14);
    sell(5);
    onDay(15);
    sell(1);

    TParamRec& p = CurParamRec();
    p.db = 15, p.mb = 3, p.gb = 24;
    p.de = 16, p.me = 3, p.ge = 24;
  }
  void onDay(int d) {
    time.clock.set(QDateTime(QDate(2024, 3, d), QTime(10, 0)));
    Globals& g = globals();
    g.WorkDay = d, g.WorkMonth = 3, g.WorkYear = 2024;
  }
  static void setPurchasePrice(double code, double zc) {
    TypedFile<Baz> baza(fileTable().baza);
    baza.open();
    for (qint64 i = 0; i < baza.count(); ++i) {
      Baz b = baza.read(i);
      if (b.model() != code) continue;
      b.setZ_c(zc);
      baza.write(i, b);
    }
    baza.close();
  }
  // A sales invoice of kol of the first goods to 1002, saved and posted.
  static void sell(double kol) {
    TNakl nk(QStringLiteral("FormNakl"));
    nk.CreateCore();
    nk.chooseSaveMode = [](bool) { return 21; };
    nk.FRedNew = true;
    nk.RedNew();
    nk.zn.setKod(1002);
    nk.ZagSheetExit();
    ASSERT_EQ(nk.StGBaza().Count(), 1);
    nk.InBzGrid(7, 0, QString::number(kol));
    nk.BazaSheetExit();
    ASSERT_EQ(nk.StGBody().Count(), 1);
    nk.SaveClick();
    ASSERT_TRUE(nk.zn.f2());
    nk.WorkClick();
    ASSERT_TRUE(nk.zn.f1());
  }
  maker::MakerRun run(const char* cls) const {
    maker::MakerRun r;
    r.row = maker::FindMakerWindowB(QString::fromLatin1(cls));
    if (!r.row) r.row = maker::FindMakerWindow(QString::fromLatin1(cls));
    r.component = QString::fromLatin1(cls).mid(1);
    r.settings.values[QStringLiteral("Dir")] = exp;
    r.settings.values[QStringLiteral("Nom")] = QStringLiteral("W7");
    r.settings.groups = {};  // no group ticked: every group
    return r;
  }
  QString file(const char* name) const { return exported(exp, QString::fromUtf8(name)); }
};

TEST_F(FreshFolderStock, TheFirstCardIsInTheTemporaryStockPasses) {
  // The card is the first record of the temporary catalogue.
  std::vector<std::pair<double, double>> seen;
  maker::MakerRun r = run("TFormRepSaleNeon");
  maker::ForEachTempStockCard(r, EncodeDateSafe(15, 3, 24), [&](const Baz& b, double q) {
    seen.emplace_back(b.model(), q);
  });
  EXPECT_EQ(seen, (std::vector<std::pair<double, double>>{{1001, 13}}));
  TypedFile<Baz> temp(fileTable().tempbaza);
  temp.open();
  ASSERT_EQ(temp.count(), 1);
  EXPECT_EQ(temp.read(0).model(), 1001);
  temp.close();
}

TEST_F(FreshFolderStock, NeonListsTheFirstCard) {
  maker::MakerRun r = run("TFormRepSaleNeon");
  maker::RunMakerReport(r);
  EXPECT_EQ(file("Товар - остатки товара.csv").toStdString(),
            "Код ТП\tНаименование ТП\tОстаток на начало, в ед. товара\tОстаток на конец, в ед. товара\t"
            "Номер склада\tДата выпуска\r\n"
            "[1001]\tЧай\t13\t12\t[W7]\t01.01.2000\r\n");
  // Today's sale of 1 is the period's one movement.
  const QString moves = file("Товар - движение по складу.csv");
  EXPECT_EQ(moves.count(QStringLiteral("\r\n")), 2) << moves.toStdString();
  EXPECT_TRUE(moves.contains(QStringLiteral("\t[1001]\tЧай\t1\t6,00\tRUR\t"))) << moves.toStdString();
}

TEST_F(FreshFolderStock, TormedCountsTheFirstCardAtTheStart) {
  maker::MakerRun r = run("TFormRepSaleTormed");
  maker::RunMakerReport(r);
  EXPECT_EQ(file("3.csv").toStdString(),
            "Код ТП\tШтрихкод ТП\tНаименование ТП\tОстаток на начало, в ед. товара\tОстаток на конец, в ед. товара\t"
            "Остаток на начало, в ценах поставки\tОстаток на конец, в ценах поставки\tНомер склада\tДата выпуска\t"
            "Идентификатор раздела Б\r\n"
            "[1001]\t[]\tЧай\t13,000\t12,000\t52,00\t48,00\t[W7]\t01.01.2000\t\r\n");
}

}  // namespace
}  // namespace lmw::test
