// The stock list's print-form views, handheld sends and photo.
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableWidget>

#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/text/DataSetXml.h"
#include "base/text/TextConv.h"
#include "common/ui/windows/FormDuma.h"
#include "common/ui/grids/GridExport.h"
#include "goods/price/PricePPC.h"
#include "goods/ui/card/FormFoto.h"
#include "exchange/handhelds/files/MobFileName.h"
#include "goods/ui/stock/FormPrice.h"
#include "goods/ui/stock/PriceMob.h"
#include "model/clients/KlientLookup.h"
#include "platform/fs/FileOps.h"
#include "platform/fs/Path.h"
#include "print/forms/BlankRegister.h"
#include "shell/WindowRegistry.h"

#include <QCheckBox>
#include <QComboBox>

namespace lmw::goods {

namespace {

// FillBlankLists uses this kind both to set the current blank kind and to load the entries, so
// both always see the same kind.
constexpr uint8_t kPriceBlankKind = 5;

// The static lives inside the function, so it is constructed on first use and a setter called
// during start-up finds it ready. It returns a reference, so the setter and askMob share one
// object.
MobFileAsker& mobAsker() {
  static MobFileAsker a;
  return a;
}

// An installed asker takes precedence and receives the owner window. The built-in dialogs are used
// only while none is set, and the owner is not passed on to them.
QString askMob(QWidget* owner, MobFolder f, const QString& name, const QString& caption) {
  if (mobAsker()) return mobAsker()(owner, f, name, caption);
  // The handheld file dialog, with the folder kept per kind of handheld.
  return f == MobFolder::Sklad ? handheld::GetMobFileNameSklad(name, caption, false)
                               : handheld::GetMobFileName(name, caption, false);
}

QString temp(const QString& name) { return fs::joinPath(globals().DirTemp, QStringLiteral("\\") + name); }

// completeBaseName drops only the last extension, so "a.b.txt" gives "a.b". The views add .bln or
// .bls to this stem, and the print buttons rebuild the same names, so the two must stay in step.
QString stem(const TPriceBuild& b) { return QFileInfo(b.PrintFN()).completeBaseName(); }

}  // namespace

// Setting an empty asker brings back the built-in dialogs.
void SetMobFileAsker(MobFileAsker asker) { mobAsker() = std::move(asker); }
QString GetMobFileName(QWidget* owner, const QString& name, const QString& caption) {
  return askMob(owner, MobFolder::Agent, name, caption);
}
QString GetMobFileNameSklad(QWidget* owner, const QString& name, const QString& caption) {
  return askMob(owner, MobFolder::Sklad, name, caption);
}

// Entry i of either combo stands for BlankFiles[i]. The name and the file are appended together,
// so the two lists stay aligned even if loading throws. An error here is silent: the combos may
// end up empty, and runChosen tells the user when a view is asked for.
void TFormPrice::FillBlankLists() {
  print::CurBlankKind() = kPriceBlankKind;
  BlankFiles.clear();
  QStringList names;
  try {
    for (const print::TBlankRec& e : print::LoadBlankEntries(kPriceBlankKind)) {
      names << e.BRec.BName;
      BlankFiles << e.BRec.FName;
    }
  } catch (const std::exception&) {
  }
  for (QComboBox* c : {CBoxBlank, CBoxBlankSel}) {
    // Clearing and refilling would emit currentIndexChanged and run a blank half way through the
    // refill if its page is in front.
    const QSignalBlocker block(c);
    c->clear();
    c->addItems(names);
    if (c->count() > 0) c->setCurrentIndex(0);
  }
  // The lists may be filled more than once, but the handlers must be connected once, or one choice
  // would print the blank several times. The flag is kept as a dynamic property of the window.
  static const char* kConnected = "blankHandlers";
  if (!property(kConnected).toBool()) {
    setProperty(kConnected, true);
    connect(CBoxBlank, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] {
      if (PCPrice->currentWidget() == SheetPrintBlank) PrintPriceBlank(false);
    });
    connect(CBoxBlankSel, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] {
      if (PCPrice->currentWidget() == SheetPrintSel) PrintPriceBlankSel();
    });
  }
}

// With the box unticked or not created, the free function gets false. The goods:: prefix is needed
// because this method hides the function of the same name.
void TFormPrice::SetCodeDopCen() {
  zm.CodeDopCen = goods::SetCodeDopCen(box(QStringLiteral("CBoxDopCen")) && box(QStringLiteral("CBoxDopCen"))->isChecked(),
                                       ComBoxDC ? ComBoxDC->currentText() : QString());
}

