#include "shell/ui/main/FormAddDelProg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "shell/ui/main/MainMenuBar.h"

namespace lmw::shell {

TFormAddDelProg::TFormAddDelProg(QWidget* parent) : TFormFundament(parent) {
  setObjectName(QStringLiteral("FormAddDelProg"));
  setWindowTitle(QStringLiteral("Редактирование списка программ"));
  ListBoxProg = new QListWidget(this);
  auto* group = new QGroupBox(QStringLiteral("Новая программа"), this);
  EdName = new QLineEdit(group);
  EdPath = new QLineEdit(group);
  SButPath = new QToolButton(group);
  SButPath->setText(QStringLiteral("..."));
  ButAdd = new QPushButton(QStringLiteral("Добавить"), group);
  ButEdit = new QPushButton(QStringLiteral("Изменить"), group);
  auto* g = new QGridLayout(group);
  g->addWidget(new QLabel(QStringLiteral("Наименование"), group), 0, 0);
  g->addWidget(EdName, 0, 1, 1, 2);
  g->addWidget(new QLabel(QStringLiteral("Программа"), group), 1, 0);
  g->addWidget(EdPath, 1, 1);
  g->addWidget(SButPath, 1, 2);
  g->addWidget(ButAdd, 2, 1);
  g->addWidget(ButEdit, 2, 2);
  ButDel = new QPushButton(QStringLiteral("Удалить"), this);
  ButSave = new QPushButton(QStringLiteral("Сохранить"), this);
  SBUp = new QToolButton(this);
  SBUp->setArrowType(Qt::UpArrow);
  SBDown = new QToolButton(this);
  SBDown->setArrowType(Qt::DownArrow);
  auto* side = new QVBoxLayout;
  side->addWidget(SBUp);
  side->addWidget(SBDown);
  side->addStretch(1);
  side->addWidget(ButDel);
  side->addWidget(ButSave);
  auto* row = new QHBoxLayout;
  row->addWidget(ListBoxProg, 1);
  row->addLayout(side);
  auto* l = new QVBoxLayout(this);
  l->addLayout(row, 1);
  l->addWidget(group);
  connect(SButPath, &QToolButton::clicked, this, [this] { SButPathClick(); });
  connect(ButAdd, &QPushButton::clicked, this, [this] { ButAddClick(); });
  connect(ButEdit, &QPushButton::clicked, this, [this] { ButEditClick(); });
  connect(ButDel, &QPushButton::clicked, this, [this] { ButDelClick(); });
  connect(ButSave, &QPushButton::clicked, this, [this] { ButSaveClick(); });
  connect(SBUp, &QToolButton::clicked, this, [this] { SBUpClick(); });
  connect(SBDown, &QToolButton::clicked, this, [this] { SBDownClick(); });
  connect(ListBoxProg, &QListWidget::itemClicked, this, [this] { ListBoxProgClick(); });
  resize(560, 420);
  FormCreate();
}

void TFormAddDelProg::showEvent(QShowEvent* e) {
  TFormFundament::showEvent(e);
  if (shown_) return;
  shown_ = true;
  FormShow();
}

void TFormAddDelProg::FormShow() {
  List.lines = ReadProgList(ProgListFile(globals().CurOperCode));
  Redraw(-1);
}

void TFormAddDelProg::Redraw(int select) {
  ListBoxProg->clear();
  ListBoxProg->addItems(List.lines);
  if (select >= 0) ListBoxProg->setCurrentRow(select);
}

void TFormAddDelProg::SButPathClick() {
  // Any executable file: the programs of this system have no extension.
  const QString f = AskOpenFile(this, QStringLiteral("Программы (*)"));
  if (!f.isEmpty()) EdPath->setText(f);
}

void TFormAddDelProg::ButAddClick() {
  if (List.Add(EdName->text(), EdPath->text())) Redraw(static_cast<int>(List.lines.size()) - 1);
}

void TFormAddDelProg::ButEditClick() {
  const int i = ListBoxProg->currentRow();
  if (List.Edit(i, EdName->text(), EdPath->text())) Redraw(i);
}

void TFormAddDelProg::ButDelClick() {
  const int i = ListBoxProg->currentRow();
  if (i < 0 || !MesQuestionWarn(QStringLiteral("Удалить программу из списка ?"))) return;
  if (List.Delete(i)) Redraw(-1);
}

void TFormAddDelProg::SBUpClick() {
  if (const int i = List.Up(ListBoxProg->currentRow()); i >= 0) Redraw(i);
}

void TFormAddDelProg::SBDownClick() {
  if (const int i = List.Down(ListBoxProg->currentRow()); i >= 0) Redraw(i);
}

void TFormAddDelProg::ListBoxProgClick() {
  const int i = ListBoxProg->currentRow();
  if (i < 0 || i >= List.lines.size()) return;
  const ProgItem p = SplitProgLine(List.lines[i]);
  EdName->setText(p.caption);
  EdPath->setText(p.path);
}

void TFormAddDelProg::ButSaveClick() {
  try {
    WriteProgList(ProgListFile(globals().CurOperCode), List.lines);
  } catch (const std::exception& e) {
    MesError(QString::fromUtf8(e.what()));
  }
}

}  // namespace lmw::shell
