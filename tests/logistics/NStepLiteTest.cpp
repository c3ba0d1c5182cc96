// The simplified journal of sales invoice processing in file mode: the
// forwarder keeps the previous one, the picking and delivery steps with
// their times, the delivery date and box count typed into the grid, each
// stored into its own fields of the header; the colours of the print cell.
#include <QDateEdit>

#include "docs/DocsFixture.h"
#include "logistics/NStepLite.h"
#include "logistics/ui/journal/FormNStepLite.h"
#include "logistics/ui/LogisticsWindows.h"
#include "shell/WindowRegistry.h"
#include "store/NamedLists.h"
#include "StepTestUtil.h"

namespace lmw::test {
namespace {

class NStepLite : public DocsFile {
 protected:
  void SetUp() override {
    DocsFile::SetUp();
    globals().FlagSQL = false;
    source.add(1002, QStringLiteral("Покупатель"));
    auto& names = namedLists().CarNames;
    for (auto& e : names) e = TGrupName();
    names[0].setNom(1);
    names[0].setName(QStringLiteral("Иванов"));
    names[1].setNom(2);
    names[1].setName(QStringLiteral("Петров"));
  }
  void TearDown() override {
    for (auto& e : namedLists().CarNames) e = TGrupName();
    DocsFile::TearDown();
  }
  static void inv(int32_t n, uint8_t car, bool printed = false) {
    Naklad_1 z;
    z.setN(n);
    z.setKod(1002);
    z.setD(15);
    z.setM(3);
    z.setG(24);
    z.setF1(true);
    z.setF2(true);
    z.setKurs(1);
    z.setCar_code(car);
    z.setFprint(printed);
    z.setPrim(QStringLiteral("заметка"));
    appendStoredInvoice(z, {line(201, QStringLiteral("Товар"), 2, 10)});
  }
  static Naklad_1 stored(int32_t n) { return storedHeader(n); }
  static void setStoredPrim(int32_t n, const QString& prim) {
    TypedFile<Naklad_1> f(fileTable().nz_a);
    f.open();
    for (qint64 i = 0; i < f.count(); ++i) {
      Naklad_1 z = f.read(i);
      if (z.n() != n) continue;
      z.setPrim(prim);
      f.write(i, z);
    }
  }
  TNStepLite loaded() {
    TNStepLite j;
    j.Delay = false;  // the invoices were written a moment ago
    j.SetDefaultRange(fromQDate(QDate(2024, 3, 15)));
    j.Load();
    return j;
  }
  const TDateTime now = fromQDateTime(QDateTime(QDate(2024, 3, 15), QTime(11, 30)));
};

TEST_F(NStepLite, ForwarderStepsAndEditsAreStoredInTheirFields) {
  inv(5, 1);
  inv(6, 0);
  TNStepLite j = loaded();
  ASSERT_EQ(j.Rows.size(), 2u);
  EXPECT_EQ(j.ColDeliv, 11);
  EXPECT_EQ(j.ColRoute, 0);
  EXPECT_EQ(j.CellText(5, 0).trimmed(), QStringLiteral("20.00"));
  EXPECT_EQ(j.CellText(4, 0), QStringLiteral("Покупатель"));
  // Another workstation changes the note meanwhile: it is not overwritten.
  setStoredPrim(5, QStringLiteral("с другого места"));
  j.StepCommand(0, 6, 2, now);
  EXPECT_EQ(j.CellText(6, 0), QStringLiteral("Петров // Иванов"));
  Naklad_1 z = stored(5);
  EXPECT_EQ(z.car_code(), 2);
  EXPECT_EQ(z.ICar1(), 1);
  EXPECT_EQ(z.prim(), QStringLiteral("с другого места"));
  // A first forwarder leaves no previous one.
  j.StepCommand(1, 6, 1, now);
  EXPECT_EQ(stored(6).ICar1(), 0);

  j.StepCommand(0, 9, 1, now);
  EXPECT_EQ(j.CellText(9, 0), QStringLiteral("11:30  15.03.24"));
  EXPECT_EQ(j.CellText(10, 0), QStringLiteral("Иванов"));
  EXPECT_DOUBLE_EQ(stored(5).tst_1(), now);
  j.StepCommand(0, 10, 0, now);  // code 0 clears the picking time
  EXPECT_EQ(stored(5).st_1(), 0);
  EXPECT_DOUBLE_EQ(stored(5).tst_1(), 0);
  j.StepCommand(0, 11, 2, now);
  EXPECT_EQ(stored(5).st_3(), 2);
  j.StepCommand(0, 4, 2, now);  // no step in other columns
  EXPECT_EQ(stored(5).car_code(), 2);

  j.InGrid(0, 2, QStringLiteral("20.03.24 15:30"));
  EXPECT_DOUBLE_EQ(stored(5).DatR(), fromQDate(QDate(2024, 3, 20)));
  j.InGrid(0, 2, QStringLiteral("завтра"));
  EXPECT_DOUBLE_EQ(stored(5).DatR(), fromQDate(QDate(2024, 3, 20)));
  j.InGrid(0, 13, QStringLiteral("7"));
  j.InGrid(0, 13, QStringLiteral("семь"));
  EXPECT_EQ(stored(5).box_count(), 7);
  EXPECT_EQ(j.CellText(13, 0), QStringLiteral("  7"));
}

TEST_F(NStepLite, APrintedInvoiceChangedLaterShowsALimePrintCell) {
  inv(5, 0, true);
  TNStepLite j = loaded();
  Naklad_1& z = j.Rows[0].Rec;
  z.setLastPrintTime(100);
  z.setLastTime(101);
  z.setLastWork(3);
  EXPECT_EQ(j.BackColor(12, 0), QColor(0x00, 0xFF, 0x00));
  EXPECT_EQ(j.BackColor(13, 0), QColor(0xFF, 0xFF, 0x00));
  z.setLastWork(1);
  z.setLastTime(99);
  EXPECT_EQ(j.BackColor(12, 0), QColor(0xFF, 0xFA, 0xF0));
  EXPECT_FALSE(j.BackColor(4, 0).isValid());
  EXPECT_EQ(j.CellText(12, 0), QStringLiteral(" Да"));
}

TEST_F(NStepLite, TheMenuWindowListsTheDay) {
  inv(5, 1);
  shell::WindowRegistry reg;
  registerLogisticsWindows(reg);
  auto* w = dynamic_cast<TFormNStepLite*>(reg.create({QStringLiteral("TFormNStepLite"), 12, QString(), nullptr, {}}));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->DTPBegin->date(), QDate(2024, 3, 15));
  // The window's period is the rows' own: they were made before the window
  // set it on them.
  EXPECT_EQ(w->Lite.datb, fromQDate(QDate(2024, 3, 15)));
  EXPECT_EQ(w->Lite.date, fromQDate(QDate(2024, 3, 16)));
  EXPECT_EQ(&w->Core, static_cast<TNStep*>(&w->Lite));
  w->ButRefClick();
  EXPECT_TRUE(w->Lite.Rows.empty());  // written less than 15 minutes ago
  w->Lite.Delay = false;
  w->ButRefClick();
  ASSERT_EQ(w->Lite.Rows.size(), 1u);
  EXPECT_EQ(w->StepItems.size(), 3u);  // "Очистить" and the two names
  delete w;
}

}  // namespace
}  // namespace lmw::test
