/*
 * Exchanges data with the archive warehouse through a folder and archives money operations of one
 * client code. The constructor builds an export page and an import page and shows the one that
 * fits the role of the database. Each action creates a fresh TPortalArhCore, has fill() copy the
 * controls into it, checks what it needs and runs it, so no state is kept between actions except
 * in the controls. Success is confirmed by a message, a cancelled store lock ends quietly and
 * other exceptions go to ShowServiceFailure().
 */
#include "service/ui/FormPortalArh.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "base/dates/DateTime.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/messages/MessageCatalog.h"
#include "base/SmallProcs.h"
#include "common/ui/windows/SmallDialogs.h"
#include "model/clients/KlientLookup.h"
#include "platform/sys/Clock.h"
#include "service/ArchiveExchange.h"
#include "service/ServiceStorage.h"
#include "service/ui/FormServiceProcs.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw {

namespace {

QDateEdit* dateEdit(QWidget* parent, const char* name, const QDate& d) {
  auto* e = new QDateEdit(d, parent);
  e->setObjectName(QLatin1String(name));
  e->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
  e->setCalendarPopup(true);
  return e;
}

// The boxes start ticked, so unless the operator changes something an action covers all the parts
// offered.
QCheckBox* tick(QWidget* parent, const char* name, const QString& text) {
  auto* c = new QCheckBox(text, parent);
  c->setObjectName(QLatin1String(name));
  c->setChecked(true);
  return c;
}

QPushButton* button(QWidget* parent, const char* name, const QString& text) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(QLatin1String(name));
  return b;
}

// The code of the field, -1 when it is none.
int32_t codeOf(const QString& text) {
  // Spaces around the number are allowed: " 106 " gives 106. An empty field, "10a" or a number too
  // large for an int gives -1, which the export and the archiving take as no code; a typed
  // negative number is refused by them as well.
  bool ok = false;
  const int32_t v = text.trimmed().toInt(&ok);
  return ok ? v : -1;
}

}  // namespace

TFormPortalArh::TFormPortalArh(QWidget* owner) : TFormFundament(owner) {
  setObjectName(QStringLiteral("FormPortalArh"));
  setWindowTitle(ModeCaption(QStringLiteral("Обмен данными с архивным складом.")));
  resize(560, 380);
  const Globals& g = globals();
  auto* top = new QVBoxLayout(this);
  auto* folder = new QHBoxLayout;
  folder->addWidget(new QLabel(QStringLiteral("Папка обмена"), this));
  EdMobDir = new QLineEdit(QStringLiteral("c:\\sarhiv"), this);
  EdMobDir->setObjectName(QStringLiteral("EdMobDir"));
  folder->addWidget(EdMobDir, 1);
  ButDir = button(this, "ButDir", QStringLiteral("Обзор"));
  ButSave = button(this, "ButSave", QStringLiteral("Сохранить профиль"));
  ButSave->setVisible(false);
  folder->addWidget(ButDir);
  folder->addWidget(ButSave);
  top->addLayout(folder);

  Pages = new QTabWidget(this);
  Pages->setObjectName(QStringLiteral("Pages"));
  top->addWidget(Pages, 1);
  SheetExport = new QWidget(Pages);
  SheetExport->setObjectName(QStringLiteral("SheetExport"));
  auto* ex = new QGridLayout(SheetExport);
  QDate begin, end;
  // The period is counted from the program's own clock, so a replaced clock also moves the default
  // dates.
  TPortalArhCore::DefaultPeriod(sys::clock().now().date(), begin, end);
  DTPBegin = dateEdit(SheetExport, "DTPBegin", begin);
  DTPEnd = dateEdit(SheetExport, "DTPEnd", end);
  ex->addWidget(new QLabel(QStringLiteral("Начальная дата"), SheetExport), 0, 0);
  ex->addWidget(DTPBegin, 0, 1);
  ex->addWidget(new QLabel(QStringLiteral("Конечная дата"), SheetExport), 1, 0);
  ex->addWidget(DTPEnd, 1, 1);
  CBoxFile = tick(SheetExport, "CBoxFile", QStringLiteral("справочники"));
  CBoxBalans = tick(SheetExport, "CBoxBalans", QStringLiteral("операции с деньгами"));
  CBoxAll = tick(SheetExport, "CBoxAll", QStringLiteral("копирование всех операций"));
  ex->addWidget(CBoxFile, 2, 0, 1, 2);
  ex->addWidget(CBoxBalans, 3, 0, 1, 2);
  ex->addWidget(CBoxAll, 4, 0, 1, 2);
  ex->addWidget(new QLabel(QStringLiteral("Код клиента или уч.счета"), SheetExport), 5, 0);
  EdCodeKl = new QLineEdit(QStringLiteral("106"), SheetExport);
  EdCodeKl->setObjectName(QStringLiteral("EdCodeKl"));
  ex->addWidget(EdCodeKl, 5, 1);
  ButExport = button(SheetExport, "ButExport", QStringLiteral("Отправить в папку обмена"));
  ex->addWidget(ButExport, 6, 0, 1, 2);
  auto* arh = new QGroupBox(SheetExport);
  auto* al = new QVBoxLayout(arh);
  LabArhivCodeKl = new QLabel(arh);
  LabArhivCodeKl->setObjectName(QStringLiteral("LabArhivCodeKl"));
  ButRunArhiv = button(arh, "ButRunArhiv", QStringLiteral("Выполнить архивацию счетов"));
  al->addWidget(LabArhivCodeKl);
  al->addWidget(ButRunArhiv);
  ex->addWidget(arh, 7, 0, 1, 2);
  ex->setRowStretch(8, 1);
  Pages->addTab(SheetExport, QStringLiteral("Экспорт данных"));

  // The import page is built in both roles, even when it stays hidden, because fill() reads the
  // controls of both pages.
  SheetImport = new QWidget(Pages);
  SheetImport->setObjectName(QStringLiteral("SheetImport"));
  auto* im = new QVBoxLayout(SheetImport);
  CBoxFileImp = tick(SheetImport, "CBoxFileImp", QStringLiteral("справочники"));
  CBoxBalansImp = tick(SheetImport, "CBoxBalansImp", QStringLiteral("операции с деньгами"));
  ButImport = button(SheetImport, "ButImport", QStringLiteral("Получить из папки обмена"));
  im->addWidget(CBoxFileImp);
  im->addWidget(CBoxBalansImp);
  im->addWidget(ButImport);
  im->addStretch();
  Pages->addTab(SheetImport, QStringLiteral("Получение данных"));
  // The archive warehouse takes data in; a working database sends them.
  Pages->setTabVisible(0, !g.IsArhiv);
  Pages->setTabVisible(1, g.IsArhiv);
  // The current page is set explicitly so that it is the visible one: index 0 is the export, index
  // 1 the import.
  Pages->setCurrentIndex(g.IsArhiv ? 1 : 0);
  // On the archive itself the label stays empty; its page is hidden there.
  if (!g.IsArhiv)
    LabArhivCodeKl->setText(QStringLiteral("Архивный счет - (%1) ").arg(g.ArhivCodeKl) + NameKl(g.ArhivCodeKl, false));

  connect(ButDir, &QPushButton::clicked, this, &TFormPortalArh::ButDirClick);
  connect(ButExport, &QPushButton::clicked, this, &TFormPortalArh::RunExport);
  connect(ButImport, &QPushButton::clicked, this, &TFormPortalArh::RunImport);
  connect(ButRunArhiv, &QPushButton::clicked, this, &TFormPortalArh::RunArhiv);
}

