/*
 * Builds the window that works out an order for a supplier from the sales of a period, and keeps
 * its grid, its corrections and its two prints in step with one report object. A run fills Rep
 * from the conditions, then sorts, prints and shows the rows. The grid holds borrowed pointers to
 * Rep's rows and asks Rep for the cell texts, and typed values go straight back into Rep. The
 * second print is therefore made from Rep again whenever its page is opened, its price box is
 * clicked or a refresh is asked for.
 */
#include "reports/stock/ui/orders/FormSimpZ.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/SmallProcs.h"
#include "common/ui/grids/GridExport.h"
#include "common/ui/grids/StGGrid.h"
#include "platform/sys/Clock.h"
#include "reports/framework/RepConditions.h"
#include "reports/framework/RunLog.h"
#include "reports/stock/ui/orders/OrderPages.h"
#include "reports/stock/ui/stock/StockNowVideo.h"
#include "store/NamedLists.h"

namespace lmw::reports {

TFormSimpZ::TFormSimpZ(QWidget* parent) : TFormRepStandart(parent) {
  setObjectName(QStringLiteral("FormSimpZ"));
  setWindowTitle(QStringLiteral("Заказ для поставщика"));
  BKl->setText(QStringLiteral("Поставщик"));
  SBSelDatEnd->hide();
  OptionsBox->addWidget(new QLabel(QStringLiteral("Анализ продаж за период"), SheetOptions));
  auto* box = new QGroupBox(SheetOptions);
  box->setObjectName(QStringLiteral("GroupBox1"));
  auto* form = new QFormLayout(box);
  ComBoxSort = new QComboBox(box);
  ComBoxSort->setObjectName(QStringLiteral("ComBoxSort"));
  ComBoxSort->addItems({QStringLiteral("наименование товара"), QStringLiteral("валовая прибыль")});
  form->addRow(QStringLiteral("Порядок сортировки"), ComBoxSort);
  ComBoxTime = new QComboBox(box);
  ComBoxTime->setObjectName(QStringLiteral("ComBoxTime"));
  ComBoxTime->addItems({QStringLiteral("день"), QStringLiteral("неделя"), QStringLiteral("декада"), QStringLiteral("месяц")});
  ComBoxTime->setCurrentIndex(1);
  form->addRow(QStringLiteral("Период заказа"), ComBoxTime);
  CBoxMP = new QCheckBox(QStringLiteral("Количество в МП"), box);
  CBoxMP->setObjectName(QStringLiteral("CBoxMP"));
  form->addRow(CBoxMP);
  EdName = new QLineEdit(box);
  EdName->setObjectName(QStringLiteral("EdName"));
  form->addRow(QStringLiteral("Только выбранное наименование"), EdName);
  OptionsBox->addWidget(box);
  auto* box2 = new QGroupBox(QStringLiteral("Только выбранные тов.группы"), SheetOptions);
  box2->setObjectName(QStringLiteral("GroupBox2"));
  auto* gl2 = new QVBoxLayout(box2);
  CLBoxSelGr = new QListWidget(box2);
  CLBoxSelGr->setObjectName(QStringLiteral("CLBoxSelGr"));
  // Group codes run from 1 in a table indexed from 0; slots without a positive code are left out.
  // Rows of the list thus do not match codes, which is why the code is kept in the item's data for
  // Work to read.
  for (int i = 1; i <= 200; ++i) {
    const TGrupName& g = namedLists().GrupNames[size_t(i - 1)];
    if (g.Kod() <= 0) continue;
    auto* it = new QListWidgetItem(g.Name(), CLBoxSelGr);
    it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    it->setCheckState(Qt::Unchecked);
    it->setData(Qt::UserRole, int(g.Kod()));
  }
  AttachClusterMenu(CLBoxSelGr);
  gl2->addWidget(CLBoxSelGr);
  OptionsBox->addWidget(box2, 1);

  // The base's plain table gives way to the collecting grid, which shares the page with it.
  StGrid->hide();
  StGRep->show();
  StGRep->SetColCount(8);
  StGRep->SetFixedCols(1);
  StGRep->SetFixedRows(1);
  const int widths[] = {40, 260, 40, 55, 55, 55, 55, 64};
  for (int c = 0; c < 8; ++c) StGRep->SetColWidth(c, widths[c]);
  // The loop below reads eight headings, so Headers must give at least as many as the grid has
  // columns.
  const QStringList heads = TRepSimpZ::Headers();
  for (int c = 0; c < 8; ++c) StGRep->SetCells(c, 0, heads[c]);
  // Texts are asked of Rep when the grid needs them and are not stored in it; after a change in
  // Rep a GridRefresh is enough to show it.
  StGRep->AsStringXE = [this](TStGCollect*, int acol, int arow) { return Rep.Cell(acol, arow); };
  // Typing opens the editor in columns 5 and 6, starting with the typed character. A key in
  // another column returns false; in these two it returns true even when the character is refused.
  StGRep->OnKeyPress = [this](QChar ch) {
    const int col = StGRep->Col();
    if (col != 5 && col != 6) return false;
    // isLetterOrNumber also accepts Cyrillic, so the code limit is what keeps it out: "7" is 55
    // and passes, "Б" is 1041 and does not.
    const ushort u = ch.unicode();
    const bool ok = u < 256 && (ch.isLetterOrNumber() || QStringLiteral(" (),-./").contains(ch));
    // The index check covers an empty grid or no selected row, where there is nothing to edit.
    if (ok && StGRep->SelInd() >= 0 && StGRep->SelInd() < int(Rep.StGRep.size())) StGRep->BeginEdit(QString(ch));
    return true;
  };
  // The unit is set before the value goes in, so that Rep takes the typed quantity in the unit the
  // box shows.
  StGRep->InGrid = [this](QObject*, int acol, int arow, const QString& st) {
    Rep.MP = CBoxMP->isChecked();
    Rep.InGrid(acol, arow, st);
  };
  // Changes the unit and redraws; the report is not run again.
  connect(CBoxMP, &QCheckBox::clicked, this, [this] {
    Rep.MP = CBoxMP->isChecked();
    StGRep->GridRefresh();
  });
  PCReport->addTab(SheetGrid, QStringLiteral("Табличный вид"));

  const OrderPrintPage p2 = MakeOrderPrintPage(PCReport, QStringLiteral("Печатный вид (2)"), QStringLiteral("SheetPrint2"),
                                                QStringLiteral("MemoPrint2"), QStringLiteral("ButtonPrint2"));
  SheetPrint2 = p2.sheet, MemoPrint2 = p2.memo, ButtonPrint2 = p2.button;
  auto* row = new QHBoxLayout;
  ButtonPrint2->setToolTip(QStringLiteral("Вывести отчет на печать"));
  CBoxCen = new QCheckBox(QStringLiteral("Цены и суммы"), SheetPrint2);
  CBoxCen->setObjectName(QStringLiteral("CBoxCen"));
  CBoxCen->setChecked(true);
  row->addWidget(ButtonPrint2);
  row->addWidget(CBoxCen);
  row->addStretch(1);
  p2.layout->addLayout(row);
  // Opening the page prints the order anew, so corrections typed since the last visit are in it.
  // SheetPrint2 is already set when this is connected.
  connect(PCReport, &QTabWidget::currentChanged, this, [this](int) {
    if (PCReport->currentWidget() == SheetPrint2) Print2();
  });
  connect(CBoxCen, &QCheckBox::clicked, this, [this] { Print2(); });
  connect(ButtonPrint2, &QPushButton::clicked, this, [this] { ButtonPrint2Click(); });
  AttachPrinterSetup(ButtonPrint2);  // a right click sets the printer up
  MenuRef = AddRefreshItem(MemoPrint2, QStringLiteral("MenuRef"));
  connect(MenuRef, &QAction::triggered, this, [this] { Print2(); });
  connect(SButSave, &QToolButton::clicked, this, [this] { SaveOrder(); });
  connect(SButEdit, &QToolButton::clicked, this, [this] { EditOrder(); });

  PrintFN = QStringLiteral("zak17-") + objectName() + QStringLiteral(".txt");
  FormCreate();
  setWindowTitle(ModeCaption(windowTitle()));
}

// The steps depend on their order: the rows must exist before they are sorted, and be sorted
// before the print and the grid are made, so that both show the same sequence.
void TFormSimpZ::Work() {
  const TParamRec& p = ParamRec();
  Rep.ComponentName = objectName();
  Rep.Sh = p.h;
  Rep.Kl = p.k;
  Rep.DatB = EncodeDateSafe(p.db, p.mb, p.gb);
  Rep.DatE = EncodeDateSafe(p.de, p.me, p.ge);
  // The list position is the value itself: 0 day, 1 week (the default), 2 ten days, 3 month.
  Rep.TimeIndex = ComBoxTime->currentIndex();
  Rep.MP = CBoxMP->isChecked();
  Rep.SelName = EdName->text();
  // Cleared first, or groups ticked for an earlier run would still count in this one.
  Rep.SetSelGr.reset();
  for (int i = 0; i < CLBoxSelGr->count(); ++i) {
    const QListWidgetItem* it = CLBoxSelGr->item(i);
    const int g = it->data(Qt::UserRole).toInt();
    // Codes outside 0 to 207 are passed over, so set is not called with them.
    if (it->checkState() == Qt::Checked && g >= 0 && g < 208) Rep.SetSelGr.set(size_t(g));
  }
  Rep.DatToday = fromQDate(sys::clock().today());
  const DumaHooks duma = MakeDumaHooks(this);
  Rep.video = duma.video;
  // Two stages: stage 1 shows 50 percent, stage 2 shows 100.
  Rep.progress = [p = duma.percent](int stage, int) { p(stage * 50); };
  // The grid's items point at the rows of the previous run. They are dropped before Rep.Work can
  // replace those rows, or a repaint during the run could follow a dangling pointer.
  StGRep->FreeAll();
  {
    // The block ends the use of the copy as soon as Rep.Work is over, also when it throws;
    // sorting, printing and display come after the release.
    UseCopy();
    struct Leave {
      TFormSimpZ& w;
      ~Leave() { w.UnUseCopy(); }
    } leave{*this};
    Rep.Work();
  }
  Rep.SortCode = ComBoxSort->currentIndex();
  Rep.SortRows();
  Rep.Print();
  PrintFN = Rep.PrintFN;
  LoadPrintFile();
  fillGrid();
  // Told after the display, so the operator sees the rows behind the message.
  if (Rep.ZeroPeriod)
    ShowMessage({QStringLiteral("Сообщение"),
                 QStringLiteral("Период анализа продаж не содержит ни одного дня: количество к заказу не рассчитано."),
                 MsgIcon::Information});
}

// Appends Rep's rows in their present order. Rep stays the owner, so this has to be called again
// whenever its list of rows is rebuilt or sorted.
void TFormSimpZ::fillGrid() {
  StGRep->FreeAll();
  for (const auto& r : Rep.StGRep) StGRep->AtInsert(StGRep->Count(), TStGItem::Borrowed(r.get()));
  StGRep->GridRefresh();
}

// The price choice is copied to Rep first, because Rep.Print2 makes the lines the memo then shows.
void TFormSimpZ::Print2() {
  Rep.Cen = CBoxCen->isChecked();
  Rep.Print2();
  MemoPrint2->setPlainText(Rep.MemoPrint2.join(QLatin1Char('\n')));
}

void TFormSimpZ::ButtonPrint2Click() { PrintOrderFile(globals().DirTemp + QLatin1Char('/') + Rep.PrintFN2); }

void TFormSimpZ::SaveOrder() {
  if (PCReport->currentWidget() == SheetPrint2) SaveOrderPage(this, MemoPrint2, QStringLiteral("Заказ.txt"));
}

// Works on the order's file in the temporary directory; on the other pages the click is left
// alone.
void TFormSimpZ::EditOrder() {
  if (PCReport->currentWidget() != SheetPrint2) return;
  EditTextFile(this, globals().DirTemp + QLatin1Char('/') + Rep.PrintFN2);
}

}  // namespace lmw::reports
