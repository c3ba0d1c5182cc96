// The stock passes of the Ловерья and Tormed sets on a folder the program
// made itself: goods numbered from 1001, the first card (1001) entered as
// the goods list enters it, received and sold through the documents' own
// operations, so that it is the first card of the temporary stock files.
// Expected figures worked by hand: 20 received and 2 sold on the 13th, 5
// sold on the 14th, 1 sold today (the 15th); the period is today, so the
// stock at its start is 20 - 2 - 5 = 13 and at its end 13 - 1 = 12, at the
// purchase price 4 each. The CSV sets of eleven files and the Beltan and
// Fromvel sets run there too, against the makers' reference over the
// folder read back by folder.py.
#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "FamilyBEnv.h"
#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "clients/KlientDir.h"
#include "clients/KlientEdit.h"
#include "docs/StoredGoods.h"
#include "exchange/ProgramFolderEnv.h"
#include "exchange/makers/engine/MakerReport.h"
#include "exchange/makers/engine/MakerRun.h"
#include "exchange/makers/csv/TormedSet.h"
#include "exchange/makers/familyb/NeonSet.h"
#include "shell/ParamRec.h"
#include "store/NamedLists.h"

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
    SetPurchasePrice(1001, 4);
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
  // The report date the CSV sets end on: tomorrow, so today is their last day.
  static void setEnd16() {
    TParamRec& p = CurParamRec();
    p.de = 16, p.me = 3, p.ge = 24;
  }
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

// The two CSV sets of eleven files on the folder against the makers'
// reference over the folder as folder.py reads it back: the first card's
// sales and its daily stock among them.
TEST_F(FreshFolderStock, TheCsvSetsEqualTheReference) {
  // The buyer entered in the directory, in the group a new store keeps.
  Pk buyer;
  ASSERT_EQ(AddKlRecord(2, 101, 0, buyer), KlAddResult::Added);
  ASSERT_EQ(buyer.kod(), 1002);
  buyer.setName(QStringLiteral("Покупатель"));
  ASSERT_TRUE(SaveKlRecord(2, buyer));
  InstallKlientDir();
  KlientDir().ClearReadFlags();
  // The named lists of this folder, which has none yet (not an earlier
  // run's).
  namedLists() = NamedLists{};
  setEnd16();
  const QString desc = globals().DirTemp + QStringLiteral("/folder.json");
  writeFile(desc, runFixture({reportFixture(QStringLiteral("folder.py")), globals().DirBase}));
  for (const char* set : {"ruzediv2020", "vedamor"}) {
    SCOPED_TRACE(set);
    maker::MakerRun r = run(set[0] == 'r' ? "TFormRepSaleRuzediv2020" : "TFormRepSaleVedamor");
    r.settings.values[QStringLiteral("LocalBaseName")] = QString();
    maker::RunMakerReport(r);
    const QJsonObject args{{"set", set}, {"mode", "file"}, {"date", QJsonArray{16, 3, 2024}}, {"groups", QJsonArray{}},
                           {"local", ""}};
    const QByteArray out = runFixture({reportFixture(QStringLiteral("reference.py")), QStringLiteral("maker"), desc,
                                       QString::fromUtf8(QJsonDocument(args).toJson(QJsonDocument::Compact))});
    const QJsonObject ref = QJsonDocument::fromJson(out).object();
    ASSERT_EQ(ref.size(), 11);
    EXPECT_EQ(r.written.size(), 11);
    for (auto it = ref.begin(); it != ref.end(); ++it) {
      SCOPED_TRACE(it.key().toStdString());
      const QByteArray want = QByteArray::fromBase64(it.value().toString().toLatin1());
      EXPECT_EQ(cp::fromCp1251(readFile(r.ExpDir() + QLatin1Char('/') + it.key() + r.Stamp)).toStdString(),
                cp::fromCp1251(want).toStdString());
    }
    // By hand: the three sales of the first card, 2, 5 and 1 at 6, to the
    // buyer of group 101.
    const QString sales = cp::fromCp1251(readFile(r.ExpDir() + QStringLiteral("/sales") + r.Stamp));
    for (const char* kol : {"\t1001\t2.000\t12.000\t6.000\t", "\t1001\t5.000\t30.000\t6.000\t", "\t1001\t1.000\t6.000\t6.000\t"})
      EXPECT_TRUE(sales.contains(QString::fromLatin1(kol))) << sales.toStdString();
    // Its stock on the 15th: 13 at the start of the day, 12 at its end.
    const QString rests = cp::fromCp1251(readFile(r.ExpDir() + QStringLiteral("/rests") + r.Stamp));
    EXPECT_TRUE(rests.contains(QStringLiteral("15.03.2024\t13.000\t12.000\t1001\t"))) << rests.toStdString();
  }
  // The Beltan and Fromvel sets over March to today.
  TParamRec& p = CurParamRec();
  p.db = 1, p.mb = 3, p.gb = 24;
  for (const char* set : {"beltan", "fromvel"}) {
    SCOPED_TRACE(set);
    QDir(exp).removeRecursively();
    maker::MakerRun r = run(set[0] == 'b' ? "TFormRepSaleBeltan" : "TFormRepSaleFromvel");
    r.settings.values[QStringLiteral("Code")] = QStringLiteral("D77");
    r.settings.values[QStringLiteral("Kl11")] = QStringLiteral("101");
    r.settings.values[QStringLiteral("Kl13")] = QString();
    maker::RunMakerReport(r);
    const QJsonObject args{{"set", set},         {"start", QJsonArray{1, 3, 2024}}, {"date", QJsonArray{16, 3, 2024}},
                           {"groups", QJsonArray{}}, {"code", "D77"},                 {"kl11", "101"},
                           {"kl13", ""}};
    const QJsonObject ref =
        QJsonDocument::fromJson(runFixture({reportFixture(QStringLiteral("reference.py")), QStringLiteral("maker"), desc,
                                            QString::fromUtf8(QJsonDocument(args).toJson(QJsonDocument::Compact))}))
            .object();
    ASSERT_GE(ref.size(), 5);
    EXPECT_EQ(r.written.size(), ref.size());
    for (auto it = ref.begin(); it != ref.end(); ++it) {
      SCOPED_TRACE(it.key().toStdString());
      EXPECT_EQ(cp::fromCp1251(readFile(r.ExpDir() + QLatin1Char('/') + it.key())).toStdString(),
                cp::fromCp1251(QByteArray::fromBase64(it.value().toString().toLatin1())).toStdString());
    }
  }
}

}  // namespace
}  // namespace lmw::test