namespace {

// Runs the chosen blank of `combo` into `out`; false with a note in the view
// when no price-list blank is registered.
bool runChosen(TFormPrice& w, QComboBox* combo, QPlainTextEdit* memo, const QString& out, bool picked) {
  // The index is -1 when the combo is empty, so this check also covers an empty blank list.
  const int i = combo->currentIndex();
  if (i < 0 || i >= w.BlankFiles.size()) {
    memo->clear();
    ShowMessage({QStringLiteral("Сообщение"),
                 QStringLiteral("Нет бланков прайс-листа. Добавьте бланк в списке бланков."), MsgIcon::Information});
    return false;
  }
  // This must come before a.dopCen is filled, because it refreshes zm.CodeDopCen from the
  // controls.
  w.SetCodeDopCen();
  PriceBlankArgs a;
  a.blank = w.BlankFiles[i];
  a.outFile = out;
  a.title = NameKl(w.zm.sh, false);
  a.grNac = w.box(QStringLiteral("CBoxSaleGr")) && w.box(QStringLiteral("CBoxSaleGr"))->isChecked();
  a.dopCen = w.zm.CodeDopCen;
  a.kurs1 = w.zm.VK1;
  a.kurs2 = w.zm.VK2;
  a.kurs3 = w.zm.VK3;
  // The markup flag is read from the copied conditions, not from the box, so callers run SyncConds
  // first. It is off for a print of picked rows.
  a.dopProc = !picked && w.core.conds.CBoxDopProc;
  // Only a pointer to the picks is passed. They belong to core, which outlives this call.
  if (picked) a.picked = &w.core.Grid.Picked;
  TFormDuma2 wait(&w);
  // A window that was created but not shown works without the wait form. processEvents lets the
  // form paint before the blank runs and blocks the event loop.
  if (w.isVisible()) {
    wait.show();
    QCoreApplication::processEvents();
  }
  try {
    RunPriceBlank(w.core, a, w.FDocType);
  } catch (const std::exception& e) {
    wait.hide();
    ShowMessage({QStringLiteral("Ошибка"), QString::fromUtf8(e.what()), MsgIcon::Error});
  }
  wait.hide();
  return true;
}

}  // namespace

// With rebuild the goods are built again first; without it the blank runs over the last build,
// which is enough after a change of blank.
void TFormPrice::PrintPriceBlank(bool rebuild) {
  if (rebuild) PrintPrice(true);
  SyncConds();
  const QString out = temp(stem(core) + ".bln");
  // With no blank to run, the grid and the collect files are left as they were.
  if (!runChosen(*this, CBoxBlank, MemoPrintBlank, out, false)) return;
  loadMemo(MemoPrintBlank, out);
  core.VideoGrid();
  showGrid();
  // The print and grid views are already filled by now, so an error in these files is dropped
  // without a message.
  try {
    core.SaveCollectFiles();
  } catch (const std::exception&) {
  }
}

void TFormPrice::PrintPriceBlankSel() {
  if (!FlagVG) return;
  SyncConds();
  const QString out = temp(stem(core) + ".bls");
  if (runChosen(*this, CBoxBlankSel, MemoPrintSel, out, true)) loadMemo(MemoPrintSel, out);
}

void TFormPrice::MenuEditBlankClick() {
  const bool sel = PCPrice->currentWidget() == SheetPrintSel;
  if (!sel && PCPrice->currentWidget() != SheetPrintBlank) return;
  const int i = (sel ? CBoxBlankSel : CBoxBlank)->currentIndex();
  if (i < 0 || i >= BlankFiles.size()) return;
  // The editor is made by name through the registry. If the result is not a dialog the cast gives
  // null and nothing opens. The view is printed again in either case, so it follows an edited
  // template without a new build.
  QObject* ed = shell::windowRegistry().create({QStringLiteral("TEditForm"), 15, QString(), this, {BlankFiles[i]}});
  if (auto* d = qobject_cast<QDialog*>(ed)) d->exec();
  if (sel)
    PrintPriceBlankSel();
  else
    PrintPriceBlank(false);
}

QString TFormPrice::WorkInPPC(int32_t sh, const GroupSet& groups, const QString& blank, const QString& target,
                              int32_t kind, int32_t percent, bool grNac, bool additional) {
  // The goods:: prefix reaches the free function; without it the name would resolve to this
  // method.
  return goods::WorkInPPC(core, sh, groups, blank, target, kind, percent, grNac, additional);
}

