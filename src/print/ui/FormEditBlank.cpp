#include "print/ui/FormEditBlank.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include "base/messages/FileDialog.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/messages/MessageCatalog.h"
#include "common/ui/grids/StGGrid.h"
#include "platform/fs/IoError.h"
#include "print/ui/BlankExcelWindow.h"
#include "print/ui/EditForm.h"
#include "shell/menu/MainMenu.h"
#include "shell/WindowRegistry.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::print {

namespace {

TFormEditBlank::EditorOpener& editorOpener() {
  static TFormEditBlank::EditorOpener f;
  return f;
}

// An existing blank or the name of a new one (editing a missing file makes
// it), so the dialog takes any name and asks nothing about an existing one.
QString chooseFile(QWidget* owner, const QString& start) {
  FileRequest r;
  r.kind = FileDialogKind::SaveFile;
  r.owner = owner;
  r.caption = QStringLiteral("Выбор файла для бланка");
  r.start = start;
  r.filter = QStringLiteral("Бланки (*.txt *.fr3 *.pd);;Все файлы (*)");
  r.confirmOverwrite = false;
  return ChooseFile(r).path();
}

QString padded(const QString& s) { return s.leftJustified(70, QLatin1Char(' ')); }

}  // namespace

void TFormEditBlank::setEditorOpener(EditorOpener f) { editorOpener() = std::move(f); }

TFormEditBlank::TFormEditBlank(QWidget* parent) : TFormFundament(parent) {
  StGBlank = new TStGGrid(this);
  StGBlank->SetRowSelect(true);
  StGBlank->SetColCount(3);
  StGBlank->SetFixedCols(0);
  const QStringList titles = {QString(), QStringLiteral("     Наименование бланка"), QString()};
  const int widths[] = {25, 225, 20};
  for (int c = 0; c < 3; ++c) {
    StGBlank->SetCells(c, 0, titles[c]);
    StGBlank->SetColWidth(c, widths[c]);
  }
  StGBlank->AsStringXE = [](TStGCollect* g, int col, int row) -> QString {
    const TBlankRec& e = *g->As<TBlankRec>(row);
    switch (col) {
      case 0: return e.BRec.TBlank == 0 ? QStringLiteral("Уд.") : QString::number(row + 1);
      case 1: return e.BRec.BName;
      default: return e.BRec.FlagCom ? QStringLiteral("О") : QStringLiteral("Л");
    }
  };
  StGBlank->TestEdit = [](TStGCollect*, int col, int) { return col == 1; };
  StGBlank->InGrid = [this](QObject*, int, int ind, const QString& st) {
    if (ind < 0 || ind >= Count()) return;
    TBlankRec& e = *Entry(ind);
    e.BRec.BName = st.left(kBlankNameLen);
    guarded([&] { WriteBlankEntry(e); });
  };
  StGBlank->OnDblClick = [this] { ButEditClick(); };
  StGBlank->OnSelectCell = [this](int, int) { QMetaObject::invokeMethod(this, [this] { showPath(); }, Qt::QueuedConnection); };

  StatusBar = new QStatusBar(this);
  panel = new QLabel(StatusBar);
  StatusBar->addWidget(panel, 1);

  auto button = [this](const QString& text) { return new QPushButton(text, this); };
  ButInsert = button(QStringLiteral("Добавить локальный"));
  ButInsertCom = button(QStringLiteral("Добавить общий"));
  ButDelete = button(QStringLiteral("Удалить"));
  ButEditName = button(QStringLiteral("Изменить название"));
  ButEditFile = button(QStringLiteral("Изменить файл"));
  ButEdit = button(QStringLiteral("Редактировать"));
  ButExit = button(QStringLiteral("Выход"));
  connect(ButInsert, &QPushButton::clicked, this, [this] { ButInsertClick(); });
  connect(ButInsertCom, &QPushButton::clicked, this, [this] { ButInsertComClick(); });
  connect(ButDelete, &QPushButton::clicked, this, [this] { ButDeleteClick(); });
  connect(ButEditName, &QPushButton::clicked, this, [this] { ButEditNameClick(); });
  connect(ButEditFile, &QPushButton::clicked, this, [this] { ButEditFileClick(); });
  connect(ButEdit, &QPushButton::clicked, this, [this] { ButEditClick(); });
  connect(ButExit, &QPushButton::clicked, this, [this] { close(); });

  PopupMenu = new QMenu(this);
  auto item = [this](const QString& text, const QKeySequence& key, auto&& f) {
    QAction* a = PopupMenu->addAction(text, this, f);
    a->setShortcut(key);
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(a);
  };
  item(QStringLiteral("Добавить"), QKeySequence(Qt::Key_Insert), [this] { ButInsertClick(); });
  item(QStringLiteral("Удалить"), QKeySequence(Qt::Key_Delete), [this] { ButDeleteClick(); });
  item(QStringLiteral("Изменить название"), QKeySequence(Qt::Key_F2), [this] { ButEditNameClick(); });
  item(QStringLiteral("Изменить файл"), QKeySequence(QStringLiteral("Ctrl+F")), [this] { ButEditFileClick(); });
  item(QStringLiteral("Редактировать"), QKeySequence(QStringLiteral("Ctrl+E")), [this] { ButEditClick(); });
  StGBlank->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(StGBlank, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { PopupMenu->popup(StGBlank->viewport()->mapToGlobal(p)); });

  auto* side = new QVBoxLayout;
  for (QPushButton* b : {ButInsert, ButInsertCom, ButDelete, ButEditName, ButEditFile, ButEdit}) side->addWidget(b);
  side->addStretch();
  side->addWidget(ButExit);
  auto* top = new QHBoxLayout;
  top->addWidget(StGBlank, 1);
  top->addLayout(side);
  auto* l = new QVBoxLayout(this);
  l->addLayout(top, 1);
  l->addWidget(StatusBar);
  resize(460, 360);

  if (globals().FlagCD)
    for (QPushButton* b : {ButInsert, ButInsertCom, ButDelete, ButEditName, ButEditFile}) b->setEnabled(false);
  fill(LoadBlankEntries(CurBlankKind()));
  setWindowTitle(BlankListCaption(CurBlankKind()));
  FormCreate();
}

