/*
 * Builds a search window, passes the typed text to Core.FindRePr and copies Core.Rows into a
 * read-only table. The button and Enter in the search field both start ButRunClick. The table
 * holds display text alone: a double click goes back to Core.Rows by row number to open the
 * document, so the table must keep the order of Core.Rows.
 */
#include "reports/analytics/misc/ui/FormRepChCen.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/messages/MessageBox.h"
#include "base/SmallProcs.h"
#include "common/ui/windows/FormDuma.h"
#include "reports/framework/RepSelect.h"

namespace lmw::reports {

TFormRepChCen::TFormRepChCen(QWidget* parent) : TFormFundament(parent) {
  setObjectName(QStringLiteral("FormRepChCen"));
  setWindowTitle(ModeCaption(QStringLiteral("Поиск переоценок")));
  auto* top = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  bar->addWidget(new QLabel(QStringLiteral("Строка поиска"), this));
  EdFind = new QLineEdit(this);
  EdFind->setObjectName(QStringLiteral("EdFind"));
  bar->addWidget(EdFind, 1);
  ButRun = new QPushButton(QStringLiteral("Искать"), this);
  ButRun->setObjectName(QStringLiteral("ButRun"));
  bar->addWidget(ButRun);
  top->addLayout(bar);
  StGInfo = new QTableWidget(0, 5, this);
  StGInfo->setObjectName(QStringLiteral("StGInfo"));
  StGInfo->setHorizontalHeaderLabels({QString(), QStringLiteral("Номер док."), QStringLiteral("Дата"),
                                      QStringLiteral("Сумма переоценки"), QStringLiteral("Учетный счет")});
  const int widths[] = {50, 70, 100, 80, 200};
  for (int c = 0; c < 5; ++c) StGInfo->setColumnWidth(c, widths[c]);
  StGInfo->verticalHeader()->setVisible(false);
  StGInfo->setSelectionBehavior(QAbstractItemView::SelectRows);
  StGInfo->setSelectionMode(QAbstractItemView::SingleSelection);
  StGInfo->setEditTriggers(QAbstractItemView::NoEditTriggers);
  top->addWidget(StGInfo);
  connect(ButRun, &QPushButton::clicked, this, &TFormRepChCen::ButRunClick);
  connect(EdFind, &QLineEdit::returnPressed, this, &TFormRepChCen::ButRunClick);
  connect(StGInfo, &QTableWidget::cellDoubleClicked, this, &TFormRepChCen::StGInfoDblClick);
  resize(560, 480);
  FormCreate();
}

void TFormRepChCen::ButRunClick() {
  // Clears the last result first, so that old rows do not stand under a running search.
  StGInfo->setRowCount(0);
  try {
    TFormDuma duma(this);
    // A blank search runs without showing the progress window, yet the callback below still has a
    // live object to report to.
    if (!EdFind->text().trimmed().isEmpty()) duma.show();
    Core.progress = [&duma](int pos, int max) { duma.SetGProcInt(pos, max, 1, 1); };
    // Declared after duma and so destroyed before it: Core loses the callback that refers to duma
    // while duma still exists, on an exception too.
    struct Reset {
      TRepChCen& c;
      ~Reset() { c.progress = nullptr; }
    } reset{Core};
    Core.FindRePr(EdFind->text());
  } catch (const std::exception& e) {
    ShowMessage({QStringLiteral("Ошибка"), QString::fromUtf8(e.what()), MsgIcon::Error});
  }
  // Reached after an error as well; the table then shows whatever Core.Rows holds.
  StGInfo->setRowCount(int(Core.Rows.size()));
  for (int r = 0; r < int(Core.Rows.size()); ++r)
    for (int c = 0; c < 5; ++c) {
      auto* it = new QTableWidgetItem(TRepChCen::CellText(Core.Rows[size_t(r)], r, c));
      if (c == 3) it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      StGInfo->setItem(r, c, it);
    }
}

void TFormRepChCen::StGInfoDblClick() {
  const int r = StGInfo->currentRow();
  // currentRow is -1 when no cell is current, and the upper bound keeps the index inside
  // Core.Rows.
  if (Core.Rows.empty() || r < 0 || r >= int(Core.Rows.size())) return;
  // The transfer and revaluation editor at the act (kind 3, by number).
  VideoDoc(this, 3, Core.Rows[size_t(r)].Rec.n());
}

}  // namespace lmw::reports
