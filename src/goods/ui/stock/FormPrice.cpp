/*
 * Sets up the price list window around its core object and keeps its settings between openings.
 * The constructor builds the widgets and connects the handlers before FormCreate runs, because
 * FormCreate relies on both. There the defaults come first, then the settings stored for this
 * operator, then the values that stored settings must not override. FormClose writes rates,
 * settings and size back and releases the rows core has kept. Widgets are matched to stored values
 * by object name, which makes those names part of the storage format.
 */
#include "goods/ui/stock/FormPrice.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableWidget>

#include "base/Globals.h"
#include "base/SmallProcs.h"
#include "goods/GoodsStorage.h"
#include "model/clients/KlientLookup.h"
#include "platform/sys/Clock.h"
#include "shell/WindowRegistry.h"
#include "shell/operators/OperRights.h"
#include "store/NamedLists.h"

namespace lmw::goods {

namespace {

// The saved edit boxes; every check box is saved.
const QStringList& savedEdits() {
  // These are object names and also storage keys. An edit box that is renamed or added without a
  // matching entry here is neither saved nor restored.
  static const QStringList l = {"EdCharCount", "EdDopProc", "EditVK1", "EditVK2", "EditVK3", "EdName", "EdSek",
                                "EdKMin",      "EdKMax",    "EdSumMin", "EdSumMax", "EdProcMax", "EdProcMin", "EdProcReal"};
  return l;
}

QString numberText(double v) {
  // asprintf writes a point whatever the locale, so the separator can be replaced afterwards: with
  // a comma set, 12.5 becomes "12,500".
  QString s = QString::asprintf("%5.3f", v);
  s.replace(QLatin1Char('.'), globals().DecimalSeparator);
  return s;
}

}  // namespace

TFormPrice::TFormPrice(QWidget* parent) : TFormFundament(parent) {
  const QString name = number_.name();
  setObjectName(name);
  // SectionName builds the storage section from core.Name, so the name must be set before
  // FormCreate reads the settings.
  core.Name = name;
  build();
  connectHandlers();
  FormCreate();
}

TFormPrice::~TFormPrice() = default;

// Settings are kept per window name and operator: for operator 7 the section is the name followed
// by "_7".
QString TFormPrice::SectionName() const { return core.Name + QStringLiteral("_") + QString::number(globals().CurOperCode); }

// Sets the box either way, so false clears it, and returns the value passed in. A name without a
// box is ignored.
bool TFormPrice::tickIf(const QString& name, bool on) {
  QCheckBox* b = box(name);
  if (b) b->setChecked(on);
  return on;
}

void TFormPrice::FormCreate() {
  const Globals& g = globals();
  if (screen() && screen()->geometry().height() > 768) {
    QFont f = StGrid->font();
    f.setPointSize(9);
    StGrid->setFont(f);
    StGrid->verticalHeader()->setDefaultSectionSize(17);
  }
  PCPrice->setCurrentWidget(SheetOptions);
  core.InitDefaults();
  core.ReadRates();
  FillBlankLists();
  const bool r31 = shell::CurrentOperDopRight(31);
  box("CheckBoxZC")->setChecked(false);
  box("CheckBoxZC")->setEnabled(r31);
  box("CheckBoxMP2")->setEnabled(g.UseMip2);
  box("CheckBoxMP2")->setText(g.Mip2 ? QStringLiteral("Минимальные партии 2") : QStringLiteral("Вес"));
  box("CheckBoxDat")->setEnabled(g.VideoDate);
  box("CheckBoxDatPr")->setText(g.DivDate ? QStringLiteral("Даты прихода") : QStringLiteral("Даты изготовления"));
  box("CheckBoxKol")->setChecked(true);
  tickIf("CheckBoxMP", g.FlagPrintMP);
  box("CheckBoxGrDetal")->setEnabled(g.DivGrup);
  box("CheckBoxPstDetal")->setEnabled(g.DivPost);
  box("CheckBoxTK")->setEnabled(false);
  box("CheckBoxVR")->setChecked(true);
  box("CheckBoxVR")->setEnabled(g.VideoRez);
  box("CheckBoxFreeOnly")->setEnabled(box("CheckBoxVR")->isChecked());
  box("CheckBoxSum")->setChecked(true);
  box("CheckBoxUC")->setChecked(true);
  // The handlers bring the dependent boxes in line with the defaults.
  for (const char* n : {"CheckBoxGrDetal", "CheckBoxPstDetal", "CheckBoxFullName", "CBoxDivSek", "CheckBoxCode",
                        "CheckBoxSelName", "CheckBoxSelGT", "CheckBoxNotSelGT", "CheckBoxSelKl", "CBoxDat", "CBoxOrg",
                        "CheckBoxSelDat"}) {
    QCheckBox* b = box(QString::fromLatin1(n));
    const bool v = b->isChecked();
    // A check box emits toggled when its state changes, so setting the value it already has would
    // run no handler. Flipping it and setting it back runs the handler and leaves the box as it
    // was.
    b->setChecked(!v);
    b->setChecked(v);
  }
  // Repeats in zm the defaults ticked above. A changed default has to be changed in both places.
  zm.VRez = box("CheckBoxVR")->isChecked() ? 1 : 0;
  zm.MPt = box("CheckBoxMP")->isChecked() ? 1 : 0;
  zm.Kol = 1;
  zm.ColSum = 1;
  zm.UCen = true;
  LabSh->setText(NameKl(zm.sh, false).left(40));
  edit("EditVK1")->setText(numberText(zm.VK1));
  edit("EditVK2")->setText(numberText(zm.VK2));
  edit("EditVK3")->setText(numberText(zm.VK3));
  for (int i = 0; i < 3; ++i) RGVal->button(i)->setVisible(g.FlagUseVal);
  box("CheckBoxMD")->setEnabled(g.UseMD);
  box("CheckBoxOpt")->setVisible(g.UseOptCen);
  if (!g.UseOptCen) box("CheckBoxOpt2")->setText(QStringLiteral("Цены со скидкой"));
  box("CheckBoxOpt3")->setVisible(g.UseOptCen);
  box("CheckBoxOpt4")->setVisible(g.UseOptCen);
  box("CheckBoxCen1")->setVisible(g.FlagUseVal && g.UseRub);
  box("CheckBoxCen2")->setVisible(g.FlagUseVal && g.UseRub);
  box("CheckBoxProcN")->setEnabled(r31);
  box("CheckBoxProcSale")->setVisible(g.FlagUseFastOpt);
  box("CBoxSize")->setVisible(g.OptDivSC);
  box("CBoxSizeColor")->setVisible(g.OptUseComplect);
  box("CheckBoxSelKl")->setEnabled(g.DivPost);
  box("CheckBoxSelGT")->setEnabled(g.DivGrup);
  box("CheckBoxNotSelGT")->setEnabled(g.DivGrup);
  edit("EdSek")->setEnabled(g.UseSek);
  box("CheckBoxSelDat")->setEnabled(g.VideoDate);
  box("CBoxProcReal")->setEnabled(g.VideoDate);
  edit("EdProcReal")->setEnabled(g.VideoDate);
  box("CBoxSaleGr")->setVisible(g.DivGrup);
  ButSaleGr->setVisible(g.DivGrup);
  box("CBoxSortName5")->setVisible(g.UseSpecSort);
  MEDat->setText(sys::clock().today().toString("dd.MM.yy"));
  MESelDat->setText(MEDat->text());
  MESelDatB->setText(MEDat->text());
  // Goods groups of both lists.
  for (int i = 1; i <= 200; ++i) {
    const auto& e = namedLists().GrupNamesLong[static_cast<size_t>(i - 1)];
    // Empty slots are skipped, so a list row is not the group number. If group 2 is empty, group 3
    // sits at row 1, and its number has to be read from UserRole.
    if (e.Nom() <= 0) continue;
    for (QListWidget* l : {CLBoxGr, CLBoxNotGr}) {
      auto* it = new QListWidgetItem(e.Name().trimmed(), l);
      it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
      it->setCheckState(Qt::Unchecked);
      it->setData(Qt::UserRole, i);
      it->setData(Qt::UserRole + 1, namedLists().ClusterOfGrup[static_cast<size_t>(i - 1)]);
    }
  }
  try {
    // A failure here is ignored so that the window still opens.
    core.LoadShNames();
  } catch (...) {
  }
  ComBoxDopWork->setCurrentIndex(0);
  ComBoxNul->setCurrentIndex(0);
  // The own organisations in order: item i is organisation i + 1, whose
  // goods carry org_code i.
  for (int n = 1; n <= 200; ++n) {
    const QString org = NameOrg(n).trimmed();
    // Stops at the first empty name and does not skip it, because later entries would then move up
    // and the index would no longer be the organisation number less one.
    if (org.isEmpty()) break;
    ComBoxOrg->addItem(org);
  }
  ComBoxOrg->setCurrentIndex(-1);
  if (g.FlagVideoS) {
    // Under FlagVideoS the save, edit and send buttons depend on this right; otherwise their
    // visibility is left alone.
    const bool r55 = shell::CurrentOperDopRight(55);
    for (QPushButton* b : {SButSave, SButEdit, SButSend}) b->setVisible(r55);
  }
  // Lowered before the stored settings are read, so handlers set off by LoadOfFile already find it
  // false.
  core.FlagLoad = false;
  try {
    // Comes after the defaults, since each current value serves as the fallback for a setting that
    // was not stored. A failure keeps whatever is set by then.
    LoadOfFile(this);
  } catch (...) {
  }
  core.StSelModel.clear();
  LoadSize();
  // Reset after loading although both are among the saved settings, so an extra percentage from an
  // earlier window does not carry over.
  box("CBoxDopProc")->setChecked(false);
  edit("EdDopProc")->setText(QStringLiteral("0"));
  const bool brosk = g.ConfigCode == QLatin1String("Brosk");
  for (const char* n : {"CBoxTovOrgPrh", "CBoxDKDM", "CBoxOnlyDKDM"}) {
    // Cleared in both cases: where the boxes are hidden, a stored tick would otherwise stay on
    // with no way for the operator to see it.
    box(QString::fromLatin1(n))->setChecked(false);
    box(QString::fromLatin1(n))->setVisible(brosk);
  }
  // Saved settings must not show purchase prices to an operator without the
  // right to see them.
  if (!r31)
    for (const char* n : {"CheckBoxZC", "CheckBoxProcN"}) {
      box(QString::fromLatin1(n))->setChecked(false);
      box(QString::fromLatin1(n))->setEnabled(false);
    }
  setWindowTitle(ModeCaption(windowTitle()));
  // Taken after ModeCaption has changed the title, so core holds the caption as the window shows
  // it.
  core.Caption = windowTitle();
  TFormFundament::FormCreate();
}

// ---- Settings ----

void TFormPrice::SaveInFile(QObject* C) {
  // With FlagCD set nothing is written, and the settings stored earlier remain.
  if (globals().FlagCD) return;
  GoodsStorage& st = goodsStorage();
  const QString sec = SectionName();
  // The boxes lie at different depths inside tabs and panels, so the walk calls itself for the
  // children of each object. A check box is stored if it is listed in Boxes.
  std::function<void(QObject*)> walk = [&](QObject* o) {
    if (auto* e = qobject_cast<QLineEdit*>(o); e && savedEdits().contains(e->objectName())) {
      st.writePriceFormString(sec, e->objectName(), e->text());
    } else if (auto* b = qobject_cast<QCheckBox*>(o); b && Boxes.contains(b->objectName())) {
      st.writePriceFormBool(sec, b->objectName(), b->isChecked());
    }
    for (QObject* ch : o->children()) walk(ch);
  };
  walk(C);
}

void TFormPrice::LoadOfFile(QObject* C) {
  GoodsStorage& st = goodsStorage();
  const QString sec = SectionName();
  std::function<void(QObject*)> walk = [&](QObject* o) {
    if (auto* e = qobject_cast<QLineEdit*>(o); e && savedEdits().contains(e->objectName())) {
      // The present text is passed as the fallback, so a key that was not stored leaves the
      // default in place.
      e->setText(st.readPriceFormString(sec, e->objectName(), e->text()));
    } else if (auto* b = qobject_cast<QCheckBox*>(o); b && Boxes.contains(b->objectName())) {
      // A changed state emits toggled, so the connected handlers run while the settings are still
      // coming in, in the order of the widget tree.
      b->setChecked(st.readPriceFormBool(sec, b->objectName(), b->isChecked()));
    }
    for (QObject* ch : o->children()) walk(ch);
  };
  walk(C);
}

void TFormPrice::SaveSize() {
  try {
    // A maximized or minimized window keeps the size stored before, so the next one opens at the
    // last normal size.
    if (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)) return;
    goodsStorage().writeFormSize(SectionName(), width(), height());
  } catch (...) {
  }
}

