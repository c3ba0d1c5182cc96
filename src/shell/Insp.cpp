/*
 * Writes and reads the journal of stated reasons and tells which editor window a journal row's
 * document opens in. RecordReason completes the caller's record and hands it to shellStorage(),
 * whose SQL or file side stores it and reports failure as false. ReadReasons takes the same way
 * back, and both sides pass each record through ReasonPasses, so the filter means the same in
 * either mode. InspDocTarget reads no journal: it picks from the document kind and, for some
 * kinds, the flags in globals().
 */
#include "shell/menu/EditorChoice.h"
#include "shell/Insp.h"

#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "db/dm/Options.h"
#include "platform/fs/SharedAppend.h"
#include "platform/sys/Clock.h"
#include "shell/CommonBlock.h"
#include "shell/ShellStorageSides.h"
#include "store/FileTable.h"
#include "store/TypedFile.h"

namespace lmw::shell {

QString DocTypeStr(int docType) {
  // Kinds count from 1 and the array from 0: kind 1 reads k[0], kind 8 reads k[7]. The bound in
  // the return line must grow with the array.
  static const char* const k[] = {"приходная накладная",          "расходная накладная",
                                  "внутренняя накладная",         "акт переоценки по поставщику",
                                  "приемо-сдаточный акт",         "операция с деньгами",
                                  "расходная накладная по калькуляции", "начальный долг клиентов"};
  return docType >= 1 && docType <= 8 ? QString::fromUtf8(k[docType - 1]) : QString();
}

QString WorkTypeStr(int workType) {
  static const char* const k[] = {"проводка документа",
                                  "отмена документа",
                                  "новая операция",
                                  "удаление операции",
                                  "восстановление операции",
                                  "редактирование операции",
                                  "возврат от покупателя",
                                  "возврат поставщику",
                                  "изменение начального долга клиентов",
                                  "изменение курса в приходной накладной"};
  return workType >= 1 && workType <= 10 ? QString::fromUtf8(k[workType - 1]) : QString();
}

namespace {
void showError(const QString& text) {
  MsgRequest r;
  r.caption = QStringLiteral("Ошибка !");
  r.text = text;
  r.icon = MsgIcon::Error;
  ShowMessage(r);
}
}  // namespace

// Changes the caller's record in place. The fields not set here, such as the document kind that
// ReasonPasses tests, must be filled beforehand.
bool RecordReason(TReason& rec, const QString& reason) {
  rec.setDate(fromQDateTime(sys::clock().now()));
  rec.setOperCode(globals().CurOperCode);
  rec.setSReason(reason.left(100));
  return shellStorage().AppendReason(rec);
}

bool SqlShellStorage::AppendReason(const TReason& rec) {
  if (DataModOptions().InsertReason(rec)) return true;
  showError(QStringLiteral("Причина не записана в журнал действий: ") + DataModOptions().lastError());
  return false;
}

// The lock sits inside the try, so failing to get it ends in the same message and false as a write
// error. It is released before the handler runs, so the journal is not held while the operator
// reads the message.
bool FileShellStorage::AppendReason(const TReason& rec) {
  try {
    CommonBlockLock lock(kJournalLockAttempts, kJournalLockPauseMs);
    // Appended whole at the end, a torn last record of a crash overwritten.
    fs::appendShared(fileTable().reason.path,
                     QByteArray(reinterpret_cast<const char*>(rec.data()), TReason::kSize), TReason::kSize);
    return true;
  } catch (const std::exception& e) {
    showError(QStringLiteral("Причина не записана в журнал действий: ") + QString::fromUtf8(e.what()));
    return false;
  }
}

// With datB 45000 and datE 45001 a record at 45000.75 passes and one at exactly 45001 does not, so
// adjoining periods never share a record.
bool ReasonPasses(const TReason& r, const InspFilter& f) {
  return r.Date() >= f.datB && r.Date() < f.datE && (f.operCode < 1 || r.OperCode() == f.operCode) &&
         (f.docType < 1 || r.DocType() == f.docType);
}

InspRows ReadReasons(const InspFilter& f) { return shellStorage().ReadReasons(f); }

InspRows SqlShellStorage::ReadReasons(const InspFilter& f) {
  InspRows out;
  {
    auto& dm = DataModOptions();
    // The query takes only the period; operator and document kind are left to ReasonPasses below,
    // which is why total can exceed the number of rows.
    fb::Query* q = dm.SelectReason(f.datB, f.datE);
    if (!q) return out;
    dm.guardedVoid("SelectReason", [&] {
      q->open();
      while (!q->eof()) {
        TReason r;
        TDmOptions::FieldsToReason(*q, r);
        ++out.total;
        if (ReasonPasses(r, f)) out.rows.push_back(r);
        q->next();
      }
      q->close(true);
    });
    return out;
  }
}

// The lock is held until return, so no append under the same lock falls between counting and
// reading.
InspRows FileShellStorage::ReadReasons(const InspFilter& f) {
  InspRows out;
  CommonBlockLock lock(kJournalLockAttempts, kJournalLockPauseMs);
  TypedFile<TReason> file(fileTable().reason.path);
  file.file().open(fs::RecordFile::ReadOnly);  // a missing journal raises
  out.total = static_cast<int>(file.count());
  for (const TReason& r : file.readMany(0, file.count()))
    if (ReasonPasses(r, f)) out.rows.push_back(r);
  file.close();
  return out;
}

InspOpen InspDocTarget(int docType) {
  const Globals& g = globals();
  InspOpen o;
  switch (docType) {
    case 1:
      o.right1 = 1, o.right2 = 41;
      // The two flags are independent: both set gives two non-modal windows. The plain form,
      // modal, is the fallback for neither.
      if (g.FlagUseFastOpt) o.windows.push_back({QStringLiteral("TFormPrh07"), false, 10});
      if (g.FlagUseUkrPr) o.windows.push_back({QStringLiteral("TFormPrhUkr"), false, 10});
      if (o.windows.empty()) o.windows.push_back({QStringLiteral("TFormPrh"), true, 10});
      break;
    case 2: {
      o.right1 = 2, o.right2 = 42;
      const QString cls = SaleInvoiceEditorClass();
      o.windows.push_back({cls, true, SaleInvoiceEditorSubsystem(cls)});
      break;
    }
    case 3:
      o.right1 = 3, o.right2 = 43;
      o.windows.push_back({g.FlagUseFastOpt ? QStringLiteral("TFormVNkl07") : QStringLiteral("TFormVNkl"), true, 14});
      break;
    case 4:
      o.right1 = 4, o.right2 = 44;
      o.windows.push_back({QStringLiteral("TFormRePr"), true, 14});
      break;
    case 6:
      o.right1 = 6, o.right2 = 46;
      o.windows.push_back({QStringLiteral("TFormAccount"), true, 11});
      o.moneyJournal = true;
      break;
    // Kinds 5, 7 and 8 and unknown values keep the empty window list and zero rights.
    default: break;
  }
  return o;
}

}  // namespace lmw::shell
