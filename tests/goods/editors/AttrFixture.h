#pragma once
// A data folder written by the shared store fixture from attrs.json (three
// batches of goods 2001, two of them one batch by their data, documents of
// every kind, a production act, a receipt numbered 0 and a loose line), the
// messages and file dialogs recorded, and the editors opened offscreen.
#include <gtest/gtest.h>

#include <QProcess>
#include <QWidget>
#include <memory>

#include "base/messages/FileDialog.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "goods/editors/AttrEdit.h"
#include "goods/editors/ui/GoodsEditorsWindows.h"
#include "shell/menu/MainMenu.h"
#include "shell/WindowRegistry.h"
#include "store/FileTable.h"
#include "support/StoreFixture.h"
#include "store/TypedFile.h"
#include "support/TestUtil.h"

namespace lmw::test {

inline void writeAttrStore() {
  QProcess p;
  p.start(QStringLiteral("/usr/bin/python3"),
          {fixturePath(QStringLiteral("reports/fixture/store.py")), globals().DirBase,
           fixturePath(QStringLiteral("goods/editors/attrs.json"))});
  ASSERT_TRUE(p.waitForFinished(60000) && p.exitCode() == 0) << p.readAllStandardError().toStdString();
}

template <class R>
std::vector<R> records(const StoreFile& f) {
  TypedFile<R> t(f);
  t.open();
  std::vector<R> v = t.readMany(0, t.count());
  t.close();
  return v;
}

template <class R>
void writeRecords(const StoreFile& f, const std::vector<R>& v) {
  TypedFile<R> t(f);
  t.rewrite();
  for (const R& r : v) t.append(r);
  t.close();
}

struct AttrStore {
  StoreFolder folder;
  ScopedRecordingPresenter boxes;
  ScopedFileDialogRecorder files;
  AttrStore() {
    globals().DecimalSeparator = QLatin1Char('.');
    globals().UseCode = false;
    writeAttrStore();
  }
  QString lastBox() const { return boxes.rec.journal.isEmpty() ? QString() : boxes.rec.journal.last().text; }
};

// An editor shown offscreen and kept when closed.
template <class W>
std::unique_ptr<W> openEditor() {
  auto w = std::make_unique<W>();
  w->setAttribute(Qt::WA_DeleteOnClose, false);
  w->show();
  return w;
}

// The grid index of the first row of `code` after `skip` rows of it.
template <class W>
int rowOf(const W& w, double code, int skip = 0) {
  for (int i = 0; i < w.StGEdit->Count(); ++i)
    if (w.Item(i)->b.model() == code && skip-- == 0) return i;
  return -1;
}

// Puts the cell editor's text into a cell as leaving the editor does.
template <class W>
void typeInto(W& w, int col, int ind, const QString& text) {
  w.StGEdit->InGrid(nullptr, col, ind, text);
}

// Moves the current cell (grid column, item index) as a click does.
template <class W>
void selectCell(W& w, int col, int ind) {
  w.StGEdit->setCurrentIndex(w.StGEdit->model()->index(ind, col));
}

// The main menu over the editors' registry, every right granted; a click
// gives the window it opened.
struct EditorMenu {
  shell::WindowRegistry reg;
  QObject* shown = nullptr;
  QWidget mainWin;
  std::unique_ptr<shell::TMainMenu> menu;
  EditorMenu() {
    goods::registerGoodsEditorsWindows(reg);
    shell::MenuHooks h;
    h.right = [](int) { return true; };
    h.show = [this](QObject* w, bool) { shown = w; };
    menu = std::make_unique<shell::TMainMenu>(&mainWin, reg, std::move(h));
  }
  QObject* click(const char* item) {
    shown = nullptr;
    menu->Click(QString::fromLatin1(item));
    return shown;
  }
};

}  // namespace lmw::test
