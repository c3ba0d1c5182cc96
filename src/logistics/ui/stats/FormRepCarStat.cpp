/*
 * Runs the forwarders' or pickers' statistics and shows the result twice, as a print text and as a
 * grid. Work gathers the filter from the shared report parameters and this window's own options,
 * and runs the query into Rows. It then writes the text file, loads it into the window and copies
 * the same rows to StGridData.
 */
#include "logistics/ui/stats/FormRepCarStat.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>

#include "common/ui/windows/FormDuma.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/SmallProcs.h"
#include "common/office/ReportFrame.h"
#include "platform/sys/Clock.h"
#include "reports/framework/RepConditions.h"
#include "reports/framework/RepStorage.h"

namespace lmw {

TFormRepCarStat::TFormRepCarStat(QWidget* parent) : TFormRepStandart(parent) {
  setObjectName(QStringLiteral("FormRepCarStat"));
  setWindowTitle(QStringLiteral("Статистика по экспедиторам"));
  PrintFN = QStringLiteral("rcarst-") + objectName() + QStringLiteral(".txt");
  auto* form = new QFormLayout;
  ComBoxKind = new QComboBox(SheetOptions);
  ComBoxKind->addItems({QStringLiteral("статистика по экспедиторам"), QStringLiteral("статистика по наборщикам")});
  form->addRow(QStringLiteral("Вид отчета"), ComBoxKind);
  EdNorm = new QLineEdit(QStringLiteral("0"), SheetOptions);
  form->addRow(QStringLiteral("Норма расходов"), EdNorm);
  CBoxVnk = new QCheckBox(QStringLiteral("включать в отчет внутренние накладные"), SheetOptions);
  // Shown in one configuration only. Work tests the visibility as well as the tick, so a hidden
  // box adds no transfers.
  CBoxVnk->setVisible(globals().ConfigCode == QLatin1String("Varnet"));
  form->addRow(CBoxVnk);
  OptionsBox->addLayout(form);
  FormCreate();
  setWindowTitle(ModeCaption(windowTitle()));
}

void TFormRepCarStat::Work() {
  // Taken before the query, so the text carries the time the run began, not when it ended.
  const TDateTime start = fromQDateTime(sys::clock().now());
  const TParamRec& p = reports::ParamRec();
  CarStatFilter f;
  f.from = EncodeDateSafe(p.db, p.mb, p.gb);
  f.to = EncodeDateSafe(p.de, p.me, p.ge);
  // Depends on the order of the entries in ComBoxKind: index 1 is the pickers' report, anything
  // else the forwarders'.
  f.pickers = ComBoxKind->currentIndex() == 1;
  // The pickers' internal transfers are counted from the database only.
  reports::repStorage().RunTwin([] {}, [&] { f.transfers = CBoxVnk->isVisible() && CBoxVnk->isChecked(); });
  f.kl = p.k;
  f.klSet = p.k_set;
  const double norm = TRepCarStat::Norm(EdNorm->text());
  {
    TFormDuma duma(this);  // hidden on every way out of the run
    duma.show();
    Rows = TRepCarStat::Run(f);
  }
  QStringList conditions;
  KSSetToMemo(p.h, p.h_set, conditions);
  KlSelToMemo(p.k, p.k_set, conditions);
  // The file has to be written before LoadPrintFile, which shows it.
  reports::WriteTextLines(reports::PrintFilePath(PrintFN), TRepCarStat::Text(Rows, f, norm, start, conditions));
  LoadPrintFile();
  const std::vector<QStringList> g = TRepCarStat::Grid(Rows, f.pickers, norm);
  StGridData.clear();
  // The 8 columns match the 8 widths below and have to change together with what TRepCarStat::Grid
  // returns. Row 0 holds the titles and stays fixed.
  StGridData.resize(int(g.size()), 8);
  StGridData.fixedRows = 1;
  StGridData.widthsPx = {40, 200, 80, 80, 80, 80, 80, 80};
  for (int r = 0; r < int(g.size()); ++r)
    for (int c = 0; c < g[size_t(r)].size(); ++c) StGridData.cell(c, r) = g[size_t(r)][c];
  ShowStGrid();
}

}  // namespace lmw
