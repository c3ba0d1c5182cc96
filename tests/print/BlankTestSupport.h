#pragma once
// Running print forms in tests: a temporary folder, forms written in
// Windows-1251 from UTF-8 text, the output read back, the boxes recorded.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <map>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "model/clients/KlientLookup.h"
#include "print/forms/BlankContext.h"
#include "print/forms/BlankLookups.h"
#include "print/PrintBlank.h"
#include "print/forms/RunBlank.h"
#include "store/records/RecordsClient.h"
#include "store/records/RecordsPrices.h"

namespace lmw::test {

// Counterparties held in memory.
class FakeKlients : public KlientSource {
 public:
  std::map<int32_t, Pk> cards;
  std::map<int32_t, int32_t> groups;
  void add(int32_t code, const QString& name, int32_t group = -1) {
    Pk p;
    p.setName(name);
    cards[code] = p;
    groups[code] = group;
  }
  QString NameKS(int32_t code) const override {
    auto it = cards.find(code);
    return it == cards.end() ? QString() : it->second.name();
  }
  int32_t GrupKl(int32_t kod) const override {
    auto it = groups.find(kod);
    return it == groups.end() ? -1 : it->second;
  }
  bool CardKS(int32_t code, Pk& card) const override {
    auto it = cards.find(code);
    if (it == cards.end()) return false;
    card = it->second;
    return true;
  }
};

struct BlankRun {
  bool ok = false;
  int32_t status = -5;
  QByteArray out;
  QStringList captions;
};

class BlankFixture {
 public:
  BlankFixture() {
    globals().DirTemp = dir.path();
    installPrintForms();
    resetBlankLookups();
    blankLookups().Right32 = [] { return true; };
    blankLookups().AttrOrg = [](int32_t) { return Pk(); };
    setKlientSource(&klients);
  }
  ~BlankFixture() {
    BlankEndCurrent();
    setKlientSource(nullptr);
    resetBlankLookups();
  }
  QString path(const QString& name) const { return QDir(dir.path()).filePath(name); }
  QString write(const QString& name, const QByteArray& bytes) const {
    QFile f(path(name));
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path(name);
  }
  // Runs the form given as UTF-8 text with its line ends as written.
  BlankRun run(const QString& text) { return runBytes(cp::toCp1251(text)); }
  BlankRun runBytes(const QByteArray& bytes) {
    box.rec.clear();
    const QString blank = write(QStringLiteral("form.bln"), bytes);
    BlankRun r;
    r.ok = RunBlank(blank, path(QStringLiteral("out.txt")), r.status);
    QFile f(path(QStringLiteral("out.txt")));
    if (f.open(QIODevice::ReadOnly)) r.out = f.readAll();
    for (const MsgRequest& m : box.rec.journal) r.captions << m.caption;
    return r;
  }
  // The output as text without the two line breaks every output ends with.
  static QString body(const BlankRun& r) {
    QString s = cp::fromCp1251(r.out);
    if (s.endsWith(QLatin1String("\r\n\r\n"))) s.chop(4);
    return s;
  }

  ScopedGlobals saved;
  QTemporaryDir dir;
  ScopedRecordingPresenter box;
  FakeKlients klients;
};

// A price list of n lines as the current document: goods 2000 + i, i + 0.5
// of each at i * 7, bought at i, 18 % VAT.
inline void beginPriceList(int n) {
  BlankBeginPrice(QStringLiteral("Прайс"), false, 0, 1, 1, 1);
  for (int i = 0; i < n; ++i) {
    TListPrice p;
    p.setModel(2000 + i);
    p.setKol(i + 0.5);
    p.setP_c(i * 7);
    p.setZ_c(i);
    p.setPnds(18);
    BlankAddPriceElem(p);
  }
}

}  // namespace lmw::test
