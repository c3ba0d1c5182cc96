// The journal's import commands, the prepayment receipt and the notice.
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

#include "base/messages/FileDialog.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/messages/MessageCatalog.h"
#include "base/NumberText.h"
#include "base/text/TextConv.h"
#include "common/DocProcs.h"
#include "docs/money/MoneyImport.h"
#include "docs/money/ui/MoneyExtWindows.h"
#include "docs/money/ui/MoneyWindows.h"
#include "kkm/ui/FormKKM2017Atol.h"
#include "kkm/ui/FormKkmAtol10.h"
#include "kkm/ui/KkmCallers.h"
#include "model/docs/NkElem.h"
#include "platform/fs/Path.h"
#include "platform/ini/IniFile.h"
#include "shell/Config.h"

namespace lmw::money {

namespace {

// Runs the journal's import commands and supplies the file dialogs, the prepayment receipt and the
// notice. RunImport takes one of two paths: a text file goes straight to ImportTextFile, while a
// .zz list is first converted in a work folder and then imported line by line under an account and
// date the operator confirms. Both paths reload the journal once an import has been tried. The
// order of the filters here matters, because RunImport preselects them by position counted from 1:
// 2 is listch.zz, 5 *_tzv_dolg.zz, 6 *_sw_dolg.zz and 7 listchok*.zz.
const QString kZzFilters = QStringLiteral(
    "Долги и оплаты|dolg.zz|Оплаты (экспедитор)|listch.zz|Все оплаты (экспедитор)|listchok.zz|"
    "Долги и оплаты (Чикаго)|*_dolg.zz|Долги и оплаты (Тессор)|*_tzv_dolg.zz|Долги и оплаты (SalesWorks)|*_sw_dolg.zz|"
    "Оплаты (экспедитор, автоматически)|listchok*.zz");

QString commonIni(const QString& file, const QString& sec, const QString& key) {
  return ini::IniFile(fs::joinPath(globals().DirCommon, QStringLiteral("\\") + file)).readString(sec, key, QString());
}

// Used as a suffix of ini keys, so each network workstation has its own folder: number 3 reads
// EdMobDir3, and a program without the network reads EdMobDir0.
QString netNumber() { return QString::number(globals().FlagNetWork ? globals().WorkPlaceNum : 0); }

}  // namespace

QString MoneyOpenFile(QWidget* owner, const QString& title, const QString& folder, const QString& filters, int filter,
                      const QString& name) {
  FileRequest r;
  r.kind = FileDialogKind::OpenFile;
  r.owner = owner;
  r.caption = title;
  // A proposed name is joined to the folder, so one start path carries both.
  r.start = name.isEmpty() ? folder : QDir(folder).filePath(name);
  r.filter = FilterOfPairs(filters);
  const QStringList f = r.filter.split(QStringLiteral(";;"));
  // The position counts from 1, the split list from 0. A number outside the list preselects
  // nothing.
  if (filter >= 1 && filter <= f.size()) r.selectedFilter = f[filter - 1];
  return ChooseFile(r).path();
}

QString MoneyChooseFolder(QWidget* owner) { return AskFolder(owner, QStringLiteral("Выбор папки")); }

QString MoneySaveFile(QWidget* owner, const QString& proposed) {
  return AskSaveFileName(owner, QString(), proposed, QStringLiteral("Текстовые файлы (*.txt)"));
}

// Built on first use and returned by reference, so a replaced accountDate stays in force for later
// imports.
MoneyAsk& moneyAsk() {
  static MoneyAsk a = [] {
    MoneyAsk x;
    x.accountDate = [](int32_t& c, TDateTime& d) { return ExecDialShD(c, d); };
    return x;
  }();
  return a;
}

void RunImport(TFormAccount& w, ImportKind kind) {
  const Globals& g = globals();
  MoneyAsk& ask = moneyAsk();
  // Also runs after a caught exception, since operations stored before the failure must show in
  // the list. Cancelling a dialog or question returns before it.
  auto finish = [&] {
    w.ButRefClick();
    w.Video100();
  };
  if (kind == ImportKind::Txt || kind == ImportKind::TxtUID) {
    const bool uid = kind == ImportKind::TxtUID;
    const QString file = MoneyOpenFile(&w, QString(), QString(), QStringLiteral("Текстовые файлы|*.txt"), 1, QString());
    if (file.isEmpty()) return;
    if (!MesQuestion(uid ? QStringLiteral("Продолжить ввод операций из текстового файла с использованием уникальных кодов ?")
                         : QStringLiteral("Продолжить ввод операций из текстового файла ?")))
      return;
    ImportResult r;
    try {
      r = ImportTextFile(w.j, file, uid);
    } catch (const std::exception& e) {
      MesError(QString::fromUtf8(e.what()));
    }
    finish();
    ShowMessage({QStringLiteral("Сообщение"),
                 QStringLiteral("Добавлено %1 из %2 операций на сумму %3 .")
                     .arg(r.stored)
                     .arg(r.lines)
                     .arg(FmtNumDash(1, g.DigCen, r.sum)),
                 MsgIcon::Information});
    // Each line not stored counts as an error: 10 lines with 8 stored report 2.
    if (r.stored < r.lines)
      ShowMessage({QStringLiteral("Ошибка"), QStringLiteral("Обнаружено %1 ошибки !").arg(r.lines - r.stored),
                   MsgIcon::Warning});
    return;
  }
  const bool tabCh = kind == ImportKind::Path || kind == ImportKind::PathAuto;
  const bool many = kind == ImportKind::KUB || kind == ImportKind::SW;
  QString folder, name;
  int filter = 1;
  switch (kind) {
    case ImportKind::PPC: folder = commonIni(QStringLiteral("mob.ini"), QStringLiteral("Def"), QStringLiteral("EdMobDir") + netNumber()); name = QStringLiteral("dolg.zz"); break;
    case ImportKind::PPCArchive: folder = commonIni(QStringLiteral("mob.ini"), QStringLiteral("Def"), QStringLiteral("DefArhivDir") + netNumber()); name = QStringLiteral("dolg.zz"); break;
    case ImportKind::KUB: folder = commonIni(QStringLiteral("mobKUB.ini"), QStringLiteral("1"), QStringLiteral("MobDir")) + QStringLiteral("\\kub_money"); filter = 5; name = QStringLiteral("dolg.zz"); break;
    case ImportKind::SW: folder = commonIni(QStringLiteral("mobSWE.ini"), QStringLiteral("1"), QStringLiteral("MobDir")) + QStringLiteral("\\SW_money"); filter = 6; name = QStringLiteral("dolg.zz"); break;
    case ImportKind::Path: folder = commonIni(QStringLiteral("mob.ini"), QStringLiteral("Def"), QStringLiteral("EdMobDir") + netNumber()); filter = 2; name = QStringLiteral("listCh.zz"); break;
    case ImportKind::PathAuto: folder = GlobalIni().readString(QStringLiteral("AutoExp"), QStringLiteral("DirAutoExp"), QString()); filter = 7; break;
    default: break;
  }
  const QString file = MoneyOpenFile(&w, QStringLiteral("Загрузка заказа с КПК"), fs::normalizeSeparators(folder),
                                     kZzFilters, filter, name);
  if (file.isEmpty()) return;
  const QString fname = QFileInfo(file).fileName();
  int32_t account = g.DefShMoney;
  TDateTime date = MoneyToday();
  // Only a first proposal: accountDate gets the account by reference and can change it before the
  // import.
  if (kind == ImportKind::PathAuto) account = AccountFromName(fname, g.DefShMoney);
  ImportOptions o;
  o.rows = tabCh ? ImportRows::TabCh : ImportRows::Dolg;
  // The options follow from the command and the file name. A file "a_tzv_dolg.zz" opened through
  // PPC sets takeComment and dupTest but leaves groupAccount off; "documents" in the name sets
  // only groupAccount. The tabCh line must come last, as it clears all three for payment lists
  // whatever the name says.
  o.groupAccount = many || fname.contains(QStringLiteral("documents"));
  o.takeComment = o.dupTest = many || fname.contains(QStringLiteral("tzv_dolg"));
  if (tabCh) o.groupAccount = o.takeComment = o.dupTest = false;
  const QString work = ImportWorkDir();
  const QString outName = tabCh ? QStringLiteral("listCh.t") : QStringLiteral("dolg.t");
  try {
    if (many) {
      // Asked once, before any conversion, and the answer holds for every list in the folder.
      // Cancelling imports nothing.
      if (!ask.accountDate(account, date)) return;
      o.account = account;
      o.date = date;
      const QDir dir = QFileInfo(file).dir();
      // The chosen file only points to the folder: all its .zz files are imported. They share one
      // output name, so each list is read and imported before the next is converted. An exception
      // ends the loop and leaves the remaining files out.
      for (const QString& zz : dir.entryList({QStringLiteral("*.zz")}, QDir::Files))
        ImportListLines(w.j, ReadLinesCp1251(ConvertList(dir.filePath(zz), work, o.rows, outName, false)), o);
    } else {
      // A single file is converted before the question, so a failed conversion is reported without
      // asking for account and date first.
      const QString t = ConvertList(file, work, o.rows, outName, true);
      if (!ask.accountDate(account, date)) return;
      o.account = account;
      o.date = date;
      ImportListLines(w.j, ReadLinesCp1251(t), o);
    }
  } catch (const std::exception& e) {
    MesError(QString::fromUtf8(e.what()));
  }
  finish();
}

void PrintAvans(TFormAccount& w) {
  const int i = w.Current();
  if (i < 0 || i >= int(w.j.StGList.size())) return;
  const int model = globals().ModelFR;
  if (model == 1) return;  // the Shtrih-M window takes no prepayment
  if (model < 2 || model > 4) {
    ShowMessage({QStringLiteral("Сообщение."), kkm::NoModelText(), MsgIcon::Warning});
    return;
  }
  const TAccountRec& b = w.j.StGList[size_t(i)].bl;
  // The receipt has one line with quantity 1 and the operation's sum as its price. The list holds
  // a pointer to this local object, which therefore has to live until exec returns.
  TNkElem line = TNkElem::CreateDef();
  line.tl.setName(QStringLiteral("Аванс(предоплата) за товар"));
  line.tl.setKol(1);
  line.tl.setCzg(b.Sum());
  kkm::LineList lines{&line};
  QObject* o = kkm::LoadListReceipt(b.DocNom(), &lines, true, true, b.KodI(), 0);
  auto* d = qobject_cast<QDialog*>(o);
  if (!d) return;
  // The register windows empty their cash field when shown: it is filled
  // once the window is up, modal from the start (exec on a shown window
  // would leave the journal usable behind it).
  d->setWindowModality(Qt::ApplicationModal);
  d->show();
  const QString cash = FmtKolType(1, 2, QStringLiteral("f"), b.Sum());
  // The two register windows are separate classes, so each is tried; at most one cast succeeds.
  if (auto* a = qobject_cast<kkm::TFormKKM2017Atol*>(o)) a->EdNal->setText(cash);
  if (auto* t = qobject_cast<kkm::FormKkmAtol10*>(o)) t->EdNal->setText(cash);
  d->exec();
}

// A blank setting or a missing file ends the call quietly, so a caller needs no test of its own.
void PrintNotice(const TAccountRec& rec) {
  const QString f = globals().FileSend.trimmed();
  if (f.isEmpty() || !QFileInfo::exists(fs::resolveNoCase(fs::normalizeSeparators(f)))) return;
  PrintAccountNotice(rec);
}

}  // namespace lmw::money
