/*
 * Fills the goods-list menu PMSale and the lines menu PMCen of an invoice window with commands,
 * and runs them through free functions that take the window's invoice from Nal(). Commands that
 * work on a file ask for it first and stop if none was chosen; those that may change lines redraw
 * the grids afterwards. The XML commands call through hooks that are set elsewhere. The settings
 * marks and the optional XML items are brought up to date when their submenu is about to show.
 * AddNalCommands appends its items at each call, so it has to run once per window.
 */
#include "docs/cash/ui/NalCommandsUi.h"

#include <QAction>
#include <QFileInfo>
#include <QInputDialog>
#include <QMenu>

#include "base/messages/FileDialog.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "common/PleaseWait.h"
#include "docs/invoices/NaklPrint.h"
#include "docs/cash/NalCen.h"
#include "docs/cash/NalExport.h"
#include "docs/cash/NalMiniRep.h"
#include "docs/cash/NalModel.h"
#include "docs/cash/NalZakup.h"
#include "docs/ui/DocDialogsUi.h"
#include "docs/invoices/ui/NaklPrintUi.h"
#include "docs/cash/ui/FormNaklNal.h"
#include "docs/ui/ShowErrors.h"
#include "print/ui/EditForm.h"

namespace lmw {

// One object serves the whole program, so a handler assigned through this reference is used by the
// next call of input.
NalCommandDialogs& nalCommandDialogs() {
  static NalCommandDialogs d;
  return d;
}

namespace {

QString openFile(QWidget* owner, const QString& title, const QString& dir, const QString& filter) {
  return AskOpenFileName(owner, title, dir, filter);
}
QString saveFile(QWidget* owner, const QString& dir, const QString& proposed) {
  return AskSaveFileName(owner, QString(), dir + QLatin1Char('/') + proposed, QStringLiteral("Все файлы (*)"));
}
// The text is both the starting value and the answer. Without a handler, Qt's getText overwrites
// it even on cancel, with a null string, so a caller may use it only when the result is true.
bool input(QWidget* owner, const QString& caption, const QString& prompt, QString& text) {
  if (const auto& h = nalCommandDialogs().input) return h(caption, prompt, text);
  bool ok = false;
  text = QInputDialog::getText(owner, caption, prompt, QLineEdit::Normal, text, &ok);
  return ok;
}
// No is the preset answer, and whatever differs from Yes counts as a refusal.
bool warnQuestion(const QString& text) {
  return ShowMessage({QStringLiteral("Внимание !"), text, MsgIcon::Warning, MsgButtons::YesNo, MsgResult::No}) ==
         MsgResult::Yes;
}
// A hook, when set, receives the file instead of the editor window, and no dialog is opened.
void showText(QWidget* owner, const QString& file) {
  if (const auto& h = naklPrintUiHooks().editText) {
    h(file, QStringLiteral("Редактор текстов"));
    return;
  }
  print::TEditForm e(owner);
  e.LoadFile(file);
  e.ShowModal();
}
QString nalCommandsUiExportFolder() {
  const Globals& g = globals();
  return g.DirExport.isEmpty() ? g.DirBase + QStringLiteral("/EXPORT") : g.DirExport;
}
// The object name lets other code find the item with findChild whatever its caption says.
QAction* nalCommandsUiItem(QMenu* m, const QString& caption, const char* name) {
  QAction* a = m->addAction(caption);
  a->setObjectName(QLatin1String(name));
  return a;
}

void goodsCommands(TFormNaklNal& w) {
  // The handlers outlive this function, so they capture the window's pointer by value. Passing win
  // as the context object makes Qt drop the connections when the window is destroyed.
  TFormNaklNal* win = &w;
  QMenu* PMSale = w.PMSale;
  PMSale->addSeparator();
  QMenu* imp = PMSale->addMenu(QStringLiteral("Импорт"));
  imp->setObjectName(QStringLiteral("MenuImport"));
  QAction* MenuRetTxt = nalCommandsUiItem(imp, QStringLiteral("Возврат из текстового файла"), "MenuRetTxt");
  QAction* MenuAddAsModel = nalCommandsUiItem(PMSale, QStringLiteral("Добавить по шаблону"), "MenuAddAsModel");
  QAction* MenuDadez = nalCommandsUiItem(PMSale, QStringLiteral("Оптимизация двойных строк"), "MenuDadez");
  // The local action MenuRetTxt hides the function of the same name, which is why the call inside
  // is written with lmw:: in front. The same holds for the other calls with this prefix.
  QObject::connect(MenuRetTxt, &QAction::triggered, win, [win] {
    const QString f = openFile(win, QString(), nalCommandsUiExportFolder(),
                               QStringLiteral("Текстовые файлы (*.txt);;CSV файлы (*.csv);;Все файлы (*)"));
    if (f.isEmpty()) return;
    ShowErrorsOf([&] {
      lmw::MenuRetTxt(win->Nal(), f, [](const QString& q) {
        return ShowMessage({QStringLiteral("Подтверждение"), q, MsgIcon::Question, MsgButtons::YesNo,
                            MsgResult::Yes}) == MsgResult::Yes;
      });
    });
    win->RefreshGrids();
  });
  QObject::connect(MenuAddAsModel, &QAction::triggered, win, [win] {
    const QString f = openFile(win, QStringLiteral("Выбор шаблона"), NalModelDir(),
                               QStringLiteral("Текстовые файлы (*.txt);;Все файлы (*)"));
    if (f.isEmpty()) return;
    // Cancelling the number dialog does not cancel the command: the template is then added with
    // one set. A confirmed text goes through NalModelSets, which turns it into the number of sets.
    QString typed = QStringLiteral("1");
    const int sets = input(win, QStringLiteral("Ввод количества"), QStringLiteral("Количество"), typed)
                         ? NalModelSets(typed)
                         : 1;
    ShowErrorsOf([&] { AddAsModel(win->Nal(), f, sets, AskKolShortage); });
    win->RefreshGrids();
  });
  QObject::connect(MenuDadez, &QAction::triggered, win, [win] {
    if (!warnQuestion(QStringLiteral("Запустить оптимизацию двойных строк ?"))) return;
    lmw::MenuDadez(win->Nal());
    win->Nal().InfRefresh();
    win->RefreshGrids();
  });
}

void sheetMenu(TFormNaklNal& w) {
  TFormNaklNal* win = &w;
  QMenu* m = w.PMCen->addMenu(QStringLiteral("Экспорт Excel/OpenOffice"));
  m->setObjectName(QStringLiteral("ExcelOpenOffice1"));
  struct Member {
    const char* name;
    const char* caption;
    NalSheetKind kind;
  };
  // Each row becomes a menu item whose kind is handed to NalExportSheet, so a further format needs
  // a row here and a NalSheetKind value. The captions are decoded as UTF-8, so the source must
  // stay in that encoding.
  static const Member members[] = {
      {"MenuExpExcel", "Экспорт в Excel", NalSheetKind::Plain},
      {"MenuExpExcelBar", "Экспорт в Excel со штрих-кодами", NalSheetKind::BarCode},
      {"MenuExpExcelName8", "Экспорт в Excel по товарным группам", NalSheetKind::Groups},
      {"MenuExpCalc", "Экспорт в OpenOffice.org Calc", NalSheetKind::Calc},
      {"MenuSpecExport", "Экспорт в Excel с настройками", NalSheetKind::Special},
      {"Excel1", "Экспорт в Excel по дополнительным кодам", NalSheetKind::DopCodes}};
  for (const Member& mb : members) {
    const NalSheetKind kind = mb.kind;
    QObject::connect(nalCommandsUiItem(m, QString::fromUtf8(mb.caption), mb.name), &QAction::triggered, win,
                     [win, kind] { ShowErrorsOf([&] { NalExportSheet(win->Nal(), kind); }); });
  }
  m->addSeparator();
  struct Option {
    const char* name;
    const char* caption;
    const char* key;
  };
  // The order of these rows is tied to the handler below, which reads marks by index: 0 is SetCen,
  // 1 SetBarCode, 2 SetDopCode and 3 SetPostCode. A row inserted in the middle would show the
  // marks of the wrong settings.
  static const Option options[] = {{"MenuSetCen", "Цена и сумма", "SetCen"},
                                   {"MenuSetBarCode", "Штрих-код", "SetBarCode"},
                                   {"MenuSetDopCode", "Дополнительный код", "SetDopCode"},
                                   {"MenuSetPostCode", "Коды у производителя", "SetPostCode"}};
  std::vector<QAction*> marks;
  for (const Option& o : options) {
    QAction* a = nalCommandsUiItem(m, QString::fromUtf8(o.caption), o.name);
    a->setCheckable(true);
    const QString key = QString::fromLatin1(o.key);
    // Qt flips a checkable action before it sends triggered. The mark is then set again from the
    // value ToggleExportSet returns, so that value decides. setChecked does not send triggered, so
    // the handler does not call itself.
    QObject::connect(a, &QAction::triggered, win, [a, key] { a->setChecked(ToggleExportSet(key)); });
    marks.push_back(a);
  }
  // The check marks follow the settings each time the submenu opens.
  QObject::connect(m, &QMenu::aboutToShow, win, [marks] {
    const TExportSet s = ReadExportSet();
    marks[0]->setChecked(s.SetCen);
    marks[1]->setChecked(s.SetBarCode);
    marks[2]->setChecked(s.SetDopCode);
    marks[3]->setChecked(s.SetPostCode);
  });
}

void xmlMenu(TFormNaklNal& w) {
  TFormNaklNal* win = &w;
  QMenu* m = w.PMCen->addMenu(QStringLiteral("Экспорт XML"));
  m->setObjectName(QStringLiteral("MenuExportXMLGroup"));
  // The connection keeps its own copy of run and fetches the invoice at the click, not when the
  // menu is built. The bool that run returns is not used. The returned action lets the code below
  // show or hide the item.
  auto add = [&](const char* caption, const char* name, std::function<bool(TNakl&)> run) {
    QAction* a = nalCommandsUiItem(m, QString::fromUtf8(caption), name);
    QObject::connect(a, &QAction::triggered, win, [win, run] { ShowErrorsOf([&] { run(win->Nal()); }); });
    return a;
  };
  // The handlers capture h by reference, which stays valid after this function returns as long as
  // the object behind nalXmlHooks lives. Each hook is tested at the click, so one that is set
  // after the menu was built still works.
  auto& h = nalXmlHooks();
  QAction* upd = add("Экспорт УПД (XML/СБИС)", "MunuExpXMLUPD", [&h](TNakl& n) {
    if (NalXmlAvailable(bool(h.ExpUPDXML))) h.ExpUPDXML(n);
    return true;
  });
  // Makes the handler for one milk variant. The pair (code, paket) is (0, 0) for volume
  // accounting, (1, 0) for marking codes and (0, 1) for the СБИС Коннект item; the argument
  // between them stays 0.
  auto milk = [&h](int code, int paket) {
    return [&h, code, paket](TNakl& n) {
      if (NalXmlAvailable(bool(h.ExpUPDXMLMilk))) h.ExpUPDXMLMilk(n, code, 0, paket);
      return true;
    };
  };
  QAction* milk0 = add("Экспорт УПД (XML/СБИС/Молоко и вода/Объёмно-сортовой учет)", "MunuExpXMLUPDMilk", milk(0, 0));
  QAction* milk1 = add("Экспорт УПД (XML/СБИС/Молоко или вода/Коды маркировки)", "MunuExpXMLUPDMilkCode", milk(1, 0));
  QAction* paket =
      add("Экспорт УПД (СБИС Коннект/Молоко и вода/Объёмно-сортовой учет)", "MunuExpPaketXMLUPDMilk", milk(0, 1));
  // This action is not kept, so the visibility handler at the end does not touch it; the same goes
  // for the four tax exports below.
  add("Экспорт УКД (XML/СБИС/Молоко и вода/Объёмно-сортовой учет)", "MunuExpXMLUKDMilk", [&h](TNakl& n) {
    if (NalXmlAvailable(bool(h.ExpUKDXMLMilk))) h.ExpUKDXMLMilk(n, 0, 0);
    return true;
  });
  QAction* europa = add("Экспорт УПД (XML/СБИС/Европа)", "MunuExpXMLUPDEuropa", [&h](TNakl& n) {
    if (NalXmlAvailable(bool(h.ExpUPDXMLEuropa))) h.ExpUPDXMLEuropa(n);
    return true;
  });
  // The pack argument is 0 for blocks, 1 for boxes and 2 for both, while the menu lists them in
  // the order 0, 2, 1.
  auto tobacco = [&h](int pack) {
    return [&h, pack](TNakl& n) {
      if (NalXmlAvailable(bool(h.ExpUPDXMLTobacco))) h.ExpUPDXMLTobacco(n, pack);
      return true;
    };
  };
  QAction* tb0 = add("Экспорт УПД (XML/СБИС/Табак/блоки)", "MunuExpXMLUPDTobacco", tobacco(0));
  QAction* tb2 = add("Экспорт УПД (XML/СБИС/Табак/блоки и коробки)", "MunuExpXMLUPDTobaccoMix", tobacco(2));
  QAction* tb1 = add("Экспорт УПД (XML/СБИС/Табак/коробки)", "MunuExpXMLUPDTobaccoBox", tobacco(1));
  // The tax invoice and TORG-12, each with prices with VAT (0) or without (1).
  auto tax = [win](int variant, bool torg12) {
    return [win, variant, torg12](TNakl&) {
      // The hook is looked up at each click and bound by reference, so the test and the call use
      // the same object.
      auto& run = naklNalHooks().taxXml;
      if (NalXmlAvailable(bool(run))) run(win->Nal(), variant, torg12);
      return true;
    };
  };
  add("Экспорт счет-фактуры (XML v.5.01)", "ExpXMLSF", tax(0, false));
  add("Экспорт счет-фактуры (XML v.5.01) v.1", "ExpXMLSFv1", tax(1, false));
  add("Экспорт ТОРГ-12 (XML v.5.01)", "ExpXMLTORG12", tax(0, true));
  add("Экспорт ТОРГ-12 (XML v.5.01) v.1", "ExpXMLTORG12v1", tax(1, true));
  m->addSeparator();
  auto options = [&h, win](bool eur) {
    return [&h, win, eur](TNakl&) {
      if (NalXmlAvailable(bool(h.options))) h.options(win, eur);
      return true;
    };
  };
  // The plain and the tobacco settings items make the same call, with eur false; what differs is
  // the flag that shows them, v.options or v.tobacco.
  QAction* opt = add("Настройки (СБИС)", "MenuOptions", options(false));
  QAction* optEu = add("Настройки (СБИС/Европа)", "MenuOptionsEuropa", options(true));
  QAction* optTb = add("Настройки (СБИС/Табак)", "MenuOptionsTobacco", options(false));
  // The action pointers are captured by copy, as the local variables are gone when the menu opens.
  // The flags are read again at each opening, so a changed setting takes effect without rebuilding
  // the menu.
  QObject::connect(m, &QMenu::aboutToShow, win, [=] {
    const TNalXmlItems v = NalXmlItems();
    upd->setVisible(v.upd);
    opt->setVisible(v.options);
    europa->setVisible(v.europa);
    optEu->setVisible(v.europa);
    for (QAction* a : {tb0, tb1, tb2, optTb}) a->setVisible(v.tobacco);
    milk0->setVisible(v.milk);
    milk1->setVisible(v.milk);
    paket->setVisible(v.paket);
  });
}

void lineCommands(TFormNaklNal& w) {
  TFormNaklNal* win = &w;
  QMenu* PMCen = w.PMCen;
  PMCen->addSeparator();
  QAction* MenuSaveAsModel = nalCommandsUiItem(PMCen, QStringLiteral("Сохранить как шаблон"), "MenuSaveAsModel");
  QAction* MenuInfoZak = nalCommandsUiItem(PMCen, QStringLiteral("Информация о закупке"), "MenuInfoZak");
  QAction* MenuInfoLastM = nalCommandsUiItem(PMCen, QStringLiteral("Информация о последнем перемещении"), "MenuInfoLastM");
  QAction* MenuPrintSert = nalCommandsUiItem(PMCen, QStringLiteral("Печать сертификатов"), "MenuPrintSert");
  QAction* MenuPrintSert2 = nalCommandsUiItem(PMCen, QStringLiteral("Печать обложек"), "MenuPrintSert2");
  QObject::connect(MenuSaveAsModel, &QAction::triggered, win, [win] {
    const QString chosen = saveFile(win, NalModelDir(), QString());
    if (chosen.isEmpty()) return;
    // The overwrite question must test the name that will be written, which may differ from the
    // chosen one. The question appears only if that file exists, and an answer other than Yes
    // leaves the file untouched.
    const QString f = NalModelFileName(chosen);
    if (QFileInfo::exists(f) && ShowMessage({QStringLiteral("Подтверждение"),
                                             QStringLiteral("Выбранный файл существует, перезаписать его ?"),
                                             MsgIcon::Question, MsgButtons::YesNo, MsgResult::No}) != MsgResult::Yes)
      return;
    ShowErrorsOf([&] { SaveAsModel(win->Nal(), f); });
  });
  QObject::connect(MenuInfoZak, &QAction::triggered, win, [win] {
    ShowErrorsOf([&] {
      // An empty name means there is nothing to show, and the editor is not opened.
      const QString f = lmw::MenuInfoZak(win->Nal());
      if (!f.isEmpty()) showText(win, f);
    });
  });
  QObject::connect(MenuInfoLastM, &QAction::triggered, win, [win] {
    ShowErrorsOf([&] {
      // The wait notice lives to the end of this inner lambda, so it is destroyed before the grids
      // are redrawn, also when MiniRep01 throws.
      PleaseWait wait(QStringLiteral("Информация о последнем перемещении"));
      MiniRep01(win->Nal());
    });
    win->RefreshGrids();
  });
  QObject::connect(MenuPrintSert, &QAction::triggered, win, [win] { ShowErrorsOf([&] { lmw::MenuPrintSert(win->Nal()); }); });
  QObject::connect(MenuPrintSert2, &QAction::triggered, win, [win] { ShowErrorsOf([&] { lmw::MenuPrintSert2(win->Nal()); }); });
  sheetMenu(w);
  xmlMenu(w);
  // The text and DBF exports join the lines menu's "Экспорт".
  QMenu* exp = PMCen->findChild<QMenu*>(QStringLiteral("MenuGroupExport"));
  // findChild also searches nested menus, so the exports join an existing submenu wherever it sits
  // under PMCen; a new one is made only if none is found.
  if (!exp) exp = PMCen->addMenu(QStringLiteral("Экспорт"));
  exp->addSeparator();
  QAction* MenuExpRetP2 = nalCommandsUiItem(exp, QStringLiteral("Экспорт/возврат/коды производителя 2"), "MenuExpRetP2");
  QAction* MenuExpDBF_SB = nalCommandsUiItem(exp, QStringLiteral("Экспорт в DBF (СБ)"), "MenuExpDBF_SB");
  QObject::connect(MenuExpRetP2, &QAction::triggered, win, [win] {
    const QString f = saveFile(win, nalCommandsUiExportFolder(), NalReturnFileName(win->Nal()));
    if (f.isEmpty()) return;
    ShowErrorsOf([&] { lmw::MenuExpRetP2(win->Nal(), f); });
  });
  QObject::connect(MenuExpDBF_SB, &QAction::triggered, win, [win] {
    const QString f = openFile(win, QString(), DirDBDF_SB(), QStringLiteral("Все файлы (*)"));
    if (f.isEmpty()) return;
    // The dialog picks a file only to name its folder: choosing /data/sb/a.dbf gives /data/sb. The
    // folder is stored before the export runs, so a failed export does not lose the choice.
    const QString folder = QFileInfo(f).absolutePath();
    SetDirDBDF_SB(folder);
    ShowErrorsOf([&] { ExportDBF_SB(win->Nal(), folder); });
  });
}

}  // namespace

void AddNalCommands(TFormNaklNal& w) {
  goodsCommands(w);
  lineCommands(w);
}

}  // namespace lmw
