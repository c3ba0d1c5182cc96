// The handhelds' stock update on a data folder the program made itself
// (goods from 1001, the first card in stock, documents of yesterday and
// today, a second account): the price.zz of a profile of each account read
// by Python's XML parser against autoost.py over the folder read back by
// folder.py, and the first card's stock worked by hand.
#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>

#include "base/text/CodePage.h"
#include "exchange/ProgramFolderEnv.h"
#include "exchange/handhelds/channels/AutoOst.h"
#include "exchange/handhelds/packages/RepsEnv.h"
#include "store/NamedLists.h"

namespace lmw::test {
namespace {

class ProgramFolderAutoOst : public ProgramFolderExchange {};

TEST_F(ProgramFolderAutoOst, ThePriceOfEachAccountEqualsTheReference) {
  const QString desc = description();
  // A representative's profile for each account, every group, the stock
  // update on.
  const QString root = tmp.path() + QStringLiteral("/ex");
  QString mob;
  QJsonObject profiles;
  for (int sh : {0, 1}) {
    const int kod = sh + 1;
    TGrupName& e = namedLists().ManagerNames[size_t(kod - 1)];
    e.setKod(uint8_t(kod));
    e.setNom(1);
    e.setName(QStringLiteral("Агент %1").arg(kod));
    const QString dir = root + QStringLiteral("/tp") + QString::number(kod);
    QDir().mkpath(dir);
    mob += QStringLiteral("[%1]\r\nFTPDir=%2\r\nSh=%3\r\nAutoOst=1\r\n").arg(kod).arg(dir).arg(sh);
    profiles[QString::number(kod)] = QJsonObject{{"Sh", sh}};
  }
  writeFile(globals().DirCommon + QStringLiteral("/mob.ini"), cp::toCp1251(mob));
  reps::TAutoOst core;
  QStringList log;
  core.Log = [&](const QString& s) { log << s; };
  ASSERT_TRUE(core.RunAll()) << log.join('\n').toStdString();
  EXPECT_TRUE(log.join('\n').contains(root + QStringLiteral("/tp2 учетный счет 1"))) << log.join('\n').toStdString();
  // The description with the profiles and the (empty) group names the
  // reference reads.
  QJsonObject d = QJsonDocument::fromJson(readFile(desc)).object();
  d["profiles"] = profiles;
  d["named_lists"] = QJsonObject{{"grname.dat", QJsonArray{}}};
  writeFile(desc, QJsonDocument(d).toJson(QJsonDocument::Compact));
  for (int sh : {0, 1}) {
    SCOPED_TRACE(sh);
    const QJsonObject want =
        QJsonDocument::fromJson(runFixture({reportFixture(QStringLiteral("autoost.py")), desc, QString::number(sh + 1)}))
            .object();
    QJsonArray rows;
    for (const QJsonValue& v :
         dataSetRows(root + QStringLiteral("/tp%1/NewOst1/price.zz").arg(sh + 1), QStringLiteral("Baza"))) {
      QJsonObject o = v.toObject(), r;
      for (const char* k : {"Name", "OstKol", "Cen", "Code", "Mip", "Grup", "LongName", "ProcNDS", "Gravity", "Country",
                            "Decl"})
        r.insert(QLatin1String(k), o.value(QLatin1String(k)));
      rows.append(r);
    }
    EXPECT_EQ(QJsonDocument(rows).toJson().toStdString(), QJsonDocument(want["price"].toArray()).toJson().toStdString());
    // By hand: the tea, 7 on the main warehouse and 4 on the second
    // account, at 100; the coffee's 18 on the main warehouse only.
    ASSERT_EQ(rows.size(), sh == 0 ? 2 : 1);
    EXPECT_EQ(rows[0].toObject()["Code"].toString(), QStringLiteral("1001"));
    EXPECT_EQ(rows[0].toObject()["OstKol"].toString(), sh == 0 ? QStringLiteral("7.000") : QStringLiteral("4.000"));
    EXPECT_EQ(rows[0].toObject()["Cen"].toString(), QStringLiteral("100.000"));
  }
}

}  // namespace
}  // namespace lmw::test
