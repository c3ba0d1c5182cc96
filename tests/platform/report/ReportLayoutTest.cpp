// Laying templates out over data: bands across pages with page numbers,
// stretching and split memos, cross views, user paper, a page turned to
// landscape; each against a golden page model, with the rules behind it
// checked on their own.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cmath>
#include <set>
#include <tuple>

#include "platform/report/Layout.h"
#include "platform/report/Report.h"
#include "platform/report/ReportTestUtil.h"
#include "platform/report/Samples.h"

using namespace lmw;
using namespace lmw::report;

namespace {

std::vector<const Item*> named(const PreparedPage& p, const QString& name) {
  std::vector<const Item*> out;
  for (const Item& it : p.items)
    if (it.name == name) out.push_back(&it);
  return out;
}

const Item* withText(const PreparedPage& p, const QString& text) {
  for (const Item& it : p.items)
    if (it.kind == Item::Text && it.text == text) return &it;
  return nullptr;
}

}  // namespace

TEST(ReportLayout, MasterBandOf120RowsSplitsAcrossPagesWithHeaderFooterAndPageNumbers) {
  Report r;
  test::prepareTable(r, 120);
  ASSERT_EQ(r.pageCount(), 3);
  test::expectGolden(r.prepared().toJson(), QStringLiteral("table-120"));

  int line = 0;
  for (int p = 0; p < r.pageCount(); ++p) {
    const PreparedPage& page = r.prepared().pages[static_cast<size_t>(p)];
    EXPECT_EQ(page.sizeMm(), QSizeF(210, 297));
    // The column header on every page, the footer with its numbers.
    ASSERT_NE(withText(page, QStringLiteral("Наименование")), nullptr) << "page " << p + 1;
    const auto footer = named(page, QStringLiteral("PageNo"));
    ASSERT_EQ(footer.size(), 1u);
    EXPECT_EQ(footer[0]->text, QStringLiteral("Страница %1 из 3").arg(p + 1));
    // Rows go on in order, none under the footer or off the sheet.
    for (const Item* n : named(page, QStringLiteral("N"))) {
      EXPECT_EQ(n->text, QString::number(++line));
      EXPECT_LE(n->rect.bottom(), footer[0]->rect.top());
      EXPECT_GE(n->rect.top(), 10 + 6 - 1e-9);
    }
  }
  EXPECT_EQ(line, 120);
  // The golden page model's places by hand from the template: 277 mm inside
  // the margins, the footer's 6 mm at the foot (its text 1 mm down); the
  // title's 10 mm and the column header's 6 on the first page, the header
  // alone on the others; rows of 5 mm from there: 51, then 53, then the 16
  // left, the summary's 7 mm under the last (its text 1 mm down).
  const size_t perPage[] = {51, 53, 16};
  const double firstRow[] = {26, 16, 16};
  for (size_t p = 0; p < 3; ++p) {
    const PreparedPage& page = r.prepared().pages[p];
    const auto rows = named(page, QStringLiteral("N"));
    ASSERT_EQ(rows.size(), perPage[p]) << "page " << p + 1;
    for (size_t k = 0; k < rows.size(); ++k) {
      EXPECT_NEAR(rows[k]->rect.top(), firstRow[p] + 5.0 * double(k), 1e-9) << "page " << p + 1 << " row " << k;
      EXPECT_EQ(rows[k]->rect.left(), 10);
      EXPECT_NEAR(rows[k]->rect.height(), 5, 1e-9);
    }
    const QRectF foot = named(page, QStringLiteral("PageNo"))[0]->rect;
    EXPECT_NEAR(foot.top(), 297 - 10 - 6 + 1, 1e-9);
    EXPECT_NEAR(foot.left(), 10 + 110, 1e-9);
    EXPECT_NEAR(withText(page, QStringLiteral("Наименование"))->rect.top(), p == 0 ? 20 : 10, 1e-9);
  }
  // Each column at the template's offset from the left margin, in its width.
  const PreparedPage& first = r.prepared().pages[0];
  const struct {
    const char* name;
    double left, width;
  } columns[] = {{"N", 10, 15}, {"Name", 25, 105}, {"Kol", 130, 35}, {"Cen", 165, 35}};
  for (const auto& c : columns) {
    const QRectF cell = named(first, QLatin1String(c.name))[0]->rect;
    EXPECT_NEAR(cell.left(), c.left, 1e-9) << c.name;
    EXPECT_NEAR(cell.width(), c.width, 1e-9) << c.name;
  }
  // The title once, the summary after the last row.
  EXPECT_NE(withText(r.prepared().pages[0], QStringLiteral("Остатки товаров на складе № 1")), nullptr);
  EXPECT_EQ(withText(r.prepared().pages[1], QStringLiteral("Остатки товаров на складе № 1")), nullptr);
  const Item* total = withText(r.prepared().pages[2], QStringLiteral("Всего строк: 120"));
  ASSERT_NE(total, nullptr);
  EXPECT_GT(total->rect.top(), named(r.prepared().pages[2], QStringLiteral("N")).back()->rect.bottom() - 1e-9);
  EXPECT_NEAR(total->rect.top(), 16 + 16 * 5 + 1, 1e-9);
  EXPECT_NEAR(total->rect.left(), 10 + 120, 1e-9);
  // A number stays a number for the spreadsheets.
  EXPECT_EQ(named(r.prepared().pages[0], QStringLiteral("Kol"))[0]->value, QVariant(1.0));
}

