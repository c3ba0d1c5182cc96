// The alcohol turnover declaration on a data folder the program made itself
// (goods from 1001, the first card in stock, documents of yesterday and
// today, a second account), its named lists loaded as at start: the
// folder's goods group named with its kind
// "[200]" and a producer named with its INN through the named lists' save,
// the tea's volume and producer given to its card and carried into every
// stored document by the attribute editors' passes, the firm's organisation
// and its details entered through their editors; the sales selection with
// "XML" ticked writes the declaration as the Тарин configuration does, read
// back by xmllint and Python's XML reader against figures worked by hand,
// in file mode and on the folder moved into a new database.
#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>

#include "clients/KlientEdit.h"
#include "common/StGCollect.h"
#include "exchange/ProgramFolderEnv.h"
#include "exchange/statesys/alco/Declaration.h"
#include "exchange/statesys/alco/DopInfKl.h"
#include "goods/NamedListSave.h"
#include "goods/editors/AttrEdit.h"
#include "goods/editors/GroupAttrs.h"
#include "goods/editors/MoreAttrs.h"
#include "platform/lite/Lite.h"
#include "reports/framework/RepConditions.h"
#include "reports/sales/selections/SelectSale.h"
#include "shell/menu/MainF.h"
#include "shell/start/StartLists.h"
#include "store/lock/FlatStoreLock.h"
#include "store/NamedLists.h"
#include "support/TestUtil.h"
#include "support/SharedState.h"

namespace lmw::test {
namespace {

class ProgramFolderDeclaration : public ProgramFolderExchange {
 protected:
  QString out;
  ScopedSharedLists kept;
  void SetUp() override {
    ProgramFolderExchange::SetUp();
    if (HasFatalFailure()) return;
    out = tmp.path() + QStringLiteral("/decl");
    // The named lists as the main window's creation loads them at start
    // (their files made with the default entries).
    shell::InstallDefaultNamedListLoaders();
    shell::LoadNamedLists();
    // The goods group the kind, producer 9 with its INN, saved as the
    // named lists' editor saves them.
    NamedLists& l = namedLists();
    l.GrupNames[size_t(group - 1)].setName(QStringLiteral("Вино [200]"));
    ASSERT_TRUE(goods::SaveNamedList(&NamedLists::GrupNames));
    l.FacetNames[8].setName(QStringLiteral("Завод 9"));
    l.FacetINN[8].setStINN(QStringLiteral("3600000010"));
    l.FacetINN[8].setStKPP(QStringLiteral("360001001"));
    ASSERT_TRUE(goods::SaveNamedList(&NamedLists::FacetNames));
    // The tea's volume, 0.5 l, as "Редактирование объема единицы товара"
    // saves it and "Проставить значения во все документы" carries it.
    {
      TStGCollect g;
      goods::LoadAttrRowsFile(g);
      for (int i = 0; i < g.Count(); ++i) {
        TBzElem& e = *g.As<TBzElem>(i);
        if (e.b.model() != 1001) continue;
        e.CenSel = 0.5;
        e.KeySel = true;
      }
      FlatStoreLocker lock(FlatLockWrite);
      goods::SaveAttrRowsFile(g, goods::AttrMatch::ByModel, [](const TBzElem& row, Baz& rec) { rec.setVol(row.CenSel); });
      const goods::AttrCodeIndex index(g, goods::AttrCodeIndex::ExactModel, goods::AttrCodeIndex::FirstRow);
      goods::WalkSevenFiles(goods::VolWriter(index));
    }
    // Its producer, as the group and facet editor saves it and carries it
    // into every document.
    {
      TStGCollect g;
      goods::LoadAttrRowsFile(g);
      goods::KeepFirstRowPerCode(g);
      for (int i = 0; i < g.Count(); ++i) {
        TBzElem& e = *g.As<TBzElem>(i);
        if (e.b.model() == 1001) goods::TakeGrupText(e, 5, QStringLiteral("9"));
      }
      FlatStoreLocker lock(FlatLockWrite);
      goods::SaveAttrRowsFile(g, goods::AttrMatch::ByModel, goods::CopyGrupToCard);
      for (int i = 0; i < g.Count(); ++i) {
        TBzElem& e = *g.As<TBzElem>(i);
        if (e.KeySel) goods::GrupSaved(e);
      }
      const goods::AttrCodeIndex index(g, goods::AttrCodeIndex::WholeCode, goods::AttrCodeIndex::FirstRow);
      goods::WalkSevenFiles(goods::GrupWriter(index));
    }
    // The firm's organisation and its details.
    Pk org;
    ASSERT_EQ(AddKlRecord(4, 0, 0, org), KlAddResult::Added);
    org.setName(QStringLiteral("Фирма"));
    org.setInn(QStringLiteral("3664000001"));
    org.setKpp(QStringLiteral("366401001"));
    ASSERT_TRUE(SaveKlRecord(4, org));
    globals().DefOrgCode = org.kod() - 100;
    lite::Db db;
    alco::OpenDopInfKl(db);
    alco::TDopInf inf = alco::DopInfKlDefaults(QStringLiteral("ООО \"Фирма\""));
    inf[12] = QStringLiteral("Иванов");
    alco::SaveDopInfKl(db, org.kod(), inf);
    InstallKlientDir();
    KlientDir().ClearReadFlags();
  }
  void TearDown() override {
    globals().ConfigCode.clear();
    ProgramFolderExchange::TearDown();
  }
  void check(bool sql);
};

void ProgramFolderDeclaration::check(bool sql) {
  QJsonObject numbers{{"2024-03-14/1002", 1}, {"2024-03-15/1002", 2}, {"2024-03-15/1001", 3}};
  if (sql) {
    numbers = toDatabase();
    ASSERT_EQ(numbers.size(), 3);
    KlientDir().Init();
  }
  globals().ConfigCode = QStringLiteral("Tarin");
  alco::InstallDeclaration();
  TParamRec& p = CurParamRec();
  // The first quarter up to today.
  marchToToday();
  p.mb = 1;
  reports::SetRepAccount(p, 0, {});
  p.k = -1;
  p.k_set.clear();
  reports::TSelectSale s;
  s.C.CBoxXML = true;
  s.C.EdExpDir = out;
  s.Work();
  const QStringList made = QDir(out).entryList({QStringLiteral("D6_3664000001_034_15032024_*.xml")}, QDir::Files);
  ASSERT_EQ(made.size(), 1) << QDir(out).entryList().join(' ').toStdString();
  const QString xml = out + QLatin1Char('/') + made[0];
  QProcess lint;
  lint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), xml});
  ASSERT_TRUE(lint.waitForFinished());
  EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();
  // Python's reading: each supply "kind producer buyer date month-number
  // volume", the producers' INN.
  static const char* kReader = R"(
