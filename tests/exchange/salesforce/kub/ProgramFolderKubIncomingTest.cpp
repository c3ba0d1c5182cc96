// The КУБ handhelds' archives on a data folder the program made itself
// (goods from 1001, the first card in stock, documents of yesterday and
// today, a second account): an archive written by Python's zipfile, unpacked
// by the program's own library, its order made into an order package of the
// folder's goods and its prepayment into a money package, read back by
// Python's ElementTree and held to figures worked by hand.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include "exchange/handhelds/files/UnZipArcUnpack.h"
#include "exchange/salesforce/kub/KubIncoming.h"
#include "exchange/salesforce/kub/KubState.h"
#include "exchange/salesforce/shared/ProgramFolderSfa.h"

namespace lmw::test {
namespace {

// The rows of a package's data set ({field: text}), read by Python's
// ElementTree as the handheld intake reads them.
QJsonArray kubPackageRows(const QString& file, const QString& row) {
  QProcess p;
  p.start(QStringLiteral("/usr/bin/python3"),
          {QStringLiteral("-c"),
           QStringLiteral("import sys,json,xml.etree.ElementTree as ET\n"
                          "r=ET.parse(sys.argv[1]).getroot()\n"
                          "loc=lambda t:t.split('}')[-1]\n"
                          "print(json.dumps([{loc(c.tag):(c.text or '') for c in e} for e in r.iter() if loc(e.tag)==sys.argv[2]]))"),
           file, row});
  p.waitForFinished(30000);
  return QJsonDocument::fromJson(p.readAllStandardOutput()).array();
}

class ProgramFolderKubIncoming : public ProgramFolderSfa {
 protected:
  void SetUp() override {
    ProgramFolderSfa::SetUp();
    if (HasFatalFailure()) return;
    // The tea's manufacturer code, by which КУБ names it.
    EditCards(1001, [](Baz& b) { b.setName8(QStringLiteral("123")); });
    handheld::SetArcUnpackFolder(QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../bin"));
  }
  void TearDown() override {
    handheld::SetArcUnpackFolder(QString());
    ProgramFolderSfa::TearDown();
  }
};

// The agent's order of 3 teas at 95 for the buyer, a goods code КУБ gives
// that the store does not keep, and the buyer's prepayment of 150.
TEST_F(ProgramFolderKubIncoming, AnOrderOfTheFoldersGoodsAndAPrepayment) {
  const QString pad = globals().DirBase + QStringLiteral("/pads"), mob = out;
  const QString zip = pad + QStringLiteral("/agent1/Inbox/a1.zip");
  QDir().mkpath(QFileInfo(zip).absolutePath());
  QProcess py;
  py.start(QStringLiteral("/usr/bin/python3"),
           {QStringLiteral("-c"), QStringLiteral(R"(
import sys, zipfile
t = {
 "TableObjectsReferences.csv": "OBJECT_NAMEDATA_CUB;OBJECT_CODE_TESSOR;OBJECT_CODE_US\nКонтрагенты;K1;1002\nТорговыеТочкиДистрибьюторов;TT1;1002\nНоменклатура;123;4001\n",
 "HeadOrder.csv": "_ID;OUTSYSTEMNUM;CUSTUMER_ID;CREATEDATE;DATEDELIVERY;TYPEACCOUNT_ID;ANNOTATION_ID;ORGANISATIONFILIAL_ID\nh1;RU-71;K1;15.03.2024;18.03.2024;1;;\n",
 "RowsOrder.csv": "HEADORDER_ID;GOODS_ID;QUANTITYBASEUNIT;PRICEBASEUNIT\nh1;0000000123;3;95\nh1;0000000999;1;10\n",
 "HeadUniversal.csv": "_ID;OUTSYSTEMNUM;SHOP_ID;CREATEDATE;TYPEOFDOCUMENT;ANNOTATION_ID\nu1;PAY-1;TT1;15.03.2024;prepayment;\n",
 "RowsUniversal.csv": "HEADUNIVERSAL_ID;ID_1;COUNT_1\nu1;1-1;150\n",
}
z = zipfile.ZipFile(sys.argv[1], "w")
for k, v in t.items():
    z.writestr(k, v.encode("utf-8"))
z.close()
)"),
            zip});
  ASSERT_TRUE(py.waitForFinished(60000));
  ASSERT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();

  sfa::KubProfile p;
  p.Sh = 0;
  p.Org01 = 101;
  p.Org02 = 102;
  p.SetGrK = QStringLiteral("101;");
  sfa::KubState s;
  s.Apply(p);
  QStringList log;
  s.log = [&log](const QString& l) { log << l; };
  sfa::KubImport(s, mob, pad).ProcessIncoming();
  const QString orders = mob + QStringLiteral("/kub_tessor/agent1/");
  ASSERT_EQ(QDir(orders).entryList(QDir::Files, QDir::Name), QStringList{"1002_RU-71.zz"}) << log.join('\n').toStdString();
  EXPECT_TRUE(log.join('\n').contains(QStringLiteral("товар с кодом Тессор 0000000999 не найден"))) << log.join('\n').toStdString();
  // By hand: one line, the first card by its manufacturer code, 3 at 95.
  const QJsonArray rows = kubPackageRows(orders + QStringLiteral("1002_RU-71.zz"), QStringLiteral("Baza"));
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0].toObject()["Code"].toString(), QStringLiteral("1001"));
  EXPECT_EQ(rows[0].toObject()["Name"].toString(), QStringLiteral("Чай"));
  EXPECT_EQ(rows[0].toObject()["Kol"].toString(), QStringLiteral("3"));
  EXPECT_EQ(rows[0].toObject()["Cen"].toString(), QStringLiteral("95"));
  const QJsonArray info = kubPackageRows(orders + QStringLiteral("1002_RU-71.zz"), QStringLiteral("Info"));
  ASSERT_EQ(info.size(), 1);
  EXPECT_EQ(info[0].toObject()["DopInfo02"].toString(), QStringLiteral("1002"));
  EXPECT_EQ(info[0].toObject()["DopInfo08"].toString(), QStringLiteral("RU-71"));
  const QString money = mob + QStringLiteral("/kub_money/");
  ASSERT_EQ(QDir(money).entryList(QDir::Files, QDir::Name), QStringList{"agent1_a1_rh_dolg.zz"});
  const QJsonArray pay = kubPackageRows(money + QStringLiteral("agent1_a1_rh_dolg.zz"), QStringLiteral("Dolg"));
  ASSERT_EQ(pay.size(), 1);
  EXPECT_EQ(pay[0].toObject()["CodeKl"].toString(), QStringLiteral("1002"));
  EXPECT_EQ(pay[0].toObject()["DocNom"].toString(), QStringLiteral("1"));
  EXPECT_EQ(pay[0].toObject()["MoneySum"].toString(), QStringLiteral("150"));  // as КУБ wrote it
}

}  // namespace
}  // namespace lmw::test
