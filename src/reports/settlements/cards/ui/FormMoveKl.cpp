/*
 * Runs the client settlement card from its conditions to the text, the grid and the printable
 * report. The constructor lays out the controls, showEvent presets them each time the program
 * shows the window, and Work() copies them into Core, runs it and displays the results. The client
 * is kept in the shared ParamRec().k, and the last choice also in MoveKlChoice(), so that the next
 * pick can open at the same place. PaintGrid colours what ShowSettleViews has put into the grid
 * and therefore has to run after it.
 */
#include "reports/settlements/cards/ui/FormMoveKl.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>

#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "base/SmallProcs.h"
#include "clients/KlientChoiceMemo.h"
#include "clients/KlientDir.h"
#include "clients/ui/FormKlient.h"
#include "model/clients/KlientLookup.h"
#include "platform/report/Report.h"
#include "reports/framework/RepConditions.h"
#include "reports/settlements/SettlementStorage.h"
#include "reports/settlements/ui/SettleUi.h"

namespace lmw::reports {

TFormMoveKl::TFormMoveKl(QWidget* parent) : TFormRepStandart(parent) {
  setObjectName(QStringLiteral("FormMoveKl"));
  setWindowTitle(QStringLiteral("Карточка взаиморасчетов"));
  PrintFN = QStringLiteral("karta1-FormMoveKl.txt");
  if (BSh) {
    BSh->setVisible(false);
    BSh->setEnabled(false);
  }
  if (LabSh) LabSh->setVisible(false);
  if (BKl) {
    // Drops the click handlers the base connected to this window, so that one click does not run
    // both the base choice and BKlClickMoveKl.
    disconnect(BKl, nullptr, this, nullptr);
    connect(BKl, &QPushButton::clicked, this, &TFormMoveKl::BKlClickMoveKl);
  }
  auto* form = new QFormLayout;
  ComBoxOrg = new QComboBox(SheetOptions);
  ComBoxOrg->setObjectName(QStringLiteral("ComBoxOrg"));
  form->addRow(QStringLiteral("Организация (для выбора)"), ComBoxOrg);
  // Each call appends its checkbox to OptionsBox at once, so the order of the calls is the order
  // on the page.
  auto box = [this](const char* name, const QString& text) {
    auto* c = new QCheckBox(text, SheetOptions);
    c->setObjectName(QLatin1String(name));
    OptionsBox->addWidget(c);
    return c;
  };
  OptionsBox->addLayout(form);
  CBoxTov = box("CBoxTov", QStringLiteral("Детализация накладных по товарам"));
  CBoxA = box("CBoxA", QStringLiteral("Акт сверки взаиморасчетов"));
  ComBoxVP = new QComboBox(SheetOptions);
  ComBoxVP->setObjectName(QStringLiteral("ComBoxVP"));
  // Work() passes the index and not the text, so "вид 1" reaches Core as 0 and "вид 3" as 2.
  ComBoxVP->addItems({QStringLiteral("вид 1"), QStringLiteral("вид 2"), QStringLiteral("вид 3")});
  OptionsBox->addWidget(ComBoxVP);
  auto* texts = new QFormLayout;
  auto edit = [this, texts](const char* name, const QString& caption) {
    auto* e = new QLineEdit(SheetOptions);
    e->setObjectName(QLatin1String(name));
    texts->addRow(caption, e);
    return e;
  };
  EdDirector = edit("EdDirector", QStringLiteral("Руководитель"));
  EdGlavBuh = edit("EdGlavBuh", QStringLiteral("Глав.бухгалтер"));
  EdOrg = edit("EdOrg", QStringLiteral("Организация"));
  EdKl = edit("EdKl", QStringLiteral("Клиент"));
  EdDog = edit("EdDog", QStringLiteral("Договор"));
  OptionsBox->addLayout(texts);
  CBoxSF = box("CBoxSF", QStringLiteral("Использовать номера счет-фактур"));
  CBoxColor = box("CBoxColor", QStringLiteral("Выделение долгов цветом"));
  CBoxNotLink = box("CBoxNotLink", QStringLiteral("Не связывать оплату с документом"));
  MenuVideo = new QAction(QStringLiteral("Показать документ"), this);
  MenuVideo->setObjectName(QStringLiteral("MenuVideo"));
  StGrid->addAction(MenuVideo);
  StGrid->setContextMenuPolicy(Qt::ActionsContextMenu);
  connect(MenuVideo, &QAction::triggered, this, &TFormMoveKl::MenuVideoClick);
  connect(StGrid, &QTableWidget::cellDoubleClicked, this, [this](int, int) { MenuVideoClick(); });
  // Leaving the conditions for another page runs the card.
  connect(PCReport->tabBar(), &QTabBar::tabBarClicked, this, [this](int to) {
    if (PCReport->currentWidget() == SheetOptions && to >= 0 && PCReport->widget(to) != SheetOptions) ButtonWorkClick();
  });
  FormCreate();
  // Itemising invoices needs document lines from the storage. The box is cleared as well as
  // disabled, so Work() passes false and not a tick the user could no longer remove.
  if (!settlementStorage().ReadsDocumentLines()) {
    CBoxTov->setChecked(false);
    CBoxTov->setEnabled(false);
  }
  setWindowTitle(ModeCaption(windowTitle()));
}

// Destroying FRMoveKl needs report::Report as a complete type, which Report.h provides here.
TFormMoveKl::~TFormMoveKl() = default;

void TFormMoveKl::showEvent(QShowEvent* e) {
  if (!e->spontaneous()) {
    TParamRec& p = ParamRec();
    // Drops an account left in the shared record by another report, as this window offers no
    // account choice to change it.
    p.h = -1;
    // With no client chosen yet the card starts on code 1001, the first one above the range that
    // BKlClickMoveKl treats as groups.
    if (p.k == -1) p.k = 1001;
    const Globals& g = globals();
    if (RGValRub) {
      RGValRub->setVisible(g.FlagUseVal || g.FlagUseVal2);
      // FlagUseVal2 alone is enough to show the choice, and it also preselects the second button.
      SetRadioIndex(RGValRub, g.FlagUseVal2 ? 1 : 0);
    }
    ComBoxOrg->clear();
    ComBoxOrg->addItem(QStringLiteral("(все)"), 1000);
    for (const auto& [name, code] : KlientDir().LoadOrgStrings()) ComBoxOrg->addItem(name, code);
    ComBoxOrg->setCurrentIndex(0);
  }
  TFormRepStandart::showEvent(e);
}

void TFormMoveKl::BKlClickMoveKl() {
  TKlChoiceMemo& memo = MoveKlChoice();
  // With a remembered group and client the directory opens on them; if either is missing it opens
  // in the other mode without a starting place.
  const std::optional<Pk> r =
      memo.GrKod > 0 && memo.Kod > 0 ? PickInDirectory(2, memo.GrKod, this, memo.Kod) : PickInDirectory(3, -1, this);
  if (!r || r->kod() == -1) return;
  const int32_t c = r->kod();
  ParamRec().k = c;
  // When entries are marked in the directory the label says so instead of naming one client,
  // though the single code is still stored in the record and the memo.
  if (LabKl) LabKl->setText(MarkedKlList().empty() ? NameKl(c, false) : QStringLiteral("Выборка"));
  memo.Kod = c;
  // Codes above 1000 are single clients whose group is looked up; lower ones are groups
  // themselves. So 1205 stores GrupKl(1205), while 101 stores 101.
  memo.GrKod = c > 1000 ? KlientDir().GrupKl(c) : c;
}

void TFormMoveKl::Work() {
  TMoveKl& c = Core;
  c.ComponentName = objectName();
  const int org = ComBoxOrg->count() > 0 ? ComBoxOrg->currentData().toInt() : 1000;
  // Core numbers organisations from the list code less 101, so 102 becomes 1; 1000 stays as the
  // mark for all of them.
  c.SelOrg = org == 1000 ? 1000 : org - 101;
  c.OrgText = ComBoxOrg->count() > 0 ? ComBoxOrg->currentText() : QStringLiteral("(все)");
  // A hidden choice counts as 0 whichever button is set. isVisible() is also false while an
  // ancestor widget is hidden.
  c.RGValRub = RGValRub && RGValRub->isVisible() ? RadioIndex(RGValRub) : 0;
  c.CBoxTov = CBoxTov->isChecked();
  c.CBoxA = CBoxA->isChecked();
  c.ComBoxVP = ComBoxVP->currentIndex();
  c.CBoxSF = CBoxSF->isChecked();
  c.CBoxColor = CBoxColor->isChecked();
  c.CBoxNotLink = CBoxNotLink->isChecked();
  c.EdDirector = EdDirector->text();
  c.EdGlavBuh = EdGlavBuh->text();
  c.EdOrg = EdOrg->text();
  c.EdKl = EdKl->text();
  c.EdDog = EdDog->text();
  c.progress = SettleProgress(this);
  c.Work();
  ShowSettleViews(*this, c.PrintFN, c.StGrid);
  PaintGrid();
  // The preview shows the new page before the old report goes; a page that
  // could not be prepared leaves the last one.
  QString error;
  if (std::unique_ptr<report::Report> fresh = PrepareFRMoveKl(c, &error)) {
    ShowFastReport(fresh.get());
    // From here GetFR() returns the new report, and a pointer taken from it earlier is no longer
    // valid.
    FRMoveKl = std::move(fresh);
  }
}

void TFormMoveKl::PaintGrid() {
  if (!CBoxColor->isChecked()) return;
  for (int r = 1; r < StGrid->rowCount(); ++r) {
    QTableWidgetItem* mark = StGrid->item(r, 6);
    // A star in column 6 marks the row to colour; a missing cell counts as unmarked.
    if (!mark || mark->text().trimmed() != QLatin1String("*")) continue;
    for (int c = 2; c < StGrid->columnCount(); ++c) {
      QTableWidgetItem* it = StGrid->item(r, c);
      // The background belongs to the item, so an empty cell needs one before it can be coloured.
      // The grid takes ownership of it.
      if (!it) StGrid->setItem(r, c, it = new QTableWidgetItem);
      it->setBackground(Qt::red);
    }
  }
}

void TFormMoveKl::MenuVideoClick() {
  const int r = StGrid->currentRow();
  // Row 0 and the -1 of an empty selection have no document to open.
  if (r < 1 || !StGrid->item(r, 1)) return;
  const auto [kind, nom] = TMoveKl::DocOfCell(StGrid->item(r, 1)->text());
  VideoDoc(kind, nom);
}

}  // namespace lmw::reports
