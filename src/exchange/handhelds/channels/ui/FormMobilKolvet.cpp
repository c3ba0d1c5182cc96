/*
 * Runs three tabs of handheld work: exchange with the price server, turning received orders into
 * invoices, and printing price tags. The window keeps Orders and Tags in the same order as their
 * grids, so a grid row serves directly as an index into the vector. Server work goes through
 * exchange(), which passes the host to the core, reports errors and handles the pressed button,
 * while the core writes its progress into MemoInfo through the Log callback. Orders are listed
 * again on request and after archiving; Tags are read once, in the constructor.
 */
#include "exchange/handhelds/channels/ui/FormMobilKolvet.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <stdexcept>

#include "base/messages/MessageBox.h"
#include "base/messages/MessageCatalog.h"
#include "base/NumberText.h"
#include "docs/cash/ui/FormNaklNal.h"
#include "exchange/handhelds/channels/PriceServer.h"
#include "exchange/handhelds/channels/PriceTags.h"
#include "platform/net/HttpClient.h"
#include "platform/report/Report.h"
#include "platform/report/ui/PreviewWidget.h"
#include "print/tags/TagList.h"
#include "shell/WindowRegistry.h"

namespace lmw::reps {

namespace {

// Gives both tables the same behaviour: read-only cells and one whole row selected at a time. The
// number of titles sets the number of columns.
QTableWidget* grid(QWidget* parent, const char* name, const QStringList& titles) {
  auto* g = new QTableWidget(parent);
  g->setObjectName(QLatin1String(name));
  g->setColumnCount(int(titles.size()));
  g->setHorizontalHeaderLabels(titles);
  g->setSelectionBehavior(QAbstractItemView::SelectRows);
  g->setSelectionMode(QAbstractItemView::SingleSelection);
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  g->verticalHeader()->hide();
  g->horizontalHeader()->setStretchLastSection(true);
  return g;
}

// The table takes ownership of the new item and deletes the one it replaces, so refilling a grid
// leaks nothing.
void cell(QTableWidget* g, int r, int c, const QString& text) { g->setItem(r, c, new QTableWidgetItem(text)); }

QPushButton* button(QWidget* parent, const char* name, const QString& text) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(QLatin1String(name));
  return b;
}

}  // namespace