TEST(ReportLayout, StretchingMemoGrowsItsBandAndALongOneSplitsAtLinesAcrossPages) {
  const QString longText = QStringLiteral("Возврат поставщику по претензии, товар принят на ответственное хранение до решения");
  QStringList big;
  for (int i = 1; i <= 150; ++i) big << QStringLiteral("строка %1").arg(i);
  const QStringList texts{QStringLiteral("Без замечаний"), longText, big.join(QLatin1Char('\n')), QStringLiteral("Конец")};
  Report r;
  r.load(test::templatePath(QStringLiteral("stretch.lrx")));
  r.addDataSet(UserDataSet{QStringLiteral("Notes"), static_cast<int>(texts.size()),
                           [&](int rec, const QString& var, QVariant& v) {
                             if (var == QLatin1String("doc")) v = QStringLiteral("Накл. %1").arg(rec + 1);
                             if (var == QLatin1String("text")) v = texts[rec];
                           }});
  ASSERT_TRUE(r.prepare()) << r.lastError().toStdString();
  test::expectGolden(r.prepared().toJson(), QStringLiteral("stretch"));

  const PreparedPage& p1 = r.prepared().pages[0];
  const auto memo = named(p1, QStringLiteral("Text"));
  ASSERT_GE(memo.size(), 3u);
  EXPECT_NEAR(memo[0]->rect.height(), 6, 1e-9);                  // one line: the band's height
  EXPECT_GT(memo[1]->rect.height(), 6);                          // wrapped: taller
  EXPECT_GE(memo[1]->text.count(QLatin1Char('\n')), 1);          // in lines of the memo's width
  EXPECT_NEAR(memo[2]->rect.top(), memo[1]->rect.bottom(), 1e-6);  // the next band below, not over it
  // The 150 lines go on over the pages, each once and in order, and the
  // last record follows them.
  ASSERT_GE(r.pageCount(), 3);
  QStringList seen;
  for (const PreparedPage& p : r.prepared().pages)
    for (const Item* it : named(p, QStringLiteral("Text")))
      for (const QString& l : it->text.split(QLatin1Char('\n')))
        if (l.startsWith(QStringLiteral("строка"))) seen << l;
  EXPECT_EQ(seen, big);
  const PreparedPage& last = r.prepared().pages.back();
  EXPECT_NE(withText(last, QStringLiteral("Конец")), nullptr);
  for (const PreparedPage& p : r.prepared().pages)
    for (const Item* it : named(p, QStringLiteral("Text"))) EXPECT_LE(it->rect.bottom(), 297 - 10 - 6 + 1e-6);
  // The golden model's places by hand from the template (a memo's height
  // follows its text's lines, which the font decides): on every page the
  // heading at the 15 mm and 10 mm margins, the rows from under its 6 mm,
  // the number memo 30 mm wide and the text beside it 80 mm, a row's memos
  // side by side at the row's top, each row under the one before, the page
  // number 1 mm into the footer's 6 mm.
  for (size_t n = 0; n < r.prepared().pages.size(); ++n) {
    const PreparedPage& p = r.prepared().pages[n];
    EXPECT_EQ(withText(p, QStringLiteral("Примечания к накладным"))->rect, QRectF(15, 10, 180, 6));
    EXPECT_EQ(withText(p, QString::number(n + 1))->rect, QRectF(15, 297 - 10 - 6 + 1, 180, 5));
    double top = 16;
    for (const Item* it : named(p, QStringLiteral("Text"))) {
      EXPECT_NEAR(it->rect.top(), top, 1e-6);
      EXPECT_EQ(it->rect.left(), 45);
      EXPECT_EQ(it->rect.width(), 80);
      top = it->rect.bottom();
    }
    for (const Item* doc : named(p, QStringLiteral("Doc"))) {
      EXPECT_EQ(doc->rect.left(), 15);
      EXPECT_EQ(doc->rect.width(), 30);
      bool beside = false;
      for (const Item* it : named(p, QStringLiteral("Text")))
        beside |= std::abs(it->rect.top() - doc->rect.top()) < 1e-6;
      EXPECT_TRUE(beside) << doc->text.toStdString();
    }
  }
}

