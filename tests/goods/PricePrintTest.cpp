#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QDir>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <QFile>
#include <QRegularExpression>

#include "PriceFixture.h"
#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/NumberText.h"
#include "base/text/StrUtils.h"
#include "common/GoodsNames.h"
#include "platform/fs/Path.h"
#include "platform/office/WorkbookReader.h"
#include "platform/office/XlsxWriter.h"
#include "platform/office/Zip.h"
#include "platform/lite/Lite.h"
#include "platform/sys/Clock.h"
#include "support/HeapBlocks.h"
#include "support/HeapMallocs.h"
#include "support/TestUtil.h"

using namespace lmw;
using namespace lmw::goods;

namespace {

TListPrice pricePrintItem(double model, const QString& name, double kol, int s, double pc) {
  TListPrice r;
  r.setModel(model);
  r.setName(name + QString(120 - name.size(), QLatin1Char('_')));
  r.setKol(kol);
  r.setS(static_cast<uint8_t>(s));
  r.setP_c(pc);
  r.setDt_r(EmptyDate);
  r.setDatLastPr(EmptyDate);
  return r;
}

QByteArray tempFile(const QString& name) { return test::readFile(fs::joinPath(globals().DirTemp, "\\" + name)); }
// The file as text, its bytes checked to be exactly the code page's.
QString tempText(const QString& name) {
  const QByteArray b = tempFile(name);
  const QString t = cp::fromCp1251(b);
  return cp::toCp1251(t) == b ? t : QStringLiteral("<not 1251>");
}
std::string tempStd(const QString& name) {
  return tempText(name).toStdString();
}

}  // namespace

// The text report of a list with two groups, sizes 3 and 7, full names 40
// wide, quantities with 3 decimals, against the lines it must hold.
TEST(PricePrint, TextReportWithGroupsSizesAndFullNames) {
  test::PriceFolder folder;
  sys::ScopedManualTime time(QDateTime(QDate(2026, 5, 31), QTime(14, 5, 0)));
  Globals& g = globals();
  g.DigitsKol = 3;
  g.DigCen = 2;
  g.FirmName = "Фирма";
  g.CurOperCode = 12;
  g.WorkDay = 31;
  g.WorkMonth = 5;
  g.WorkYear = 2026;
  TPriceBuild p;
  p.zm.sh = 0;
  p.zm.GItog = 1;
  p.zm.FName = 1;
  p.zm.MPt = 1;
  p.conds.EdCharCount = "40";
  p.conds.CBoxSize = true;
  std::vector<TListPrice> rows;
  rows.push_back(pricePrintItem(1001, "Яблоки", 3, 1, 10));
  rows.back().setMip(0);
  rows.back().setK(3, 3);
  rows.push_back(pricePrintItem(1002, "Груши очень длинное название товара для проверки", 2.5, 1, 12.5));
  rows.back().setMip(5);
  rows.back().setK(7, 2.5);
  rows.push_back(pricePrintItem(1003, "Сливы", 4, 2, 100));
  rows.back().setOpt2(90);
  rows.back().setMip(2);
  rows.back().setK(3, 4);
  p.WriteList(rows);
  p.WriteReport();
  const QByteArray bytes = test::readFile(p.ReportPath());
  const QStringList got = cp::fromCp1251(bytes).split("\r\n");
  const QString name40 = "Груши очень длинное название товара для ";
  auto sp = [](int n) { return QString(n, ' '); };
  const QStringList want = {
      " Фирма 31.05.26 14:05:00 #12",
      " Остатки товаров на 31.05.26",
      "/0/",
      "",
      "  NN " + sp(14) + "    Наименование" + sp(10) + "Количество      Цена     МП    Кол.МП      Сумма|   Р3|   Р7",
      "",
      "   1.Яблоки" + QString(34, '_') + "         3     10.00      0         -      30.00|    3|    0",
      "   2." + name40 + "     2.500     12.50      5      0.50      31.25|    0| 2.50",
      "",
      sp(5) + QString("Итого Группа 1").rightJustified(33) + " /  1 :     5.500" + sp(27) + "      61.25",
      "",
      "   3.Сливы (скидка 10%)" + QString(22, '_') + "         4    100.00      2         2     400.00|    4|    0",
      "",
      sp(5) + QString("Итого Группа 2").rightJustified(33) + " /  2 :         4" + sp(27) + "        400",
      "",
      "",
      sp(5) + QString("Итого :").rightJustified(40) + "     9.500" + sp(17) + "      2.50     461.25",
      "",
      "",
  };

  EXPECT_EQ(bytes.count("\r\n"), want.size() - 1);
  ASSERT_EQ(got.size(), want.size()) << got.join("\n").toStdString();
  for (int i = 0; i < want.size(); ++i) EXPECT_EQ(got[i], want[i]) << "line " << i;
}

TEST(PricePrint, NameWidthFollowsTheCharacterCountField) {
  test::PriceFolder folder;
  struct Case {
    const char* text;
    int fname;
    int width;
  };
  for (const Case& c : {Case{"abc", 1, 36}, Case{"10", 1, 26}, Case{"500", 1, 120}, Case{"40", 0, 26}}) {
    SCOPED_TRACE(c.text);
    TPriceBuild p;
    p.zm.FName = static_cast<uint8_t>(c.fname);
    p.zm.Kol = 0;
    p.zm.MPt = 0;
    p.zm.UCen = false;
    p.zm.ColSum = 0;
    p.conds.EdCharCount = c.text;
    p.WriteList({pricePrintItem(1001, "Короткое", 1, 1, 1)});
    p.WriteReport();
    const QStringList lines = cp::fromCp1251(test::readFile(p.ReportPath())).split("\r\n");
    const int at = static_cast<int>(lines.indexOf(QRegularExpression("^   1\\..*")));
    ASSERT_GE(at, 0);
    EXPECT_EQ(lines[at].size(), 5 + c.width);
  }
}

// A goods line with the reserve, both batch blocks (the second as weights),
// purchase prices and sums, boxes, the markup and the minimum stock, worked
// out by hand: a batch of 4 and none at all.
TEST(PricePrint, GoodsLineWithTheOptionalColumns) {
  test::PriceFolder folder;
  Globals& g = globals();
  g.DigitsKol = 3;
  g.DigCen = 2;
  g.Mip2 = false;
  g.VideoBox = true;
  g.FlagProc = false;
  TPriceBuild p;
  p.zm.VRez = 1;
  p.zm.MPt = 1;
  p.zm.FlagMip2 = true;
  p.zm.ZCen = 1;
  p.zm.Tk = 1;
  p.conds.CheckBoxProcN = true;
  p.conds.CBoxMinOst = true;
  TListPrice a = pricePrintItem(1001, "Мыло", 10, 1, 12.5);
  a.setR_kol(4);
  a.setMip(4);
  a.setMip2(0.25);
  a.setZ_c(10);
  a.setBox1(2);
  a.setBox3(1);
  a.setMin_kl(15);
  TListPrice b = pricePrintItem(1002, "Сода", 3, 1, 2);
  b.setBox1(1);
  b.setBox2(1);
  p.WriteList({a, b});
  p.WriteReport();
  const QStringList lines = cp::fromCp1251(test::readFile(p.ReportPath())).split("\r\n");
  const QString name = QString(22, '_');
  const QString want1 = "   1.Мыло" + name + "        10         4         6     12.50" + "      4      2.50         1      1.50" +
                        "  0.250     2.500         1     1.500" + "     125.00     10.00     100.00" + "     2     0     1" +
                        "     25.00        15         5";
  const QString want2 = "   2.Сода" + name + "         3         0         3      2.00" +
                        "      0         -         -         -" + "      0         0         0         0" +
                        "       6.00      0.00       0.00" + "     1     1     0" + "        -          0         0";
  ASSERT_GE(lines.indexOf(want1), 0) << lines.join("\n").toStdString();
  EXPECT_GE(lines.indexOf(want2), 0) << lines.join("\n").toStdString();
}

