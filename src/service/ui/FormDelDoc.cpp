/*
 * Deletes old documents and money operations up to dates typed by the operator. The first window
 * deletes up to one limit, its day-by-day descendant overrides Work() to repeat that with a rising
 * limit, and both pass through runTo(), which needs the write lock already held. The third window
 * asks for the service password, combines full or partial document deletion with the deletion of
 * money operations, and also works in database mode. Typed dates are parsed by FieldDate(), whose
 * 0 means that there is no date.
 */
#include "service/ui/FormDelDoc.h"

#include <QCheckBox>
#include <QFile>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QVBoxLayout>
#include <optional>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "clients/KlientDir.h"
#include "common/ui/windows/SmallDialogs.h"
#include "platform/fs/IoError.h"
#include "service/PartialDelete.h"
#include "service/ServiceStorage.h"
#include "service/StoreDelete.h"
#include "service/ui/FormInputPW.h"
#include "service/ui/FormServiceProcs.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw {

namespace {

// The mask fixes the form dd.mm.yy with two-digit years; it does not check the calendar, so the
// text still has to go through FieldDate().
QLineEdit* dateField(QWidget* parent, const char* name, const QString& text) {
  auto* e = new QLineEdit(text, parent);
  e->setObjectName(QLatin1String(name));
  e->setInputMask(QStringLiteral("99.99.99;_"));
  e->setMaximumWidth(90);
  return e;
}

QPlainTextEdit* protocolView(QWidget* parent, const char* name) {
  auto* m = new QPlainTextEdit(parent);
  m->setObjectName(QLatin1String(name));
  m->setReadOnly(true);
  // A fixed-width font keeps columns of the protocol aligned.
  m->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  return m;
}

// A limit that is no date stops the run with a message instead of
// deleting up to a date nobody chose.
bool readLimit(const QString& text, TDateTime& out) {
  // On failure out holds 0, so callers must return on false and not use it as a limit.
  out = FieldDate(text);
  if (out > 0) return true;
  MesError(QStringLiteral("Неверная дата: ") + text.trimmed());
  return false;
}

}  // namespace

TDateTime FieldDate(const QString& text) {
  // One-digit days and months are accepted, because a masked field returns its text without the
  // unfilled places: a day typed as 7 and left so comes back as "7.".
  static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,2})\\.(\\d{1,2})\\.(\\d{2}|\\d{4})\\s*$"));
  const QRegularExpressionMatch m = re.match(text);
  if (!m.hasMatch()) return 0;
  const int d = m.captured(1).toInt(), mo = m.captured(2).toInt(), y = m.captured(3).toInt();
  // Two-digit years up to 90 belong to 2000 and the rest to 1900: "07.03.24" is 7 March 2024,
  // "01.01.93" is 1 January 1993. A text of the right shape with an impossible day, such as
  // "31.02.24", passes the pattern but gives 0 from the validity test.
  const QDate q(m.captured(3).size() == 2 ? (y <= 90 ? 2000 + y : 1900 + y) : y, mo, d);
  return q.isValid() ? fromQDate(q) : 0;
}

TFormSelDelDoc::TFormSelDelDoc(QWidget* owner, bool byDays) : TFormFundament(owner) {
  // runTo() passes this name to the core as its Component, so the two variants of the window are
  // told apart there.
  setObjectName(byDays ? QStringLiteral("FormSelDelDocStep") : QStringLiteral("FormSelDelDoc"));
  setWindowTitle(byDays ? QStringLiteral("Частичное удаление документов по дням")
                        : QStringLiteral("Частичное удаление документов"));
  resize(560, 360);
  auto* top = new QVBoxLayout(this);
  Pages = new QTabWidget(this);
  top->addWidget(Pages);
  auto* cond = new QWidget(Pages);
  auto* c = new QVBoxLayout(cond);
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(byDays ? QStringLiteral("Удалить документы  c") : QStringLiteral("Удалить документы  до"), cond));
  // The first date exists only in the day-by-day variant; otherwise MEDatB stays null and must not
  // be read.
  if (byDays) {
    MEDatB = dateField(cond, "MEDatB", QStringLiteral("01.01.93"));
    row->addWidget(MEDatB);
    row->addWidget(new QLabel(QStringLiteral("до"), cond));
  }
  MEDat = dateField(cond, "MEDat", QStringLiteral("01.01.93"));
  row->addWidget(MEDat);
  row->addStretch();
  c->addLayout(row);
  CBoxRestore = new QCheckBox(QStringLiteral("Пересчет начальных остатков"), cond);
  CBoxDel = new QCheckBox(QStringLiteral("Удаление документов"), cond);
  // Both are ticked before they may be hidden. runTo() reads the ticks, not the visibility, so
  // without the service key both steps are requested.
  CBoxRestore->setChecked(true);
  CBoxDel->setChecked(true);
  // Only the service key offers leaving one of the two steps out.
  CBoxRestore->setVisible(globals().FlagMaster);
  CBoxDel->setVisible(globals().FlagMaster);
  c->addWidget(CBoxRestore);
  c->addWidget(CBoxDel);
  c->addStretch();
  ButtonWork = new QPushButton(QStringLiteral("Начать удаление"), cond);
  ButtonWork->setObjectName(QStringLiteral("ButtonWork"));
  c->addWidget(ButtonWork, 0, Qt::AlignRight);
  Pages->addTab(cond, QStringLiteral("Условия удаления документов"));
  MemoPrint = protocolView(Pages, "MemoPrint");
  Pages->addTab(MemoPrint, QStringLiteral("Протокол удаления документов"));
  // The click goes to the base method, which calls the virtual Work(), so the day-by-day window
  // needs no connection of its own.
  connect(ButtonWork, &QPushButton::clicked, this, &TFormSelDelDoc::ButtonWorkClick);
  FormCreate();
}

