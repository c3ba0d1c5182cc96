#include "exchange/web/cloud/ui/FormBDSrNum.h"

#include <QAction>
#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/dates/DateTime.h"
#include "base/messages/FileDialog.h"
#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "common/ui/grids/GridExport.h"
#include "exchange/web/cloud/CloudStorage.h"
#include "exchange/web/cloud/ui/CloudUi.h"
#include "exchange/web/post/ServicePost.h"
#include "platform/report/Report.h"
#include "platform/report/ui/PreviewWidget.h"
#include "platform/sys/Clock.h"

namespace lmw::web {

namespace {
const char* const kPrintTemplate = R"(<?xml version="1.0" encoding="UTF-8"?>
<Report title="Результаты поиска серийных номеров">
  <Page name="Page1" width="297" height="210" orientation="landscape" left="10" top="10" right="10" bottom="10">
    <Band kind="ReportTitle" name="Title" height="10">
      <Memo name="T1" left="0" top="0" width="277" height="8" font="Arial" size="12" bold="1">Результаты поиска серийных номеров</Memo>
    </Band>
    <Band kind="MasterData" name="Rows" dataset="FRDataSetT" height="5" stretch="1">
      <Memo name="R1" left="0" top="0" width="10" height="5" font="Arial" size="8" frame="15">[FRDataSetT."Ind"]</Memo>
      <Memo name="R2" left="10" top="0" width="40" height="5" font="Arial" size="8" frame="15">[FRDataSetT."SN"]</Memo>
      <Memo name="R3" left="50" top="0" width="80" height="5" font="Arial" size="8" frame="15" stretch="1" wrap="1">[FRDataSetT."SKUName"]</Memo>
      <Memo name="R4" left="130" top="0" width="15" height="5" font="Arial" size="8" frame="15">[FRDataSetT."DocN"]</Memo>
      <Memo name="R5" left="145" top="0" width="20" height="5" font="Arial" size="8" frame="15">[FRDataSetT."DocDat"]</Memo>
      <Memo name="R6" left="165" top="0" width="50" height="5" font="Arial" size="8" frame="15" stretch="1" wrap="1">[FRDataSetT."Info"]</Memo>
      <Memo name="R7" left="215" top="0" width="30" height="5" font="Arial" size="8" frame="15">[FRDataSetT."Region"]</Memo>
      <Memo name="R8" left="245" top="0" width="20" height="5" font="Arial" size="8" frame="15">[FRDataSetT."GTD"]</Memo>
      <Memo name="R9" left="265" top="0" width="12" height="5" font="Arial" size="8" frame="15">[FRDataSetT."InfoD"]</Memo>
    </Band>
  </Page>
</Report>
)";

QTableWidget* snGrid(QWidget* owner, const char* name) {
  auto* g = named(new QTableWidget(0, 11, owner), name);
  g->setHorizontalHeaderLabels({QStringLiteral("№"), QStringLiteral("Серийный номер"), QStringLiteral("Наименование"),
                                QStringLiteral("Номер док-та"), QStringLiteral("Дата"), QStringLiteral("Поставщик"),
                                QStringLiteral("Примечание"), QStringLiteral("Страна"), QStringLiteral("ГТД"),
                                QStringLiteral("ДК"), QStringLiteral("ДМ")});
  g->setSelectionBehavior(QAbstractItemView::SelectRows);
  g->setSelectionMode(QAbstractItemView::SingleSelection);
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  g->setContextMenuPolicy(Qt::ActionsContextMenu);
  g->verticalHeader()->hide();  // column 0 numbers the rows
  return g;
}

}  // namespace

