/*
 * Routes a run to its writer, and later to its sender, by the set named in the run's window row.
 * WriteFamilyBSet comes first, since sending works on files already in the export folder and on
 * the period kept in the run. Six-file windows share one set value, so their differences come from
 * a variant looked up by class name.
 */
#include "exchange/makers/familyb/FamilyBSets.h"

#include <QDir>
#include <QFileInfo>
#include <stdexcept>

#include "exchange/makers/engine/MakerRun.h"
#include "exchange/makers/engine/MakerWindows.h"
#include "exchange/makers/familyb/DadezSet.h"
#include "exchange/makers/familyb/DaySheets.h"
#include "exchange/makers/familyb/KvirtSaleSet.h"
#include "exchange/makers/familyb/NeonSet.h"
#include "exchange/makers/familyb/OrbinarSet.h"
#include "exchange/makers/familyb/PelmaxSet.h"
#include "exchange/makers/familyb/ReportMail.h"
#include "exchange/makers/familyb/ScvkSet.h"
#include "exchange/makers/familyb/TxwSet.h"
#include "exchange/makers/familyb/SixFileSet.h"
#include "exchange/makers/familyb/Viro01Set.h"
#include "exchange/makers/familyb/VodalisSet.h"
#include "exchange/makers/familyb/XvmSet.h"
#include "exchange/makers/familyb/ZorvinSet.h"
#include "platform/fs/Path.h"

namespace lmw::maker {

namespace familyb_sets {
namespace {

// A six-file window row without a matching variant is a programming error, so it throws instead of
// falling back to another window's layout.
const SixFileVariant& variantOf(const MakerRun& run) {
  const SixFileVariant* v = FindSixFileVariant(QString::fromLatin1(run.row->className));
  if (!v) throw std::logic_error("no six-file variant for the window");
  return *v;
}

// The setting read as a switch: a number other than 0, or any other text;
// not loaded (the window not yet given its settings) is off.
bool switchOn(const QString& value) {
  const QString v = value.trimmed();
  if (v.isEmpty()) return false;
  bool ok = false;
  const int n = v.toInt(&ok);
  // "0" and "00" are off, "1" and "-1" are on. Text that does not convert to an int, such as
  // "yes", also counts as on.
  return !ok || n != 0;
}

}  // namespace
}  // namespace familyb_sets

void WriteFamilyBSet(MakerRun& run) {
  switch (run.row->set) {
    case MakerSet::SixFile:
      WriteSixFileSet(run, familyb_sets::variantOf(run));
      break;
    case MakerSet::Devidudi:
      WriteDaySheets(run);
      break;
    case MakerSet::Vodalis:
      WriteVodalisSet(run);
      break;
    case MakerSet::Neon:
      WriteNeonSet(run);
      break;
    case MakerSet::Folnari:
      WriteFolnariSet(run);
      break;
    case MakerSet::Dadez:
      WriteDadezSet(run);
      break;
    case MakerSet::Zorvin:
      WriteZorvinSet(run);
      break;
    case MakerSet::Orbinar:
      WriteOrbinarSet(run);
      break;
    case MakerSet::Scvk:
      WriteScvkSet(run);
      break;
    case MakerSet::Txw:
      WriteTxwSet(run);
      break;
    case MakerSet::Pelmax:
      WritePelmaxSet(run);
      break;
    // Both windows share one writer, which reads the set again to choose the manager column and
    // whether to write the DBF table.
    case MakerSet::Mercury:
    case MakerSet::Halbrin:
      WriteKvirtSaleSet(run);
      break;
    case MakerSet::Xvm:
      WriteXvmSet(run);
      break;
    case MakerSet::Viro01:
      WriteViro01Set(run);
      break;
    default:
      break;
  }
}

void SendFamilyBMail(MakerRun& run) {
  // Cleared before anything else, so a message from an earlier sending cannot be taken for the
  // result of this one. Sets that send nothing leave it empty.
  run.sendError.clear();
  switch (run.row->set) {
    case MakerSet::Neon:
      MailSetInOrder(run, {QStringLiteral("Главная.csv"), QStringLiteral("Товар - остатки товара.csv"),
                           QStringLiteral("Товар - движение по складу.csv")});
      return;
    case MakerSet::Folnari:
      MailSetInOrder(run, {QStringLiteral("1.csv"), QStringLiteral("2.csv"), QStringLiteral("3.csv"),
                           QStringLiteral("4.csv")});
      return;
    case MakerSet::Dadez:
      SendDadezFiles(run);
      return;
    case MakerSet::Orbinar:
      SendOrbinarMail(run);
      return;
    case MakerSet::SixFile:
      break;
    default:
      return;
  }
  // Only six-file sets get this far. A variant that does not mail, or an empty recipient, ends the
  // sending quietly with no error text.
  const SixFileVariant& v = familyb_sets::variantOf(run);
  if (!v.mails) return;
  const QString to = run.settings.value("SendMail").trimmed();
  if (to.isEmpty()) return;
  const QString folder = fs::resolveNoCase(run.ExpDir());
  QStringList files;
  for (const QString& name : SixFileMailOrder(v)) {
    const QString p = QDir(folder).absoluteFilePath(name);
    // This return leaves sendError empty, so a missing file is not reported as a failed sending.
    if (!QFileInfo::exists(p)) return;  // a set that is not whole is not sent
    files << p;
  }
  try {
    // When the switch is on, the archive replaces the whole list, so the mail carries one
    // attachment instead of the separate files.
    if (familyb_sets::switchOn(run.settings.value("FlagZip")))
      files = QStringList{ZipReportFiles(folder, QStringLiteral("out.zip"), QStringLiteral("*.txt"))};
    // Failure arrives in two ways, as the text returned here or as an exception from zipping or
    // mailing; both end up in sendError.
    run.sendError = MailReportFiles(to, run.datb, run.date, files);
  } catch (const std::exception& e) {
    run.sendError = QString::fromUtf8(e.what());
  }
}

}  // namespace lmw::maker
