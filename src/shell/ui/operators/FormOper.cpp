#include "shell/ui/operators/FormOper.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QStyle>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/messages/FileDialog.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/messages/MessageCatalog.h"
#include "common/ui/windows/SmallDialogs.h"
#include "common/ui/grids/StGGrid.h"
#include "model/journals/OperList.h"
#include "platform/fs/IoError.h"
#include "shell/operators/OperWindow.h"
#include "shell/ui/operators/FormEditRight.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::shell {

namespace {

// The file of a rights export (save) or import, empty when cancelled.
QString askFile(QWidget* owner, bool save, const QString& proposed) {
  if (save)
    return AskSaveFileName(owner, QStringLiteral("Сохранение прав пользователя"), proposed,
                           QStringLiteral("Все файлы (*);;Текстовые файлы (*.txt)"), QStringLiteral("txt"));
  return AskOpenFileName(owner, QStringLiteral("Загрузка прав пользователя"), QString(),
                         QStringLiteral("Текстовые файлы (*.txt);;Все файлы (*)"));
}

bool askYesNo(const QString& text) {
  return ShowMessage({QStringLiteral("Вопрос"), text, MsgIcon::Question, MsgButtons::YesNo, MsgResult::No}) ==
         MsgResult::Yes;
}

// Storage errors of the operator file reach the operator as a box.
template <class F>
void guardedStore(F&& f) {
  try {
    f();
  } catch (const fs::IoError& e) {
    MesError(e.text());
  } catch (const StoreLockCancelled&) {
  }
}

}  // namespace

TFormOper::TFormOper(QWidget* parent) : TFormFundament(parent) {
  setWindowTitle(QStringLiteral("Список пользователей"));
  StGOpers = new TStGGrid(this);
  StGOpers->SetRowSelect(false);
  StGOpers->SetColCount(4);
  StGOpers->SetFixedCols(0);
  const QStringList titles = {QStringLiteral("Код"), QStringLiteral("      Имя пользователя"), QString(),
                              QStringLiteral("Шаблон доступа")};
  const int widths[] = {24, 180, 25, 75};
  for (int c = 0; c < 4; ++c) {
    StGOpers->SetCells(c, 0, titles[c]);
    StGOpers->SetColWidth(c, widths[c]);
  }
  StGOpers->BindCompare<TProt>([](const TProt& a, const TProt& b) { return std::abs(a.Kod()) - std::abs(b.Kod()); });
  StGOpers->AsStringXE = [this](TStGCollect*, int col, int row) {
    const std::vector<TProt> rows = rowsInOrder();
    return row >= 0 && row < int(rows.size()) ? OperCellText(rows, row, col) : QString();
  };
  StGOpers->BindColor<TProt>([](const TProt& r, int) {
    if (r.Kod() < 0) return QColor(Qt::magenta);
    return OperIsAdmin(r) ? QColor(Qt::red) : QColor(Qt::black);
  });
  StGOpers->BindColorBk<TProt>([](const TProt& r, int) {
    return r.Kod() == globals().CurOperCode ? QColor(Qt::yellow) : QColor(Qt::white);
  });
  StGOpers->InGrid = [this](QObject*, int, int ind, const QString& st) {
    if (ind < 0 || ind >= StGOpers->Count()) return;
    guardedStore([&] { RenameOper(*StGOpers->As<TProt>(ind), st); });
    rebuild();
  };
  StGOpers->OnDblClick = [this] { ButUserRightClick(); };
  StGOpers->OnKeyDown = [this](QKeyEvent* e) {
    if (e->key() == Qt::Key_End) StGOpers->GoToEnd();
    if (e->key() == Qt::Key_Home) StGOpers->GoToHome();
    return e->key() == Qt::Key_End || e->key() == Qt::Key_Home;
  };
  auto* menu = new QMenu(this);
  QAction* edit = menu->addAction(QStringLiteral("Редактировать"));
  edit->setShortcut(Qt::Key_F2);
  addAction(edit);
  connect(edit, &QAction::triggered, this, [this] { MenuEditClick(); });
  StGOpers->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(StGOpers, &QWidget::customContextMenuRequested, this,
          [this, menu](const QPoint& p) { menu->popup(StGOpers->viewport()->mapToGlobal(p)); });

  auto button = [this](const QString& text) { return new QPushButton(text, this); };
  ButUserRight = button(QStringLiteral("Права доступа"));
  ButPas = button(QStringLiteral("Изменить пароль"));
  ButIns = button(QStringLiteral("Добавить пользователя"));
  ButName = button(QStringLiteral("Имя пользователя"));
  ButDel = button(QStringLiteral("Удалить пользователя"));
  ButInsGrup = button(QStringLiteral("Добавить шаблон"));
  ButUserGrup = button(QStringLiteral("Шаблон доступа"));
  ButExit = button(QStringLiteral("Выход"));
  ButSaveToFile = button(QString());
  ButLoadOfFile = button(QString());
  ButSaveToFile->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
  ButLoadOfFile->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
  ButSaveToFile->setToolTip(QStringLiteral("Сохранить права пользователя в файле"));
  ButLoadOfFile->setToolTip(QStringLiteral("Загрузить права пользователя из файла"));
  ComBoxGrup = new QComboBox(this);
  ComBoxGrup->hide();
  ComBoxGrup->installEventFilter(this);

  auto* side = new QVBoxLayout;
  for (QWidget* w : std::initializer_list<QWidget*>{ButUserRight, ButPas, ButIns, ButName, ButDel, ButInsGrup,
                                                    ButUserGrup, ComBoxGrup})
    side->addWidget(w);
  auto* files = new QHBoxLayout;
  files->addWidget(ButSaveToFile);
  files->addWidget(ButLoadOfFile);
  side->addLayout(files);
  side->addStretch();
  side->addWidget(ButExit);
  auto* l = new QHBoxLayout(this);
  l->addWidget(StGOpers, 1);
  l->addLayout(side);
  resize(560, 420);

  connect(ButUserRight, &QPushButton::clicked, this, [this] { ButUserRightClick(); });
  connect(ButPas, &QPushButton::clicked, this, [this] { ButPasClick(); });
  connect(ButIns, &QPushButton::clicked, this, [this] { ButInsClick(); });
  connect(ButName, &QPushButton::clicked, this, [this] { MenuEditClick(); });
  connect(ButDel, &QPushButton::clicked, this, [this] { ButDelClick(); });
  connect(ButInsGrup, &QPushButton::clicked, this, [this] { ButInsGrupClick(); });
  connect(ButUserGrup, &QPushButton::clicked, this, [this] { ButUserGrupClick(); });
  connect(ButExit, &QPushButton::clicked, this, [this] { ButExitClick(); });
  connect(ButSaveToFile, &QPushButton::clicked, this, [this] { ButSaveToFileClick(); });
  connect(ButLoadOfFile, &QPushButton::clicked, this, [this] { ButLoadOfFileClick(); });
  connect(ComBoxGrup, &QComboBox::activated, this, [this](int i) { ComBoxGrupChange(i); });

  const bool admin = operList().IsRight(kAdminRight, false);
  for (QPushButton* b : {ButIns, ButInsGrup, ButDel, ButUserRight, ButUserGrup, ButSaveToFile, ButLoadOfFile})
    b->setEnabled(admin);
  ButName->setEnabled(admin || operList().IsDopRight(97, false));
  guardedStore([] {
    operList().Clear();
    operList().SetData();
  });
  if (globals().FlagCD)
    for (QPushButton* b : {ButIns, ButInsGrup, ButDel, ButPas, ButName, ButSaveToFile, ButLoadOfFile})
      b->setEnabled(false);
  rebuild();
  FormCreate();
}

