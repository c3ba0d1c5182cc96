/*
 * Builds the supplier order window and connects its widgets to one core object that keeps the
 * suppliers and their orders. The grids get their cell texts from the core through callbacks, and
 * edits travel back to it the same way. The calculation buttons pass through run(), which shows an
 * error as a message and hides the progress window afterwards. Printing, mailing and the
 * printed-view tab all start with makeFiles(), so the preview text and the files come from the
 * same call.
 */
#include "docs/receipts/ui/FormAutoZ2018.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "clients/KlientLookups.h"
#include "common/ui/windows/FormDuma.h"
#include "common/ui/windows/FormSendMail.h"
#include "common/ui/grids/GridExport.h"
#include "common/ui/grids/StGGrid.h"
#include "common/ui/TextViewFont.h"
#include "docs/receipts/ui/FormPrStep.h"
#include "print/text/TextPrint.h"
#include "shell/WindowRegistry.h"

namespace lmw {

TFormAutoZ2018::TFormAutoZ2018(QWidget* parent) : TFormFundament(parent) {
  setObjectName(QStringLiteral("FormAutoZ2018"));
  setWindowTitle(QStringLiteral("Автозаказ для поставщика"));
  auto* top = new QVBoxLayout(this);
  auto* buttons = new QHBoxLayout;
  ButAddKl = new QPushButton(QStringLiteral("Добавить поставщика"), this);
  ButDelKl = new QPushButton(QStringLiteral("Удалить поставщика"), this);
  ButRef = new QPushButton(QStringLiteral("Обновить заказ"), this);
  ButRefAll = new QPushButton(QStringLiteral("Проверить все заказы"), this);
  ButtonPrint = new QPushButton(QStringLiteral("Печать заказа"), this);
  ButEmail = new QPushButton(QStringLiteral("Отправить заказ"), this);
  for (QPushButton* b : {ButAddKl, ButDelKl, ButRef, ButRefAll, ButtonPrint, ButEmail}) buttons->addWidget(b);
  buttons->addStretch();
  top->addLayout(buttons);
  auto* split = new QSplitter(this);
  top->addWidget(split, 1);
  StGListPst = new TStGGrid(split);
  PControl = new QTabWidget(split);
  TSRep = new QWidget(PControl);
  TSPrint = new QWidget(PControl);
  PControl->addTab(TSRep, QStringLiteral("Заказ"));
  PControl->addTab(TSPrint, QStringLiteral("Печатный вид"));
  auto* l1 = new QVBoxLayout(TSRep);
  StGRep = new TStGGrid(TSRep);
  l1->addWidget(StGRep);
  auto* l2 = new QVBoxLayout(TSPrint);
  MemoPrint = new QPlainTextEdit(TSPrint);
  MemoPrint->setReadOnly(true);
  MemoPrint->setLineWrapMode(QPlainTextEdit::NoWrap);
  MemoPrint->setObjectName(QStringLiteral("MemoPrint"));
  ApplyVideoFont(MemoPrint);
  l2->addWidget(MemoPrint);

  // The core takes both grids by reference, so it can be created only after them. The callbacks
  // below capture the raw pointer c, which holds as long as core_ is never reset or replaced.
  core_ = std::make_unique<TAutoZ2018>(*StGListPst, *StGRep);
  TAutoZ2018* c = core_.get();
  c->onProgress = [this](qint64 pos, qint64 n) {
    // The progress window is created at the first report and reused later; a computation that
    // reports nothing never creates it.
    if (!duma_) duma_ = new TFormDuma(this);
    if (!duma_->isVisible()) duma_->show();
    // Multiplying before dividing keeps the integer percentage: pos 50 of n 200 gives 5000 / 200 =
    // 25, while 50 / 200 would give 0. A total of zero shows 0 instead of dividing by it.
    duma_->SetGProc(n > 0 ? int(pos * 100 / n) : 0);
  };

  const QStringList pcaps = TAutoZ2018::PstHeadings();
  StGListPst->SetColCount(pcaps.size());
  // One width for each supplier heading; PstHeadings() must not return more than these four,
  // because the loop below indexes the array by heading.
  const int pw[] = {30, 250, 70, 70};
  for (int i = 0; i < pcaps.size(); ++i) {
    StGListPst->SetColWidth(i, pw[i]);
    StGListPst->SetCells(i, 0, pcaps[i]);
  }
  // The grid passes column then row, the core's cell functions take row then column. Swapping them
  // still compiles, as both are int.
  StGListPst->AsStringXE = [c](TStGCollect*, int col, int r) { return c->PstCell(r, col); };
  StGListPst->AsColorBkXE = [c](TStGCollect*, int, int r) { return c->PstColor(r); };
  StGListPst->TestEdit = [](TStGCollect*, int col, int) { return TAutoZ2018::PstEditable(col); };
  // Here the core keeps the grid's order, column first. The selected row is redrawn after the
  // edit, so its other cells are read from the core again.
  StGListPst->InGrid = [this, c](QObject*, int col, int r, const QString& st) {
    c->PstInGrid(col, r, st);
    StGListPst->SelRowRefresh();
  };

  const QStringList rcaps = TAutoZ2018::RepHeadings();
  StGRep->SetColCount(rcaps.size());
  // Eight widths, under the same rule as for the supplier grid: a ninth heading needs a ninth
  // width.
  const int rw[] = {30, 250, 80, 70, 80, 70, 90, 80};
  for (int i = 0; i < rcaps.size(); ++i) {
    StGRep->SetColWidth(i, rw[i]);
    StGRep->SetCells(i, 0, rcaps[i]);
  }
  StGRep->AsStringXE = [c](TStGCollect*, int col, int r) { return c->RepCell(r, col); };
  StGRep->TestEdit = [](TStGCollect*, int col, int) { return TAutoZ2018::RepEditable(col); };
  StGRep->InGrid = [this, c](QObject*, int col, int r, const QString& st) {
    c->RepInGrid(col, r, st);
    StGRep->SelRowRefresh();
  };
  PMenuG = NewGridExportMenu(this, {StGRep}, [this] { MenuExpotExcelClick(); }, [this] { MenuExpotCalcClick(); });

  connect(ButAddKl, &QPushButton::clicked, this, [this] { ButAddKlClick(); });
  connect(ButDelKl, &QPushButton::clicked, this, [this] { ButDelKlClick(); });
  connect(ButRef, &QPushButton::clicked, this, [this] { ButRefClick(); });
  connect(ButRefAll, &QPushButton::clicked, this, [this] { ButRefAllClick(); });
  connect(ButtonPrint, &QPushButton::clicked, this, [this] { ButtonPrintClick(); });
  connect(ButEmail, &QPushButton::clicked, this, [this] { ButEmailClick(); });
  connect(PControl, &QTabWidget::currentChanged, this, [this] { PControlChange(); });

  c->LoadListPst();
  // TSRep was added first and is already current, so no currentChanged is emitted and no order
  // files are written while the window is being built.
  PControl->setCurrentWidget(TSRep);
  resize(1000, 600);
  FormCreate();
}

TFormAutoZ2018::~TFormAutoZ2018() = default;

void TFormAutoZ2018::run(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::exception& e) {
    // what() is decoded as UTF-8, so exceptions thrown by the core must carry their text in that
    // encoding.
    MesError(QString::fromUtf8(e.what()));
  }
  // Reached after success and after a caught error alike; duma_ is still null if no progress was
  // reported.
  if (duma_) duma_->hide();
}

