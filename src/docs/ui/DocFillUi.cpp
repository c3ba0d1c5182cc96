/*
 * Puts four load commands into a menu and runs them against the document of the target. Each
 * command goes through one shared wrapper that reports an exception and then refreshes the window.
 * The loaders' questions are hooked up before the items are added.
 */
#include "docs/ui/DocFillUi.h"

#include <QMenu>
#include <exception>

#include "base/messages/MessageCatalog.h"
#include "common/ui/windows/SmallDialogs.h"
#include "docs/DocFill.h"
#include "docs/DocStandart.h"
#include "docs/ui/DocDialogsUi.h"

namespace lmw {

void InstallDocFillDialogs() {
  DocFillHooks& h = docFillHooks();
  // Only an empty hook is filled, so repeated calls change nothing.
  if (!h.askShortage) h.askShortage = AskKolShortage;
  if (!h.askOrderNumber) h.askOrderNumber = InputZakazNom;
}

void AddDocFillItems(QMenu* menu, const DocFillTarget& t) {
  InstallDocFillDialogs();
  // The target is copied into the lambdas, so the caller's struct may go, but the document it
  // points to must outlive the menu.
  auto run = [t](const std::function<void(TDocStandart&)>& fill) {
    TDocStandart& d = *t.doc;
    try {
      fill(d);
    } catch (const std::exception& e) {
      MesError(QString::fromLocal8Bit(e.what()));
    }
    // Runs after a failure too, since a fill may have added lines before it threw.
    if (t.refresh) t.refresh();
  };
  auto ppc = [t, run](bool arhiv) {
    run([t, arhiv](TDocStandart& d) {
      QString info;
      TMaxProcTable maxProc;
      maxProc.fill(100);  // no group limits the discount of a menu load
      SetOfZakazPPC(d, arhiv, QString(), 0, -1, info, t.codeKl ? t.codeKl() : 0, t.account ? t.account() : 0,
                    maxProc, false);
    });
  };
  menu->addAction(QStringLiteral("Ввести на основании заказа"), menu,
                  [run] { run([](TDocStandart& d) { SetOfZakaz(d, 0); }); });
  menu->addAction(QStringLiteral("Ввести на основании заказа с КПК"), menu, [ppc] { ppc(false); });
  menu->addAction(QStringLiteral("Ввести на основании заказа из архива КПК"), menu, [ppc] { ppc(true); });
  menu->addAction(QStringLiteral("Ввести на основании инвентаризации с КПК"), menu,
                  [run] { run([](TDocStandart& d) { SetOfOstPPC(d); }); });
}

}  // namespace lmw
