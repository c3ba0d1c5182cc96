// The transfer window's print pages, its price-tag, spreadsheet and
// revaluation menu of the lines, the export menu and the panel's defects
// and hub buttons.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>

#include "docs/ui/ExportBuhItems.h"
#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "common/StGCollect.h"
#include "common/ui/ButtonPictures.h"
#include "common/ui/windows/FormExcel2021.h"
#include "common/ui/grids/GridExport.h"
#include "common/ui/grids/StGGrid.h"
#include "docs/ui/DocFillUi.h"
#include "docs/transfers/ui/FormVNkl.h"
#include "model/docs/NkElem.h"
#include "model/journals/OperList.h"
#include "shell/WindowRegistry.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/records/RecordsPrices.h"
#include "store/TypedFile.h"

namespace lmw {

namespace {

// A window of another subsystem, shown modally; a placeholder when that
// subsystem is not built.
void showModalWindow(QWidget* owner, const QString& cls, int subsystem, const QVariantList& args,
                     const std::function<void(QObject*)>& preset = {}) {
  // The registry may return null, in which case the request is dropped silently.
  QObject* w = shell::windowRegistry().create({cls, subsystem, QString(), owner, args});
  if (!w) return;
  // Runs before the window is shown, because exec() below blocks until the dialog is closed.
  if (preset) preset(w);
  // QDialog is tested first since it is also a QWidget; a plain widget is only shown, and the call
  // returns at once.
  if (auto* d = qobject_cast<QDialog*>(w))
    d->exec();
  else if (auto* wd = qobject_cast<QWidget*>(w))
    wd->show();
}

}  // namespace

void TFormVNkl::PageEntered(int page) {
  try {
    TFormDocStandart::PageEntered(page);
  } catch (const std::exception& e) {
    MesError(QString::fromUtf8(e.what()));
  }
}

// Named as the text view titles the document.
QString TFormVNkl::PrintJobName() const {
  const TVNkl& v = *vnkl_;
  QString kind = QStringLiteral("Внутренняя накладная N ");
  // With equal hi and hp the first line alone decides the title: sek 1 and sek_n 2 give "Акт
  // передачи N ", while equal sections, or a document without lines, give "Акт переоценки N ".
  if (v.zv.hi() == v.zv.hp()) {
    const TNkElem* first = v.StGBody().Count() > 0 ? v.BodyItem(0) : nullptr;
    kind = first && first->tl.sek() != first->tl.sek_n() ? QStringLiteral("Акт передачи N ")
                                                         : QStringLiteral("Акт переоценки N ");
  }
  return kind + QString::number(v.zv.n());
}

int TFormVNkl::BlankViewKind() const { return vnkl_->FDocType; }

void TFormVNkl::MenuExpExcelClick() {
  TVNkl& v = *vnkl_;
  auto* x = new TFormExcel2021(this);
  x->OpenNew(0);
  for (const TVNkl::TSheetCell& c : v.SheetCells(false)) x->TypeCell(c.row, c.col, c.text, c.bold ? 1 : 0);
  const double inches[] = {0.5, 4, 1, 1, 1};
  // Spreadsheet columns count from 1, so k = 0 sets column 1 to 0.5 inch and k = 1 sets column 2
  // to 4 inches.
  for (int k = 0; k < 5; ++k) x->SetWithInch(k + 1, inches[k]);
  x->close();  // hands the workbook to the spreadsheet program
  delete x;
}

// Wires the core's callbacks to the window, then fills the menus and the panel. The print boxes,
// CBoxBlank, MemoDoc, StGBody, PMSale and PanelDoc must exist before the call, and a second call
// would add the items and connections again.
void TFormVNkl::buildTransferMenus() {
  // The lambdas below keep this raw pointer, so vnkl_ must stay the same object for as long as
  // they can fire.
  TVNkl* v = vnkl_.get();
  // Print pages.
  const auto readPrintBoxes = [this, v] {
    v->PrintZC = CBoxZC->isChecked();
    v->PrintUC = CBoxUC->isChecked();
    v->PrintRC = CBoxRC->isChecked();
    v->PrintSize = CBoxSize->isChecked();
  };
  // Copies the initial state of the boxes, so a print made before any click already uses the flags
  // shown.
  readPrintBoxes();
  v->onPrinted = [this, v] { MemoDoc->setPlainText(v->PrintText.join(QLatin1Char('\n'))); };
  for (QCheckBox* c : {CBoxZC, CBoxUC, CBoxRC, CBoxSize})
    connect(c, &QCheckBox::clicked, this, [this, v, readPrintBoxes] {
      // All four flags are reread before printing, since the core prints from its own copies and
      // not from the boxes.
      readPrintBoxes();
      try {
        if (globals().OptDivSC)
          v->PrintS();
        else
          v->Print();
      } catch (const std::exception& e) {
        MesError(QString::fromUtf8(e.what()));  // the page keeps its previous text
      }
    });
  CBoxBlank->clear();
  CBoxBlank->addItems(TVNkl::BlankNames());
  // An empty list of blanks leaves -1, meaning none is chosen.
  v->BlankIndex = CBoxBlank->count() > 0 ? 0 : -1;
  // activated fires on a user's choice only, so filling the list above prints nothing; choosing
  // the same blank again does print it again.
  connect(CBoxBlank, &QComboBox::activated, this, [v](int i) {
    v->BlankIndex = i;
    v->PrintBlank();
  });
  v->onBlank = [this, v] { ShowBlankView(v->FDocType, v->BlankText); };

  v->saveFileDialog = [this](const QString& proposed) { return AskSaveFile(this, proposed); };
  v->openPrintCen = [this] {
    // SetType is invoked by name because only a QObject is known here; it reaches the window
    // before it is shown.
    showModalWindow(this, QStringLiteral("TFormPrintCen"), 16, {},
                    [](QObject* w) { QMetaObject::invokeMethod(w, "SetType", Q_ARG(int, 1)); });
  };
  v->sendToHub = [this](int32_t n) { showModalWindow(this, QStringLiteral("TFormWorkHubServer"), 29, {n}); };

  // The lines' menu.
  PMCen = new QMenu(this);
  // Wraps each action so that the grids are redrawn after it, as the core's methods may change
  // lines the grids display. The action is returned for those items that need a key or a
  // visibility rule later.
  const auto add = [this](QMenu* m, const QString& caption, auto&& f) {
    QAction* a = m->addAction(caption);
    connect(a, &QAction::triggered, this, [this, f] {
      f();
      RefreshGrids();
    });
    return a;
  };
  add(PMCen, QStringLiteral("Добавить все строки в печать ценников и открыть окно печати"),
      [v] { v->MenuPrintCenAllClick(); });
  QAction* insCenAll = add(PMCen, QStringLiteral("Добавить все строки в печать ценников"), [v] { v->MenuInsCenAllClick(); });
  // The selected line is read when the item is triggered, not when the menu is built.
  QAction* insCen =
      add(PMCen, QStringLiteral("Добавить строку в печать ценников"), [this, v] { v->MenuInsCenClick(StGBody->SelInd()); });
  QAction* insCenSet =
      add(PMCen, QStringLiteral("Добавить строки с новыми ценами в печать ценников"), [v] { v->MenuInsCenSetClick(); });
  add(PMCen, QStringLiteral("Открыть окно печати ценников"), [v] {
    // Calling an empty std::function would throw, hence the test.
    if (v->openPrintCen) v->openPrintCen();
  });
  QAction* eraseCen = add(PMCen, QStringLiteral("Очистить список для печати ценников"), [] {
    // The write lock is taken before the file is opened and, being declared first, is released
    // only after the file object is gone.
    FlatStoreLocker lock(FlatLockWrite);
    TypedFile<TListCen> f(fileTable().lcen);
    f.rewrite();
    f.close();
  });
  PMCen->addSeparator();
  add(PMCen, QStringLiteral("Экспорт в Excel"), [this] { MenuExpExcelClick(); });
  add(PMCen, QStringLiteral("Экспорт в OpenOffice.org Calc"), [v] { v->MenuExpCalcClick(); });
  add(PMCen, QStringLiteral("Экспорт в MORVA"), [v] { v->ExportToMorva(); });
  PMCen->addSeparator();
  add(PMCen, QStringLiteral("Сохранить переоценку"), [v] { v->MenuSaveDeltaClick(); });
  QAction* lbsSep = PMCen->addSeparator();
  // Added without the helper because the handler needs the new checked state and the grids are not
  // redrawn for it.
  QAction* useLbs = PMCen->addAction(QStringLiteral("Использовать универсальные коды"));
  useLbs->setCheckable(true);
  connect(useLbs, &QAction::toggled, this, [v](bool on) { v->FUseLBS = on; });
  BindGridKey(StGBody, insCen, QKeySequence(Qt::Key_Insert), PMCen);
  BindGridKey(StGBody, insCenAll, QKeySequence(Qt::CTRL | Qt::Key_Insert), PMCen);
  BindGridKey(StGBody, eraseCen, QKeySequence(Qt::ALT | Qt::Key_Backspace), PMCen);
  AddBaseLineItems(PMCen);
  StGBody->setContextMenuPolicy(Qt::CustomContextMenu);
  // Visibility is worked out at each opening, so changed settings apply without rebuilding the
  // menu. The separator is hidden together with its item to leave no stray line.
  connect(PMCen, &QMenu::aboutToShow, this, [insCenSet, lbsSep, useLbs] {
    const Globals& g = globals();
    insCenSet->setVisible(g.VideoKolShP && !g.UseSortN);
    lbsSep->setVisible(g.UseOptCen);
    useLbs->setVisible(g.UseOptCen);
  });
  // The point arrives in viewport coordinates, so it is mapped through the viewport and not
  // through the grid itself.
  connect(StGBody, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { PMCen->popup(StGBody->viewport()->mapToGlobal(p)); });

  // The goods list's fills, after the menu the window already has.
  PMSale->addSeparator();
  add(PMSale, QStringLiteral("Ввести на основании минимального остатка"), [v] { v->MenuMinOstClick(); });
  add(PMSale, QStringLiteral("Ввести на основании переоценки"), [v] { v->MenuLoadDeltaClick(); });
  add(PMSale, QStringLiteral("Ввести на основании переоценки по наименованиям"), [v] { v->MenuLoadDeltaNameClick(); });
  // hp and hi are passed as functions so the fills see the values of the document loaded at that
  // moment.
  AddDocFillItems(PMSale, {v, [v] { return int32_t(v->zv.hp()); }, [v] { return int32_t(v->zv.hi()); },
                           [this] { RefreshGrids(); }});

  // The export menu.
  PMExport = new QMenu(this);
  // True includes the purchase prices; the three items below pass false and stay available
  // whatever the rights.
  QAction* withZ = add(PMExport, QStringLiteral("Сохранить по штрих-кодам в файле"), [v] { v->SaveToFileOnName6(true); });
  add(PMExport, QStringLiteral("Сохранить по штрих-кодам в файле(без зак.цен)"), [v] { v->SaveToFileOnName6(false); });
  add(PMExport, QStringLiteral("Сохранить по штрих-кодам в файле(возврат без зак.цен)"),
      [v] { v->SaveToFileOnName6Ret(false); });
  add(PMExport, QStringLiteral("Сохранить по штрих-кодам в файле(переоценка без зак.цен)"),
      [v] { v->SaveToFileOnName6Ch(false); });
  // The list holds just the current document's number, read when the export asks for it.
  AddExportBuhItems(PMExport, this, "MoveVnkTemp", [v] { return QList<int>{int(v->zv.n())}; });
  connect(PMExport, &QMenu::aboutToShow, this, [withZ] {
    const Globals& g = globals();
    // With FlagVideoS set, the item needs right 81; with it clear, the right is not consulted.
    // ShortExport hides the item in either case.
    withZ->setEnabled(!g.FlagVideoS || operList().IsDopRight(81, false));
    withZ->setVisible(!g.ShortExport);
  });

  // The panel.
  auto* panel = qobject_cast<QHBoxLayout*>(PanelDoc->layout());
  ButExport = new QPushButton(QStringLiteral("Экспорт"), PanelDoc);
  ButExport->setObjectName(QStringLiteral("ButExport"));
  ButExport->setMenu(PMExport);
  SButReject = new QPushButton(QStringLiteral("Б"), PanelDoc);
  SButReject->setObjectName(QStringLiteral("SButReject"));
  SButReject->setToolTip(QStringLiteral("Добавить документ в журнал учета брака"));
  SButSendHub = new QPushButton(PanelDoc);
  SButSendHub->setObjectName(QStringLiteral("SButSendHub"));
  SetButtonPicture(SButSendHub, ButtonPicture::Server, QStringLiteral("Работа с сервером обмена"));
  if (panel)
    for (QPushButton* b : {ButExport, SButReject, SButSendHub}) panel->addWidget(b);
  connect(SButReject, &QPushButton::clicked, this, [v] { v->AddDocReject(); });
  connect(SButSendHub, &QPushButton::clicked, this, [v] { v->SButSendHubClick(); });
}

}  // namespace lmw
