/*
 * Gathers the picture files named in the lines' name_fs fields and prints them on the current
 * printer once the operator has agreed. Certificates become one job with a picture stretched over
 * each page, while covers become separate jobs, each with its own copy count taken from the line.
 * Both paths read pictures through the same loader, which throws when a file can't be read, so an
 * unreadable picture ends the run with an error.
 */
#include "docs/cash/NalCen.h"

#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <cmath>
#include <set>

#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "common/StGCollect.h"
#include "docs/invoices/Nakl.h"
#include "goods/editors/CertFiles.h"
#include "model/docs/NkElem.h"
#include "platform/printer/Canvas.h"
#include "platform/printer/Printer.h"
#include "print/graphic/MyPrinter.h"
#include "print/text/TextPrint.h"

namespace lmw {

namespace {

bool nalCenAsk(const QString& q) {
  return ShowMessage({QStringLiteral("Подтверждение"), q, MsgIcon::Question, MsgButtons::YesNo, MsgResult::Yes}) ==
         MsgResult::Yes;
}

// Empty parts are dropped, so "a;;b;" gives a and b. Spaces around a name are kept.
QStringList namesOf(const QString& field) {
  QStringList out;
  for (const QString& n : field.split(QLatin1Char(';')))
    if (!n.isEmpty()) out << n;
  return out;
}

QImage load(const QString& file) {
  QImageReader r(file);
  r.setAutoTransform(false);
  QImage img = r.read();
  if (img.isNull()) throw goods::CertPrintError(QStringLiteral("Ошибка загрузки файла %1").arg(file));
  // A JPEG is drawn from its full-size colour picture.
  if (r.format() == "jpeg" || r.format() == "jpg") img = img.convertToFormat(QImage::Format_RGB888);
  return img;
}

}  // namespace

QStringList NalSertFiles(const TNakl& nk) {
  std::set<QString> handled;
  QStringList files;
  for (int i = 0; i < nk.StGBody().Count(); ++i)
    for (const QString& name : namesOf(nk.BodyItem(i)->tl.name_fs())) {
      const goods::CertPictures pics = goods::CertPicturesOf(name);
      // The test for pictures comes first, so a name that yields no files never enters the set.
      // Names are compared as written, including case.
      if (pics.files.isEmpty() || !handled.insert(name).second) continue;
      files += pics.files;
    }
  return files;
}

int MenuPrintSert(const TNakl& nk) {
  if (nk.StGBody().Count() == 0 || !nalCenAsk(QStringLiteral("Начать печать сертификатов ?"))) return 0;
  const QStringList files = NalSertFiles(nk);
  print::TextPrint().SetDuplex();
  printer::Printer& p = printer::currentPrinter();
  p.settings.title = QStringLiteral("Лисмар : печать сертификатов.");
  if (!p.beginDoc()) return 0;
  int pages = 0;
  try {
    for (const QString& file : files) {
      const QImage img = load(file);
      // beginDoc already opens the first page, so a new one is started before the second and later
      // pictures. Doing it after each picture would leave a blank last page.
      if (pages > 0) p.newPage();
      const QSizeF page = p.pageSize();
      p.canvas().drawImage(QRectF(0, 0, page.width(), page.height()), img);
      ++pages;
    }
  } catch (...) {
    // The job is closed before the error goes on, so the printer isn't left inside an open
    // document.
    p.endDoc();
    throw;
  }
  p.endDoc();
  return pages;
}

std::vector<NalCover> NalCoverFiles(const TNakl& nk) {
  std::vector<NalCover> out;
  for (int i = 0; i < nk.StGBody().Count(); ++i) {
    const Prihod_2& t = nk.BodyItem(i)->tl;
    for (const QString& name : namesOf(t.name_fs())) {
      const goods::CertPictures pics = goods::CertPicturesOf(name);
      // Covers are single pictures; a folder names none.
      if (pics.files.size() != 1 || !QFileInfo(pics.files[0]).isFile()) continue;
      // Part quantities are cut towards zero: 0.7 gives no cover, 2.9 gives two. A negative
      // quantity passes this test and its sign is dropped when the copies are set.
      if (std::trunc(t.kol()) == 0) continue;  // no copy to print
      out.push_back({pics.files[0], static_cast<int>(std::trunc(t.kol()))});
    }
  }
  return out;
}

QSize NalCoverSize(QSize picture, double ppiX, double ppiY, double screenX, double screenY) {
  const Globals& g = globals();
  // Width and height are decided separately. At 600 ppi a WAlbom of 254 mm gives 254 / 25.4 * 600
  // = 6000 pixels; without it a picture 960 wide on a 96 ppi screen gives 960 * 600 / 96 = 6000.
  const double w = g.WAlbom >= 1 ? g.WAlbom / 25.4 * ppiX : picture.width() * ppiX / screenX;
  const double h = g.HAlbom >= 1 ? g.HAlbom / 25.4 * ppiY : picture.height() * ppiY / screenY;
  return {static_cast<int>(std::trunc(w)), static_cast<int>(std::trunc(h))};
}

int MenuPrintSert2(const TNakl& nk) {
  if (nk.StGBody().Count() == 0 || !nalCenAsk(QStringLiteral("Начать печать обложек ?"))) return 0;
  printer::Printer& p = printer::currentPrinter();
  const double screen = print::screenPpi();
  int jobs = 0;
  for (const NalCover& c : NalCoverFiles(nk)) {
    const QImage img = load(c.file);
    p.settings.title = QStringLiteral("Лисмар : печать обложек.");
    p.settings.copies = std::abs(c.copies);
    const QSize size = NalCoverSize(img.size(), p.ppiX(), p.ppiY(), screen, screen);
    if (!p.beginDoc()) continue;
    p.canvas().drawImage(QRectF(0, 0, size.width(), size.height()), img);
    p.endDoc();
    ++jobs;
  }
  // The copy count stays in the printer's settings, so it is put back for the next job.
  p.settings.copies = 1;
  return jobs;
}

}  // namespace lmw