// The cross-tab's keys in their order and its cells' sums, whatever order
// the values come in; a view filled row by row does a few steps a value.
TEST(ReportLayout, CrossViewKeysInOrderAndCellsSummed) {
  struct Feed {
    QVariant row, col;
    double v;
  };
  struct Case {
    const char* what;
    std::vector<Feed> feeds;
    QStringList rows, cols;
    std::vector<std::tuple<int, int, double>> cells;  // row place, column place, sum
  } cases[] = {
      {"in order", {{1, 1, 5}, {1, 2, 6}, {2, 1, 7}, {2, 2, 8}}, {"1", "2"}, {"1", "2"},
       {{0, 0, 5}, {0, 1, 6}, {1, 0, 7}, {1, 1, 8}}},
      {"backwards, cells moved along", {{3, 2, 1}, {2, 2, 2}, {1, 1, 3}, {3, 1, 4}}, {"1", "2", "3"}, {"1", "2"},
       {{2, 1, 1}, {1, 1, 2}, {0, 0, 3}, {2, 0, 4}}},
      {"again summed", {{2, 1, 1.5}, {1, 1, 1}, {2, 1, 2.5}, {1, 1, 4}}, {"1", "2"}, {"1"}, {{0, 0, 5}, {1, 0, 4}}},
      {"texts", {{QStringLiteral("Б"), 1, 1}, {QStringLiteral("А"), 1, 2}, {QStringLiteral("Б"), 1, 3}},
       {"А", "Б"}, {"1"}, {{0, 0, 2}, {1, 0, 4}}},
      // A text among numbers: found by looking through, placed by its text.
      {"numbers then a text", {{2, 1, 1}, {1, 1, 2}, {QStringLiteral("Итог"), 1, 3}, {2, 1, 4}}, {"1", "2", "Итог"},
       {"1"}, {{0, 0, 2}, {1, 0, 5}, {2, 0, 3}}},
  };
  for (const Case& c : cases) {
    CrossView x;
    for (const Feed& f : c.feeds) x.addValue(f.row, f.col, f.v);
    QStringList rows, cols;
    for (const QVariant& k : x.rows()) rows << k.toString();
    for (const QVariant& k : x.columns()) cols << k.toString();
    EXPECT_EQ(rows, c.rows) << c.what;
    EXPECT_EQ(cols, c.cols) << c.what;
    size_t filled = 0;
    for (size_t r = 0; r < rows.size(); ++r)
      for (size_t k = 0; k < cols.size(); ++k) filled += x.hasValue(r, k);
    EXPECT_EQ(filled, c.cells.size()) << c.what;
    for (const auto& [r, k, sum] : c.cells) EXPECT_DOUBLE_EQ(x.value(size_t(r), size_t(k)).toDouble(), sum) << c.what;
  }
  // 3,000 rows of 6 columns in order: two key look-ups a value, no cell moved
  // (looked up through every row and moving every cell at each new row, it
  // took millions).
  CrossView big;
  for (int row = 1; row <= 3000; ++row)
    for (int col = 1; col <= 6; ++col) big.addValue(row, col, double(row * col));
  ASSERT_EQ(big.rows().size(), 3000u);
  EXPECT_DOUBLE_EQ(big.value(2999, 5).toDouble(), 18000);
  EXPECT_EQ(big.work(), 2 * 3000 * 6);
}

