/*
 * Shows the journal of web orders in a grid and hands the work behind each button to the TGetSI
 * core, whose progress lines go to the read-only log below. The core's Mag vector is the shared
 * state: drawMag writes record r into grid row r, and the handlers use the current row as an index
 * back into Mag. Rows must therefore stay in Mag order; sorting the grid itself would make a
 * handler act on another order. Fetching, processing and marking end in a redraw, while
 * synchronising leaves the grid as it is.
 */
#include "exchange/web/portal/ui/FormGetSI.h"

#include <QApplication>
#include <QColor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/NumberText.h"
#include "shell/WindowRegistry.h"

namespace lmw::web {

TFormGetSI::TFormGetSI(QWidget* parent) : TFormFundament(parent) {
  setObjectName(QStringLiteral("FormGetSI"));
  setWindowTitle(QStringLiteral("Получение и обработка заказов"));
  resize(1100, 640);
  auto* l = new QVBoxLayout(this);
  auto* b = new QHBoxLayout;
  auto add = [&](const QString& caption) {
    auto* p = new QPushButton(caption, this);
    b->addWidget(p);
    return p;
  };
  ButGetOfServer = add(QStringLiteral("Получить заказы с сервера"));
  ButRunInv = add(QStringLiteral("Обработать новые заказы"));
  ButReg = add(QStringLiteral("Отметить документ"));
  ButVideo = add(QStringLiteral("Показать документ"));
  ButSinc = add(QStringLiteral("Синхронизировать заказы с интернет-магазином"));
  b->addStretch(1);
  l->addLayout(b);
  StGMag = new QTableWidget(this);
  StGMag->setObjectName(QStringLiteral("StGMag"));
  StGMag->setColumnCount(12);
  StGMag->setHorizontalHeaderLabels(
      {QStringLiteral("N заказа"), QStringLiteral("Дата"), QStringLiteral("Дата доставки"),
       QStringLiteral("Покупатель"), QStringLiteral("Статус"), QStringLiteral("Секция"),
       QStringLiteral("Сумма заказа"), QStringLiteral("Сумма накладной"), QStringLiteral("N накладной"),
       QStringLiteral("Информация"), QStringLiteral("Примечание покупателя"),
       QStringLiteral("Информация об оплате")});
  StGMag->setSelectionBehavior(QAbstractItemView::SelectRows);
  StGMag->setSelectionMode(QAbstractItemView::SingleSelection);
  StGMag->setEditTriggers(QAbstractItemView::NoEditTriggers);
  StGMag->verticalHeader()->hide();
  l->addWidget(StGMag, 3);
  MemoInfo = new QPlainTextEdit(this);
  MemoInfo->setReadOnly(true);
  l->addWidget(MemoInfo, 1);
  // Built after MemoInfo, which the callback writes to, and before LoadMag, which needs the core.
  // Handling pending events after each line lets the log repaint while the core call that reported
  // it is still running.
  core_ = std::make_unique<TGetSI>([this](const QString& s) {
    MemoInfo->appendPlainText(s);
    QApplication::processEvents();
  });
  connect(ButGetOfServer, &QPushButton::clicked, this, [this] { ButGetOfServerClick(); });
  connect(ButRunInv, &QPushButton::clicked, this, [this] { ButRunInvClick(); });
  connect(ButReg, &QPushButton::clicked, this, [this] { ButRegClick(); });
  connect(ButVideo, &QPushButton::clicked, this, [this] { StGMagDblClick(); });
  connect(StGMag, &QTableWidget::cellDoubleClicked, this, [this] { StGMagDblClick(); });
  connect(ButSinc, &QPushButton::clicked, this, [this] { ButSincClick(); });
  LoadMag();
  FormCreate();
}

TFormGetSI::~TFormGetSI() = default;

// Column numbers follow the order of the header labels in the constructor, so adding or moving a
// column means changing both, and the count of 12 in drawMag as well.
QString TFormGetSI::Cell(const TRecInvZag& z, int col) {
  switch (col) {
    case 0: return QString::number(z.ID);
    case 1: return OrderDateText(z.DocDate);
    case 2: return OrderDateText(z.DelivDate);
    case 3: return z.KlientName;
    case 4: return OrderStatusText(z.Status);
    case 5: return QString::number(z.Sek);
    case 6: return FmtNumN(1, 2, z.InvSum).trimmed();
    case 7: return FmtNumN(1, 2, z.DocSum).trimmed();
    case 8: return QString::number(z.DocN);
    case 9: return z.Prim2;
    case 10: return z.Prim1;
    case 11: return OrderPayText(z);
    default: return {};
  }
}

void TFormGetSI::drawMag() {
  // The selection is kept by row number, not by order ID. With row 9 selected and only 8 records
  // left, the check after the loop fails and no row is selected again.
  const int keep = StGMag->currentRow();
  StGMag->setRowCount(int(core_->Mag.size()));
  for (int r = 0; r < int(core_->Mag.size()); ++r) {
    const TRecInvZag& z = core_->Mag[size_t(r)];
    for (int c = 0; c < 12; ++c) {
      auto* it = new QTableWidgetItem(Cell(z, c));
      if (c == 6 || c == 7) it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      if (z.FlagWork == 1) it->setBackground(QColor(192, 220, 192));
      // The table takes ownership of the new item and deletes the one it replaces, so repeated
      // redraws do not pile up items.
      StGMag->setItem(r, c, it);
    }
  }
  if (keep >= 0 && keep < StGMag->rowCount()) StGMag->selectRow(keep);
}

void TFormGetSI::LoadMag() {
  core_->LoadMag();
  drawMag();
}

void TFormGetSI::ButGetOfServerClick() {
  core_->GetNewInv();
  // States are sent after the fetch, and the journal is read again last, so the grid shows what
  // both calls left in storage.
  core_->SendInvInfo();
  LoadMag();
}

void TFormGetSI::ButRunInvClick() {
  core_->RunNewInv();
  core_->SendInvInfo();
  drawMag();
}

void TFormGetSI::ButRegClick() {
  const int r = StGMag->currentRow();
  if (r < 0) return;
  core_->MarkInv(size_t(r));
  drawMag();
}

void TFormGetSI::StGMagDblClick() {
  const int r = StGMag->currentRow();
  if (r < 0 || r >= int(core_->Mag.size())) return;
  const int32_t docN = core_->Mag[size_t(r)].DocN;
  // Without a positive invoice number there is no document to open, so the button and the double
  // click both do nothing.
  if (docN <= 0) return;
  QObject* w = shell::windowRegistry().create({QStringLiteral("TFormNaklNal"), 12, QString(), this, {docN}});
  if (w) shell::ShowWindowModal(w);
}

void TFormGetSI::ButSincClick() { core_->SincOrders(); }

}  // namespace lmw::web