void TFormAutoZ2018::ButAddKlClick() {
  // The directory opens on its groups; the operator opens one and picks.
  const int32_t code = klientPicker() ? klientPicker()(3, -1) : -1;
  // With no picker installed the code is -1, and AddPst() receives it like any other result.
  core_->AddPst(code);
}

void TFormAutoZ2018::ButDelKlClick() {
  // The empty list is tested first, so the question is not asked when there is nothing to delete.
  if (StGListPst->Count() == 0) return;
  if (!MesQuestion(QStringLiteral("Продолжить удаление ?"))) return;
  core_->DelPst(StGListPst->SelInd());
}

void TFormAutoZ2018::ButRefClick() {
  if (StGListPst->Count() == 0) return;
  run([this] { core_->CalcZakazPst(StGListPst->SelInd()); });
}

void TFormAutoZ2018::ButRefAllClick() {
  if (StGListPst->Count() == 0) return;
  run([this] { core_->CalcZakazAll(); });
}

bool TFormAutoZ2018::makeFiles() {
  try {
    core_->MakeZakazFiles();
  } catch (const std::exception& e) {
    // On failure the method leaves before the preview is touched, so MemoPrint keeps its earlier
    // text.
    MesError(QString::fromUtf8(e.what()));
    return false;
  }
  // PrintText is a list of lines; joining them replaces the whole preview at once.
  MemoPrint->setPlainText(core_->PrintText.join(QLatin1Char('\n')));
  return true;
}

void TFormAutoZ2018::ButtonPrintClick() {
  if (!makeFiles()) return;
  try {
    // makeFiles() has already handled its own errors, so this block covers a failure of the
    // printing itself.
    print::TextPrint().PrintFile(core_->PrintFile, true);
  } catch (const std::exception& e) {
    MesError(QString::fromUtf8(e.what()));
  }
}

void TFormAutoZ2018::ButEmailClick() {
  if (!makeFiles()) return;
  auto* mail = new TFormSendMail(this);
  // The dialog deletes itself when it closes, so mail must not be used after exec() returns.
  mail->setAttribute(Qt::WA_DeleteOnClose);
  mail->SetFile(QStringList{core_->PrintFile, core_->HtmlFile}, windowTitle(), QString());
  mail->exec();
}

void TFormAutoZ2018::PControlChange() {
  // Each switch to the printed tab writes the files anew, so the preview follows edits made on the
  // order tab.
  if (PControl->currentWidget() == TSPrint) makeFiles();
}

QString TFormAutoZ2018::MenuExpotExcelClick() { return ExportStGToExcel(StGRep, this); }
QString TFormAutoZ2018::MenuExpotCalcClick() { return ExportStGToCalc(StGRep, this); }

void registerAutoZ2018Windows(shell::WindowRegistry& r) {
  r.add(QStringLiteral("TFormAutoZ2018"), 10, [](QObject* owner, const QVariantList&) -> QObject* {
    // An owner that is null or not a widget gives a null parent, and the window opens as an
    // independent one.
    return new TFormAutoZ2018(qobject_cast<QWidget*>(owner));
  });
}

}  // namespace lmw
