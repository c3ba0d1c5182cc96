#pragma once
// The document editors opened from their menu items on the documents' test
// folder, each with a new document begun; the windows are freed after the
// test.
#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <vector>

#include "DocsFixture.h"
#include "MenuOpen.h"
#include "docs/repr/ui/FormRePr.h"
#include "docs/transfers/ui/FormVNkl.h"
#include "docs/ui/DocsWindows.h"
#include "docs/ui/FormDocStandart.h"

namespace lmw::test {

class EditorWindows : public DocsFile {
 protected:
  shell::WindowRegistry reg;
  QWidget mainWin;
  std::vector<QPointer<QObject>> shown;

  void SetUp() override {
    DocsFile::SetUp();
    globals().AutoSave = false;
    source.add(1002, QStringLiteral("Поставщик"));
    registerDocsWindows(reg);
    registerTransferWindows(reg);
    registerRePrWindows(reg);
  }
  void TearDown() override {
    for (auto& w : shown)
      if (w) delete w.data();
    DocsFile::TearDown();
  }
  TFormDocStandart* openNew(const char* item, const char* caption) {
    auto* w = OpenFromMenu<TFormDocStandart>(reg, mainWin, shown, QString::fromLatin1(item), QString::fromUtf8(caption));
    if (!w) return nullptr;
    QApplication::setActiveWindow(w);
    w->BitBtnNew->click();
    return w;
  }
};

}  // namespace lmw::test
