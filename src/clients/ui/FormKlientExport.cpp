/*
 * Adds the export, handheld, service and coordinate commands to a client directory window and runs
 * them. InstallKlExportMenu hangs one helper object on the window and files each new action in it
 * under its caption; UpdateKlExportMenu finds the actions again by those captions, so a caption
 * has to be spelled alike in both. A command reads the view, the current row and the settings when
 * it is clicked, not when it is installed. Commands run inside guarded, which turns a thrown
 * std::exception into a message.
 */
#include "clients/ui/FormKlientExport.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <map>

#include "base/messages/FileDialog.h"
#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "clients/ClientStorage.h"
#include "clients/KlExport.h"
#include "clients/KlGps.h"
#include "clients/KlGroupService.h"
#include "clients/KlientDir.h"
#include "clients/KlientTerms.h"
#include "clients/ui/FormGradCalc.h"
#include "clients/ui/FormKlient.h"
#include "common/ui/windows/FormExcel2021.h"
#include "model/journals/OperList.h"
#include "platform/fs/Path.h"
#include "platform/net/HttpClient.h"
#include "platform/proc/Launcher.h"
#include "exchange/handhelds/files/MobFileName.h"
#include "shell/Config.h"
#include "shell/operators/OperRights.h"
#include "shell/WindowRegistry.h"

namespace lmw {

namespace {

// menuOf finds the helper by this name. The class has no Q_OBJECT, so findChild cannot tell it
// from another QObject by type: no other child of the window may carry this name.
const QString kObjectName = QStringLiteral("KlExportMenu");

// The added items of one directory window, and the coordinate fields' keys.
class KlExportMenu : public QObject {
 public:
  // The window is the parent, so the helper and its event filter go when the window goes.
  explicit KlExportMenu(TFormKlient* w) : QObject(w), w_(w) { setObjectName(kObjectName); }
  // Keyed by the visible caption. The menus own the actions; the map only points to them.
  std::map<QString, QAction*> items;
  QMenu *impExp = nullptr, *ppc = nullptr, *service = nullptr;
  QPushButton* map = nullptr;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    // "," and "." typed in a coordinate enter the program's decimal separator.
    if (e->type() == QEvent::KeyPress && (o == w_->Ed_gN || o == w_->Ed_gE)) {
      auto* k = static_cast<QKeyEvent*>(e);
      const QString t = k->text();
      // Only a single character that CoordKeyChar changes is taken over; other keys go on to the
      // field untouched.
      if (t.size() == 1 && CoordKeyChar(t[0]) != t[0]) {
        // insert replaces a selection just as typing would. Returning true then swallows the key,
        // or the original character would be entered as well.
        static_cast<QLineEdit*>(o)->insert(QString(CoordKeyChar(t[0])));
        return true;
      }
    }
    return QObject::eventFilter(o, e);
  }

