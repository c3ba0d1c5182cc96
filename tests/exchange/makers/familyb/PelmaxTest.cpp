// The Пелмакс table read back by dbfread (code page 866) equals the
// reference's rows; its header is dBase III with 577/330 bytes and the ANSI
// language byte; the week names the file; the two modes number the lines
// their own way; a value too long ends the run and the next one writes.
#include <gtest/gtest.h>

#include <QJsonArray>

#include "common/office/DbfReadBack.h"
#include "base/text/TextConv.h"
#include "exchange/makers/engine/MakerReport.h"
#include "exchange/makers/familyb/PelmaxSet.h"
#include "SaleLinesEnv.h"

namespace lmw::maker {
namespace pelmax_test {

const QString kFile = QStringLiteral("49.Воронеж.Дистр.dbf");

QJsonArray refRows(const QJsonObject& args) {
  const auto ref = test::saleLinesReference(args);
  return QJsonDocument::fromJson(ref.value(QStringLiteral("rows.json"))).array();
}

void expectHeader(const QString& path) {
  const QByteArray b = test::readFile(path);
  ASSERT_GE(b.size(), 32);
  EXPECT_EQ(uint8_t(b[0]), 3);
  EXPECT_EQ(uint8_t(b[8]) | uint8_t(b[9]) << 8, 577);
  EXPECT_EQ(uint8_t(b[10]) | uint8_t(b[11]) << 8, 330);
  EXPECT_EQ(uint8_t(b[29]), 0x65);  // the page of its text
}

TEST(PelmaxSet, TheWeekOfTheFirstDayNamesTheFile) {
  EXPECT_EQ(PelmaxFileName(QDate(2026, 12, 5), QStringLiteral(" Дистр ")), kFile);
  EXPECT_EQ(PelmaxFileName(QDate(2027, 1, 1), QStringLiteral("Д")), QStringLiteral("53.Воронеж.Д.dbf"));
  EXPECT_EQ(PelmaxFileName(QDate(2026, 1, 1), QString()), QStringLiteral("01.Воронеж..dbf"));
  EXPECT_EQ(PelmaxFileName(QDate(2027, 2, 15), QStringLiteral("Д")), QStringLiteral("07.Воронеж.Д.dbf"));
}

TEST(PelmaxSet, TheStoreTableEqualsTheReference) {
  test::SaleLinesEnv t;
  globals().ShortDateFormat = QStringLiteral("dd.MM.yy");
  MakerRun r = t.run("TFormRepSalePelmax");
  r.settings.values[QStringLiteral("InfSys")] = QStringLiteral(" Дистр ");
  RunMakerReport(r);
  const QString path = t.exp() + QLatin1Char('/') + kFile;
  ASSERT_EQ(r.written, QStringList{path});
  expectHeader(path);
  const QJsonObject got = test::ReadWithDbfread(path, QString());
  QJsonObject a = test::saleLinesArgs("pelmax");
  a[QStringLiteral("infsys")] = QStringLiteral(" Дистр ");
  const QJsonArray want = refRows(a);
  ASSERT_EQ(got.value(QStringLiteral("fields")).toArray().size(), 17);
  EXPECT_EQ(got.value(QStringLiteral("fields")).toArray()[8].toArray()[0].toString(), QStringLiteral("KOLVO"));
  const QJsonArray recs = got.value(QStringLiteral("records")).toArray();
  ASSERT_EQ(recs.size(), want.size());
  for (qsizetype i = 0; i < want.size(); ++i)
    EXPECT_EQ(QJsonDocument(recs[i].toArray()).toJson(QJsonDocument::Compact).toStdString(),
              QJsonDocument(want[i].toArray()).toJson(QJsonDocument::Compact).toStdString())
        << "record " << i + 1;
  // The line after an unticked one keeps its place; "А" is stored as 0x80.
  const QByteArray bytes = test::readFile(path);
  EXPECT_TRUE(bytes.contains(QByteArray("58         3       2002")));
  EXPECT_TRUE(bytes.contains(WinToDos(cp::toCp1251(QStringLiteral("Накладная")))));
  EXPECT_EQ(WinToDos(cp::toCp1251(QStringLiteral("А"))), QByteArray("\x80"));
  EXPECT_TRUE(bytes.contains(QByteArray("          2.40")));  // a quantity of 2.4
  EXPECT_TRUE(bytes.contains(QByteArray("         -2.00")));  // a return stays negative
  const QString print = cp::fromCp1251(test::readFile(r.PrintPath()));
  EXPECT_TRUE(print.contains(QStringLiteral("\r\nОтчет записан в папку ") + t.exp() +
                             QStringLiteral("\r\nИмя файла ") + kFile + QStringLiteral("\r\n")));
}

TEST(PelmaxSet, AValueTooLongEndsTheRunAndTheNextOneWrites) {
  test::SaleLinesEnv t;
  MakerRun r = t.run("TFormRepSalePelmax");
  r.settings.values[QStringLiteral("InfSys")] = QStringLiteral("Дистр");
  // A goods code of nine digits does not fit its eight characters.
  test::TravelEnv::setPeriod(21, 12, 26, 22, 12, 26);
  try {
    RunMakerReport(r);
    ADD_FAILURE() << "the size error was not raised";
  } catch (const std::exception& e) {
    EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QStringLiteral("SetFieldData: Недопустимый размер данных")))
        << e.what();
  }
  EXPECT_FALSE(QFileInfo::exists(r.PrintPath()));
  // The next run writes its table.
  test::TravelEnv::setPeriod(5, 12, 26, 15, 12, 26);
  RunMakerReport(r);
  EXPECT_GT(test::ReadWithDbfread(t.exp() + QLatin1Char('/') + kFile, QString())
                .value(QStringLiteral("records"))
                .toArray()
                .size(),
            10);
}

class PelmaxSql : public test::SaleLinesSqlFixture {};

TEST_F(PelmaxSql, TheDatabaseCountsTheKeptLinesOfAnInvoice) {
  globals().RepSQLMode = true;
  MakerRun r = run("TFormRepSalePelmax");
  r.settings.values[QStringLiteral("InfSys")] = QStringLiteral("Дистр");
  RunMakerReport(r);
  const QString path = env->exp + QLatin1Char('/') + kFile;
  expectHeader(path);
  const QJsonArray recs = test::ReadWithDbfread(path, QString()).value(QStringLiteral("records")).toArray();
  QStringList lines1006;
  for (const QJsonValue& v : recs)
    if (v.toArray()[12].toString() == QLatin1String("1006"))
      lines1006 << v.toArray()[3].toString() + QLatin1Char('/') + v.toArray()[4].toString();
  EXPECT_EQ(lines1006, (QStringList{QStringLiteral("1/2001"), QStringLiteral("2/2002")}));
  // The reference's rows, in the database's order of its own.
  QJsonObject a = sqlArgs("pelmax");
  a[QStringLiteral("infsys")] = QStringLiteral("Дистр");
  a[QStringLiteral("short")] = globals().ShortDateFormat;
  auto texts = [](const QJsonArray& rows) {
    QStringList l;
    for (const QJsonValue& v : rows) l << QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact));
    l.sort();
    return l.join('\n').toStdString();
  };
  EXPECT_EQ(texts(recs), texts(refRows(a)));
  globals().RepSQLMode = false;
}

}  // namespace pelmax_test
}  // namespace lmw::maker
