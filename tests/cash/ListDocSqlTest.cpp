// The register of documents by change date on the embedded engine: only the
// documents of the period changed within the change period, receipts and
// sales invoices of one date ordered by number, the kinds switched off,
// and the editor a row opens.
#include <gtest/gtest.h>

#include "base/messages/MessageBox.h"
#include "common/StGCollect.h"
#include "cash/CashFixture.h"
#include "docs/NaklTestData.h"
#include "docs/cash/journal/ListDoc.h"
#include "docs/cash/NaklNal.h"
#include "docs/receipts/Prh.h"
#include "docs/cash/ui/CashWindows.h"
#include "docs/cash/ui/FormListDoc.h"
#include "shell/WindowRegistry.h"
#include <QDateEdit>
#include <QListWidget>
#include "model/docs/NkElem.h"
#include "platform/sys/Clock.h"

namespace lmw::test {
namespace {

class ListDocSql : public CashSql {
 protected:
  void receipt(int day) {
    saveReceipt(day, 2, 2, 10);
    DataMod().DisConnectDB();
  }
  void invoice(int32_t n, int day) {
    Baz b;
    b.setModel(600 + n);
    b.setName(QStringLiteral("Товар"));
    b.setP_c(7);
    TNaklNal nk(QStringLiteral("FormNaklNal"));
    nk.zn = newInvoiceHeader(n);
    nk.zn.setD(static_cast<uint8_t>(day));
    nk.zn.setM(2);
    nk.StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create01(b, 3, 7, 0, 0, 0, QString())));
    nk.SaveClick();
    DataMod().DisConnectDB();
  }
  void changed(const char* table, int32_t n, const char* when) {
    exec(QStringLiteral("UPDATE %1 SET %1_LASTTIME = '%2' WHERE %1_N = %3")
             .arg(QLatin1String(table), QLatin1String(when))
             .arg(n));
  }
};

TEST_F(ListDocSql, ListsWhatChangedInThePeriod) {
  receipt(10);     // receipt 1
  invoice(1, 10);  // the same date and number as the receipt: both listed
  invoice(4, 10);
  invoice(5, 10);
  invoice(6, 3);
  changed("PZ", 1, "2024-03-02 09:00:00");
  changed("NZ", 1, "2024-03-20 09:00:00");
  changed("NZ", 4, "2024-02-28 23:59:00");  // before the change period
  changed("NZ", 5, "2024-04-01 00:00:00");  // its end is excluded
  changed("NZ", 6, "2024-03-01 00:00:00");
  TListDoc l;
  l.SetDefaults(fromQDate(QDate(2024, 3, 15)));
  EXPECT_EQ(toQDate(l.DatB), QDate(2024, 2, 1));
  EXPECT_EQ(toQDate(l.DatE), QDate(2024, 3, 1));
  EXPECT_EQ(toQDate(l.DatBE), QDate(2024, 3, 1));
  EXPECT_EQ(toQDate(l.DatEE), QDate(2024, 4, 1));
  l.Load();
  ASSERT_EQ(l.Rows.size(), 3u);
  EXPECT_EQ(l.CellText(3, 0), QStringLiteral("6"));
  EXPECT_EQ(l.CellText(1, 1), QStringLiteral("приход"));
  EXPECT_EQ(l.CellText(5, 1).trimmed(), QStringLiteral("20.00"));
  EXPECT_EQ(l.CellText(1, 2), QStringLiteral("расход"));
  EXPECT_EQ(l.CellText(5, 2).trimmed(), QStringLiteral("21.00"));
  EXPECT_EQ(l.CellText(7, 2), QStringLiteral("20.03.24"));
  EXPECT_EQ(l.CellText(6, 2), QString());

  // Which editor opens a row.
  globals().UseNal = false;
  EXPECT_EQ(l.EditorOf(2), QString());
  globals().UseNal = true;
  EXPECT_EQ(l.EditorOf(2), QStringLiteral("TFormNaklNal"));
  EXPECT_EQ(l.EditorOf(1), QStringLiteral("TFormPrh"));
  globals().FlagUseFastOpt = true;
  EXPECT_EQ(l.EditorOf(1), QString());
  globals().FlagUseFastOpt = false;
  globals().UseNal = false;

  l.Prh = l.Nkl = false;
  l.Load();
  EXPECT_TRUE(l.Rows.empty());

  // The window from the menu, on its default periods.
  shell::WindowRegistry reg;
  registerCashWindows(reg);
  auto* w = dynamic_cast<TFormListDoc*>(reg.create({QStringLiteral("TFormListDoc"), 12, QString(), nullptr, {}}));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->DTPBeginE->date(), QDate(2024, 3, 1));
  w->CLBoxT->item(0)->setCheckState(Qt::Unchecked);
  w->ButRefClick();
  ASSERT_EQ(w->List.Rows.size(), 2u);
  EXPECT_EQ(w->List.CellText(1, 0), QStringLiteral("расход"));
  delete w;
}

}  // namespace
}  // namespace lmw::test
