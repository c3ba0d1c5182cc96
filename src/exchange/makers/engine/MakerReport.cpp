/*
 * Carries one manufacturer report from its checks to its sendings. The run is first tested against
 * the storage mode and the export folder, then its per-run fields are reset and the set named in
 * its window row picks the writer. The writers share the MakerRun, through which they also shape
 * the print text made after them; mails and other sendings come last. Families installed from
 * outside are asked to write when the switch does not know the set, and their send hooks are
 * called after every completed writing.
 */
#include "exchange/makers/engine/MakerReport.h"

#include <QDir>
#include <algorithm>
#include <stdexcept>
#include <vector>

#include "base/messages/MessageCatalog.h"
#include "clients/KlientDir.h"
#include "exchange/makers/csv/BeltanSet.h"
#include "exchange/makers/csv/CsvSet.h"
#include "exchange/makers/csv/OmProdSet.h"
#include "exchange/makers/csv/TormedSet.h"
#include "exchange/makers/csv/VeldenSet.h"
#include "exchange/makers/engine/MakerRepStorage.h"
#include "exchange/makers/engine/MakerRun.h"
#include "exchange/makers/engine/MakerWindows.h"
#include "exchange/makers/familyb/FamilyBSets.h"
#include "exchange/makers/xml/XmlSets.h"
#include "platform/fs/Path.h"
#include "shell/ParamRec.h"

