/*
 * Gathers the conditions of a supplier order, runs the calculation in Rep and shows the result as
 * print text, as an editable table and as a second print page. Work copies the controls into Rep,
 * runs it and fills the grid with pointers to the rows Rep holds, so grid and core share one set
 * of rows. What is typed in the grid goes back through Rep.InGrid. Print2 has Rep build the second
 * page when that page is opened or one of its switches is clicked; printing and editing that page
 * go through zak_e_d.txt in the temporary folder.
 */
#include "reports/stock/ui/orders/FormEasyZ.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/SmallProcs.h"
#include "base/text/StrUtils.h"
#include "reports/stock/ui/orders/OrderPages.h"
#include "reports/stock/ui/stock/StockNowVideo.h"
#include "common/office/PrintForms.h"
#include "common/ui/windows/FormDuma.h"
#include "common/ui/grids/GridExport.h"
#include "common/ui/grids/StGGrid.h"
#include "docs/receipts/ui/FormHystoryPrh.h"
#include "platform/sys/Clock.h"
#include "reports/framework/RepConditions.h"
#include "reports/framework/ui/RepUi.h"
#include "store/NamedLists.h"

namespace lmw::reports {

TFormEasyZ::TFormEasyZ(QWidget* parent) : TFormRepStandart(parent) {
  setObjectName(QStringLiteral("FormEasyZ"));
  setWindowTitle(QStringLiteral("Заказ товаров для поставщика"));
  BKl->setText(QStringLiteral("Поставщик"));
  // The analysis period always ends today.
  MEDataB->hide();
  MEDataE->hide();
  SBSelDatBegin->hide();
  SBSelDatEnd->hide();

  auto* form = new QFormLayout;
  ComBoxSort = new QComboBox(SheetOptions);
  ComBoxSort->setObjectName(QStringLiteral("ComBoxSort"));
  // Work passes the position in this list as SortCode: 0 sorts by name, 1 by gross profit.
  // Reordering the items changes what the core receives.
  ComBoxSort->addItems({QStringLiteral("наименование товара"), QStringLiteral("валовая прибыль")});
  form->addRow(QStringLiteral("Порядок сортировки"), ComBoxSort);
  // The starting texts here and in EdAD, 15 and 30 days, repeat the second arguments Work gives to
  // ReadDays; change them together.
  EdZD = new QLineEdit(QStringLiteral("15"), SheetOptions);
  EdZD->setObjectName(QStringLiteral("EdZD"));
  form->addRow(QStringLiteral("Период заказа (дни)"), EdZD);
  EdAD = new QLineEdit(QStringLiteral("30"), SheetOptions);
  EdAD->setObjectName(QStringLiteral("EdAD"));
  form->addRow(QStringLiteral("Период анализа (дни)"), EdAD);
  ComBoxProc = new QComboBox(SheetOptions);
  ComBoxProc->setObjectName(QStringLiteral("ComBoxProc"));
  // The list offers 0 to 100 in steps of 10, but other text can be typed, so Work reads the
  // current text and not the index.
  ComBoxProc->setEditable(true);
  for (int p = 0; p <= 100; p += 10) ComBoxProc->addItem(QString::number(p));
  ComBoxProc->setCurrentText(QStringLiteral("20"));
  form->addRow(QStringLiteral("Граница заказа (%)"), ComBoxProc);
  OptionsBox->addLayout(form);
  CBoxSortGr = new QCheckBox(QStringLiteral("Сортировка по товарным группам"), SheetOptions);
  CBoxSortGr->setObjectName(QStringLiteral("CBoxSortGr"));
  OptionsBox->addWidget(CBoxSortGr);
  CBoxMip = new QCheckBox(QStringLiteral("Округлять количество до упаковки"), SheetOptions);
  CBoxMip->setObjectName(QStringLiteral("CBoxMip"));
  OptionsBox->addWidget(CBoxMip);
  OptionsBox->addWidget(new QLabel(QStringLiteral("Товарные группы"), SheetOptions));
  CLBoxGr = new QListWidget(SheetOptions);
  CLBoxGr->setObjectName(QStringLiteral("CLBoxGr"));
  for (int i = 1; i <= 200; ++i) {
    const TGrupName& g = namedLists().GrupNames[size_t(i - 1)];
    // Slots without a positive Nom are left out, so a row's position says nothing about its group.
    // The group code travels in UserRole, and Work reads it from there.
    if (g.Nom() <= 0) continue;
    auto* it = new QListWidgetItem(g.Name(), CLBoxGr);
    it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    it->setCheckState(Qt::Unchecked);
    it->setData(Qt::UserRole, int(g.Kod()));
  }
  AttachClusterMenu(CLBoxGr);
  OptionsBox->addWidget(CLBoxGr, 1);

  // The proposal table.
  StGrid->hide();
  StGRep->show();
  StGRep->SetColCount(8);
  StGRep->SetFixedCols(1);
  StGRep->SetFixedRows(1);
  StGRep->SetDefaultRowHeight(15);
  const int widths[] = {40, 260, 40, 55, 55, 55, 55, 64};
  for (int c = 0; c < 8; ++c) StGRep->SetColWidth(c, widths[c]);
  const QStringList heads = TRepEasyZ::Headers();
  // The cell text is asked from Rep by column and row, so the grid items need to carry no text of
  // their own.
  StGRep->AsStringXE = [this, heads](TStGCollect*, int acol, int arow) {
    return Rep.Cell(acol, arow);
  };
  for (int c = 0; c < 8; ++c) StGRep->SetCells(c, 0, heads[c]);
  StGRep->OnKeyPress = [this](QChar ch) {
    const int col = StGRep->Col();
    // Typing goes only into columns 5 and 6. In the others false leaves the key to the grid; here
    // the handler returns true even for a refused character, which is thus swallowed.
    if (col != 5 && col != 6) return false;
    const ushort u = ch.unicode();
    const bool ok = ch.isDigit() || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '"' ||
                    (u >= 0xC0 && u <= 0xFF) || QStringLiteral(" (),-./").contains(ch);
    if (!ok || StGRep->SelInd() < 0 || StGRep->SelInd() >= int(Rep.StGRep.size())) return true;
    // The typed character opens the editor as its first text, so the keystroke that starts the
    // edit is not lost.
    StGRep->BeginEdit(QString(ch));
    return true;
  };
  StGRep->InGrid = [this](QObject*, int acol, int arow, const QString& st) { Rep.InGrid(acol, arow, st); };
  MenuSaveToTxt = new QAction(QStringLiteral("Сохранить заказ в текстовом файле"), this);
  MenuSaveToTxt->setObjectName(QStringLiteral("MenuSaveToTxt"));
  MenuHystory = new QAction(QStringLiteral("История покупок"), this);
  MenuHystory->setObjectName(QStringLiteral("MenuHystory"));
  MenuHystory->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
  // The shortcut works only while the focus is in the table or its children, which is why the
  // action is also added to StGRep.
  MenuHystory->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  StGRep->addAction(MenuHystory);
  PMenuStG->addSeparator();
  PMenuStG->addAction(MenuSaveToTxt);
  PMenuStG->addAction(MenuHystory);
  connect(MenuSaveToTxt, &QAction::triggered, this, [this] { MenuSaveToTxtClick(); });
  connect(MenuHystory, &QAction::triggered, this, [this] { MenuHystoryClick(); });

  // The grid page stands before the second print page.
  PCReport->addTab(SheetGrid, QStringLiteral("Табличный вид"));
  // "Печатный вид (2)".
  const OrderPrintPage p2 = MakeOrderPrintPage(PCReport, QStringLiteral("Печатный вид (2)"), QStringLiteral("SheetPrint2"),
                                                QStringLiteral("MemoPrint2"), QStringLiteral("ButtonPrint2"));
  SheetPrint2 = p2.sheet, MemoPrint2 = p2.memo, ButtonPrint2 = p2.button;
  auto* row = new QHBoxLayout;
  CBoxCen = new QCheckBox(QStringLiteral("Цены и остатки"), SheetPrint2);
  CBoxCen->setObjectName(QStringLiteral("CBoxCen"));
  CBoxCen->setChecked(true);
  CBoxForm3 = new QCheckBox(QStringLiteral("Заявка"), SheetPrint2);
  CBoxForm3->setObjectName(QStringLiteral("CBoxForm3"));
  row->addWidget(ButtonPrint2);
  row->addWidget(CBoxCen);
  row->addWidget(CBoxForm3);
  row->addStretch(1);
  p2.layout->insertLayout(0, row);
  connect(PCReport, &QTabWidget::currentChanged, this, [this](int) {
    if (PCReport->currentWidget() == SheetPrint2) Print2();
  });
  // clicked comes from the user's click and not from setChecked, so setting a switch in code does
  // not rebuild the page.
  connect(CBoxCen, &QCheckBox::clicked, this, [this] { Print2(); });
  connect(CBoxForm3, &QCheckBox::clicked, this, [this] { Print2(); });
  connect(ButtonPrint2, &QPushButton::clicked, this, [this] { ButtonPrint2Click(); });
  // A right click sets the printer up, as on the first print page.
  AttachPrinterSetup(ButtonPrint2);
  // The page is rebuilt whenever it is opened: its menu's "Обновить" has
  // nothing left to do.
  MenuRefresh2 = AddRefreshItem(MemoPrint2, QStringLiteral("MenuRefresh2"));
  // The base's save and edit act on the first print page; these on the second.
  connect(SButSave, &QToolButton::clicked, this, [this] { SaveView2(); });
  connect(SButEdit, &QToolButton::clicked, this, [this] { EditView2(); });

  PrintFN = QStringLiteral("zak_e-") + objectName() + QStringLiteral(".txt");
  FormCreate();
  setWindowTitle(ModeCaption(windowTitle()));
}

void TFormEasyZ::Work() {
  Rep.ComponentName = objectName();
  // A negative account in the shared parameters is passed on as 0.
  Rep.Sh = std::max(0, ParamRec().h);
  Rep.Kl = ParamRec().k;
  Rep.DayInt = TRepEasyZ::ReadDays(EdAD->text(), 30);
  Rep.DayIntZ = TRepEasyZ::ReadDays(EdZD->text(), 15);
  Rep.Proc = TRepEasyZ::ReadProc(ComBoxProc->currentText());
  Rep.RoundMip = CBoxMip->isChecked();
  Rep.SortGr = CBoxSortGr->isChecked();
  Rep.SortCode = ComBoxSort->currentIndex();
  Rep.GrSet.reset();
  for (int i = 0; i < CLBoxGr->count(); ++i) {
    const QListWidgetItem* it = CLBoxGr->item(i);
    const int g = it->data(Qt::UserRole).toInt();
    // GrSet is indexed by group code, and codes outside 0 to 207 are skipped before set is
    // reached.
    if (it->checkState() == Qt::Checked && g >= 0 && g <= 207) Rep.GrSet.set(size_t(g));
  }
  Rep.DatToday = fromQDate(sys::clock().today());
  const DumaHooks duma = MakeDumaHooks(this);
  Rep.video = duma.video;
  // Turns the stage into a percentage of six with integer division: stage 1 gives 16, stage 3
  // gives 50, stage 6 gives 100. The second argument is ignored.
  Rep.progress = [p = duma.percent](int stage, int) { p(stage * 100 / 6); };
  // The grid items point at rows held by Rep. They are dropped before the run, since the run may
  // replace those rows and leave the pointers dangling.
  StGRep->FreeAll();
  UseCopy();
  // Releases the copy on every way out of Work, an exception included. It is declared after
  // UseCopy, so it does not run if UseCopy itself throws, and it holds the copy until the grid is
  // filled.
  struct Leave {
    TFormEasyZ& w;
    ~Leave() { w.UnUseCopy(); }
  } leave{*this};
  Rep.Work();
  PrintFN = Rep.PrintFN;
  LoadPrintFile();
  fillGrid();
}

void TFormEasyZ::fillGrid() {
  StGRep->FreeAll();
  // Rows are appended in Rep's order, so grid index i is Rep.StGRep[i]. The key handler and
  // MenuHystoryClick rely on this match.
  for (const auto& r : Rep.StGRep) StGRep->AtInsert(StGRep->Count(), TStGItem::Borrowed(r.get()));
  StGRep->GridRefresh();
}

void TFormEasyZ::Print2() {
  Rep.Print2(CBoxCen->isChecked(), CBoxForm3->isChecked());
  MemoPrint2->setPlainText(Rep.MemoPrint2.join(QLatin1Char('\n')));
}

void TFormEasyZ::SaveView2() {
  // The same button also fires the base's handler, so this one acts only while the second page is
  // open.
  if (PCReport->currentWidget() == SheetPrint2) SaveOrderPage(this, MemoPrint2, QStringLiteral("Заказ.txt"));
}

void TFormEasyZ::EditView2() {
  if (PCReport->currentWidget() == SheetPrint2) EditTextFile(this, globals().DirTemp + QStringLiteral("/zak_e_d.txt"));
}

void TFormEasyZ::ButtonPrint2Click() { PrintOrderFile(globals().DirTemp + QStringLiteral("/zak_e_d.txt")); }

void TFormEasyZ::MenuSaveToTxtClick() {
  const QString path = AskSaveFile(this, QStringLiteral("Заказ по кодам.txt"));
  if (path.isEmpty()) return;
  Rep.SaveOrderFile(path);
  ShowMessage(MsgRequest{QStringLiteral("Сообщение"), QStringLiteral("Заказ успешно сохранен в текстовом файле."),
                         MsgIcon::Information, MsgButtons::Ok, MsgResult::Ok});
}

void TFormEasyZ::MenuHystoryClick() {
  const int i = StGRep->SelInd();
  // SelInd can be outside the rows, for example in an empty table; then there is no row to take NN
  // from.
  if (i < 0 || i >= int(Rep.StGRep.size())) return;
  const TRecSimpZ& r = *Rep.StGRep[size_t(i)];
  TFormHystoryPrh w(this);
  // The window lives on the stack. With delete-on-close set, Qt would delete it on closing and it
  // would then be destroyed a second time at the end of this method.
  w.setAttribute(Qt::WA_DeleteOnClose, false);
  w.setWindowTitle(ModeCaption(QStringLiteral("История покупок ") + TrimStrMode(r.Name, 5)));
  w.Work(r.NN);
  w.ShowModal();
}

}  // namespace lmw::reports
