// The family C sets on a data folder the program made itself (goods from
// 1001, the first card in stock, documents of yesterday and today, a second
// account): the Marvik files and the universal, Tessor, Filvan and Norvel
// sales texts, each against its reference over the folder read back by
// folder.py, and the first card's figures worked by hand.
#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>

#include "K2SalesEnv.h"
#include "base/CodePage.h"
#include "exchange/ProgramFolderEnv.h"
#include "exchange/makers/engine/MakerRun.h"
#include "exchange/makers/familyc/FamilyCSets.h"
#include "exchange/makers/familyc/FamilyCWindows.h"
#include "shell/ParamRec.h"

namespace lmw::test {
namespace {

class ProgramFolderFamilyC : public ProgramFolderExchange {
 protected:
  QString exp;
  void SetUp() override {
    ProgramFolderExchange::SetUp();
    if (HasFatalFailure()) return;
    maker::InstallFamilyCSets();
    exp = globals().DirBase + QStringLiteral("/export");
    globals().BaseName = QStringLiteral("Б1");
    globals().ShortDateFormat = QStringLiteral("dd.MM.yy");
    globals().ConfigCode.clear();
    marchToToday();
  }
  maker::MakerRun run(const char* cls) const {
    maker::MakerRun r;
    r.row = maker::FindMakerWindowC(QString::fromLatin1(cls));
    r.component = QString::fromLatin1(cls).mid(1);
    r.settings.values[QStringLiteral("Dir")] = exp;
    r.settings.groups = {{group, true}};
    return r;
  }
  QString afterStamp(const maker::MakerRun& r) const {
    return k2AfterStamp(cp::fromCp1251(readFile(r.PrintPath())));
  }
};

// The five Marvik files over the 14 days before the end: the tea's sales to
// the buyer and its day stock among them.
TEST_F(ProgramFolderFamilyC, TheMarvikFilesEqualTheReference) {
  const QString desc = description();
  maker::MakerRun r = run("TFormRepSaleMarvik");
  r.settings.values[QStringLiteral("SekretSh")] = QString();
  r.settings.values[QStringLiteral("OptGrup")] = QString();
  RunMakerReport(r);
  ASSERT_EQ(r.written.size(), 5);
  const QJsonObject a{{"date", QJsonArray{16, 3, 2024}}, {"groups", QJsonArray{group}}, {"suffix", "Б1"},
                      {"mode", "file"}, {"special", ""}, {"opt", ""}, {"notf", false}};
  const QMap<QString, QByteArray> ref =
      files(runFixture({reportFixture(QStringLiteral("reference.py")), QStringLiteral("marvik"), desc,
                        QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact))}));
  ASSERT_EQ(ref.size(), 5);
  for (auto it = ref.begin(); it != ref.end(); ++it) {
    SCOPED_TRACE(it.key().toStdString());
    k2SameLines(cp::fromCp1251(readFile(exp + QLatin1Char('/') + it.key())), cp::fromCp1251(it.value()));
  }
  // By hand: both cards in the catalogue; the tea's three sales (5, 3 and
  // 1) and its receipt of 20 (kind 2), at 40 bought and 100 sold.
  const QString cat = cp::fromCp1251(readFile(exp + QStringLiteral("/rcatalog.txt")));
  EXPECT_TRUE(cat.contains(QStringLiteral("\r\n1001-Б1\t"))) << cat.toStdString();
  EXPECT_TRUE(cat.contains(QStringLiteral("\r\n1002-Б1\t"))) << cat.toStdString();
  const QString sales = cp::fromCp1251(readFile(exp + QStringLiteral("/rsales.txt")));
  for (const char* line : {"1001-Б1\t20240314\t\t\t1-Б1\t0\t\t\t\t\t1002-Б1\t\t0-Б1\t1\t5\t200.00\t500.00\t",
                           "1001-Б1\t20240314\t\t\t1-Б1\t2\t\t\t\t\t1001-Б1\t\t0-Б1\t1\t20\t800.00\t0.00\t",
                           "1001-Б1\t20240315\t\t\t2-Б1\t0\t\t\t\t\t1002-Б1\t\t0-Б1\t1\t3\t120.00\t300.00\t",
                           "1001-Б1\t20240315\t\t\t3-Б1\t0\t\t\t\t\t1001-Б1\t\t0-Б1\t1\t1\t40.00\t100.00\t"})
    EXPECT_TRUE(sales.contains(QString::fromUtf8(line))) << line << "\n" << sales.toStdString();
  EXPECT_EQ(sales.count(QStringLiteral("\r\n1001-Б1\t2024031")), 4) << sales.toStdString();
}

// The sales texts of the universal, Tessor, Filvan and Norvel reports.
TEST_F(ProgramFolderFamilyC, TheSalesTextsEqualTheReference) {
  const QString desc = description();
  for (const auto& [cls, set] : {std::pair{"TFormRepSaleK2", "k2"}, std::pair{"TFormRepSaleTessor", "tessor"},
                                 std::pair{"TFormRepSaleFilvan", "filvan"}, std::pair{"TFormRepNorvel", "norvel"}}) {
    SCOPED_TRACE(set);
    maker::MakerRun r = run(cls);
    maker::RunMakerReport(r);
    QJsonObject a = k2Args(set);
    a["date"] = QJsonArray{16, 3, 2024};
    a["groups"] = QJsonArray{group};
    const QByteArray out = runFixture({reportFixture(QStringLiteral("k2sales.py")), desc,
                                       QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact))});
    const QString want =
        cp::fromCp1251(QByteArray::fromBase64(QJsonDocument::fromJson(out).object()["text"].toString().toLatin1()));
    k2SameLines(afterStamp(r), want);
    // The tea is sold in every text: 9 in all, 8 to the buyer.
    EXPECT_TRUE(afterStamp(r).contains(QStringLiteral("Чай"))) << afterStamp(r).toStdString();
  }
}

}  // namespace
}  // namespace lmw::test