 private:
  TFormKlient* w_;
};

// Null for a null window and for one without the commands, so it also tells whether they are
// installed.
KlExportMenu* menuOf(TFormKlient* w) { return w ? w->findChild<KlExportMenu*>(kObjectName) : nullptr; }

// Runs a command; a file error aborts it with the error shown.
void guarded(const std::function<void()>& f) {
  // The commands run as Qt slots, and an exception must not travel through Qt's event loop. Types
  // not derived from std::exception still pass.
  try {
    f();
  } catch (const std::exception& e) {
    MesError(QString::fromUtf8(e.what()));
  }
}

// The table row is used as an index into View().Rows, so both must keep the same order. Gives -1
// when no row is current or the row lies beyond the list.
int32_t currentCode(TFormKlient* w) {
  const TKlientView& v = w->View();
  const int row = w->StGVideo->currentRow();
  if (row < 0 || row >= int(v.Rows.size())) return -1;
  return v.Rows[size_t(row)].kl.kod();
}

std::vector<int32_t> listedCodes(TFormKlient* w) {
  std::vector<int32_t> out;
  for (const TKlElem& e : w->View().Rows) out.push_back(e.kl.kod());
  return out;
}

QString exportFolder() {
  const Globals& g = globals();
  return g.DirExport.isEmpty() ? fs::joinPath(g.DirBase, QStringLiteral("EXPORT")) : g.DirExport;
}

// The lines come as a function so that they are built only after a file is chosen, and inside
// guarded, so an error while building them is shown like a write error.
void saveLines(TFormKlient* w, const QString& proposed, const std::function<QStringList()>& lines) {
  const QString path = AskSaveFileName(w, QString(), QDir(exportFolder()).filePath(proposed),
                                       QStringLiteral("текстовые файлы (*.txt);;все файлы (*)"));
  if (path.isEmpty()) return;
  guarded([&] { WriteLinesCp1251(path, lines()); });
}

void printList(TFormKlient* w) {
  const int32_t gr = w->View().GrKod;
  if (gr < 0) return;
  QString path;
  // If writing throws, guarded shows the error and path stays empty, so the next test keeps the
  // editor from opening.
  guarded([&] { path = WriteKlPrintList(w->View().Rows, gr); });
  if (path.isEmpty()) return;
  QObject* ed = shell::windowRegistry().create({QStringLiteral("TEditForm"), 15, QString(), w, {path}});
  if (ed) shell::ShowWindowModal(ed);
}

void exportExcel(TFormKlient* w) {
  // exec runs a nested event loop in which the owner, and the dialog with it, may be destroyed.
  // QPointer then turns null and deleteLater is skipped.
  QPointer<TFormSetParam> dlg = new TFormSetParam(w);
  const int r = dlg->exec();
  if (dlg) dlg->deleteLater();
  if (r != QDialog::Accepted) return;  // no columns confirmed: nothing is exported
  // Read after the dialog is accepted, so that the choice just confirmed is used.
  const std::vector<bool> cols = ExportParams();
  guarded([&] {
    TFormExcel2021 x(w);
    x.OpenNew();
    x.InsertArray(KlExcelRows(w->View().Rows, cols), 0);
    x.FormClose();
  });
}

void loadKml(TFormKlient* w) {
  const QString path = AskOpenFileName(w, QStringLiteral("Выбор файла координат"), QString(),
                                       QStringLiteral("файлы Google (*.kml);;все файлы (*)"));
  if (path.isEmpty()) return;
  QString lat, lon;
  // Both fields are set only after a successful load; otherwise the typed coordinates stay.
  if (!LoadKmlFile(path, lat, lon)) return;
  w->Ed_gN->setText(lat);
  w->Ed_gE->setText(lon);
}

void openMap(TFormKlient* w) {
  // The first call gets the source function, the second runs it, so the settings are fetched at
  // each click. The coordinates are the fields' present text, saved or not.
  const QString url = GpsMapUrl(klGpsSettingsSource()().MapPage, w->Ed_gN->text(), w->Ed_gE->text());
  if (!url.isEmpty()) proc::launcher().open(url);
}

// The window closes as its own exit does: hidden, not destroyed (it lives
// for the program's run), its check boxes stored.
void closeWindow(TFormKlient* w) {
  w->SaveOptions();
  w->done(QDialog::Rejected);
}

// The window closes only for Done with closes set; with closes false this does nothing and the
// window stays.
void serviceDone(TFormKlient* w, KlServiceResult r, bool closes) {
  if (r == KlServiceResult::Done && closes) closeWindow(w);
}

QString askOpen(TFormKlient* w, const QString& caption, const QString& folder, const QString& filter) {
  return AskOpenFileName(w, caption, folder, filter);
}

void installDefaults() {
  // Set only while empty, so a function put there earlier is kept.
  if (!KlMobFileName())
    KlMobFileName() = [](const QString& fileName, const QString& caption) {
      return handheld::GetMobFileName(fileName, caption, false);
    };
}

}  // namespace


std::function<GpsSettings()>& klGpsSettingsSource() {
  // One function object for the whole program: assigning through the returned reference changes
  // the source for later GPS commands and map clicks.
  static std::function<GpsSettings()> f = [] { return ReadGpsSettings(GlobalIni()); };
  return f;
}