TFormBDSrNum::TFormBDSrNum(QWidget* owner) : TFormFundament(owner), post_(std::make_unique<ServicePost>()) {
  setObjectName(QStringLiteral("FormBDSrNum"));
  setWindowTitle(QStringLiteral("База данных серийных номеров"));
  auto* l = new QVBoxLayout(this);
  Pages = named(new QTabWidget(this), "Pages");
  TSMain = named(new QWidget(Pages), "TSMain");
  {
    auto* v = new QVBoxLayout(TSMain);
    auto* h = new QHBoxLayout;
    h->addWidget(new QLabel(QStringLiteral("Поиск"), TSMain));
    EdFind = named(new QLineEdit(TSMain), "EdFind");
    CBoxUseName = named(new QCheckBox(QStringLiteral("поиск в наименовании"), TSMain), "CBoxUseName");
    ButSendToServer = named(new QPushButton(QStringLiteral("Отправить на сервер"), TSMain), "ButSendToServer");
    h->addWidget(EdFind, 1);
    h->addWidget(CBoxUseName);
    h->addWidget(ButSendToServer);
    v->addLayout(h);
    StGInfo = snGrid(TSMain, "StGInfo");
    v->addWidget(StGInfo, 1);
    menuItem(StGInfo, QStringLiteral("Экспорт в Excel"), [this] { ExportStGToExcel(StGInfo, this); });
    menuItem(StGInfo, QStringLiteral("Экспорт в OpenOffice.org Calc"), [this] { ExportStGToCalc(StGInfo, this); });
    menuItem(StGInfo, QStringLiteral("Экспорт в файл с разделителями"), [this] { ExportStGToCsv(StGInfo, this); });
  }
  TSFind = named(new QWidget(Pages), "TSFind");
  {
    auto* v = new QVBoxLayout(TSFind);
    auto* h = new QHBoxLayout;
    h->addWidget(new QLabel(QStringLiteral("Поиск"), TSFind));
    EdFindServer = named(new QLineEdit(TSFind), "EdFindServer");
    LabInfo = named(new QLabel(TSFind), "LabInfo");
    h->addWidget(EdFindServer, 1);
    h->addWidget(LabInfo, 1);
    v->addLayout(h);
    auto* b = new QHBoxLayout;
    ButClear = named(new QPushButton(QStringLiteral("Очистить результаты поиска"), TSFind), "ButClear");
    ButPrint = named(new QPushButton(QStringLiteral("Печать результатов поиска"), TSFind), "ButPrint");
    ButSave = named(new QPushButton(QStringLiteral("Сохранить в файле"), TSFind), "ButSave");
    ButLoad = named(new QPushButton(QStringLiteral("Загрузить из файла"), TSFind), "ButLoad");
    for (QPushButton* p : {ButClear, ButPrint, ButSave, ButLoad}) b->addWidget(p);
    v->addLayout(b);
    StGFindSet = snGrid(TSFind, "StGFindSet");
    v->addWidget(StGFindSet, 1);
    menuItem(StGFindSet, QStringLiteral("Экспорт в Excel"), [this] { ExportStGToExcel(StGFindSet, this); });
    menuItem(StGFindSet, QStringLiteral("Экспорт в OpenOffice.org Calc"), [this] { ExportStGToCalc(StGFindSet, this); });
    menuItem(StGFindSet, QStringLiteral("Удалить запись"), [this] { MenuDelClick(); });
  }
  Pages->addTab(TSMain, QStringLiteral("Основная база"));
  Pages->addTab(TSFind, QStringLiteral("Поиск по серийному номеру"));
  l->addWidget(Pages, 1);
  MemoInfo = named(new QPlainTextEdit(this), "MemoInfo");
  MemoInfo->setReadOnly(true);
  MemoInfo->setMaximumHeight(120);
  l->addWidget(MemoInfo);

  connect(EdFind, &QLineEdit::textChanged, this, [this] { LocalSearch(); });
  connect(CBoxUseName, &QCheckBox::clicked, this, [this] { LocalSearch(); });
  connect(ButSendToServer, &QPushButton::clicked, this, [this] { ButSendToServerClick(); });
  connect(EdFindServer, &QLineEdit::returnPressed, this, [this] { ServerSearch(); });
  connect(ButClear, &QPushButton::clicked, this, [this] { ButClearClick(); });
  connect(ButSave, &QPushButton::clicked, this, [this] { ButSaveClick(); });
  connect(ButLoad, &QPushButton::clicked, this, [this] { ButLoadClick(); });
  connect(ButPrint, &QPushButton::clicked, this, [this] { ButPrintClick(); });

  if (globals().DiscountRoot) {
    LocalSearch();
    Pages->setCurrentWidget(TSMain);
  } else {
    // Only the central workplace sees its tables and sends them.
    Pages->removeTab(Pages->indexOf(TSMain));
    TSMain->hide();
    Pages->setCurrentWidget(TSFind);
  }
  FindSet.Load(SNCurrentFile());
  redraw(StGFindSet, FindSet.rows());
  resize(980, 620);
  FormCreate();
}

TFormBDSrNum::~TFormBDSrNum() = default;