TFormMobilKolvet::TFormMobilKolvet(QWidget* parent)
    : TFormFundament(parent), http_(std::make_unique<net::HttpClient>()) {
  setObjectName(QStringLiteral("FormMobilKolvet"));
  setWindowTitle(QStringLiteral("Работа с КПК (набор расходных накладных)"));
  http_->setTimeoutMs(60000);
  // The core uses the client in http_, so it is created after it. As http_ is declared first in
  // the header, the core is also destroyed first.
  core_ = std::make_unique<TMobilKolvet>(*http_);
  auto* root = new QVBoxLayout(this);
  PageControl1 = new QTabWidget(this);
  root->addWidget(PageControl1);

  auto* tab1 = new QWidget;
  auto* v1 = new QVBoxLayout(tab1);
  auto* panel1 = new QHBoxLayout;
  panel1->addWidget(new QLabel(QStringLiteral("Сервер"), tab1));
  EdServer = new QLineEdit(tab1);
  EdServer->setObjectName(QStringLiteral("EdServer"));
  panel1->addWidget(EdServer, 1);
  ButSend = button(tab1, "ButSend", QStringLiteral("Отправить данные на сервер"));
  ButLoad = button(tab1, "ButLoad", QStringLiteral("Получить данные с сервера"));
  panel1->addWidget(ButSend);
  panel1->addWidget(ButLoad);
  v1->addLayout(panel1);
  MemoInfo = new QPlainTextEdit(tab1);
  MemoInfo->setObjectName(QStringLiteral("MemoInfo"));
  MemoInfo->setReadOnly(true);
  v1->addWidget(MemoInfo, 1);
  PageControl1->addTab(tab1, QStringLiteral("Отправка/получение данных"));

  auto* tab2 = new QWidget;
  auto* v2 = new QVBoxLayout(tab2);
  auto* panel2 = new QHBoxLayout;
  ButRunNkl = button(tab2, "ButRunNkl", QStringLiteral("Создать накладную"));
  ButMove = button(tab2, "ButMove", QStringLiteral("Переместить в архив"));
  ButRef = button(tab2, "ButRef", QStringLiteral("Обновить список"));
  panel2->addWidget(ButRunNkl);
  panel2->addWidget(ButMove);
  panel2->addWidget(ButRef);
  panel2->addStretch(1);
  v2->addLayout(panel2);
  StGList = grid(tab2, "StGList",
                 {QStringLiteral("N"), QStringLiteral("  Оператор"), QStringLiteral("  Примечание"),
                  QStringLiteral("N заказа"), QStringLiteral("Кол-во"), QStringLiteral("Сумма")});
  // One width for each of the six titles above; the loop limit must follow if a column is added.
  const int widths[] = {40, 180, 220, 80, 80, 80};
  for (int c = 0; c < 6; ++c) StGList->setColumnWidth(c, widths[c]);
  v2->addWidget(StGList, 1);
  PageControl1->addTab(tab2, QStringLiteral("Обработка полученных данных"));

  auto* tab3 = new QWidget;
  auto* v3 = new QVBoxLayout(tab3);
  StGListCen = grid(tab3, "StGListCen", {QStringLiteral("N"), QStringLiteral("Наименование"), QStringLiteral("Цена"),
                                         QStringLiteral("Цена 2")});
  StGListCen->setColumnWidth(0, 70);
  StGListCen->setColumnWidth(1, 380);
  StGListCen->setColumnWidth(2, 100);
  v3->addWidget(StGListCen, 1);
  auto* panel3 = new QHBoxLayout;
  ButPrintAllMini = button(tab3, "ButPrintAllMini", QStringLiteral("Печать всех"));
  ButPrintAllMini->setToolTip(QStringLiteral("Печать всех ценников из списка"));
  ButPrintMini = button(tab3, "ButPrintMini", QStringLiteral("Печать 1-го"));
  ButPrintMini->setToolTip(QStringLiteral("Печать одного ценника из списка"));
  EdCountMini = new QLineEdit(QStringLiteral("1"), tab3);
  EdCountMini->setObjectName(QStringLiteral("EdCountMini"));
  EdCountMini->setMaximumWidth(60);
  ComBoxType = new QComboBox(tab3);
  ComBoxType->setObjectName(QStringLiteral("ComBoxType"));
  // MakeTagReport receives the index of the chosen item, so the order of these entries selects the
  // kind of tag and must not be changed on its own.
  ComBoxType->addItems({QStringLiteral("большой ценник (1)"), QStringLiteral("большой ценник (2)"),
                        QStringLiteral("маленький ценник (1)"), QStringLiteral("маленький ценник (2)")});
  panel3->addWidget(ButPrintAllMini);
  panel3->addWidget(ButPrintMini);
  panel3->addWidget(EdCountMini);
  panel3->addWidget(ComBoxType);
  panel3->addStretch(1);
  v3->addLayout(panel3);
  PageControl1->addTab(tab3, QStringLiteral("Печать ценников/этикеток"));

  connect(ButSend, &QPushButton::clicked, this, &TFormMobilKolvet::ButSendClick);
  connect(ButLoad, &QPushButton::clicked, this, &TFormMobilKolvet::ButLoadClick);
  connect(ButRef, &QPushButton::clicked, this, &TFormMobilKolvet::ButRefClick);
  connect(ButRunNkl, &QPushButton::clicked, this, &TFormMobilKolvet::ButRunNklClick);
  connect(ButMove, &QPushButton::clicked, this, &TFormMobilKolvet::ButMoveClick);
  connect(ButPrintAllMini, &QPushButton::clicked, this, &TFormMobilKolvet::ButPrintAllMiniClick);
  connect(ButPrintMini, &QPushButton::clicked, this, &TFormMobilKolvet::ButPrintMiniClick);
  // Set once MemoInfo exists, because the callback writes to it without a check. The captured
  // window owns the core, so the pointer stays valid for the callback's calls.
  core_->Log = [this](const QString& s) { MemoInfo->appendPlainText(s); };
  resize(760, 480);
  FormCreate();
  EdServer->setText(PriceServerHost());
  RefreshTags();
  RefreshOrderList();
  PageControl1->setCurrentIndex(0);
}

