// The analytic windows open from their main-menu rows through the window
// registry and run offscreen: the blanks' windows with a registered blank
// (and the editor of a missing one), the profitability calculation and its
// analysis, the manufacturer's report, new arrivals and last sales; the
// windows of the file store refuse in SQL mode with message 300.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "print/forms/BlankContext.h"
#include "print/forms/BlankRegister.h"
#include "print/ui/EditForm.h"
#include "reports/analytics/AnalyticsTestSupport.h"
#include "reports/analytics/ui/AnalyticsWindows.h"
#include "reports/analytics/ui/FormAnalit.h"
#include "reports/analytics/ui/FormRepOLAP.h"
#include "reports/analytics/ui/FormRepSaleOrevand.h"
#include "reports/turnover/ui/FormRepNewLast.h"
#include "shell/menu/MainMenuTable.h"
#include "shell/WindowRegistry.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw {
namespace {

struct Windows {
  test::ReportEnv env;
  test::AnalyticsNames names;
  QTemporaryDir dir;
  QString desc;
  shell::WindowRegistry reg;
  Windows() {
    globals().KSMax = 3;
    globals().RepSQLMode = false;
    AssignFileNames();
    desc = test::writeAnalyticsStore(dir);
    reports::registerAnalyticsWindows(reg);
  }
  template <class W>
  W* open(const char* item) {
    const shell::MenuRow* row = shell::FindMenuRow(QString::fromLatin1(item));
    EXPECT_TRUE(row) << item;
    if (!row) return nullptr;
    shell::WindowRequest req;
    req.className = QString::fromLatin1(row->cls);
    auto* w = qobject_cast<W*>(reg.create(req));
    EXPECT_TRUE(w) << item;
    if (w) {
      w->setAttribute(Qt::WA_DeleteOnClose, false);
      w->show();
    }
    return w;
  }
  // In SQL mode the window's run shows message 300 and nothing else.
  void expectRefusedInSqlMode(reports::TFormRepStandart* f) {
    globals().FlagSQL = true;
    env.boxes.rec.clear();
    f->ButtonWorkClick();
    ASSERT_EQ(env.boxes.rec.journal.size(), 1);
    EXPECT_TRUE(env.boxes.rec.journal[0].text.contains(QStringLiteral("не поддерживается")));
    globals().FlagSQL = false;
  }
  // A blank of the kind in the local register.
  QString addBlank(uint8_t kind, const QString& text) {
    print::CurBlankKind() = kind;
    const print::TBlankRec e = print::AddBlankEntry(false, 1);
    if (!text.isNull()) test::writeFile(e.BRec.FName, cp::toCp1251(text));
    return e.BRec.FName;
  }
};

QString memoText(QPlainTextEdit* m) { return m->toPlainText(); }

TEST(AnalyticsWindows, TurnoverAnalysisRunsItsBlankAndEditsIt) {
  Windows w;
  w.addBlank(kBlankAnalitOborot, QStringLiteral("#N:4:0 #S:10:2\r\nНАЧАЛО N = КОЛИЧЕСТВО_НАКЛАДНЫХ(0); S = ОБДР(1001); КОНЕЦ"));
  auto* f = w.open<reports::TFormAnalitOborot>("MenuAnalitOborot");
  ASSERT_TRUE(f);
  EXPECT_EQ(f->windowTitle(), QStringLiteral("Отчеты по оборотам"));
  ASSERT_EQ(f->CBoxBlank->count(), 1);
  EXPECT_EQ(f->ComBoxOrg->itemText(0), QStringLiteral("(все)"));
  test::setMarch2024();
  f->ButtonWorkClick();
  EXPECT_TRUE(w.env.boxes.rec.journal.isEmpty());
  EXPECT_EQ(f->PrintFN, QStringLiteral("analob-FormAnalitOborot.txt"));
  EXPECT_EQ(memoText(f->MemoPrint).simplified(), QStringLiteral("3 100.00"));
  EXPECT_EQ(f->PCReport->currentWidget(), f->SheetPrint);
  EXPECT_EQ(flatStoreLockDepth(), 0);
  delete f;
}

// A missing blank file is made empty and opens in the editor; closing the
// editor runs the analysis again with it.
TEST(AnalyticsWindows, EditingAMissingBlankOpensTheEditor) {
  Windows w;
  const QString file = w.addBlank(kBlankAnalitOborot, QString());
  ASSERT_FALSE(QFile::exists(file));
  auto* f = w.open<reports::TFormAnalitOborot>("MenuAnalitOborot");
  ASSERT_TRUE(f);
  test::setMarch2024();
  f->MenuEditBlankClick();
  EXPECT_TRUE(QFile::exists(file));
  ASSERT_TRUE(f->Editor);
  EXPECT_EQ(f->Editor->windowTitle(), QStringLiteral("Редактирование локального бланка  bl21_1.txt"));
  QFile out(f->PrintPath());
  out.remove();
  f->Editor->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(f->Editor);
  EXPECT_TRUE(QFile::exists(f->PrintPath()));  // the run after the edit (an empty blank: an empty text)
  delete f;
}

// Without a blank of kind 21 the run stops at once with a message, before
// any pass reads the store.
TEST(AnalyticsWindows, NoBlankStopsBeforeAnyPass) {
  Windows w;
  QFile::remove(fileTable().pz_a.path);  // a pass would fail on it
  auto* f = w.open<reports::TFormAnalitOborot>("MenuAnalitOborot");
  ASSERT_TRUE(f);
  f->ButtonWorkClick();
  ASSERT_EQ(w.env.boxes.rec.journal.size(), 1);
  EXPECT_TRUE(w.env.boxes.rec.journal[0].text.contains(QStringLiteral("вид 21")));
  EXPECT_EQ(f->Core.NklCount, 0);
  delete f;
}

TEST(AnalyticsWindows, StockAnalysisRunsAndRefusesInSqlMode) {
  Windows w;
  w.addBlank(kBlankAnalitOst, QStringLiteral("#S:10:2\r\nНАЧАЛО S = ОСТ(1001); КОНЕЦ"));
  auto* f = w.open<reports::TFormAnalitOst>("MenuAnalitOst");
  ASSERT_TRUE(f);
  EXPECT_FALSE(f->MEDataB->isVisible());
  test::setMarch2024();
  f->ButtonWorkClick();
  EXPECT_TRUE(w.env.boxes.rec.journal.isEmpty());
  EXPECT_EQ(memoText(f->MemoPrint).trimmed(), QStringLiteral("120.00"));  // 50 + 100 - 30
  w.expectRefusedInSqlMode(f);
  delete f;
}

TEST(AnalyticsWindows, ProfitabilityCalculationThenAnalysis) {
  Windows w;
  auto* run = w.open<reports::TFormRepOLAPRun>("MenuRunOLAP");
  ASSERT_TRUE(run);
  EXPECT_EQ(run->ListBoxSh->count(), 1);  // the workstation's stock account
  run->ListBoxSh->item(0)->setData(Qt::UserRole, 1);
  run->ComBoxM->setCurrentIndex(2);  // March
  run->EdYear->setText(QStringLiteral("2024"));
  run->MenuDelClick();  // a one-item list keeps its item
  EXPECT_EQ(run->ListBoxSh->count(), 1);
  run->ButtonWorkClick();
  EXPECT_TRUE(w.env.boxes.rec.journal.isEmpty());
  EXPECT_TRUE(memoText(run->MemoPrint).contains(QStringLiteral("Расчет показателей за Март 2024 года успешно завершен.")));
  delete run;
  auto* a = w.open<reports::TFormRepOLAPA>("MenuVideoOLAP");
  ASSERT_TRUE(a);
  ASSERT_EQ(a->LBoxRes->count(), 1);
  EXPECT_EQ(a->LBoxRes->item(0)->text(), QStringLiteral("Март_2024"));
  a->ButtonWorkClick();
  EXPECT_TRUE(w.env.boxes.rec.journal.isEmpty());
  ASSERT_GT(a->StGVideo->rowCount(), 0);
  EXPECT_EQ(a->StGVideo->horizontalHeaderItem(5)->text(), QStringLiteral("Сумма продаж"));
  // The filter dialog: bounds that hold no row empty the view.
  a->filterPreset = [](reports::TFormFilterOLAP& d) {
    d.CBoxUse->setChecked(true);
    d.Edits[2]->setText(QStringLiteral("1e9"));
    d.Edits[3]->setText(QStringLiteral("не число"));
    d.BBRunClick();
    EXPECT_TRUE(d.Edits[3]->text().isEmpty());
  };
  a->MenuFilterClick();
  EXPECT_EQ(a->StGVideo->rowCount(), 0);
  EXPECT_TRUE(a->MenuFilter->isChecked());
  a->Core.FRec = reports::TFilter{};
  a->Core.InVideo();
  a->ShowVideo();
  a->StGVideo->setCurrentCell(0, 3);
  a->MenuChartClick();
  EXPECT_EQ(a->PCReport->currentWidget(), a->SheetInfo);
  EXPECT_EQ(a->ChartInfoModel.pointCount(0), 31);
  EXPECT_EQ(a->ChartInfoModel.series(0).title, QStringLiteral("Продажа"));
  EXPECT_EQ(a->ChartInfoModel.series(1).title, QStringLiteral("Остаток"));
  // A day file gone: the menu item tells the error and the window stays.
  ASSERT_TRUE(QFile::remove(reports::OlapFolder() + QStringLiteral("/Март_2024.it")));
  w.env.boxes.rec.clear();
  a->MenuChart->trigger();
  ASSERT_EQ(w.env.boxes.rec.journal.size(), 1);
  EXPECT_TRUE(w.env.boxes.rec.journal[0].text.contains(QStringLiteral("Март_2024.it")))
      << w.env.boxes.rec.journal[0].text.toStdString();
  EXPECT_EQ(flatStoreLockDepth(), 0);
  delete a;
}

TEST(AnalyticsWindows, ManufacturerReportShowsItsGridAndRefusesInSqlMode) {
  Windows w;
  auto* f = w.open<reports::TFormRepSaleOrevand>("MenuRepOrevand");
  ASSERT_TRUE(f);
  EXPECT_EQ(f->ComBoxMg->itemText(1), QStringLiteral("(нет)"));
  EXPECT_EQ(reports::ParamRec().de, 15);  // today ends the period
  test::setMarch2024();
  f->CheckBoxSelKl->setChecked(true);
  f->CheckBoxSelKlClick();
  EXPECT_TRUE(f->ButSelKl->isEnabled());
  f->SelPst = 1020;
  f->CheckBoxSelKl->setChecked(false);
  f->CheckBoxSelKlClick();
  EXPECT_EQ(f->SelPst, -1);  // unticking clears the supplier
  f->ButtonWorkClick();
  EXPECT_TRUE(w.env.boxes.rec.journal.isEmpty());
  EXPECT_GT(f->StGrid->rowCount(), 1);
  EXPECT_TRUE(memoText(f->MemoPrint).contains(QStringLiteral("*** Итого")));
  w.expectRefusedInSqlMode(f);
  delete f;
}

TEST(AnalyticsWindows, NewArrivalsAndLastSalesBothWindows) {
  Windows w;
  for (const char* item : {"MenuRepNewLast", "MenuRepNewLastCen"}) {
    SCOPED_TRACE(item);
    auto* f = w.open<reports::TFormRepObVedom>(item);
    ASSERT_TRUE(f);
    // The day before today, the first kind.
    EXPECT_EQ(f->MEDataB->text(), QStringLiteral("14.03.24"));
    EXPECT_EQ(f->MEDataE->text(), QStringLiteral("15.03.24"));
    auto* kind = f->findChild<QComboBox*>(QStringLiteral("ComBoxType"));
    ASSERT_TRUE(kind);
    EXPECT_EQ(kind->currentIndex(), 0);
    EXPECT_EQ(kind->count(), 3);
    // Neither window fills the table page, so neither shows it.
    EXPECT_FALSE(f->PCReport->isTabVisible(f->PCReport->indexOf(f->SheetGrid)));
    test::setMarch2024();
    kind->setCurrentIndex(1);
    f->ButtonWorkClick();
    EXPECT_TRUE(w.env.boxes.rec.journal.isEmpty());
    EXPECT_TRUE(memoText(f->MemoPrint).contains(QStringLiteral(" Последние продажи с 01.03.24 по 01.04.24.")));
    delete f;
  }
}

}  // namespace
}  // namespace lmw
