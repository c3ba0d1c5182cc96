/*
 * Shows transfers, sales and stock in a coloured table instead of a printed text. Work runs the
 * reader and then InVideo, which passes the ticked accounts, the kinds and the shared filter to
 * Rep and redraws the table from its rows. A new filter calls InVideo alone, so the table changes
 * without another run of the reader. The filter record is shared beyond this window, and the
 * constructor therefore resets it.
 */
#include "reports/sales/movements/ui/FormRepSale01.h"
#include <QBrush>
#include <QCheckBox>
#include <QColor>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QMenu>
#include <QPalette>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

#include "base/Globals.h"
#include "common/ui/grids/GridExport.h"
#include "docs/DocStandart.h"
#include "docs/ui/DocDialogsUi.h"
#include "model/clients/KlientLookup.h"
#include "reports/sales/ui/SalesControls.h"
#include "shell/WindowRegistry.h"

namespace lmw::reports {

TFormRepSale01::TFormRepSale01(QWidget* parent) : TFormRepStA(parent) {
  setObjectName(QStringLiteral("FormRepSale01"));
  setWindowTitle(QStringLiteral("Отчет по перемещению и продаже товаров"));
  setAttribute(Qt::WA_DeleteOnClose);
  auto* box = new QWidget(SheetOptions);
  auto* bl = new QHBoxLayout(box);
  auto* kinds = new QVBoxLayout;
  CBoxRv = named(new QCheckBox(QStringLiteral("перемещение"), box), "CBoxRv");
  CBoxPr = named(new QCheckBox(QStringLiteral("продажа"), box), "CBoxPr");
  CBoxOst = named(new QCheckBox(QStringLiteral("остаток"), box), "CBoxOst");
  // All three kinds are on at first, unlike the accounts below, which start unticked.
  for (QCheckBox* c : {CBoxRv, CBoxPr, CBoxOst}) {
    c->setChecked(true);
    kinds->addWidget(c);
  }
  kinds->addStretch(1);
  bl->addLayout(kinds);
  auto* sh = new QGroupBox(QStringLiteral("Учетные счета"), box);
  auto* shl = new QVBoxLayout(sh);
  CLBoxSh = named(new QListWidget(sh), "CLBoxSh");
  shl->addWidget(CLBoxSh);
  bl->addWidget(sh, 1);
  // Goes in as the second item of the conditions page and takes the spare height. The cast relies
  // on that page having a vertical box layout.
  static_cast<QVBoxLayout*>(SheetOptions->layout())->insertWidget(1, box, 1);
  // Accounts 0 up to the highest one with a name.
  const int32_t top = std::min<int32_t>(globals().KSMax, TRepSale01Run::kLastAccount);
  // Stays -1 when no account has a name, and the list is then left empty. Unnamed accounts below
  // the highest named one keep their line: names at 0 and 3 alone give four items, 1 and 2 blank.
  int32_t last = -1;
  for (int32_t a = 0; a <= top; ++a)
    if (!NameKl(a, false).trimmed().isEmpty()) last = a;
  for (int32_t a = 0; a <= last; ++a) {
    auto* it = new QListWidgetItem(NameKl(a, false), CLBoxSh);
    // The account number travels with the item, so InVideo need not derive it from the line's
    // place or text.
    it->setData(Qt::UserRole, a);
    it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    it->setCheckState(Qt::Unchecked);
  }
  // The table is the result: no printed view.
  PCReport->setTabVisible(PCReport->indexOf(SheetPrint), false);
  ButVideoPrint->setEnabled(false);
  ButVideoPrint->hide();
  StGridRes->setContextMenuPolicy(Qt::CustomContextMenu);
  PMenu = new QMenu(this);
  PMenu->addAction(QStringLiteral("Выбор по фильтру"), this, [this] { MenuFilterClick(); });
  PMenu->addSeparator();
  PMenu->addAction(QStringLiteral("Экспорт в Excel"), this, [this] { MenuExportExcelClick(); });
  connect(StGridRes, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PMenu->popup(StGridRes->viewport()->mapToGlobal(at)); });
  // The hint names the selected column.
  connect(StGridRes, &QTableWidget::currentCellChanged, this, [this](int, int col, int, int) {
    StGridRes->setToolTip(col >= 0 ? Rep.Heading(col) : QString());
  });
  Rep.progress = RunProgress(this);
  FormCreate();
  ResetFilter();
}

