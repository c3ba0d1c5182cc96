// The settlement windows open from their main-menu rows, offscreen: the
// card from the debts grid on that client (the report client put back),
// the payment notes kept in the database, the colours per operator, the
// debts' act and the card's report-generator page as PDF pages.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include "platform/printer/PdfPrinter.h"
#include "platform/printer/Printer.h"
#include "platform/report/Report.h"
#include "reports/settlements/SettleFixture.h"
#include "reports/settlements/debts/ui/FormDolgKl.h"
#include "reports/settlements/cards/ui/FormMoveKl.h"
#include "reports/settlements/cards/ui/FormRepVedKl.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenuTable.h"

namespace lmw {
namespace {

using reports::TFormDolgKl;
using reports::TFormMoveKl;

template <class W>
std::unique_ptr<W> openFromMenu(const char* item) {
  const shell::MenuRow* row = shell::FindMenuRow(QString::fromLatin1(item));
  EXPECT_TRUE(row);
  if (!row) return nullptr;
  shell::WindowRequest req;
  req.className = QString::fromLatin1(row->cls);
  QObject* o = shell::windowRegistry().create(req);
  auto* w = dynamic_cast<W*>(o);
  EXPECT_TRUE(w) << item;
  if (!w) {
    delete o;
    return nullptr;
  }
  w->setAttribute(Qt::WA_DeleteOnClose, false);
  w->show();
  return std::unique_ptr<W>(w);
}

// The row of a client in a grid (the code in column 1), -1 when none.
int rowOf(QTableWidget* g, int32_t kod) {
  for (int r = 1; r < g->rowCount(); ++r)
    if (g->item(r, 1) && g->item(r, 1)->text().trimmed().toInt() == kod) return r;
  return -1;
}

// "Долги клиентов" of a group from its menu row, run.
std::unique_ptr<TFormDolgKl> debtsOf(int32_t group) {
  reports::ParamRec().k = group;
  auto w = openFromMenu<TFormDolgKl>("MenuDolgKl");
  if (w) w->ButtonWorkClick();
  return w;
}

QString pdfText(const QString& file) { return QString::fromUtf8(test::runTool(QStringLiteral("pdftotext"), {file, QStringLiteral("-")})); }

// The PDF printer of the tests, its journal in a folder of the test.
struct PdfPrinter {
  QTemporaryDir dir;
  PdfPrinter() {
    printer::currentPrinter().setPdfFolder(dir.path());
    printer::currentPrinter().refresh();
    printer::currentPrinter().setPrinterName(QStringLiteral("PDF"));
  }
  ~PdfPrinter() {
    printer::currentPrinter().setPdfFolder({});
    printer::currentPrinter().refresh();
  }
  std::vector<QJsonObject> jobs() const { return printer::readPdfJournal(dir.path()); }
};

class SettlementWindows : public ::testing::Test {
 protected:
  test::SettleFiles f;
  void SetUp() override { reports::registerSettlementWindows(shell::windowRegistry()); }
};

TEST_F(SettlementWindows, EachOpensFromItsMenuRowAndRuns) {
  for (const char* item : {"MenuMoveKl", "MenuMoveKlMain", "MenuDolgKl", "MenuDolgKlMain", "MenuVedKl", "MenuKlVed"}) {
    SCOPED_TRACE(item);
    test::settleMarch();
    reports::ParamRec().k = 101;
    auto w = openFromMenu<reports::TFormRepStandart>(item);
    ASSERT_TRUE(w);
    EXPECT_FALSE(w->windowTitle().contains(QStringLiteral("не построено")));
    w->ButtonWorkClick();
    EXPECT_TRUE(f.env.boxes.rec.journal.isEmpty()) << f.env.boxes.rec.journal.value(0).text.toStdString();
    EXPECT_GT(w->StGridData.rows, 1);
    EXPECT_FALSE(w->MemoPrint->toPlainText().isEmpty());
  }
}

TEST_F(SettlementWindows, TheCardShowsTheClientAndItsReportPage) {
  PdfPrinter pdf;
  reports::ParamRec().k = 1001;
  auto w = openFromMenu<TFormMoveKl>("MenuMoveKl");
  ASSERT_TRUE(w);
  w->CBoxColor->setChecked(true);
  w->ButtonWorkClick();
  const QString text = w->MemoPrint->toPlainText();
  EXPECT_TRUE(text.contains(QStringLiteral(" Карточка расчетов с ИП Альфа /1001/"))) << text.toStdString();
  // The unpaid invoice 2 (10.00, 7.00 paid by organisation 1's payment) is red.
  bool red = false;
  for (int r = 1; r < w->StGrid->rowCount(); ++r)
    if (w->StGrid->item(r, 1) && w->StGrid->item(r, 1)->text() == QStringLiteral("    2/3")) {
      EXPECT_EQ(w->StGrid->item(r, 6)->text(), QStringLiteral(" *"));
      red = w->StGrid->item(r, 2)->background().color() == QColor(Qt::red);
    }
  EXPECT_TRUE(red);
  ASSERT_TRUE(w->GetFR());
  ASSERT_TRUE(w->GetFR()->exportTo(report::ExportFormat::Pdf, pdf.dir.filePath("card.pdf")));
  const QString page = pdfText(pdf.dir.filePath("card.pdf"));
  EXPECT_TRUE(page.contains(QStringLiteral("Карточка взаиморасчетов с ИП Альфа (1001)"))) << page.toStdString();
  EXPECT_TRUE(page.contains(QStringLiteral("Страница 1 из 1"))) << page.toStdString();
  EXPECT_TRUE(page.contains(QStringLiteral("05.03.24")));
}

TEST_F(SettlementWindows, LeavingTheConditionsRunsTheCard) {
  reports::ParamRec().k = 1002;
  auto w = openFromMenu<TFormMoveKl>("MenuMoveKl");
  ASSERT_TRUE(w);
  ASSERT_EQ(w->PCReport->currentWidget(), w->SheetOptions);
  emit w->PCReport->tabBar()->tabBarClicked(w->PCReport->indexOf(w->SheetPrint));
  EXPECT_TRUE(w->MemoPrint->toPlainText().contains(QStringLiteral("ООО Бета /1002/")));
  EXPECT_GT(w->StGridData.rows, 1);
}

TEST_F(SettlementWindows, TheDebtsGridOpensTheCardOnItsClient) {
  auto w = debtsOf(101);
  ASSERT_TRUE(w);
  const int row = rowOf(w->StGrid, 1002);
  ASSERT_GT(row, 0);
  int32_t seen = -1;
  QString card;
  QTimer::singleShot(0, [&] {
    auto* m = dynamic_cast<TFormMoveKl*>(QApplication::activeModalWidget());
    ASSERT_TRUE(m);
    seen = reports::ParamRec().k;
    m->ButtonWorkClick();
    card = m->MemoPrint->toPlainText();
    m->close();
  });
  w->StGrid->setCurrentCell(row, 2);
  emit w->StGrid->cellDoubleClicked(row, 2);
  EXPECT_EQ(seen, 1002);
  EXPECT_TRUE(card.contains(QStringLiteral("ООО Бета /1002/"))) << card.toStdString();
  EXPECT_EQ(reports::ParamRec().k, 101);
  // A row without a code (the heading) opens nothing, nor does the directory.
  w->StGrid->setCurrentCell(0, 2);
  w->MenuMoveKlClick();
  w->MenuEditDopInfoClick();
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(SettlementWindows, TheColoursAreKeptPerOperator) {
  reports::ParamRec().k = 102;
  for (int oper : {3, 4}) {
    globals().CurOperCode = oper;
    auto w = openFromMenu<TFormDolgKl>("MenuDolgKl");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->ColorG, 32768);
    EXPECT_EQ(w->ColorR, 255);
    w->askColor = [oper](QColor& c) {
      c = QColor(oper, 2, 3);
      return true;
    };
    w->MenuSetColor(1);
  }
  for (int oper : {3, 4}) {
    globals().CurOperCode = oper;
    auto w = openFromMenu<TFormDolgKl>("MenuDolgKl");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->ColorY, TFormDolgKl::ToBgr(QColor(oper, 2, 3)));
    EXPECT_EQ(w->ColorR, 255);
    // The invoices of 1005 are 12, 7 and 3 days old: with 10 days and an
    // interval of 5 its debt is overdue ([Y]), not beyond the interval.
    w->CBoxReal->setChecked(true);
    w->EdDay->setText(QStringLiteral("10"));
    w->ButtonWorkClick();
    const int row = rowOf(w->StGrid, 1005);
    ASSERT_GT(row, 0);
    EXPECT_EQ(w->StGrid->item(row, 0)->text(), QStringLiteral("    2 [Y] "));
    EXPECT_EQ(w->StGrid->item(row, 2)->background().color(), QColor(oper, 2, 3));
  }
}

TEST_F(SettlementWindows, TheActIsOnePrintedPage) {
  PdfPrinter pdf;
  auto w = debtsOf(101);
  ASSERT_TRUE(w);
  const int row = rowOf(w->StGrid, 1001);
  ASSERT_GT(row, 0);
  w->StGrid->setCurrentCell(row, 2);
  f.env.boxes.rec.queueAnswer(MsgResult::Yes);
  w->MenuAktClick();
  const auto jobs = pdf.jobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].value(QStringLiteral("pages")).toInt(), 1);
  const QString text = pdfText(jobs[0].value(QStringLiteral("file")).toString());
  EXPECT_TRUE(text.contains(QStringLiteral("Акт сверки"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Дебетовое")));
  EXPECT_TRUE(text.contains(QStringLiteral("1453.00")));
}

class SettlementWindowsSql : public test::SettleSql {
 protected:
  void SetUp() override {
    test::SettleSql::SetUp();
    reports::registerSettlementWindows(shell::windowRegistry());
  }
};

// The database keeps no document lines for these reports: no rows per
// line in the card, no supplier analysis in the debts.
TEST_F(SettlementWindowsSql, TheLineOptionsAreOffInTheDatabase) {
  globals().DivPost = true;
  auto card = openFromMenu<TFormMoveKl>("MenuMoveKl");
  ASSERT_TRUE(card);
  EXPECT_FALSE(card->CBoxTov->isEnabled());
  EXPECT_FALSE(card->CBoxTov->isChecked());
  auto debts = openFromMenu<TFormDolgKl>("MenuDolgKl");
  ASSERT_TRUE(debts);
  EXPECT_FALSE(debts->CBoxPst->isEnabled());
}

// A typed note is in PAYPRIM when the window opens again; one the
// database refuses is told to the operator.
TEST_F(SettlementWindowsSql, ATypedNoteIsKept) {
  {
    auto w = debtsOf(101);
    ASSERT_TRUE(w);
    ASSERT_GE(w->Core.PrimCol, 0);
    const int row = rowOf(w->StGrid, 1001);
    ASSERT_GT(row, 0);
    w->StGrid->setCurrentCell(row, w->Core.PrimCol);
    w->StGrid->item(row, w->Core.PrimCol)->setText(QStringLiteral("обещал в пятницу"));
    EXPECT_TRUE(env->boxes.rec.journal.isEmpty());
  }
  auto w = debtsOf(101);
  ASSERT_TRUE(w);
  const int row = rowOf(w->StGrid, 1001);
  ASSERT_GT(row, 0);
  EXPECT_EQ(w->StGrid->item(row, w->Core.PrimCol)->text(), QStringLiteral("обещал в пятницу"));
  // The database gone: the note is not stored and the operator is told.
  DataMod().DisConnectDB();
  globals().SQLDBName = QStringLiteral("/nonexistent/none.fdb");
  w->StGrid->setCurrentCell(row, w->Core.PrimCol);
  w->StGrid->item(row, w->Core.PrimCol)->setText(QStringLiteral("не сохранится"));
  ASSERT_FALSE(env->boxes.rec.journal.isEmpty());
  EXPECT_TRUE(env->boxes.rec.journal.back().text.contains(QStringLiteral("не сохранено")));
}

}  // namespace
}  // namespace lmw