// The unique_ptr members point to types that the header only forward-declares, so the destructor
// has to be defined where they are complete.
TFormMobilKolvet::~TFormMobilKolvet() = default;

void TFormMobilKolvet::closeEvent(QCloseEvent* e) {
  try {
    // The host is stored only on closing. Exchanges before that use the text of the field
    // directly, whether or not it has been saved.
    SetPriceServerHost(EdServer->text());
  } catch (const std::exception&) {
    // The host is typed again next time.
  }
  TFormFundament::closeEvent(e);
}

// A blank server leaves the pressed button disabled, as the message says
// what to do first.
void TFormMobilKolvet::exchange(QPushButton* b, const std::function<void()>& run) {
  // Disabled for the whole run, so the same exchange cannot be started again by its button while
  // it is still working.
  b->setEnabled(false);
  MemoInfo->clear();
  if (EdServer->text().trimmed().isEmpty()) {
    MemoInfo->appendPlainText(QStringLiteral("Необходимо задать сервер."));
    return;
  }
  // Taken anew at each press, so an edited host applies at once.
  core_->Server = EdServer->text();
  // A standard exception ends here as a message, which lets the code go on and enable the button
  // again.
  try {
    run();
  } catch (const std::exception& e) {
    MesError(QString::fromUtf8(e.what()));
  }
  b->setEnabled(true);
}

void TFormMobilKolvet::ButSendClick() {
  exchange(ButSend, [this] {
    MemoInfo->appendPlainText(QStringLiteral("Подготовка данных началась."));
    // The file must be made before it can be sent. If making it throws, the sending is skipped and
    // exchange() shows the error.
    core_->MakePriceFile();
    MemoInfo->appendPlainText(QStringLiteral("Подготовка данных завершена."));
    MemoInfo->appendPlainText(QStringLiteral("Прайс-лист сформирован."));
    core_->SendPriceToServer();
  });
}

void TFormMobilKolvet::ButLoadClick() {
  // This fetches the orders but does not touch the order grid, which shows them after ButRefClick.
  exchange(ButLoad, [this] { core_->LoadOrdersFromServer(); });
}

void TFormMobilKolvet::ButRefClick() { RefreshOrderList(); }

void TFormMobilKolvet::RefreshOrderList() {
  // Orders is replaced as a whole and the grid rebuilt from it in the same order, because
  // selectedOrder() turns a row into an index.
  Orders = core_->RefreshOrderList();
  StGList->setRowCount(int(Orders.size()));
  for (int i = 0; i < int(Orders.size()); ++i) {
    const TRecZF& z = Orders[size_t(i)];
    cell(StGList, i, 0, QString::number(i + 1));
    cell(StGList, i, 1, z.NabName);
    cell(StGList, i, 2, z.Prim);
    cell(StGList, i, 3, QString::number(z.ZNum));
    cell(StGList, i, 4, FmtNumPoint(8, 0, z.ItCount));
    cell(StGList, i, 5, FmtNumPoint(8, 0, z.ItSum));
  }
  // A row that is still current stays so; the first one is selected only when there is none.
  if (!Orders.empty() && StGList->currentRow() < 0) StGList->selectRow(0);
}