void TFormOper::StGOpersSetData() {
  StGOpers->FreeAll();
  for (int i = 0; i < operList().Count(); ++i) StGOpers->Insert(std::make_unique<TProt>(operList().Items(i).Oper));
}

std::vector<TProt> TFormOper::rowsInOrder() const {
  std::vector<TProt> rows;
  for (int i = 0; i < StGOpers->Count(); ++i) rows.push_back(*StGOpers->As<TProt>(i));
  return rows;
}

void TFormOper::rebuild() {
  const int at = StGOpers->SelInd();
  StGOpersSetData();
  StGOpers->GridRefresh();
  if (at >= 0 && at < StGOpers->Count()) StGOpers->GoToInd(at);
}

TProt* TFormOper::selRow() const {
  const int i = StGOpers->SelInd();
  return i >= 0 && i < StGOpers->Count() ? StGOpers->As<TProt>(i) : nullptr;
}

void TFormOper::ButUserRightClick() {
  TProt* row = selRow();
  if (!row || !operList().IsRight(kAdminRight, false)) return;
  if (row->Kod() == 0 && !OperServiceMode()) return;
  auto* w = new TFormEditRight(row, this);
  w->exec();
  rebuild();
}

void TFormOper::MenuEditClick() {
  TProt* row = selRow();
  if (!row || !MayRename(*row)) return;
  // The edit holds the name itself (a template's cell shows it in brackets).
  StGOpers->SetCol(1);
  StGOpers->BeginEdit(row->Name());
}

