/*
 * Builds a manufacturer's report window from a table row, moves settings between its controls and
 * MakerSettings, and runs the report. The constructor files each setting widget in a map under its
 * key; settings() and applySettings() walk the same maps, so saving, loading and running share one
 * set of keys. Work() hands a MakerRun the current settings and copies back the period, grid,
 * notes and sending error. With FlagAutoRep set, showing the window starts the run, and its
 * outcome goes to the log and the exit code instead of message boxes.
 */
#include "exchange/makers/engine/ui/FormMakerReport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>

#include "base/messages/MessageBox.h"
#include "base/text/StrUtils.h"
#include "base/messages/MessageCatalog.h"
#include "common/logs/MenuLog.h"
#include "common/ui/windows/FormDuma.h"
#include "common/ui/fields/NamedListFill.h"
#include "common/ui/windows/SmallDialogs.h"
#include "exchange/makers/csv/CsvOutbox.h"
#include "exchange/makers/engine/MakerRepStorage.h"
#include "exchange/makers/engine/MakerReport.h"
#include "exchange/makers/engine/MakerRun.h"
#include "exchange/makers/familyb/DadezSet.h"
#include "exchange/makers/familyb/ui/PairsEdit.h"
#include "platform/sys/Clock.h"
#include "reports/framework/RepConditions.h"
#include "shell/WindowRegistry.h"
#include "store/NamedLists.h"

