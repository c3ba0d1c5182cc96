/*
 * Turns a loaded consolidated invoice into a prepared report and, after printing, writes copies of
 * it as files. Building loads a template, ties two data sets to the invoice, puts in the QR
 * pictures and prepares last, so that the preparation sees them all. The export takes such a
 * report and works on its own settings.
 */
#include "reports/registers/ItogNkPrint.h"

#include <QDir>
#include <QFile>
#include <QUuid>

#include "base/Globals.h"
#include "platform/fs/Path.h"
#include "platform/ini/IniFile.h"
#include "platform/report/Barcode.h"
#include "platform/report/Report.h"
#include "platform/sys/Clock.h"
#include "reports/registers/ItogNk.h"

// Stands outside the namespace because Q_INIT_RESOURCE can't be used inside one.
static void initItogNkTemplates() { Q_INIT_RESOURCE(itognk_templates); }

namespace lmw::reports {

std::unique_ptr<report::Report> BuildItogNkReport(const TItogNk& nk, int variant, QString* error) {
  initItogNkTemplates();
  auto r = std::make_unique<report::Report>();
  try {
    r->load(variant == 2 ? QStringLiteral(":/reports/registers/templates/FRDocNkl2.lrx")
                         : QStringLiteral(":/reports/registers/templates/FRDocNkl.lrx"));
  } catch (const report::TemplateError& e) {
    if (error) *error = e.text();
    return nullptr;
  }
  // The data sets keep this pointer and ask the invoice for values later, so the invoice must
  // outlive the report.
  const TItogNk* p = &nk;
  r->addDataSet({QStringLiteral("FRDataSetZ"), 1, [p](int, const QString& f, QVariant& v) {
                   const QVariant x = p->ValueZ(f);
                   // A name the invoice does not know leaves the report's value untouched.
                   if (x.isValid()) v = x;
                 }});
  // The line count is fixed here; the invoice must not be loaded again while the report is in use.
  r->addDataSet({QStringLiteral("FRDataSetT"), static_cast<int>(nk.Lines.size()),
                 [p](int rec, const QString& f, QVariant& v) {
                   const QVariant x = p->ValueT(rec, f);
                   if (x.isValid()) v = x;
                 }});
  const QString texts[2] = {nk.QrText(QStringLiteral("http://") + QrDocServerHost()), nk.QrText(QrMapServer())};
  const QString pics[2] = {variant == 2 ? QStringLiteral("Pict21") : QStringLiteral("Pict1"),
                           variant == 2 ? QStringLiteral("Pict22") : QStringLiteral("Pict2")};
  for (int i = 0; i < 2; ++i) {
    try {
      // A fresh name for each picture keeps prints running at the same time from overwriting each
      // other's files.
      const QString bmp = fs::joinPath(globals().DirTemp, QUuid::createUuid().toString(QUuid::WithBraces).toUpper() +
                                                              QStringLiteral(".bmp"));
      if (report::writeQrBmp(report::qrBytes(texts[i], false), bmp, 3, 4))
        if (report::Object* o = r->find(pics[i])) o->loadPicture(bmp);
    } catch (...) {  // the picture stays as the template has it
    }
  }
  if (!r->prepare()) {
    if (error) *error = r->lastError();
    return nullptr;
  }
  return r;
}

QStringList ExportItogNkAfterPrint(report::Report& r) {
  QStringList written;
  try {
    ini::IniFile ini(fs::joinPath(globals().DirCommon, QStringLiteral("Global.ini")));
    if (!ini.readBool(QStringLiteral("Water"), QStringLiteral("FlagUse"), true)) return written;
    const QString dir = ini.readString(QStringLiteral("Water"), QStringLiteral("Dir"),
                                       fs::joinPath(globals().DirBase, QStringLiteral("Export\\Water")));
    const QString folder = fs::resolveNoCase(dir);
    QDir().mkpath(folder);
    // One reading of the clock serves both files, so the PDF and the xlsx of one print share their
    // name.
    const QString base =
        fs::joinPath(folder, sys::clock().now().toString(QStringLiteral("yyyy-MM-dd_hh-mm-ss-zzz")));
    for (const auto& [fmt, ext] : {std::pair{report::ExportFormat::Pdf, ".pdf"}, std::pair{report::ExportFormat::Xlsx, ".xlsx"}}) {
      // Each format has its own guard, so a failed PDF does not keep the xlsx from being written.
      try {
        const QString f = base + QLatin1String(ext);
        if (r.exportTo(fmt, f)) written << f;
      } catch (...) {
      }
    }
  } catch (...) {
  }
  return written;
}

}  // namespace lmw::reports