// The new entry has the highest position code; its row is the last one
// unless an entry beyond the positions is listed.
void TFormOper::goToNewEntry() {
  StGOpers->GoToEnd();
  const int32_t code = operList().Count() - 1;
  for (int i = 0; i < StGOpers->Count(); ++i)
    if (StGOpers->As<TProt>(i)->Kod() == code) StGOpers->GoToInd(i);
  MenuEditClick();
}

void TFormOper::ButInsClick() {
  if (!askYesNo(QStringLiteral("Добавить нового пользователя ?"))) return;
  bool added = false;
  guardedStore([&] { added = operList().InsOper(QStringLiteral("Новый пользователь"), QString()); });
  rebuild();
  if (!added) return;
  goToNewEntry();
}

void TFormOper::ButInsGrupClick() {
  if (!askYesNo(QStringLiteral("Добавить новый шаблон доступа ?"))) return;
  bool added = false;
  guardedStore([&] { added = operList().InsGrup(QStringLiteral("Новый шаблон доступа")); });
  rebuild();
  if (!added) return;
  goToNewEntry();
}

void TFormOper::ButDelClick() {
  TProt* row = selRow();
  if (!row || row->Kod() == 0) return;
  const int32_t code = row->Kod();
  if (!askYesNo(code > 0 ? QStringLiteral("Удалить пользователя ?") : QStringLiteral("Восстановить пользователя ?")))
    return;
  guardedStore([&] { operList().DelOper(code); });
  rebuild();
}

void TFormOper::ButPasClick() {
  TProt* row = selRow();
  if (!row) return;
  guardedStore([&] { ChangeOperPassword(*row, [](const QString& p) { return InputPassword(p); }); });
  rebuild();
}

void TFormOper::ButUserGrupClick() {
  TProt* row = selRow();
  if (!row || OperIsTemplate(*row) || (row->Kod() == 0 && !OperServiceMode())) return;
  ComBoxGrup->clear();
  ComBoxGrup->addItem(QStringLiteral("(нет)"), 0);
  for (int i = 1; i < StGOpers->Count(); ++i) {
    const TProt& t = *StGOpers->As<TProt>(i);
    if (OperIsTemplate(t)) ComBoxGrup->addItem(t.Name(), t.Kod());
  }
  const int at = ComBoxGrup->findData(row->Gr());
  ComBoxGrup->setCurrentIndex(at < 0 ? 0 : at);
  ComBoxGrup->show();
  ComBoxGrup->setFocus();
}

void TFormOper::ComBoxGrupChange(int index) {
  TProt* row = selRow();
  const int code = index < 0 ? 0 : ComBoxGrup->itemData(index).toInt();
  if (row && code >= 0 && code < StGOpers->Count()) {
    TProt copy = *row;
    copy.setGr(code);
    guardedStore([&] { operList().ChOper(copy); });
    rebuild();
  }
  ComBoxGrup->hide();
}

void TFormOper::ButSaveToFileClick() {
  TProt* row = selRow();
  if (!row || !MayExportRights(*row)) return;
  const QString file = askFile(this, true, QStringLiteral("Права пользователя ") + row->Name().trimmed() +
                                               QStringLiteral(".txt"));
  if (file.isEmpty()) return;
  QFile f(file);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(RightsFileText(*row)) < 0 || !f.flush()) {
    MesError(QStringLiteral("Ошибка записи файла ") + file);
    return;
  }
  f.close();
  MesInfo(QStringLiteral("Права пользователя сохранены в файле ") + file);
}

void TFormOper::ButLoadOfFileClick() {
  TProt* row = selRow();
  if (!row || !MayExportRights(*row)) return;
  const QString file = askFile(this, false, QString());
  if (file.isEmpty()) return;
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) {
    MesError(QStringLiteral("Ошибка чтения файла ") + file);
    return;
  }
  TProt copy = *row;
  try {
    ReadRightsFileText(f.readAll(), copy);
  } catch (const RightsFileError&) {
    MesError(QStringLiteral("Файл ") + file + QStringLiteral(" не содержит прав пользователя"));
    return;
  }
  guardedStore([&] { operList().ChOper(copy); });
  rebuild();
  MesInfo(QStringLiteral("Права успешно загружены из файла ") + file);
}

bool TFormOper::eventFilter(QObject* watched, QEvent* e) {
  // Leaving the template choice without choosing hides it.
  if (watched == ComBoxGrup && e->type() == QEvent::FocusOut && !ComBoxGrup->view()->isVisible()) ComBoxGrup->hide();
  return TFormFundament::eventFilter(watched, e);
}

void TFormOper::done(int r) {
  if (!saved_) {
    saved_ = true;
    guardedStore([] { operList().SaveGrup(); });
  }
  TFormFundament::done(r);
}

}  // namespace lmw::shell
