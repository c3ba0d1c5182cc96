// The route-sheet archive's invoices and prints over a store written by the
// fixture writer, against the independent reference, in both modes: the
// invoices of the listed sheets with the teams' and districts' shares, the
// text list "lpath.txt", and on the database the print list of one sheet
// with its waybill, request and route sheet read back from PDF files.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <memory>

#include "base/text/CodePage.h"
#include "base/messages/FileDialog.h"
#include "base/messages/MessageCatalog.h"
#include "clients/KlientDir.h"
#include "db/DataMod.h"
#include "logistics/LogisticsStorage.h"
#include "logistics/routes/PathInvoices.h"
#include "logistics/routes/PathPrints.h"
#include "logistics/routes/TradeLogist.h"
#include "logistics/ui/routes/FormMagPath.h"
#include "logistics/ui/routes/FormRouteLists.h"
#include "model/exchange/ElemPath.h"
#include "logistics/ui/LogisticsWindows.h"
#include "platform/printer/PdfPrinter.h"
#include "platform/printer/Printer.h"
#include "platform/report/Report.h"
#include "reports/ReportsFixture.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenu.h"
#include "store/FileTable.h"
#include "store/NamedLists.h"
#include "support/SqlFixture.h"
#include "StepTestUtil.h"
#include "support/ScopedKlientDir.h"

