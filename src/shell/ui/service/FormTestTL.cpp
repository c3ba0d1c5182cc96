/*
 * Compares two goods list files and shows the result twice, as grid rows and as a text report. The
 * constructor builds the window and tells the grid how to draw a TRecTL. Run passes both paths,
 * the differences-only flag and the object name to RunAssortmentCompare, then fills the grid, the
 * report page and the two totals from its result. Printing goes by the report file for the same
 * object name, not by the text on the report page.
 */
#include "shell/ui/service/FormTestTL.h"

#include <QCheckBox>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include "base/messages/FileDialog.h"
#include "base/messages/MessageCatalog.h"
#include "base/NumberText.h"
#include "common/office/PrintForms.h"
#include "common/ui/grids/GridExport.h"
#include "common/ui/grids/StGGrid.h"
#include "shell/AssortmentCompare.h"

namespace lmw::shell {

namespace {
const QString kFilter = QStringLiteral("текстовые файлы (*.txt);;все файлы (*)");
QString kol(double x) { return FmtKolType(10, 2, QStringLiteral("f"), x); }
}  // namespace

TFormTestTL::TFormTestTL(QWidget* parent) : TFormFundament(parent) {
  // Run and ButtonPrintClick both pass this name on, so a change between comparing and printing
  // would make printing ask for the report of another name.
  setObjectName(QStringLiteral("FormTestTL"));
  setWindowTitle(QStringLiteral("Сравнение ассортимента"));
  auto* top = new QGridLayout;
  Label1 = new QLabel(QStringLiteral("1-й файл"), this);
  Label2 = new QLabel(QStringLiteral("2-й файл"), this);
  EdFile1 = new QLineEdit(this);
  EdFile2 = new QLineEdit(this);
  ButOpen1 = new QPushButton(QStringLiteral("Обзор"), this);
  ButOpen2 = new QPushButton(QStringLiteral("Обзор"), this);
  ButRun = new QPushButton(QStringLiteral("Сравнить"), this);
  CBoxE = new QCheckBox(QStringLiteral("Показывать только отличающиеся строки"), this);
  LabInfo1 = new QLabel(this);
  LabInfo2 = new QLabel(this);
  ButtonPrint = new QPushButton(QStringLiteral("Печать документа"), this);
  ButtonPrint->setToolTip(QStringLiteral("Вывести отчет на печать"));
  top->addWidget(Label1, 0, 0);
  top->addWidget(EdFile1, 0, 1);
  top->addWidget(ButOpen1, 0, 2);
  top->addWidget(LabInfo1, 0, 3);
  top->addWidget(Label2, 1, 0);
  top->addWidget(EdFile2, 1, 1);
  top->addWidget(ButOpen2, 1, 2);
  top->addWidget(LabInfo2, 1, 3);
  top->addWidget(CBoxE, 2, 1);
  top->addWidget(ButRun, 2, 2);
  top->addWidget(ButtonPrint, 2, 3);
  Pages = new QTabWidget(this);
  StGList = new TStGGrid(Pages);
  REdit = new QTextEdit(Pages);
  REdit->setReadOnly(true);
  // Without wrapping and with a fixed-width font, text aligned by spaces keeps its columns on the
  // page.
  REdit->setLineWrapMode(QTextEdit::NoWrap);
  REdit->setFontFamily(QStringLiteral("DejaVu Sans Mono"));
  Pages->addTab(StGList, QStringLiteral("Табличный вид"));
  Pages->addTab(REdit, QStringLiteral("Печатный вид"));
  auto* l = new QVBoxLayout(this);
  l->addLayout(top);
  l->addWidget(Pages, 1);

  const QStringList titles = {
      QStringLiteral(" Наименование товара"), QStringLiteral(" Цена"), QStringLiteral(" Кол-во"),
      QStringLiteral(" Наименование товара"), QStringLiteral(" Цена"), QStringLiteral(" Кол-во")};
  StGList->SetColCount(6);
  StGList->SetFixedCols(0);
  for (int c = 0; c < 6; ++c) {
    StGList->SetCells(c, 0, titles[c]);
    // Columns 0 and 3 hold the names and get 260, since both leave remainder 0 when divided by 3;
    // the price and quantity columns get 80.
    StGList->SetColWidth(c, c % 3 == 0 ? 260 : 80);
  }
  // One TRecTL makes a whole grid row: columns 0 to 2 come from the first list and 3 to 5 from the
  // second. The order must match the titles above.
  StGList->BindTexts<TRecTL>([](const TRecTL& r, int col, int) -> QString {
    switch (col) {
      case 0: return r.Name1;
      case 1: return FmtNumDash(10, 2, r.Cen1);
      case 2: return kol(r.Kol1);
      case 3: return r.Name2;
      case 4: return FmtNumDash(10, 2, r.Cen2);
      case 5: return kol(r.Kol2);
    }
    return {};
  });
  // A line found in one list only stands out.
  StGList->BindColorBk<TRecTL>([this](const TRecTL& r, int) -> TColor {
    // The normal background is read from the palette at each call, so rows follow a later palette
    // change.
    return r.Name1.isEmpty() || r.Name2.isEmpty() ? QColor(Qt::yellow) : palette().color(QPalette::Base);
  });
  PMenuStG = new QMenu(this);
  MenuExportExcelStG = PMenuStG->addAction(QStringLiteral("Экспорт в Excel"));
  MenuExpotCalcStG = PMenuStG->addAction(QStringLiteral("Экспорт в OpenOffice.org Calc"));
  connect(MenuExportExcelStG, &QAction::triggered, this, [this] { ExportStGToExcel(StGList, this); });
  connect(MenuExpotCalcStG, &QAction::triggered, this, [this] { ExportStGToCalc(StGList, this); });
  // Qt emits customContextMenuRequested only under this policy; without it the menu below would
  // not open.
  StGList->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(StGList, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { PMenuStG->popup(StGList->viewport()->mapToGlobal(p)); });
  connect(ButOpen1, &QPushButton::clicked, this, [this] { ButOpen1Click(); });
  connect(ButOpen2, &QPushButton::clicked, this, [this] { ButOpen2Click(); });
  connect(ButRun, &QPushButton::clicked, this, [this] { ButRunClick(); });
  connect(ButtonPrint, &QPushButton::clicked, this, [this] { ButtonPrintClick(); });
  // The right button opens the print parameters.
  ButtonPrint->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(ButtonPrint, &QWidget::customContextMenuRequested, this, [] { TFormSetPrn::ShowModal(); });
  resize(900, 560);
  FormCreate();
}

void TFormTestTL::ButOpen1Click() {
  const QString f = AskOpenFileName(this, QString(), QString(), kFilter);
  // An empty answer, as from a cancelled dialog, leaves the earlier path in place.
  if (!f.isEmpty()) EdFile1->setText(f);
}

void TFormTestTL::ButOpen2Click() {
  const QString f = AskOpenFileName(this, QString(), QString(), kFilter);
  if (!f.isEmpty()) EdFile2->setText(f);
}

void TFormTestTL::ButtonPrintClick() {
  try {
    TFormPrint::PrintFile(AssortmentReportFile(objectName()), 1);
  } catch (const std::exception& e) {
    MesError(QString::fromUtf8(e.what()));
  }
}

void TFormTestTL::Run() {
  PrintFN = QStringLiteral("TestTl-") + objectName() + QStringLiteral(".txt");
  // The old rows go before the comparison starts, so a run that throws shows an empty grid and not
  // the rows of an earlier pair of files.
  StGList->FreeAll();
  AssortmentResult res;
  try {
    res = RunAssortmentCompare(EdFile1->text(), EdFile2->text(), CBoxE->isChecked(), objectName());
  } catch (const std::exception& e) {
    StGList->GridRefresh();
    MesError(QString::fromUtf8(e.what()));
    return;
  }
  // Inserting at Count() appends, which keeps the order of the result. Each record is moved into a
  // heap object handed to the grid, so res.rows must not be read after this loop; the report and
  // totals are separate fields and stay usable.
  for (TRecTL& r : res.rows) StGList->AtInsert(StGList->Count(), std::make_unique<TRecTL>(std::move(r)));
  StGList->GridRefresh();
  REdit->setPlainText(res.report);
  LabInfo1->setText(FmtNumDash(12, 2, res.total1));
  LabInfo2->setText(FmtNumDash(12, 2, res.total2));
}

}  // namespace lmw::shell