void TFormSelDelDoc::ButtonWorkClick() {
  // The window's own run works on the store's files; the database's
  // partial deletion runs from the deletion of documents and money.
  if (!serviceStorage().RepairsStoreFiles()) {
    ShowMessCode(300);
    return;
  }
  // Work() takes the store lock and may throw from it. A cancelled lock is no failure and ends
  // quietly; the handlers here serve the overriding Work() too.
  try {
    Work();
  } catch (const StoreLockCancelled&) {
  } catch (const std::exception& e) {
    ShowServiceFailure(e);
  }
}

void TFormSelDelDoc::runTo(TDateTime limit) {
  TSelDelDocCore core;
  core.EndDat = limit;
  core.Restore = CBoxRestore->isChecked();
  core.Del = CBoxDel->isChecked();
  core.Component = objectName();
  // Work02() returns the path of the protocol file, which is read back as UTF-8 and replaces the
  // text shown before. In a day-by-day run the page therefore shows the latest day.
  const QString protocol = core.Work02();
  QFile f(protocol);
  if (f.open(QIODevice::ReadOnly)) MemoPrint->setPlainText(QString::fromUtf8(f.readAll()));
  Pages->setCurrentIndex(1);
}

void TFormSelDelDoc::Work() {
  TDateTime limit = 0;
  if (!readLimit(MEDat->text(), limit)) return;
  if (!MesQuestionWarn(QStringLiteral("Начать частичное удаление документов ?"))) return;
  // The lock is taken after the date and the question, so the store is not held while the operator
  // is still deciding, and it is released on return or exception.
  FlatStoreLocker lock(FlatLockWrite);
  runTo(limit);
}

// Passing true makes the base create MEDatB, which Work() of this class reads without a test for
// null.
TFormSelDelDocStep::TFormSelDelDocStep(QWidget* owner) : TFormSelDelDoc(owner, true) {
  // The default can be replaced, for instance to run without a window; an empty function means
  // that the loop is not interrupted.
  AskStop = [this] {
    TFormStop stop(this);
    return stop.exec() == mrAbort;
  };
}

void TFormSelDelDocStep::Work() {
  if (!MesQuestionWarn(QStringLiteral("Начать частичное удаление документов ?"))) return;
  TDateTime b = 0, e = 0;
  if (!readLimit(MEDatB->text(), b) || !readLimit(MEDat->text(), e)) return;
  // One lock covers all the days and stays held while AskStop waits for an answer.
  FlatStoreLocker lock(FlatLockWrite);
  // The limit starts one day after the first date and includes the last one: from 01.03.24 to
  // 04.03.24 the runs have the limits 02.03, 03.03 and 04.03. Equal or reversed dates give no run.
  // Deletions done before a stop remain.
  for (TDateTime d = b + 1; d <= e; d += 1) {
    runTo(d);
    if (AskStop && AskStop()) break;
  }
}

