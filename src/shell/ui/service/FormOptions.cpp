#include "shell/ui/service/FormOptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

#include "base/messages/FileDialog.h"
#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "common/Utilities.h"
#include "common/ui/windows/SmallDialogs.h"
#include "shell/Config.h"
#include "shell/ServiceKey.h"
#include "shell/operators/OperRights.h"
#include "shell/start/StartPassword.h"
#include "shell/ui/DialogButtons.h"
#include "shell/ui/service/FormVKurs.h"

namespace lmw::shell {

// ---- pages from the tables ----

TFormOptionsPages::TFormOptionsPages(const std::vector<OptPage>& pages, const QString& caption,
                                     const QString& closeText, QWidget* parent)
    : TFormFundament(parent), pages_(pages) {
  setWindowTitle(caption);
  PC = new QTabWidget(this);
  for (const OptPage& p : pages) {
    auto* page = new QWidget;
    page->setObjectName(QLatin1String(p.name));
    auto* pageLay = new QVBoxLayout(page);
    QMap<QString, QFormLayout*> groups;
    QMap<QString, QHBoxLayout*> rows;  // the row of each check box, for the fields beside it
    for (const OptEntry& e : p.entries) {
      const QString g = QString::fromUtf8(e.group);
      QFormLayout*& form = groups[g];
      if (!form) {
        auto* box = new QGroupBox(g, page);
        if (g.isEmpty()) box->setFlat(true);
        form = new QFormLayout(box);
        pageLay->addWidget(box);
      }
      QWidget* w = nullptr;
      QWidget* parentBox = form->parentWidget();
      switch (e.type) {
        case OptType::Check: w = new QCheckBox(e.caption, parentBox); break;
        case OptType::Index: {
          auto* c = new QComboBox(parentBox);
          c->addItems(e.items);
          w = c;
          break;
        }
        default: {
          auto* ed = new QLineEdit(parentBox);
          ed->setMaxLength(255);
          if (e.flags & Masked) ed->setEchoMode(QLineEdit::Password);
          if (e.flags & Decimals1) UseDecimalSeparator(ed);
          if (e.flags & FocusBack)
            connect(ed, &QLineEdit::editingFinished, this, [ed, entry = &e] {
              if (!OptTextValid(*entry, ed->text())) ed->setFocus();
            });
          w = ed;
        }
      }
      w->setObjectName(QLatin1String(e.name));
      controls_[QLatin1String(e.name)] = w;
      if (e.beside && rows.contains(QLatin1String(e.beside))) {
        QHBoxLayout* row = rows[QLatin1String(e.beside)];
        if (!e.caption.isEmpty()) row->addWidget(new QLabel(e.caption, parentBox));
        row->addWidget(w);
      } else if (e.type == OptType::Check) {
        auto* row = new QHBoxLayout;
        row->addWidget(w);
        rows[QLatin1String(e.name)] = row;
        form->addRow(row);
      } else {
        form->addRow(e.caption, w);
      }
    }
    pageLay->addStretch();
    auto* scroll = new QScrollArea;
    scroll->setWidget(page);
    scroll->setWidgetResizable(true);
    PC->addTab(scroll, p.caption);
    pageWidgets_[QLatin1String(p.name)] = page;
  }
  PC->setCurrentIndex(0);
  auto* body = new QVBoxLayout;
  body->addWidget(PC);
  ButSave = LayOutSaveButtons(this, body, closeText, [this] { ButSaveClick(); }, [this] { ButNotSaveClick(); });
  resize(760, 560);
}

QCheckBox* TFormOptionsPages::Check(const QString& name) const { return qobject_cast<QCheckBox*>(Control(name)); }
QLineEdit* TFormOptionsPages::Edit(const QString& name) const { return qobject_cast<QLineEdit*>(Control(name)); }

void TFormOptionsPages::FillControls() {
  for (const OptPage& p : pages_)
    for (const OptEntry& e : p.entries) {
      QWidget* w = Control(QLatin1String(e.name));
      if (auto* c = qobject_cast<QCheckBox*>(w)) c->setChecked(OptShowBool(e));
      if (auto* c = qobject_cast<QComboBox*>(w)) {
        const int i = OptShowIndex(e);
        if (i >= 0 && i < c->count()) c->setCurrentIndex(i);  // an index out of the list is ignored
      }
      if (auto* ed = qobject_cast<QLineEdit*>(w)) ed->setText(OptShowText(e));
    }
}

bool TFormOptionsPages::TakeControls() {
  // Fields that must hold a number stop the save before anything is taken.
  for (const OptPage& p : pages_)
    for (const OptEntry& e : p.entries)
      if (e.flags & Strict) {
        QLineEdit* ed = Edit(QLatin1String(e.name));
        if (ed && !OptTextValid(e, ed->text())) {
          MesError(QStringLiteral("'") + ed->text() + QStringLiteral("' - недопустимое число (") + e.caption +
                   QLatin1Char(')'));
          PC->setCurrentIndex(static_cast<int>(&p - pages_.data()));
          ed->setFocus();
          return false;
        }
      }
  for (const OptPage& p : pages_)
    for (const OptEntry& e : p.entries) {
      QWidget* w = Control(QLatin1String(e.name));
      if (auto* c = qobject_cast<QCheckBox*>(w)) OptTakeBool(e, c->isChecked());
      if (auto* c = qobject_cast<QComboBox*>(w)) OptTakeIndex(e, c->currentIndex());
      if (auto* ed = qobject_cast<QLineEdit*>(w)) OptTakeText(e, ed->text());
    }
  return true;
}

void TFormOptionsPages::ButSaveClick() {
  if (!TakeControls()) return;
  TakeExtras();
  try {
    WriteConfig();
  } catch (const std::exception& e) {
    MesError(QString::fromUtf8(e.what()));
    return;
  }
  accept();
}

// ---- "Настройка конфигурации программы" ----

namespace {
QPushButton* formOptionsButton(const QString& text, QWidget* parent) {
  auto* b = new QPushButton(text, parent);
  b->setAutoDefault(false);
  return b;
}
}  // namespace

TFormOptions::TFormOptions(QWidget* parent)
    : TFormOptionsPages(OptionsPages(), QStringLiteral("Настройка конфигурации программы"),
                        QStringLiteral("Не сохранять"), parent) {
  setObjectName(QStringLiteral("FormOptions"));
  // The start password beside its box; shown empty, typed masked.
  EditPass = new QLineEdit(Page("SheetSystem"));
  EditPass->setObjectName(QStringLiteral("EditPass"));
  EditPass->setEchoMode(QLineEdit::Password);
  Check(QStringLiteral("PROTECT"))->parentWidget()->layout()->addWidget(EditPass);
  // Folders.
  auto* dirs = new QGroupBox(QStringLiteral("База данных"), Page("SheetDirs"));
  auto* dl = new QFormLayout(dirs);
  auto dirRow = [&](QFormLayout* form, const QString& caption, const char* name) {
    auto* lab = new QLabel(form->parentWidget());
    lab->setObjectName(QLatin1String(name));
    auto* b = formOptionsButton(QStringLiteral("..."), form->parentWidget());
    DirButtons << b;
    connect(b, &QPushButton::clicked, this, [this, lab] { ButDirClick(lab); });
    auto* row = new QHBoxLayout;
    row->addWidget(lab, 1);
    row->addWidget(b);
    form->addRow(caption, row);
    return lab;
  };
  LabRDir = dirRow(dl, QStringLiteral("Рабочая папка"), "LabRDir");
  LabTDir = dirRow(dl, QStringLiteral("Папка для временных файлов"), "LabTDir");
  LabFDir = dirRow(dl, QStringLiteral("Папка для форм документов"), "LabFDir");
  LabExpDir = dirRow(dl, QStringLiteral("Папка для экспорта"), "LabExpDir");
  auto* copyForm = qobject_cast<QFormLayout*>(Check(QStringLiteral("DayCopy"))->parentWidget()->layout());
  LabRDirCopy = dirRow(copyForm, QStringLiteral("Рабочая папка"), "LabRDirCopy");
  qobject_cast<QVBoxLayout*>(Page("SheetDirs")->layout())->insertWidget(0, dirs);
  auto* sql = new QGroupBox(QStringLiteral("База данных SQL (Firebird)"), Page("SheetDirs"));
  auto* sl = new QFormLayout(sql);
  CBoxUseSQL = new QCheckBox(QStringLiteral("Работать с базой данных SQL (со следующего запуска программы)"), sql);
  CBoxUseSQL->setObjectName(QStringLiteral("CBoxUseSQL"));
  sl->addRow(CBoxUseSQL);
  auto sqlRow = [&](const QString& caption, const char* name, QLineEdit*& ed) {
    ed = new QLineEdit(sql);
    ed->setObjectName(QLatin1String(name));
    ed->setMaxLength(255);
    sl->addRow(caption, ed);
  };
  sqlRow(QStringLiteral("Сервер (пусто: без сервера, файл на этом компьютере)"), "EdSQLServer", EdSQLServer);
  sqlRow(QStringLiteral("База данных (файл или имя на сервере)"), "EdSQLDB", EdSQLDB);
  sqlRow(QStringLiteral("Пользователь"), "EdSQLUser", EdSQLUser);
  sqlRow(QStringLiteral("Пароль (пусто: не менять)"), "EdSQLPass", EdSQLPass);
  EdSQLPass->setEchoMode(QLineEdit::Password);
  qobject_cast<QVBoxLayout*>(Page("SheetDirs")->layout())->insertWidget(1, sql);
  // The folder of the daily copies and the external editor: pickers.
  auto* b = formOptionsButton(QStringLiteral("..."), Page("SheetSystem"));
  Edit(QStringLiteral("DirCopyEveryDay"))->parentWidget()->layout()->addWidget(b);
  connect(b, &QPushButton::clicked, this, [this] {
    auto* ed = Edit(QStringLiteral("DirCopyEveryDay"));
    TFormSetDir d(this);
    d.SetCurrentFolder(ed->text());
    if (d.exec() == QDialog::Accepted) ed->setText(d.CurrentFolder());
  });
  auto* sel = formOptionsButton(QStringLiteral("..."), Page("SheetInterface"));
  Edit(QStringLiteral("ExtEditName"))->parentWidget()->layout()->addWidget(sel);
  connect(sel, &QPushButton::clicked, this, [this] { SButSelEditClick(); });
  // Fonts.
  auto* fonts = qobject_cast<QFormLayout*>(Control(QStringLiteral("PrintLand"))->parentWidget()->layout());
  auto fontRow = [&](const QString& caption, QLabel*& label, void (TFormOptions::*click)()) {
    auto* fb = formOptionsButton(caption, fonts->parentWidget());
    label = new QLabel(fonts->parentWidget());
    connect(fb, &QPushButton::clicked, this, click);
    fonts->insertRow(0, fb, label);
  };
  fontRow(QStringLiteral("Пропорциональный шрифт для печати"), LabFontVar, &TFormOptions::ButFontVarClick);
  fontRow(QStringLiteral("Шрифт для печати документов"), LabFontPrint, &TFormOptions::ButFount02Click);
  fontRow(QStringLiteral("Шрифт для показа документов"), LabFontVideo, &TFormOptions::ButFount01Click);
  LabDiscountRoot = new QLabel(Page("SheetInternet"));
  LabHub = new QLabel(Page("SheetInternet"));
  Edit(QStringLiteral("ShopCode"))->parentWidget()->layout()->addWidget(LabDiscountRoot);
  Edit(QStringLiteral("HubServer"))->parentWidget()->layout()->addWidget(LabHub);
  // The service password of the day: shown to an administrator, who may
  // give the folder a new key.
  auto* service = new QGroupBox(QStringLiteral("Служебный пароль"), Page("SheetSystem"));
  auto* svl = new QHBoxLayout(service);
  LabServicePW = new QLabel(service);
  LabServicePW->setObjectName(QStringLiteral("LabServicePW"));
  LabServicePW->setTextInteractionFlags(Qt::TextSelectableByMouse);
  ButNewServiceKey = formOptionsButton(QStringLiteral("Сменить ключ"), service);
  ButNewServiceKey->setObjectName(QStringLiteral("ButNewServiceKey"));
  svl->addWidget(LabServicePW, 1);
  svl->addWidget(ButNewServiceKey);
  qobject_cast<QVBoxLayout*>(Page("SheetSystem")->layout())->addWidget(service);
  connect(ButNewServiceKey, &QPushButton::clicked, this, [this] { ButNewServiceKeyClick(); });
  auto* help = formOptionsButton(QStringLiteral("Помощь"), this);
  PC->setCornerWidget(help);
  connect(help, &QPushButton::clicked, this, [this] { ShowHelpFile(this); });
  wireInterplay();
  FormCreate();
}

void TFormOptions::wireInterplay() {
  auto box = [this](const char* n) { return Check(QLatin1String(n)); };
  const QList<QCheckBox*> pay = {box("AutoBl"), box("PrintPlata"), box("AutoBlAsFlag")};
  for (QCheckBox* c : pay)
    connect(c, &QCheckBox::toggled, this, [pay, c](bool on) {
      if (!on) return;
      for (QCheckBox* o : pay)
        if (o != c) o->setChecked(false);
    });
  connect(box("DivSC"), &QCheckBox::toggled, this, [box](bool on) {
    if (on) box("DivDateReal")->setChecked(false);
  });
  connect(box("DivDateReal"), &QCheckBox::toggled, this, [box](bool on) {
    if (!on) return;
    box("DivSC")->setChecked(false);
    box("VideoDate")->setChecked(true);
  });
  connect(box("VideoDate"), &QCheckBox::toggled, this, [box](bool on) {
    if (!on) box("DivDateReal")->setChecked(false);
  });
  connect(box("AutoPrint"), &QCheckBox::toggled, this, [box](bool on) {
    if (!on) box("AutoPrintBlank")->setChecked(false);
  });
  for (QCheckBox* c : findChildren<QCheckBox*>()) connect(c, &QCheckBox::toggled, this, [this] { UpdateEnabled(); });
}

void TFormOptions::UpdateEnabled() {
  const Globals& g = globals();
  auto on = [this](const char* n) { return Check(QLatin1String(n))->isChecked(); };
  static const std::pair<const char*, const char*> beside[] = {
      {"IntAutoSave", "AutoSave"},  {"DayOfRez", "VideoRez"},         {"StCount", "StandartPrint"},
      {"MaxDolg", "BlockSaleSum"}, {"MaxDays", "BlockSaleDays"},     {"BlockDocDay", "FBlockDocDay"},
      {"MaxDoc", "BlockSaleDoc"},  {"WarnProc", "FWarnProc"},        {"WarnProcSale", "FWarnProcSale"}};
  for (const auto& [field, check] : beside) Control(QLatin1String(field))->setEnabled(on(check));
  Check(QStringLiteral("AutoBQ"))->setEnabled(on("AutoBl"));
  Check(QStringLiteral("AutoPrintBlank"))->setEnabled(on("AutoPrint"));
  Check(QStringLiteral("ControlKol"))->setEnabled(!on("ControlKolUser"));
  Check(QStringLiteral("NotControlKol"))->setEnabled(!on("ControlKolUser"));
  EditPass->setEnabled(on("PROTECT"));
  Check(QStringLiteral("VideoS"))->setEnabled(CurrentOperIsAdmin());
  const bool folders = g.PortMode == 0;
  for (QPushButton* b : DirButtons) b->setEnabled(folders);
  Check(QStringLiteral("DayCopy"))->setEnabled(folders);
  Check(QStringLiteral("DayCopyNot"))->setEnabled(folders);
  ButSave->setEnabled(!g.FlagCD);
  ButNewServiceKey->setEnabled(!g.FlagCD && CurrentOperIsAdmin());
}

void TFormOptions::fillExtras() {
  const Globals& g = globals();
  LabRDir->setText(g.DirBase);
  LabTDir->setText(g.DirTemp);
  LabFDir->setText(g.DirFdir);
  LabExpDir->setText(g.DirExport);
  LabRDirCopy->setText(g.DirRCopy);
  LabFontVideo->setText(FontLabel(g.VideoFontName, g.VideoFontSize));
  LabFontPrint->setText(FontLabel(g.PrintFontName, g.PrintFontSize));
  LabFontVar->setText(g.PrintFontNameVar);
  Check(QStringLiteral("UseMip2"))->setText(UseMip2Caption());
  LabDiscountRoot->setText(g.DiscountRoot ? QStringLiteral("Центральная база") : QString());
  LabHub->setText((g.HubRoot ? QStringLiteral("Центр.БД ") : QStringLiteral("Филиал ")) + g.HubCode);
  EditPass->clear();
  const SqlConnectionSettings c = ReadSqlConnection();
  CBoxUseSQL->setChecked(c.useSql);
  EdSQLServer->setText(c.server);
  EdSQLDB->setText(c.database);
  EdSQLUser->setText(c.user);
  EdSQLPass->clear();
  fillServicePassword();
}

void TFormOptions::fillServicePassword() {
  const auto& today = servicePasswordOfToday();
  const QString pw = CurrentOperIsAdmin() && today ? today() : QString();
  LabServicePW->setText(!CurrentOperIsAdmin() ? QStringLiteral("Пароль на сегодня сообщит администратор")
                        : pw.isEmpty()        ? QStringLiteral("Ключ служебного пароля не задан")
                                              : QStringLiteral("Пароль на сегодня: ") + pw);
}

void TFormOptions::ButNewServiceKeyClick() {
  if (!CurrentOperIsAdmin()) {
    ShowMessCode(201);
    return;
  }
  if (!MesQuestionWarn(QStringLiteral("Сменить ключ служебного пароля ?\nПароль, который действует сегодня, "
                                      "перестанет действовать на всех рабочих местах.")))
    return;
  if (!RenewServicePasswordKey())
    MesError(QStringLiteral("Не удалось записать ключ служебного пароля в файл \"Global.ini\"."));
  fillServicePassword();
}

void TFormOptions::showEvent(QShowEvent* e) {
  TFormOptionsPages::showEvent(e);
  ReadGlobalIni();  // what other workstations saved
  FillControls();
  fillExtras();
  UpdateEnabled();
  PC->setCurrentIndex(0);
}

void TFormOptions::TakeExtras() {
  Globals& g = globals();
  g.DadezRep = false;
  if (g.PortMode == 0) {
    g.DirBase = LabRDir->text();
    g.DirTemp = LabTDir->text();
    g.DirFdir = LabFDir->text();
    g.DirExport = LabExpDir->text();
    g.DirRCopy = LabRDirCopy->text();
  }
  // An empty field keeps the stored password.
  if (!EditPass->text().isEmpty()) g.SysName = StartPasswordDigest(EditPass->text());
  SqlConnectionSettings c = ReadSqlConnection();
  const SqlConnectionSettings was = c;
  c.useSql = CBoxUseSQL->isChecked();
  c.server = EdSQLServer->text().trimmed();
  c.database = EdSQLDB->text().trimmed();
  c.user = EdSQLUser->text().trimmed();
  if (!EdSQLPass->text().isEmpty()) c.password = EdSQLPass->text();
  const bool same = c.useSql == was.useSql && c.server == was.server && c.database == was.database &&
                    c.user == was.user && c.password == was.password;
  // A password an older file keeps as typed is sealed at this save.
  if (same && !was.passwordInClear) return;
  if (!WriteSqlConnection(c)) {
    MesError(QStringLiteral("Не удалось записать настройки базы данных SQL в файл \"sql.ini\"."));
    return;
  }
  if (same) return;  // only sealed: nothing changes at the next start
  // The storage mode is chosen once, at start.
  MesInfo(QStringLiteral("Настройки базы данных SQL вступят в силу при следующем запуске программы."));
}

void TFormOptions::ButDirClick(QLabel* label) {
  TFormSetDir d(this);
  d.SetCurrentFolder(label->text());
  if (d.exec() == QDialog::Accepted) label->setText(d.CurrentFolder());
}

void TFormOptions::SButSelEditClick() {
  const QString f = AskOpenFileName(this, QString(), Edit(QStringLiteral("ExtEditName"))->text(), QString());
  if (!f.isEmpty()) Edit(QStringLiteral("ExtEditName"))->setText(f);
}

// Font changes take effect at once and are written with the next save.
void TFormOptions::ButFount01Click() {
  Globals& g = globals();
  bool ok = false;
  const QFont f = QFontDialog::getFont(&ok, QFont(g.VideoFontName, g.VideoFontSize), this);
  if (!ok) return;
  g.VideoFontName = f.family();
  g.VideoFontSize = f.pointSize();
  LabFontVideo->setText(FontLabel(g.VideoFontName, g.VideoFontSize));
}

void TFormOptions::ButFount02Click() {
  Globals& g = globals();
  bool ok = false;
  const QFont f = QFontDialog::getFont(&ok, QFont(g.PrintFontName, g.PrintFontSize), this,
                                       QStringLiteral("Шрифт для печати документов"), QFontDialog::MonospacedFonts);
  if (!ok) return;
  g.PrintFontName = f.family();
  g.PrintFontSize = f.pointSize();
  if (const auto& follow = printFontSizeChanged()) follow(g.PrintFontSize);
  LabFontPrint->setText(FontLabel(g.PrintFontName, g.PrintFontSize));
}

void TFormOptions::ButFontVarClick() {
  Globals& g = globals();
  bool ok = false;
  const QFont f = QFontDialog::getFont(&ok, QFont(g.PrintFontNameVar), this);
  if (!ok) return;
  g.PrintFontNameVar = f.family();
  LabFontVar->setText(g.PrintFontNameVar);
}

// ---- "Конфигурация программы" ----

TFormOptionsSpec::TFormOptionsSpec(QWidget* parent)
    : TFormOptionsPages(OptionsSpecPages(), QStringLiteral("Конфигурация программы"), QStringLiteral("Выход"),
                        parent) {
  setObjectName(QStringLiteral("FormOptionsSpec"));
  FormCreate();
}

void TFormOptionsSpec::showEvent(QShowEvent* e) {
  TFormOptionsPages::showEvent(e);
  FillControls();
}

}  // namespace lmw::shell