namespace lmw::maker {

namespace {

// A local static is built at the first call, so a family can install itself during program start
// whatever the order in which files are initialised.
std::vector<MakerFamilySets>& familySets() {
  static std::vector<MakerFamilySets> sets;
  return sets;
}

// Families are asked in the order of installation, and the first whose write returns true ends the
// search; one without a writer is skipped.
bool writeFamilySet(MakerRun& run) {
  for (const MakerFamilySets& f : familySets())
    if (f.write && f.write(run)) return true;
  return false;
}

}  // namespace

void InstallMakerFamilySets(MakerFamilySets sets) { familySets().push_back(std::move(sets)); }

void RunMakerReport(MakerRun& run) {
  const QString dir = run.ExpDir();
  // The refusal comes before any field is cleared, so a refused run still holds the results of the
  // run before it.
  if (makerRepStorage().RefusesRun(*run.row))
    throw std::runtime_error(QString::fromUtf16(FindMessage(300)->text).toStdString());
  // The windows that only show their report have no export folder.
  // Меркурий's table is written only when a folder is set, into a folder
  // that is there.
  const bool hasDir = run.row->set != MakerSet::Mercury &&
                      std::any_of(run.row->controls.begin(), run.row->controls.end(),
                                  [](const MakerControl& c) { return QLatin1String(c.key) == QLatin1String("Dir"); });
  if (dir.isEmpty() && hasDir) throw std::runtime_error("Не указана папка для экспорта.");
  run.written.clear();
  run.notes.clear();
  run.ownPrint.clear();
  run.ownPrintFile = false;
  run.sendError.clear();
  run.sentNotes.clear();
  run.GrSet = TickedGroups(run.settings);
  const TParamRec& p = CurParamRec();
  // emplace replaces the object of an earlier run, so the answers follow the parameters current
  // now.
  run.buyerPasses.emplace(p.k, p.k_set);
  run.buyerPasses->askAll(KlientDir().MaxKodKl() + 1);
  run.FlagS = false;
  run.ShS = -2;
  run.LocalBaseName = run.settings.value("LocalBaseName");
  // A row without a code leaves the value already in the run.
  if (run.row->storeCode) run.StoreCode = QString::fromLatin1(run.row->storeCode);
  if (run.row->unitWareh) run.WarehCode = QString::fromLatin1(run.row->unitWareh);
  const QString local = fs::resolveNoCase(dir);
  // mkpath also succeeds for a folder that exists. The resolved path serves only this step; the
  // texts show the folder as it was entered.
  if (hasDir && !QDir().mkpath(local))
    throw std::runtime_error(QStringLiteral("Не удалось создать папку %1").arg(dir).toStdString());
  TDateTime stamp = run.row->stampWithStart ? run.StartTime : 0;
  // Every set asks its clients' cards document by document: each is read
  // once for the run.
  KlientCardsKept cards;
  switch (run.row->set) {
    case MakerSet::Ruzediv2020:
    case MakerSet::Vedamor:
      WriteCsvSet(run);
      // These sets print without a start time, whatever stampWithStart says.
      stamp = 0;
      break;
    case MakerSet::Velden:
      WriteVeldenSet(run);
      break;
    case MakerSet::Beltan:
    case MakerSet::Fromvel:
      WriteBeltanSet(run);
      break;
    case MakerSet::Tormed:
      WriteTormedSet(run);
      break;
    case MakerSet::OmProd:
      WriteOmProdSet(run);
      break;
    case MakerSet::PrintOnly:
      run.date = ConditionsEndDate();
      break;
    case MakerSet::Livmor:
      WriteLivmorSet(run);
      break;
    case MakerSet::Vestali:
      WriteVestaliSet(run);
      break;
    case MakerSet::Corvash:
    case MakerSet::Czu:
      WriteRequestSet(run, run.row->set == MakerSet::Czu);
      break;
    case MakerSet::Pers:
      WritePersSet(run);
      break;
    case MakerSet::Medvyana:
      WriteMedvyanaSet(run);
      break;
    case MakerSet::Qlx:
      WriteQlxSet(run);
      break;
    case MakerSet::Krzk:
      WriteKrzkSet(run);
      break;
    case MakerSet::SixFile:
    case MakerSet::Devidudi:
    case MakerSet::Vodalis:
    case MakerSet::Neon:
    case MakerSet::Folnari:
    case MakerSet::Dadez:
    case MakerSet::Zorvin:
    case MakerSet::Orbinar:
    case MakerSet::Scvk:
    case MakerSet::Txw:
    case MakerSet::Pelmax:
    case MakerSet::Mercury:
    case MakerSet::Halbrin:
    case MakerSet::Xvm:
    case MakerSet::Viro01:
      WriteFamilyBSet(run);
      break;
    default:
      // A set that no family takes is no error: only the date is set, and the print file and
      // sendings still follow.
      if (!writeFamilySet(run)) run.date = ConditionsEndDate();
      break;
  }
  QStringList lines = MakerPrintLines(stamp, dir);
  // The fixed index holds only while the lines are as MakerPrintLines gave them, so this must
  // precede the notes, which shift them. A set's own print text then keeps just the first line.
  if (run.row->set == MakerSet::Orbinar) lines[3] = QStringLiteral("Отчет записан в папку ") + dir;
  if (run.row->set == MakerSet::Livmor) lines << QString() << QString(64, QLatin1Char('=')) << QString();
  if (!run.ownPrint.isEmpty()) lines = QStringList{lines.first()} + run.ownPrint;
  if (!run.notes.isEmpty()) {
    run.notes << QString();
    // Notes go in after the second line in their own order, closed by the blank one: lines a, b, c
    // with notes x, y give a, b, x, y, blank, c.
    for (qsizetype i = 0; i < run.notes.size(); ++i) lines.insert(2 + i, run.notes[i]);
  }
  if (!run.ownPrintFile) WriteMakerPrintFile(run.PrintPath(), lines);
  // After every run, its outcome logged.
  if (run.row->set == MakerSet::Vestali) StartVestaliTool(run);
  if (run.row->set == MakerSet::OmProd) SendOmProdMail(run);
  if (run.row->set == MakerSet::Tormed) SendTormedMail(run);
  if (run.row->set == MakerSet::Medvyana) SendMedvyanaMail(run);
  if (run.row->set == MakerSet::Krzk) SendKrzkFtp(run);
  SendFamilyBMail(run);  // the family's sendings; the result in run.sendError
  // Each hook is called whichever writer ran, so a family must tell from the run whether it has
  // anything to send.
  for (const MakerFamilySets& f : familySets())
    if (f.send) f.send(run);
  // Emptied last, so that the writers and sendings above can still read them.
  run.LT.clear();
  run.LK.clear();
}

}  // namespace lmw::maker
