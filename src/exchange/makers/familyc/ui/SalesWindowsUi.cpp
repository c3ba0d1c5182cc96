#include "exchange/makers/familyc/ui/SalesWindowsUi.h"

#include <QCheckBox>
#include <QEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/messages/FileDialog.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/messages/MessageCatalog.h"
#include "common/ui/windows/FormFind.h"
#include "common/ui/grids/GridExport.h"
#include "exchange/makers/engine/MakerReport.h"
#include "exchange/makers/engine/MakerRun.h"
#include "exchange/makers/engine/ui/FormMakerReport.h"
#include "exchange/makers/familyc/FamilyCWindows.h"
#include "exchange/makers/familyc/K2Set.h"
#include "exchange/makers/familyc/ui/FormRepMVJ.h"
#include "exchange/orders/regular/RegularReports.h"
#include "model/clients/KlientLookup.h"
#include "reports/framework/RepGrid.h"
#include "reports/framework/RepOptions.h"
#include "reports/framework/ui/RepUi.h"
#include "shell/WindowRegistry.h"

namespace lmw::maker {

namespace {

// The box of the page's own settings (groups included).
QWidget* settingsBox(TFormMakerReport* w) { return w->CLBoxGr->parentWidget()->parentWidget(); }

void decorateK2(TFormMakerReport* w) {
  if (QCheckBox* b = w->checks.value(QStringLiteral("CBoxLargon")))
    b->setVisible(globals().ConfigCode == QLatin1String("Varnet"));
  w->PMenuG->addSeparator();
  QAction* a = w->PMenuG->addAction(QStringLiteral("Экспорт в DBF (для ЗЛМ)"));
  a->setObjectName(QStringLiteral("MunuExpDBF"));
  QObject::connect(a, &QAction::triggered, w, [w] { ExportK2Dbf(w); });
  const QString component = w->objectName();
  QObject::connect(w, &QObject::destroyed, [component] { ForgetK2Rows(component); });
}

// Norvel's supplier: chosen with the button, forgotten at each showing.
class NorvelSupplier : public QObject {
 public:
  NorvelSupplier(TFormMakerReport* w) : QObject(w), w_(w) {
    kod_ = w->edits.value(QStringLiteral("KodPst"));
    kod_->setVisible(false);
    auto* box = new QGroupBox(QStringLiteral("Поставщик"), w);
    auto* l = new QHBoxLayout(box);
    QCheckBox* check = w->checks.value(QStringLiteral("CBoxSelKl"));
    l->addWidget(check);
    but_ = new QPushButton(QStringLiteral("Поставщики"), box);
    but_->setObjectName(QStringLiteral("ButSelKl"));
    lab_ = new QLabel(box);
    lab_->setObjectName(QStringLiteral("LabSelKl"));
    l->addWidget(but_);
    l->addWidget(lab_, 1);
    w->OptionsBox->addWidget(box);
    but_->setEnabled(false);
    lab_->setEnabled(false);
    QObject::connect(check, &QCheckBox::toggled, this, [this](bool on) {
      but_->setEnabled(on);
      lab_->setEnabled(on);
    });
    QObject::connect(but_, &QPushButton::clicked, this, [this] { choose(); });
    w->installEventFilter(this);
  }
  void choose() {
    TFindCounterparties* dir = FindCounterparties();
    if (!dir) return;
    const int32_t code = dir->ChooseCode(3);
    kod_->setText(QString::number(code < 0 ? -1 : code));
    const KlientSource* src = klientSource();
    lab_->setText(code >= 0 && src ? src->NameKS(code) : QString());
  }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (o == w_ && e->type() == QEvent::Show && !e->spontaneous()) {
      kod_->setText(QStringLiteral("-1"));
      lab_->clear();
    }
    return false;
  }