// The grand total of each summed column, one column shown at a time, against
// the sums worked out by hand from two goods (10 and 3 units): a column's
// sum is taken only where the total shows it, and must be whole where it does.
TEST(PricePrint, EachTotalShowsTheSumOfItsColumn) {
  struct Case {
    const char* what;
    std::function<void(TPriceBuild&, Globals&)> show;
    QStringList last;  // the total line's last figures
  };
  const std::vector<Case> cases = {
      {"price sum", [](TPriceBuild& p, Globals&) { p.zm.UCen = true; }, {"131"}},
      {"packs", [](TPriceBuild& p, Globals&) { p.zm.MPt = 1; }, {"2.50"}},
      {"weight", [](TPriceBuild& p, Globals&) { p.zm.FlagMip2 = true; }, {"5.90"}},
      {"packs of the second batch",
       [](TPriceBuild& p, Globals& g) {
         p.zm.FlagMip2 = true;
         g.Mip2 = true;
       },
       {"30.00"}},
      {"discount", [](TPriceBuild&, Globals& g) { g.FlagProc = true; }, {"118.50"}},
      {"purchase", [](TPriceBuild& p, Globals&) { p.zm.ZCen = 1; }, {"103"}},
      {"price 1", [](TPriceBuild& p, Globals&) { p.zm.FOpt = true; }, {"32"}},
      {"price 2", [](TPriceBuild& p, Globals&) { p.zm.FOpt2 = true; }, {"129.50"}},
      {"price 3", [](TPriceBuild& p, Globals&) { p.zm.FOpt3 = true; }, {"16"}},
      {"price 4", [](TPriceBuild& p, Globals&) { p.zm.FOpt4 = true; }, {"5"}},
      {"extra price", [](TPriceBuild& p, Globals&) { p.zm.CodeDopCen = 3; }, {"73"}},
      {"dollars", [](TPriceBuild& p, Globals&) { p.zm.FCen1 = true; }, {"12.50"}},
      {"euros", [](TPriceBuild& p, Globals&) { p.zm.FCen2 = true; }, {"6"}},
      {"boxes",
       [](TPriceBuild& p, Globals& g) {
         g.VideoBox = true;
         p.zm.Tk = 1;
       },
       {"3", "1", "1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::PriceFolder folder;
    Globals& g = globals();
    g.DigitsKol = 3;
    g.DigCen = 2;
    g.Mip2 = false;
    g.VideoBox = false;
    g.FlagProc = false;
    TPriceBuild p;
    p.zm.UCen = false;
    p.zm.MPt = 0;
    c.show(p, g);
    TListPrice a = pricePrintItem(1001, "Мыло", 10, 1, 12.5);
    a.setMip(4);
    a.setMip2(0.5);
    a.setProc(10);
    a.setZ_c(10);
    a.setOpt(2);
    a.setOpt3(1);
    a.setOpt4(0.5);
    a.setSnac(1, 1.25);
    a.setSnac(3, 7);
    a.setBox1(2);
    a.setBox3(1);
    TListPrice b = pricePrintItem(1002, "Сода", 3, 1, 2);
    b.setMip2(0.3);
    b.setZ_c(1);
    b.setOpt(4);
    b.setOpt2(1.5);
    b.setOpt3(2);
    b.setSnac(2, 2);
    b.setSnac(3, 1);
    b.setBox1(1);
    b.setBox2(1);
    p.WriteList({a, b});
    p.WriteReport();
    const QStringList lines = cp::fromCp1251(test::readFile(p.ReportPath())).split("\r\n");
    ASSERT_GE(lines.size(), 3);
    const QString total = lines[lines.size() - 3];
    ASSERT_TRUE(total.contains("Итого :")) << lines.join("\n").toStdString();
    const QStringList figures = total.split(' ', Qt::SkipEmptyParts);
    EXPECT_EQ(figures.mid(figures.size() - c.last.size()), c.last) << total.toStdString();
  }
}

// The four terminal files, byte for byte, with the document number of the
// clock's time.
TEST(PricePrint, TerminalFilesByteForByte) {
  test::PriceFolder folder;
  sys::ScopedManualTime time(QDateTime(QDate(2026, 12, 31), QTime(14, 5, 9)));
  globals().DigitsKol = 3;
  globals().DigCen = 2;
  TPriceBuild p;
  TListPrice a = pricePrintItem(1234, "Сок, яблочный; 1л", 12, 2, 10);
  a.setName6("4600000000017");
  a.setZ_c(7.5);
  a.setName7("шт");
  TListPrice b = pricePrintItem(1235, "Вода \"Ключ\"", 2.5, 2, 3);
  b.setName61("4600000000024");
  b.setMip61(6);
  b.setName62("4600000000031");
  b.setMip62(0.5);
  b.setMip(6);
  b.setDt_r(fromQDate(QDate(2027, 3, 1)));
  TListPrice h = TPriceBuild::MakeGroupHeader(a);
  p.WriteList({h, a, b});
  p.SaveCollectFiles();
  EXPECT_EQ(tempFile("barcodes.txt"),
            cp::toCp1251("1234;4600000000017;1;\r\n1235;4600000000024;6;\r\n1235;4600000000031;0.500;\r\n"));
  EXPECT_EQ(tempStd("names.txt"), std::string("-2;Группа 2;0;\r\n1234;Сок  яблочный  1л;12;\r\n1235;Вода  Ключ ;2.500;\r\n"));
  EXPECT_EQ(tempStd("collect.txt"),
            std::string("-2;Группа 2;0;0;0;0;01.01.00;0.00;0.00;;Гр2;\r\n"
                         "1234;Сок  яблочный  1л;0;12;0;0;01.01.00;7.50;10.00;шт;Гр2;\r\n"
                         "1235;Вода  Ключ ;0;2.500;6;0;01.03.27;0.00;3.00;;Гр2;\r\n"));
  EXPECT_EQ(tempFile("collect2.txt"), cp::toCp1251("0;;ОСТ-14_05_31_12;складские остатки на 31.12.26 14:05:09;;\r\n"));
  p.WriteList({});
  p.SaveCollectFiles();
  EXPECT_TRUE(tempFile("names.txt").isEmpty());
  EXPECT_FALSE(tempFile("collect2.txt").isEmpty());
}

// The terminal files made in parts at once are the files made in one: every
// goods line in its place, a group's name wherever its goods fall, the
// barcodes of the goods that have them.
TEST(PricePrint, TerminalFilesMadeInPartsAreTheFilesMadeInOne) {
  test::PriceFolder folder;
  sys::ScopedManualTime time(QDateTime(QDate(2026, 12, 31), QTime(14, 5, 9)));
  globals().DigitsKol = 3;
  globals().DigCen = 2;
  std::vector<TListPrice> rows;
  for (int i = 0; i < 5000; ++i) {
    TListPrice r = pricePrintItem(1001 + i, QStringLiteral("Товар; \"%1\"").arg(i), (i % 9) * 0.5, 1 + i % 5, 10 + i % 7);
    if (i % 3 == 0) r.setName6(QStringLiteral("46%1").arg(10000000000 + i));
    if (i % 11 == 0) r.setName61(QStringLiteral("47%1").arg(10000000000 + i));
    r.setMip(i % 4);
    if (i % 500 == 0) rows.push_back(TPriceBuild::MakeGroupHeader(r));
    rows.push_back(r);
  }
  auto files = [&](int parts) {
    TPriceBuild p;
    p.collectParts = parts;
    p.SaveCollectFiles(rows);
    return std::vector<QByteArray>{tempFile("barcodes.txt"), tempFile("names.txt"), tempFile("collect.txt"),
                                   tempFile("collect2.txt")};
  };
  // A line takes no text of its own a field: the lines are written into
  // the files' bytes (its date and a few of its figures alone make a text:
  // 1.3 blocks a line, where a text a field took 3.5).
  const long mallocs = test::heap::mallocsOf([&] {
    TPriceBuild p;
    p.collectParts = 1;
    p.SaveCollectFiles(rows);
  });
  EXPECT_LT(mallocs, long(rows.size()) * 2);
  const std::vector<QByteArray> one = files(1);
  EXPECT_EQ(one[1].count('\n'), qsizetype(rows.size()));
  EXPECT_EQ(one[2].count('\n'), qsizetype(rows.size()));
  EXPECT_TRUE(one[1].endsWith(cp::toCp1251(QStringLiteral("6000;Товар   4999 ;2;\r\n"))));
  for (const int parts : {2, 3, 7, 0}) {
    SCOPED_TRACE(parts);
    const std::vector<QByteArray> got = files(parts);
    for (size_t f = 0; f < one.size(); ++f) EXPECT_TRUE(got[f] == one[f]) << f;
  }
}

// A date shared by the goods one after another is reckoned and made into a
// text once: 3,000 lines of two dates in runs ask the heap for a quarter of
// a block a line at most (the files' own few hundred), not a block a line,
// and each line still holds its own goods' date.
TEST(PricePrint, TerminalFilesMakeADateSharedDownTheListOnce) {
  test::PriceFolder folder;
  const double first = fromQDate(QDate(2026, 3, 9)), second = fromQDate(QDate(2027, 11, 30));
  std::vector<TListPrice> rows;
  for (int i = 0; i < 3000; ++i) {
    TListPrice r = pricePrintItem(1001 + i, QStringLiteral("Товар %1").arg(i), 1 + i % 3, 1, 10);
    r.setDt_r(i < 1000 || i >= 2000 ? first : second);
    rows.push_back(r);
  }
  const long mallocs = test::heap::mallocsOf([&] {
    TPriceBuild p;
    p.collectParts = 1;
    p.SaveCollectFiles(rows);
  });
  EXPECT_LT(mallocs, long(rows.size()) / 4);
  const QList<QByteArray> lines = tempFile("collect.txt").split('\n');
  ASSERT_GE(lines.size(), 3000);
  for (int i = 0; i < 3000; ++i)
    ASSERT_EQ(lines[i].split(';').value(6), i < 1000 || i >= 2000 ? "09.03.26" : "30.11.27") << i;
}

// The terminal files are made from the stored bytes: every byte of a name,
// a unit and a barcode (controls, blanks and underscores at the ends, marks
// to blank, a byte the page has no character for) comes out as the text
// functions make it of the decoded text.
TEST(PricePrint, TerminalFilesKeepEveryStoredByteAsTheTextFunctionsDo) {
  test::PriceFolder folder;
  sys::ScopedManualTime time(QDateTime(QDate(2026, 12, 31), QTime(14, 5, 9)));
  globals().DigitsKol = 3;
  globals().DigCen = 2;
  std::vector<std::string> texts = {" \t_a;b_ \x01", "\x98\xA0\xA8\xB8\xC0\xFF\"&,;", "__", "", " \r\n ",
                                    "x_ _", "\xA0\xA0"};
  for (int k = 0; k < 256; k += 40) {
    std::string t;
    for (int c = k; c < std::min(k + 40, 256); ++c) t += char(c);
    texts.push_back(t);
  }
  std::vector<TListPrice> rows;
  for (size_t i = 0; i < texts.size(); ++i) {
    TListPrice r = pricePrintItem(2000 + double(i), QString(), 1, 1, 1);
    r.setNameView(texts[i]);
    r.setName7View(texts[i].substr(0, 10));
    r.setName6View(texts[i].substr(0, 30));
    r.setName61View(texts[(i + 1) % texts.size()].substr(0, 30));
    rows.push_back(r);
  }
  TPriceBuild p;
  p.collectParts = 1;
  p.SaveCollectFiles(rows);
  QString bar, names;
  QByteArray collect;
  for (const TListPrice& r : rows) {
    const QString code = QString::number(qint64(r.model()));
    for (const auto& [b, packs] : {std::pair{r.name6(), QStringLiteral("1")}, std::pair{r.name61(), QStringLiteral("0")}})
      if (!b.trimmed().isEmpty()) bar += code + ";" + b + ";" + packs + ";\r\n";
    const QString name = CleanStrExport(r.name());
    names += code + ";" + name + ";1;\r\n";
    collect += cp::toCp1251(code + ";" + name + ";0;1;0;0;01.01.00;0.00;1.00;" + CleanStrExport(r.name7()) + ";Гр1;\r\n");
  }
  EXPECT_EQ(tempFile("barcodes.txt"), cp::toCp1251(bar));
  EXPECT_EQ(tempFile("names.txt"), cp::toCp1251(names));
  EXPECT_EQ(tempFile("collect.txt"), collect);
}

// The terminal files' figures in the forms of the settings: a quantity with
// the settings' separator and no decimals when whole, prices with a point,
// values beyond the exact formatter's range, signs and tiny fractions.
TEST(PricePrint, TerminalFilesFiguresInEveryForm) {
  test::PriceFolder folder;
  sys::ScopedManualTime time(QDateTime(QDate(2026, 12, 31), QTime(14, 5, 9)));
  Globals& g = globals();
  g.DigitsKol = 3;
  g.DigCen = 2;
  g.DecimalSeparator = QLatin1Char(',');
  struct Case {
    double kol, mip, zc, pc, mip61;
  };
  const std::vector<Case> cases = {{-0.5, 1e-10, 1e17, -2.675, 0.25},  {1e20, 6, 0.005, 1.005, 12},
                                   {2.0 / 3, 0, -0.0, 999.995, 1e-4},  {0, -1.5, 4503599627370495.5, 0.015, -3},
                                   {123456.0005, 2.5, -1e-10, 8.99e15, 0}};
  std::vector<TListPrice> rows;
  for (size_t i = 0; i < cases.size(); ++i) {
    TListPrice r = pricePrintItem(1000 + double(i), QStringLiteral("Т%1").arg(i), cases[i].kol, 1, cases[i].pc);
    r.setMip(cases[i].mip);
    r.setZ_c(cases[i].zc);
    r.setName61(QStringLiteral("46%1").arg(i));
    r.setMip61(cases[i].mip61);
    rows.push_back(r);
  }
  TPriceBuild p;
  p.WriteList(rows);
  p.SaveCollectFiles();
  const std::vector<TListPrice> back = p.ReadList();
  ASSERT_EQ(back.size(), cases.size());
  const QString f = QStringLiteral("f");
  QString bar, names, collect;
  for (size_t i = 0; i < back.size(); ++i) {
    const TListPrice& r = back[i];
    const QString code = QString::number(1000 + qint64(i)), kol = FmtKolType(1, 3, f, r.kol());
    bar += code + ";46" + QString::number(i) + ";" + FmtKolType(1, 3, f, r.mip61()) + ";\r\n";
    names += code + ";Т" + QString::number(i) + ";" + kol + ";\r\n";
    collect += code + ";Т" + QString::number(i) + ";0;" + kol + ";" + FmtKolType(1, 3, f, r.mip()) + ";0;01.01.00;" +
               FmtNumPoint(1, 2, r.z_c()) + ";" + FmtNumPoint(1, 2, r.p_c()) + ";;Гр1;\r\n";
  }
  EXPECT_EQ(tempStd("barcodes.txt"), bar.toStdString());
  EXPECT_EQ(tempStd("names.txt"), names.toStdString());
  EXPECT_EQ(tempStd("collect.txt"), collect.toStdString());
  // The settings' separator shows in the quantities and not in the prices.
  EXPECT_NE(tempText("names.txt").indexOf(QStringLiteral(";-0,500;")), -1) << tempStd("names.txt");
  EXPECT_NE(tempText("collect.txt").indexOf(QStringLiteral(";100000000000000000.00;")), -1) << tempStd("collect.txt");
}

// The ";" text of the grid: numbers with a decimal comma, quotes turned into
// blanks, empty cells as a quoted blank, every field followed by ";".
TEST(PricePrint, GridCsvQuotingRules) {
  test::PriceFolder folder;
  TPriceBuild p;
  // A quoted number is still a number; a letter the code page lacks is "?".
  p.Grid.Cells = {{"NN", "Наименование", "Цена"},
                  {"  1", "Винт 1/2\" А.Б", " 12.50 "},
                  {"  2", "", "1 234.5"},
                  {"3", "Ключ ß 1.5", "\"3.5\""}};
  // Texts repeated down a column are one block the cells share, as the
  // grid makes them: each still read for what it is.
  const QStringList r1 = p.Grid.Cells[1], r3 = p.Grid.Cells[3];
  p.Grid.Cells.push_back({r3[0], r3[1], r1[2]});
  p.Grid.Cells.push_back({r3[0], r1[2], r3[1]});
  p.Grid.Cells.push_back({r3[0], r1[2], r3[2]});
  p.Grid.RowCount = 7;
  p.Grid.ColCount = 3;
  EXPECT_EQ(p.GridCsvText(), cp::toCp1251("\"NN\";\"Наименование\";\"Цена\";\r\n"
                                          "\"1\";\"Винт 1/2  А.Б\";\"12,50\";\r\n"
                                          "\"2\";\" \";\"1 234,5\";\r\n"
                                          "\"3\";\"Ключ ? 1.5\";\" 3,5 \";\r\n"
                                          "\"3\";\"Ключ ? 1.5\";\"12,50\";\r\n"
                                          "\"3\";\"12,50\";\"Ключ ? 1.5\";\r\n"
                                          "\"3\";\"12,50\";\" 3,5 \";\r\n"));
}

// A list not built yet (its build failed) exports as an empty grid: its
// counts name no cell it lacks.
TEST(PricePrint, AGridNeverBuiltHoldsWhatItsCountsSay) {
  test::PriceFolder folder;
  const TPriceBuild p;
  EXPECT_EQ(p.Grid.Cells.size(), size_t(p.Grid.RowCount));
  EXPECT_EQ(p.Grid.Widths.size(), size_t(p.Grid.ColCount));
  EXPECT_EQ(p.GridCsvText(), QByteArray());
  TPriceBuild q;
  const QString xlsx = folder.tmp.path() + "/never.xlsx";
  q.ExpAndSaveExcelStGrid(xlsx);
  EXPECT_TRUE(office::readWorkbookSheet(xlsx, 0).cells().empty());
}

// The extra markup on accounting prices in the grid, the extra goods
// information from the local database and the row marks.
TEST(PricePrint, GridMarkupExtraInformationAndMarks) {
  test::PriceFolder folder;
  sys::ScopedManualTime time(QDateTime(QDate(2026, 5, 31), QTime(10, 0)));
  Globals& g = globals();
  g.DigCen = 2;
  g.FlagProc = true;
  g.DopInfoTov = true;
  g.UseColorTimeEnd = true;  // the expiry mark is on
  {
    lite::Db db;
    db.open(folder.base() + "/COMMON/DopInfKl.db");
    db.exec("CREATE TABLE tab_dop_tov_info (code_tov INTEGER PRIMARY KEY, info_1 TEXT, info_2 TEXT, info_3 TEXT, "
            "info_4 TEXT, info_5 TEXT)");
    db.exec("INSERT INTO tab_dop_tov_info (code_tov, info_1, info_3) VALUES (?, ?, ?)",
            {lite::val(1001), lite::Value(QStringLiteral("  страна: Китай ")), lite::Value(QStringLiteral(" "))});
  }
  TPriceBuild p;
  p.conds.CBoxDopProc = true;
  p.conds.EdDopProc = "10";
  p.conds.RGRound = 1;  // "до 10 рублей"
  TListPrice a = pricePrintItem(1001, "Чай", 2, 1, 123.45);
  a.setDt_lp(DateToPackDate(fromQDate(QDate(2026, 5, 31))));
  a.setDt_r(fromQDate(QDate(2027, 5, 1)));
  TListPrice b = pricePrintItem(1002, "Кофе", 1, 1, 50);
  b.setDt_r(fromQDate(QDate(2026, 5, 1)));  // expired
  b.setDt_lp(a.dt_lp());
  p.WriteList({a, b});
  p.VideoGrid();
  const TPriceGrid& grid = p.Grid;
  ASSERT_EQ(grid.RowCount, 3);
  auto col = [&](const QString& head) { return static_cast<int>(grid.Cells[0].indexOf(head)); };
  ASSERT_GE(col("Цена"), 0);
  EXPECT_EQ(grid.cell(col("Цена"), 1).trimmed(), "140.00");
  EXPECT_EQ(grid.cell(col("Сумма"), 1).trimmed(), "280.00");
  EXPECT_EQ(grid.cell(col("Сум.без %"), 1).trimmed(), "246.90");
  EXPECT_EQ(grid.cell(col("Доп.ниформация 1"), 1), "страна: Китай");
  EXPECT_EQ(grid.cell(col("Доп.ниформация 3"), 1), "");
  EXPECT_EQ(grid.IndInfoTov, col("Доп.ниформация 1"));
  EXPECT_EQ(grid.cell(0, 1), "  1 <Н>");
  EXPECT_EQ(grid.cell(0, 2), "  2 <П>");
  EXPECT_EQ(grid.Objects1[1], 1001);
  p.WriteList({});
  p.VideoGrid();
  EXPECT_EQ(p.Grid.RowCount, 1);
  EXPECT_EQ(p.Grid.FixedRows, 0);
}

// The heading repeats the conditions, one line each.
TEST(PricePrint, HeadingRepeatsTheConditions) {
  test::PriceFolder folder;
  sys::ScopedManualTime time(QDateTime(QDate(2026, 5, 31), QTime(10, 0)));
  TPriceBuild p;
  kccSetAdd(p.zm.h_set, 2);
  kccSetAdd(p.zm.h_set, 1);
  p.zm.NameT = "чай";
  groupSetAdd(p.zm.SklSet, 3);
  groupSetAdd(p.zm.NotSklSet, 5);
  p.zm.SelSek = 4;
  p.zm.FSelDat = true;
  p.zm.SelDatB = fromQDate(QDate(2026, 3, 1));
  p.zm.SelDat = fromQDate(QDate(2026, 4, 1));
  p.zm.FProcReal = true;
  p.zm.ProcReal = 25;
  p.conds.CheckBoxMD = true;
  p.conds.ComBoxDopWork = 2;
  p.conds.ComBoxDopWorkText = "Одинаковые коды с разными наименованиями";
  p.WriteList({});
  p.WriteReport();
  const QStringList lines = cp::fromCp1251(test::readFile(p.ReportPath())).split("\r\n");
  const QStringList want = {" Остатки товаров на 31.05.26",
                            " /1/",
                            " /2/",
                            " маска наименования чай ",
                            " только товары из групп ",
                            " Группа 3/3/",
                            " кроме товаров из групп ",
                            " Группа 5/5/",
                            " только секция номер 4",
                            " только товары с датой реализации с 01.03.26 по 01.04.26",
                            " только товары со сроком реализации менее 25.00%",
                            " используются универсальные коды ",
                            " дополнительная обработка : Одинаковые коды с разными наименованиями",
                            ""};
  ASSERT_GE(lines.size(), want.size() + 1);
  EXPECT_EQ(lines.mid(1, want.size()), want);
  // An empty list still ends with the grand total.
  EXPECT_TRUE(lines[lines.size() - 3].contains("Итого :"));
}

namespace {

// What a print leaves: the text report, the grid's cells and the terminal
// files, byte for byte.
struct PrintViews {
  QByteArray report, barcodes, names, collect;
  std::vector<QStringList> cells;
  bool operator==(const PrintViews&) const = default;
};

// The first grid row where two grids differ, as its cells' text; empty
// when they are the same.
std::string firstRowApart(const std::vector<QStringList>& a, const std::vector<QStringList>& b) {
  for (size_t r = 0; r < std::max(a.size(), b.size()); ++r) {
    const QString x = r < a.size() ? a[r].join('|') : QStringLiteral("<none>");
    const QString y = r < b.size() ? b[r].join('|') : QStringLiteral("<none>");
    if (x != y) return QStringLiteral("row %1: %2 / %3").arg(r).arg(x, y).toStdString();
  }
  return {};
}

PrintViews printViews(const TPriceBuild& p) {
  return {test::readFile(p.ReportPath()), tempFile("barcodes.txt"), tempFile("names.txt"), tempFile("collect.txt"),
          p.Grid.Cells};
}

std::vector<test::GoodsRow> printGoods(int n) {
  std::vector<test::GoodsRow> goods;
  for (int i = 0; i < n; ++i)
    goods.push_back({1001.0 + i, QStringLiteral("Товар %1").arg(n - i), 1 + i % 3, 10.0 + i, {{0, 1.5 * (i + 1)}},
                     i % 2 ? 1001 : 0});
  return goods;
}

}  // namespace

// A build's views come from the rows it leaves in its work file: the same
// as a print that reads the file back, and the grid the same as the one made
// alone, for a longer list and then shorter ones down to none, with and
// without the supplier column (its names asked of the client source) and
// with group totals and headings.
TEST(PricePrint, ABuildsViewsAreThoseOfItsWorkFile) {
  struct Case {
    const char* name;
    uint8_t supplier, totals;
  };
  for (const Case c : {Case{"plain", 0, 0}, Case{"group totals", 0, 1}, Case{"supplier column", 1, 1}}) {
    SCOPED_TRACE(c.name);
    test::PriceFolder folder;
    sys::ScopedManualTime time(QDateTime(QDate(2026, 12, 31), QTime(14, 5, 9)));
    TPriceBuild p;
    p.zm.sh = 0;
    p.zm.Detal = c.supplier;
    p.zm.VName = c.supplier;
    p.zm.GItog = c.totals;
    p.zm.FGrName = c.totals != 0;
    p.zm.ZCen = 1;
    p.zm.MPt = 1;
    for (const int n : {40, 7, 1, 0}) {
      SCOPED_TRACE(n);
      test::writeCatalogue(printGoods(n), [](Baz& b, size_t i) {
        b.setName6(QStringLiteral("46000000%1").arg(i, 5, 10, QLatin1Char('0')));
        b.setMip(double(i % 4));
      });
      p.PrintPrice(true);
      const PrintViews built = printViews(p);
      // The headings of groups 1..3 are rows too.
      EXPECT_EQ(built.cells.size(), size_t(n + 1 + (c.totals ? std::min(n, 3) : 0)));
      p.VideoGrid();
      EXPECT_EQ(firstRowApart(p.Grid.Cells, built.cells), "");
      p.PrintPrice(false);
      const PrintViews read = printViews(p);
      EXPECT_EQ(firstRowApart(read.cells, built.cells), "");
      EXPECT_TRUE(read == built);
    }
  }
}

// A build made anew (an unattended report's) writes its print rows into the
// room the last build that went had, on pages the process holds: seen as
// the page faults of a print of 3,000 goods (6 MB of rows, about 1,500
// pages) after one, each in a build of its own. A print taking fresh room
// faults on every page of its rows; the views are those of the first.
TEST(PricePrint, AFreshBuildWritesItsRowsWhereTheLastOneDid) {
  test::PriceFolder folder;
  sys::ScopedManualTime time(QDateTime(QDate(2026, 12, 31), QTime(14, 5, 9)));
  test::writeCatalogue(printGoods(3000));
  const auto faults = [] {
    rusage ru{};
    ::getrusage(RUSAGE_SELF, &ru);
    return ru.ru_minflt;
  };
  const auto print = [&](PrintViews& views) {
    TPriceBuild p;
    p.zm.sh = 0;
    p.zm.ZCen = 1;
    const long before = faults();
    p.PrintPrice(true);
    const long taken = faults() - before;
    views = printViews(p);
    return taken;
  };
  PrintViews first, again;
  print(first);
  // Another list's blocks between the two, as a run's other work leaves.
  std::vector<std::unique_ptr<char[]>> between;
  for (int k = 0; k < 64; ++k) between.emplace_back(new char[size_t(64) << 10]);
  const long taken = print(again);
  const long rowPages = long(3000 * sizeof(TListPrice) / 4096);
  // The print's other work (its grid's parts, the report's texts) takes
  // some 500 to 800 faults of its own, more on a loaded machine: fresh room
  // for the rows would add every one of theirs to that.
  EXPECT_LT(taken, rowPages) << "of " << rowPages << " pages of rows";
  EXPECT_TRUE(again == first);
  EXPECT_EQ(again.cells.size(), size_t(3001));
}

// A report that cannot be written fails the print and leaves the grid and
// the terminal files of the last one.
TEST(PricePrint, AReportThatCannotBeWrittenLeavesTheLastGridAndFiles) {
  test::PriceFolder folder;
  sys::ScopedManualTime time(QDateTime(QDate(2026, 12, 31), QTime(14, 5, 9)));
  TPriceBuild p;
  p.zm.sh = 0;
  test::writeCatalogue(printGoods(5));
  p.PrintPrice(true);
  const PrintViews last = printViews(p);
  ASSERT_EQ(last.cells.size(), 6u);
  test::writeCatalogue(printGoods(9));
  QFile::remove(p.ReportPath());
  ASSERT_TRUE(QDir().mkdir(p.ReportPath()));
  EXPECT_ANY_THROW(p.PrintPrice(true));
  EXPECT_EQ(firstRowApart(p.Grid.Cells, last.cells), "");
  EXPECT_EQ(tempFile("names.txt"), last.names);
  EXPECT_EQ(tempFile("collect.txt"), last.collect);
}

// A zero figure in the grid is "- " right-aligned to its column's width, a
// negative zero too; a figure beside it is written as it is.
TEST(PricePrint, GridZerosAreDashesToTheirWidths) {
  test::PriceFolder folder;
  globals().DigitsKol = 2;
  globals().DigCen = 2;
  TPriceBuild p;
  p.zm.Kol = 1;
  p.zm.VRez = 1;
  p.zm.ZCen = 1;
  p.zm.MPt = 1;
  TListPrice a = pricePrintItem(1001, "Чай", 0, 1, 5);
  a.setR_kol(-0.0);
  TListPrice b = pricePrintItem(1002, "Кофе", 3, 1, 0);
  b.setZ_c(2.5);
  p.WriteList({a, b});
  p.VideoGrid();
  const TPriceGrid& grid = p.Grid;
  ASSERT_EQ(grid.RowCount, 3);
  auto cell = [&](const QString& head, int row) { return grid.cell(static_cast<int>(grid.Cells[0].indexOf(head)), row); };
  const QString dash = QStringLiteral("- ");
  EXPECT_EQ(cell("Количество", 1), dash.rightJustified(12));
  EXPECT_EQ(cell("в т.ч.рез.", 1), dash.rightJustified(10));
  EXPECT_EQ(cell("свободно", 1), dash.rightJustified(10));
  EXPECT_EQ(cell("МП", 1), dash.rightJustified(7));
  EXPECT_EQ(cell("Зак.цена", 1), dash.rightJustified(10));
  EXPECT_EQ(cell("Зак.сумма", 1), dash.rightJustified(11));
  EXPECT_EQ(cell("Количество", 2).trimmed(), "3");
  EXPECT_EQ(cell("свободно", 2).trimmed(), "3");
  EXPECT_EQ(cell("Зак.цена", 2), QStringLiteral("2.50").rightJustified(10));
  EXPECT_EQ(cell("Зак.сумма", 2), QStringLiteral("7.50").rightJustified(11));
}

namespace {

// The grid of 1,000 goods of four quantities at a price of 10, with costs
// of three kinds or none, made in one part.
void gridOfQuantities(TPriceBuild& p, bool costs) {
  globals().DigitsKol = 2;
  globals().DigCen = 2;
  p.zm.Kol = 1;
  p.zm.ColSum = 1;
  p.zm.ZCen = 1;
  std::vector<TListPrice> rows;
  for (int i = 0; i < 1000; ++i) {
    TListPrice r = pricePrintItem(1001 + i, QStringLiteral("Товар %1").arg(i), 1 + i % 4, 1, 10);
    if (costs) r.setZ_c(2 + i % 3);
    rows.push_back(r);
  }
  p.WriteList(rows);
  p.gridParts = 1;
  p.VideoGrid();
}

}  // namespace

// A text made again down a column is the one made before, not a block of
// its own: 1,000 goods of four quantities and three prices hold a handful
// of blocks in those columns, each cell still its own figure; the names,
// each different, keep theirs.
TEST(PricePrint, GridTextsRepeatedDownAColumnShareOneBlock) {
  test::PriceFolder folder;
  TPriceBuild p;
  gridOfQuantities(p, true);
  const TPriceGrid& grid = p.Grid;
  ASSERT_EQ(grid.RowCount, 1001);
  auto blocks = [&](const char* head) {
    const int c = static_cast<int>(grid.Cells[0].indexOf(QString::fromUtf8(head)));
    EXPECT_GE(c, 0) << head;
    std::set<const QChar*> at;
    for (int r = 1; r < grid.RowCount; ++r) at.insert(grid.cell(c, r).constData());
    return at.size();
  };
  EXPECT_LE(blocks("Количество"), size_t(4));
  EXPECT_LE(blocks("Зак.цена"), size_t(3));
  EXPECT_LE(blocks("Зак.сумма"), size_t(12));
  EXPECT_EQ(blocks("Наименование"), size_t(1000));
  for (int r = 1; r < grid.RowCount; ++r) {
    const int i = r - 1;
    ASSERT_EQ(grid.cell(static_cast<int>(grid.Cells[0].indexOf("Количество")), r).trimmed(), QString::number(1 + i % 4));
    ASSERT_EQ(grid.cell(static_cast<int>(grid.Cells[0].indexOf("Зак.сумма")), r).trimmed(),
              QString::number((1 + i % 4) * (2 + i % 3)) + ".00");
  }
}

// The texts a grid's cells keep lie in a few shared blocks, not one a
// cell: 2,000 goods, each of its own name, quantity, price and sums, hold
// their row numbers, names and figures in a handful of blocks however many
// parts make them (a block of a text each would be some 12,000), and each
// cell is still its own text, a later change to one leaving the others.
TEST(PricePrint, AGridsOwnTextsLieInAFewSharedBlocks) {
  test::PriceFolder folder;
  globals().DigitsKol = 2;
  globals().DigCen = 2;
  std::vector<TListPrice> rows;
  for (int i = 0; i < 2000; ++i) {
    TListPrice r = pricePrintItem(1001 + i, QStringLiteral("Товар %1").arg(i), 1 + i, 1, 10 + i);
    r.setZ_c(5 + i);
    rows.push_back(r);
  }
  for (const int parts : {1, 3}) {
    SCOPED_TRACE(parts);
    TPriceBuild p;
    p.zm.Kol = 1;
    p.zm.ColSum = 1;
    p.zm.ZCen = 1;
    p.gridParts = parts;
    p.WriteList(rows);
    p.VideoGrid();
    TPriceGrid& grid = p.Grid;
    ASSERT_EQ(grid.RowCount, 2001);
    const int name = static_cast<int>(grid.Cells[0].indexOf(QStringLiteral("Наименование")));
    const int sum = static_cast<int>(grid.Cells[0].indexOf(QStringLiteral("Зак.сумма")));
    ASSERT_GE(name, 0);
    ASSERT_GE(sum, 0);
    std::set<const void*> blocks;
    for (int r = 1; r < grid.RowCount; ++r)
      for (QString cell : std::as_const(grid.Cells[size_t(r)]))  // a copy: the same block, not a new one
        if (const void* d = cell.data_ptr().d_ptr()) blocks.insert(d);
    EXPECT_LT(blocks.size(), size_t(40));
    for (int r = 1; r < grid.RowCount; ++r) {
      const int i = r - 1;
      ASSERT_EQ(grid.cell(0, r), QString::number(r).rightJustified(3)) << r;
      ASSERT_EQ(grid.cell(name, r), QStringLiteral("Товар %1").arg(i)) << r;
      ASSERT_EQ(grid.cell(sum, r).trimmed(), QString::number(double(1 + i) * (5 + i), 'f', 2)) << r;
    }
    grid.Cells[1][size_t(name)].append(QStringLiteral(" новый"));
    grid.setCell(sum, 1, QStringLiteral("x"));
    EXPECT_EQ(grid.cell(name, 1), QStringLiteral("Товар 0 новый"));
    EXPECT_EQ(grid.cell(name, 2), QStringLiteral("Товар 1"));
    EXPECT_EQ(grid.cell(sum, 2).trimmed(), QStringLiteral("12.00"));
  }
}

// A name with no discount is decoded once, trimmed, into the grid's blocks:
// 2,000 goods of names padded with underscores ask the heap for about a
// block a row (the row's list), where a name decoded whole and then copied
// trimmed took two more; a discounted name still gets its mark.
TEST(PricePrint, AGridsNamesAreDecodedOnceTrimmed) {
  test::PriceFolder folder;
  std::vector<TListPrice> rows;
  for (int i = 0; i < 2000; ++i) {
    TListPrice r = pricePrintItem(1001 + i, QStringLiteral("Товар %1").arg(i), 1, 1, 10);
    if (i == 7) r.setOpt2(9);
    rows.push_back(r);
  }
  rows[3].setName(QStringLiteral("Товар 3 _ \t_"));
  TPriceBuild p;
  // The numbers and the names alone.
  p.zm.Kol = 0;
  p.zm.UCen = false;
  p.zm.MPt = 0;
  p.zm.ColSum = 0;
  p.gridParts = 1;
  p.WriteList(rows);
  const long mallocs = test::heap::mallocsOf([&] { p.VideoGrid(); });
  ASSERT_EQ(p.Grid.ColCount, 2);
  EXPECT_LT(mallocs, 2000 + 2000 / 2);
  const TPriceGrid& grid = p.Grid;
  ASSERT_EQ(grid.RowCount, 2001);
  const int name = static_cast<int>(grid.Cells[0].indexOf(QStringLiteral("Наименование")));
  ASSERT_GE(name, 0);
  // Each the text the long way gives it.
  for (int r = 1; r < grid.RowCount; ++r) {
    const TListPrice& x = rows[size_t(r - 1)];
    ASSERT_EQ(grid.cell(name, r), TrimStrMode(TovNameDiscount(x.name(), false, x.p_c(), x.opt2()), 5)) << r;
  }
  EXPECT_EQ(grid.cell(name, 1), QStringLiteral("Товар 0"));
  EXPECT_EQ(grid.cell(name, 4), QStringLiteral("Товар 3 _ \t"));  // trimmed back to the control only
  EXPECT_TRUE(grid.cell(name, 8).startsWith(QStringLiteral("Товар 7 (скидка "))) << grid.cell(name, 8).toStdString();
}

// A zero's dash is one block down its column from the start: its cells are
// not looked for again among the column's texts. 1,000 goods with no cost
// and no batch have four columns of dashes; the quantities, prices and sums
// are looked for cell by cell, the names until they are seen to be each
// different.
TEST(PricePrint, GridDashesAreNotLookedForAgain) {
  test::PriceFolder folder;
  TPriceBuild p;
  gridOfQuantities(p, false);  // in one part: the names looked for 256 times, not 256 a part
  const TPriceGrid& grid = p.Grid;
  ASSERT_EQ(grid.RowCount, 1001);
  for (const char* head : {"МП", "Кол.МП", "Зак.цена", "Зак.сумма"}) {
    const int c = static_cast<int>(grid.Cells[0].indexOf(QString::fromUtf8(head)));
    ASSERT_GE(c, 0) << head;
    for (int r = 1; r < grid.RowCount; ++r) ASSERT_EQ(grid.cell(c, r).constData(), grid.cell(c, 1).constData()) << head;
    EXPECT_EQ(grid.cell(c, 1).trimmed(), QStringLiteral("-")) << head;
  }
  // The quantities, prices and sums each cell, the names their first 256,
  // each of the four columns of one text (the batch's and the cost's
  // dashes) at its first cell only.
  ASSERT_EQ(grid.Cells[0].join(QLatin1Char('|')),
            QStringLiteral("NN|Наименование|Количество|Цена|МП|Кол.МП|Сумма|Зак.цена|Зак.сумма"));
  EXPECT_EQ(p.gridTextsLooked, 3 * 1000 + 256 + 4);
}

// The rows' expiry marks are judged against the day read once for the
// grid, not from the clock twice a row: 999 goods of three kinds of dates,
// each row still marked by its own.
TEST(PricePrint, GridExpiryMarksReadTheClockOnce) {
  test::PriceFolder folder;
  struct CountingClock : sys::ManualClock {
    using ManualClock::ManualClock;
    QDateTime now() const override {
      ++reads;
      return ManualClock::now();
    }
    mutable std::atomic<int> reads{0};
  } clock(QDateTime(QDate(2026, 3, 5), QTime(10, 0)));
  sys::setClock(&clock);
  Globals& g = globals();
  g.VideoDate = true;
  g.UseColorTime = true;
  g.ColorTime = 10;
  g.UseColorTimeEnd = true;
  // In 3 days: near its end; 32 days ago: past it; in three months: neither.
  const double dates[3] = {fromQDate(QDate(2026, 3, 8)), fromQDate(QDate(2026, 2, 1)), fromQDate(QDate(2026, 6, 1))};
  const char* marks[3] = {" <С>", " <П>", ""};
  std::vector<TListPrice> rows;
  for (int i = 0; i < 999; ++i) {
    TListPrice r = pricePrintItem(1001 + i, QStringLiteral("Товар %1").arg(i), 1, 1, 10);
    r.setDt_r(dates[i % 3]);
    rows.push_back(r);
  }
  TPriceBuild p;
  p.WriteList(rows);
  p.gridParts = 1;
  clock.reads = 0;
  p.VideoGrid();
  const int reads = clock.reads;
  sys::setClock(nullptr);
  EXPECT_LE(reads, 3);
  ASSERT_EQ(p.Grid.RowCount, 1000);
  for (int r = 1; r < p.Grid.RowCount; ++r) {
    const int i = p.Grid.Objects1[size_t(r)] - 1001;
    ASSERT_EQ(p.Grid.cell(0, r), QString::asprintf("%3d", r) + QString::fromUtf8(marks[i % 3])) << i;
  }
}

// A grid made in parts at once is the grid made in one: each row numbered
// on from the rows of the parts before it (the dropped rows left out), its
// mark, its figures, its goods code, whichever part it fell in.
TEST(PricePrint, AGridMadeInPartsIsTheGridMadeInOne) {
  test::PriceFolder folder;
  sys::ScopedManualTime time(QDateTime(QDate(2026, 12, 31), QTime(14, 5, 9)));
  globals().DigitsKol = 2;
  globals().DigCen = 2;
  const int32_t today = DateToPackDate(fromQDate(QDate(2026, 12, 31)));
  std::vector<TListPrice> rows;
  for (int i = 0; i < 3000; ++i) {
    TListPrice r = pricePrintItem(1001 + i, QStringLiteral("Товар %1").arg(i), i % 5, 1, 10 + i % 7);
    r.setZ_c(2 + i % 3);
    r.setMip(i % 4);
    if (i % 11 == 0) r.setDt_lp(today);
    if (i % 97 == 5 || (i >= 1000 && i < 1010)) r.setModel(-1);  // dropped, one run across a part's edge
    rows.push_back(r);
  }
  auto made = [&](int parts) {
    TPriceBuild p;
    p.zm.Kol = 1;
    p.zm.ColSum = 1;
    p.zm.ZCen = 1;
    p.zm.MPt = 1;
    p.zm.FCode = true;
    p.gridParts = parts;
    p.WriteList(rows);
    p.VideoGrid();
    return p.Grid;
  };
  const TPriceGrid one = made(1);
  const int dropped = int(std::count_if(rows.begin(), rows.end(), [](const TListPrice& r) { return r.model() == -1; }));
  ASSERT_EQ(one.RowCount, 3001 - dropped);
  EXPECT_EQ(one.Cells[1][0].trimmed(), QStringLiteral("1 <Н>"));
  EXPECT_EQ(one.Cells.back()[0].trimmed(), QString::number(3000 - dropped));
  for (const int parts : {2, 3, 7, 0}) {
    SCOPED_TRACE(parts);
    const TPriceGrid g = made(parts);
    ASSERT_EQ(g.RowCount, one.RowCount);
    EXPECT_EQ(g.ColCount, one.ColCount);
    EXPECT_EQ(g.Widths, one.Widths);
    EXPECT_EQ(g.Objects1, one.Objects1);
    EXPECT_EQ(g.Picked, one.Picked);
    EXPECT_EQ(firstRowApart(g.Cells, one.Cells), "");
    ASSERT_EQ(g.Figures.size(), one.Figures.size());
    EXPECT_EQ(std::memcmp(g.Figures.data(), one.Figures.data(), sizeof(double) * one.Figures.size()), 0);
  }
}

// The grid keeps beside each figure's text the number the text reads as,
// and its CSV text and workbook take that number rather than read the text
// again: the very bytes they make of the texts alone, for whole and
// fractional quantities, money, negatives, values that round to nothing,
// zeros' dashes, sums past fifteen digits, a row number marked in place by
// the window, under a point, a comma and a mark no number takes.
TEST(PricePrint, AGridsExportsTakeTheNumbersItsFiguresWereMadeOf) {
  struct Row {
    double kol, rKol, price, cost, mip;
  };
  const Row table[] = {{3, 0, 10, 2.5, 0},          {2.5, 0.125, 12.5, -1.75, 5},     {-4, 1, 0.1 + 0.2, 0.004, 2},
                       {0, 0, 0, 0, 0},              {1000, 0, 123456789012.34, 1e13, 3}, {7.0000001, 2, 19.99, -0.005, 0},
                       {0.0005, 0, 99999.995, 1e-9, 1}, {-0.5, -0.25, -3.333, 2.675, 4}};
  for (const QChar mark : {QLatin1Char('.'), QLatin1Char(','), QLatin1Char('/')}) {
    SCOPED_TRACE(mark.toLatin1());
    test::PriceFolder folder;
    sys::ScopedManualTime time(QDateTime(QDate(2026, 12, 31), QTime(14, 5, 9)));
    globals().DigitsKol = 3;
    globals().DigCen = 2;
    globals().DecimalSeparator = mark;
    std::vector<TListPrice> rows;
    for (int i = 0; i < 400; ++i) {
      const Row& t = table[size_t(i) % std::size(table)];
      const double k = 1 + i / 8;  // rows of each kind with figures of their own
      TListPrice r = pricePrintItem(1001 + i, QStringLiteral("Товар %1").arg(i), t.kol * k, 1, t.price * k);
      r.setR_kol(t.rKol);
      r.setZ_c(t.cost * k);
      r.setMip(t.mip);
      if (i == 5) r.setDt_lp(DateToPackDate(fromQDate(QDate(2026, 12, 31))));  // "<Н>"
      rows.push_back(r);
    }
    TPriceBuild p;
    p.zm.Kol = 1;
    p.zm.VRez = 1;
    p.zm.ColSum = 1;
    p.zm.ZCen = 1;
    p.zm.MPt = 1;
    p.zm.FCode = true;
    p.WriteList(rows);
    p.VideoGrid();
    ASSERT_EQ(p.Grid.Figures.size(), size_t(p.Grid.RowCount) * size_t(p.Grid.ColCount));
    const auto rowOf = [&](int i) {
      return int(std::find(p.Grid.Objects1.begin(), p.Grid.Objects1.end(), 1001 + i) - p.Grid.Objects1.begin());
    };
    p.Grid.setCell(0, rowOf(7), QStringLiteral("Выбр."));
    // The same grid with no numbers kept: every text read.
    TPriceBuild q;
    q.Grid = p.Grid;
    q.Grid.Figures.clear();
    const qint64 figures =
        std::count_if(p.Grid.Figures.begin(), p.Grid.Figures.end(), [](double f) { return !std::isnan(f); });
    qint64 otherCells = 0;
    for (size_t at = 0; at < p.Grid.Figures.size(); ++at)
      if (std::isnan(p.Grid.Figures[at]) &&
          !p.Grid.Cells[at / size_t(p.Grid.ColCount)][qsizetype(at % size_t(p.Grid.ColCount))].trimmed().isEmpty())
        ++otherCells;
    EXPECT_GT(figures, mark == QLatin1Char('/') ? 400 * 2 : 400 * 6);

    const QByteArray csv = p.GridCsvText();
    EXPECT_EQ(csv, q.GridCsvText());
    EXPECT_LE(p.csvTextsRead, otherCells);
    EXPECT_GT(q.csvTextsRead, otherCells);

    const QString a = folder.tmp.path() + "/kept.xlsx", b = folder.tmp.path() + "/read.xlsx";
    p.ExpAndSaveExcelStGrid(a);
    q.ExpAndSaveExcelStGrid(b);
    const QString sheetXml = QStringLiteral("xl/worksheets/sheet1.xml");
    const auto kept = office::ZipReader(a).read(sheetXml), read = office::ZipReader(b).read(sheetXml);
    ASSERT_TRUE(kept && read);
    EXPECT_TRUE(*kept == *read);
    EXPECT_EQ(p.workbookTextsRead + figures, q.workbookTextsRead);

    // A few cells by hand, rows found by their goods: the second's 2.5, the
    // third's -4, the eighth marked by the window, the sixth's mark.
    const office::SheetData sheet = office::readWorkbookSheet(a, 0);
    const int kol = int(p.Grid.Cells[0].indexOf(QStringLiteral("Количество")));
    const int cost = int(p.Grid.Cells[0].indexOf(QStringLiteral("Зак.цена")));
    if (mark != QLatin1Char('/')) {
      EXPECT_EQ(sheet.at(rowOf(1), kol).number, 2.5);
    }
    EXPECT_EQ(sheet.at(rowOf(2), kol).number, -4);
    EXPECT_EQ(sheet.at(rowOf(2), 0).number, rowOf(2));
    EXPECT_EQ(sheet.at(rowOf(7), 0).text, QStringLiteral("Выбр."));
    EXPECT_EQ(sheet.at(rowOf(5), 0).text, QStringLiteral("%1 <Н>").arg(rowOf(5)));
    // "-1,75" too, by the tolerant reader; a mark of no number, a text.
    if (mark == QLatin1Char('/')) {
      EXPECT_EQ(sheet.at(rowOf(1), cost).text, QStringLiteral("-1/75"));
    } else {
      EXPECT_EQ(sheet.at(rowOf(1), cost).number, -1.75);
      EXPECT_EQ(sheet.at(rowOf(2), cost).number, 0);  // 0.004 shows as 0.00
    }
  }
}

// The workbook of the grid reads each cell on its own: a text repeated down
// a column, "-1" and an integer text among texts, a blank and spaces around.
TEST(PricePrint, WorkbookCellsOfRepeatedTexts) {
  test::PriceFolder folder;
  TPriceBuild p;
  p.Grid.ColCount = 2;
  p.Grid.Widths = {55, 55};
  const std::vector<std::pair<QString, QString>> cells = {
      {"NN", "Имя"}, {"  - ", "- "}, {"  - ", "-1"}, {"-1", "-1"}, {" 7 ", "x"}, {"  - ", "  x"}, {"", "-"}, {"12", "-"}};
  for (const auto& [a, b] : cells) p.Grid.Cells.push_back({a, b});
  p.Grid.RowCount = static_cast<int>(cells.size());
  const QString xlsx = folder.tmp.path() + "/grid.xlsx";
  p.ExpAndSaveExcelStGrid(xlsx);
  const office::SheetData sheet = office::readWorkbookSheet(xlsx, 0);
  using K = office::ReadCell::Kind;
  struct Want {
    K kind;
    double number;
    const char* text;
  };
  const Want want[][2] = {{{K::Text, 0, "NN"}, {K::Text, 0, "Имя"}}, {{K::Text, 0, "-"}, {K::Text, 0, "-"}},
                          {{K::Text, 0, "-"}, {K::Number, -1, ""}},  {{K::Number, -1, ""}, {K::Number, -1, ""}},
                          {{K::Number, 7, ""}, {K::Text, 0, "x"}},   {{K::Text, 0, "-"}, {K::Text, 0, "x"}},
                          {{K::Empty, 0, ""}, {K::Text, 0, "-"}},    {{K::Number, 12, ""}, {K::Text, 0, "-"}}};
  for (int r = 0; r < static_cast<int>(cells.size()); ++r)
    for (int c = 0; c < 2; ++c) {
      SCOPED_TRACE(QStringLiteral("row %1 col %2").arg(r).arg(c).toStdString());
      const office::ReadCell& got = sheet.at(r, c);
      const Want& w = want[r][c];
      EXPECT_EQ(got.kind, w.kind);
      if (w.kind == K::Number) {
        EXPECT_EQ(got.number, w.number);
      } else if (w.kind == K::Text) {
        EXPECT_EQ(got.text, QString::fromUtf8(w.text));
      }
    }
}

// The grid's workbook is written a row at a time as each row is laid out,
// in the room of the row before it: 3,000 rows take a few dozen blocks, not
// one a row held until the whole sheet is made. Where the rows cannot be
// given so (the library asked to write the cells itself) they are laid out
// again into a sheet for it, the cells the same.
TEST(PricePrint, AGridsWorkbookIsWrittenARowAtATime) {
  test::PriceFolder folder;
  const int rows = 3000;
  TPriceBuild p;
  p.Grid.ColCount = 3;
  p.Grid.Widths = {55, 200, 55};
  p.Grid.Cells.push_back({"NN", "Наименование", "Количество"});
  for (int r = 1; r <= rows; ++r)
    p.Grid.Cells.push_back({QString::asprintf("%3d", r), QStringLiteral("Товар %1").arg(r),
                            r % 7 ? QString::asprintf("%10.2f", r * 0.5) : QStringLiteral("  - ")});
  p.Grid.RowCount = int(p.Grid.Cells.size());
  const office::detail::XlsxWriting saved = office::detail::xlsxWriting();
  for (const bool library : {false, true}) {
    SCOPED_TRACE(library);
    office::detail::xlsxWriting().libraryCells = library;
    const QString xlsx = folder.tmp.path() + "/grid.xlsx";
    QFile::remove(xlsx);
    const long blocks = test::heap::blocksOf([&] { p.ExpAndSaveExcelStGrid(xlsx); });
    office::detail::xlsxWriting() = saved;
    if (!library) {
      EXPECT_LT(blocks, 300);
    }
    const office::SheetData sheet = office::readWorkbookSheet(xlsx, 0);
    EXPECT_EQ(sheet.at(0, 1).text, QStringLiteral("Наименование"));
    for (int r = 1; r <= rows; ++r) {
      ASSERT_EQ(sheet.at(r, 0).number, r);
      ASSERT_EQ(sheet.at(r, 1).text, QStringLiteral("Товар %1").arg(r));
      if (r % 7)
        ASSERT_EQ(sheet.at(r, 2).number, r * 0.5);
      else
        ASSERT_EQ(sheet.at(r, 2).text, QStringLiteral("-"));
    }
  }
}