namespace lmw::maker {

void FillMakerGroupList(QListWidget* list) {
  ForEachMakerGroup([list](int code, const QString& name) {
    // An item built with the list as its parent appends itself and belongs to the list, so nothing
    // here has to add or free it.
    auto* it = new QListWidgetItem(name, list);
    it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    it->setCheckState(Qt::Unchecked);
    it->setData(Qt::UserRole, code);
  });
}

QList<int> MakerGroupCodes(const QListWidget* list) {
  QList<int> l;
  for (int i = 0; i < list->count(); ++i) l << list->item(i)->data(Qt::UserRole).toInt();
  return l;
}

void TickMakerGroups(QListWidget* list, const MakerSettings& s) {
  for (int i = 0; i < list->count(); ++i) {
    QListWidgetItem* it = list->item(i);
    // Each item is set one way or the other, so ticks left from earlier settings do not survive a
    // load.
    it->setCheckState(s.groups.value(it->data(Qt::UserRole).toInt(), false) ? Qt::Checked : Qt::Unchecked);
  }
}

// The window keeps a reference to the row, not a copy, so the table the row comes from must
// outlive the window. The order of steps matters from FormCreate on: the group list is filled
// before any LoadIni.
TFormMakerReport::TFormMakerReport(const MakerWindowRow& row, int newRepCode, QWidget* parent)
    : TFormRepStandart(parent), row_(row), code_(MakerCodeOf(row, newRepCode)) {
  // The object name is the class name without its first letter, so TFormX becomes FormX. It must
  // be set early: the print file's name below and the run's component are made from it.
  setObjectName(QString::fromLatin1(row.className).mid(1));
  auto* box = new QGroupBox(QStringLiteral("Параметры отчета"), SheetOptions);
  auto* grid = new QGridLayout(box);
  // The next free row of the grid. With three one-row controls it reaches 3, the buttons take row
  // 3 and raise it to 4, and the groups box then spans those 4 rows in column 3.
  int line = 0;
  auto* groupsBox = new QGroupBox(QStringLiteral("Только выбранные тов.группы"), box);
  auto* gl = new QVBoxLayout(groupsBox);
  CLBoxGr = new QListWidget(groupsBox);
  CLBoxGr->setObjectName(QStringLiteral("CLBoxGr"));
  gl->addWidget(CLBoxGr);
  for (const MakerControl& c : row.controls) {
    const QString key = QString::fromLatin1(c.key);
    switch (c.kind) {
      // Neither kind makes a widget here: the group list is built above for every row of the
      // table, and a Field's value lives in fields_.
      case MakerControl::Groups:
      case MakerControl::Field:
        break;
      case MakerControl::Pairs: {
        auto* pe = new TPairsEdit(QStringLiteral("Код ТП"), QStringLiteral("Код замены"), box);
        pe->setObjectName(QString::fromLatin1(c.objectName));
        pairs.insert(key, pe);
        grid->addWidget(new QLabel(QString::fromUtf8(c.label), box), line, 0, Qt::AlignTop);
        grid->addWidget(pe, line++, 1, 1, 2);
        break;
      }
      case MakerControl::Lines: {
        auto* memo = new QPlainTextEdit(box);
        memo->setObjectName(QString::fromLatin1(c.objectName));
        memo->setMaximumHeight(120);
        lines.insert(key, memo);
        grid->addWidget(new QLabel(QString::fromUtf8(c.label), box), line, 0, Qt::AlignTop);
        grid->addWidget(memo, line++, 1, 1, 2);
        break;
      }
      case MakerControl::Choice: {
        auto* combo = new QComboBox(box);
        combo->setObjectName(QString::fromLatin1(c.objectName));
        // The default text does double duty: this marker asks for the manager list, while other
        // text is the items themselves, so "a|b" gives two choices.
        if (QLatin1String(c.def) == QLatin1String("@managers")) {
          // The managers in use, after "all" and "none"; the setting is the code.
          FillComboGrup(combo, namedLists().ManagerNames, QString());
          // Put in after the fill so that they come first. Their codes are item data, which
          // settings() prefers to the text: "(все)" is kept as 1000 and "(нет)" as 0.
          combo->insertItem(0, QStringLiteral("(все)"), 1000);
          combo->insertItem(1, QStringLiteral("(нет)"), 0);
          combo->setCurrentIndex(0);
        } else {
          combo->addItems(QString::fromUtf8(c.def).split(QLatin1Char('|')));
        }
        choices.insert(key, combo);
        grid->addWidget(new QLabel(QString::fromUtf8(c.label), box), line, 0);
        grid->addWidget(combo, line++, 1);
        break;
      }
      case MakerControl::Check: {
        auto* cb = new QCheckBox(QString::fromUtf8(c.label), box);
        cb->setObjectName(QString::fromLatin1(c.objectName));
        checks.insert(key, cb);
        grid->addWidget(cb, line++, 0, 1, 3);
        break;
      }
      case MakerControl::Edit: {
        auto* ed = new QLineEdit(box);
        ed->setObjectName(QString::fromLatin1(c.objectName));
        if (c.masked) ed->setEchoMode(QLineEdit::Password);
        edits.insert(key, ed);
        grid->addWidget(new QLabel(QString::fromUtf8(c.label), box), line, 0);
        grid->addWidget(ed, line, 1);
        // ButExpDirClick and SendToServer reach the export folder through EdExpDir, so a table row
        // whose window sends mail must have an Edit control with this key.
        if (key == QLatin1String("Dir")) {
          EdExpDir = ed;
          ButExpDir = new QPushButton(QStringLiteral("Обзор"), box);
          ButExpDir->setObjectName(QStringLiteral("ButExpDir"));
          grid->addWidget(ButExpDir, line, 2);
          connect(ButExpDir, &QPushButton::clicked, this, [this] { ButExpDirClick(); });
        }
        ++line;
        break;
      }
    }
  }
  auto* buttons = new QHBoxLayout;
  ButSave = new QPushButton(QStringLiteral("Сохранить параметры"), box);
  ButSave->setObjectName(QStringLiteral("ButSave"));
  ButLoad = new QPushButton(QStringLiteral("Загрузить параметры"), box);
  ButLoad->setObjectName(QStringLiteral("ButLoad"));
  buttons->addWidget(ButSave);
  buttons->addWidget(ButLoad);
  // ButSend stays null for the other senders and for a print-only set. Work() tests the pointer
  // too, so this condition also decides whether an unattended run may mail its files.
  if ((row.sender == MakerSender::MailByButtonAndAuto || row.sender == MakerSender::MailByButton) &&
      row.set != MakerSet::PrintOnly) {
    ButSend = new QPushButton(QStringLiteral("Отправить на E-mail"), box);
    ButSend->setObjectName(QStringLiteral("ButSend"));
    buttons->addWidget(ButSend);
    connect(ButSend, &QPushButton::clicked, this, [this] { SendToServer(); });
  }
  addSetButtons(buttons, box);
  grid->addLayout(buttons, line++, 0, 1, 3);
  grid->addWidget(groupsBox, 0, 3, line, 1);
  groupsBox->setVisible(row.set != MakerSet::Dadez);  // Dadez chooses its goods by trade marks
  OptionsBox->addWidget(box);
  connect(ButSave, &QPushButton::clicked, this, [this] { SaveIni(); });
  connect(ButLoad, &QPushButton::clicked, this, [this] { LoadIni(); });

  // The name joins the row's word and the object name: the word abc in class TFormX gives
  // saleabc-FormX.txt, so windows of different classes do not share a print file name.
  PrintFN = QStringLiteral("sale") + QString::fromLatin1(row.word) + QLatin1Char('-') + objectName() +
            QStringLiteral(".txt");
  // The run counts its days back from the end: no start date to pick.
  if (row.startEditDisabled) MEDataB->setEnabled(false);
  FormCreate();
  // Must come before LoadIni: the codes to load are read from this list, and the loaded ticks are
  // set on its items.
  FillMakerGroupList(CLBoxGr);
  AttachClusterMenu(CLBoxGr);
  FlagAutoRep = false;
  if (row.loadIniOnCreate) LoadIni();
  setWindowTitle(MakerCaption(row, code_));
  if (row.set == MakerSet::Viro01) {
    // The brewery's report is its grid: the print page's tab is hidden and
    // the run opens the grid (after the base's handler, connected first).
    PCReport->setTabVisible(PCReport->indexOf(SheetPrint), false);
    connect(ButtonWork, &QPushButton::clicked, this, [this] { PCReport->setCurrentWidget(SheetGrid); });
  }
}

// Only the code and the caption change here. Settings already in the controls stay until the next
// LoadIni, which reads them for the new code.
void TFormMakerReport::setRepCode(int code) {
  code_ = MakerCodeOf(row_, code);
  setWindowTitle(MakerCaption(row_, code_));
}

QList<int> TFormMakerReport::groupsInUse() const { return MakerGroupCodes(CLBoxGr); }

// Gathers the controls into one flat map of texts. A later loop overwrites an earlier one on the
// same key, so a key must be unique across all kinds of control in a row.
MakerSettings TFormMakerReport::settings() const {
  MakerSettings s;
  for (auto it = edits.begin(); it != edits.end(); ++it) s.values[it.key()] = it.value()->text();
  for (auto it = checks.begin(); it != checks.end(); ++it)
    s.values[it.key()] = it.value()->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
  for (auto it = pairs.begin(); it != pairs.end(); ++it) s.values[it.key()] = it.value()->text();
  for (auto it = lines.begin(); it != lines.end(); ++it)
    s.values[it.key()] = ListToCommaText(it.value()->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts));
  // An item that carries data is stored by that data, and one without it by its visible text.
  for (auto it = choices.begin(); it != choices.end(); ++it)
    s.values[it.key()] = it.value()->currentData().isValid() ? it.value()->currentData().toString()
                                                              : it.value()->currentText();
  for (auto it = fields_.begin(); it != fields_.end(); ++it) s.values[it.key()] = it.value();
  s.values[QStringLiteral("LocalBaseName")] = LocalBaseName;
  // A password typed since the settings were read is used as it stands.
  for (const QString& k : unreadable_)
    if (s.values.value(k).isEmpty()) s.unreadable << k;
  // Each listed group gets an entry, true or false, so an unticked group is told apart from one
  // that is not in the list.
  for (int i = 0; i < CLBoxGr->count(); ++i)
    s.groups[CLBoxGr->item(i)->data(Qt::UserRole).toInt()] = CLBoxGr->item(i)->checkState() == Qt::Checked;
  return s;
}

