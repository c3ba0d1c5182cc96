/*
 * Shows a journal of invoices for a period and lets the user open one or choose a step for it. The
 * constructor sets the period but reads no rows; they arrive when ButRefClick runs, from the
 * button or from SetData. Grid row i stands for Core.Rows[i], so the selection, the search text
 * and the opening of an invoice all go through that index. The step menu passes its code to the
 * virtual StepClick, which does nothing in this class.
 */
#include "logistics/ui/FormNStep.h"

#include <QAction>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/MessageCatalog.h"
#include "common/ui/StGGrid.h"
#include "platform/sys/Clock.h"
#include "shell/menu/EditorChoice.h"
#include "shell/WindowRegistry.h"

namespace lmw {

TFormNStep::TFormNStep(QWidget* parent, TNStep& core) : TFormEditStandart(parent), Core(core) {
  auto* top = new QHBoxLayout;
  DTPBegin = new QDateEdit(this);
  DTPEnd = new QDateEdit(this);
  for (QDateEdit* d : {DTPBegin, DTPEnd}) {
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
  }
  ButRef = new QPushButton(QStringLiteral("Обновить"), this);
  top->addWidget(new QLabel(QStringLiteral("Даты с"), this));
  top->addWidget(DTPBegin);
  top->addWidget(new QLabel(QStringLiteral("по"), this));
  top->addWidget(DTPEnd);
  top->addWidget(ButRef);
  top->addStretch();
  if (auto* vl = qobject_cast<QVBoxLayout*>(layout())) vl->insertLayout(0, top);
  StGNCar = StGEdit;
  // Core gets its default period first, because the two date fields are filled from it just below.
  Core.SetDefaultRange(fromQDateTime(sys::clock().now()));
  DTPBegin->setDate(toQDate(Core.datb));
  DTPEnd->setDate(toQDate(Core.date));
  connect(ButRef, &QPushButton::clicked, this, [this] { ButRefClick(); });
  StGNCar->OnDblClick = [this] { MenuVideoDocClick(); };
  PMenuNCar = new QMenu(this);
  QAction* clear = PMenuNCar->addAction(QStringLiteral("Очистить"));
  clear->setData(0);
  StepItems.push_back(clear);
  // Codes without a name get no menu item, so an item's position says nothing about its code;
  // StepClick relies on the code kept in the action's data.
  for (int code = 1; code <= 200; ++code) {
    const QString name = TNStep::NameOf(code);
    if (name.isEmpty()) continue;
    QAction* a = PMenuNCar->addAction(name);
    a->setData(code);
    StepItems.push_back(a);
  }
  for (QAction* a : StepItems) connect(a, &QAction::triggered, this, [this, a] { StepClick(a->data().toInt()); });
  StGNCar->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(StGNCar, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { PMenuNCar->popup(StGNCar->viewport()->mapToGlobal(p)); });
}

QString TFormNStep::StrFind(int ind) {
  return ind >= 0 && ind < static_cast<int>(Core.Rows.size()) ? QString::number(Core.Rows[static_cast<size_t>(ind)].Rec.n())
                                                              : QString();
}

// Gives -1 for a selection outside Core.Rows: with 3 rows, indexes 0 to 2 pass and 3 becomes -1.
int TFormNStep::CurrentRow() const {
  const int r = StGNCar->SelInd();
  return r >= 0 && r < static_cast<int>(Core.Rows.size()) ? r : -1;
}

void TFormNStep::ButRefClick() {
  Core.datb = fromQDate(DTPBegin->date());
  Core.date = fromQDate(DTPEnd->date());
  // The grid borrows pointers into Core.Rows, so it is emptied before Load can change that vector.
  // After a failed load the grid is filled with whatever Core.Rows then holds.
  StGNCar->FreeAll();
  try {
    Core.Load();
  } catch (const std::exception& e) {
    MesError(QString::fromUtf8(e.what()));
  }
  for (size_t i = 0; i < Core.Rows.size(); ++i)
    StGNCar->AtInsert(static_cast<int>(i), TStGItem::Borrowed(&Core.Rows[i]));
  StGNCar->GridRefresh();
}

void TFormNStep::MenuVideoDocClick() {
  const int r = CurrentRow();
  if (r < 0) return;
  const int32_t n = Core.Rows[static_cast<size_t>(r)].Rec.n();
  const QString cls = shell::SaleInvoiceEditorClass();
  QObject* w = shell::windowRegistry().create({cls, shell::SaleInvoiceEditorSubsystem(cls), QString(), this, {3, n}});
  if (!w) return;
  shell::InvokeWindow(w, "Find", {3, n});
  shell::ShowWindowModal(w);
}

}  // namespace lmw
