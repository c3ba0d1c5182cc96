/*
 * Tests the document search window over two sources: sales records written as raw bytes into a
 * store file, and receipts held by a fake SQL service. A test chooses the document type, sets
 * filters, calls ButSearchClick and reads the hits from the result grid. The chosen number comes
 * back through the global FindDocNom, where -1 means that nothing was chosen. The clock is fixed
 * so that the default date range is known, and a counting lock shows whether the store lock was
 * taken and released.
 */
#include <gtest/gtest.h>

#include "common/QtPrint.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "common/FakeSqlServices.h"
#include "common/ui/windows/FormFind.h"
#include "model/docs/FindDocElem.h"
#include "platform/sys/Clock.h"
#include "store/lock/FlatStoreLock.h"
#include "store/records/RecordsDocs.h"
#include "support/TestUtil.h"

using namespace lmw;

namespace {

// Source values for one store record. The year has two digits, so 3, 12, 26 is shown as 03.12.26.
struct Sale {
  int n, d, m, y, h, kod;
  const char* prim;
  int dopN = 0;
};

// Clients 1001..1009 lie in group 101, the rest in none.
class Directory : public TFindCounterparties {
 public:
  QString NameKl(int32_t code) override { return QStringLiteral("Клиент %1").arg(code); }
  bool TestKlGrup(int32_t kod, int32_t cond) override { return cond == 101 && kod >= 1001 && kod <= 1009; }
  // Records which directory view the form asked for and returns the code the test put into next,
  // in place of a user's choice.
  int32_t ChooseCode(int view) override {
    views.push_back(view);
    return next;
  }
  std::vector<int> views;
  int32_t next = -1;
};

// modes keeps the whole history of requests, while depth falls back to 0 once the locks taken are
// released.
class CountingLock : public FlatStoreLockBackend {
 public:
  void lock(int mode) override {
    modes.push_back(mode);
    ++depth;
  }
  void unlock() override { --depth; }
  std::vector<int> modes;
  int depth = 0;
};

class FindFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    QDir(tmp.path()).mkpath(QStringLiteral("DAT"));  // the store's folder as Windows left it
    globals().DirBase = tmp.path();
    SetFindCounterparties(&dir);
    globals().FlagNetWork = true;  // a shared data folder: the store lock is taken
    setFlatStoreLockBackend(&lock);
    // The record numbered 0 must not turn up in results. The two records numbered 3 differ in
    // their note alone, and both must be found, so a number does not identify a single hit.
    writeSales({{5, 3, 12, 26, 1, 1001, "срочно"},
                {7, 10, 12, 26, 1, 2001, "самовывоз", 77},
                {3, 10, 12, 26, 2, 1005, ""},
                {0, 10, 12, 26, 1, 1001, "пустая запись"},
                {9, 1, 1, 27, 1, 1001, "январь"},
                {3, 10, 12, 26, 2, 1005, "тот же номер"}});
    form = new TFormFind;
    // A known value that is neither -1 nor a number in the sample, so a test can tell an untouched
    // variable from a result.
    FindDocNom = 42;  // what the editor navigated to before
  }
  // The form is deleted before the directory and the lock backend are withdrawn, because it works
  // with both while it lives.
  void TearDown() override {
    delete form;
    SetFindCounterparties(nullptr);
    setFlatStoreLockBackend(nullptr);
  }
  // The records are laid end to end, each Naklad_1::kSize bytes long, with no header before them.
  void writeSales(const std::vector<Sale>& sales) {
    QByteArray bytes;
    for (const Sale& s : sales) {
      Naklad_1 r;
      r.setN(s.n);
      r.setD(static_cast<uint8_t>(s.d));
      r.setM(static_cast<uint8_t>(s.m));
      r.setG(static_cast<uint8_t>(s.y));
      r.setH(static_cast<int16_t>(s.h));
      r.setKod(s.kod);
      r.setPrim(QString::fromUtf8(s.prim));
      r.setDop_n(s.dopN);
      bytes.append(reinterpret_cast<const char*>(r.data()), Naklad_1::kSize);
    }
    test::writeFile(tmp.path() + QStringLiteral("/DAT/NZ_A.DAT"), bytes);
  }
  std::vector<int> found() {
    std::vector<int> out;
    for (int i = 0; i < form->StGResult->Count(); ++i) out.push_back(form->StGResult->As<TFindDocElem>(i)->N);
    return out;
  }
  ScopedGlobals g;
  ScopedRecordingPresenter boxes;
  sys::ScopedManualTime time{QDateTime(QDate(2026, 12, 15), QTime(10, 0))};
  QTemporaryDir tmp;
  Directory dir;
  CountingLock lock;
  TFormFind* form = nullptr;
};

}  // namespace