// Overwrites the controls from s. A key that s lacks empties its edit, pairs or lines field and
// unticks its check box.
void TFormMakerReport::applySettings(const MakerSettings& s) {
  // Kept for settings(), which passes such a key on only while its value is still empty.
  unreadable_ = s.unreadable;
  for (auto it = edits.begin(); it != edits.end(); ++it) it.value()->setText(s.values.value(it.key()));
  for (auto it = checks.begin(); it != checks.end(); ++it)
    it.value()->setChecked(s.values.value(it.key()) == QLatin1String("1"));
  if (row_.localBaseName) LocalBaseName = s.values.value(QStringLiteral("LocalBaseName"));
  for (auto it = pairs.begin(); it != pairs.end(); ++it) it.value()->setText(s.values.value(it.key()));
  for (auto it = lines.begin(); it != lines.end(); ++it)
    it.value()->setPlainText(StrictCommaTextToList(s.values.value(it.key())).join(QLatin1Char('\n')));
  for (auto it = choices.begin(); it != choices.end(); ++it) {
    const int i = it.value()->findText(s.values.value(it.key()));
    if (i >= 0) it.value()->setCurrentIndex(i);
  }
  // Values with no control are held here so that settings() can return them; without this step a
  // save would hand on settings that lack them. LocalBaseName is left out because it has a member
  // of its own.
  for (const MakerControl& c : row_.controls)
    if (c.kind == MakerControl::Field && QLatin1String(c.key) != QLatin1String("LocalBaseName"))
      fields_[QString::fromLatin1(c.key)] = s.values.value(QString::fromLatin1(c.key));
  TickMakerGroups(CLBoxGr, s);
}

