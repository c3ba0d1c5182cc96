/*
 * Builds the income and expense report for the chosen dates, shows it in a grid and passes it on
 * to export, print or a settlement card. BuildReport fills Rep first and the grid from it, and the
 * menu actions work on what that left behind: the exports take the grid, the print takes Rep, and
 * the card takes the client code kept in the grid's text cells. Changing the dates alone therefore
 * alters none of them until the report is built again.
 */
#include "exchange/makers/familyc/ui/FormRepMVJ.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/Dates.h"
#include "base/messages/MessageBox.h"
#include "base/messages/MessageCatalog.h"
#include "common/ui/windows/FormDuma.h"
#include "common/ui/grids/GridExport.h"
#include "platform/report/Report.h"
#include "platform/report/ui/PreviewWidget.h"
#include "platform/sys/Clock.h"
#include "shell/ParamRec.h"
#include "shell/WindowRegistry.h"

namespace lmw::maker {

TFormRepMVJ::TFormRepMVJ(QWidget* parent) : TFormFundament(parent) {
  setObjectName(QStringLiteral("FormRepMVJ"));
  setWindowTitle(QStringLiteral("Отчет о доходах и расходах \"Мирвалы\""));
  auto* root = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  DTPBegin = new QDateEdit(this);
  DTPBegin->setObjectName(QStringLiteral("DTPBegin"));
  DTPEnd = new QDateEdit(this);
  DTPEnd->setObjectName(QStringLiteral("DTPEnd"));
  for (QDateEdit* d : {DTPBegin, DTPEnd}) {
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
  }
  ButRef = new QPushButton(QStringLiteral("Обновить"), this);
  ButRef->setObjectName(QStringLiteral("ButRef"));
  top->addWidget(new QLabel(QStringLiteral("Даты с"), this));
  top->addWidget(DTPBegin);
  top->addWidget(new QLabel(QStringLiteral("по"), this));
  top->addWidget(DTPEnd);
  top->addWidget(ButRef);
  top->addStretch(1);
  root->addLayout(top);
  PCRep = new QTabWidget(this);
  PCRep->setObjectName(QStringLiteral("PCRep"));
  SGRep = new QTableWidget(PCRep);
  SGRep->setObjectName(QStringLiteral("SGRep"));
  SGRep->setColumnCount(2);
  SGRep->setRowCount(2);
  SGRep->setColumnWidth(0, 300);
  SGRep->setColumnWidth(1, 100);
  SGRep->verticalHeader()->setVisible(false);
  SGRep->horizontalHeader()->setVisible(false);
  SGRep->setEditTriggers(QAbstractItemView::NoEditTriggers);
  PCRep->addTab(SGRep, QStringLiteral("Отчет"));
  PCRep->addTab(new QWidget(PCRep), QStringLiteral("Настройки"));
  root->addWidget(PCRep, 1);
  PMenuRep = new QMenu(this);
  PMenuRep->setObjectName(QStringLiteral("PMenuRep"));
  connect(PMenuRep->addAction(QStringLiteral("Экспорт в Excel")), &QAction::triggered, this,
          [this] { MenuExportExcelStGClick(); });
  connect(PMenuRep->addAction(QStringLiteral("Экспорт в OpenOffice.org Calc")), &QAction::triggered, this,
          [this] { MenuExpotCalcStGClick(); });
  connect(PMenuRep->addAction(QStringLiteral("Печать")), &QAction::triggered, this, [this] { MenuPrintClick(); });
  connect(PMenuRep->addAction(QStringLiteral("Карточка взаиморасчетов")), &QAction::triggered, this,
          [this] { MunuRepCardClick(); });
  // For a scroll area the signal gives the point in viewport coordinates, so it is mapped from the
  // viewport; mapping from the table itself would shift the menu.
  SGRep->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(SGRep, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { PMenuRep->popup(SGRep->viewport()->mapToGlobal(p)); });
  connect(ButRef, &QPushButton::clicked, this, [this] { BuildReport(); });
  // The period starts as the current month, its end being the first day of the next: on 17 March
  // it is 1 March to 1 April, and in December the end moves into the new year.
  const QDate today = sys::clock().now().date();
  const QDate first(today.year(), today.month(), 1);
  DTPBegin->setDate(first);
  DTPEnd->setDate(first.addMonths(1));
  resize(480, 600);
  FormCreate();
}

// Rep is assigned only when the build returns, so a failed build leaves the former report standing
// in both Rep and the grid, and the two still agree. The progress callback holds the wait window
// by reference, which is why that window is made outside the try block.
void TFormRepMVJ::BuildReport() {
  TFormDuma duma(this);
  duma.show();
  try {
    Rep = BuildMvjReport(fromQDate(DTPBegin->date()), fromQDate(DTPEnd->date()),
                         [&duma](int pct) { duma.SetGProcInt(pct, 100, 1, 1); });
  } catch (const std::exception&) {
    // The store keeps no money operations: the report is the database's.
    duma.hide();
    ShowMessCode(300);
    return;
  }
  SGRep->clearContents();
  // Row 0 stays empty and line i goes to row i + 1: three lines make four rows, and an empty
  // report leaves the one blank row.
  SGRep->setRowCount(static_cast<int>(Rep.lines.size()) + 1);
  for (int i = 0; i < static_cast<int>(Rep.lines.size()); ++i) {
    const MvjLine& l = Rep.lines[size_t(i)];
    auto* text = new QTableWidgetItem(l.text);
    // A line without a counterparty gets no data, which MunuRepCardClick reads back as 0 and so
    // opens nothing.
    if (l.kod) text->setData(Qt::UserRole, l.kod);
    SGRep->setItem(i + 1, 0, text);
    auto* amount = new QTableWidgetItem(l.amount);
    amount->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    SGRep->setItem(i + 1, 1, amount);
  }
  duma.hide();
}

void TFormRepMVJ::MenuExportExcelStGClick() { ExportGridToExcel(SGRep, this); }

void TFormRepMVJ::MenuExpotCalcStGClick() { ExportGridToCalc(SGRep, this); }

void TFormRepMVJ::MenuPrintClick() {
  try {
    // The local pointer owns the print form while the preview has a bare pointer to it; the form
    // is destroyed when the try block ends. If prepare() returns false, no preview opens and no
    // message is shown.
    std::unique_ptr<report::Report> rep = MakeMvjPrint(Rep);
    if (rep->prepare()) report::showPreviewDialog(this, rep.get(), windowTitle());
  } catch (const std::exception& e) {
    ShowMessage({QStringLiteral("Ошибка"), QString::fromUtf8(e.what()), MsgIcon::Error});
  }
}

void TFormRepMVJ::MunuRepCardClick() {
  // The code sits in column 0 whichever cell of the row is current. With no current row, or on the
  // empty row 0, item() gives null and the code becomes 0.
  const QTableWidgetItem* it = SGRep->item(SGRep->currentRow(), 0);
  const int32_t kod = it ? it->data(Qt::UserRole).toInt() : 0;
  if (kod < 1001) return;
  // The settlement card reports on the reports' client.
  CurParamRec().k = kod;
  // The set is emptied along with the new code, so that clients chosen earlier do not accompany
  // the single one, and both are in place before the window is created.
  CurParamRec().k_set.clear();
  QObject* w = shell::windowRegistry().create({QStringLiteral("TFormMoveKl"), 21, QString(), this, {}});
  if (w) shell::ShowWindowModal(w);
}

// An owner that is not a widget casts to null and the window then has no parent. It deletes itself
// on closing, so a caller must not use the pointer afterwards.
void registerFormRepMVJ(shell::WindowRegistry& r) {
  r.add(QStringLiteral("TFormRepMVJ"), 36, [](QObject* owner, const QVariantList&) -> QObject* {
    auto* w = new TFormRepMVJ(qobject_cast<QWidget*>(owner));
    w->setAttribute(Qt::WA_DeleteOnClose);
    return w;
  });
}

}  // namespace lmw::maker