int TFormEditBlank::Count() const { return StGBlank->Count(); }
TBlankRec* TFormEditBlank::Entry(int index) const { return StGBlank->As<TBlankRec>(index); }
TBlankRec* TFormEditBlank::Selected() const {
  const int i = StGBlank->SelInd();
  return i >= 0 && i < Count() ? Entry(i) : nullptr;
}

void TFormEditBlank::fill(std::vector<TBlankRec> entries) {
  StGBlank->FreeAll();
  for (TBlankRec& e : entries) StGBlank->Insert(std::make_unique<TBlankRec>(std::move(e)));
  StGBlank->GridRefresh();
  showPath();
}

void TFormEditBlank::ResetData() { fill(LoadBlankEntries(CurBlankKind(), false)); }

void TFormEditBlank::showPath() {
  const TBlankRec* e = Selected();
  panel->setText(e ? e->BRec.FName : QString());
}

void TFormEditBlank::guarded(const std::function<void()>& f) {
  try {
    f();
  } catch (const fs::IoError& e) {
    MesError(e.text());
  } catch (const StoreLockCancelled&) {
  }
}

void TFormEditBlank::add(bool common) {
  bool done = false;
  TBlankRec e;
  guarded([&] {
    e = AddBlankEntry(common, Count());
    done = true;
  });
  if (!done) return;
  // Placed by name as the list is ordered; an equal name goes first.
  int at = 0;
  while (at < Count() && padded(Entry(at)->BRec.BName) < padded(e.BRec.BName)) ++at;
  StGBlank->AtInsert(at, std::make_unique<TBlankRec>(std::move(e)));
  StGBlank->GridRefresh();
  StGBlank->GoToInd(at);
  showPath();
  ButEditFileClick();
  ButEditNameClick();
}