// Runs as the button's slot, and Qt does not support an exception leaving a slot, so a failed save
// ends here as a message.
void TFormMakerReport::SaveIni() {
  try {
    SaveMakerIni(row_, settings(), groupsInUse(), code_.RepCode);
  } catch (const std::exception& e) {
    ShowMessage({QStringLiteral("Ошибка"), QString::fromUtf8(e.what()), MsgIcon::Error});
  }
}

// Text typed but not saved is lost, since the fields are overwritten. The current group codes and
// report code choose what is read.
void TFormMakerReport::LoadIni() { applySettings(LoadMakerIni(row_, groupsInUse(), code_.RepCode)); }

void TFormMakerReport::ButExpDirClick() {
  TFormSetDir d(this);
  d.SetCurrentFolder(EdExpDir->text().left(255));
  if (d.exec() == QDialog::Accepted) EdExpDir->setText(d.CurrentFolder());
}

// A spontaneous event comes from the window system, as when a minimized window is restored, and
// goes to the base only. Each show made by the program takes the full path: default period, base,
// settings, then the unattended run. The period has to be set before the base displays it, and the
// run must come last because it needs all the rest.
void TFormMakerReport::showEvent(QShowEvent* e) {
  const bool first = !e->spontaneous();
  if (first) {
    const MakerPeriodOut p = ApplyDefaultPeriod(row_, code_, FlagAutoRep, sys::clock().now(), reports::ParamRec());
    // Zero means the period rule gave no value, and the member then keeps what it had.
    if (p.DayCount) DayCount = p.DayCount;
    if (p.date) {
      datb = p.datb;
      date = p.date;
    }
  }
  TFormRepStandart::showEvent(e);  // the base shows the period and the names
  if (!first) return;
  if (row_.loadIniOnShow) LoadIni();
  if (FlagAutoRep) RunAutoRep();
}

// Sets the exit code in both modes; RunAutoRep puts it back to 0 when it starts.
void TFormMakerReport::failed(const QString& text) {
  exitCode_ = 1;
  if (FlagAutoRep)
    LogInfoLine(windowTitle() + QStringLiteral(": ") + text);
  else
    ShowMessage({QStringLiteral("Ошибка"), text, MsgIcon::Error});
}

// An exception from the run is not caught here. RunAutoRep catches it and passes its text to
// failed().
void TFormMakerReport::Work() {
  if (makerRepStorage().RefusesRun(row_)) {
    // This mode keeps none of what the report reads.
    if (FlagAutoRep)
      failed(QString::fromUtf16(FindMessage(300)->text));
    else
      ShowMessCode(300);
    return;
  }
  MakerRun run;
  run.row = &row_;
  run.component = objectName();
  // The run works on a copy taken now, not on the controls themselves.
  run.settings = settings();
  run.FlagAutoRep = FlagAutoRep;
  run.StartTime = StartTime;
  run.RepCode = code_.RepCode;
  TFormDuma duma(this);
  // An unattended run shows progress only if its row asks for it; otherwise run.progress stays
  // empty, and code that reports progress must test it first. The lambda refers to the local duma,
  // so it may be called only while Work() is running.
  if (!FlagAutoRep || row_.progressWhenAuto) {
    duma.show();
    run.progress = [&duma](int pos, int count, int stage, int stages) { duma.SetGProcInt(pos, count, stage, stages); };
  }
  RunMakerReport(run);
  duma.hide();
  // A zero date means the run set no period, and the window keeps its own. The values copied here
  // are those SendToServer later passes on with the files.
  if (run.date) {
    datb = run.datb;
    date = run.date;
    DayCount = run.DayCount;
  }
  MemoPrint->clear();
  LoadPrintFile();
  if (run.grid.cols > 0) {
    StGridData = run.grid;
    ShowStGrid();
    PCReport->setCurrentWidget(SheetPrint);
  }
  for (const QString& note : run.sentNotes) {
    if (FlagAutoRep)
      LogInfoLine(windowTitle() + QStringLiteral(": ") + note);
    else
      ShowMessage({QStringLiteral("Сообщение !"), note, MsgIcon::Information});
  }
  // Unattended, a sending error sets the exit code to 1; with an operator present it is only shown
  // and the code is left alone.
  if (!run.sendError.isEmpty()) {
    // The files stay in the folder; the sending is told.
    if (FlagAutoRep)
      failed(run.sendError);
    else
      ShowMessage({QStringLiteral("Сообщение."), run.sendError, MsgIcon::Warning});
  }
  // Only this sender kind mails by itself after an unattended run; MailByButton waits for the
  // click.
  if (FlagAutoRep && ButSend && row_.sender == MakerSender::MailByButtonAndAuto) SendToServer();
}

