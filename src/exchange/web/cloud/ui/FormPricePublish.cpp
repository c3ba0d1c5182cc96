/*
 * Publishes stock data from three windows, whose RunWork can be started by a button or by name. A
 * run clears the memo, switches the button off, lets the job append its protocol lines to the
 * memo, and then turns the result into the JobExitCode property and, on failure, a log line. The
 * web shop window spells this sequence out around TPriceToInternet; the other two share runJob and
 * hand their own ServicePost to the job. Runs take the values from the fields on screen, while the
 * stored settings are read when a window is built and written when it closes.
 */
#include "exchange/web/cloud/ui/FormPricePublish.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>

#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/SmallProcs.h"
#include "common/logs/MenuLog.h"
#include "exchange/web/cloud/PricePublish.h"
#include "exchange/web/cloud/ui/CloudUi.h"
#include "exchange/web/post/ServicePost.h"
#include "platform/fs/Path.h"
#include "platform/ini/IniFile.h"
#include "print/ui/EditForm.h"
#include "shell/Config.h"

namespace lmw::web {

namespace {
// A failed run is named in the information log with its error lines (or its
// last line; none holds a password), for the unattended job's reader.
void jobResult(QObject* w, bool ok, const QString& job, const QPlainTextEdit* memo) {
  // A dynamic property can be read from a plain QObject, so the caller need not know the window's
  // class.
  w->setProperty("JobExitCode", ok ? 0 : 1);
  if (ok) return;
  // Empty lines are dropped, so the fallback to the last line below cannot pick a blank one.
  const QStringList lines = memo->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  QStringList errors;
  for (const QString& l : lines)
    if (l.startsWith(QStringLiteral("Ошибка")) || l.startsWith(QStringLiteral("Необходимо")) ||
        l.startsWith(QStringLiteral("Операция")))
      errors << l;
  // With the job SENDMINI, a memo of "A" and "Ошибка B" logs "SENDMINI: Ошибка B"; a memo of "A"
  // and "C" logs "SENDMINI: C"; an empty memo logs "SENDMINI: ошибка".
  if (errors.isEmpty()) errors << (lines.isEmpty() ? QStringLiteral("ошибка") : lines.last());
  LogInfoLine(job + QStringLiteral(": ") + errors.join(QLatin1Char(' ')));
}
// A run of a stock file's window: the protocol cleared, the button off while
// it runs, a store or file error written to the protocol.
void runJob(QObject* w, QPlainTextEdit* memo, QPushButton* button, const QString& job,
            const std::function<bool(const Protocol&)>& run) {
  memo->clear();
  // repaint draws at once instead of waiting for the event loop, so the old protocol is gone from
  // the screen before the run starts.
  memo->repaint();
  button->setEnabled(false);
  // Stays false when run throws, so an exception counts as a failed job.
  bool ok = false;
  try {
    ok = run([memo](const QString& s) { addLine(memo, s); });
  } catch (const std::exception& e) {
    // Written before jobResult reads the memo: this text is then the last line and reaches the log
    // even without one of the known error words, provided no earlier line has one.
    addLine(memo, QString::fromUtf8(e.what()));
  }
  button->setEnabled(true);
  jobResult(w, ok, job, memo);
}
}  // namespace

// ---- the web shop ----

TFormPriceToInternet::TFormPriceToInternet(QWidget* owner) : TFormFundament(owner) {
  setObjectName(QStringLiteral("FormPriceToInternet"));
  setWindowTitle(ModeCaption(QStringLiteral("Прайс-лист для интернет-магазина")));
  auto* l = new QVBoxLayout(this);
  auto* f = new QFormLayout;
  EdFileName = named(new QLineEdit(this), "EdFileName");
  EdFileName2 = named(new QLineEdit(this), "EdFileName2");
  EdCount = named(new QLineEdit(this), "EdCount");
  ComBoxCode = named(new QComboBox(this), "ComBoxCode");
  ComBoxCode->addItems({QStringLiteral("Win-1251"), QStringLiteral("UTF-8")});
  ComBoxSh = named(new QComboBox(this), "ComBoxSh");
  ComBoxSh->addItems({QStringLiteral("основной"), QStringLiteral("дополнительный"), QStringLiteral("все")});
  f->addRow(QStringLiteral("Имя файла на сервере (1)"), EdFileName);
  f->addRow(QStringLiteral("Имя файла на сервере (2)"), EdFileName2);
  f->addRow(QStringLiteral("Минимальное количество"), EdCount);
  f->addRow(QStringLiteral("Кодировка файлов"), ComBoxCode);
  f->addRow(QStringLiteral("Учетный счет"), ComBoxSh);
  l->addLayout(f);
  auto* b = new QHBoxLayout;
  ButRun = named(new QPushButton(QStringLiteral("Отправить на сервер"), this), "ButRun");
  ButModel = named(new QPushButton(QStringLiteral("Редактировать шаблон (1)"), this), "ButModel");
  ButModel2 = named(new QPushButton(QStringLiteral("Редактировать шаблон (2)"), this), "ButModel2");
  b->addWidget(ButRun);
  b->addWidget(ButModel);
  b->addWidget(ButModel2);
  l->addLayout(b);
  MemoInfo = protocolMemo(this, "MemoInfo");
  l->addWidget(MemoInfo, 1);
  connect(ButRun, &QPushButton::clicked, this, [this] { ButRunClick(); });
  connect(ButModel, &QPushButton::clicked, this, [this] { ButModelClick(1); });
  connect(ButModel2, &QPushButton::clicked, this, [this] { ButModelClick(2); });
  try {
    const PriceToInternetSettings s = ReadPriceToInternet();
    EdFileName->setText(s.PriceToFTP);
    EdFileName2->setText(s.PriceToFTP2);
    // Kept apart from the field, because RunWork falls back to it when the user empties the second
    // name.
    ResultFile2 = s.PriceToFTP2.trimmed();
    EdCount->setText(QString::number(s.MinCount));
    // Stored indexes outside the lists fall back to the first entry: CodeInd 7 selects Win-1251,
    // ShInd 3 or -1 selects "основной".
    ComBoxCode->setCurrentIndex(s.CodeInd == 1 ? 1 : 0);
    ComBoxSh->setCurrentIndex(s.ShInd >= 0 && s.ShInd <= 2 ? s.ShInd : 0);
  } catch (...) {  // the window opens with its defaults
  }
  resize(560, 460);
  FormCreate();
}

TFormPriceToInternet::~TFormPriceToInternet() = default;

void TFormPriceToInternet::closeEvent(QCloseEvent* e) {
  try {
    PriceToInternetSettings s;
    s.PriceToFTP = EdFileName->text().trimmed();
    s.PriceToFTP2 = EdFileName2->text().trimmed();
    bool ok = false;
    const int n = EdCount->text().trimmed().toInt(&ok);
    // Text that is no whole number, the empty field included, is stored as 1; "0" is a number and
    // stays 0. RunWork applies the same rule.
    s.MinCount = ok ? n : 1;
    s.CodeInd = ComBoxCode->currentIndex();
    s.ShInd = ComBoxSh->currentIndex();
    WritePriceToInternet(s);
  } catch (...) {  // the settings stay as they were
  }
  // Outside the try block, so the base class handles the closing whether or not the settings could
  // be written.
  TFormFundament::closeEvent(e);
}

void TFormPriceToInternet::RunWork() {
  MemoInfo->clear();
  MemoInfo->repaint();
  ButRun->setEnabled(false);
  TPriceToInternet run([this](const QString& s) { addLine(MemoInfo, s); });
  bool ok = false;
  const int n = EdCount->text().trimmed().toInt(&ok);
  // An emptied second name keeps the one read when the window opened.
  const QString name2 = EdFileName2->text().trimmed().isEmpty() ? ResultFile2 : EdFileName2->text();
  // Keeps its initial values when the run throws, and the result below is taken from them.
  PriceRunResult r;
  try {
    // The account choice is passed as the list index, 0 to 2, so the order of the entries in
    // ComBoxSh matters. The encoding becomes a flag that is true for UTF-8.
    r = run.RunWork(EdFileName->text(), name2, ok ? n : 1, ComBoxSh->currentIndex(), ComBoxCode->currentIndex() == 1);
  } catch (const std::exception& e) {
    addLine(MemoInfo, QString::fromUtf8(e.what()));
  }
  ButRun->setEnabled(true);
  // Both steps must have succeeded: a list that was prepared but not uploaded gives exit code 1.
  jobResult(this, r.prepared && r.uploaded, QStringLiteral("SENDPRICE"), MemoInfo);
}

void TFormPriceToInternet::ButRunClick() {
  try {
    RunWork();
  } catch (...) {  // the protocol shows how far it went
  }
}

QString TFormPriceToInternet::ModelFile(int n) {
  // Any n other than 2 means the first template.
  const QString path = fs::resolveNoCase(
      fs::joinPath(globals().DirCommon, n == 2 ? QStringLiteral("\\model2.txt") : QStringLiteral("\\model.txt")));
  if (!QFile::exists(path)) {
    // Opening for writing creates the empty file, and the QFile destructor closes it at the end of
    // the block.
    QFile f(path);
    (void)f.open(QIODevice::WriteOnly);
  }
  return path;
}

void TFormPriceToInternet::ButModelClick(int n) {
  // ModelFile comes first, since it creates a missing template for the editor to load.
  const QString path = ModelFile(n);
  // The window is the editor's parent and deletes it at the latest with itself. Editor is a
  // QPointer, so it turns null when the editor is deleted earlier.
  Editor = new print::TEditForm(this);
  Editor->setWindowFlag(Qt::Window);
  // Must be set before show(), which returns at once; the modality then keeps the user out of the
  // other windows while the editor is open.
  Editor->setWindowModality(Qt::ApplicationModal);
  Editor->LoadFile(path);
  Editor->setWindowTitle(QStringLiteral("Редактирование шаблона экспорта ") + path);
  Editor->show();
}

// ---- the mini edition ----

TFormPriceToMini::TFormPriceToMini(QWidget* owner) : TFormFundament(owner), post_(std::make_unique<ServicePost>()) {
  setObjectName(QStringLiteral("FormPriceToMini"));
  setWindowTitle(ModeCaption(QStringLiteral("Прайс-лист \"Лисмар-Мини\"")));
  auto* l = new QVBoxLayout(this);
  auto* f = new QFormLayout;
  EdServer = named(new QLineEdit(this), "EdServer");
  f->addRow(QStringLiteral("Сервер"), EdServer);
  l->addLayout(f);
  ButRun = named(new QPushButton(QStringLiteral("Отправить на сервер"), this), "ButRun");
  l->addWidget(ButRun);
  MemoInfo = protocolMemo(this, "MemoInfo");
  l->addWidget(MemoInfo, 1);
  // Exceptions must not pass through Qt's signal delivery, so the handler ends them here. A direct
  // caller of RunWork has no such guard.
  connect(ButRun, &QPushButton::clicked, this, [this] {
    try {
      RunWork();
    } catch (...) {
    }
  });
  try {
    // When reading throws, the field simply stays empty.
    EdServer->setText(GlobalIni().readString(QStringLiteral("LMMini"), QStringLiteral("Server"), QString()));
  } catch (...) {
  }
  resize(520, 360);
  FormCreate();
}

TFormPriceToMini::~TFormPriceToMini() = default;

void TFormPriceToMini::closeEvent(QCloseEvent* e) {
  try {
    // Same section and key as the constructor reads.
    GlobalIni().writeString(QStringLiteral("LMMini"), QStringLiteral("Server"), EdServer->text().trimmed());
  } catch (...) {
  }
  TFormFundament::closeEvent(e);
}

void TFormPriceToMini::RunWork() {
  // The server comes from the field, not the ini file, so an edit takes effect before the window
  // is closed.
  runJob(this, MemoInfo, ButRun, QStringLiteral("SENDMINI"),
         [this](const Protocol& p) { return RunPriceToMini(*post_, EdServer->text(), p); });
}

// ---- the information server ----

TFormPriceToDiscount::TFormPriceToDiscount(QWidget* owner)
    : TFormFundament(owner), post_(std::make_unique<ServicePost>()) {
  // This window has nothing to enter, hence no settings to read and no closeEvent of its own.
  setObjectName(QStringLiteral("FormPriceToDiscount"));
  setWindowTitle(ModeCaption(QStringLiteral("Остатки для информационного сервера")));
  auto* l = new QVBoxLayout(this);
  ButRun = named(new QPushButton(QStringLiteral("Отправить на сервер"), this), "ButRun");
  l->addWidget(ButRun);
  MemoInfo = protocolMemo(this, "MemoInfo");
  l->addWidget(MemoInfo, 1);
  connect(ButRun, &QPushButton::clicked, this, [this] {
    try {
      RunWork();
    } catch (...) {
    }
  });
  resize(520, 360);
  FormCreate();
}

TFormPriceToDiscount::~TFormPriceToDiscount() = default;

void TFormPriceToDiscount::RunWork() {
  // A false result gives JobExitCode 1 and a log line beginning with "SENDDISCOUNT: ".
  runJob(this, MemoInfo, ButRun, QStringLiteral("SENDDISCOUNT"),
         [this](const Protocol& p) { return RunPriceToDiscount(*post_, p); });
}

}  // namespace lmw::web