TEST(ReportLayout, CrossViewFilledBeforePrintWithTotalsOnAndOff) {
  for (const bool totals : {true, false}) {
    Report r;
    r.load(test::templatePath(QStringLiteral("cross.lrx")));
    r.addDataSet(UserDataSet{QStringLiteral("Zag"), 1, [](int, const QString& var, QVariant& v) {
                               if (var == QLatin1String("rep_zag")) v = QStringLiteral("Продажи по покупателям");
                             }});
    Object* cross = r.find(QStringLiteral("Cross1"));
    ASSERT_NE(cross, nullptr);
    cross->cross->showRowTotals = cross->cross->showColumnTotals = totals;
    int fed = 0;
    r.onBeforePrint = [&](Object& o) {
      if (o.kind != ObjectKind::Cross) return;
      ++fed;
      for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col) o.cross->addValue(row + 1, col + 1, double((row + 1) * 10 + col + 1));
    };
    ASSERT_TRUE(r.prepare()) << r.lastError().toStdString();
    EXPECT_EQ(fed, 1);
    test::expectGolden(r.prepared().toJson(), totals ? QStringLiteral("cross-totals") : QStringLiteral("cross-plain"));

    const auto cells = named(r.prepared().pages[0], QStringLiteral("Cross1"));
    // Headers both ways; with totals a column and a row more.
    const size_t rows = totals ? 5 : 4, cols = totals ? 6 : 5;
    ASSERT_EQ(cells.size(), rows * cols);
    auto at = [&](size_t row, size_t col) { return cells[row * cols + col]->text; };
    EXPECT_EQ(at(0, 1), QStringLiteral("1"));
    EXPECT_EQ(at(1, 0), QStringLiteral("1"));
    EXPECT_EQ(at(2, 3), QStringLiteral("23"));
    if (totals) {
      EXPECT_EQ(at(0, 5), QStringLiteral("Итого"));
      EXPECT_EQ(at(1, 5), QStringLiteral("50"));   // 11 + 12 + 13 + 14
      EXPECT_EQ(at(4, 1), QStringLiteral("63"));   // 11 + 21 + 31
      EXPECT_EQ(at(4, 5), QStringLiteral("270"));  // everything
    }
    // Cells of a row side by side, rows one under another.
    EXPECT_NEAR(cells[1]->rect.left(), cells[0]->rect.right(), 1e-6);
    EXPECT_NEAR(cells[cols]->rect.top(), cells[0]->rect.bottom(), 1e-6);
    // Every cell of the golden model by hand: the headers, row r and column
    // c holding 10 r + c, a row's total 40 r + 10, a column's 60 + 3 c, all
    // 270; the template's 20 x 5 mm cells from the left margin, under the
    // title's 8 mm band.
    for (size_t row = 0; row < rows; ++row)
      for (size_t col = 0; col < cols; ++col) {
        const bool totalRow = totals && row == 4, totalCol = totals && col == 5;
        const int r = int(row), c = int(col);
        QString want;
        if (row == 0)
          want = col == 0 ? QString() : totalCol ? QStringLiteral("Итого") : QString::number(c);
        else if (col == 0)
          want = totalRow ? QStringLiteral("Итого") : QString::number(r);
        else if (totalRow)
          want = QString::number(totalCol ? 270 : 60 + 3 * c);
        else
          want = QString::number(totalCol ? 40 * r + 10 : 10 * r + c);
        EXPECT_EQ(at(row, col), want) << row << "," << col;
        EXPECT_EQ(cells[row * cols + col]->rect, QRectF(10 + 20 * c, 18 + 5 * r, 20, 5)) << row << "," << col;
      }
  }
}

