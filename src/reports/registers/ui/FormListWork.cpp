/*
 * Gathers the conditions of the acceptance act register, runs it and shows the result. Work copies
 * the controls into Wk, lets it run, then passes its print file and grid to the base window. The
 * goods choice takes another path: ButTovClick writes it straight into Wk, where Model -1 means
 * all goods, and a fresh show of the window resets it. Leaving the conditions page also starts a
 * run, and a row of the resulting grid leads to its document.
 */
#include "reports/registers/ui/FormListWork.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "clients/KlientDir.h"
#include "common/ui/windows/FormFind.h"
#include "common/ui/fields/NamedListFill.h"
#include "reports/framework/RepConditions.h"
#include "reports/registers/ui/RegisterWindows.h"
#include "shell/WindowRegistry.h"
#include "store/NamedLists.h"

namespace lmw::reports {

namespace {

ProductChooser& chooser() {
  static ProductChooser c;
  return c;
}

bool chooseThroughRegistry(QWidget* owner, double& model, QString& name) {
  shell::WindowRequest r;
  r.className = QStringLiteral("TFormListBz");
  r.subsystem = 8;
  r.caption = QStringLiteral("Выбор товара из списка");
  r.owner = owner;
  // No window from the registry is reported to the caller just like a cancelled choice.
  QObject* w = shell::windowRegistry().create(r);
  if (!w) return false;
  // OK alone is not enough: without a valid "Model" property the choice counts as cancelled, and
  // model and name stay unwritten.
  const bool ok = shell::ShowWindowModal(w) == QDialog::Accepted && w->property("Model").isValid();
  if (ok) {
    model = w->property("Model").toDouble();
    name = w->property("ModelName").toString();
  }
  w->deleteLater();
  return ok;
}

}  // namespace

void SetProductChooser(ProductChooser c) { chooser() = std::move(c); }

TFormListWork::TFormListWork(QWidget* parent) : TFormRepStandart(parent) {
  setObjectName(QStringLiteral("FormListWork"));
  setWindowTitle(QStringLiteral("Список приемо-сдаточных актов"));
  BKl->setText(QStringLiteral("Уч.счет получателя"));
  BSh->setText(QStringLiteral("Уч.счет сдатчика"));
  // The receiving account is chosen among the accounts, not the clients.
  BKl->disconnect(this);
  // The disconnect has to come first, or a slot already connected to this window would run on the
  // same click.
  connect(BKl, &QPushButton::clicked, this, [this] { BKlClick(); });
  // Without RGValRub both radio buttons stay null, which Work reads as 0, the same as roubles.
  if (RGValRub) AddSumsChoice(RGValRub, RBRub, RBVal);
  auto* tov = new QHBoxLayout;
  ButTov = new QPushButton(QStringLiteral("Готовая продукция"), SheetOptions);
  ButTov->setObjectName(QStringLiteral("ButTov"));
  LabTov = new QLabel(QStringLiteral("Все"), SheetOptions);
  LabTov->setObjectName(QStringLiteral("LabTov"));
  tov->addWidget(ButTov);
  tov->addWidget(LabTov, 1);
  OptionsBox->addLayout(tov);
  auto* lim = new QGroupBox(QStringLiteral("Ограничения"), SheetOptions);
  LimFrame = lim;
  auto* ll = new QHBoxLayout(lim);
  CBoxTK = new QCheckBox(QStringLiteral("Тара по количеству"), lim);
  CBoxTK->setObjectName(QStringLiteral("CBoxTK"));
  CBoxTypeOnly = new QCheckBox(QStringLiteral("Только выбранный тип документов"), lim);
  CBoxTypeOnly->setObjectName(QStringLiteral("CBoxTypeOnly"));
  ComBoxTOnly = new QComboBox(lim);
  ComBoxTOnly->setObjectName(QStringLiteral("ComBoxTOnly"));
  ComBoxTOnly->setEnabled(false);
  ll->addWidget(CBoxTK);
  ll->addWidget(CBoxTypeOnly);
  ll->addWidget(new QLabel(QStringLiteral("Тип документов"), lim));
  ll->addWidget(ComBoxTOnly);
  OptionsBox->addWidget(lim);
  lim->setVisible(false);  // both stay as restored
  connect(ButTov, &QPushButton::clicked, this, [this] { ButTovClick(); });
  connect(CBoxTypeOnly, &QCheckBox::clicked, this, [this] { CBoxTypeOnlyClick(); });
  MenuVideo = AddShowDocumentAction(StGrid, this);
  connect(MenuVideo, &QAction::triggered, this, [this] { MenuVideoClick(); });
  connect(StGrid, &QTableWidget::cellDoubleClicked, this, [this] { MenuVideoClick(); });
  PrintFN = QStringLiteral("report8-") + objectName() + QStringLiteral(".txt");
  Wk.Progress = ProgressOf(this);
  RunOnLeavingConditions(this);
  FormCreate();
}

void TFormListWork::showEvent(QShowEvent* e) {
  // Spontaneous show events come from the window system, for example on restoring a minimised
  // window. They keep the chosen goods; a show made by the program resets them.
  if (!e->spontaneous()) {
    LabTov->setText(QStringLiteral("Все"));
    Wk.Model = -1;
    Wk.ModelName = QStringLiteral("Все");
  }
  TFormRepStandart::showEvent(e);
}

void TFormListWork::BKlClick() {
  TParamRec& p = ParamRec();
  // With no directory window the earlier code stays in p.k, and the label is rewritten from it
  // either way.
  if (TFindCounterparties* dir = FindCounterparties()) p.k = dir->ChooseCode(1);
  LabKl->setText(KlientDir().NameKS(p.k));
}

void TFormListWork::ButTovClick() {
  double model = -1;
  QString name;
  const ProductChooser& c = chooser();
  const bool ok = c ? c(this, model, name) : chooseThroughRegistry(this, model, name);
  if (ok) {
    Wk.Model = model;
    Wk.ModelName = name;
    LabTov->setText(name);
  } else {
    // Cancelling is not neutral: it drops goods chosen earlier and returns to all goods.
    LabTov->setText(QStringLiteral("Все"));
    Wk.Model = -1;
    Wk.ModelName = QStringLiteral("Все");
  }
}

void TFormListWork::CBoxTypeOnlyClick() { DocTypesOnlyClick(CBoxTypeOnly, ComBoxTOnly, typesFilled_); }

void TFormListWork::Work() {
  Wk.RGValRub = RBVal && RBVal->isChecked() ? 1 : 0;
  Wk.CBoxTK = CBoxTK->isChecked();
  Wk.CBoxTypeOnly = CBoxTypeOnly->isChecked();
  // An empty list has index -1 and gives code -1; otherwise the code is the item's data, not its
  // position.
  Wk.TypeOnlyCode = ComBoxTOnly->currentIndex() < 0 ? -1 : ComBoxTOnly->currentData().toInt();
  Wk.ComponentName = objectName();
  Wk.Work();
  // Taken before LoadPrintFile, since the run may have set another file name than the constructor
  // did.
  PrintFN = Wk.PrintFN;
  LoadPrintFile();
  StGridData = Wk.StGrid;
  ShowStGrid();
  PCReport->setCurrentWidget(SheetPrint);
}

void TFormListWork::MenuVideoClick() {
  int n = 0;
  // A double click on a row without a number, such as the totals, opens nothing.
  if (CurrentDocNumber(StGrid, n)) VideoDoc(8, n);
}

}  // namespace lmw::reports