void TFormRepSale01::ResetFilter() {
  TFilterRec& f = sharedFilterRec();
  // The whole record is emptied first, so a field not set below does not keep a value from an
  // earlier filter. After that -1 stands in the four section and group fields, which InVideo
  // copies to Rep.
  f = TFilterRec{};
  f.FUse = false;
  f.Sek = f.SekNot = f.Gr = f.GrNot = -1;
  f.MinKol = -10000;
  f.MaxKol = 10000;
}

void TFormRepSale01::Work() {
  Rep.Work();
  InVideo();
}

void TFormRepSale01::InVideo() {
  // Emptied on each redraw, or the accounts ticked earlier would stay in and be added twice.
  Rep.ArrayIN.clear();
  for (int i = 0; i < CLBoxSh->count(); ++i) {
    const QListWidgetItem* it = CLBoxSh->item(i);
    if (it->checkState() == Qt::Checked) Rep.ArrayIN.push_back({it->data(Qt::UserRole).toInt(), it->text()});
  }
  Rep.KindRv = CBoxRv->isChecked();
  Rep.KindPr = CBoxPr->isChecked();
  Rep.KindOst = CBoxOst->isChecked();
  const TFilterRec& f = sharedFilterRec();
  // Read again at each redraw, since the dialog changes the shared record and not Rep.
  Rep.Sek = f.Sek, Rep.SekNot = f.SekNot, Rep.Gr = f.Gr, Rep.GrNot = f.GrNot;
  Rep.InVideo();
  const int cols = Rep.ColCount(), rows = int(Rep.StGVideo.size());
  // Drops the old items and headings but not the table's size, so the size is set next and the
  // headings after it, once their columns exist.
  StGridRes->clear();
  StGridRes->setColumnCount(cols);
  StGridRes->setRowCount(rows);
  QStringList heads;
  for (int c = 0; c < cols; ++c) heads << Rep.Heading(c);
  StGridRes->setHorizontalHeaderLabels(heads);
  StGridRes->verticalHeader()->hide();
  // Indexed by CellKind, which must therefore stay within 0 to 3. Kind 0 keeps the table's own
  // colour and left alignment; kinds 1, 2 and 3 are red, dark green and blue, aligned right.
  static const QColor kColours[] = {QColor(), QColor(Qt::red), QColor(Qt::darkGreen), QColor(Qt::blue)};
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      auto* it = new QTableWidgetItem(Rep.Cell(r, c));
      if (const int k = Rep.CellKind(c)) {
        it->setForeground(QBrush(kColours[k]));
        it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      }
      StGridRes->setItem(r, c, it);
    }
  // The first column gets 40 pixels, the second 200 and the others 60, however many columns Rep
  // gives.
  for (int c = 0; c < cols; ++c) StGridRes->setColumnWidth(c, c == 0 ? 40 : c == 1 ? 200 : 60);
}

void TFormRepSale01::MenuFilterClick() {
  // Done before the dialog opens, so each question starts from an empty filter instead of the last
  // answer.
  ResetFilter();
  // The dialog comes from the window registry (the documents' windows
  // register it); this window owns it for the one question.
  std::unique_ptr<QObject> made(shell::windowRegistry().create(
      {QStringLiteral("TFormParamFRep"), 7, QStringLiteral("Фильтр для выбора"), this, {}}));
  auto* dlg = dynamic_cast<TFormParamFRep*>(made.get());
  // Covers both a registry that made nothing and one that made another type; made still deletes
  // whatever it holds.
  if (!dlg) return;
  // The dialog belongs to made, so it must not delete itself on closing, or it would be destroyed
  // twice.
  dlg->setAttribute(Qt::WA_DeleteOnClose, false);
  // A cancelled dialog leaves the table as it was drawn.
  if (dlg->ShowModal() == QDialog::Accepted) InVideo();
}

void TFormRepSale01::MenuExportExcelClick() { ExportStGToExcel(StGridRes, this); }

void registerRepSale01Windows(shell::WindowRegistry& r) {
  r.add(QStringLiteral("TFormRepSale01"), 24, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormRepSale01(qobject_cast<QWidget*>(owner));
  });
}

}  // namespace lmw::reports
