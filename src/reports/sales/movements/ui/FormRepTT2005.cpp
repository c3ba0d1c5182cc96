/*
 * Lets the user pick the client groups for overheads and salary and shows the outlet report both
 * as text and as a table. The group lists are filled when the window is first shown, not in the
 * constructor. Work reads the two codes, runs Rep, loads its text file and then shows its grid.
 */
#include "reports/sales/movements/ui/FormRepTT2005.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/Globals.h"
#include "clients/KlientDir.h"
#include "common/ui/fields/NamedListFill.h"
#include "model/clients/KlientLookup.h"
#include "reports/sales/ui/SalesControls.h"
#include "shell/WindowRegistry.h"

namespace lmw::reports {

TFormRepTT2005::TFormRepTT2005(QWidget* parent) : TFormRepStandart(parent) {
  setObjectName(QStringLiteral("FormRepTT2005"));
  setWindowTitle(QStringLiteral("Отчет торговых точек"));
  setAttribute(Qt::WA_DeleteOnClose);
  PrintFN = QStringLiteral("rtt2005-FormRepTT2005.txt");
  // Every outlet is reported: no client or account to choose.
  for (QWidget* w : {static_cast<QWidget*>(BKl), static_cast<QWidget*>(BSh), static_cast<QWidget*>(LabKl),
                     static_cast<QWidget*>(LabSh)})
    w->hide();
  auto* box = new QGroupBox(SheetOptions);
  auto* form = new QFormLayout(box);
  ComBoxGr01 = named(new QComboBox(box), "ComBoxGr01");
  ComBoxGr02 = named(new QComboBox(box), "ComBoxGr02");
  form->addRow(QStringLiteral("Накладные расходы"), ComBoxGr01);
  form->addRow(QStringLiteral("Зарплата"), ComBoxGr02);
  OptionsBox->addWidget(box);
  FormCreate();
}

// The client groups of the directory, and with the client tree its group
// nodes: "code name", the code as the item's data.
void TFormRepTT2005::fillGroups() {
  // The window can be shown many times; a filled list is left alone, which keeps the user's choice
  // and avoids doubled entries.
  if (ComBoxGr01->count() > 0) return;
  std::vector<int32_t> codes;
  Pk card;
  for (int32_t g = 101; g <= 999; ++g) {
    // A free slot of the group range carries no code of its own.
    AttrKS(g, card);
    // Both tests must hold: a card read for 150 that carries another code is passed over, and so
    // is one with a blank name.
    if (card.kod() == g && !NameKl(g, false).trimmed().isEmpty()) codes.push_back(g);
  }
  if (globals().UseTreeK)
    for (const QString& c : KlientDir().GrupList) codes.push_back(c.toInt());
  for (QComboBox* b : {ComBoxGr01, ComBoxGr02}) {
    for (int32_t g : codes) b->addItem(QString::number(g) + QLatin1Char(' ') + NameKl(g, false), g);
    // Both lists start on the same first group, so the overheads and salary columns come out equal
    // until one of them is changed.
    if (b->count() > 0) b->setCurrentIndex(0);
  }
}

void TFormRepTT2005::showEvent(QShowEvent* e) {
  TFormRepStandart::showEvent(e);
  fillGroups();
}

void TFormRepTT2005::Work() {
  Rep.ComponentName = objectName();
  Rep.progress = RunProgress(this);
  // The codes must be in Rep before its run, as payments are sorted into the two parts while the
  // money file is read.
  Rep.Gr01 = GetComboKod(ComBoxGr01);
  Rep.Gr02 = GetComboKod(ComBoxGr02);
  Rep.Work();
  PrintFN = Rep.PrintFN;
  LoadPrintFile();
  // A copy of the finished grid, taken after the run and before ShowStGrid displays it.
  StGridData = Rep.Grid;
  ShowStGrid();
}

void registerRepTT2005Windows(shell::WindowRegistry& r) {
  r.add(QStringLiteral("TFormRepTT2005"), 24, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormRepTT2005(qobject_cast<QWidget*>(owner));
  });
}

}  // namespace lmw::reports