void TFormMobilKolvet::RefreshTags() {
  Tags = print::LoadTagList();
  // The trip through int64_t cuts off a fractional part, so 17.9 would become 17.
  for (TListCenElem& t : Tags) t.RecL.setNN(double(int64_t(t.RecL.NN())));
  // The vector itself is sorted, not just the view, since print() uses the grid row as an index
  // into Tags. Tags of equal name stay in the order they were loaded.
  std::stable_sort(Tags.begin(), Tags.end(),
                   [](const TListCenElem& a, const TListCenElem& b) { return a.RecL.Name() < b.RecL.Name(); });
  StGListCen->setRowCount(int(Tags.size()));
  for (int i = 0; i < int(Tags.size()); ++i) {
    const TListCenElem& t = Tags[size_t(i)];
    cell(StGListCen, i, 0, print::TagRowNumber(i + 1, t.FSel));
    cell(StGListCen, i, 1, t.GetNameAndSale());
    // Padded with spaces to eight characters with two decimals: 12.5 becomes three spaces and
    // 12.50.
    cell(StGListCen, i, 2, QString::asprintf("%8.2f", t.RecL.Cen()));
    cell(StGListCen, i, 3, QString::asprintf("%8.2f", t.DopCen));
  }
  if (!Tags.empty()) StGListCen->selectRow(0);
}

int TFormMobilKolvet::selectedOrder() const {
  const int r = StGList->currentRow();
  // Falls back to the first order when no valid row is current, and gives -1 only for an empty
  // list. With three orders, row 2 gives 2 and row -1 gives 0.
  return r >= 0 && r < int(Orders.size()) ? r : (Orders.empty() ? -1 : 0);
}

void TFormMobilKolvet::ButRunNklClick() {
  const int row = selectedOrder();
  if (row < 0) return;
  QObject* o = shell::windowRegistry().create({QStringLiteral("TFormNaklNal"), 12, QString(), this, {}});
  auto* w = dynamic_cast<TFormNaklNal*>(o);
  // The registry returns a plain QObject. If it is not the expected invoice window it is deleted
  // here, and deleting a null pointer does nothing.
  if (!w) {
    delete o;
    return;
  }
  // A reference to the window's own invoice: what is filled in below belongs to w, which therefore
  // has to stay alive throughout.
  TNaklNal& nk = w->Nal();
  nk.FlagUseSelectN = false;
  w->show();
  nk.RedNew();
  try {
    // Each message returned by the filling is shown in a box of its own, and the invoice remains
    // open.
    for (const QString& m : TMobilKolvet::FillInvoiceFromOrder(Orders[size_t(row)].FName, nk))
      ShowMessage({QStringLiteral("Внимание !"), m, MsgIcon::Information});
  } catch (const std::exception& e) {
    MesError(QString::fromUtf8(e.what()));
  }
  // Done after a failure too, so the operator sees whatever had been filled in before the error.
  w->RefreshGrids();
  w->ShowHeader();
  LastInvoice = w;
}

void TFormMobilKolvet::ButMoveClick() {
  const int row = selectedOrder();
  if (row < 0) return;
  try {
    core_->MoveOrderToArchive(Orders[size_t(row)].FName);
  } catch (const std::exception& e) {
    MesError(QString::fromUtf8(e.what()));
  }
  // The list is read again even when the move failed, so the grid shows what the core reports now.
  RefreshOrderList();
}

void TFormMobilKolvet::print(bool one) {
  // No current row gives -1, which is raised to 0 here because -1 passed on below means all tags.
  const int sel = std::max(0, StGListCen->currentRow());
  QString error;
  std::unique_ptr<report::Report> r =
      MakeTagReport(Tags, ComBoxType->currentIndex(), one ? sel : -1, TagCopies(EdCountMini->text()), &error);
  if (!r) {
    // An empty tag list ends silently, even if an error text was set.
    if (!error.isEmpty() && !Tags.empty()) MesError(error);
    return;
  }
  // The report belongs to r and is destroyed when this method returns, so a callback must not keep
  // the reference.
  if (OnPreview)
    OnPreview(*r);
  else
    report::showPreviewDialog(this, r.get(), ComBoxType->currentText());
}

void TFormMobilKolvet::ButPrintAllMiniClick() { print(false); }

void TFormMobilKolvet::ButPrintMiniClick() {
  // With no tags, row 0 would not exist, so a single print stops before it reaches print().
  if (Tags.empty()) return;
  print(true);
}

}  // namespace lmw::reps