void TFormPrice::LoadSize() {
  try {
    // Both start from the current size, so the resize changes nothing if the read leaves them as
    // they are.
    int w = width(), h = height();
    goodsStorage().readFormSize(SectionName(), w, h);
    resize(w, h);
  } catch (...) {
  }
}

// ---- Closing ----

void TFormPrice::FormClose() {
  closing_ = true;
  core.WriteRates();
  try {
    // The widgets still exist here and can be read. A failed write is swallowed so that saving the
    // size and releasing the kept rows still follow.
    SaveInFile(this);
  } catch (...) {
  }
  SaveSize();
  core.ReleaseKept();  // the rows kept for the next post-processing
}

void TFormPrice::closeEvent(QCloseEvent* e) {
  FormClose();
  TFormFundament::closeEvent(e);
}

void TFormPrice::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    // Goes through closeEvent, so leaving with Escape saves the settings like any other close.
    close();
    return;
  }
  // F1 and F2 stop here and reach neither FormKeyDown nor the base class. Other keys go to
  // FormKeyDown first, and the base class gets those it returns false for.
  if (e->key() == Qt::Key_F1 || e->key() == Qt::Key_F2) return;
  if (!FormKeyDown(e->key())) TFormFundament::keyPressEvent(e);
}

void registerPriceWindows(shell::WindowRegistry& r) {
  r.add(QStringLiteral("TFormPrice"), 8, [](QObject* owner, const QVariantList&) -> QObject* {
    // Makes a new window on each request, so several price lists can be open at once. An owner
    // that is not a widget gives a null parent.
    return new TFormPrice(qobject_cast<QWidget*>(owner));
  });
}

}  // namespace lmw::goods