TFormDelBD::TFormDelBD(QWidget* owner) : TFormFundament(owner) {
  setWindowTitle(QStringLiteral("Удаление документов и операций с деньгами"));
  resize(520, 380);
  auto* top = new QVBoxLayout(this);
  auto* form = new QGridLayout;
  const QString empty = toQDate(EmptyDate).toString(QStringLiteral("dd.MM.yy"));
  CBoxDelDocAll = new QCheckBox(QStringLiteral("Полное удаление первичных документов"), this);
  CBoxDelDoc = new QCheckBox(QStringLiteral("Частичное удаление первичных документов до"), this);
  MEDatDoc = dateField(this, "MEDatDoc", empty);
  CBoxDelAc = new QCheckBox(QStringLiteral("Частичное удаление операций с деньгами до"), this);
  MEDatAc = dateField(this, "MEDatAc", empty);
  form->addWidget(CBoxDelDocAll, 0, 0, 1, 2);
  form->addWidget(CBoxDelDoc, 1, 0);
  form->addWidget(MEDatDoc, 1, 1);
  form->addWidget(CBoxDelAc, 2, 0);
  form->addWidget(MEDatAc, 2, 1);
  top->addLayout(form);
  auto* buttons = new QHBoxLayout;
  ButRun = new QPushButton(QStringLiteral("Начать удаление"), this);
  ButExit = new QPushButton(QStringLiteral("Выход"), this);
  buttons->addStretch();
  buttons->addWidget(ButRun);
  buttons->addWidget(ButExit);
  top->addLayout(buttons);
  MInfo = protocolView(this, "MInfo");
  top->addWidget(MInfo, 1);
  // The date fields start disabled to match the unticked boxes; the handlers below keep them in
  // step.
  MEDatDoc->setEnabled(false);
  MEDatAc->setEnabled(false);
  // The database keeps its history: only the partial deletion there.
  if (!serviceStorage().RepairsStoreFiles()) {
    CBoxDelDocAll->setChecked(false);
    CBoxDelDocAll->setEnabled(false);
  }
  // Full and partial deletion exclude each other. Unticking the other box fires its handler with
  // on false, which unticks nothing further, so the two cannot loop. The date field follows the
  // partial box in both handlers.
  connect(CBoxDelDocAll, &QCheckBox::toggled, this, [this](bool on) {
    if (on) CBoxDelDoc->setChecked(false);
    MEDatDoc->setEnabled(CBoxDelDoc->isChecked());
  });
  connect(CBoxDelDoc, &QCheckBox::toggled, this, [this](bool on) {
    if (on) CBoxDelDocAll->setChecked(false);
    MEDatDoc->setEnabled(CBoxDelDoc->isChecked());
  });
  connect(CBoxDelAc, &QCheckBox::toggled, this, [this](bool on) { MEDatAc->setEnabled(on); });
  // A date field left with no date in it takes the focus back.
  for (QLineEdit* e : {MEDatDoc, MEDatAc})
    connect(e, &QLineEdit::editingFinished, this, [e] {
      // This only guides the operator; the run checks the dates again through readLimit().
      if (FieldDate(e->text()) <= 0) e->setFocus();
    });
  connect(ButRun, &QPushButton::clicked, this, &TFormDelBD::ButRunClick);
  connect(ButExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormDelBD::ButRunClick() {
  if (!InputServicePW()) {
    ShowMessCode(201);
    return;
  }
  // Both limits are read before anything is deleted, so a wrong money date cannot stop the run
  // halfway, after the documents are gone. The date of an unticked box is not checked.
  TDateTime docLimit = 0, acLimit = 0;
  if (CBoxDelDoc->isChecked() && !readLimit(MEDatDoc->text(), docLimit)) return;
  if (CBoxDelAc->isChecked() && !readLimit(MEDatAc->text(), acLimit)) return;
  try {
    // The store's files are written under its write lock; the database's
    // runs are transactions of their own.
    std::optional<FlatStoreLocker> lock;
    // The optional lives until the end of the try block, so a single lock spans all the deletions
    // chosen below.
    if (serviceStorage().RepairsStoreFiles()) lock.emplace(FlatLockWrite);
    TDelBDCore core(memo_);
    // The steps run in a fixed order, documents before money; an exception skips the remaining
    // ones, and the protocol collected so far is still shown.
    if (CBoxDelDocAll->isChecked() && CBoxDelDocAll->isEnabled()) core.DelDocAll();
    if (CBoxDelDoc->isChecked()) {
      memo_ << QString() << QStringLiteral("*** Частичное удаление первичных документов ") << QString();
      TSelDelDocCore part;
      part.EndDat = docLimit;
      part.Work02();
      memo_.append(QStringLiteral(" Частичное удаление первичных документов завершено. "));
    }
    if (CBoxDelAc->isChecked()) core.DelMoney(acLimit, ownOrganisationNumbers());
  } catch (const StoreLockCancelled&) {
  } catch (const std::exception& e) {
    ShowServiceFailure(e);
  }
  MInfo->setPlainText(memo_.join(QLatin1Char('\n')));
}

std::vector<int32_t> ownOrganisationNumbers() {
  // As the menu of the organisations' opening debts numbers them.
  std::vector<int32_t> out;
  // Code 101 gives number 0 and code 103 gives 2; smaller codes would give negative numbers and
  // are skipped, as are blank names.
  for (const auto& [name, code] : KlientDir().LoadOrgStrings())
    if (!name.trimmed().isEmpty() && code >= 101) out.push_back(code - 101);
  return out;
}

}  // namespace lmw