QString TFormPrice::WorkBazaInPPC(int32_t sh, const QString& blank, const QString& target) {
  return goods::WorkBazaInPPC(core, sh, blank, target);
}

// The target is asked for first, so a cancel costs no work. The price file is made from the text
// now in the blank view, not from a new build.
void TFormPrice::MenuExpPPC() {
  const QString file = GetMobFileName(this, QStringLiteral("price.zz"),
                                      QStringLiteral("Передача прайс-листа и товарных остатков на КПК"));
  if (file.isEmpty()) return;
  try {
    const QString t = MemoPrintBlank->toPlainText();
    // Splitting an empty string would give a list with one empty line, so an empty view is passed
    // as an empty list.
    const QString zz = MakePpcPriceFile(t.isEmpty() ? QStringList() : t.split(QLatin1Char('\n')), zm.sh);
    // The copy must be made before the move, which takes the source file away. Both files end up
    // in the chosen folder, the second always as baza.zz.
    fs::copyFileKeepDate(zz, fs::joinPath(QFileInfo(file).path(), QStringLiteral("\\baza.zz")));
    fs::moveFile(zz, file);
  } catch (const std::exception& e) {
    ShowMessage({QStringLiteral("Ошибка"), QString::fromUtf8(e.what()), MsgIcon::Error});
  }
}

// Each of the three files is converted and asked for on its own, so a cancel or an error in one
// does not stop the others. The stamp is taken once, so all the names share it.
void TFormPrice::MenuExpPPC2() {
  const QString s = PpcStamp();
  const QString w = PpcWorkDir();
  const bool own = QFileInfo(w).absoluteFilePath() != QFileInfo(globals().DirTemp).absoluteFilePath();
  auto inW = [&](const QString& n) { return fs::joinPath(w, QStringLiteral("\\") + n); };
  // When the work folder is the temporary folder itself the sources are already in place, and
  // copying a file onto itself is avoided.
  auto bring = [&](const QString& n) {
    if (own) fs::copyFileKeepDate(temp(n), inW(n));
  };
  struct Step {
    QStringList sources;
    QString prefix, caption, row1, row2;
    const QStringList* f1;
    const QStringList* f2;
    bool sklad;
  } steps[] = {
      {{"barcodes.txt"}, "barcodes-", "Передача штрих-кодов на КПК", "TabBarCodes", {}, &PpcBarCodeFields(), nullptr, true},
      {{"names.txt"}, "names-", "Передача наименований на КПК", "TabNames", {}, &PpcNameFields(), nullptr, true},
      {{"collect.txt", "collect2.txt"}, "Doc-", "Передача документа на КПК", "TabCollect", "TabInfo",
       &PpcCollectFields(), &PpcCollectInfoFields(), true},
  };
  for (const Step& st : steps) {
    try {
      for (const QString& n : st.sources) bring(n);
      const QString name = st.prefix + s + "-.zz";
      const QString file = GetMobFileNameSklad(this, name, st.caption);
      if (file.isEmpty()) continue;  // the next file is still asked for
      const QString zz = inW(name);
      // A second field list marks a step with two tables, and such a step must also have two
      // sources.
      if (st.f2)
        CsvToXmlDataSet2(inW(st.sources[0]), inW(st.sources[1]), zz, st.row1, st.row2, *st.f1, *st.f2, true);
      else
        CsvToXmlDataSet(inW(st.sources[0]), zz, st.row1, *st.f1, true);
      fs::moveFile(zz, file);
    } catch (const std::exception& e) {
      ShowMessage({QStringLiteral("Ошибка"), QString::fromUtf8(e.what()), MsgIcon::Error});
    }
  }
}

void TFormPrice::MenuFotoClick() {
  const int r = StGrid->currentRow();
  // The grid may have more rows than Objects1 has codes, so the row is checked against that list.
  // A code of 0 or less has no photo to show.
  if (r < 0 || static_cast<size_t>(r) >= core.Grid.Objects1.size()) return;
  const int32_t code = core.Grid.Objects1[static_cast<size_t>(r)];
  if (code <= 0) return;
  QString name;
  // The first entry with this code gives the name. If none matches, the photo window still opens,
  // with an empty name.
  for (const TListPrice& p : core.ReadList())
    if (static_cast<int32_t>(p.model()) == code) {
      name = p.name().trimmed();
      break;
    }
  ShowFotoTov(code, name, this);
}

}  // namespace lmw::goods
