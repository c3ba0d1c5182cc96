/*
 * Shows one month of visit marks for a client group, a row per client and a column per day, and
 * passes edits to Core, which holds the plan. Shown ties the two together: it maps a grid row to
 * an index in Core.ListWTA, and ShowGrid rebuilds it along with the grid. Double-clicks, pasting a
 * week and imports change Core first and then redraw. The year is the current one throughout; the
 * month and the group come from the combo boxes.
 */
#include "exchange/handhelds/packages/ui/FormMagTA.h"

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/messages/FileDialog.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/messages/MessageCatalog.h"
#include "common/FileCopy.h"
#include "common/Utilities.h"
#include "common/ui/grids/GridExport.h"
#include "base/text/DataSetXml.h"
#include "base/text/StrUtils.h"
#include "exchange/handhelds/files/MobFileName.h"
#include "exchange/handhelds/packages/HandheldProfile.h"
#include "exchange/handhelds/packages/HandheldStorage.h"
#include "exchange/handhelds/packages/ProfTPLists.h"
#include "platform/fs/Path.h"
#include "platform/sys/Clock.h"
#include "store/NamedLists.h"

namespace lmw::reps {

TFormMagTA::TFormMagTA(QWidget* parent) : TFormFundament(parent) {
  setObjectName(QStringLiteral("FormMagTA"));
  setWindowTitle(QStringLiteral("Журнал торгового представителя"));
  auto* root = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  ComBoxMg = new QComboBox(this);
  ComBoxMg->setObjectName(QStringLiteral("ComBoxMg"));
  ComBoxKl = new QComboBox(this);
  ComBoxKl->setObjectName(QStringLiteral("ComBoxKl"));
  ComBoxM = new QComboBox(this);
  ComBoxM->setObjectName(QStringLiteral("ComBoxM"));
  top->addWidget(new QLabel(QStringLiteral("Менеджер"), this));
  top->addWidget(ComBoxMg);
  top->addWidget(new QLabel(QStringLiteral("Группа клиентов"), this));
  top->addWidget(ComBoxKl, 1);
  top->addWidget(new QLabel(QStringLiteral("Месяц"), this));
  top->addWidget(ComBoxM);
  root->addLayout(top);
  StGMag = new QTableWidget(this);
  StGMag->setObjectName(QStringLiteral("StGMag"));
  StGMag->setEditTriggers(QAbstractItemView::NoEditTriggers);
  StGMag->setContextMenuPolicy(Qt::CustomContextMenu);
  root->addWidget(StGMag, 1);
  PMenu = new QMenu(this);
  MenuSavePPC = PMenu->addAction(QStringLiteral("Отправить на КПК"));
  MenuLoadArhPPC = PMenu->addAction(QStringLiteral("Загрузить из архива КПК"));
  MenuLoadArh = PMenu->addAction(QStringLiteral("Загрузить с КПК"));
  MenuExpExcel = PMenu->addAction(QStringLiteral("Экспорт в Excel"));
  MenuCopy = PMenu->addAction(QStringLiteral("Копировать неделю"));
  MenuPaste = PMenu->addAction(QStringLiteral("Вставить неделю"));

  ComBoxMg->addItem(QStringLiteral("(нет)"), 0);
  for (const Representative& r : Representatives()) ComBoxMg->addItem(r.Name, r.Kod);
  static const char* months[] = {"январь", "февраль", "март",     "апрель",  "май",    "июнь",
                                 "июль",   "август",  "сентябрь", "октябрь", "ноябрь", "декабрь"};
  for (const char* m : months) ComBoxM->addItem(QString::fromUtf8(m));
  // The box is set before its signal is connected, so filling it draws nothing; the constructor
  // draws the grid once at its end.
  ComBoxM->setCurrentIndex(sys::clock().today().month() - 1);
  // Without a stored visit plan the group box stays empty, and ShowGrid then finds no rows to
  // show. A failed load is reported and the window still opens.
  if (handheldStorage().KeepsVisitPlan()) {
    try {
      Core.Load();
    } catch (const std::exception& e) {
      MesError(QString::fromUtf8(e.what()));
    }
    for (const auto& [text, code] : ClientGroupItems()) ComBoxKl->addItem(text, code);
  }
  connect(ComBoxKl, &QComboBox::currentIndexChanged, this, [this] { ShowGrid(); });
  connect(ComBoxM, &QComboBox::currentIndexChanged, this, [this] { ShowGrid(); });
  connect(StGMag, &QTableWidget::cellDoubleClicked, this, &TFormMagTA::StGMagDblClick);
  connect(StGMag, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
    // The items are shown or hidden just before the popup opens.
    PMenuPopup();
    PMenu->popup(StGMag->viewport()->mapToGlobal(p));
  });
  connect(MenuSavePPC, &QAction::triggered, this, [this] {
    try {
      // Sends the clients now in the grid, so the chosen group decides what goes to the handheld.
      Core.SendPlan(Shown, Month(), sys::clock().today().year());
    } catch (const std::exception& e) {
      MesError(QString::fromUtf8(e.what()));
    }
  });
  connect(MenuLoadArhPPC, &QAction::triggered, this, [this] { ImportFromDialog(QStringLiteral("DefArhivDir")); });
  connect(MenuLoadArh, &QAction::triggered, this, [this] { ImportFromDialog(QStringLiteral("EdMobDir")); });
  connect(MenuExpExcel, &QAction::triggered, this, [this] { ExportStGToExcel(StGMag, this); });
  connect(MenuCopy, &QAction::triggered, this, [this] {
    // Column 0 holds the client's name and column d is day d, so a current column above 0 is also
    // the day that picks the week. With no current cell the column is -1 and nothing is copied.
    if (StGMag->currentColumn() > 0) Core.CopyWeek(Group(), Month(), StGMag->currentColumn(), sys::clock().today().year());
  });
  connect(MenuPaste, &QAction::triggered, this, [this] {
    if (StGMag->currentColumn() > 0 && Core.PasteWeek(Group(), Month(), StGMag->currentColumn())) ShowGrid();
  });
  resize(980, 560);
  ShowGrid();
  FormCreate();
}