TEST(ReportLayout, CrossWithoutHeadersShowsTheGridCellForCellAndFlowsOverPages) {
  Report r;
  r.load(test::templatePath(QStringLiteral("cross.lrx")));
  r.addDataSet(UserDataSet{QStringLiteral("Zag"), 1, {}});
  Object* cross = r.find(QStringLiteral("Cross1"));
  cross->cross->showRowHeader = cross->cross->showColumnHeader = false;
  cross->cross->showRowTotals = cross->cross->showColumnTotals = false;
  r.onBeforePrint = [](Object& o) {
    if (!o.cross) return;
    for (int c = 0; c < 3; ++c)
      for (int row = 0; row < 100; ++row)
        o.cross->addValue(row + 1, c + 1, c == 0 ? QVariant(QStringLiteral("Клиент %1").arg(row)) : QVariant(row * c));
  };
  ASSERT_TRUE(r.prepare());
  ASSERT_EQ(r.pageCount(), 2);  // 100 rows of 5 mm
  int rows = 0;
  for (const PreparedPage& p : r.prepared().pages) {
    const auto cells = named(p, QStringLiteral("Cross1"));
    ASSERT_EQ(cells.size() % 3, 0u);
    for (size_t i = 0; i < cells.size(); i += 3) {
      EXPECT_EQ(cells[i]->text, QStringLiteral("Клиент %1").arg(rows));
      EXPECT_EQ(cells[i + 2]->text, QString::number(rows * 2));
      EXPECT_LE(cells[i]->rect.bottom(), 297 - 10 - 6 + 1e-6);
      ++rows;
    }
  }
  EXPECT_EQ(rows, 100);
  // An empty title record leaves the memo's text empty, not the expression.
  EXPECT_EQ(r.prepared().pages[0].items[0].text, QString());
}

