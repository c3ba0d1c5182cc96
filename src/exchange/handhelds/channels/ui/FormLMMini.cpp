/*
 * Lets the operator pick one order file from those fetched from the server. The first showEvent
 * runs RefreshOrders, which deletes old orders, downloads new ones, lists the files into Orders
 * and fills the grid. A grid row is an index into Orders, and ShowOrder and BSaveClick both rely
 * on that. The result leaves through SelMiniZFile(), a string held outside the window: accepting
 * writes the chosen path there and BNotSaveClick empties it.
 */
#include "exchange/handhelds/channels/ui/FormLMMini.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>
#include <stdexcept>

#include "base/Dates.h"
#include "base/messages/MessageCatalog.h"
#include "common/ui/windows/FormDuma.h"
#include "exchange/handhelds/channels/OrdersServer.h"
#include "platform/net/HttpClient.h"
#include "platform/sys/Clock.h"

namespace lmw::reps {

TFormLMMini::TFormLMMini(QWidget* parent) : TFormFundament(parent), http_(std::make_unique<net::HttpClient>()) {
  setObjectName(QStringLiteral("FormLMMini"));
  setWindowTitle(QStringLiteral("Заказы"));
  // Thirty seconds, given in milliseconds.
  http_->setTimeoutMs(30000);
  auto* root = new QVBoxLayout(this);
  auto* split = new QSplitter(Qt::Horizontal, this);
  split->setObjectName(QStringLiteral("Splitter1"));
  StGListZ = new QTableWidget(split);
  StGListZ->setObjectName(QStringLiteral("StGListZ"));
  StGListZ->setColumnCount(4);
  StGListZ->setHorizontalHeaderLabels(
      {QStringLiteral("Дата"), QStringLiteral("Номер"), QStringLiteral("IMEI"), QStringLiteral("SIM SN")});
  StGListZ->setSelectionBehavior(QAbstractItemView::SelectRows);
  StGListZ->setSelectionMode(QAbstractItemView::SingleSelection);
  StGListZ->setEditTriggers(QAbstractItemView::NoEditTriggers);
  StGListZ->verticalHeader()->hide();
  MemoDoc = new QPlainTextEdit(split);
  MemoDoc->setObjectName(QStringLiteral("MemoDoc"));
  MemoDoc->setReadOnly(true);
  QFont mono(QStringLiteral("Liberation Mono"));
  mono.setStyleHint(QFont::Monospace);
  MemoDoc->setFont(mono);
  split->addWidget(StGListZ);
  split->addWidget(MemoDoc);
  split->setStretchFactor(1, 2);
  split->setSizes({400, 420});
  const int widths[] = {80, 70, 140, 90};
  for (int c = 0; c < 4; ++c) StGListZ->setColumnWidth(c, widths[c]);
  root->addWidget(split, 1);
  auto* panel1 = new QHBoxLayout;
  BSave = new QPushButton(QStringLiteral("Выбрать"), this);
  BSave->setObjectName(QStringLiteral("BSave"));
  BNotSave = new QPushButton(QStringLiteral("Закрыть"), this);
  BNotSave->setObjectName(QStringLiteral("BNotSave"));
  panel1->addStretch(1);
  panel1->addWidget(BSave);
  panel1->addWidget(BNotSave);
  root->addLayout(panel1);
  connect(BSave, &QPushButton::clicked, this, &TFormLMMini::BSaveClick);
  connect(BNotSave, &QPushButton::clicked, this, &TFormLMMini::BNotSaveClick);
  // Qt reports row -1 when no cell is current, and ShowOrder answers that with an empty text.
  connect(StGListZ, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) { ShowOrder(row); });
  resize(820, 460);
  FormCreate();
  // The core works through the client in http_, which must outlive it. The header declares http_
  // first, so core_ is destroyed before it.
  core_ = std::make_unique<TLMMini>(*http_);
}

// Defined here because the header only forward-declares the types held by unique_ptr, and deleting
// them needs the full definitions.
TFormLMMini::~TFormLMMini() = default;

void TFormLMMini::showEvent(QShowEvent* e) {
  TFormFundament::showEvent(e);
  // Once, when the window first appears, as the orders were fetched then.
  if (!refreshed_) {
    // Set before the fetch, so a failed one is not repeated when the window is shown again.
    refreshed_ = true;
    RefreshOrders();
  }
}

void TFormLMMini::RefreshOrders() {
  TFormDuma duma(this);
  duma.show();
  try {
    duma.SetGProc(5);
    core_->DeleteOldOrders(sys::clock().now());
    duma.SetGProc(20);
    const QStringList skipped = core_->DownloadOrders();
    duma.SetGProc(50);
    // If the cleanup or the download throws, this is not reached and Orders and the grid keep
    // their former content.
    Orders = core_->ListOrderFiles();
    duma.SetGProc(75);
    fillGrid();
    if (!skipped.isEmpty()) {
      // The progress window is hidden before a message box opens. By now the grid is filled, so
      // skipped orders do not hold back the others.
      duma.hide();
      MesInfo(skipped.join(QLatin1Char('\n')));
    }
  } catch (const std::exception& e) {
    duma.hide();
    MesError(QString::fromUtf8(e.what()));
  }
}

void TFormLMMini::fillGrid() {
  StGListZ->setRowCount(int(Orders.size()));
  for (int i = 0; i < int(Orders.size()); ++i) {
    const TRecMiniZ& z = Orders[size_t(i)];
    StGListZ->setItem(i, 0, new QTableWidgetItem(DateToShortStr(z.Dat)));
    StGListZ->setItem(i, 1, new QTableWidgetItem(z.StNom));
    StGListZ->setItem(i, 2, new QTableWidgetItem(z.StID1));
    StGListZ->setItem(i, 3, new QTableWidgetItem(z.StID2));
  }
  if (!Orders.empty()) {
    StGListZ->setCurrentCell(0, 0);
    // Called directly because currentCellChanged stays silent when cell (0, 0) was already
    // current, as it can be on a repeated refresh.
    ShowOrder(0);
  }
}

void TFormLMMini::ShowOrder(int index) {
  // Cleared before the range check, so an index outside Orders leaves the pane blank instead of
  // showing the previous order.
  MemoDoc->clear();
  if (index < 0 || index >= int(Orders.size())) return;
  MemoDoc->setPlainText(core_->ShowOrder(Orders[size_t(index)]).join(QLatin1Char('\n')));
}

QString TFormLMMini::orderFile() const { return SelMiniZFile(); }

void TFormLMMini::BSaveClick() {
  const int row = StGListZ->currentRow();
  // With no usable row, choosing counts as closing without a choice.
  if (Orders.empty() || row < 0 || row >= int(Orders.size())) {
    BNotSaveClick();
    return;
  }
  // Stored before accept(), so that the caller finds the path in OrderFile once the dialog has
  // ended.
  SelMiniZFile() = Orders[size_t(row)].FullName;
  accept();
}

void TFormLMMini::BNotSaveClick() {
  // Emptied so that a path from an earlier choice is not taken for the result of this one.
  SelMiniZFile().clear();
  reject();
}

}  // namespace lmw::reps