namespace lmw::test {
namespace {

QString routesDesc() { return fixturePath(QStringLiteral("logistics/routes.json")); }

QByteArray printFileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString pdfText(const QString& file) {
  return QString::fromUtf8(runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")}));
}

// The directory of the data folder or the database, as the program keeps it.
struct PrintDirectory {
  TKlientDir dir;
  PrintDirectory() {
    dir.Init();
    SetKlientDir(&dir);
  }
  ~PrintDirectory() { test::uninstallKlientDir(); }
};

TFormMagPath* openPrintArchive(const char* item) {
  registerLogisticsWindows(shell::windowRegistry());
  shell::TMainMenu menu(nullptr, shell::windowRegistry());
  menu.Click(QString::fromLatin1(item));
  auto* w = dynamic_cast<TFormMagPath*>(shell::windowRegistry().current(QStringLiteral("TFormMagPath")));
  if (w) {
    // March 2024: the sheets of 13.03 to 17.03, not the one of 18.04.
    w->DatB->setDate(QDate(2024, 3, 1));
    w->DatE->setDate(QDate(2024, 4, 1));
  }
  return w;
}

// The journal's invoices tab and its text print against the reference.
void compareJournal(TFormMagPath* w, const char* mode) {
  const QJsonObject cond{{"from", 45352},
                         {"to", 45383},
                         {"mode", QString::fromLatin1(mode)},
                         {"fcode", 0},
                         {"thousand", QString(globals().ThousandSeparator)},
                         {"car", QStringLiteral("(все)")}};
  w->CheckAllNkl->setChecked(true);
  w->InnerTabs->setCurrentIndex(1);
  const QJsonObject ref = QJsonDocument::fromJson(
                              runFixture({reportFixture("routes.py"), QStringLiteral("invoices"), routesDesc(),
                                          QString::fromUtf8(QJsonDocument(cond).toJson(QJsonDocument::Compact))}))
                              .object();
  const QJsonArray grid = ref.value("grid").toArray();
  ASSERT_EQ(w->GridItems->rowCount(), grid.size()) << mode;
  for (int r = 0; r < grid.size(); ++r)
    for (int c = 0; c < 7; ++c)
      EXPECT_EQ(w->GridItems->item(r, c)->text(), grid[r].toArray()[c].toString()) << mode << " " << r << "," << c;
  QStringList memo;
  for (const QJsonValue& v : ref.value("memo").toArray()) memo << v.toString();
  EXPECT_EQ(w->MemoItems->toPlainText().split(QLatin1Char('\n')), memo) << mode;
  shot(w, QStringLiteral("FormMagPathInvoices-") + QLatin1String(mode));

  // The text print, its stamp line aside, byte for byte.
  w->Tabs->setCurrentIndex(1);
  const QByteArray ours = printFileBytes(globals().DirTemp + QStringLiteral("/lpath.txt"));
  ASSERT_FALSE(ours.isEmpty());
  QJsonObject c2 = cond;
  c2.insert("stamp", cp::fromCp1251(ours.left(ours.indexOf("\r\n"))));
  const QByteArray want = runFixture({reportFixture("routes.py"), QStringLiteral("lpath"), routesDesc(),
                                      QString::fromUtf8(QJsonDocument(c2).toJson(QJsonDocument::Compact))});
  EXPECT_EQ(ours, want) << mode << "\n" << cp::fromCp1251(ours).toStdString() << "\n" << cp::fromCp1251(want).toStdString();
  EXPECT_TRUE(w->MemoPrint->toPlainText().contains(QStringLiteral(" Список маршрутных листов ")));
  shot(w, QStringLiteral("FormMagPathText-") + QLatin1String(mode));
}

// The directions and the cars and drivers saved from their tabs, as the
// store's files hold them or as the database gives them back.
void compareLists(TFormMagPath* w, const char* mode) {
  w->PageTrend->Save();
  w->PageCar->Save();
  const QJsonObject ref =
      QJsonDocument::fromJson(runFixture({reportFixture("routes.py"), QStringLiteral("lists"), routesDesc(),
                                          QStringLiteral("{\"mode\": \"%1\"}").arg(QLatin1String(mode))}))
          .object();
  for (TTrendListPage* p : {w->PageTrend, w->PageCar}) {
    const bool cars = p == w->PageCar;
    QByteArray ours;
    if (QLatin1String(mode) == QLatin1String("file")) {
      ours = printFileBytes(cars ? fileTable().car.path : fileTable().trend.path);
    } else {
      p->Load();
      for (const TRecTrend& t : p->List)
        ours += cp::toCp1251(QStringLiteral("%1;%2;%3;%4;\r\n")
                                 .arg(t.Name)
                                 .arg(t.SCost1, 0, 'f', 0)
                                 .arg(t.SCost2, 0, 'f', 0)
                                 .arg(t.SCost3, 0, 'f', 0));
    }
    EXPECT_EQ(cp::fromCp1251(ours), ref.value(cars ? "car" : "trend").toString()) << mode;
  }
}

TEST(RoutePrintsFile, TheInvoicesAndTheTextListMatchTheReference) {
  ReportEnv env;
  runFixture({reportFixture("store.py"), globals().DirBase, routesDesc()});
  AssignFileNames();
  ASSERT_GT(LoadGrupNameFile(globals().DirBase + QStringLiteral("/dat/carname.dat"), namedLists().CarNames), 0);
  PrintDirectory d;
  TFormMagPath* w = openPrintArchive("MenuMagPath");
  ASSERT_NE(w, nullptr);
  // The store's one file holds every archive's sheets: five of March.
  EXPECT_EQ(w->Grid->rowCount(), 4);
  compareJournal(w, "file");
  compareLists(w, "file");
  // "Начать печать" prints the text list.
  {
    QTemporaryDir pdf;
    printer::currentPrinter().setPdfFolder(pdf.path());
    printer::currentPrinter().refresh();
    ASSERT_TRUE(printer::currentPrinter().setPrinterName(QStringLiteral("PDF")));
    w->ButStartPrint->click();
    const auto jobs = printer::readPdfJournal(pdf.path());
    printer::currentPrinter().setPdfFolder({});
    printer::currentPrinter().refresh();
    ASSERT_EQ(jobs.size(), 1u);
    const QString text = pdfText(jobs[0].value(QStringLiteral("file")).toString());
    EXPECT_TRUE(text.contains(QStringLiteral("Список маршрутных листов"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("ближняя область"))) << text.toStdString();
  }
  // One sheet alone; the print list stays empty where the store keeps no
  // print list, and the exports write nothing.
  w->Tabs->setCurrentIndex(0);
  w->CheckAllNkl->setChecked(false);
  w->Grid->setCurrentCell(0, 1);
  w->InnerTabs->setCurrentIndex(0);
  w->InnerTabs->setCurrentIndex(1);
  EXPECT_EQ(w->GridItems->rowCount(), 2);
  w->InnerTabs->setCurrentIndex(2);
  EXPECT_EQ(w->GridPrint->rowCount(), 0);
  shot(w, QStringLiteral("FormMagPathPrints"));
  delete w;
  for (auto& e : namedLists().CarNames) e = TGrupName();
}

class RoutePrintsSql : public SqlFixture {
 protected:
  std::unique_ptr<ReportEnv> env;
  void SetUp() override {
    env = std::make_unique<ReportEnv>();
    SqlFixture::SetUp();
    runFixture({reportFixture("store.py"), globals().DirBase, routesDesc()});
    ASSERT_GT(LoadGrupNameFile(globals().DirBase + QStringLiteral("/dat/carname.dat"), namedLists().CarNames), 0);
    runFixture({reportFixture("loadsql.py"), db.params.path, db.params.user, db.params.password, routesDesc()});
    globals().FlagSQL = true;
  }
  void TearDown() override {
    for (auto& e : namedLists().CarNames) e = TGrupName();
    DataModCore().DisConnectDB();
    env.reset();
  }
};

TEST_F(RoutePrintsSql, TheDatabaseJournalMatchesTheReferenceAndPrintsToPdf) {
  PrintDirectory d;
  TFormMagPath* w = openPrintArchive("MenuMagPath");
  ASSERT_NE(w, nullptr);
  // Only the main archive's sheets.
  EXPECT_EQ(w->Grid->rowCount(), 3);
  compareJournal(w, "sql");
  compareLists(w, "sql");
  env->boxes.rec.journal.clear();  // the two saves' 90

  // The print list of the first sheet: its two invoices, by date.
  w->Tabs->setCurrentIndex(0);
  w->Grid->setCurrentCell(0, 1);
  w->InnerTabs->setCurrentIndex(2);
  ASSERT_EQ(w->GridPrint->rowCount(), 2);
  EXPECT_EQ(w->GridPrint->item(0, 1)->text(), QStringLiteral("  101"));
  EXPECT_EQ(w->GridPrint->horizontalHeaderItem(1)->text(), QString());
  shot(w, QStringLiteral("FormMagPathPrintList"));
  // Another organisation's invoice is not in the list.
  {
    TPathPrints p;
    p.OrgClientCode = 102;  // organisation 2: the invoices of org field 1
    p.Load(w->Core.Rows[0]);
    EXPECT_TRUE(p.Items.empty());
    p.OrgClientCode = 101;
    p.Load(w->Core.Rows[0]);
    EXPECT_EQ(p.Items.size(), 2u);
  }
  // The three prints open their previews (made and not shown offscreen).
  w->GridPrint->setCurrentCell(0, 1);
  if (QGuiApplication::platformName() == QLatin1String("offscreen"))
    for (QPushButton* b : {w->ButPrintDoc, w->ButPrintZ, w->ButPrintList}) b->click();
  EXPECT_TRUE(env->boxes.rec.journal.isEmpty());

  // An empty folder writes nothing and says nothing.
  QTemporaryDir out;
  w->ButPdfAll->click();
  w->ButPdf->click();
  EXPECT_TRUE(env->boxes.rec.journal.isEmpty());
  // A folder that cannot take the files: told, and no 90.
  w->EdFolder->setText(out.path() + QStringLiteral("/нет/такой"));
  w->ButPdf->click();
  w->ButPdfAll->click();
  ASSERT_EQ(env->boxes.rec.journal.size(), 2);
  for (const auto& b : env->boxes.rec.journal) EXPECT_NE(b.text, QString::fromUtf16(FindMessage(90)->text));
  EXPECT_TRUE(env->boxes.rec.journal.back().text.startsWith(QStringLiteral("Записано файлов: 0 из 2")));
  env->boxes.rec.journal.clear();
  // "Обзор" starts from the field and puts the chosen folder there.
  FileDialogRecorder dialogs;
  setFileDialogPresenter(&dialogs);
  w->EdFolder->setText(QStringLiteral("/нет"));
  dialogs.queueFile(out.path());
  w->ButBrowse->click();
  setFileDialogPresenter(nullptr);
  EXPECT_EQ(dialogs.starts(), QStringList{QStringLiteral("/нет")});
  // A file per invoice, then 90.
  EXPECT_EQ(w->EdFolder->text(), out.path());
  w->ButPdfAll->click();
  ASSERT_EQ(env->boxes.rec.journal.size(), 1);
  EXPECT_EQ(env->boxes.rec.journal.back().text, QString::fromUtf16(FindMessage(90)->text));
  EXPECT_EQ(QDir(out.path()).entryList(QDir::Files), (QStringList{"101.pdf", "102.pdf"}));
  const QString waybill = pdfText(out.path() + QStringLiteral("/101.pdf"));
  // The file names its author and subject in its metadata.
  const QString meta = QString::fromUtf8(
      runTool(QStringLiteral("pdfinfo"), {QStringLiteral("-meta"), out.path() + QStringLiteral("/101.pdf")}));
  EXPECT_TRUE(meta.contains(QStringLiteral("<rdf:li>Лисмар</rdf:li>")) &&
              meta.contains(QStringLiteral(">FastReport PDF export</rdf:li>")))
      << meta.toStdString();
  for (const char* t : {"ТРАНСПОРТНАЯ НАКЛАДНАЯ", "Приложение N 4", "Оборотная сторона", "1. Грузоотправитель",
                        "2. Грузополучатель", "ООО Ромашка Химки, ул. Мира 1", "продукты питания", "Масса брутто",
                        "350", "Накладная", "12.03.24", "13.03.24", "10. Перевозчик",
                        "ООО Перевозчик, Химки, Ленинградское ш. 5", "Газель Иванов", "Валдай [М]",
                        "16. Дата составления, подписи сторон"})
    EXPECT_TRUE(waybill.contains(QString::fromUtf8(t))) << t << "\n" << waybill.toStdString();

  TPathPrints& p = w->Prints;
  p.SelDocInd = 1;
  auto request = p.Prepare(PathReport::Request);
  ASSERT_NE(request, nullptr);
  ASSERT_TRUE(request->exportTo(report::ExportFormat::Pdf, out.path() + QStringLiteral("/request.pdf")));
  const QString req = pdfText(out.path() + QStringLiteral("/request.pdf"));
  for (const char* t : {"ООО Перевозчик", "ЗАЯВКА № _____ от 13.03.24", "к договору № ________ от",
                        "Маршрут,расстояние", "Юг 120 км", "короб", "09:00", "безналичный расчет",
                        "ООО Ромашка Химки, ул. Мира 1 ; ИП Лавкин Химки, ул. Лесная 2 ;", "За Заказчика",
                        "За Исполнителя", "М.П."})
    EXPECT_TRUE(req.contains(QString::fromUtf8(t))) << t << "\n" << req.toStdString();
  auto sheet = p.Prepare(PathReport::Sheet);
  ASSERT_NE(sheet, nullptr);
  ASSERT_TRUE(sheet->exportTo(report::ExportFormat::Pdf, out.path() + QStringLiteral("/sheet.pdf")));
  const QString list = pdfText(out.path() + QStringLiteral("/sheet.pdf"));
  for (const char* t : {"Маршрутный лист на 13.03.24", "машина (экспедитор) Валдай [М]",
                        "Водитель ____________ Экспедитор _______________", "Документ", "Клиент", "Команда",
                        "Телефон", "101", "102", "Команда Север", "команда север", "8-495-000-00-02", "750.00"})
    EXPECT_TRUE(list.contains(QString::fromUtf8(t))) << t << "\n" << list.toStdString();
  // The pages, for a person to look at.
  if (const QString shots = qEnvironmentVariable("LMW_WALK_SHOTS"); !shots.isEmpty())
    for (const char* f : {"101.pdf", "request.pdf", "sheet.pdf"})
      QFile::copy(out.path() + QLatin1Char('/') + QLatin1String(f), shots + QStringLiteral("/path-") + QLatin1String(f));
  delete w;
}

// The route planner's data file of a day and the printed route of every
// shop that the file itself gives back, against the reference.
TEST(TradeLogistOracle, TheExportAndItsPrintedRouteMatchTheReference) {
  ReportEnv env;
  const QString desc = fixturePath(QStringLiteral("logistics/tradelogist.json"));
  runFixture({reportFixture("store.py"), globals().DirBase, desc});
  AssignFileNames();
  ASSERT_GT(LoadGrupNameFile(globals().DirBase + QStringLiteral("/dat/carname.dat"), namedLists().CarNames), 0);
  PrintDirectory d;
  QTemporaryDir ex;
  TradeLogistExport e;
  e.exDir = ex.path();
  e.from = 45367;  // 16.03.2024, one day
  e.to = 45368;
  const QString name = WriteTradeLogistExport(e);
  const QJsonObject cond{{"from", 45367}, {"to", 45368}, {"sh", -1}, {"prov", -1}, {"month", "202403"}};
  const auto json = [](const QJsonObject& o) { return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)); };
  const QByteArray ours = printFileBytes(ex.path() + QLatin1Char('/') + name);
  const QByteArray want = runFixture({reportFixture("routes.py"), QStringLiteral("aml"), desc, json(cond)});
  EXPECT_EQ(ours, want) << cp::fromCp1251(ours).toStdString() << "\n" << cp::fromCp1251(want).toStdString();

  const TradeLogistRoutes routes = ReadTradeLogistRoutes(ex.path() + QLatin1Char('/') + name);
  ASSERT_EQ(routes.routes.size(), 1u);  // the route of shops not to serve has none
  const QString sheet = TradeLogistRouteSheet(routes.routes[0], routes.stopOf, 45366 + 9.5 / 24);
  QJsonObject c2 = cond;
  c2.insert("stamp", sheet.left(sheet.indexOf(QStringLiteral("\r\n"))));
  c2.insert("file_time", QStringLiteral("15.03.2024 09:30"));
  const QByteArray wantSheet = runFixture({reportFixture("routes.py"), QStringLiteral("tr_marsh"), desc, json(c2)});
  EXPECT_EQ(cp::toCp1251(sheet), wantSheet) << sheet.toStdString() << "\n" << cp::fromCp1251(wantSheet).toStdString();
  for (auto& x : namedLists().CarNames) x = TGrupName();
}

// A sheet without a car has no car name on its waybill.
TEST(RoutePrintsValues, ASheetWithoutACarHasAnEmptyCarAndDistance) {
  TPathPrints p;
  TRecPath r;
  r.setCodeCar(0);
  r.setTrendName(QStringLiteral("Юг"));
  r.setPath(0);
  p.Sheet = r;
  EXPECT_EQ(p.DocValue(QStringLiteral("dr_car")), QString());
  EXPECT_EQ(p.DocValue(QStringLiteral("path_info")), QStringLiteral("Юг -  км"));
  EXPECT_EQ(p.DocValue(QStringLiteral("it_grav")), QStringLiteral("- "));
  EXPECT_EQ(TPathInvoices::District(QStringLiteral("Лавка   Химки  ")), QStringLiteral("Химки"));
  EXPECT_EQ(TPathInvoices::District(QStringLiteral("Киоск  у метро")), QString());
  EXPECT_EQ(ShareMoneyText(1234567.891), QStringLiteral("1234 567.89"));
  EXPECT_EQ(ShareMoneyText(-0.001), QStringLiteral("0.00"));
}

}  // namespace
}  // namespace lmw::test
