// The forwarder's handheld on a data folder the program made itself (goods
// from 1001, the first card in stock, documents of yesterday and today), in
// both storage modes: the buyer's two invoices put on car 5 through the
// delivery steps' journal (the first with two boxes), the one-time buyer's
// left out of the run; the car's list read by Python's XML parser, and the
// handheld's answer of the buyer's cash taken into the money operations,
// held to figures worked by hand.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "base/Dates.h"
#include "exchange/ProgramFolderEnv.h"
#include "exchange/handhelds/channels/ProfCar.h"
#include "exchange/handhelds/packages/RepsEnv.h"
#include "logistics/NStep.h"
#include "model/journals/OperList.h"

namespace lmw::test {
namespace {

class ProgramFolderForwarder : public ProgramFolderExchange, public ::testing::WithParamInterface<bool> {
 protected:
  int32_t yesterday = 1, today = 2, oneTime = 3;  // the invoices' numbers
  void SetUp() override {
    ProgramFolderExchange::SetUp();
    if (HasFatalFailure()) return;
    // Logged in as the first operator a new store makes.
    globals().CurOperDopUR = FirstOperRecord(QString()).DopUR();
    if (GetParam()) {
      const QJsonObject n = toDatabase();
      ASSERT_FALSE(HasFatalFailure());
      ASSERT_EQ(n.size(), 3);
      KlientDir().Init();
      yesterday = n["2024-03-14/1002"].toInt();
      today = n["2024-03-15/1002"].toInt();
      oneTime = n["2024-03-15/1001"].toInt();
    }
    ASSERT_NO_FATAL_FAILURE(placeOnCar());
  }
  static TDateTime now() { return EncodeDateSafe(15, 3, 24) + 12.0 / 24; }
  static size_t forwarderRow(const TNStep& j, int32_t n) {
    for (size_t i = 0; i < j.Rows.size(); ++i)
      if (j.Rows[i].Rec.n() == n) return i;
    ADD_FAILURE() << "no invoice " << n;
    return 0;
  }
  // As the journal's cells store them: all three into the run, the
  // one-time buyer's out again, the buyer's two on car 5, two boxes on
  // yesterday's.
  void placeOnCar() const {
    TNStep j;
    j.datb = EncodeDateSafe(14, 3, 24);
    j.date = EncodeDateSafe(16, 3, 24);
    j.Load(now());
    ASSERT_EQ(j.Rows.size(), 3u);
    ASSERT_EQ(j.SetRouteAll(true), 0);
    const size_t out = forwarderRow(j, oneTime);
    j.Rows[out].Rec.setN_day(0);
    ASSERT_TRUE(j.SaveRec(out, QStringLiteral("n_day")));
    for (int32_t n : {yesterday, today}) j.StepCommand(forwarderRow(j, n), 6, 5, now());
    j.InGrid(forwarderRow(j, yesterday), j.ColBox, QStringLiteral("2"));
  }
};

TEST_P(ProgramFolderForwarder, TheCarsInvoicesOutAndTheCashIn) {
  const QString mob = tmp.path() + QStringLiteral("/car/mob"), in = tmp.path() + QStringLiteral("/car/in");
  QDir().mkpath(mob);
  QDir().mkpath(in);
  reps::CarProfile p;
  p.Car = 5;
  p.MobDir = mob;
  p.Input = in;
  p.ShMoney = globals().DefShMoney;
  ASSERT_TRUE(reps::SaveCarProfile(p));
  const reps::CarProfile saved = reps::LoadCarProfile(5);
  ASSERT_EQ(saved.MobDir, mob);
  reps::TProfCar core;
  QString error;
  ASSERT_TRUE(core.LoadInPPC(saved, false, &error)) << error.toStdString();
  EXPECT_EQ(xmllintOk(mob + QStringLiteral("/list.zz")), 0);
  // By hand: car 5 carries the buyer's 500 of yesterday, with its two
  // boxes, and his 700 of today.
  QStringList got;
  for (const QJsonValue& v : dataSetRows(mob + QStringLiteral("/list.zz"), QStringLiteral("TabPoint"))) {
    const QJsonObject o = v.toObject();
    QStringList f;
    for (const char* k : {"DocNom", "Dat", "NameKl", "CodeKl", "BoxCount", "Sum", "FlagM"})
      f << o.value(QLatin1String(k)).toString().trimmed();
    got << f.join('|');
  }
  const QStringList want = {QString::number(yesterday) + QStringLiteral("|14.03.24|Покупатель|1002|2|500.00|5"),
                            QString::number(today) + QStringLiteral("|15.03.24|Покупатель|1002|0|700.00|5")};
  EXPECT_EQ(got.join('\n').toStdString(), want.join('\n').toStdString());
  // The buyer's clients' list goes with it.
  bool buyer = false;
  for (const QJsonValue& v : dataSetRows(mob + QStringLiteral("/listKl.zz"), QStringLiteral("TabKlient")))
    buyer = buyer || v.toObject().value(QStringLiteral("CodeKl")).toString() == QStringLiteral("1002");
  EXPECT_TRUE(buyer);

  // The handheld's answer: the buyer paid today's invoice, 700 in cash,
  // on cheque 7.
  writeFile(in + QStringLiteral("/listCh.zz"),
            QStringLiteral("<?xml version=\"1.0\" standalone=\"yes\"?>\r\n<NewDataSet>\r\n  <TabCh>\r\n"
                           "    <DocNom>%1</DocNom>\r\n    <ChNom>7</ChNom>\r\n    <Sum>700.00</Sum>\r\n"
                           "    <MoneySum>700.00</MoneySum>\r\n    <CodeKl>1002</CodeKl>\r\n    <CodeOrg>1</CodeOrg>\r\n"
                           "  </TabCh>\r\n</NewDataSet>\r\n")
                .arg(today)
                .toUtf8());
  reps::forwarderDispatch().Calls.clear();
  ASSERT_TRUE(core.InputFromPPC(saved));
  EXPECT_EQ(reps::forwarderDispatch().Calls, (QStringList{QStringLiteral("LoadMag"), QStringLiteral("AutoInsertPPC ") + in}));
  // The money operations, read apart from the program: the buyer's 200 of
  // the folder (which the store transfer of the documents leaves behind)
  // and the 700 the forwarder collected, into the till.
  QStringList ops;
  if (!GetParam()) {
    const QJsonObject folder = QJsonDocument::fromJson(readFile(description())).object();
    for (const QJsonValue& v : folder["payments"].toArray()) {
      const QJsonObject o = v.toObject();
      ops << QStringLiteral("%1>%2 %3 #%4").arg(o["kodi"].toInt()).arg(o["kodp"].toInt()).arg(o["sum"].toDouble()).arg(o["dnom"].toInt());
    }
  } else {
    fb::Connection c;
    c.open(fdb->params);
    fb::Transaction tr(c, fb::TransOptions::read());
    fb::Query q(c, &tr);
    q.setSql(QStringLiteral("SELECT BALANS_KODI, BALANS_KODP, BALANS_SUM, BALANS_DNOM FROM BALANS ORDER BY BALANS_ID"));
    q.open();
    for (; !q.eof(); q.next())
      ops << QStringLiteral("%1>%2 %3 #%4").arg(q.asTextAt(0), q.asTextAt(1)).arg(q.asTextAt(2).toDouble()).arg(q.asTextAt(3));
    q.close();
  }
  const QString till = QString::number(globals().DefShMoney);
  QStringList want2 = {QStringLiteral("1002>") + till + QStringLiteral(" 700 #7")};
  if (!GetParam()) want2.prepend(QStringLiteral("1002>") + till + QStringLiteral(" 200 #1"));
  EXPECT_EQ(ops.join('\n').toStdString(), want2.join('\n').toStdString());
}

INSTANTIATE_TEST_SUITE_P(Modes, ProgramFolderForwarder, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Sql" : "File"; });

}  // namespace
}  // namespace lmw::test
