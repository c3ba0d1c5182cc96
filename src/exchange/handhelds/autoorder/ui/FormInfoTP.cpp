/*
 * Shows the representatives of a chosen team in the upper grid and, for the selected one, the
 * unposted orders and documents in two tabs below. The core object loads the lists and formats
 * their cells, and the window only copies the text into table items. The refresh button fills the
 * upper grid, a change of row fills the lower ones, and a double click there opens the document.
 * Grid rows serve directly as indexes into the core's lists, so the grids must keep the core's
 * order and not be sorted on their own.
 */
#include "exchange/handhelds/autoorder/ui/FormInfoTP.h"

#include <vector>
#include <QColor>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/SmallProcs.h"
#include "common/ui/windows/FormDuma.h"
#include "exchange/handhelds/packages/HandheldStorage.h"
#include "exchange/handhelds/autoorder/InfoTP.h"
#include "platform/sys/Clock.h"
#include "shell/WindowRegistry.h"

namespace lmw::reps {

namespace {
QTableWidget* grid(QWidget* owner, const char* name, const QStringList& heads, const std::vector<int>& widths) {
  auto* g = new QTableWidget(owner);
  g->setObjectName(QLatin1String(name));
  g->setColumnCount(int(heads.size()));
  g->setHorizontalHeaderLabels(heads);
  for (int c = 0; c < int(widths.size()); ++c) g->setColumnWidth(c, widths[size_t(c)]);
  g->setSelectionBehavior(QAbstractItemView::SelectRows);
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  return g;
}
}  // namespace

TFormInfoTP::TFormInfoTP(QWidget* parent) : TFormFundament(parent), core_(std::make_unique<TInfoTP>()) {
  setObjectName(QStringLiteral("FormInfoTP"));
  // The date must be set before the upper grid is made, because its headings are built from
  // SelDat.
  core_->SelDat = sys::clock().now().date();
  auto* root = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  ComBoxTeam = new QComboBox(this);
  core_->LoadTeams();
  // The first team entry stays out of the sort and on top: X, C, A is listed as X, A, C. LoadTeams
  // has to leave at least one entry, since front() is taken unconditionally.
  QStringList teams = core_->Teams.mid(1);
  teams.sort();
  ComBoxTeam->addItem(core_->Teams.front());
  ComBoxTeam->addItems(teams);
  ButRef = new QPushButton(QStringLiteral("Обновить"), this);
  top->addWidget(new QLabel(QStringLiteral("Команда"), this));
  top->addWidget(ComBoxTeam, 1);
  top->addWidget(ButRef);
  root->addLayout(top);
  // Two wide columns and 21 narrow ones make 23, the count FillAgents loops over, so change both
  // together.
  std::vector<int> w{30, 250};
  for (int i = 0; i < 21; ++i) w.push_back(30);
  StGInfo = grid(this, "StGInfo", TInfoTP::InfoHeadings(core_->SelDat), w);
  root->addWidget(StGInfo, 2);
  PControl = new QTabWidget(this);
  StGProblem = grid(PControl, "StGProblem",
                    {QStringLiteral("Дата заказа"), QStringLiteral("N док-та"), QStringLiteral("Покупатель"),
                     QStringLiteral("Примечание")},
                    {80, 80, 150, 400});
  StGDoc = grid(PControl, "StGDoc",
                {QStringLiteral("Дата заказа"), QStringLiteral("Дата док-та"), QStringLiteral("N док-та"),
                 QStringLiteral("Дата доставки"), QStringLiteral("Статус"), QStringLiteral("Покупатель")},
                {80, 80, 80, 80, 80, 150});
  PControl->addTab(StGProblem, QStringLiteral("Непроведенные заказы"));
  PControl->addTab(StGDoc, QStringLiteral("Список документов"));
  root->addWidget(PControl, 1);
  connect(ButRef, &QPushButton::clicked, this, &TFormInfoTP::FillAgents);
  // Moving between cells of one row reloads nothing; only a new row does.
  connect(StGInfo, &QTableWidget::currentCellChanged, this, [this](int row, int, int prev) {
    if (row != prev) FillAgentDocs();
  });
  // A double click reloads the row that is already current, for which no row change is signalled.
  connect(StGInfo, &QTableWidget::cellDoubleClicked, this, [this] { FillAgentDocs(); });
  connect(StGProblem, &QTableWidget::cellDoubleClicked, this, [this](int row) {
    if (row >= 0 && row < int(core_->Problems.size())) OpenDocument(core_->Problems[size_t(row)].DocNom);
  });
  connect(StGDoc, &QTableWidget::cellDoubleClicked, this, [this](int row) {
    if (row >= 0 && row < int(core_->Docs.size())) OpenDocument(core_->Docs[size_t(row)].DocNom);
  });
  setWindowTitle(ModeCaption(QStringLiteral("Управление заказами")));
  resize(1100, 640);
  FormCreate();
}

// Defined here because the header only declares TInfoTP, and unique_ptr needs the complete type to
// delete it.
TFormInfoTP::~TFormInfoTP() = default;

void TFormInfoTP::FillAgents() {
  {
    // The inner block ends the wait window's life before the grids are refilled.
    TFormDuma wait(this);
    wait.SetGProcInt(10, 100, 1, 1);
    core_->FillAgents(ComBoxTeam->currentText());
  }
  StGInfo->setRowCount(int(core_->Agents.size()));
  const QColor silver(192, 192, 192);
  for (int r = 0; r < int(core_->Agents.size()); ++r)
    for (int c = 0; c < 23; ++c) {
      auto* it = new QTableWidgetItem(core_->InfoCell(c, r));
      if (TInfoTP::InfoSilver(c)) it->setBackground(silver);
      if (core_->InfoRed(c, r)) it->setForeground(Qt::red);
      // The table owns its items and deletes the one replaced, so refilling needs no cleanup.
      StGInfo->setItem(r, c, it);
    }
  // The lower rows belonged to the earlier load, so they are cleared until a representative is
  // picked again.
  StGProblem->setRowCount(0);
  StGDoc->setRowCount(0);
}

void TFormInfoTP::FillAgentDocs() {
  const int r = StGInfo->currentRow();
  // With no current row currentRow() is -1, and the lower grids stay as they are.
  if (r < 0 || r >= int(core_->Agents.size())) return;
  core_->FillAgentDocs(core_->Agents[size_t(r)].Kod);
  StGProblem->setRowCount(int(core_->Problems.size()));
  for (int i = 0; i < int(core_->Problems.size()); ++i)
    for (int c = 0; c < 4; ++c) StGProblem->setItem(i, c, new QTableWidgetItem(core_->ProblemCell(c, i)));
  StGDoc->setRowCount(int(core_->Docs.size()));
  for (int i = 0; i < int(core_->Docs.size()); ++i)
    for (int c = 0; c < 6; ++c) StGDoc->setItem(i, c, new QTableWidgetItem(core_->DocCell(c, i)));
}

void TFormInfoTP::OpenDocument(int32_t docNom) {
  // Numbers below 1 name no document, so nothing opens.
  if (docNom < 1) return;
  QObject* w = shell::windowRegistry().create({QStringLiteral("TFormNaklNal"), 12, QString(), this, {docNom}});
  if (w) shell::ShowWindowModal(w);
}

void registerInfoTPWindows(shell::WindowRegistry& r) {
  r.add(QStringLiteral("TFormInfoTP"), 31, [](QObject* owner, const QVariantList&) -> QObject* {
    auto* w = new TFormInfoTP(qobject_cast<QWidget*>(owner));
    w->setAttribute(Qt::WA_DeleteOnClose, true);
    return w;
  });
}

}  // namespace lmw::reps