 private:
  TFormMakerReport* w_;
  QLineEdit* kod_ = nullptr;
  QPushButton* but_ = nullptr;
  QLabel* lab_ = nullptr;
};

void decorateNorvel(TFormMakerReport* w) {
  // The settings buttons are on the page but not shown.
  w->ButSave->setVisible(false);
  w->ButLoad->setVisible(false);
  new NorvelSupplier(w);
}

void decorateFilvan(TFormMakerReport* w) { settingsBox(w)->setVisible(false); }

// The universal report's settings as a new window of it has them: its
// edits and switches as the operator left them (the window's saved
// options), every group of its list unticked, no local base name. Its row
// has edits, switches and the group list only.
MakerSettings newK2Settings(const MakerWindowRow& row, const QString& component) {
  std::vector<reports::RepOptionValue> saved;
  for (const MakerControl& c : row.controls)
    if (c.kind == MakerControl::Edit || c.kind == MakerControl::Check)
      saved.push_back({QString::fromLatin1(c.objectName), c.kind == MakerControl::Check, QString(), false});
  reports::LoadRepOptions(component, saved);
  MakerSettings s;
  size_t at = 0;
  for (const MakerControl& c : row.controls) {
    if (c.kind != MakerControl::Edit && c.kind != MakerControl::Check) continue;
    const reports::RepOptionValue& v = saved[at++];
    s.values[QString::fromLatin1(c.key)] = v.isBool ? (v.checked ? QStringLiteral("1") : QStringLiteral("0")) : v.text;
  }
  s.values[QStringLiteral("LocalBaseName")] = QString();
  ForEachMakerGroup([&s](int code, const QString&) { s.groups[code] = false; });
  return s;
}

// The regular reports' sales report: the universal one in its short form,
// built without its window, which would only carry the settings.
void buildSales(const orders::RegRepDef& d, const orders::RegRepPeriod& p, const orders::RegRepFiles& f) {
  const MakerWindowRow* row = FindMakerWindowC(QStringLiteral("TFormRepSaleK2"));
  MakerRun run;
  run.row = row;
  run.component = QString::fromLatin1(row->className).mid(1);
  run.settings = newK2Settings(*row, run.component);
  for (const char* b : {"CBoxMP", "CBoxCen12", "CBoxUC", "CBoxUseMg", "CBoxOneDat", "CBoxOborot"})
    run.settings.values[QString::fromLatin1(b)] = QStringLiteral("0");
  run.settings.values[QStringLiteral("CBoxShort")] = QStringLiteral("1");
  run.settings.values[QStringLiteral("ControlCen")] = QString();
  for (auto it = run.settings.groups.begin(); it != run.settings.groups.end(); ++it)
    it.value() = orders::GroupChosen(d.Group, it.key());
  run.RepCode = MakerCodeOf(*row, 0).RepCode;
  orders::SetRegRepConditions(d, p);
  // The run's rows are kept under the window's name as the window's own run
  // keeps them: an open window's, which its DBF export takes, come back.
  const K2RowsAside aside(run.component);
  RunMakerReport(run);  // a failed build fails the run: no files of it go out
  const double widths = GridWidthFactor(nullptr);
  orders::SaveRegRepFiles(
      f, [&run](const QString& file) { reports::ExpAndSaveCSVStGrid(run.grid, file); },
      [&run, widths](const QString& file) { reports::ExpAndSaveExcelStGrid(run.grid, widths, file); },
      QStringLiteral("Finish Prod"));
}

}  // namespace

void ExportK2Dbf(TFormMakerReport* w) {
  const QString file =
      AskOpenFileName(w, QStringLiteral("Экспорт в DBF (для ЗЛМ)"), DirDBF_ZQX(), QStringLiteral("Все файлы (*.*)"));
  if (file.isEmpty()) return;  // cancelled: nothing written
  const QString folder = QFileInfo(file).absolutePath();
  SetDirDBF_ZQX(folder);
  try {
    ExportZqxDbf(K2RowsOf(w->objectName()), folder);
  } catch (const std::exception& e) {
    ShowMessage({QStringLiteral("Ошибка"), QString::fromUtf8(e.what()), MsgIcon::Error});
    return;
  }
  ShowMessCode(214);
}

void registerFamilyCSalesWindows(shell::WindowRegistry& r) {
  struct Own {
    const char* cls;
    void (*decorate)(TFormMakerReport*);
  };
  for (const Own& o : {Own{"TFormRepSaleK2", decorateK2}, Own{"TFormRepSaleFilvan", decorateFilvan},
                       Own{"TFormRepNorvel", decorateNorvel}}) {
    const MakerWindowRow* row = FindMakerWindowC(QString::fromLatin1(o.cls));
    if (!row) continue;
    auto decorate = o.decorate;
    r.add(QString::fromLatin1(o.cls), 36, [row, decorate](QObject* owner, const QVariantList&) -> QObject* {
      auto* w = new TFormMakerReport(*row, 0, qobject_cast<QWidget*>(owner));
      decorate(w);
      return w;
    });
  }
  registerFormRepMVJ(r);
  orders::SetRegRepBuilder(0, buildSales);
}

}  // namespace lmw::maker