TEST_F(FindFixture, ByNumberDateAndClientInTheStoreFiles) {
  form->SetDocType(fdSale);
  // With the clock at 15 December 2026 the range starts on the first day of the previous month and
  // ends on the first day of the next.
  EXPECT_EQ(form->DTPBegin->date(), QDate(2026, 11, 1));
  EXPECT_EQ(form->DTPEnd->date(), QDate(2027, 1, 1));
  EXPECT_TRUE(form->EdPrim->isEnabled());

  form->ButSearchClick();  // no condition: every document, by date then number
  EXPECT_EQ(found(), (std::vector<int>{5, 3, 3, 7, 9}));
  EXPECT_EQ(lock.modes, std::vector<int>{FlatLockRead});
  EXPECT_EQ(lock.depth, 0);
  EXPECT_EQ(form->StGResult->Cells(1, 1), QStringLiteral("03.12.26"));
  EXPECT_EQ(form->StGResult->Cells(2, 1), QStringLiteral("         5"));
  EXPECT_EQ(form->StGResult->Cells(3, 1), QStringLiteral("Клиент 1001"));

  // The start date is included: the documents of 10 December stay, while number 5 of 3 December
  // drops out. Number 9, dated 1 January, falls on the excluded end date.
  form->ChkBegin->setChecked(true);
  form->DTPBegin->setDate(QDate(2026, 12, 10));
  form->ChkEnd->setChecked(true);
  form->DTPEnd->setDate(QDate(2027, 1, 1));  // the end date is not included
  form->ButSearchClick();
  EXPECT_EQ(found(), (std::vector<int>{3, 3, 7}));

  // Code 1005 belongs to group 101 and 2001 does not, so the earlier date filter and this one
  // together leave the two documents numbered 3.
  dir.next = 101;  // the client group
  form->SButPClick();
  EXPECT_EQ(dir.views, std::vector<int>{3});
  EXPECT_EQ(form->EdP->text(), QStringLiteral("101 Клиент 101"));
  form->ButSearchClick();
  EXPECT_EQ(found(), (std::vector<int>{3, 3}));
  EXPECT_EQ(FindDocNom, 42);  // several hits: nothing chosen yet
  form->StGResult->GoToInd(1);
  form->BitBtnFindClick();
  EXPECT_EQ(FindDocNom, 3);
}

TEST_F(FindFixture, OneHitIsChosenAtOnceAndNoHitSaysSo) {
  form->SetDocType(fdSale);
  form->EditDopNum->setText(QStringLiteral("77"));
  form->ButSearchClick();
  EXPECT_EQ(FindDocNom, 7);
  EXPECT_EQ(form->result(), QDialog::Accepted);

  form->SetDocType(fdSale);  // fewer than two results: the filters start again
  EXPECT_TRUE(form->EditDopNum->text().isEmpty());
  // The note filter is trimmed and ignores case: it finds the lower-case note of number 9, and the
  // trimmed text is put back into the field.
  form->EdPrim->setText(QStringLiteral("  ЯНВ "));
  form->ButSearchClick();
  EXPECT_EQ(FindDocNom, 9);
  EXPECT_EQ(form->EdPrim->text(), QStringLiteral("ЯНВ"));

  form->EdPrim->clear();
  form->EditNum->setText(QStringLiteral("404"));
  form->ButSearchClick();
  ASSERT_EQ(boxes.rec.journal.size(), 1);
  EXPECT_EQ(boxes.rec.journal[0].text, QStringLiteral("Документов удовлетворяющих условиям поиска НЕТ."));
}

TEST_F(FindFixture, ClosingWithoutAChoiceLeavesNoDocumentChosen) {
  form->SetDocType(fdSale);
  // Queued beforehand because exec() blocks; the timer fires once the modal loop is running.
  QTimer::singleShot(0, form, [this] { form->close(); });  // the window frame
  form->exec();
  EXPECT_EQ(FindDocNom, -1);
  // Set back to 42 before each further way out, so that -1 has to come from the step that follows.
  FindDocNom = 42;
  form->BitBtnFindClick();  // "Показать" with an empty list
  EXPECT_EQ(FindDocNom, -1);
  FindDocNom = 42;
  form->BitBtnCancel->click();
  EXPECT_EQ(FindDocNom, -1);
}

TEST_F(FindFixture, SalesSearchStopsAtAThousand) {
  std::vector<Sale> many;
  // The day runs from 1 to 28, valid in any month. 1005 matching records are five more than the
  // search may return.
  for (int i = 1; i <= 1005; ++i) many.push_back({i, 1 + i % 28, 12, 26, 1, 1001, ""});
  writeSales(many);
  form->SetDocType(fdSale);
  form->ButSearchClick();
  EXPECT_EQ(form->StGResult->Count(), 1000);
}

TEST_F(FindFixture, MissingHeaderFileIsReportedAfterTheLockIsReleased) {
  // The fixture writes a file for sales alone, so this document type has none to open.
  form->SetDocType(fdTransfer);
  form->ButSearchClick();
  EXPECT_EQ(lock.depth, 0);
  ASSERT_EQ(boxes.rec.journal.size(), 2);  // the error, then "no documents"
  EXPECT_EQ(boxes.rec.journal[0].icon, MsgIcon::Error);
}

TEST_F(FindFixture, ReceiptsSupplierGroupInSqlMode) {
  globals().FlagSQL = true;
  test::ScopedFakeSql fake;
  // Dates are day numbers with the time as a fraction, so + 0.5 is noon; the result is expected to
  // carry the bare day.
  fake.sql.prh = {{11, 1, 1003, fromQDate(QDate(2026, 12, 1)) + 0.5},
                  {12, 1, 2002, fromQDate(QDate(2026, 12, 2))},
                  {13, 2, 1004, fromQDate(QDate(2026, 12, 3))}};
  form->SetDocType(fdReceipt);
  dir.next = 101;
  form->SButIClick();
  EXPECT_EQ(dir.views, std::vector<int>{3});
  form->ButSearchClick();
  EXPECT_EQ(found(), (std::vector<int>{11, 13}));
  EXPECT_DOUBLE_EQ(form->StGResult->As<TFindDocElem>(0)->Dat, fromQDate(QDate(2026, 12, 1)));
  // The second filter is added to the supplier group: 11 and 13 passed the group, and of these
  // just 13 has 2 in its second field.
  dir.next = 2;
  form->SButPClick();
  EXPECT_EQ(dir.views.back(), 1);
  form->ButSearchClick();
  EXPECT_EQ(FindDocNom, 13);
  EXPECT_TRUE(lock.modes.empty());  // no store lock in SQL mode
}