void InstallKlExportMenu(TFormKlient* w) {
  // A second call would double the menu items and the map button, so it ends here.
  if (menuOf(w)) return;
  installDefaults();
  auto* m = new KlExportMenu(w);
  QMenu* pm = w->PMList;
  // Each command is wrapped in guarded and filed under its caption; a repeated caption would
  // replace the earlier entry in the map. With w as context, the connection ends with the window.
  auto add = [m, w](QMenu* menu, const QString& text, std::function<void()> f) {
    QAction* a = menu->addAction(text, w, [f = std::move(f)] { guarded(f); });
    m->items[text] = a;
    return a;
  };
  pm->addSeparator();
  add(pm, QStringLiteral("Печать списка"), [w] { printList(w); });

  m->impExp = pm->addMenu(QStringLiteral("Импорт/экспорт"));
  add(m->impExp, QStringLiteral("Экспорт в Excel"), [w] { exportExcel(w); });
  add(m->impExp, QStringLiteral("Экспорт в текстовый файл"),
      [w] { saveLines(w, QStringLiteral("Список клиентов.txt"), [] { return KlTxtLines(); }); });
  add(m->impExp, QStringLiteral("Экспорт в текстовый файл (1С)"), [w] {
    if (clientStorage().refuseCardFileService()) return;
    saveLines(w, QStringLiteral("Список клиентов для 1С.txt"), [] { return KlTxt1SLines(); });
  });
  add(m->impExp, QStringLiteral("Экспорт в текстовай файл с разделителями (весь список)"),
      [w] { saveLines(w, QStringLiteral("Список клиентов (полный).txt"), [] { return KlDelimLines(-1); }); });
  add(m->impExp, QStringLiteral("Экспорт в текстовай файл с разделителями (группа)"), [w] {
    // Taken before the dialog opens, so the file name and the contents speak of the same group: 12
    // proposes "Список клиентов (группа 12).txt" and exports group 12.
    const int32_t gr = w->View().GrKod;
    saveLines(w, QStringLiteral("Список клиентов (группа ") + QString::number(gr) + QStringLiteral(").txt"),
              [gr] { return KlDelimLines(gr); });
  });
  m->impExp->addSeparator();
  add(m->impExp, QStringLiteral("Обновление  из текстового файла"), [w] {
    if (clientStorage().refuseCardFileService()) return;
    const QString path = askOpen(w, QStringLiteral("Выбор текстового файла"), exportFolder(),
                                 QStringLiteral("текстовые файлы (*.txt);;все файлы (*)"));
    if (path.isEmpty()) return;
    // If this throws, the close below is skipped: the error is shown and the window stays open.
    SetPrim3OfText(path);
    closeWindow(w);
  });

  m->ppc = pm->addMenu(QStringLiteral("Работа с КПК"));
  add(m->ppc, QStringLiteral("Отправить на КПК"),
      [w] { ExportKl(w->View().Rows, w->View().VideoType, w->View().GrKod, false); });
  add(m->ppc, QStringLiteral("Добавить на КПК"),
      [w] { ExportKl(w->View().Rows, w->View().VideoType, w->View().GrKod, true); });
  add(m->ppc, QStringLiteral("Отправить на КПК (для экспедитора)"), [] { ExportPathKl(QString()); });

  m->service = pm->addMenu(QStringLiteral("Сервис"));
  const std::pair<const char16_t*, KlGroupField> sets[] = {
      {u"Установить менеджера на всех клиентах", KlGroupField::Manager},
      {u"Установить права доступа на всех клиентах", KlGroupField::Rights},
      {u"Установить дату договора на всех клиентах", KlGroupField::ContractDate},
      {u"Установить канал сбыта на всех клиентах", KlGroupField::Channel}};
  // field = field copies the value, since C++17 does not let a lambda capture a structured binding
  // by name. The current row and the listed codes are read at the click.
  for (const auto& [text, field] : sets)
    add(m->service, QString::fromUtf16(text), [w, field = field] {
      serviceDone(w, SetFieldOnAllClients(field, currentCode(w), listedCodes(w)), true);
    });
  // Handed over uncalled: the group service decides when the automatic refresh is switched off.
  auto stopRefresh = [w] { w->MenuAutoRefresh->setChecked(false); };
  add(m->service, QStringLiteral("Копировать группу клиентов"),
      [w, stopRefresh] { serviceDone(w, CopyKlGroup(currentCode(w), stopRefresh), true); });
  add(m->service, QStringLiteral("Переместить группу клиентов на верхний уровень"),
      [w, stopRefresh] { serviceDone(w, MoveKlGroupTop(currentCode(w), stopRefresh), true); });
  add(m->service, QStringLiteral("Удалить неиспользуемых клиентов"),
      [w] { serviceDone(w, DelNilKlients(w->View().GrKod), false); });
  m->service->addSeparator();
  add(m->service, QStringLiteral("Отправить координаты на сервер GPS"), [] {
    net::HttpClient http;
    SendGPS(klGpsSettingsSource()(), http);
  });
  add(m->service, QStringLiteral("Загрузить координаты из файлов"), [w] {
    if (clientStorage().refuseCardFileService()) return;
    const QString file = askOpen(w, QString(), QString(), QStringLiteral("все файлы (*)"));
    if (file.isEmpty()) return;
    // The chosen file only points to its folder: picking D:/gps/a.txt passes D:/gps.
    LoadGPS(QFileInfo(file).path());
  });
  // The view and the rights can change while the window lives, so the rules are applied anew at
  // each opening.
  QObject::connect(pm, &QMenu::aboutToShow, w, [w] { UpdateKlExportMenu(w); });

  // The coordinate fields: their menu, their keys and the map beside them.
  auto* kml = new QMenu(w);
  // Added without the add helper, so it calls guarded itself; it is still filed in items, where
  // KlExportAction finds it.
  m->items[QStringLiteral("Загрузить из файла KML")] =
      kml->addAction(QStringLiteral("Загрузить из файла KML"), w, [w] { guarded([w] { loadKml(w); }); });
  for (QLineEdit* e : {w->Ed_gN, w->Ed_gE}) {
    e->installEventFilter(m);
    // The field's standard edit menu gives way to the KML menu, which both fields share.
    e->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(e, &QWidget::customContextMenuRequested, w,
                     [e, kml](const QPoint& p) { kml->popup(e->mapToGlobal(p)); });
  }
  m->map = new QPushButton(QStringLiteral("Карта"), w->SheetOptions);
  m->map->setObjectName(QStringLiteral("SBMap"));
  // Otherwise Enter in the dialog could press this button.
  m->map->setAutoDefault(false);
  QObject::connect(m->map, &QPushButton::clicked, w, [w] { guarded([w] { openMap(w); }); });
  if (auto* form = qobject_cast<QFormLayout*>(w->SheetOptions->layout())) {
    int row = -1;
    QFormLayout::ItemRole role;
    form->getWidgetPosition(w->Ed_gE, &row, &role);
    // The button goes right under Ed_gE: found in row 4, it gets row 5. If the field is not found,
    // row stays -1 and the button goes last.
    form->insertRow(row < 0 ? form->rowCount() : row + 1, QString(), m->map);
  }
}

