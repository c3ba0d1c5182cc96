/*
 * Lists incoming and outgoing invoices filtered by organisation, document date and date of change,
 * and opens the chosen one in its editor window. The controls are copied into List, which loads
 * the rows and supplies the cell texts. The grid holds only pointers into List.Rows, so it has to
 * be emptied before a reload and filled again afterwards.
 */
#include "docs/cash/ui/FormListDoc.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "clients/KlientDir.h"
#include "common/PleaseWait.h"
#include "common/ui/grids/GridExport.h"
#include "common/ui/grids/StGGrid.h"
#include "platform/sys/Clock.h"
#include "shell/WindowRegistry.h"

namespace lmw {

TFormListDoc::TFormListDoc(QWidget* parent) : TFormFundament(parent) {
  setObjectName(QStringLiteral("FormListDoc"));
  setWindowTitle(QStringLiteral("Реестр документов по дате изменения"));
  auto* l = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  ComBoxOrg = new QComboBox(this);
  // The entry for all organisations carries a code like the others, so ButRefClick() passes the
  // selection on without a special case.
  ComBoxOrg->addItem(QStringLiteral("(все)"), 1000);
  for (const auto& [name, code] : KlientDir().LoadOrgStrings()) ComBoxOrg->addItem(name, code);
  ComBoxOrg->setCurrentIndex(0);
  DTPBegin = new QDateEdit(this);
  DTPEnd = new QDateEdit(this);
  DTPBeginE = new QDateEdit(this);
  DTPEndE = new QDateEdit(this);
  for (QDateEdit* d : {DTPBegin, DTPEnd, DTPBeginE, DTPEndE}) {
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
  }
  CLBoxT = new QListWidget(this);
  // ButRefClick() reads these items by position, the first as Prh and the second as Nkl, so the
  // order must stay.
  for (const char* t : {"приходные накладные", "расходные накладные"}) {
    auto* it = new QListWidgetItem(QString::fromUtf8(t), CLBoxT);
    it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    it->setCheckState(Qt::Checked);
  }
  CLBoxT->setMaximumHeight(48);
  ButRef = new QPushButton(QStringLiteral("Обновить"), this);
  top->addWidget(ComBoxOrg);
  top->addWidget(new QLabel(QStringLiteral("Документы с"), this));
  top->addWidget(DTPBegin);
  top->addWidget(new QLabel(QStringLiteral("по"), this));
  top->addWidget(DTPEnd);
  top->addWidget(new QLabel(QStringLiteral("Изменены с"), this));
  top->addWidget(DTPBeginE);
  top->addWidget(new QLabel(QStringLiteral("по"), this));
  top->addWidget(DTPEndE);
  top->addWidget(CLBoxT);
  top->addWidget(ButRef);
  l->addLayout(top);
  StGRep = new TStGGrid(this);
  StGRep->SetColCount(8);
  const QStringList heads = TListDoc::Headers();
  for (int c = 0; c < 8; ++c) {
    StGRep->SetColWidth(c, TListDoc::Widths()[c]);
    StGRep->SetCells(c, 0, heads[c]);
  }
  StGRep->SetRowSelect(true);
  TListDoc* list = &List;
  StGRep->BindTexts<TRecListDoc>([list](const TRecListDoc& r, int col, int) -> QString {
    // The row index is the distance of the record from the start of List.Rows, so the third record
    // gives 2. This holds only while the grid points at the vector's own elements; a copied record
    // would give a meaningless index.
    return list->CellText(col, static_cast<size_t>(&r - list->Rows.data()));
  });
  l->addWidget(StGRep);
  StGRep->OnDblClick = [this] { MenuVideoDocClick(); };
  const auto item = [this](const QString& caption, const QKeySequence& key, auto&& f) {
    auto* a = new QAction(caption, this);
    if (!key.isEmpty()) a->setShortcut(key);
    // Limits Ctrl+V to the grid and its children, so it still pastes in the date fields.
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(a, &QAction::triggered, this, f);
    StGRep->addAction(a);
  };
  StGRep->setContextMenuPolicy(Qt::ActionsContextMenu);
  item(QStringLiteral("Показать документ"), QKeySequence(QStringLiteral("Ctrl+V")), [this] { MenuVideoDocClick(); });
  item(QStringLiteral("Экспорт в Excel"), QKeySequence(), [this] { ExportStGToExcel(StGRep, this); });
  item(QStringLiteral("Экспорт в OpenOffice.org Calc"), QKeySequence(), [this] { ExportStGToCalc(StGRep, this); });
  connect(ButRef, &QPushButton::clicked, this, [this] { ButRefClick(); });
  List.SetDefaults(fromQDateTime(sys::clock().now()));
  DTPBegin->setDate(toQDate(List.DatB));
  DTPEnd->setDate(toQDate(List.DatE));
  DTPBeginE->setDate(toQDate(List.DatBE));
  DTPEndE->setDate(toQDate(List.DatEE));
  FormCreate();
}

void TFormListDoc::ButRefClick() {
  List.DatB = fromQDate(DTPBegin->date());
  List.DatE = fromQDate(DTPEnd->date());
  List.DatBE = fromQDate(DTPBeginE->date());
  List.DatEE = fromQDate(DTPEndE->date());
  List.OrgCode = ComBoxOrg->currentData().toInt();
  List.Prh = CLBoxT->item(0)->checkState() == Qt::Checked;
  List.Nkl = CLBoxT->item(1)->checkState() == Qt::Checked;
  // Must come before Load(), which refills the vector and would leave the old grid items pointing
  // at dead rows.
  StGRep->FreeAll();
  {
    // The block ends the wait notice as soon as loading is done, before the grid is filled.
    PleaseWait wait(QStringLiteral("Загрузка"));
    List.Load();
  }
  // Pointers are taken only now that the vector has its final size, since growth could move its
  // elements.
  for (size_t i = 0; i < List.Rows.size(); ++i)
    StGRep->AtInsert(static_cast<int>(i), TStGItem::Borrowed(&List.Rows[i]));
  StGRep->GridRefresh();
}

void TFormListDoc::MenuVideoDocClick() {
  const int r = StGRep->SelInd();
  // Covers an empty register and a selection outside the loaded rows.
  if (r < 0 || r >= static_cast<int>(List.Rows.size())) return;
  const QString cls = List.EditorOf(static_cast<size_t>(r));
  if (cls.isEmpty()) return;
  const int32_t n = List.Rows[static_cast<size_t>(r)].DocN;
  QObject* w = shell::windowRegistry().create({cls, cls == QStringLiteral("TFormPrh") ? 10 : 12, QString(), this, {}});
  if (!w) return;
  // The document is looked up before the window is shown, because the modal call returns only
  // after the window closes.
  shell::InvokeWindow(w, "Find", {3, n});
  shell::ShowWindowModal(w);
}

}  // namespace lmw