TEST(ReportLayout, LabelsOnUserPaperOnePerSheet) {
  Report r;
  r.load(test::templatePath(QStringLiteral("label.lrx")));
  const QStringList names{QStringLiteral("Молоко 3,2% 1 л"), QStringLiteral("Кефир"), QStringLiteral("Сметана 20%")};
  r.addDataSet(UserDataSet{QStringLiteral("DataSet"), 3, [&](int rec, const QString& var, QVariant& v) {
                             if (var == QLatin1String("Name")) v = names[rec];
                             if (var == QLatin1String("DopCode")) v = QStringLiteral("A-%1").arg(rec);
                             if (var == QLatin1String("Dat")) v = QDate(2026, 12, 17);
                             if (var == QLatin1String("BarCode")) v = QStringLiteral("460123456789%1").arg(rec);
                           }});
  ASSERT_TRUE(r.prepare()) << r.lastError().toStdString();
  ASSERT_EQ(r.pageCount(), 3);
  test::expectGolden(r.prepared().toJson(), QStringLiteral("label"));
  for (int i = 0; i < 3; ++i) {
    const PreparedPage& p = r.prepared().pages[static_cast<size_t>(i)];
    EXPECT_EQ(p.sizeMm(), QSizeF(60, 40));
    EXPECT_EQ(named(p, QStringLiteral("Name"))[0]->text, names[i]);
    const auto bars = named(p, QStringLiteral("BarCode1"));
    ASSERT_FALSE(bars.empty());
    EXPECT_EQ(bars[0]->kind, Item::Bars);
    for (const QRectF& b : bars[0]->bars) EXPECT_LE(b.right(), 5 + 38.4 + 1e-6);  // inside the box
    // The golden model's texts and places by hand: the band at the 5 mm
    // and 2 mm margins, each memo at its offset in it; a date as dd.mm.yy.
    const Item* code = withText(p, QStringLiteral("Код производ. A-%1").arg(i));
    const Item* date = withText(p, QStringLiteral("Дата печати 17.12.26"));
    ASSERT_TRUE(code && date) << "label " << i;
    EXPECT_EQ(named(p, QStringLiteral("Name"))[0]->rect, QRectF(5, 2 + 3, 50, 10));
    EXPECT_EQ(code->rect, QRectF(5, 2 + 13, 50, 5));
    EXPECT_EQ(date->rect, QRectF(5, 2 + 18, 50, 5));
    EXPECT_EQ(bars[0]->rect.topLeft(), QPointF(5, 2 + 23));
  }
}

TEST(ReportLayout, OrientationOfTheSecondPageSetBeforePreparing) {
  Report r;
  r.load(test::templatePath(QStringLiteral("orient.lrx")));
  r.page(1).orientation = Orientation::Landscape;
  ASSERT_TRUE(r.prepare());
  ASSERT_EQ(r.pageCount(), 2);
  test::expectGolden(r.prepared().toJson(), QStringLiteral("orient"));
  EXPECT_EQ(r.prepared().pages[0].sizeMm(), QSizeF(210, 297));
  EXPECT_EQ(r.prepared().pages[1].sizeMm(), QSizeF(297, 210));
  // Each title at the margins' corner in the template's 190 x 8 mm, on the
  // upright and on the turned sheet alike.
  const Item* first = withText(r.prepared().pages[0], QStringLiteral("Страница данных"));
  const Item* second = withText(r.prepared().pages[1], QStringLiteral("Таблица 2 из 2"));
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->rect, QRectF(10, 10, 190, 8));
  EXPECT_EQ(second->rect, QRectF(10, 10, 190, 8));
}

TEST(ReportTemplate, UnknownNamesLeaveTheValueEmptyAndMissingDataSetsFailThePreparation) {
  Report r;
  r.loadFromXml(R"(<Report><Page><Band kind="MasterData" dataset="Z" height="5">
      <Memo left="0" top="0" width="50" height="5">[Z."known"]|[Z."unknown"]|[Other."x"]|[не выражение]</Memo>
    </Band></Page></Report>)");
  EXPECT_FALSE(r.prepare());
  EXPECT_TRUE(r.lastError().contains(QLatin1String("\"Z\""))) << r.lastError().toStdString();
  EXPECT_EQ(r.pageCount(), 0);
  r.addDataSet(UserDataSet{QStringLiteral("z"), 1, [](int, const QString& var, QVariant& v) {
                             if (var == QLatin1String("known")) v = QStringLiteral("есть");
                           }});
  ASSERT_TRUE(r.prepare()) << r.lastError().toStdString();
  EXPECT_EQ(r.prepared().pages[0].items[0].text, QStringLiteral("есть||[Other.\"x\"]|[не выражение]"));
}

