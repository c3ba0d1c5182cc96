#include "acceptance/WalkEdoc.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QPushButton>

#include "acceptance/Walk.h"
#include "base/FileDialog.h"
#include "docs/cash/ui/FormNaklNal.h"
#include "shell/ui/main/MainF.h"

namespace lmw::test {

QString TransferDocument(Walk& walk, shell::TMainF& m, int invoice, const QString& folder) {
  Trigger(m, "MenuNaklad");
  QWidget* w = nullptr;
  Walk::until([&] { return (w = TopWindow(QStringLiteral("Расходные накладные"))) != nullptr; }, 500);
  auto* nal = dynamic_cast<TFormNaklNal*>(w);
  if (!nal) {
    ADD_FAILURE() << "the sales invoices did not open in the cash-sale form";
    return {};
  }
  for (int i = 0; i < 20 && nal->Nal().zn.n() != invoice; ++i) Click(w, QStringLiteral("BitBtnPrev"));
  EXPECT_EQ(nal->Nal().zn.n(), invoice) << "the invoice was not reached";
  auto* xml = w->findChild<QMenu*>(QStringLiteral("MenuExportXMLGroup"));
  QAction* upd = w->findChild<QAction*>(QStringLiteral("MunuExpXMLUPD"));
  EXPECT_TRUE(xml && upd && xml->actions().contains(upd)) << "no item of the transfer document";
  if (!upd) return {};
  QDir().mkpath(folder);
  const int before = walk.boxes().shown.size();
  ScopedFileDialogRecorder files;
  files.rec.queueFile(folder);
  upd->trigger();
  EXPECT_EQ(files.rec.journal.size(), 1) << "the folder was not asked for";
  EXPECT_EQ(walk.boxes().errorsSince(before), QStringList{});
  const QStringList written = QDir(folder).entryList({QStringLiteral("*.xml")}, QDir::Files);
  Shot(w, QStringLiteral("invoice-edoc"));
  w->close();
  return written.size() == 1 ? QDir(folder).filePath(written[0]) : QString();
}

}  // namespace lmw::test