int TFormMagTA::Month() const { return ComBoxM->currentIndex() + 1; }
// Gives -2 when no group is chosen, which keeps that case apart from the codes stored in the box.
int32_t TFormMagTA::Group() const { return ComBoxKl->currentIndex() >= 0 ? ComBoxKl->currentData().toInt() : -2; }

void TFormMagTA::PMenuPopup() {
  const bool file = handheldStorage().KeepsVisitPlan();
  MenuSavePPC->setVisible(file);
  MenuLoadArhPPC->setVisible(file);
  MenuLoadArh->setVisible(file);
}

void TFormMagTA::ShowGrid() {
  const int year = sys::clock().today().year();
  const int days = QDate(year, Month(), 1).daysInMonth();
  Shown = ComBoxKl->count() > 0 ? Core.ItemsOfGroup(Group()) : std::vector<int>{};
  // clear() drops the headers along with the cells, so the titles are set again below. A 30-day
  // month gets 31 columns, the first for the client.
  StGMag->clear();
  StGMag->setColumnCount(days + 1);
  StGMag->setRowCount(int(Shown.size()));
  QStringList head = {QStringLiteral("    Клиент")};
  for (int d = 1; d <= days; ++d) head << QString::number(d);
  StGMag->setHorizontalHeaderLabels(head);
  for (int r = 0; r < int(Shown.size()); ++r) {
    const TElemWorkTA& e = Core.ListWTA[size_t(Shown[size_t(r)])];
    StGMag->setItem(r, 0, new QTableWidgetItem(e.NameKl));
    for (int d = 1; d <= days; ++d) {
      const int32_t m = e.Rec.WorkTA(Month(), d);
      auto* it = new QTableWidgetItem(VisitMarkLetter(m));
      const int dow = QDate(year, Month(), d).dayOfWeek();
      const int bgr = VisitMarkColor(m, dow >= 6);
      // The colour number keeps red in its low byte, then green, then blue: 0x0000FF gives pure
      // red, where QColor's own RGB number would read it as blue. A negative number leaves the
      // default background. Days 6 and 7 of dayOfWeek are Saturday and Sunday.
      if (bgr >= 0) it->setBackground(QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF));
      it->setTextAlignment(Qt::AlignCenter);
      StGMag->setItem(r, d, it);
    }
  }
  StGMag->setColumnWidth(0, 240);
  for (int d = 1; d <= days; ++d) StGMag->setColumnWidth(d, 24);
}

void TFormMagTA::StGMagDblClick(int row, int col) {
  // Rejects the name column and rows beyond Shown, since both numbers go on as an index and a day.
  if (row < 0 || row >= int(Shown.size()) || col < 1) return;
  try {
    if (Core.ToggleMark(Shown[size_t(row)], Month(), col)) ShowGrid();
  } catch (const std::exception& e) {
    MesError(QString::fromUtf8(e.what()));
  }
}

// Both import menu items end here and differ just in the key of the folder where the dialog
// starts. The chosen file is copied to a work folder, its "Plan" data is turned into the text file
// plan.t, and Core reads that text. Cancelling the dialog changes nothing.
void TFormMagTA::ImportFromDialog(const QString& keyBase) {
  const QString start = handheld::ReadMobDir(keyBase);
  const QString file = AskOpenFileName(this, QStringLiteral("Загрузка заказа с КПК"), start, QStringLiteral("*.zz"));
  if (file.isEmpty()) return;
  try {
    QString name = QFileInfo(file).fileName();
    // Done before the path is built, so the copy's name has underscores for spaces while the
    // source keeps its own.
    FileNameSpaceToUnderline(name);
    const QString work = globals().UseOnOff ? globals().DirTemp : GetPPCWorkDir();
    const QString copy = fs::joinPath(work, name);
    CopyFileKeepDate(file, copy);
    const QString text = fs::joinPath(work, QStringLiteral("plan.t"));
    XmlDataSetToCsv(text, copy, QStringLiteral("Plan"),
                    {QStringLiteral("Code"), QStringLiteral("VisitDate"), QStringLiteral("Status"),
                     QStringLiteral("NewStatus"), QStringLiteral("NameKl")},
                    true);
    Core.ImportPlanText(text);
  } catch (const std::exception& e) {
    MesError(QString::fromUtf8(e.what()));
  }
  // Reached after a failed import too, so the grid shows what Core holds at that point.
  ShowGrid();
}

}  // namespace lmw::reps