TEST(ReportTemplate, TemplatesOfTheOriginalFormatAndBrokenOnesAreRefusedNamingTheFile) {
  QTemporaryDir dir;
  const QString fr3 = dir.filePath(QStringLiteral("Накладная.fr3"));
  // Even one that holds a template of ours: the kind is told by the name.
  test::writeFile(fr3, test::readFile(test::templatePath(QStringLiteral("orient.lrx"))));
  Report r;
  try {
    r.load(fr3);
    FAIL() << "an .fr3 template was read";
  } catch (const TemplateError& e) {
    EXPECT_TRUE(e.text().contains(fr3)) << e.text().toStdString();
    EXPECT_TRUE(e.text().contains(QLatin1String(".fr3")));
  }
  const QString bad = dir.filePath(QStringLiteral("bad.lrx"));
  const std::pair<QByteArray, const char*> cases[] = {
      {"<Report><Page>", "не читается"},
      {"<Other/>", "<Report>"},
      {"<Report/>", "страницы"},
      {"<Report><Page><Band kind=\"Detail\"/></Page></Report>", "Detail"},
      {"<Report><Page><Band kind=\"MasterData\"><Memo left=\"x\"/></Band></Page></Report>", "\"x\""},
      {"<Report><Page><Band kind=\"MasterData\"><Barcode type=\"Aztec\"/></Band></Page></Report>", "Aztec"},
  };
  for (const auto& [xml, word] : cases) {
    test::writeFile(bad, xml);
    try {
      r.load(bad);
      ADD_FAILURE() << "read: " << xml.constData();
    } catch (const TemplateError& e) {
      EXPECT_TRUE(e.text().contains(QString::fromUtf8(word))) << e.text().toStdString();
      EXPECT_TRUE(e.text().contains(bad)) << e.text().toStdString();
    }
  }
  EXPECT_THROW(r.load(dir.filePath(QStringLiteral("нет.lrx"))), TemplateError);
}