void TFormBDSrNum::redraw(QTableWidget* grid, const std::vector<TRecSNInfo>& rows) {
  grid->setRowCount(int(rows.size()));
  for (size_t i = 0; i < rows.size(); ++i) {
    const TRecSNInfo& r = rows[i];
    const QStringList cells = {QString::number(i + 1),
                               r.SN,
                               r.SKUName,
                               QString::number(r.DocN),
                               toQDate(r.DocDat).toString(QStringLiteral("dd.MM.yy")),
                               r.Info,
                               r.Prim,
                               r.Region,
                               r.GTD,
                               r.FlagDK ? QStringLiteral("Да") : QString(),
                               r.FlagDM ? QStringLiteral("Да") : QString()};
    for (int c = 0; c < cells.size(); ++c) grid->setItem(int(i), c, new QTableWidgetItem(cells[c]));
  }
  grid->resizeColumnsToContents();
}

void TFormBDSrNum::LocalSearch() {
  Local = cloudStorage().SelectSNInfo(EdFind->text(), CBoxUseName->isChecked());
  redraw(StGInfo, Local);
}

void TFormBDSrNum::ButSendToServerClick() {
  TBDSrNum(*post_, [this](const QString& s) { addLine(MemoInfo, s); }).SendToServer();
}

void TFormBDSrNum::ServerSearch() {
  LabInfo->clear();
  TBDSrNum run(*post_, [this](const QString& s) { addLine(MemoInfo, s); });
  const auto row = run.Find(EdFindServer->text(), fromQDateTime(sys::clock().now()));
  if (!row) {
    LabInfo->setText(QStringLiteral("Совпадений не найдено"));
    return;
  }
  if (!FindSet.Add(*row)) return;
  FindSet.Save(SNCurrentFile());
  redraw(StGFindSet, FindSet.rows());
}

void TFormBDSrNum::MenuDelClick() {
  if (FindSet.rows().empty()) return;
  if (!MesQuestionWarn(QStringLiteral("Удалить указанную запись из результатов поиска ?"))) return;
  const int row = StGFindSet->currentRow();
  FindSet.Remove(size_t(row >= 0 ? row : 0));
  FindSet.Save(SNCurrentFile());
  redraw(StGFindSet, FindSet.rows());
}

void TFormBDSrNum::ButClearClick() {
  if (FindSet.rows().empty()) return;
  if (!MesQuestion(QStringLiteral("Очистить результаты поиска ?"))) return;
  FindSet.Clear();  // the current file keeps the earlier rows
  redraw(StGFindSet, FindSet.rows());
}

void TFormBDSrNum::ButSaveClick() {
  const QString proposed = QDir(SNWorkDir()).filePath(
      QStringLiteral("Результыты_поиска_") + sys::clock().now().toString(QStringLiteral("yyyy-MM-dd_HH-mm")) +
      QStringLiteral(".xml"));
  const QString file = AskSaveFileName(this, QStringLiteral("Сохранить результаты поиска"), proposed,
                                       QStringLiteral("XML (*.xml)"));
  if (!file.isEmpty()) FindSet.Save(file);
}

void TFormBDSrNum::ButLoadClick() {
  if (!MesQuestion(QStringLiteral("Результаты поиска будут заменены на результаты из файла. Продолжить ?"))) return;
  const QString file = AskOpenFileName(this, QStringLiteral("Выбор файла результатов поиска"), SNWorkDir(),
                                       QStringLiteral("XML (*.xml)"));
  if (file.isEmpty()) return;
  FindSet.Load(file);
  redraw(StGFindSet, FindSet.rows());
}

std::unique_ptr<report::Report> TFormBDSrNum::PrintReport() {
  auto r = std::make_unique<report::Report>();
  r->loadFromXml(QByteArray(kPrintTemplate));
  const std::vector<TRecSNInfo> rows = FindSet.rows();
  r->addDataSet({QStringLiteral("FRDataSetT"), int(rows.size()),
                 [rows](int rec, const QString& var, QVariant& value) {
                   if (rec >= 0 && size_t(rec) < rows.size()) value = SNFindSetValue(rows[size_t(rec)], var);
                 }});
  if (!r->prepare()) ShowMessage({QStringLiteral("Ошибка !"), r->lastError(), MsgIcon::Error});
  return r;
}

void TFormBDSrNum::ButPrintClick() {
  std::unique_ptr<report::Report> r = PrintReport();
  report::showPreviewDialog(this, r.get(), QStringLiteral("Результаты поиска серийных номеров"));
}

}  // namespace lmw::web