import json, sys
import xml.etree.ElementTree as ET
r = ET.parse(sys.argv[1]).getroot()
out = []
for ob in r.iter("Оборот"):
    for pr in ob.iter("СведПроизвИмпорт"):
        for rec in pr.iter("Получатель"):
            for s in rec.iter("Поставка"):
                out.append(" ".join([ob.get("П000000000003"), pr.get("ИдПроизвИмп"), rec.get("ИдПолучателя"),
                                     s.get("П000000000018"), s.get("П000000000019"), s.get("П000000000021")]))
inn = sorted(p.get("ИдПроизвИмп") + " " + (p.get("П000000000005") or "") for p in r.iter("ПроизводителиИмпортеры"))
print(json.dumps({"supplies": sorted(out), "producers": inn, "returns": len(list(r.iter("Возврат")))}))
)";
  const QString script = tmp.path() + QStringLiteral("/decl.py");
  writeFile(script, QByteArray(kReader));
  const QJsonObject o = QJsonDocument::fromJson(runFixture({script, xml})).object();
  QStringList supplies;
  for (const QJsonValue& v : o["supplies"].toArray()) supplies << v.toString();
  // By hand: the teas of producer 9 at 0.5 l, 5 to the buyer yesterday
  // (0.25 dal), 3 to it today (0.15) and 1 to the one-time buyer (0.05);
  // today's 2 coffees of the facet a new card takes (1) and no volume.
  const auto n = [&](const char* key) { return QString::number(numbers[QString::fromLatin1(key)].toInt()); };
  QStringList want{QStringLiteral("200 9 1002 14.03.2024 3-") + n("2024-03-14/1002") + QStringLiteral(" 0.25000"),
                   QStringLiteral("200 9 1002 15.03.2024 3-") + n("2024-03-15/1002") + QStringLiteral(" 0.15000"),
                   QStringLiteral("200 9 1001 15.03.2024 3-") + n("2024-03-15/1001") + QStringLiteral(" 0.05000"),
                   QStringLiteral("200 1 1002 15.03.2024 3-") + n("2024-03-15/1002") + QStringLiteral(" 0.00000")};
  want.sort();
  EXPECT_EQ(supplies.join('\n').toStdString(), want.join('\n').toStdString());
  QStringList producers;
  for (const QJsonValue& v : o["producers"].toArray()) producers << v.toString();
  EXPECT_TRUE(producers.contains(QStringLiteral("9 3600000010"))) << producers.join('\n').toStdString();
  EXPECT_EQ(o["returns"].toInt(), 0);
}

TEST_F(ProgramFolderDeclaration, TheFoldersSalesInTheDeclaration) { check(false); }
TEST_F(ProgramFolderDeclaration, TheDatabasesSalesInTheDeclaration) { check(true); }

}  // namespace
}  // namespace lmw::test
