// The receipt journal in file mode: the period and its excluded end date,
// sums with the rate and without the purchase-price right, edits of the
// header fields, deletion marks stored as negated numbers, day moves; and
// the window from its menu item with its print exported to PDF.
#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>

#include "DocsFixture.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "common/StGCollect.h"
#include "common/ui/grids/StGGrid.h"
#include "docs/receipts/MagPrh.h"
#include "docs/ui/DocsWindows.h"
#include "docs/receipts/ui/FormMagPrh.h"
#include "platform/report/Report.h"
#include "shell/menu/MainMenu.h"
#include "shell/WindowRegistry.h"
#include "store/Documents.h"
#include "platform/fs/MappedFile.h"
#include "support/HeapCount.h"
#include "support/ProcIo.h"

namespace lmw::test {

class MagPrhFile : public DocsFile {
 protected:
  TStGCollect rows;
  std::unique_ptr<TMagPrh> mag;

  void SetUp() override {
    DocsFile::SetUp();
    source.add(1002, QStringLiteral("Поставщик"));
    mag = std::make_unique<TMagPrh>(rows);
    mag->datb = fromQDate(QDate(2024, 3, 1));
    mag->date = fromQDate(QDate(2024, 4, 1));
  }
  void TearDown() override {
    globals().UseRub = false;
    globals().FlagVideoS = false;
    globals().ConfigCode.clear();
    DocsFile::TearDown();
  }
  static void receipt(int32_t n, QDate d, double kol, double cz, bool posted = false, double kurs = 1,
                      int lineCount = 1) {
    Prihod_1 z;
    z.setN(n);
    z.setK_p(1002);
    z.setD(uint8_t(d.day()));
    z.setM(uint8_t(d.month()));
    z.setG(uint8_t(d.year() % 100));
    z.setF1(posted);
    z.setF2(true);
    z.setKurs(kurs);
    z.setPrim(QStringLiteral("примечание"));
    Prihod_2 t;
    t.setNn(1012);
    t.setKol(kol);
    t.setCz(cz);
    std::vector<Prihod_2> lines(size_t(lineCount), t);
    TypedFile<Prihod_1> hz(fileTable().pz_a);
    TypedFile<Prihod_2> tl(fileTable().pt_a);
    if (!hz.tryOpen()) hz.rewrite();
    if (!tl.tryOpen()) tl.rewrite();
    AppendDocument(hz, tl, z, lines);
    hz.close();
    tl.close();
  }
  static std::vector<Prihod_1> headers() {
    TypedFile<Prihod_1> hz(fileTable().pz_a);
    hz.open();
    auto v = hz.readMany(0, hz.count());
    hz.close();
    return v;
  }
  QStringList numbers() const {
    QStringList v;
    for (int i = 0; i < mag->Count(); ++i) v << mag->Cell(i, 1).trimmed();
    return v;
  }
};

TEST_F(MagPrhFile, ThePeriodExcludesItsEndAndListsANumberOnce) {
  receipt(1, QDate(2024, 2, 29), 1, 10);
  receipt(4, QDate(2024, 3, 15), 1, 10);
  receipt(2, QDate(2024, 3, 1), 2, 10);
  receipt(3, QDate(2024, 4, 1), 1, 10);
  receipt(4, QDate(2024, 3, 20), 1, 10);  // the same number again
  mag->SetData();
  EXPECT_EQ(numbers(), (QStringList{"2", "4"}));
  EXPECT_EQ(mag->Cell(0, 2), QStringLiteral("01.03.24"));
  EXPECT_EQ(mag->Cell(0, 4), QStringLiteral("Поставщик"));
  EXPECT_EQ(mag->Cell(0, 8), QStringLiteral("примечание"));
  mag->date = mag->datb;
  mag->SetData();
  EXPECT_EQ(mag->Count(), 0);
}

// A number stored again on a later day is not listed again, wherever the
// rows between them put it in the sorted list.
TEST_F(MagPrhFile, ANumberStoredAgainOnALaterDayIsListedOnce) {
  for (int n = 1; n <= 6; ++n) receipt(n, QDate(2024, 3, n), 1, 10);
  receipt(1, QDate(2024, 3, 10), 1, 10);  // after every row
  receipt(4, QDate(2024, 3, 8), 1, 10);
  receipt(2, QDate(2024, 3, 1), 1, 10);   // before the first
  receipt(5000000, QDate(2024, 3, 7), 1, 10);  // a number past the usual ones, twice
  receipt(5000000, QDate(2024, 3, 9), 1, 10);
  mag->SetData();
  EXPECT_EQ(numbers(), (QStringList{"1", "2", "3", "4", "5", "6", "5000000"}));
  EXPECT_EQ(mag->Cell(0, 2), QStringLiteral("01.03.24"));  // the first header of a number kept
  EXPECT_EQ(mag->Cell(3, 2), QStringLiteral("04.03.24"));
}

// A receipt's lines are summed where the line file is read, not copied out:
// a load asks the heap for as many blocks whether its receipts have lines
// or not.
TEST_F(MagPrhFile, AReceiptsLinesTakeNoHeapBlocksOfTheLoad) {
  constexpr int kEach = 60;
  for (int n = 1; n <= kEach; ++n) receipt(n, QDate(2024, 3, 1 + n % 10), 1, 10, false, 1, 0);
  for (int n = kEach + 1; n <= 2 * kEach; ++n) receipt(n, QDate(2024, 3, 21 + n % 5), 2, 10, false, 1, 12);
  const auto load = [&](int fromDay, int toDay) {
    mag->datb = fromQDate(QDate(2024, 3, fromDay));
    mag->date = fromQDate(QDate(2024, 3, toDay));
    return heap::blocksOf([&] { mag->SetData(); });
  };
  load(1, 31);  // the names asked once
  const long bare = load(1, 11);
  ASSERT_EQ(mag->Count(), kEach);
  const long lined = load(21, 26);
  ASSERT_EQ(mag->Count(), kEach);
  EXPECT_EQ(mag->Cell(0, 5).trimmed(), QStringLiteral("240.00"));  // 12 lines of 2 x 10
  EXPECT_LE(lined, bare + 2) << "with no lines " << bare;
}

// A reload looks at the line file where the page cache holds it: it reads
// next to none of its bytes, and makes its rows in the memory the last load
// had, not a heap block a row. Where the file cannot be mapped it is read,
// and the rows and sums are the same.
TEST_F(MagPrhFile, AReloadReadsNoLineFileAndTakesNoBlockARow) {
  constexpr int kCount = 80, kLines = 12;
  for (int n = 1; n <= kCount; ++n) receipt(n, QDate(2024, 3, 1 + n % 28), 2, 10, false, 1, kLines);
  const qint64 lineBytes = qint64(kCount) * (kLines + 1) * Prihod_2::kSize;
  struct Load {
    long long read;
    long blocks;
    QStringList cells;
  };
  const auto load = [&] {
    Load l{};
    const long long before = bytesReadSoFar();
    l.blocks = heap::blocksOf([&] { mag->SetData(); });
    l.read = bytesReadSoFar() - before;
    for (int i = 0; i < mag->Count(); ++i) l.cells << mag->Cell(i, 1).trimmed() + ' ' + mag->Cell(i, 5).trimmed();
    return l;
  };
  load();
  const Load mapped = load();
  ASSERT_EQ(mapped.cells.size(), kCount);
  EXPECT_EQ(mapped.cells.front(), QStringLiteral("28 240.00"));  // 12 lines of 2 x 10, the 1st of March first
  EXPECT_LT(mapped.read, lineBytes / 10) << "of " << lineBytes;
  EXPECT_LT(mapped.blocks, kCount / 4);

  fs::refuseMappings(true);
  const Load read = load();
  fs::refuseMappings(false);
  EXPECT_EQ(read.cells, mapped.cells);
  EXPECT_GE(read.read, lineBytes);
}

// Receipts stored in date order go on the end of the list: one comparison
// a row, not a search of the rows before it.
TEST_F(MagPrhFile, RowsInDateOrderTakeOneComparisonEach) {
  constexpr int kCount = 200;
  for (int n = 1; n <= kCount; ++n) receipt(n, QDate(2024, 3, 1 + n / 10), 1, 10);
  long compares = 0;
  const TCompareEventXE sorted = rows.CompXE;
  rows.CompXE = [&](TStGCollect* g, void* a, void* b) {
    ++compares;
    return sorted(g, a, b);
  };
  mag->SetData();
  ASSERT_EQ(mag->Count(), kCount);
  EXPECT_EQ(mag->Cell(kCount - 1, 1).trimmed(), QString::number(kCount));
  EXPECT_LE(compares, kCount);
}

TEST_F(MagPrhFile, SumsWithTheRateAndWithoutThePurchaseRight) {
  receipt(1, QDate(2024, 3, 2), 3, 10, true, 2.5);
  mag->SetData();
  EXPECT_EQ(mag->Cell(0, 5).trimmed(), QStringLiteral("75.00"));  // 3 x 10 x 2.5
  globals().UseRub = true;
  mag->SetData();
  EXPECT_EQ(mag->Cell(0, 5).trimmed(), QStringLiteral("30.00"));
  EXPECT_EQ(mag->Cell(0, 7), QStringLiteral("Приход"));
  globals().ConfigCode = QStringLiteral("Delgor");
  mag->SetData();
  EXPECT_EQ(mag->LabInfo, QStringLiteral("Итого : 30"));
  globals().FlagVideoS = true;  // an operator without right 31
  mag->SetData();
  EXPECT_EQ(mag->Cell(0, 5).trimmed(), QStringLiteral("0.00"));
  EXPECT_EQ(mag->LabInfo, QStringLiteral("Итого : - "));
}

TEST_F(MagPrhFile, EditsAreCheckedAndSavedInPlace) {
  receipt(1, QDate(2024, 3, 2), 1, 10);
  mag->SetData();
  struct Case {
    int col;
    const char* text;
    bool edited;
  } cases[] = {{6, "300", false}, {6, "x", false}, {9, "abc", false}, {10, "32.13.24", false}, {6, "7", true}};
  for (const Case& c : cases) {
    mag->InGrid(c.col, 0, QString::fromUtf8(c.text));
    EXPECT_EQ(mag->Row(0)->FlagEdit, c.edited) << c.col << " " << c.text;
  }
  EXPECT_EQ(mag->Cell(0, 6).trimmed(), QStringLiteral("7"));
  mag->InGrid(8, 0, QStringLiteral("новое"));
  mag->InGrid(9, 0, QStringLiteral("44"));
  mag->InGrid(10, 0, QStringLiteral("05.03.24"));
  EXPECT_EQ(mag->Cell(0, 10), QStringLiteral("05.03.24"));
  mag->SaveData();
  const Prihod_1 z = headers().front();
  EXPECT_EQ(z.prov(), 7);
  EXPECT_EQ(z.prim(), QStringLiteral("новое"));
  EXPECT_EQ(z.dop_sf_n(), 44);
  EXPECT_EQ(z.sf_time(), fromQDate(QDate(2024, 3, 5)));
  EXPECT_EQ(z.n(), 1);
  // "Очистить ячейку" clears the invoice date only in its column.
  mag->SetData();
  mag->MenuDelCellClick(0, 9);
  EXPECT_FALSE(mag->Row(0)->FlagEdit);
  mag->MenuDelCellClick(0, 10);
  EXPECT_TRUE(mag->Row(0)->FlagEdit);
  EXPECT_EQ(mag->Cell(0, 10), QString());
}

TEST_F(MagPrhFile, DeletionNegatesAnUnpostedNumberOnly) {
  receipt(1, QDate(2024, 3, 2), 1, 10);
  receipt(2, QDate(2024, 3, 3), 1, 10, true);
  receipt(3, QDate(2024, 3, 4), 1, 10);
  mag->SetData();
  ASSERT_EQ(mag->Count(), 3);
  EXPECT_TRUE(mag->MenuDelClick(0));
  EXPECT_FALSE(mag->MenuDelClick(1));  // posted
  EXPECT_TRUE(mag->MenuDelClick(2));
  mag->MenuReSetClick(2);  // restored: not saved
  mag->SaveData();
  const auto h = headers();
  EXPECT_EQ(h[0].n(), -1);
  EXPECT_EQ(h[1].n(), 2);
  EXPECT_EQ(h[2].n(), 3);
  mag->SetData();
  EXPECT_EQ(numbers(), (QStringList{"2", "3"}));
}

TEST_F(MagPrhFile, DayMovesCompareTheDayByte) {
  receipt(1, QDate(2024, 3, 2), 1, 10);
  receipt(2, QDate(2024, 3, 2), 1, 10);
  receipt(3, QDate(2024, 3, 5), 1, 10);
  receipt(4, QDate(2024, 3, 5), 1, 10);
  mag->SetData();
  EXPECT_EQ(mag->Navigate(0, 0, false), 0);  // the day starts at the first row
  EXPECT_EQ(mag->Navigate(3, 0, false), 2);
  EXPECT_EQ(mag->Navigate(3, -1, false), 0);
  EXPECT_EQ(mag->Navigate(0, 1, false), 2);
  EXPECT_EQ(mag->Navigate(2, 1, false), 2);  // no next day
  EXPECT_EQ(mag->FindRow(1, QStringLiteral("3"), 0, true, false), 2);
  EXPECT_EQ(mag->FindRow(1, QStringLiteral("3"), 2, false, false), -1);
}

class MagPrhWindow : public MagPrhFile {
 protected:
  shell::WindowRegistry reg;
  QWidget mainWin;
  std::vector<QPointer<QObject>> shown;
  void SetUp() override {
    MagPrhFile::SetUp();
    registerDocsWindows(reg);
  }
  void TearDown() override {
    for (auto& w : shown)
      if (w) delete w.data();
    MagPrhFile::TearDown();
  }
};

TEST_F(MagPrhWindow, MenuItemOpensTheJournalAndItsPrintReadsAsPdf) {
  receipt(5, QDate(2024, 3, 2), 2, 10);
  shell::MenuHooks hooks;
  hooks.right = [](int) { return true; };
  bool modal = true;
  hooks.show = [&](QObject* w, bool m) {
    shown.push_back(w);
    modal = m;
  };
  shell::TMainMenu menu(&mainWin, reg, std::move(hooks));
  auto* a = new QAction(QStringLiteral("Журнал приходных накладных"), &mainWin);
  a->setObjectName(QStringLiteral("MenuMagPrh"));
  menu.Actions()[a->objectName()] = a;
  menu.Click(a->objectName(), a);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_FALSE(modal);
  auto* w = dynamic_cast<TFormMagPrh*>(shown[0].data());
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Журнал приходных накладных"));
  EXPECT_EQ(w->ComBoxOrg->itemText(0), QStringLiteral("(все)"));
  EXPECT_EQ(w->ComBoxSh->itemText(0), QStringLiteral("(все)"));
  EXPECT_EQ(w->DTPBegin->date(), QDate(2024, 3, 1));  // the 15th: this month
  EXPECT_EQ(w->DTPEnd->date(), QDate(2024, 4, 1));
  EXPECT_EQ(w->StGEdit->ColCount(), 13);
  w->SetData();
  ASSERT_EQ(w->Mag().Count(), 1);
  auto r = w->FRPrintMag();
  ASSERT_NE(r, nullptr);
  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("mag.pdf"));
  ASSERT_TRUE(r->exportTo(report::ExportFormat::Pdf, pdf));
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  p.waitForFinished(30000);
  const QString text = QString::fromUtf8(p.readAllStandardOutput());
  EXPECT_TRUE(text.contains(QStringLiteral("Журнал приходных накладных c 01.03.24 до 01.04.24"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Поставщик")));
  EXPECT_TRUE(text.contains(QStringLiteral("Номер")));
  EXPECT_TRUE(text.contains(QStringLiteral("02.03.24")));
  EXPECT_TRUE(text.contains(QStringLiteral("Страница 1 из 1")));
}

}  // namespace lmw::test
