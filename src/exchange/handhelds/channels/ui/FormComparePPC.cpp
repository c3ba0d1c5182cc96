/*
 * Lists the collected files of a working folder and shows one of them in a grid, line by line,
 * with its quantities compared. The path in EdWorkDir drives everything: ButRefClick fills
 * ListFile from it, and a click on a name joins the two into a full path for LoadFile. LoadFile is
 * the one place that puts lines into the grid, and it keeps the path in current_ so that a filter
 * change can read the same file again. Deleting a document empties current_ and the grid, then
 * lists the folder anew.
 */
#include "exchange/handhelds/channels/ui/FormComparePPC.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>
#include <stdexcept>

#include "base/messages/FileDialog.h"
#include "base/messages/MessageCatalog.h"
#include "common/ui/grids/StGGrid.h"
#include "exchange/handhelds/channels/ComparePPC.h"
#include "platform/fs/Path.h"
#include "platform/sys/Clock.h"
#include "print/ui/FormPrintGrid.h"

namespace lmw::reps {

TFormComparePPC::TFormComparePPC(QWidget* parent) : TFormFundament(parent) {
  setObjectName(QStringLiteral("FormComparePPC"));
  setWindowTitle(QStringLiteral("Работа с терминалом сбора данных (КПК)"));
  auto* root = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  EdWorkDir = new QLineEdit(this);
  EdWorkDir->setObjectName(QStringLiteral("EdWorkDir"));
  ButSelDir = new QPushButton(QStringLiteral("..."), this);
  ButSelDir->setObjectName(QStringLiteral("ButSelDir"));
  ButRef = new QPushButton(QStringLiteral("Обновить список"), this);
  ButRef->setObjectName(QStringLiteral("ButRef"));
  ButDel = new QPushButton(QStringLiteral("Удалить документ"), this);
  ButDel->setObjectName(QStringLiteral("ButDel"));
  ButPrint = new QPushButton(QStringLiteral("Печать"), this);
  ButPrint->setObjectName(QStringLiteral("ButPrint"));
  ComBoxF = new QComboBox(this);
  ComBoxF->setObjectName(QStringLiteral("ComBoxF"));
  ComBoxF->addItems({QStringLiteral("все строки"), QStringLiteral("только несовпадающие строки"),
                     QStringLiteral("только совпадающие строки")});
  top->addWidget(EdWorkDir, 1);
  top->addWidget(ButSelDir);
  top->addWidget(ButRef);
  top->addWidget(ButDel);
  top->addWidget(ButPrint);
  top->addWidget(ComBoxF);
  root->addLayout(top);
  auto* mid = new QHBoxLayout;
  ListFile = new QListWidget(this);
  ListFile->setObjectName(QStringLiteral("ListFile"));
  ListFile->setMaximumWidth(220);
  StGOst = new TStGGrid(this);
  StGOst->setObjectName(QStringLiteral("StGOst"));
  // The column count, the two arrays below and the loop limit must all stay at six. Row 0 holds
  // the titles.
  StGOst->SetColCount(6);
  StGOst->SetFixedCols(0);
  StGOst->SetRowSelect(true);
  const char* titles[] = {"", "Наименование товара", "Факт.кол-во", "Док.кол-во", "Разница", "Дата реализации"};
  const int widths[] = {40, 260, 80, 80, 80, 100};
  for (int c = 0; c < 6; ++c) {
    StGOst->SetCells(c, 0, QString::fromUtf8(titles[c]));
    StGOst->SetColWidth(c, widths[c]);
  }
  // The grid works out texts, order and colours through functions typed on TNkElem, so the objects
  // inserted in LoadFile must be of that type.
  StGOst->BindTexts<TNkElem>([](const TNkElem& e, int col, int row) { return CompareCell(e, col, row); });
  StGOst->BindCompare<TNkElem>([](const TNkElem& a, const TNkElem& b) {
    const int c = QString::compare(a.tl.name(), b.tl.name());
    return c != 0 ? c : 1;  // lines of one name keep their order
  });
  StGOst->BindColor<TNkElem>([](const TNkElem& e, int) {
    // Code 1 gives green and code 2 red. Any other code falls through to a default QColor, which
    // is invalid and so names no colour.
    switch (CompareColor(e)) {
      case 1: return QColor(0x00, 0x80, 0x00);
      case 2: return QColor(0xFF, 0x00, 0x00);
    }
    return QColor();
  });
  mid->addWidget(ListFile);
  mid->addWidget(StGOst, 1);
  root->addLayout(mid, 1);
  LabInfo = new QLabel(this);
  LabInfo->setObjectName(QStringLiteral("LabInfo"));
  root->addWidget(LabInfo);
  connect(ButSelDir, &QPushButton::clicked, this, &TFormComparePPC::ButSelDirClick);
  connect(ButRef, &QPushButton::clicked, this, &TFormComparePPC::ButRefClick);
  connect(ButDel, &QPushButton::clicked, this, &TFormComparePPC::ButDelClick);
  connect(ButPrint, &QPushButton::clicked, this, &TFormComparePPC::ButPrintClick);
  // One click is enough to load a file. The repeated load on a double click does no harm, as
  // LoadFile replaces the grid's lines instead of adding to them.
  connect(ListFile, &QListWidget::itemClicked, this, [this] { ListFileDblClick(); });
  connect(ListFile, &QListWidget::itemDoubleClicked, this, [this] { ListFileDblClick(); });
  connect(ComBoxF, &QComboBox::currentIndexChanged, this, [this] { ComBoxFChange(); });
  resize(900, 520);
  FormCreate();
  // The folder has to be in the field before the list is filled, because ButRefClick reads it from
  // there.
  EdWorkDir->setText(CompareWorkDir());
  ButRefClick();
}

TFormComparePPC::~TFormComparePPC() = default;

void TFormComparePPC::ButSelDirClick() {
  // The dialog asks for a file, not a folder: its directory becomes the working folder, and the
  // file itself is opened at the end.
  const QString f = AskOpenFileName(this, QStringLiteral("Открыть"), EdWorkDir->text(),
                                    QStringLiteral("Все файлы (*)"));
  if (f.isEmpty()) return;
  EdWorkDir->setText(QFileInfo(f).absolutePath());
  // A failure to store the folder is only reported. The list and the file are still loaded from
  // the folder just chosen.
  try {
    SetCompareWorkDir(EdWorkDir->text());
  } catch (const std::exception& e) {
    MesError(QString::fromUtf8(e.what()));
  }
  ButRefClick();
  LoadFile(f);
}

void TFormComparePPC::ButRefClick() {
  ListFile->clear();
  ListFile->addItems(ListCollectFiles(EdWorkDir->text()));
}

void TFormComparePPC::ListFileDblClick() {
  if (!ListFile->currentItem()) return;
  // List items are bare names, so the folder is resolved and put in front to get a path.
  LoadFile(fs::joinPath(fs::resolveNoCase(EdWorkDir->text()), ListFile->currentItem()->text()));
}

void TFormComparePPC::ComBoxFChange() {
  // The filter is applied while the file is read, so a new choice means reading it again. Before
  // the first load there is nothing to repeat.
  if (!current_.isEmpty()) LoadFile(current_);
}

void TFormComparePPC::LoadFile(const QString& file) {
  try {
    // The combo index is cast straight to CompareFilter, so the order of the ComBoxF items must
    // match that type's values.
    CompareDoc d = LoadCollectFile(file, CompareFilter(ComBoxF->currentIndex()));
    // A document that was not loaded leaves the grid, the info line and current_ as they were. The
    // same holds when the load throws, since nothing is changed before this point.
    if (!d.loaded) return;
    current_ = file;
    StGOst->FreeAll();
    // Each line is copied to the heap and its ownership passed to the grid, so d may go out of
    // scope afterwards.
    for (TNkElem& e : d.Lines) StGOst->Insert(std::make_unique<TNkElem>(e));
    StGOst->GridRefresh();
    LabInfo->setText(d.Info);
  } catch (const std::exception& e) {
    MesError(QString::fromUtf8(e.what()));
  }
}

void TFormComparePPC::ButDelClick() {
  if (!ListFile->currentItem()) return;
  const QString name = ListFile->currentItem()->text();
  if (!MesQuestionWarn(QStringLiteral("Удалить документ ") + name + QStringLiteral(" ?"))) return;
  DeleteCollectFile(fs::joinPath(fs::resolveNoCase(EdWorkDir->text()), name));
  // Without this, the next filter change would try to load the document that was just removed.
  current_.clear();
  StGOst->FreeAll();
  StGOst->GridRefresh();
  ButRefClick();
}

void TFormComparePPC::ButPrintClick() {
  print::TFormPrintGrid w(this);
  // The dialog lives on the stack, so Qt must not delete it when it closes.
  w.setAttribute(Qt::WA_DeleteOnClose, false);
  w.PrintSG(StGOst, sys::clock().now().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")), ComBoxF->currentText(),
            LabInfo->text());
  w.exec();
}

}  // namespace lmw::reps
