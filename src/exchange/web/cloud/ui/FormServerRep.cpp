/*
 * Lists the reports kept on a server and shows, deletes or prints the chosen one. Grid row i
 * stands for List[i], and selected() turns the current row into the record the actions work on.
 * Server calls go through a short-lived TServerRep over the window's post_. Printing asks the
 * server for nothing: it writes the text now in REdit to a file and prints that file.
 */
#include "exchange/web/cloud/ui/FormServerRep.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include "base/messages/MessageBox.h"
#include "common/office/PrintForms.h"
#include "exchange/web/cloud/ServerRep.h"
#include "exchange/web/cloud/ui/CloudUi.h"
#include "exchange/web/post/ServicePost.h"

namespace lmw::web {

TFormServerRep::TFormServerRep(QWidget* owner) : TFormFundament(owner), post_(std::make_unique<ServicePost>()) {
  setObjectName(QStringLiteral("FormServerRep"));
  setWindowTitle(QStringLiteral("Отчеты на сервере"));
  auto* l = new QVBoxLayout(this);
  auto* b = new QHBoxLayout;
  ButLoad = named(new QPushButton(QStringLiteral("Загрузить список"), this), "ButLoad");
  ButDel = named(new QPushButton(QStringLiteral("Удалить на сервере"), this), "ButDel");
  ButVideo = named(new QPushButton(QStringLiteral("Показать отчет"), this), "ButVideo");
  ButPrint = named(new QPushButton(QStringLiteral("Начать печать отчета"), this), "ButPrint");
  ButPrint->setToolTip(QStringLiteral("Вывести отчет на печать"));
  for (QPushButton* p : {ButLoad, ButDel, ButVideo, ButPrint}) b->addWidget(p);
  l->addLayout(b);
  auto* body = new QHBoxLayout;
  StGList = named(new QTableWidget(0, 2, this), "StGList");
  StGList->setHorizontalHeaderLabels({QStringLiteral("№"), QStringLiteral("Отчет")});
  StGList->horizontalHeader()->setStretchLastSection(true);
  StGList->setSelectionBehavior(QAbstractItemView::SelectRows);
  StGList->setSelectionMode(QAbstractItemView::SingleSelection);
  StGList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  StGList->verticalHeader()->hide();
  REdit = named(new QTextEdit(this), "REdit");
  REdit->setReadOnly(true);
  // No wrapping and a fixed-width font keep the columns of a plain text report aligned.
  REdit->setLineWrapMode(QTextEdit::NoWrap);
  REdit->setFontFamily(QStringLiteral("DejaVu Sans Mono"));
  body->addWidget(StGList, 1);
  body->addWidget(REdit, 3);
  l->addLayout(body, 1);
  connect(ButLoad, &QPushButton::clicked, this, [this] { ButLoadClick(); });
  connect(ButDel, &QPushButton::clicked, this, [this] { ButDelClick(); });
  connect(ButVideo, &QPushButton::clicked, this, [this] { ButVideoClick(); });
  connect(ButPrint, &QPushButton::clicked, this, [this] { ButPrintClick(); });
  connect(StGList, &QTableWidget::cellDoubleClicked, this, [this] { ButVideoClick(); });
  // Without the filter the right button would do nothing here, as clicked is emitted for the left
  // button only.
  ButPrint->installEventFilter(this);
  resize(860, 560);
  FormCreate();
}

TFormServerRep::~TFormServerRep() = default;

// A right button press on the print button opens the printer settings.
bool TFormServerRep::eventFilter(QObject* o, QEvent* e) {
  // The type is tested before the cast, because only a mouse event may be read as QMouseEvent.
  // Returning true below keeps the press from the button itself.
  if (o == ButPrint && e->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) {
    TFormSetPrn::ShowModal();
    return true;
  }
  return TFormFundament::eventFilter(o, e);
}

const TRecListRep* TFormServerRep::selected() const {
  if (List.empty()) return nullptr;
  const int row = StGList->currentRow();
  // Row -1 (nothing current) or a row past the end gives the first report; with three reports, row
  // 2 gives List[2]. The pointer leads into List and is valid until the list is loaded again.
  return &List[size_t(row >= 0 && size_t(row) < List.size() ? row : 0)];
}

void TFormServerRep::redraw() {
  StGList->setRowCount(int(List.size()));
  for (size_t i = 0; i < List.size(); ++i) {
    // The grid owns its items and deletes the one it replaces, so redrawing over old rows is fine.
    StGList->setItem(int(i), 0, new QTableWidgetItem(QString::number(i + 1)));
    StGList->setItem(int(i), 1, new QTableWidgetItem(List[i].Name));
  }
  StGList->resizeColumnToContents(0);
  // Makes the first report current, so the buttons have a visible target right after loading.
  if (!List.empty()) StGList->setCurrentCell(0, 1);
}

void TFormServerRep::ButLoadClick() {
  List = TServerRep(*post_).LoadList();
  redraw();
}

void TFormServerRep::ButVideoClick() {
  const TRecListRep* r = selected();
  if (!r) return;
  // Without a text the report shown before stays in REdit.
  if (const auto text = TServerRep(*post_).GetRep(*r)) REdit->setPlainText(*text);
}

void TFormServerRep::ButDelClick() {
  const TRecListRep* r = selected();
  if (!r) return;
  TServerRep(*post_).DelRep(*r);
  // The list is fetched again instead of dropping the row locally. This replaces List, so r must
  // not be used afterwards.
  ButLoadClick();
}

void TFormServerRep::ButPrintClick() {
  const TRecListRep* r = selected();
  if (!r) return;
  PrintedFile = ServerRepPrintFile(r->FName);
  // Nothing is printed when the file could not be written.
  if (!WriteServerRepFile(PrintedFile, REdit->toPlainText().split(QLatin1Char('\n')))) return;
  try {
    TFormPrint::PrintFile(PrintedFile, 1);
  } catch (const PrintNotAvailable& e) {
    ShowMessage({QStringLiteral("Ошибка !"), e.text(), MsgIcon::Error});
  }
}

}  // namespace lmw::web
