// The CSV sets that run on the database, Velden's six files and OmProd's
// two forms, on a data folder the program made itself (goods from 1001,
// the first card in stock, documents of yesterday and today, a second
// account) and moved into a database by its own store transfer, each
// against the makers' reference over the folder read back by folder.py.
#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>

#include "base/text/CodePage.h"
#include "exchange/ProgramFolderEnv.h"
#include "exchange/makers/engine/MakerReport.h"
#include "exchange/makers/engine/MakerRun.h"
#include "exchange/makers/engine/MakerWindows.h"

namespace lmw::test {
namespace {

class ProgramFolderCsv : public ProgramFolderExchange {
 protected:
  QString exp;
  void SetUp() override {
    ProgramFolderExchange::SetUp();
    if (HasFatalFailure()) return;
    exp = globals().DirBase + QStringLiteral("/export");
    globals().BaseName = QStringLiteral("Б1");
    globals().FirmName = QStringLiteral("ООО Фирма");
    globals().FirmAdress = QStringLiteral("г. Тула");
    marchToToday();
  }
  maker::MakerRun run(const char* cls) const {
    maker::MakerRun r;
    r.row = maker::FindMakerWindow(QString::fromLatin1(cls));
    r.component = QString::fromLatin1(cls).mid(1);
    r.settings.values[QStringLiteral("Dir")] = exp;
    r.settings.groups = {{group, true}};
    return r;
  }
  QMap<QString, QByteArray> reference(const QString& desc, const QJsonObject& a) const {
    return files(runFixture({reportFixture(QStringLiteral("reference.py")), QStringLiteral("maker"), desc,
                             QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact))}));
  }
};

TEST_F(ProgramFolderCsv, VeldenAndOmProdEqualTheReference) {
  const QString desc = description();
  toDatabase();
  {
    SCOPED_TRACE("velden");
    maker::MakerRun r = run("TFormRepSaleVelden");
    r.settings.values[QStringLiteral("GrupKl")] = QStringLiteral("0");
    r.settings.values[QStringLiteral("DayCount")] = QStringLiteral("45");
    maker::RunMakerReport(r);
    const QMap<QString, QByteArray> ref =
        reference(desc, {{"set", "velden"}, {"mode", "sql"}, {"date", QJsonArray{16, 3, 2024}}, {"days", 45},
                         {"groups", QJsonArray{group}}, {"base", "Б1"}, {"bygroup", false},
                         {"firm", globals().FirmName}, {"address", globals().FirmAdress}});
    ASSERT_EQ(ref.size(), 6);
    for (auto it = ref.begin(); it != ref.end(); ++it) {
      SCOPED_TRACE(it.key().toStdString());
      EXPECT_EQ(cp::fromCp1251(readFile(r.ExpDir() + QLatin1Char('/') + it.key())).toStdString(),
                cp::fromCp1251(it.value()).toStdString());
    }
  }
  for (int form : {1, 2}) {
    SCOPED_TRACE(form);
    QDir(exp).removeRecursively();
    maker::MakerRun r = run("TFormRepSaleOmProd");
    r.RepCode = form;
    r.settings.values[QStringLiteral("Nom")] = QStringLiteral("77");
    maker::RunMakerReport(r);
    const QMap<QString, QByteArray> ref = reference(
        desc, {{"set", "omprod"}, {"form", form}, {"start", QJsonArray{1, 3, 2024}}, {"date", QJsonArray{16, 3, 2024}},
               {"nom", "77"}, {"groups", QJsonArray{group}}});
    ASSERT_EQ(ref.size(), 1);
    ASSERT_EQ(r.written.size(), 1);
    const QString text = cp::fromCp1251(readFile(r.written.first()));
    EXPECT_EQ(text.toStdString(), cp::fromCp1251(ref.first()).toStdString());
    // By hand: form 1 the buyer's yesterday's 5 teas for 500; form 2 the
    // tea none at the start of March, 20 received, 9 sold (the 4 moved stay
    // in the firm), 7 + 4 = 11 at the end.
    EXPECT_TRUE(text.contains(form == 1 ? QStringLiteral(";1002;\"Покупатель\";\"\";;\"\";;;\"\";\"Чай\";5;500,00;14.03.2024;")
                                        : QStringLiteral(";\"\";\"Чай\";0;20;9;11;0;\"склад\";;100,00;\r\n")))
        << text.toStdString();
  }
}

}  // namespace
}  // namespace lmw::test