// Items without a rule here, such as the update from a text file and the GPS commands, stay
// visible and enabled.
void UpdateKlExportMenu(TFormKlient* w) {
  KlExportMenu* m = menuOf(w);
  if (!m) return;
  // Copying and moving a group never show together: copying needs v 3 with UseTreeK off, moving
  // needs v 2 with it on.
  const int v = w->View().VideoType;
  const Globals& g = globals();
  const TOperList& ops = operList();
  const bool r52 = ops.IsDopRight(52, false);
  const bool admin = shell::CurrentOperIsAdmin();
  auto set = [m](const char16_t* text, bool visible, bool enabled) {
    // at throws for an unknown caption, so a renamed item must be renamed here too.
    QAction* a = m->items.at(QString::fromUtf16(text));
    a->setVisible(visible);
    a->setEnabled(visible && enabled);
  };
  set(u"Печать списка", v == 2 && r52, true);
  set(u"Экспорт в Excel", r52, true);
  set(u"Экспорт в текстовый файл", r52, true);
  const bool delim = (v == 2 || v == 3) && r52;
  set(u"Экспорт в текстовый файл (1С)", delim, true);
  set(u"Экспорт в текстовай файл с разделителями (весь список)", delim, true);
  set(u"Экспорт в текстовай файл с разделителями (группа)", delim, true);
  set(u"Отправить на КПК", g.WorkPPC, true);
  set(u"Добавить на КПК", g.WorkPPC && v != 4, true);
  for (const char16_t* t : {u"Установить менеджера на всех клиентах", u"Установить права доступа на всех клиентах",
                            u"Установить дату договора на всех клиентах", u"Установить канал сбыта на всех клиентах"})
    set(t, v == 2 && admin, true);
  set(u"Копировать группу клиентов", v == 3 && !g.UseTreeK && admin, true);
  set(u"Переместить группу клиентов на верхний уровень", v == 2 && g.UseTreeK && admin, true);
  set(u"Удалить неиспользуемых клиентов", v == 2, !g.FlagCD);
}

// The caption must match exactly; an unknown one gives null, unlike at in UpdateKlExportMenu.
QAction* KlExportAction(TFormKlient* w, const QString& text) {
  KlExportMenu* m = menuOf(w);
  if (!m) return nullptr;
  const auto it = m->items.find(text);
  return it == m->items.end() ? nullptr : it->second;
}

QPushButton* KlMapButton(TFormKlient* w) {
  KlExportMenu* m = menuOf(w);
  return m ? m->map : nullptr;
}

}  // namespace lmw