void TFormEditBlank::ButInsertClick() { add(false); }
void TFormEditBlank::ButInsertComClick() { add(true); }

void TFormEditBlank::ButDeleteClick() {
  TBlankRec* e = Selected();
  if (!e) return;
  guarded([&] { ToggleBlankDeleted(*e); });
  StGBlank->SelRowRefresh();
}

void TFormEditBlank::ButEditNameClick() {
  const TBlankRec* e = Selected();
  if (!e) return;
  StGBlank->SetCol(1);
  StGBlank->OpenEditor(e->BRec.BName, true);
}

void TFormEditBlank::ButEditFileClick() {
  TBlankRec* e = Selected();
  if (!e) return;
  const QString path = chooseFile(this, e->BRec.FName);
  if (path.isEmpty()) return;
  e->BRec.FName = path.left(kBlankFileLen);
  guarded([&] { WriteBlankEntry(*e); });
  showPath();
}

void TFormEditBlank::ButEditClick() {
  const TBlankRec* e = Selected();
  if (!e) return;
  const QString file = e->BRec.FName;
  if (BlankKindOfFile(file) == BlankFileKind::Report) {
    ShowMessage({QStringLiteral("Сообщение !"), QStringLiteral("Редактированее FR бланков не поддерживается."),
                 MsgIcon::Information, MsgButtons::Ok, MsgResult::Ok});
    return;
  }
  if (!QFileInfo::exists(file)) {
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly)) {
      MesError(QStringLiteral("Ошибка создания файла ") + file);
      return;
    }
  }
  const QString caption = (e->BRec.FlagCom ? QStringLiteral("Редактирование общего бланка  ")
                                           : QStringLiteral("Редактирование локального бланка  ")) +
                          file;
  if (editorOpener()) editorOpener()(this, file, caption);
}

void TFormEditBlank::showEvent(QShowEvent* e) {
  if (KindOnShow) {
    CurBlankKind() = KindOnShow();
    KindOnShow = nullptr;
    guarded([this] { fill(LoadBlankEntries(CurBlankKind())); });
    setWindowTitle(BlankListCaption(CurBlankKind()));
  }
  TFormFundament::showEvent(e);
}

void TFormEditBlank::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    close();
    return;
  }
  TFormFundament::keyPressEvent(e);
}

}  // namespace lmw::print

namespace lmw::print {

void registerBlankWindows(shell::WindowRegistry& r) {
  installBlankExcel();
  // The "Бланки для ..." items preset the kind to list.
  r.add(QStringLiteral("TFormEditBlank"), 15, [](QObject* owner, const QVariantList&) -> QObject* {
    auto* w = new TFormEditBlank(qobject_cast<QWidget*>(owner));
    w->KindOnShow = [] { return static_cast<uint8_t>(shell::menuState().BlankDocKind); };
    return w;
  });
  r.add(QStringLiteral("TEditForm"), 15, [](QObject* owner, const QVariantList& args) -> QObject* {
    auto* w = new TEditForm(qobject_cast<QWidget*>(owner));
    if (!args.isEmpty() && !args.first().toString().isEmpty()) w->LoadFile(args.first().toString());
    return w;
  });
  TFormEditBlank::setEditorOpener([&r](QWidget* owner, const QString& file, const QString& caption) {
    QObject* o = r.create(shell::WindowRequest{QStringLiteral("TEditForm"), 15, {}, owner, {file}});
    if (auto* w = qobject_cast<TEditForm*>(o)) w->setWindowTitle(caption);
    shell::ShowWindowModal(o);
  });
  TEditForm::setPrintParams([&r] {
    shell::ShowWindowModal(r.create(shell::WindowRequest{QStringLiteral("TFormSetPrn"), 15, {}, nullptr, {}}));
  });
}

}  // namespace lmw::print