// Copies every control whatever action is about to run; each action relies on the fields that
// concern it. Nothing is validated here apart from the code, which becomes -1 when it is not a
// number, so callers test the fields they need.
void TFormPortalArh::fill(TPortalArhCore& c) const {
  c.ArhDir = EdMobDir->text().trimmed();
  // The dates are passed as chosen, without comparing the beginning with the end.
  c.datb = fromQDate(DTPBegin->date());
  c.date = fromQDate(DTPEnd->date());
  c.SelKl = codeOf(EdCodeKl->text());
  c.Files = CBoxFile->isChecked();
  c.Balans = CBoxBalans->isChecked();
  c.All = CBoxAll->isChecked();
  c.FilesImp = CBoxFileImp->isChecked();
  c.BalansImp = CBoxBalansImp->isChecked();
}

void TFormPortalArh::ButDirClick() {
  TFormSetDir d(this);
  d.SetCurrentFolder(EdMobDir->text());
  // Cancelling the folder window leaves the typed path as it was.
  if (d.exec() == QDialog::Accepted) EdMobDir->setText(d.CurrentFolder());
}

void TFormPortalArh::RunExport() {
  TPortalArhCore c;
  fill(c);
  // Without a folder or a valid code nothing starts and no message appears.
  if (c.ArhDir.isEmpty() || c.SelKl < 0) return;
  try {
    c.RunExport();
    // Reached only when the export returned without an exception, so the message stands for a
    // finished run.
    ShowMessCode(90);
  } catch (const StoreLockCancelled&) {
  } catch (const std::exception& e) {
    ShowServiceFailure(e);
  }
}

void TFormPortalArh::RunImport() {
  // The import writes the store's files: a database takes none.
  if (!serviceStorage().RepairsStoreFiles()) {
    ShowMessCode(300);
    return;
  }
  TPortalArhCore c;
  fill(c);
  try {
    // The import tells its outcome by a value as well as by exceptions: completion and a different
    // database format get a message each, while NoFolder closes the action silently.
    switch (c.RunImport()) {
      case TPortalArhCore::Import::Done:
        ShowMessCode(90);
        break;
      case TPortalArhCore::Import::OtherVersion:
        ShowMessage({QStringLiteral("Сообщение !"),
                     QStringLiteral("Формат базы данных не совпадает. Требуется обновить программу."), MsgIcon::Error,
                     MsgButtons::Ok, MsgResult::Ok});
        break;
      case TPortalArhCore::Import::NoFolder:
        break;
    }
  } catch (const StoreLockCancelled&) {
  } catch (const std::exception& e) {
    ShowServiceFailure(e);
  }
}

void TFormPortalArh::RunArhiv() {
  TPortalArhCore c;
  fill(c);
  // Archiving needs both the client code typed in the field and the archive code from the globals;
  // if either is negative, it ends before the question.
  if (c.SelKl < 0 || globals().ArhivCodeKl < 0) return;
  // The question names the client and the period so that the operator can check them before an
  // irreversible step. The core was filled from the same controls just before, and the text is
  // limited to 255 characters.
  const QString q = (QStringLiteral("Будет выполнена архивация счетов ") + NameKl(c.SelKl, false) +
                     QStringLiteral(" за период с ") + DTPBegin->date().toString(QStringLiteral("dd.MM.yyyy")) +
                     QStringLiteral(" по ") + DTPEnd->date().toString(QStringLiteral("dd.MM.yyyy")) +
                     QStringLiteral(". Операция необратима. Продолжить ?"))
                        .left(255);
  // Nothing has been changed up to this point, so a refusal needs no undoing.
  if (!MesQuestionWarn(q)) return;
  try {
    c.RunArchive();
    ShowMessCode(90);
  } catch (const StoreLockCancelled&) {
  } catch (const std::exception& e) {
    ShowServiceFailure(e);
  }
}

}  // namespace lmw