TEST(ReportLayout, AHeaderMarkedForItPrintsAgainAtTheTopOfEachPageOfItsRows) {
  for (const bool reprint : {true, false}) {
    Report r;
    r.loadFromXml(QStringLiteral(R"(<Report><Page width="100" height="100" left="5" top="5" right="5" bottom="5">
        <Band kind="Header" height="6" reprint="%1"><Memo name="H" left="0" top="0" width="90" height="6">Шапка</Memo></Band>
        <Band kind="MasterData" dataset="D" height="10"><Memo name="R" left="0" top="0" width="90" height="10">[Line#]</Memo></Band>
        <Band kind="Footer" height="6"><Memo name="F" left="0" top="0" width="90" height="6">Подвал</Memo></Band>
      </Page></Report>)")
                      .arg(reprint ? 1 : 0)
                      .toUtf8());
    r.addDataSet(UserDataSet{QStringLiteral("D"), 20, {}});
    ASSERT_TRUE(r.prepare());
    ASSERT_EQ(r.pageCount(), 3);  // 6 + 20 * 10 + 6 mm on pages of 90 mm
    for (int p = 0; p < 3; ++p) {
      const auto h = named(r.prepared().pages[static_cast<size_t>(p)], QStringLiteral("H"));
      EXPECT_EQ(h.size(), (p == 0 || reprint) ? 1u : 0u) << "page " << p + 1;
      if (!h.empty()) {
        EXPECT_NEAR(h[0]->rect.top(), 5, 1e-9);
      }
    }
    const auto f = named(r.prepared().pages[2], QStringLiteral("F"));
    ASSERT_EQ(f.size(), 1u);
    EXPECT_NEAR(f[0]->rect.top(), named(r.prepared().pages[2], QStringLiteral("R")).back()->rect.bottom(), 1e-9);
  }
}

TEST(ReportLayout, CrossWiderThanThePageGoesOnInPartsBelowWithTheRowHeaderAgain) {
  Report r;
  r.load(test::templatePath(QStringLiteral("cross.lrx")));
  r.addDataSet(UserDataSet{QStringLiteral("Zag"), 1, {}});
  r.find(QStringLiteral("Cross1"))->cross->showRowTotals = false;
  r.find(QStringLiteral("Cross1"))->cross->showColumnTotals = false;
  r.onBeforePrint = [](Object& o) {
    if (!o.cross) return;
    for (int c = 0; c < 12; ++c)  // 12 columns of 20 mm on 190 mm: two parts
      for (int row = 0; row < 2; ++row) o.cross->addValue(QStringLiteral("Покупатель %1").arg(row), c + 1, c * 100 + row);
  };
  ASSERT_TRUE(r.prepare());
  const auto cells = named(r.prepared().pages[0], QStringLiteral("Cross1"));
  QStringList rowHeads;
  std::set<QString> values;
  for (const Item* c : cells) {
    EXPECT_LE(c->rect.right(), 200 + 1e-6) << c->text.toStdString();
    if (c->text.startsWith(QStringLiteral("Покупатель"))) rowHeads << c->text;
    if (c->value.isValid() && !c->font.bold) values.insert(c->text);  // not the column header
  }
  EXPECT_EQ(rowHeads.size(), 4);  // two rows in each of the two parts
  EXPECT_EQ(values.size(), 24u);  // every cell once
}

TEST(ReportLayout, ABandTallerThanAPageEndsTheLayoutInsteadOfLooping) {
  for (const char* split : {"1", "0"}) {
    Report r;
    r.loadFromXml(QStringLiteral(R"(<Report><Page width="100" height="100" left="5" top="5" right="5" bottom="5">
        <Band kind="MasterData" dataset="D" height="10" split="%1" stretch="1">
          <Shape name="Big" left="0" top="0" width="90" height="250"/>
          <Memo name="M" left="0" top="0" width="20" height="5">[Line#]</Memo>
        </Band></Page></Report>)")
                      .arg(QLatin1String(split))
                      .toUtf8());
    r.addDataSet(UserDataSet{QStringLiteral("D"), 3, {}});
    ASSERT_TRUE(r.prepare());
    EXPECT_EQ(r.pageCount(), 3) << split;  // one record a page, overflowing its sheet
    QStringList lines;
    for (const PreparedPage& p : r.prepared().pages)
      for (const Item* m : named(p, QStringLiteral("M"))) lines << m->text;
    EXPECT_EQ(lines, (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
  }
}

TEST(ReportTemplate, NumbersOutOfRangeAreRefusedAsWrongNumbers) {
  // Each attribute that reaches a whole number or a size; values a float
  // holds but no frame mask, page or font can be.
  const char* values[] = {"11111111110", "nan", "NaN", "inf", "-inf", "-1e30", "1e30", "1e308", "-2147483649"};
  const char* places[] = {
      "<Report><Page><Band kind=\"MasterData\"><Memo frame=\"%1\"/></Band></Page></Report>",
      "<Report><Page><Band kind=\"MasterData\"><Memo left=\"%1\"/></Band></Page></Report>",
      "<Report><Page><Band kind=\"MasterData\"><Memo size=\"%1\"/></Band></Page></Report>",
      "<Report><Page><Band kind=\"MasterData\" height=\"%1\"/></Page></Report>",
      "<Report><Page width=\"%1\"/></Report>",
      "<Report><Page top=\"%1\"/></Report>",
  };
  for (const char* place : places) {
    for (const char* v : values) {
      const QByteArray xml = QString::fromLatin1(place).arg(QLatin1String(v)).toUtf8();
      try {
        parseTemplate(xml);
        ADD_FAILURE() << "read: " << xml.constData();
      } catch (const TemplateError& e) {
        EXPECT_TRUE(e.text().startsWith(QStringLiteral("Неверное число \"") + QLatin1String(v)))
            << e.text().toStdString();
      }
    }
  }
  // Ordinary values still read.
  const Template t = parseTemplate(
      "<Report><Page width=\"297\" top=\"5,5\"><Band kind=\"MasterData\"><Memo frame=\"15\" left=\"-3\"/></Band>"
      "</Page></Report>");
  EXPECT_EQ(t.pages[0].bands[0].objects[0].frame, 15);
  EXPECT_DOUBLE_EQ(t.pages[0].top, 5.5);
}
