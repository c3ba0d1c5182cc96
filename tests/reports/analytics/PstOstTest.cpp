// The supplier debts against stock on the embedded engine: both reports
// against the fixture's reading of the same database, the settings file
// (plain Windows-1251, an older rich-text one read as its lines), the
// window from its menu row, the refusal of the data folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include "base/text/CodePage.h"
#include "base/dates/FormatSettings.h"
#include "reports/analytics/AnalyticsTestSupport.h"
#include "reports/analytics/misc/PstOst.h"
#include "reports/analytics/ui/AnalyticsWindows.h"
#include "reports/analytics/misc/ui/FormRepPstOst.h"
#include "shell/menu/MainMenuTable.h"
#include "shell/WindowRegistry.h"

namespace lmw {
namespace {

// Suppliers: 1007 (receipt 100, revaluation +20, opening 5, paid 40), 1012
// (receipt 50 of the same model 501, sold it 30, paid us 10), 1020 (debt
// 0.50, stock 0.80: left out), 1021 (debt 1.00, shown); an unposted
// receipt counts nowhere. Stock: model 501 on two accounts goes to 1012
// (the higher supplier of the model); model 503 was never received.
const char* const kPstStore = R"({
  "whole": true, "ks": 3,
  "clients": {"1007": [103, "Гамма"], "1012": [103, "Альфа"], "1020": [103, "Бета"], "1021": [103, "Дельта"],
              "1030": [101, "Покупатель"]},
  "names": {"1": "Склад", "2": "Магазин", "3": "Касса", "103": "Поставщики", "101": "Покупатели"},
  "receipts": [
    {"n": 1, "f1": 1, "f2": 1, "h": 1, "d": 1, "m": 3, "g": 24, "k_p": 1007, "lines": [
      {"nn": 501, "name": "Чай", "s": 2, "kol": 10, "cz": 10, "cen": 12}]},
    {"n": 2, "f1": 1, "f2": 1, "h": 1, "d": 2, "m": 3, "g": 24, "k_p": 1012, "lines": [
      {"nn": 501, "name": "Чай", "s": 2, "kol": 5, "cz": 10, "cen": 12}]},
    {"n": 3, "f1": 1, "f2": 1, "h": 1, "d": 3, "m": 3, "g": 24, "k_p": 1020, "lines": [
      {"nn": 502, "name": "Кофе", "s": 3, "kol": 1, "cz": 0.5, "cen": 1}]},
    {"n": 4, "f1": 1, "f2": 1, "h": 1, "d": 4, "m": 3, "g": 24, "k_p": 1021, "lines": [
      {"nn": 504, "name": "Соль", "s": 4, "kol": 1, "cz": 1, "cen": 2}]},
    {"n": 5, "f1": 0, "f2": 1, "h": 1, "d": 5, "m": 3, "g": 24, "k_p": 1021, "lines": [
      {"nn": 503, "name": "Сахар", "s": 2, "kol": 100, "cz": 1, "cen": 2}]}
  ],
  "revaluations": [
    {"n": 1, "f1": 1, "f2": 1, "h": 1, "d": 6, "m": 3, "g": 24, "k_p": 1007, "lines": [
      {"nn": 501, "name": "Чай", "s": 2, "kol": 10, "cz": 10, "cen": 12, "czg": 12}]}
  ],
  "invoices": [
    {"n": 1, "h": 1, "d": 7, "m": 3, "g": 24, "kod": 1012, "lines": [
      {"nn": 501, "name": "Чай", "s": 2, "kol": 2, "cz": 10, "czg": 15}]},
    {"n": 2, "h": 1, "d": 8, "m": 3, "g": 24, "kod": 1030, "lines": [
      {"nn": 501, "name": "Чай", "s": 2, "kol": 1, "cz": 10, "czg": 15}]}
  ],
  "init_debts": {"1000": [{"kod": 1007, "sum": 5}, {"kod": 1030, "sum": 99}]},
  "payments": [
    {"n": 1, "kodi": 3, "kodp": 1007, "sum": 40, "d": 9, "m": 3, "g": 24, "codeb": 1},
    {"n": 2, "kodi": 1012, "kodp": 3, "sum": 10, "d": 10, "m": 3, "g": 24, "codeb": 1}
  ],
  "stock_sql": true,
  "stock": [
    {"model": 501, "name": "Чай", "s": 2, "z_c": 10, "kol": {"1": 3, "2": 2}},
    {"model": 502, "name": "Кофе", "s": 3, "z_c": 0.8, "kol": {"1": 1}},
    {"model": 503, "name": "Сахар", "s": 2, "z_c": 7, "kol": {"1": 1}}
  ]
})";

const QStringList kLines{QStringLiteral("Первая=1007;1012=2"), QStringLiteral("Пустая==2;3"),
                         QStringLiteral("С пробелом=1007; 1012=2; 3"), QStringLiteral("  "),
                         QStringLiteral("Без знаков")};