// The steps of an unattended job: clear the exit code, check that the storage mode allows the
// window, load the settings, run. Each early exit through failed() leaves the code at 1.
void TFormMakerReport::RunAutoRep() {
  exitCode_ = 0;
  if (!makerRepStorage().OpensWindow(row_)) {
    failed(QStringLiteral("отчет строится только в режиме SQL"));
    return;
  }
  if (row_.sender == MakerSender::Batch && code_.RepCode == 2) {
    // The Vestali sending report is a run of its own.
    LoadIni();
    SendResultReport();
    return;
  }
  // Loaded again even if the window has already done so: not every row loads on creation or show,
  // and the report code may have been set after construction.
  LoadIni();
  ButtonWork->setFocus();
  try {
    Work();
  } catch (const std::exception& e) {
    failed(QString::fromUtf8(e.what()));
    return;
  }
  // A refused run or a failed sending returns from Work() normally, so this point can be reached
  // with the exit code already 1.
  InLog(0);
  PCReport->setCurrentWidget(SheetPrint);
}

void TFormMakerReport::SendToServer() {
  const bool xml = row_.set == MakerSet::Corvash || row_.set == MakerSet::Czu || row_.set == MakerSet::Pers;
  if (!date && !xml) {  // the XML sets' message shows the zero period before a run
    // No run yet: the period the next run would take.
    date = ConditionsEndDate();
    // TDateTime counts in days, so the period starts 45 days before its end. Both values stay in
    // the window, and a second click finds the date set and keeps them.
    datb = date - 45;
  }
  // The map gives null for a row with no such control, and the address is then passed as empty
  // text.
  const QLineEdit* mail = edits.value(QStringLiteral("Mail"));
  try {
    const OutboxResult r = SendCsvOutbox(EdExpDir->text(), mail ? mail->text() : QString(), datb, date,
                                         xml ? QStringLiteral("*.xml") : QStringLiteral("*.csv"));
    if (r.attempted && !r.connected) {
      if (FlagAutoRep)
        failed(QStringLiteral("Ошибка соединения с почтовым сервером."));
      else
        ShowMessage({QStringLiteral("Сообщение."), QStringLiteral("Ошибка соединения с почтовым сервером."),
                     MsgIcon::Warning});
    }
    // Unattended, a sending that was not attempted is only logged and leaves the exit code as it
    // is, while a failed connection above sets it to 1. An operator gets the result text in either
    // case.
    if (FlagAutoRep) {
      if (!r.attempted) LogInfoLine(windowTitle() + QStringLiteral(": не указан адрес, отчет не отправлен"));
      return;
    }
    ShowMessage({QStringLiteral("Сообщение."), OutboxResultText(r), MsgIcon::Information});
  } catch (const std::exception& e) {
    failed(QString::fromUtf8(e.what()));
  }
}

// The factory keeps the address of each row, so the vector must outlive the registry and must not
// grow or move afterwards. The first argument, if given, is the report code, else 0; an owner that
// is not a widget leaves the window without a parent.
void registerMakerWindowRows(shell::WindowRegistry& r, const std::vector<MakerWindowRow>& rows, int subsystem) {
  for (const MakerWindowRow& row : rows) {
    const MakerWindowRow* p = &row;
    r.add(QString::fromLatin1(row.className), subsystem, [p](QObject* owner, const QVariantList& args) -> QObject* {
      return new TFormMakerReport(*p, args.isEmpty() ? 0 : args.front().toInt(), qobject_cast<QWidget*>(owner));
    });
  }
}

void registerMakerWindows(shell::WindowRegistry& r) { registerMakerWindowRows(r, kMakerWindows, 34); }

}  // namespace lmw::maker