class PstOstSql : public test::AnalyticsSql {
 protected:
  std::unique_ptr<test::AnalyticsNames> names;
  void SetUp() override {
    load(kPstStore);
    names = std::make_unique<test::AnalyticsNames>(kPstStore);
    globals().FlagSQL = true;
    QDir().mkpath(globals().DirCommon);
  }
  void TearDown() override {
    globals().FlagSQL = false;
    names.reset();
    AnalyticsSql::TearDown();
  }
  QJsonObject reference() {
    QJsonArray lines;
    for (const QString& l : kLines) lines.append(l);
    return test::analyticsReference(QStringLiteral("pstost"), desc,
                                    QJsonObject{{"lines", lines},
                                                {"sep", QString(DefaultFormatSettings().DecimalSeparator)}})
        .object();
  }
  static void expectGrid(const QTableWidget* grid, const QJsonArray& ref) {
    ASSERT_EQ(grid->rowCount() + 1, ref.size());
    for (int c = 0; c < 6; ++c)
      EXPECT_EQ(grid->horizontalHeaderItem(c)->text(), ref[0].toArray()[c].toString());
    for (int r = 1; r < ref.size(); ++r)
      for (int c = 0; c < 6; ++c)
        EXPECT_EQ(grid->item(r - 1, c)->text(), ref[r].toArray()[c].toString()) << "row " << r << " column " << c;
  }
};

TEST_F(PstOstSql, BothReportsAgreeWithTheFixture) {
  test::writeFile(reports::TRepPstOst::SettingsPath(), cp::toCp1251(kLines.join(QStringLiteral("\r\n"))));
  shell::WindowRegistry reg;
  reports::registerAnalyticsWindows(reg);
  const shell::MenuRow* row = shell::FindMenuRow(QStringLiteral("MenuRepSaleOst"));
  ASSERT_TRUE(row);
  shell::WindowRequest req;
  req.className = QString::fromLatin1(row->cls);
  auto* w = qobject_cast<reports::TFormRepPstOst*>(reg.create(req));
  ASSERT_TRUE(w);
  w->setAttribute(Qt::WA_DeleteOnClose, false);
  w->show();
  EXPECT_EQ(w->PageC->currentWidget(), w->SheetRep2);
  EXPECT_EQ(w->REdit->toPlainText(), kLines.join(QLatin1Char('\n')));
  const QJsonObject ref = reference();
  w->ButRef->click();
  expectGrid(w->SGRep, ref["rep1"].toArray());
  w->ButRef2->click();
  expectGrid(w->SGRep2, ref["rep2"].toArray());

  // By hand: Альфа (1012) owes 30 against 50 of stock, 20 paid (40 %);
  // Бета's 0.50 / 0.80 is left out, Дельта's 1.00 shown; Гамма owes 75
  // with no stock; the other suppliers hold 7.
  QStringList names;
  for (int r = 0; r < w->SGRep->rowCount(); ++r) names << w->SGRep->item(r, 1)->text();
  EXPECT_EQ(names, (QStringList{QStringLiteral("Альфа"), QStringLiteral("Гамма"), QStringLiteral("Дельта"),
                                QStringLiteral("Прочие(неизвестные) поставщики"), QStringLiteral("Итого ")}));
  EXPECT_EQ(w->SGRep->item(0, 2)->text(), QStringLiteral("30"));
  EXPECT_EQ(w->SGRep->item(0, 4)->text(), QStringLiteral("20"));
  EXPECT_EQ(w->SGRep->item(0, 5)->text(), QStringLiteral("40"));
  EXPECT_EQ(w->SGRep->item(1, 4)->text(), QString());
  EXPECT_EQ(w->SGRep->item(3, 2)->text(), QStringLiteral("0"));
  EXPECT_EQ(w->SGRep->item(3, 3)->text(), QStringLiteral("7"));
  EXPECT_EQ(w->SGRep->item(3, 5)->text(), QStringLiteral("100"));
  // Report 2: an empty supplier part has an empty debt; "; 1012" and " 3"
  // match nothing; a line without "=" is a row of zeros.
  EXPECT_EQ(w->SGRep2->rowCount(), 5);
  EXPECT_EQ(w->SGRep2->item(1, 2)->text(), QString());
  EXPECT_EQ(w->SGRep2->item(1, 3)->text(), QStringLiteral("58"));
  EXPECT_EQ(w->SGRep2->item(2, 2)->text(), QStringLiteral("75"));
  EXPECT_EQ(w->SGRep2->item(3, 1)->text(), QStringLiteral("Без знаков"));

  // The lines as they stand in the editor, then saved as plain text.
  w->REdit->setPlainText(QStringLiteral("Одна=1021=4"));
  w->ButRef2->click();
  EXPECT_EQ(w->SGRep2->rowCount(), 2);
  EXPECT_EQ(w->SGRep2->item(0, 2)->text(), QStringLiteral("1"));
  w->ButSave->click();
  EXPECT_EQ(test::readFile(reports::TRepPstOst::SettingsPath()), cp::toCp1251(QStringLiteral("Одна=1021=4\r\n")));
  delete w;
}

TEST(PstOstSettings, RichTextAndMissingFiles) {
  test::ReportEnv env;
  QDir().mkpath(globals().DirCommon);
  QFile::remove(reports::TRepPstOst::SettingsPath());
  EXPECT_TRUE(reports::TRepPstOst::LoadSettings().isEmpty());
  // The editor's older rich-text save.
  const QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fnil\\fcharset204 Courier New;}}\r\n"
                         "{\\*\\generator Msftedit 5.41.21.2510;}\\viewkind4\\uc1\\pard\\lang1049\\f0\\fs20 "
                         "\\'cf\\'e5\\'f0\\'e2\\'e0\\'ff=1007;1012=2\\par\r\n"
                         "\\'c2\\'f2\\'ee\\'f0\\'e0\\'ff==3\\par\r\n}\r\n";
  test::writeFile(reports::TRepPstOst::SettingsPath(), rtf);
  EXPECT_EQ(reports::TRepPstOst::LoadSettings(),
            (QStringList{QStringLiteral("Первая=1007;1012=2"), QStringLiteral("Вторая==3")}));
}

}  // namespace
}  // namespace lmw
